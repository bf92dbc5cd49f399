/*
 * Runs the timed upkeep of the rankings and turns the database's answers into script calls to the
 * worlds, reward mails and log lines. The tick starts the steps, and a step that needs an answer
 * sends a context whose second byte is its kind; ProcessDbRet reads that byte to pick the handler.
 * Whatever the handler must know about the request travels in that context, so writer and reader
 * have to agree on the offsets. Longer jobs keep a cursor and go on at a later tick: rows to
 * refresh and clean in members, the reward round in global shared data.
 */
#include "center/zor_centerrankingmgr.h"

#include <cstdlib>
#include <string>

#include "center/zor_centerbattleracemgr.h"
#include "center/zor_rankcommon.h"
#include "db/zor_dbprocs.h"
#include "login/zor_centerloginmgr.h"
#include "login/zor_cplayer.h"
#include "login/zor_payment.h"
#include "player/zor_playercfg.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_time.h"
#include "script/zor_scriptenv.h"
#include "server/zor_centershrdata.h"
#include "server/zor_runnerloger.h"
#include "server/zor_servercore.h"
#include "server/zor_stringres.h"
#include "server/zor_timetask.h"
#include "social/zor_ranklistcfg.h"
#include "social/zor_scorecfg.h"
#include "task/zor_svropentaskcfg.h"

using namespace rankcommon;

namespace {

// The two values of the recharge ranking query, passed to the platform as they are.
constexpr uint32_t kRankAround = 4;
constexpr int32_t kStatueTypes[] = {58, 4, 39, 55};
// Compared with a row's point type in CleanRow, not with its rank type or row number.
constexpr int32_t kNeverCleaned[] = {5, 11, 43, 56, 57};
// The battle score: its point type, the value a season starts from, its rank types and rows.
constexpr int32_t kBattleScorePoint = 5;
constexpr int64_t kSeasonScore = 1000;
constexpr int32_t kSeasonRanks[] = {39, 40, 41, 42};
constexpr int32_t kCleanEverySec = 3600;
constexpr int32_t kRefreshEverySec = 20;
// One less than a minute, so at least one check falls within 23:59: after 23:58:59 comes 23:59:58.
// When two fall in it, m_SnapshotDay stops the second.
constexpr int32_t kSnapshotEverySec = 59;
constexpr uint32_t kSnapshotHour = 23, kSnapshotMinute = 59;
constexpr int32_t kGainsMailSender = 2618, kGainsMailTitle = 2619, kGainsNoLabel = 2620;
constexpr size_t kMailTitleLen = 256;
constexpr int32_t kGainsEvent = 222, kSnapshotEvent = 317;
constexpr int32_t kUuidTextLen = 50;

void OnTick(void* self) {
    static_cast<SCenterRankingMgr*>(self)->TimeTrigger1FPS();
}

const char* Str(uint32_t id) {
    const SStringRes* res = SGetStringRes();
    return res != nullptr ? res->Id2String(id) : "";
}

// A missing table counts as 0 rows, which keeps callers from reaching PointCell.
int32_t PointRows() {
    const SScoreTypeSet* table = SGetScoreTypeSet();
    return table != nullptr ? table->GetRowNum() : 0;
}

// Uses the table without testing it, so the row must first have been checked against PointRows().
int32_t PointCell(int32_t row, int col) {
    return SGetScoreTypeSet()->GetInt(row, col);
}

// Compares calendar months, not a span of time: 31 January and 1 February differ, and so do the
// Januaries of two years.
bool SameMonth(uint32_t a, uint32_t b) {
    _ZOR_DATETIME x{}, y{};
    SToDataTime(time_t(a), x);
    SToDataTime(time_t(b), y);
    return x.year == y.year && x.month == y.month;
}

// Fills bytes 0 and 1 of a context; the fields of each kind start at offset 2.
void ContextHead(SByteWriter& w, uint8_t kind) {
    w.U8(SCenterRankingMgr::kWorldRankModule).U8(kind);
}

}  // namespace

SCenterRankingMgr::~SCenterRankingMgr() = default;

bool SCenterRankingMgr::Init() {
    // Zero is a multiple of every period, so the first tick already tries each periodic step.
    m_Seconds = m_RefreshRow = m_CleanRow = m_SnapshotDay = 0;
    IScriptEnv* env = SGetScriptEnv();
    return env != nullptr && env->PushVal(SSCRIPTOBJARG{this, "SCenterRankingMgr"}) &&
           env->SetGlobal("CRankMgr") && SRegTimeTask(kTickLevel, OnTick, this);
}

