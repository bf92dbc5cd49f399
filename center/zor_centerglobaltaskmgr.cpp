/*
 * Keeps the center's task state in shared data slots and moves it between there, the database, the
 * task scripts and the worlds. Init asks for two loads, whose answers come back through
 * ProcessDbRet and set the bits StartupLoop waits for. From then on a changed flag in shared data
 * drives saving: the tick clears it, copies the values and queues the record, and a failure raises
 * it again. The same tick opens and closes scheduled activities through ChgTaskEnbaled, the single
 * path for switch changes. At shut-down NotifyShutdown queues a last save and ShutdownLoop waits
 * for its answer.
 */
#include "center/zor_centerglobaltaskmgr.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "db/zor_dbprocs.h"
#include "runtime/zor_bytecodec.h"
#include "script/zor_scriptenv.h"
#include "server/zor_centercomm.h"
#include "server/zor_rpcpack.h"
#include "server/zor_runnerloger.h"
#include "server/zor_servercore.h"
#include "server/zor_timetask.h"
#include "social/zor_centerchatmgr.h"
#include "task/zor_gboss.h"
#include "task/zor_taskcfgset.h"
#include "task/zor_taskenv.h"
#include "task/zor_tasktimeobj.h"

namespace {

constexpr uint32_t kLevel1FPS = 8;
constexpr uint32_t kLevel10FPS = 4;
constexpr int32_t kRpcRoom = 8192;
constexpr uint32_t kEnabledOn = 1;
constexpr uint32_t kEnabledScheduled = 2;
constexpr uint32_t kBannerSeconds = 5;

void Log(const char* text) {
    SSysDbgLog(text, kSysLogGeneral, kSysLevelInfo, kSysLogToDb);
}

void OnTick(void* self) {
    // The pointer must be the one Init registered, of this very class: with two base classes, a
    // pointer to the second base could hold another address.
    static_cast<SCenterGlobalTaskMgr*>(self)->TimeTrigger1FPS();
}

void OnFastTick(void* self) {
    static_cast<SCenterGlobalTaskMgr*>(self)->TimeTrigger10FPS();
}

// The reentrant call fills the local struct, where localtime would return a shared static one.
struct tm LocalNow() {
    const time_t now = time_t(SUnixTimeStamp());
    struct tm t = {};
    localtime_r(&now, &t);
    return t;
}

void Banner(uint32_t id, uint32_t taskId) {
    STaskCfgSet* tasks = SGetTaskCfgSet();
    SCenterChatMgr* chat = SGetCenterChatMgr();
    if (chat != nullptr)
        chat->ShowBannerToAll(id, kBannerSeconds, 0, tasks != nullptr ? tasks->GetTaskName(taskId) : "", "",
                              "", "", 1, 1);
}

}  // namespace

SCenterGlobalTaskMgr::~SCenterGlobalTaskMgr() = default;

bool SCenterGlobalTaskMgr::Init() {
    // Cleared before the requests below, so a load state left from an earlier start cannot make
    // StartupLoop report ready early.
    m_LoadState = 0;
    m_FinalSaveTime = 0;
    m_FinalSaved = 0;
    m_ValuesLoad = {};
    m_OpenTimeLoad = {};
    IScriptEnv* env = SGetScriptEnv();
    if (env == nullptr || !env->PushVal(SSCRIPTOBJARG{this, "SCenterGlobalTaskMgr"}) ||
        !env->SetGlobal("CGTask"))
        return false;
    if (!env->DoFile(kPreloadScript)) return false;
    // Comes after the global and the preload script, because switching a task on calls its script
    // hook.
    RebuildSwitches();
    if (!SRegTimeTask(kLevel1FPS, OnTick, this) || !SRegTimeTask(kLevel10FPS, OnFastTick, this)) return false;
    return AskValues() && AskOpenTime();
}

void SCenterGlobalTaskMgr::Unit() {
    // With the loaded bit gone, a later Save does nothing.
    m_LoadState = 0;
    m_Activities.clear();
}

