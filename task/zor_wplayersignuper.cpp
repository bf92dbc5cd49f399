/*
 * Keeps a player's activity signup in step with the center by sending requests as script calls and
 * applying the answers. A signup takes effect here at once and is undone if the center refuses,
 * while a quit takes effect only when the center confirms it. m_Pending blocks further signup and
 * quit requests until SignupResult or QuitResult clears it. ChgSignup moves the signup status and
 * tells the client, and its callers update the player's own copy through Mirror.
 */
#include "task/zor_wplayersignuper.h"

#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playerset.h"
#include "server/zor_rpcpack.h"
#include "server/zor_worldcomm.h"
#include "social/zor_wplayerteamagent.h"
#include "task/zor_taskcfgset.h"

namespace {

// Sends a script call to the center; false when it could not be built or sent.
template <class... Values>
bool CallCenter(const char* name, Values... values) {
    uint8_t buf[SWPlayerSignuper::kCenterCallRoom];
    // A length of 0 means the call could not be packed into the buffer, and nothing is sent.
    const uint32_t len =
        SPackRPCCall(SW2CRPCPackHeader, buf, SWPlayerSignuper::kCenterCallRoom, name, values...);
    return len != 0 && SSendMsgToCenter(buf, len);
}

}  // namespace

void SWPlayerSignuper::Init(int32_t playerIndex) {
    SPlayerFacet::Init(playerIndex);
    m_Pending = 0;
    m_Activity = 0;
    m_MaySignup = 1;
}

void SWPlayerSignuper::Unit() {
    SPlayerFacet::Unit();
    m_Activity = 0;
}

SPlayer* SWPlayerSignuper::Player() const {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

// ChgSignup does not write this copy, so each change of m_Activity needs a Mirror call beside it.
void SWPlayerSignuper::Mirror(SPlayer* player, uint32_t activity) const {
    player->ChgActivityTaskId(int32_t(activity));
}

int32_t SWPlayerSignuper::Signup(const char* call, uint32_t activity, uint32_t param1, uint32_t param2,
                                 int32_t replace) {
    SPlayer* player = Player();
    if (player == nullptr) return 0;
    // The first matching reason wins, so a waiting request is reported before a ban. An existing
    // signup counts as a refusal only when replace is 0.
    int32_t refusal = 0;
    if (m_Pending != 0)
        refusal = kMsgPending;
    else if (m_MaySignup == 0)
        refusal = kMsgForbidden;
    else if (player->CanJoinActivity() == 0 || (m_Activity != 0 && replace == 0))
        refusal = kMsgCannotJoin;
    if (refusal != 0) {
        SWorldSendPlayerMsg(m_PlayerIndex, refusal);
        return 0;
    }
    // A replaced signup is quit on this server's center in both variants.
    if (m_Activity != 0) ReqQuit();
    // When a signup is replaced, its quit has already been sent at this point, so the center is
    // sent the quit before the new signup.
    if (!CallCenter(call, player->GetID(), activity, param1, param2)) {
        SWorldSendPlayerMsg(m_PlayerIndex, kMsgPending);
        return 0;
    }
    // Set before the center answers, so the status and the client's view change immediately; an
    // answer of 0 takes them back in SignupResult.
    ChgSignup(activity, 0);
    Mirror(player, activity);
    m_Pending = 1;
    return 1;
}

int32_t SWPlayerSignuper::ReqSignup(uint32_t activity, uint32_t param1, uint32_t param2, int32_t replace) {
    return Signup("CSignupMgr:ReqSup", activity, param1, param2, replace);
}

int32_t SWPlayerSignuper::ReqRemoteSignup(uint32_t activity, uint32_t param1, uint32_t param2,
                                          int32_t replace) {
    return Signup("CCrossSignupMgr:ReqSup", activity, param1, param2, replace);
}

int32_t SWPlayerSignuper::Quit(const char* call) {
    SPlayer* player = Player();
    if (player == nullptr) return 0;
    if (m_Pending != 0) {
        SWorldSendPlayerMsg(m_PlayerIndex, kMsgPending);
        return 0;
    }
    if (m_Activity == 0) return 0;
    if (!CallCenter(call, player->GetID())) {
        SWorldSendPlayerMsg(m_PlayerIndex, kMsgPending);
        return 0;
    }
    // m_Activity and its status stay until QuitResult confirms, so a refused quit needs nothing
    // restored.
    m_Pending = 1;
    return 1;
}

int32_t SWPlayerSignuper::ReqQuit() {
    return Quit("CSignupMgr:ReqQuit");
}

int32_t SWPlayerSignuper::ReqRemoteQuit() {
    return Quit("CCrossSignupMgr:ReqQuit");
}

int32_t SWPlayerSignuper::ReqTeamSignup(uint32_t task, uint32_t param1, uint32_t param2) {
    // The request goes to the team agent and leaves this object's state untouched; the result is 1
    // even without a player.
    if (SPlayer* player = Player()) player->GetTeamAgent().ReqTaskRcv(task, param1, param2);
    return 1;
}

void SWPlayerSignuper::PassiveQuit() {
    // Sent regardless of m_Pending and of the current signup, and it changes neither.
    if (SPlayer* player = Player()) CallCenter("CSignupMgr:PassiveQuit", player->GetID());
}

void SWPlayerSignuper::SignupResult(uint32_t activity) {
    m_Pending = 0;
    // The usual confirmation repeats the activity already set and only ends the wait. With 7 set,
    // an answer of 0 clears it; if a replaced signup's quit answer cleared it first, an answer of
    // 7 sets it again.
    if (activity == m_Activity) return;
    ChgSignup(activity, 0);
    if (SPlayer* player = Player()) Mirror(player, activity);
}

void SWPlayerSignuper::QuitResult(uint32_t ok, int32_t reason) {
    m_Pending = 0;
    // A refused quit ends the wait but keeps the signup.
    if (ok == 0) return;
    if (SPlayer* player = Player()) Mirror(player, 0);
    ChgSignup(0, reason);
}

void SWPlayerSignuper::ChgSignup(uint32_t activity, int32_t reason) {
    if (activity == m_Activity) return;
    SPlayer* player = Player();
    const STaskCfgSet* tasks = SGetTaskCfgSet();
    // The old status is looked up through m_Activity, so it must go before the assignment below.
    // Removing before adding also matters when both activities use the same status: the other
    // order would strip the new one.
    if (m_Activity != 0 && player != nullptr && tasks != nullptr) {
        if (const int32_t status = tasks->GetSignupBuff(m_Activity); status > 0)
            player->RmvStatusByTpltId(uint32_t(status));
    }
    m_Activity = activity;
    if (activity != 0 && player != nullptr && tasks != nullptr) {
        if (const int32_t status = tasks->GetSignupBuff(activity); status > 0)
            player->AddStatus(uint32_t(status));
    }
    // Reached only on a real change, and also when the task tables are missing, in which case no
    // status is touched.
    SSendClientCall(m_PlayerIndex, "Sigup", activity, reason);
}