// Null means that this rank type has not been refreshed yet.
const SCCacheRankRefTime* SCenterRankingMgr::GetRefreshState(uint32_t rankType) const {
    const auto it = m_RefreshCache.find(rankType);
    return it != m_RefreshCache.end() ? &it->second : nullptr;
}

void SCenterRankingMgr::TimeTrigger1FPS() {
    const int32_t n = m_Seconds;
    StepGains();
    // A statue period of 0 or less has no multiples: the statues wait for RankRefStatue.
    const int32_t statuePeriod = SPlayerCommonVar(kPlayerCommonBillboardFigureRefresh);
    if (statuePeriod > 0 && n % statuePeriod == 0) RankRefStatue();
    // Takes one row an hour, so with 60 rows a given row comes round every 60 hours.
    if (n % kCleanEverySec == 0 && !SIsCurSvrDataLimit()) {
        const int32_t rows = PointRows();
        if (m_CleanRow >= rows) m_CleanRow = 0;
        if (rows > 0) CleanRow(m_CleanRow++, kCleanSeconds);
    }
    if (n % kRefreshEverySec == 0) StepRefresh();
    if (SIsEnableGlobalFuncSwitch(kSnapshotSwitch) != 0 && n % kSnapshotEverySec == 0) StepSnapshot();
    m_Seconds = n + 1;
}

// ---- refresh

void SCenterRankingMgr::StepRefresh() {
    // Sends at most one refresh per call and goes on from the row after the last one sent, which
    // spreads the database work over the 20-second steps.
    if (SIsCurSvrDataLimit()) return;
    const int32_t rows = PointRows();
    // A scan that found nothing due leaves the cursor at the end; the next call starts again at
    // the first row.
    if (m_RefreshRow >= rows) m_RefreshRow = 0;
    const uint32_t now = SUnixTimeStamp();
    const int64_t period = SPlayerCommonVar(kPlayerCommonBillboardRefresh);
    for (; m_RefreshRow < rows; ++m_RefreshRow) {
        const int32_t row = m_RefreshRow;
        const uint32_t type = uint32_t(PointCell(row, kScoreTypeType));
        // A type seen for the first time is due at once, with version 1.
        auto it = m_RefreshCache.find(type);
        if (it == m_RefreshCache.end()) {
            it = m_RefreshCache.emplace(type, SCCacheRankRefTime{1, now}).first;
        } else if (int64_t(it->second.lastRefresh) + period < int64_t(now)) {
            // Stamped when the request is sent, not when it is answered, so a failed refresh waits
            // a full period. The test above is strict: with a period of 600 and a last refresh at
            // 1000, the row is due from 1601.
            it->second.lastRefresh = now;
            ++it->second.version;
        } else {
            continue;
        }
        uint8_t ctx[kRefreshCtxLen];
        SByteWriter w(ctx, sizeof ctx);
        ContextHead(w, kDbRefresh);
        // The type lies at offset 2 and the version at 6, where OnRefresh reads them.
        w.U32(type).U16(it->second.version);
        const char point = char(PointCell(row, kScoreTypePoint));
        if (type == kChargeRankType)
            SDBRefreshPointRankCharge(int(type), point, ctx, sizeof ctx, kMainDb);
        else
            SDBRefreshPointRank(int(type), point, char(PointCell(row, kScoreTypeSort)),
                                char(PointCell(row, kScoreTypeSortExtra)), char(PointCell(row, kScoreTypeEqFilter)),
                                PointCell(row, kScoreTypeRangeMin), PointCell(row, kScoreTypeRangeMax), ctx,
                                sizeof ctx, kMainDb);
        // The return skips the loop's own increment, so the cursor is moved here.
        ++m_RefreshRow;
        return;
    }
}

// Takes a row number counted from 1 and moves the regular scan there, so later steps go on from
// that row.
void SCenterRankingMgr::GMRankRefresh(int32_t n) {
    if (n < 1 || n > PointRows()) return;
    m_RefreshRow = n - 1;
    const auto it = m_RefreshCache.find(uint32_t(PointCell(n - 1, kScoreTypeType)));
    // Time 0 makes the row look overdue to StepRefresh; a type without an entry is due anyway.
    if (it != m_RefreshCache.end()) it->second.lastRefresh = 0;
    StepRefresh();
}