bool SCenterGlobalTaskMgr::AskValues() {
    // Byte 0 carries the module's database id and byte 1 tells ProcessDbRet which request is being
    // answered.
    uint8_t ctx[2] = {uint8_t(kIds.dbId), kDbValues};
    return SDBGetGlobal(kGlobalRecord, ctx, sizeof ctx, -1) != 0;
}

bool SCenterGlobalTaskMgr::AskOpenTime() {
    uint8_t ctx[2] = {uint8_t(kIds.dbId), kDbOpenTime};
    return SDBGetSvrOpenDate(ctx, sizeof ctx, -1) != 0;
}

bool SCenterGlobalTaskMgr::StartupLoop() {
    // A refused load is asked for again each second: without both the center would never start.
    const uint32_t now = SUnixTimeStamp();
    // The failure moment is cleared only when the new request was queued; otherwise the next pass
    // tries again. While a request is under way it is 0, so no second one is sent.
    if (m_ValuesLoad.failedAt != 0 && now > m_ValuesLoad.failedAt && AskValues()) m_ValuesLoad.failedAt = 0;
    if (m_OpenTimeLoad.failedAt != 0 && now > m_OpenTimeLoad.failedAt && AskOpenTime())
        m_OpenTimeLoad.failedAt = 0;
    return (m_LoadState & (kLoadedValues | kLoadedOpenTime)) == (kLoadedValues | kLoadedOpenTime);
}

void SCenterGlobalTaskMgr::NotifyShutdown() {
    Save(1);
}

bool SCenterGlobalTaskMgr::ShutdownLoop() {
    // No final save queued means no wait. Otherwise the wait ends with the answer or by timeout:
    // queued at second 1000, it is given up at 1031.
    return m_FinalSaveTime == 0 || m_FinalSaved != 0 || SUnixTimeStamp() - m_FinalSaveTime > kFinalSaveWait;
}

void SCenterGlobalTaskMgr::ProcessDbRet(IProcResult* result) {
    if (result == nullptr) return;
    uint32_t length = 0;
    const unsigned char* ctx = result->GetParam(length);
    if (ctx == nullptr || length < 2) return;
    switch (ctx[1]) {
        case kDbSave:
            OnSaved(result, length > 2 ? ctx[2] : 0);
            break;
        case kDbValues:
            OnValues(result);
            break;
        case kDbOpenTime:
            OnOpenTime(result);
            break;
        default:
            break;
    }
}

void SCenterGlobalTaskMgr::OnValues(IProcResult* result) {
    // A second answer is dropped, since loading it would overwrite values changed after the first.
    if (m_LoadState != 0 && (m_LoadState & kLoadedValues) != 0) {
        Log("Globaltask loaddumplicate\n");
        return;
    }
    if (!Succeeded(result)) {
        char text[256];
        std::snprintf(text, sizeof text, "Globaltask load exc failed, \t\t\t\t\tRetCode:%d, ExcCode:%d\n",
                      result->GetRetCode(), result->GetExeCode());
        Log(text);
        m_ValuesLoad.failedAt = SUnixTimeStamp();
        return;
    }
    unsigned char* blob = nullptr;
    const uint32_t size = result->GetRowCount() > 0 ? result->GetData(0, 0, blob) : 0;
    m_ValuesLoad.done = 1;
    // An empty result counts as loaded too, so a server without a stored record can start and
    // write its first one.
    m_LoadState |= kLoadedValues;
    if (blob != nullptr && size > 0) {
        g_CShrData.LoadGlobalTaskBlock(blob, size);
        Log("Globaltask load ready\n");
    } else {
        Log("Globaltask load suc \n");
    }
    // Taken from the shared block after the load, this is what the final save compares against.
    Copy(m_Stored);
    m_StoredValid = true;
}

