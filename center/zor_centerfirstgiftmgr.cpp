/*
 * Runs two independent jobs from one tick a second, both working in small steps. The award job
 * finds the first due entry of a list built at start, sends one award to world 1 and raises a
 * persistent counter; a full counter retires the entry. The festival job keeps a list of running
 * festivals and three cursors over it and its table, so that each second looks at one row to
 * begin, one festival to end and one to broadcast. Init must build the lists before the first tick
 * uses them.
 */
#include "center/zor_centerfirstgiftmgr.h"

#include <algorithm>
#include <string>

#include "center/zor_centergmcmd.h"
#include "center/zor_centerrankingmgr.h"
#include "script/zor_scriptenv.h"
#include "server/zor_centercomm.h"
#include "server/zor_centershrdata.h"
#include "server/zor_rpcpack.h"
#include "server/zor_runnerloger.h"
#include "server/zor_servercore.h"
#include "server/zor_servercoretime.h"
#include "server/zor_timetask.h"
#include "social/zor_centerchatmgr.h"
#include "task/zor_festivaltaskcfg.h"
#include "task/zor_svropentaskcfg.h"

namespace {

constexpr uint32_t kLevel1FPS = 8;
constexpr int32_t kRpcRoom = 8192;
constexpr uint32_t kAwardWorld = 1;

// The cast undoes exactly what Init registered, a pointer of this class; registering a base class
// pointer instead would break it.
void OnTick(void* self) {
    static_cast<SCenterFirstGiftMGr*>(self)->TimeTrigger1FPS();
}

int32_t OpenTime() {
    return SGetCenterComShrData(int32_t(SCenterFirstGiftMGr::kOpenTimeSlot));
}

// Today within the festival row's month/day range.
bool InCalendar(const SFestivalTaskQueryer& row) {
    return SChkInMonthDayRange(row.GetInt(kFTBeginMonth), row.GetInt(kFTBeginDay), row.GetInt(kFTEndMonth),
                               row.GetInt(kFTEndDay));
}

}  // namespace

SCenterFirstGiftMGr::~SCenterFirstGiftMGr() = default;

bool SCenterFirstGiftMGr::Init() {
    IScriptEnv* env = SGetScriptEnv();
    if (env == nullptr || !env->PushVal(SSCRIPTOBJARG{this, "SCenterFirstGiftMGr"}) ||
        !env->SetGlobal("CFirstGiftMgr") || !SRegTimeTask(kLevel1FPS, OnTick, this))
        return false;
    InitSOTRankInfo();
    InitFestivalTask();
    return true;
}

// An entry's place in this list picks its persistent counter, so the order of the ranking rows in
// the table matters: the third one has index 2 and counts in value 5. Moving or inserting ranking
// rows on a running server would attach old counts to other tasks.
void SCenterFirstGiftMGr::InitSOTRankInfo() {
    m_RankAwards.clear();
    m_StartTime = SUnixTimeStamp();
    SSvrOpenTaskCfg* table = SGetSvrOpenTaskCfg();
    if (table == nullptr) return;
    for (int32_t row = 0; row < table->GetRowNum(); ++row)
        if (table->GetInt(row, kSOTIsRankList) != 0)
            m_RankAwards.push_back(
                {uint32_t(table->GetInt(row, kSOTId)), uint32_t(table->GetInt(row, kSOTAwardEndTime))});
}

void SCenterFirstGiftMGr::InitFestivalTask() {
    m_BeginCursor = m_EndCursor = m_CastCursor = 0;
    m_Festivals.clear();
    m_Festivals.reserve(kFestivalReserve);
}

bool SCenterFirstGiftMGr::IsInSOTTime(uint32_t taskId) const {
    return SSvrOpenTaskQueryer(taskId).IsInTime(OpenTime(), int32_t(SUnixTimeStamp()));
}