void SCenterRankingMgr::OnRefresh(IProcResult* result) {
    uint32_t length = 0;
    const uint8_t* ctx = result->GetParam(length);
    // A return code of 0 means failure, and the worlds are then told nothing.
    if (length < kRefreshCtxLen || result->GetRetCode() == 0) return;
    SByteReader in(ctx, length);
    // The version comes from the context, not the cache, so the worlds get the one belonging to
    // the answered request.
    ToWorld(kAllWorlds, "WRankMgr:RefRank", in.At<int32_t>(2), int32_t(in.At<uint16_t>(6)));
}

// ---- clean and clear

void SCenterRankingMgr::CleanRow(int32_t row, int32_t seconds) {
    const int32_t point = PointCell(row, kScoreTypePoint);
    for (int32_t never : kNeverCleaned)
        if (point == never) return;
    // Sent without a context, so ProcessDbRet has no kind to act on.
    SDBCleanPointRank(char(point), seconds, nullptr, 0, kMainDb);
}

void SCenterRankingMgr::GMRefreshPoint(int32_t row, int32_t seconds) {
    const int32_t rows = PointRows();
    if (SIsCurSvrDataLimit() || rows == 0) return;
    // A row outside 1..rows falls back to the first row. The test for 0 rows above has to come
    // first, since that fallback still reads a row.
    CleanRow(row >= 1 && row <= rows ? row - 1 : 0, seconds);
}

void SCenterRankingMgr::GMClearAllPoint() {
    const SScoreSet* scores = SGetScoreSet();
    // Counts through the score table from 1, not through the score type table behind PointRows().
    for (int32_t n = 1; scores != nullptr && n <= scores->GetRowNum(); ++n) SDBClearPoint(n, nullptr, 0, kMainDb);
}

void SCenterRankingMgr::GMClearPoint(int32_t n) {
    const SScoreSet* scores = SGetScoreSet();
    if (SIsCurSvrDataLimit() || scores == nullptr || n < 1 || n > scores->GetRowNum()) return;
    SDBClearPoint(n, nullptr, 0, kMainDb);
}

void SCenterRankingMgr::GMClearAllPointRank() {
    if (SIsCurSvrDataLimit()) return;
    GMClearAllPoint();
    uint8_t ctx[2];
    SByteWriter w(ctx, sizeof ctx);
    ContextHead(w, kDbClearAll);
    // The -1 stands where ArrangeBattleRank passes a single rank type. This call carries a
    // context, so its answer leads to OnClearAll.
    SDBClearPointRank(-1, ctx, sizeof ctx, kMainDb);
}

void SCenterRankingMgr::OnClearAll() {
    for (int32_t row = 0; row < PointRows(); ++row) {
        const uint32_t type = uint32_t(PointCell(row, kScoreTypeType));
        // A type without an entry is announced as version 1, the same version its first refresh
        // will carry.
        int32_t version = 1;
        const auto it = m_RefreshCache.find(type);
        if (it != m_RefreshCache.end()) {
            // Makes the row due again, while the raised version lets the worlds tell the emptied
            // ranking from the earlier one. The refreshes themselves still go out one per step.
            it->second.lastRefresh = 0;
            version = ++it->second.version;
        }
        ToWorld(kAllWorlds, "WRankMgr:RefRank", type, version);
    }
}

// ---- statues

void SCenterRankingMgr::RankRefStatue() {
    if (SIsCurSvrDataLimit()) return;
    for (int32_t type : kStatueTypes) {
        uint8_t ctx[kStatueCtxLen];
        SByteWriter w(ctx, sizeof ctx);
        ContextHead(w, kDbStatue);
        // Sent along so that OnStatue can name the type even when the answer has no rows.
        w.I32(type);
        SDBGetPointRank(type, ctx, sizeof ctx, kMainDb);
    }
}

