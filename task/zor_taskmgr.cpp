/*
 * Connects the task scripts with the world: start-up exposes the module to the script state, hooks
 * the timer and then loads the scripts. After that, control arrives from the timer, which
 * refreshes the billboard copy, from client packets, which lead to a script call and a reply, and
 * from callers of the look-ups. The look-ups keep no task figures of their own but read the
 * calling core's current tables at the time of the call, so a missing table gives 0, null, false
 * or an empty text.
 */
#include "task/zor_taskmgr.h"

#include <cstdio>
#include <cstring>

#include "actor/zor_npc.h"
#include "actor/zor_npcset.h"
#include "item/zor_itemmgr.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "runtime/zor_bytecodec.h"
#include "script/zor_scriptenv.h"
#include "server/zor_centershrdata.h"
#include "server/zor_servercore.h"
#include "server/zor_servercoretime.h"
#include "server/zor_stringres.h"
#include "server/zor_timetask.h"
#include "social/zor_worldchatmgr.h"
#include "task/zor_circletaskcfg.h"
#include "task/zor_taskamount.h"
#include "task/zor_taskcfgset.h"
#include "task/zor_taskenv.h"
#include "task/zor_taskproto.h"
#include "task/zor_taskseriescfg.h"
#include "task/zor_tasktimeobj.h"
#include "task/zor_worldglobaltaskagentmgr.h"

namespace {

constexpr const char* kPreloadScript = "./scripts/task/preload_s.lua";
constexpr int kTaskEnvSizeHint = 8000;
constexpr int32_t kTaskMsgType = 10;
// Function switches 16..35 gate the verification of tasks of levels 0..19.
constexpr uint32_t kVerifySwitchFirst = 16;
constexpr int32_t kVerifyLevels = 20;
constexpr uint32_t kNpcStateResults = 3;
constexpr uint32_t kBillboardLevel = 8;  // once a second

// The timer hands back the pointer given at registration, so the module has to stay alive for as
// long as the timer runs.
void OnBillboardTick(void* self) {
    static_cast<STaskMgr*>(self)->TimeTrigger10FPS();
}

}  // namespace

STaskMgr::~STaskMgr() = default;

bool STaskMgr::Init() {
    // The copy and its version start at zero together, so a reader before the first fight sees an
    // empty billboard.
    std::memset(m_Billboard, 0, sizeof m_Billboard);
    m_BillboardVersion = 0;
    IScriptEnv* env = SGetScriptEnv();
    // The global is set before ReloadScripts runs, so the preload script can already use TaskMgr
    // while it loads. The chain stops at the first failure, so no timer is registered when
    // publishing fails.
    if (env == nullptr || !env->PushVal(SSCRIPTOBJARG{this, "STaskMgr"}) || !env->SetGlobal("TaskMgr") ||
        !SRegTimeTask(kBillboardLevel, OnBillboardTick, this)) {
        SSysDbgLog("STaskMgr Init failed", kSysLogServer, kSysLevelImportant, kSysLogNoDb);
        return false;
    }
    return ReloadScripts() != 0;
}

void STaskMgr::RrefreshGBossBillboard() {
    const SGBoss* boss = SGetGBoss();
    // Outside a fight the copy is left as it is, so the last figures taken stay readable
    // afterwards.
    if (boss != nullptr && boss->IsProcess() != 0) boss->RrefreshBillboard(m_Billboard, m_BillboardVersion);
}

uint32_t STaskMgr::ReloadScripts() {
    IScriptEnv* env = SGetScriptEnv();
    // Replacing the whole table before the script runs keeps functions that were dropped from the
    // scripts from surviving a reload.
    if (env == nullptr || !env->PushTable(kTaskEnvSizeHint) || !env->SetGlobal("TaskEnv")) return 0;
    if (!env->DoFile(kPreloadScript)) return 0;
    // The outcome of Refresh is not looked at; 0 is returned just for a missing script state, a
    // table that cannot be set or a failing preload script.
    STaskEnvCall("Refresh").Run();
    return 1;
}

void STaskMgr::ProcessClientMsg(int32_t playerIndex, const uint8_t* data, int32_t length) {
    SPlayer* player = g_Players.Get(playerIndex);
    // At least two bytes are required here because the handler byte is read next.
    if (player == nullptr || !player->IsValid() || data == nullptr || length < 2) return;
    // The exact length of 6 guarantees that the four id bytes at offset 2 lie inside the message.
    if (data[1] == kTaskC2SNpcState && uint32_t(length) == kTaskC2SNpcStateLength)
        ReqNpcTaskState(player, SByteReader(data, size_t(length)).At<uint32_t>(2));
}