void SCenterGlobalTaskMgr::OnOpenTime(IProcResult* result) {
    uint32_t open = 0;
    if (Succeeded(result) && result->GetRowCount() > 0) result->GetData(0, 0, open);
    // A refused query, an empty result and a stored 0 all end here and are asked for again, so
    // start-up never completes with an opening moment of 0.
    if (open == 0) {
        Log("Svr opentime load failed\n");
        m_OpenTimeLoad.failedAt = SUnixTimeStamp();
        return;
    }
    SChgCenterUComShrData(int32_t(kCShrOpenTime), open);
    m_OpenTimeLoad.done = 1;
    m_LoadState |= kLoadedOpenTime;
    Log("Svr opentime variable ready\n");
}

void SCenterGlobalTaskMgr::OnSaved(IProcResult* result, uint32_t final) {
    // Even a refused final save ends the wait in ShutdownLoop.
    if (final != 0) m_FinalSaved = 1;
    // A save the database refused is made again with the next second's check.
    if (!Succeeded(result)) {
        m_StoredValid = false;
        SChgCenterComShrData(int32_t(kCShrGlobalTaskChanged), 1);
    }
}

// Value n sits at byte 4 * (n - 1), so value 3 fills bytes 8..11 and value 500 ends the record at
// byte 1999. Changing the order would make stored records unreadable.
void SCenterGlobalTaskMgr::Copy(uint8_t (&blob)[kCShrGlobalTaskBlockSize]) {
    SByteWriter out(blob, sizeof blob);
    for (uint32_t n = 1; n <= kCShrGlobalTaskCount; ++n) out.U32(uint32_t(SGetGlobalTaskShrData(n)));
}

bool SCenterGlobalTaskMgr::Save(uint32_t final) {
    // Saving before the load was answered would replace the stored record with values that never
    // came from it.
    if ((m_LoadState & kLoadedValues) == 0) return true;
    uint8_t blob[kCShrGlobalTaskBlockSize];
    Copy(blob);
    if (final != 0 && m_StoredValid && std::memcmp(blob, m_Stored, sizeof blob) == 0) return true;
    // Noted as stored before the database answers; a refusal reported to OnSaved clears the valid
    // mark, so the final save cannot be skipped on the strength of a failed one.
    std::memcpy(m_Stored, blob, sizeof blob);
    m_StoredValid = true;
    uint8_t ctx[3] = {uint8_t(kIds.dbId), kDbSave, uint8_t(final != 0 ? 1 : 0)};
    if (SDBSetGlobal(kGlobalRecord, SBinary{blob, sizeof blob}, ctx, sizeof ctx, -1) == 0) {
        m_StoredValid = false;
        SChgCenterComShrData(int32_t(kCShrGlobalTaskChanged), 1);
        return false;
    }
    // Set only when the save was queued, so ShutdownLoop never waits for an answer that cannot
    // come.
    if (final != 0) m_FinalSaveTime = SUnixTimeStamp();
    return true;
}

void SCenterGlobalTaskMgr::TimeTrigger1FPS() {
    if (SGetCenterComShrData(int32_t(kCShrGlobalTaskChanged)) != 0) {
        // Cleared before the copy: a change made meanwhile raises it again for the next second.
        SChgCenterComShrData(int32_t(kCShrGlobalTaskChanged), 0);
        Save(0);
    }
    CheckActivities(SUnixTimeStamp());
    if (SGBoss* boss = SGetGBoss()) boss->ActiveCenter();
}

void SCenterGlobalTaskMgr::TimeTrigger10FPS() {
    if (SGBoss* boss = SGetGBoss()) boss->SwapRank(0);
}

void SCenterGlobalTaskMgr::RebuildSwitches() {
    m_Activities.clear();
    STaskCfgSet* tasks = SGetTaskCfgSet();
    if (tasks == nullptr) return;
    const int32_t rows = tasks->GetRowNum();
    for (int32_t row = 0; row < rows; ++row) {
        const int32_t id = tasks->GetInt(row, kTaskId);
        if (id <= 0 || tasks->GetInt(row, kTaskPublish) == 0) continue;
        const uint32_t enabled = uint32_t(tasks->GetInt(row, kTaskEnabled));
        // Scheduled tasks (enabled 2) start switched off, and CheckActivities opens them when
        // their time comes. A scheduled task of another category than activity is not listed, so
        // nothing in the tick opens it.
        ChgTaskEnbaled(uint32_t(id), enabled == kEnabledOn ? 1 : 0);
        if (enabled == kEnabledScheduled && tasks->GetInt(row, kTaskCategory) == tt_activity)
            m_Activities.push_back({uint32_t(id), 0});
    }
}