void SCenterRankingMgr::OnStatue(IProcResult* result) {
    uint32_t length = 0;
    const uint8_t* ctx = result->GetParam(length);
    if (length < kStatueCtxLen) return;
    // Read before the result is judged, because the failure logs below need the type.
    const int32_t pointType = SByteReader(ctx, length).At<int32_t>(2);
    const std::string type = std::to_string(pointType);
    if (result->GetRetCode() == 0 || result->GetExeCode() != 0)
        return Log("Refresh rank statue failed because call db failed, RetCode=" +
                   std::to_string(result->GetRetCode()) + " ExeCode=" + std::to_string(result->GetExeCode()) +
                   " PointType=" + type);
    if (result->GetRowCount() == 0)
        return Log("Refresh rank statue failed because RowCount = 0, PointType=" + type);
    char name[kNameField] = {};
    int profession = 0;
    // Only row 0, the first place, is used: column 1 holds the name and column 5 the profession.
    result->GetData(0, 1, name, sizeof name);
    result->GetData(0, 5, profession);
    if (!ToWorld(kAllWorlds, "WRankMgr:UpdateStatue", static_cast<const char*>(name), int32_t(profession), pointType))
        Log("Refresh rank statue failed by call rpc, PointType=" + type + " PlayerName=" + name +
            " PlayerProf=" + std::to_string(profession));
}

// ---- weekly gains and the season

void SCenterRankingMgr::GMRankGains() {
    // Forgets when the last round finished and sends nothing itself; StepGains passes this time to
    // InAwardHour on its next tick.
    SChgGlobalTaskUShrData(kGainsDoneVal, 0);
}

// Returns true when a request was tried, which tells StepGains to stop for this tick. A score type
// shared by several lists or labels is asked for once per round, and gainsId counts from 1, so 0
// means no reward.
bool SCenterRankingMgr::AskGains(int32_t scoreType, int32_t gainsId, const char* listName, const char* label) {
    const SRankWrdSet* rewards = SGetRankWrdSet();
    if (gainsId < 1 || m_GainedTypes.count(scoreType) != 0 || rewards == nullptr ||
        gainsId > rewards->GetRowNum() || rewards->GetInt(gainsId - 1, kRkWrdIsGainsItem) == 0)
        return false;
    uint8_t ctx[kGainsCtxLen];
    SByteWriter w(ctx, sizeof ctx);
    ContextHead(w, kDbGains);
    // Score type at offset 2, gains id at 6 and the two names from 10 on; OnGains reads the same
    // places.
    w.I32(scoreType).I32(gainsId).Text(listName, kNameField).Text(label, kNameField);
    if (SDBGetPointRank(scoreType, ctx, sizeof ctx, kMainDb) == 0)
        Log("Rank gains failed because SDBGetPointRank use failed, PointType = " + std::to_string(scoreType));
    // Marked even after a failed call, so that type is logged but not tried again in this round.
    m_GainedTypes.insert(scoreType);
    return true;
}

void SCenterRankingMgr::StepGains() {
    const uint32_t now = SUnixTimeStamp();
    // Tested on every tick: if the award hour ends in mid-round, the cursor stays and the round
    // goes on when the test next passes.
    if (!InAwardHour(now, uint32_t(SGetGlobalTaskShrData(kGainsDoneVal)))) return;
    const SRankListSet* lists = SGetRankListSet();
    const int32_t count = lists != nullptr ? lists->GetRecordNum() : 0;
    // The index of the next list to handle; a negative value is read as 0.
    int32_t k = SGetGlobalTaskShrData(kGainsListVal);
    if (k < count) {
        int32_t i = k < 0 ? 0 : k;
        for (; i < count; ++i) {
            // Under the data limit nothing is asked, but the cursor still moves on by one list a
            // tick, so the round reaches its end.
            if (SIsCurSvrDataLimit()) break;
            const int32_t n = lists->GetRankListId(i);
            const char* name = lists->GetRankListName(n);
            // Label -1 asks for the list's own ranking; the loop below then takes its labels from
            // 0.
            bool asked = AskGains(lists->GetScoreType(n, -1), lists->GetRankGainsID(n, -1), name, Str(kGainsNoLabel));
            for (int32_t j = 0; j < lists->GetRankListLabelCnt(n); ++j)
                asked = AskGains(lists->GetScoreType(n, j), lists->GetRankGainsID(n, j), name,
                                 lists->GetRankListLabelDesc(n, j)) ||
                        asked;
            // Lists with nothing to ask are passed within the same tick; the first that asked ends
            // it.
            if (asked) break;
        }
        // With 5 lists and k at 1, if lists 1 and 2 ask nothing and list 3 does, k becomes 4.
        k = i < count ? i + 1 : count;
        SChgGlobalTaskShrData(kGainsListVal, k);
    }
    if (k < count) return;
    // Closes the round in the tick that passes the last list, or at once when there are no lists.
    // The cursor and the handled types are reset with it, or the next round would find nothing to
    // ask.
    SChgGlobalTaskUShrData(kGainsDoneVal, now);
    SChgGlobalTaskShrData(kGainsListVal, 0);
    m_GainedTypes.clear();
    // The first 1 skips the month test, so a finished round starts a new season even within the
    // same month.
    if (!SIsCurSvrDataLimit()) ArrangeBattleRank(1, 1);
    if (SCenterBattleRaceMgr* race = SGetCenterBattleRaceMgr()) race->GainCrossRank();
}

