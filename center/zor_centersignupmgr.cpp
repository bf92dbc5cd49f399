/*
 * Moves players in and out of the per-activity signup queues while keeping two records in step:
 * the queue's entry for the player and the player's own signuper, which names his current project.
 * World requests and script calls end in Join or QuitFrom, which change both records and ask the
 * activity's script callback. A callback can come back into these methods, so a queue pointer
 * fetched before it is not used after it. m_Leaving marks a player whose removal callback is
 * running, so that a nested removal does not run the same step twice.
 */
#include "center/zor_centersignupmgr.h"

#include "center/zor_signupcall.h"
#include "login/zor_centerplayermgr.h"
#include "login/zor_cplayer.h"
#include "player/zor_cwplayershrdata.h"
#include "script/zor_scriptenv.h"
#include "server/zor_servercore.h"
#include "server/zor_timetask.h"
#include "social/zor_centerchatmgr.h"
#include "social/zor_cteam.h"
#include "task/zor_taskcfgset.h"

namespace {

constexpr uint32_t kLevel1FPS = 8;
constexpr const char* kProjType = "SSignupProj";
// Task flag of an activity whose captain hears (string 3058) that a member left its queue.
constexpr int32_t kTaskFlagTellCaptain = 16;
constexpr uint32_t kCaptainMsg = 3058, kCaptainMsgMs = 2000;
constexpr int32_t kCaptainMsgDisplay = 2;

SCPlayer* Online(uint32_t playerId) {
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    return players != nullptr ? players->FindPlayer(playerId) : nullptr;
}

void AnswerSig(SCPlayer* player, uint32_t project) {
    player->CallPlayerWorld("WSignupMgr:RspSig", player->GetID(), project);
}

}  // namespace

SCenterSignupMgr::~SCenterSignupMgr() = default;

bool SCenterSignupMgr::Init() {
    IScriptEnv* env = SGetScriptEnv();
    return env != nullptr && env->PushVal(SSCRIPTOBJARG{this, "SCenterSignupMgr"}) &&
           env->SetGlobal("CSignupMgr") && SRegTimeTask(kLevel1FPS, OnTick, this);
}

void SCenterSignupMgr::Unit() {
    m_Queues.Clear();
}

bool SCenterSignupMgr::CreateSignup(uint32_t project) {
    return m_Queues.Create(project);
}

SSignupProj* SCenterSignupMgr::FindSignup(uint32_t project) {
    return m_Queues.Find(project);
}

void SCenterSignupMgr::DestroySignup(uint32_t project) {
    m_Queues.Destroy(project, "OnSignupStop", kProjType,
                     [&](SCPlayer* player) { QuitStep(project, player, kReasonStop); });
}

bool SCenterSignupMgr::Join(SCPlayer* player, uint32_t project, uint32_t param0, uint32_t param1) {
    SSignupProj* queue = FindSignup(project);
    // Find gives LastPos for a player the queue does not hold, so this refuses a missing queue,
    // one being stopped and a second entry for the same player.
    if (queue == nullptr || queue->stopping || queue->Find(player) != queue->LastPos()) return false;
    queue->Add(player);
    // Both records and the two parameters are set before the callback, so the script already sees
    // the player as a full member.
    SCPlayerSignuper* signuper = player->GetSignuper();
    signuper->Signup(project);
    signuper->SetCurSignupParam(0, param0);
    signuper->SetCurSignupParam(1, param1);
    STaskEnvCall add("OnSignupAdd");
    // A callback that gives no answer counts as 0, which is a refusal.
    const uint32_t keep =
        signupcall::Decide(add.Arg(project).Object(queue, kProjType).Object(player, "SCPlayer"))
            .value_or(0);
    // The callback may have destroyed the queue or taken the player out already.
    queue = FindSignup(project);
    const bool held = queue != nullptr && queue->Find(player) != queue->LastPos();
    if (keep == 0 || !held) {
        // A refused player leaves without OnSignupDel or RspQuit; ReqSup answers the world with
        // project 0 instead.
        if (queue != nullptr) queue->Del(queue->Find(player));
        // The callback may have signed the player up for another project, and that signup must
        // survive.
        if (signuper->GetCurProject() == project) signuper->Quit();
        return false;
    }
    AnswerSig(player, project);
    return true;
}