// An award end of 0 never comes due, which covers spent entries too. With an opening at 1000000
// and an award end of 86400, the entry is due from 1086401 on. The sum is made in 64 bits so that
// a large offset cannot wrap.
bool SCenterFirstGiftMGr::CanAwardItem(uint32_t& taskId, int32_t& index) const {
    const int64_t now = SUnixTimeStamp();
    for (size_t i = 0; i < m_RankAwards.size(); ++i) {
        const SRandAwardInfo& a = m_RankAwards[i];
        if (a.awardEnd != 0 && int64_t(OpenTime()) + a.awardEnd < now) {
            taskId = a.taskId;
            index = int32_t(i);
            return true;
        }
    }
    taskId = 0;
    index = -1;
    return false;
}

void SCenterFirstGiftMGr::ClearSOTRankInfo(uint32_t taskId) {
    for (SRandAwardInfo& a : m_RankAwards) {
        if (a.taskId != taskId) continue;
        // The entry is blanked and not erased, because erasing would shift the later entries onto
        // their neighbours' counters.
        a = {0, 0};
        return;
    }
}

void SCenterFirstGiftMGr::TimeTrigger1FPS() {
    ChkSOTRankAwardItem();
    CheckFestivalTask();
}

void SCenterFirstGiftMGr::ChkSOTRankAwardItem() {
    if (SIsCurSvrDataLimit()) return;
    if (SGetCenterComShrData(int32_t(kNoDelaySlot)) == 0 && SUnixTimeStamp() - m_StartTime < kAwardDelay)
        return;
    uint32_t taskId = 0;
    int32_t index = -1;
    // The index limit keeps the counter within values 3..12; an eleventh ranking entry would
    // otherwise write into value 13.
    if (!CanAwardItem(taskId, index) || index < 0 || index >= kRankEntries) return;
    const uint32_t slot = kCountValFirst + uint32_t(index);
    const int32_t n = SGetGlobalTaskShrData(slot);
    // Counts 0..9 each send an award with that number. At 10 the entry is retired, which takes a
    // second of its own, and the next due entry gets its turn a second later. After a restart a
    // finished task comes back into the list and is retired here again.
    if (n >= kAwardsPerTask) return ClearSOTRankInfo(taskId);
    const std::string line = " TaskId=" + std::to_string(taskId) + " TaskSaveIdx=" + std::to_string(slot) +
                             " TaskSaveVal=" + std::to_string(n);
    SSysDbgLog(line.c_str(), kSysLogGeneral, kSysLevelInfo, kSysLogToDb);
    uint8_t buf[kRpcRoom];
    const uint32_t len =
        SPackRPCCall(SC2WRPCPackHeader, buf, kRpcRoom, "FirstGiftMgr:SOTRankAward", taskId, n);
    if (len != 0) SSendMsgToWorld(kAwardWorld, buf, len);
    SChgGlobalTaskShrData(slot, n + 1);
}

void SCenterFirstGiftMGr::CheckFestivalTask() {
    if (SIsCurSvrDataLimit()) return;
    CheckFTIsBegin();
    CheckFTIsEnd();
    CheckSysBroadcast();
}

bool SCenterFirstGiftMGr::IsActive(uint32_t taskId) const {
    return std::any_of(m_Festivals.begin(), m_Festivals.end(),
                       [&](const SFestivalTaskInfo& f) { return f.taskId == taskId; });
}

// Other festival ids carry no switch and pass through without effect.
void SCenterFirstGiftMGr::SwitchFestival(uint32_t taskId, uint32_t on) {
    if (taskId == kRankFestival) {
        if (SCenterRankingMgr* ranking = SGetCenterRankingMgr()) ranking->SetChargeRankSwitch(on);
    } else if (taskId == kSwitchFestival) {
        if (SCenterGMCmd* gm = SGetCenterGMCmd()) gm->FuncSwitchEnable(kFestivalFuncSwitch, on);
    }
}