void SCenterRankingMgr::OnGains(IProcResult* result) {
    uint32_t length = 0;
    const uint8_t* ctx = result->GetParam(length);
    SByteReader in(ctx, length);
    // Six bytes are enough for the type, so a context that is too short can still be named in the
    // log.
    const int32_t scoreType = length >= 6 ? in.At<int32_t>(2) : 0;
    const std::string type = std::to_string(scoreType);
    if (length < kGainsCtxLen)
        return Log("Rank gains failed because Param size less than sizeof(SCENTER_RANKOP_GAINS), PointType = " +
                   type);
    if (result->GetRetCode() == 0) return Log("Rank gains failed because RetCode = 0, PointType = " + type);
    if (result->GetRowCount() == 0) return Log("Rank gains failed because RowCount <= 0, PointType = " + type);
    const int32_t gainsId = in.At<int32_t>(6);
    char listName[kNameField] = {}, label[kNameField] = {};
    in.Seek(10).Text(listName, sizeof listName).Text(label, sizeof label);
    // Cut to 255 bytes, which leaves room for the ending zero in a title of 256.
    const std::string title = FormatNames(Str(kGainsMailTitle), listName, label).substr(0, kMailTitleLen - 1);
    const uint32_t rows =
        result->GetRowCount() < uint32_t(kRewardRanks) ? result->GetRowCount() : kRewardRanks;
    for (uint32_t r = 0; r < rows; ++r) {
        char name[kNameField] = {};
        result->GetData(r, 1, name, sizeof name);
        // The gains id counts from 1 and the reward row from 0; r is the place counted from 0, so
        // the log below adds 1.
        const char* reward = RewardText(gainsId - 1, int32_t(r));
        MailReward(name, reward, Str(kGainsMailSender), title.c_str());
        SCommonLog(kGainsEvent, name, listName, label, scoreType, int32_t(r + 1), reward, 0, -1);
    }
}

// With force 0 this runs once per calendar month; any other value skips that test. The scores are
// reset before the rankings are cleared and requested anew, and the worlds are told last.
void SCenterRankingMgr::ArrangeBattleRank(int32_t force, int32_t notify) {
    const uint32_t now = SUnixTimeStamp();
    if (force == 0 && SameMonth(uint32_t(SGetGlobalTaskShrData(kSeasonDoneVal)), now)) return;
    SChgGlobalTaskUShrData(kSeasonDoneVal, now);
    SDBRecoverPoint(kBattleScorePoint, kSeasonScore, 0, nullptr, 0, kMainDb);
    for (int32_t type : kSeasonRanks) SDBClearPointRank(type, nullptr, 0, kMainDb);
    // Here the same numbers are row numbers counted from 1, so 39 means index 38 of the score type
    // table; moving those rows would refresh other rankings. Each call sends its own request
    // without waiting for the 20-second step.
    for (int32_t row : kSeasonRanks) GMRankRefresh(row);
    if (notify != 0) SModGlobalTaskShrData(kSeasonCountVal, 1);
    ToWorld(kAllWorlds, "BRMgr:ArrangeBattleRank", int32_t(kSeasonScore), 0u, uint32_t(notify));
}

// ---- server-opening snapshot

void SCenterRankingMgr::StepSnapshot() {
    _ZOR_DATETIME now{};
    SToDataTime(time_t(SUnixTimeStamp()), now);
    // The day of the month is compared with the last one handled; 0, set by Init, matches no date.
    if (uint32_t(now.hour) != kSnapshotHour || uint32_t(now.minute) != kSnapshotMinute || now.day == m_SnapshotDay)
        return;
    m_SnapshotDay = now.day;
    const SSvrOpenTaskCfg* tasks = SGetSvrOpenTaskCfg();
    for (int32_t row = 0; tasks != nullptr && row < tasks->GetRowNum(); ++row) {
        const char* desc = tasks->GetStr(row, kSOTGroupDesc0);
        const char* param = tasks->GetStr(row, kSOTGroupParam0);
        // An empty description gives 0, an empty parameter -1, and text that is no number 0 from
        // atoi; all of these are skipped below. A parameter of "58" asks for score type 58.
        const int32_t scoreType = desc[0] == '\0' ? 0 : param[0] == '\0' ? -1 : std::atoi(param);
        if (scoreType <= 0) continue;
        uint8_t ctx[kSnapshotCtxLen];
        SByteWriter w(ctx, sizeof ctx);
        ContextHead(w, kDbSnapshot);
        // The task name goes to offset 6, so OnSnapshot can log it without looking up the table
        // again.
        w.I32(scoreType).Text(tasks->GetStr(row, kSOTName), kNameField);
        SDBGetPointRank(scoreType, ctx, sizeof ctx, kMainDb);
    }
}