void STaskMgr::ReqNpcTaskState(SPlayer* player, uint32_t actorId) {
    SNpcSet* npcs = SGetNpcSet();
    SNpc* npc = npcs != nullptr ? npcs->FindNpcByID(actorId) : nullptr;
    // The actor id comes from the client, so the NPC is checked in full before a script sees it.
    // The null test on its map comes before the comparison; otherwise an NPC and a player both
    // without a map would count as being together.
    if (npc == nullptr || !npc->IsValid() || npc->GetMap() == nullptr || npc->GetMap() != player->GetMap() ||
        !npc->IsDialoger() || npc->GetDiaId() == 0)
        return;
    STaskEnvCall call("QueryNpcDlgState");
    call.Player(player).Object(npc, "SNpc").Run();
    uint8_t state = 0;
    // Result i sets bit i: results 1, 0, 1 give 1 | 4 = 5. With any other number of results the
    // state stays 0, and the reply is still sent.
    if (call.ResultNum() == int(kNpcStateResults)) {
        for (uint32_t i = 0; i < kNpcStateResults; ++i) {
            uint32_t r = 0;
            if (call.Result(int(i), r) && r != 0) state |= uint8_t(1u << i);
        }
    }
    uint8_t msg[kTaskMsgNpcStateLength];
    player->SendNpcPackToClient(npc->GetIndex(), msg, SWriteTaskMsgNpcState(msg, actorId, state), 0, 0, 0);
}

void STaskMgr::ReqRefNpcTS(uint32_t templateId) {
    SNpcSet* npcs = SGetNpcSet();
    SNpc* npc = npcs != nullptr ? npcs->FindNpcByTemplateID(templateId) : nullptr;
    if (npc == nullptr) return;
    uint8_t buf[kClientCallBuffer];
    const int32_t length = SPackClientCall(buf, "RefNpcTS", npc->GetId());
    // A negative length means the call could not be packed, and nothing is broadcast.
    if (length >= 0) npc->Broadcast(buf, uint32_t(length), 0, 0, 0, 0xFFFFFFFFu, 0);
}

int32_t STaskMgr::GetTaskScoreId(uint32_t task) const {
    return STaskInt(task, kTaskScoreId);
}

int32_t STaskMgr::GetActJoinStatus(uint32_t task) const {
    return STaskInt(task, kTaskActJoinBuff);
}

int32_t STaskMgr::GetTaskDoneLimit(uint32_t task) const {
    return STaskInt(task, kTaskDoneLimit);
}

int32_t STaskMgr::GetScheduleVal(uint32_t task) const {
    return STaskInt(task, kTaskScheduleVal);
}

int32_t STaskMgr::IsShowFlyShoes(uint32_t task) const {
    return STaskInt(task, kTaskShowFlyShoes);
}

int32_t STaskMgr::GetVerifyLv(uint32_t task) const {
    return STaskInt(task, kTaskVerifyLv);
}

bool STaskMgr::IsTaskNeedVerify(uint32_t task) const {
    const int32_t level = GetVerifyLv(task);
    // Level 3 asks switch 16 + 3 = 19. A level outside 0..19 needs no verification, while an
    // unknown task reads as level 0 and so follows switch 16.
    return level >= 0 && level < kVerifyLevels &&
           SIsEnableGlobalFuncSwitch(kVerifySwitchFirst + uint32_t(level)) != 0;
}

int32_t STaskMgr::GetActivityLeftTime(uint32_t task) const {
    const SWorldGlobalTaskAgentMgr* agent = SGetWorldGlobalTaskMgr();
    // A task this world has not enabled gives 0 here, before its time rule is evaluated.
    if (agent == nullptr || agent->GetTaskEnbaled(task) == 0) return 0;
    return STaskTimeObj(task).GetLeftTimeTo(0);
}

bool STaskMgr::IsSuitItemProfLmt(SPlayer* player, int32_t prof) const {
    return player != nullptr && (prof == -1 || player->GetProf() == prof);
}