void SCenterGlobalTaskMgr::CheckActivities(uint32_t now) {
    // While the force slot is set, each listed activity is opened and none is closed; closing by
    // the clock resumes when the slot returns to 0.
    const bool forced = SGetCenterComShrData(int32_t(kForceOpenSlot)) != 0;
    for (SActivityGState& a : m_Activities) {
        const STaskTimeObj time(a.taskId);
        const int32_t left = time.GetLeftTimeToAt(now, 1);
        // The gap of 720 seconds is longer than the lead of 360, so a banner shown with 360
        // seconds left is not repeated before that opening. The opening banner sets the same time
        // and holds back the next "soon" banner as well.
        if (now - a.lastBanner > kBannerGap && left >= 1 && left <= kBannerLead) {
            a.lastBanner = now;
            Banner(kBannerSoon, a.taskId);
        }
        if (GetTaskEnbaled(a.taskId) != 0) {
            if (!forced && time.NeedCloseAt(now)) ChgTaskEnbaled(a.taskId, 0);
        } else if (forced || time.NeedOpenAt(now)) {
            ChgTaskEnbaled(a.taskId, 1);
            a.lastBanner = now;
            Banner(kBannerOpened, a.taskId);
        }
    }
}

int32_t SCenterGlobalTaskMgr::GetTmpTaskVal(uint32_t n) const {
    // Value 1 lies in slot 512 and value 256 in slot 767. The lower bound matters because 0 would
    // reach slot 511, outside the range.
    return n >= 1 && n <= kTmpCount ? SGetCenterComShrData(int32_t(kTmpFirst + n - 1)) : 0;
}

void SCenterGlobalTaskMgr::ChgTmpTaskVal(uint32_t n, int64_t value) {
    if (n >= 1 && n <= kTmpCount) SChgCenterUComShrData(int32_t(kTmpFirst + n - 1), uint32_t(value));
}

uint32_t SCenterGlobalTaskMgr::GetTaskEnbaled(uint32_t n) const {
    // Switch 1 lies in slot 1028 and switch 4096 in slot 5123.
    return n >= 1 && n <= kSwitchCount ? SGetCenterUComShrData(int32_t(kSwitchFirst + n - 1)) : 0;
}

void SCenterGlobalTaskMgr::ChgTaskEnbaled(uint32_t n, int64_t value) {
    // Only the low 32 bits count, so 4294967296 switches off. Any other non-zero value is on and
    // is stored as given: going from 1 to 2 is a change and calls the enable hook again.
    const uint32_t on = uint32_t(value);
    if (n < 1 || n > kSwitchCount || GetTaskEnbaled(n) == on) return;
    // Stored before the hook runs, so a hook that reads the switch sees the new value, and one
    // that sets the same value again returns at once instead of recursing.
    SChgCenterUComShrData(int32_t(kSwitchFirst + n - 1), on);
    uint32_t ignored = 0;
    STaskEnvCall(on != 0 ? "OnTaskEnable" : "OnTaskDisable").Arg(n).First(ignored);
    uint8_t buf[kRpcRoom];
    const uint32_t len = SPackRPCCall(SC2WRPCPackHeader, buf, kRpcRoom, "GTask:ChgTaskEnbaled", n, on);
    if (len != 0) SSendMsgToWorld(kAllWorlds, buf, len);
}

int32_t SCenterGlobalTaskMgr::GetCurWeakDay() const {
    return LocalNow().tm_wday;
}

int32_t SCenterGlobalTaskMgr::GetCurDayHour() const {
    return LocalNow().tm_hour;
}

int32_t SCenterGlobalTaskMgr::GetCurMinitue() const {
    return LocalNow().tm_min;
}