void SCenterFirstGiftMGr::CheckFTIsBegin() {
    SFestivalTaskCfg* table = SGetFestivalTaskCfg();
    const int32_t rows = table != nullptr ? table->GetRowNum() : 0;
    // Once as many festivals run as the table has rows, there is nothing left to begin.
    if (rows <= 0 || m_Festivals.size() >= size_t(rows)) return;
    if (m_BeginCursor >= uint32_t(rows)) m_BeginCursor = 0;
    // One row is looked at per second, so with 5 rows a festival whose first day has come is
    // noticed within about 5 seconds. The running list starts empty, so a restart switches on and
    // announces current festivals again.
    const uint32_t taskId = uint32_t(table->GetInt(int32_t(m_BeginCursor), kFTId));
    ++m_BeginCursor;
    const SFestivalTaskQueryer row(taskId);
    if (!row.IsValid() || row.GetInt(kFTIsActive) == 0 || IsActive(taskId) || !InCalendar(row)) return;
    // The zeroed cast times let each message go out on the first visit within its hours.
    m_Festivals.push_back({taskId, {}});
    SwitchFestival(taskId, 1);
    BroadcastChgFestivalTask(taskId, 0);
}

// Only the calendar ends a festival here: one whose row can no longer be found stays in the list,
// and the row's active flag is not looked at again.
void SCenterFirstGiftMGr::CheckFTIsEnd() {
    if (m_Festivals.empty()) return;
    if (m_EndCursor >= m_Festivals.size()) m_EndCursor = 0;
    const uint32_t taskId = m_Festivals[m_EndCursor].taskId;
    const SFestivalTaskQueryer row(taskId);
    if (row.IsValid() && !InCalendar(row)) {
        m_Festivals.erase(m_Festivals.begin() + m_EndCursor);
        SwitchFestival(taskId, 0);
        BroadcastChgFestivalTask(taskId, 1);
        // The cursor stays put after an erase because the next festival has moved into its place:
        // with A, B, C and cursor 1, removing B leaves C at 1 for the next second.
        return;
    }
    ++m_EndCursor;
}

void SCenterFirstGiftMGr::CheckSysBroadcast() {
    if (m_Festivals.empty()) return;
    if (m_CastCursor >= m_Festivals.size()) m_CastCursor = 0;
    // Each second serves one festival, so intervals stretch to the next visit: with 3 festivals
    // running and an interval of 10, a message sent at second 0 is sent again at second 12.
    SFestivalTaskInfo& f = m_Festivals[m_CastCursor++];
    const SFestivalTaskQueryer row(f.taskId);
    if (!row.IsValid()) return;
    const uint32_t now = SUnixTimeStamp();
    for (int32_t i = 0; i < kSubTasks; ++i) {
        // Negative settings become 0 before the unsigned conversion; -1 would otherwise turn into
        // an interval of over a century.
        const uint32_t interval =
            std::max(uint32_t(std::max(row.GetInt(kFTSubCastInterval0 + i), 0)), kMinInterval);
        if (!SChkInHourMinuteRange(row.GetInt(kFTSubCastBeginHour0 + i), 0,
                                   row.GetInt(kFTSubCastEndHour0 + i), 0)) {
            // Forgetting the last cast outside the hours makes the message go out at once when its
            // hours begin again, whatever the interval.
            f.lastCast[i] = 0;
        } else if (f.lastCast[i] == 0 || now - f.lastCast[i] >= interval) {
            f.lastCast[i] = now;
            FestivalTaskSysBroadcast(f.taskId, i);
        }
    }
}

// The sub task number is added to a column id, so it is checked against 0..5 here for callers
// other than the tick.
void SCenterFirstGiftMGr::FestivalTaskSysBroadcast(uint32_t taskId, int32_t subTask) {
    const SFestivalTaskQueryer row(taskId);
    SCenterChatMgr* chat = SGetCenterChatMgr();
    if (subTask < 0 || subTask >= kSubTasks || !row.IsValid() || chat == nullptr) return;
    chat->GlobalMsg(uint32_t(row.GetInt(kFTSubCastContent0 + subTask)), 2000, 0, "", "", "", "", 1, 1, 0, 3,
                    0);
}

void SCenterFirstGiftMGr::BroadcastChgFestivalTask(uint32_t taskId, uint32_t ended) {
    uint8_t buf[kRpcRoom];
    const uint32_t len =
        SPackRPCCall(SC2WRPCPackHeader, buf, kRpcRoom, "FirstGiftMgr:NotifyFTChg", taskId, ended);
    if (len != 0) SSendMsgToWorld(kAllWorlds, buf, len);
}
