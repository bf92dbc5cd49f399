/*
 * Carries a duel invitation from request to answer by keeping a matching state on both players.
 * ReqFight and ReqFightByName find the target and meet in Invite, which checks both sides and then
 * writes Inviting on one and Invited on the other. ReplyInvite compares the two records, repeats
 * the level and map checks and hands an accepted pair to the center. Active drops each side's
 * state by itself once its time has run out.
 */
#include "task/zor_playerfight.h"

#include "map/zor_map.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "player/zor_playerset.h"
#include "runtime/zor_time.h"
#include "server/zor_centercall.h"
#include "server/zor_servercore.h"
#include "server/zor_stringres.h"
#include "social/zor_wplayerchater.h"

namespace {

constexpr int32_t kFightMsgType = 15;
constexpr uint32_t kFightMsgShowMs = 2000;
constexpr int32_t kFightMsgDisplay = 1;

SPlayer* ValidPlayer(int32_t playerIndex) {
    SPlayer* player = g_Players.Get(playerIndex);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

// Without the player configuration the minimum is 0, so the level checks turn away no one of level
// 0 or above.
int32_t BattleLevel() {
    const SPlayerCfg* cfg = SGetPlayerCfg();
    return cfg != nullptr ? cfg->GetInt(kPlayerBattleAttr, kPlayerBattleLv) : 0;
}

}  // namespace

void SWorldSendFightMsg(int32_t playerIndex, int32_t code, uint32_t param) {
    // A missing string table still sends the message, with string id 0 beside the code.
    const SStringRes* res = SGetStringRes();
    if (SPlayer* player = ValidPlayer(playerIndex))
        player->GetChater().SysMsgID(res != nullptr ? res->FightStringID(code) : 0, code, kFightMsgType, "",
                                     "", "", "", param, kFightMsgShowMs, kFightMsgDisplay, 0);
}

void SPlayerFight::Init(int32_t playerIndex) {
    SPlayerFacet::Init(playerIndex);
    m_State = kStateNone;
    // The request clock starts at 0 as well, so a new player's first request is not held back by
    // an earlier one in this record.
    m_Time = m_LastReq = m_Partner = 0;
}

SPlayer* SPlayerFight::Player() const {
    return ValidPlayer(m_PlayerIndex);
}

void SPlayerFight::Active() {
    // Time 0 means there is nothing to lapse. A state set at second 1000 is kept through 1060 and
    // cleared by the first step at 1061 or later.
    if (m_Time != 0 && SUnixTimeStamp() > m_Time + kInviteLifeSec) ClearInviteState();
}

// Clears this side alone; a caller that ends the whole invitation clears the partner too. The
// request clock is left as it is, so clearing does not get round the request interval.
void SPlayerFight::ClearInviteState() {
    m_State = kStateNone;
    m_Time = m_Partner = 0;
}

// State, time and partner change together, because Active relies on the time and ReplyInvite on
// the partner whenever a state is set.
void SPlayerFight::Set(uint32_t state, uint32_t partner) {
    m_State = state;
    m_Time = SUnixTimeStamp();
    m_Partner = partner;
}

void SPlayerFight::ReqFight(uint32_t targetPlayerId) {
    SPlayer* self = Player();
    if (self == nullptr) return;
    // Answered before Invite, so an empty request does not start the request interval.
    if (targetPlayerId == 0) {
        SWorldSendFightMsg(m_PlayerIndex, fight_msg_no_target, 0);
        return;
    }
    SPlayerSet* players = SGetPlayerSet();
    // A missing player set and an unknown id both reach Invite as a null target, which answers
    // that there is no target.
    Invite(self, players != nullptr ? players->FindPlayer(targetPlayerId) : nullptr);
}

void SPlayerFight::ReqFightByName(const char* name) {
    SPlayer* self = Player();
    if (self == nullptr) return;
    if (name == nullptr || name[0] == '\0') {
        SWorldSendFightMsg(m_PlayerIndex, fight_msg_no_target, 0);
        return;
    }
    SPlayerSet* players = SGetPlayerSet();
    Invite(self, players != nullptr ? players->FindPlayerByName(name) : nullptr);
}

void SPlayerFight::Invite(SPlayer* self, SPlayer* target) {
    const uint32_t now = SGetMilliSecondes();
    // The unsigned difference stays right when the millisecond clock wraps. After a request at
    // 1000, one at 1200 is still too fast and one at 1201 passes.
    if (now - m_LastReq <= kReqIntervalMs) {
        SWorldSendFightMsg(m_PlayerIndex, fight_msg_too_fast, 0);
        return;
    }
    // Taken before the target is checked, so requests that fail below also count towards the
    // interval, while one refused as too fast does not extend it.
    m_LastReq = now;
    if (target == nullptr || !target->IsValid()) {
        SWorldSendFightMsg(m_PlayerIndex, fight_msg_no_target, 0);
        return;
    }
    if (const int32_t code = ChkCanInvite(*self, *target); code != fight_msg_none) {
        SWorldSendFightMsg(m_PlayerIndex, code, 0);
        return;
    }
    // Nothing has been changed on either side until here. The two records must mirror each other,
    // since ReplyInvite accepts an answer only when both states and both partner ids match.
    Set(kStateInviting, target->GetID());
    target->GetFight().Set(kStateInvited, self->GetID());
    // The client gets the inviter's name because ReplyInvite finds him by name.
    SSendClientCall(target->GetIndex(), "OnReqFight", self->GetName());
}

int32_t SPlayerFight::ChkPair(SPlayer& self, SPlayer& other) {
    // The codes are seen from self, so the caller's argument order decides who is reported as too
    // low; when both are, self is named.
    const int32_t level = BattleLevel();
    if (self.GetLevel() < level) return fight_msg_self_level;
    if (other.GetLevel() < level) return fight_msg_target_level;
    const SMap* a = self.GetMap();
    const SMap* b = other.GetMap();
    // Template ids are compared, not map objects, so two copies of the same map count as one
    // place.
    if (a == nullptr || b == nullptr || a->GetTemplateId() != b->GetTemplateId()) return fight_msg_no_target;
    return fight_msg_none;
}

int32_t SPlayerFight::ChkCanInvite(SPlayer& self, SPlayer& target) const {
    // A state on either side refuses the new invitation, so a standing one is not overwritten. The
    // player's own state is reported before the target's.
    if (m_State == kStateInviting) return fight_msg_self_inviting;
    if (m_State == kStateInvited) return fight_msg_self_invited;
    const uint32_t other = target.GetFight().GetInviteState();
    if (other == kStateInviting) return fight_msg_target_inviting;
    if (other == kStateInvited) return fight_msg_target_invited;
    return ChkPair(self, target);
}

void SPlayerFight::BeginFight(const SPlayer* self, const SPlayer* inviter) {
    // The answering player's id goes first and the inviter's second. Both pointers must be valid,
    // which ChkCanFight has settled before the call.
    SCallCenterRpc("CFightMgr:RspToFightMap", self->GetID(), inviter->GetID());
}

int32_t SPlayerFight::ChkCanFight(SPlayer* self, SPlayer* inviter) const {
    if (inviter == nullptr) return fight_msg_no_target;
    if (self == nullptr) return fight_msg_invalid;
    const SPlayerFight& other = inviter->GetFight();
    // This asks just for some state on each side; that the two belong together was settled by
    // ReplyInvite.
    if (m_State == kStateNone || other.GetInviteState() == kStateNone) return fight_msg_invalid;
    // Checked again at the answer, since a level or map may have changed after the invitation was
    // sent.
    return ChkPair(*self, *inviter);
}

void SPlayerFight::ReplyInvite(const char* inviterName, uint32_t accept) {
    SPlayer* self = Player();
    if (self == nullptr) return;
    if (inviterName == nullptr || inviterName[0] == '\0') {
        SWorldSendFightMsg(m_PlayerIndex, fight_msg_no_target, 0);
        return;
    }
    SPlayerSet* players = SGetPlayerSet();
    SPlayer* inviter = players != nullptr ? players->FindPlayerByName(inviterName) : nullptr;
    if (inviter != nullptr && inviter->IsValid()) {
        // If player 7 invited player 9, then 9 must hold Invited with partner 7, and 7 must hold
        // Inviting with partner 9.
        SPlayerFight& other = inviter->GetFight();
        // Only the player this inviter invited answers him; anyone else's reply leaves him alone.
        if (m_State != kStateInvited || m_Partner != inviter->GetID() || other.m_State != kStateInviting ||
            other.m_Partner != self->GetID()) {
            SWorldSendFightMsg(m_PlayerIndex, fight_msg_invalid, 0);
        } else if (accept != 0) {
            if (const int32_t code = ChkCanFight(self, inviter); code != fight_msg_none)
                SWorldSendFightMsg(m_PlayerIndex, code, 0);
            else
                BeginFight(self, inviter);
            // The inviter is freed whether the duel was passed to the center or a check stopped
            // it.
            other.ClearInviteState();
        } else {
            // The refusal is told to the inviter; the player who refused gets no message.
            SWorldSendFightMsg(inviter->GetIndex(), fight_msg_refused, 0);
            other.ClearInviteState();
        }
    } else {
        // The inviter left this world: the center clears him where he is, if this player was invited.
        if (m_State == kStateInvited) SCallCenterRpc("CFightMgr:RspClearState", inviterName);
        SWorldSendFightMsg(m_PlayerIndex, fight_msg_no_target, 0);
    }
    // Acceptance, refusal and failed checks all end here, so the answering player can be invited
    // again at once.
    ClearInviteState();
}