void SCenterRankingMgr::OnSnapshot(IProcResult* result) {
    uint32_t length = 0;
    const uint8_t* ctx = result->GetParam(length);
    if (length < kSnapshotCtxLen || result->GetRetCode() == 0) return;
    SByteReader in(ctx, length);
    const int32_t scoreType = in.At<int32_t>(2);
    char task[kNameField] = {};
    in.Seek(6).Text(task, sizeof task);
    for (uint32_t row = 0; row < result->GetRowCount(); ++row) {
        // Declared inside the loop so that each row starts with empty buffers and keeps nothing of
        // the row before.
        char uuid[kUuidTextLen] = {}, name[kNameField] = {};
        long long value = 0;
        int place = 0;
        result->GetData(row, 0, uuid, sizeof uuid);
        result->GetData(row, 1, name, sizeof name);
        result->GetData(row, 4, value);
        result->GetData(row, 7, place);
        SCommonLog(kSnapshotEvent, uuid, task, name, value, place, nullptr, uint32_t(scoreType), -1);
    }
}

// ---- recharge ranking

bool SCenterRankingMgr::SetChargeRankSwitch(uint32_t on) {
    // A zero in the shared slot refuses the change whichever way the switch is to go.
    if (SGetCenterComShrData(int32_t(kChargeRankSlot)) == 0 || SIsCurSvrDataLimit()) return false;
    return SDBSetChargeRankSwitch(int(on), nullptr, 0, kMainDb) != 0;
}

void SCenterRankingMgr::RspSrhCostRank(uint32_t playerId) {
    SCPlayer* player = Online(playerId);
    SCenterLoginMgr* login = SGetCenterLoginMgr();
    // An unknown player or a missing login manager ends the request here without an answer.
    if (player != nullptr && login != nullptr) login->ReqSrhRolePurchaseRank(player, kRankAround, kRankAround);
}

void SCenterRankingMgr::OnSrhCostRankResult(uint32_t playerId, uint32_t value,
                                            const _ZOR_PaymentRoleRankData* records, uint32_t count) {
    // Null records are accepted with a count of 0, which still sends the player an empty answer.
    if (count != 0 && records == nullptr) return;
    // Looked up by id again, because the player may have left before the result came.
    SCPlayer* player = Online(playerId);
    if (player == nullptr) return;
    // The message has a fixed length and unused records stay zero, so the reader must go by the
    // count byte, which follows 10 bytes of head.
    uint8_t msg[kCostRankMsgLen] = {};
    const uint32_t n = count < kMaxCostRank ? count : kMaxCostRank;
    SByteWriter out(msg, sizeof msg);
    out.U8(kWorldRankModule).U8(kCostRankAnswer).U32(playerId).U32(value).U8(static_cast<uint8_t>(n));
    for (uint32_t i = 0; i < n; ++i)
        out.U32(records[i].value).Text(records[i].name, kNameField).U32(records[i].values[0]).U32(records[i].values[1]);
    player->SendMsgToPlayerWorld(msg, sizeof msg);
}

// ---- database results

void SCenterRankingMgr::ProcessDbRet(IProcResult* result) {
    uint32_t length = 0;
    const uint8_t* ctx = result != nullptr ? result->GetParam(length) : nullptr;
    // Two bytes are enough to read the kind; handlers that read further check the length they need
    // themselves.
    if (ctx == nullptr || length < 2) return;
    switch (ctx[1]) {
        case kDbStatue:
            return OnStatue(result);
        case kDbGains:
            return OnGains(result);
        case kDbRefresh:
            return OnRefresh(result);
        // Takes no result, since it works from the score type table and the cache alone.
        case kDbClearAll:
            return OnClearAll();
        case kDbSnapshot:
            return OnSnapshot(result);
        default:
            return;
    }
}