void SCenterSignupMgr::ReqSup(uint32_t playerId, uint32_t project, uint32_t param0, uint32_t param1) {
    SCPlayer* player = Online(playerId);
    if (player == nullptr) return;
    const SCPlayerSignuper* signuper = player->GetSignuper();
    // One signup at a time, local or remote. Join sends the project itself when it succeeds, so
    // the 0 below goes out only on a refusal.
    if (signuper->GetCurProject() == 0 && !signuper->IsRemoteSignuping() &&
        Join(player, project, param0, param1))
        return;
    AnswerSig(player, 0);
}

void SCenterSignupMgr::ReqQuit(uint32_t playerId) {
    SCPlayer* player = Online(playerId);
    if (player == nullptr) return;
    const uint32_t project = player->GetSignuper()->GetCurProject();
    if (project != 0)
        QuitFrom(player, project, kReasonSelf);
    else
        AnswerSig(player, 0);
}

void SCenterSignupMgr::PassiveQuit(uint32_t playerId) {
    if (SCPlayer* player = Online(playerId)) player->GetSignuper()->PassiveQuit();
}

void SCenterSignupMgr::QuitSignup(SCPlayer* player, int32_t reason) {
    if (player == nullptr) return;
    const uint32_t project = player->GetSignuper()->GetCurProject();
    if (project != 0) QuitFrom(player, project, reason);
}

void SCenterSignupMgr::OnPlayerOffline(SCPlayer* player) {
    QuitSignup(player, kReasonSelf);
}

void SCenterSignupMgr::QuitFrom(SCPlayer* player, uint32_t project, int32_t reason) {
    SSignupProj* queue = FindSignup(project);
    if (queue != nullptr && queue->Find(player) != queue->LastPos()) QuitStep(project, player, reason);
    // Needed besides QuitStep, which is skipped when the queue is gone or lacks the player and
    // returns early for a nested removal.
    player->GetSignuper()->Quit();
    if (reason == kReasonSelf) TellCaptain(player, project);
}

void SCenterSignupMgr::QuitStep(uint32_t project, SCPlayer* player, int32_t reason) {
    if (m_Leaving.Has(player)) return;
    {
        // The mark lasts only while the callback runs. A removal asked for inside it stops at the
        // check above, and this call then deletes the entry and answers the world once.
        const signupcall::SLeaving leaving(m_Leaving, player);
        STaskEnvCall del("OnSignupDel");
        signupcall::Notify(
            del.Arg(project).Object(FindSignup(project), kProjType).Object(player, "SCPlayer"));
    }
    // The callback may have destroyed the queue; the player's own removals waited for this one.
    if (SSignupProj* queue = FindSignup(project)) queue->Del(queue->Find(player));
    player->GetSignuper()->Quit();
    player->CallPlayerWorld("WSignupMgr:RspQuit", player->GetID(), 1u, int(reason));
}

void SCenterSignupMgr::TellCaptain(SCPlayer* player, uint32_t project) {
    const STaskCfgSet* tasks = SGetTaskCfgSet();
    const SCTeam* team = player->GetTeam();
    SCPlayer* captain = team != nullptr ? team->GetCaptain() : nullptr;
    // The captain is told only when he is someone else and his own current activity task is this
    // same project.
    if (tasks == nullptr || !tasks->HaveTaskFlag(project, kTaskFlagTellCaptain) || captain == nullptr ||
        captain == player ||
        uint32_t(captain->GetShrData()->GetWorldShrIData(player_shrw_activity_task)) != project)
        return;
    if (SCenterChatMgr* chat = SGetCenterChatMgr())
        chat->PlayerMsg(captain->GetID(), kCaptainMsg, kCaptainMsgMs, kCaptainMsgDisplay, "", "");
}

void SCenterSignupMgr::TimeTrigger1FPS() {
    m_Queues.Tick("OnSignupTick", kProjType);
}