bool STaskMgr::IsDayTaskCanGaned(uint32_t period, uint32_t offset, uint32_t count) {
    return IsDayTaskCanGanedOn(uint32_t(SGetCurDay()), period, offset, count);
}

bool STaskMgr::IsDayTaskCanGanedOn(uint32_t day, uint32_t period, uint32_t offset, uint32_t count) {
    if (period == 0 || count == 0) return false;
    // With period 6, count 2 and offset 1 the step is 3: day 2 gives (1 + 2) % 6 = 3 and 3 % 3 =
    // 0, a hit, while day 3 gives 4 % 3 = 1, a miss. A count above the period makes the step 0,
    // which is tested first to avoid a modulo by zero.
    const uint32_t step = period / count;
    return step == 0 || ((offset + day) % period) % step == 0;
}

SItem* STaskMgr::ObjDescToItem(const char* text) {
    SItemTemplateId id;
    SItemTemplateScanId(text, id);
    m_Scratch.Unit();
    // One scratch item serves successive calls, so a caller must finish with the returned pointer
    // before asking again.
    return m_Scratch.Init(-1, 0, id, 1, "taskscratch") ? &m_Scratch : nullptr;
}

uint32_t STaskMgr::GetCircleId(uint32_t task) {
    const SCircleTaskCfg* circles = SGetCircleTaskCfg();
    return circles != nullptr ? circles->TaskId2CircleId(task) : 0;
}

bool STaskMgr::CanForceComplete(uint32_t task) {
    if (const uint32_t circle = GetCircleId(task); circle != 0) {
        const SCircleTaskCfg* circles = SGetCircleTaskCfg();
        // No null test is needed: GetCircleId gives a non-zero circle just when the table exists.
        // A circle task is decided here and does not fall through to its series row.
        return circles->GetCircleInt(circle, kCircleForceAble) == 1;
    }
    const STaskSeriesCfg* series = SGetTaskSeriesCfg();
    const uint32_t group = uint32_t(STaskInt(task, kTaskGroup));
    return series != nullptr && group != 0 && series->GetIntAttr(group, kTaskSeriesCanForce) == 1;
}

namespace {

int32_t SeriesInt(uint32_t task, int attr) {
    const STaskSeriesCfg* series = SGetTaskSeriesCfg();
    // The task's group column picks the series row, so a task unknown to the task table asks for
    // series 0.
    return series != nullptr
               ? STaskAmount(int64_t{series->GetIntAttr(uint32_t(STaskInt(task, kTaskGroup)), attr)})
               : 0;
}

}  // namespace

int32_t STaskMgr::GetForceCompleteIB(uint32_t task) const {
    return SeriesInt(task, kTaskSeriesForceIB);
}

int32_t STaskMgr::GetForceCompleteMoney(uint32_t task) const {
    return SeriesInt(task, kTaskSeriesForceMoney);
}

int32_t STaskMgr::GetForceCompleteMoneyCondLv(uint32_t task) const {
    return SeriesInt(task, kTaskSeriesForceMoneyCondLv);
}

int32_t STaskMgr::GetForceCompleteItemCnt(uint32_t task) const {
    return SeriesInt(task, kTaskSeriesForceItemCount);
}

SItem* STaskMgr::GetForceCompleteItem(uint32_t task) const {
    const STaskSeriesCfg* series = SGetTaskSeriesCfg();
    SItemMgr* items = SGetItemMgr();
    if (series == nullptr || items == nullptr) return nullptr;
    const char* text = series->GetStrAttr(uint32_t(STaskInt(task, kTaskGroup)), kTaskSeriesForceItem);
    // An empty text gives null without asking the item manager.
    return text[0] != '\0' ? items->GetDescItemByItemIdStr(text) : nullptr;
}

const char* STaskMgr::GetTaskSeriesName(uint32_t series) const {
    const STaskSeriesCfg* table = SGetTaskSeriesCfg();
    return table != nullptr ? table->GetStrAttr(series, kTaskSeriesName) : "";
}

void SWorldSendTaskMsg(int32_t playerIndex, STaskStringRes res) {
    const SStringRes* strings = SGetStringRes();
    SWorldChatMgr* chat = SGetWorldChatMgr();
    if (strings == nullptr || chat == nullptr) return;
    // The value res is used twice, to pick the text and as the message's argument.
    chat->SysMsgIdTo(playerIndex, strings->TaskStringID(int(res)), int32_t(res), kTaskMsgType, 0);
}
