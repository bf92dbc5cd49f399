/*
 * Runs each invitation from its creation to its end. The Add methods store a record under a fresh
 * id and send that id to the invited client; the answer enters through ReqRespons on the answering
 * player's facet, which forwards it to OnRespons on the facet holding the record. Seat and travel
 * conditions are tested when an accepted answer is carried out, since map, team or life may have
 * changed in the meantime. Apart from Unit, a record ends by an answer, by RemoveInvite or by
 * OnTime, and only the last two send the client "RmvInvite".
 */
#include "player/zor_playercominvite.h"

#include "actor/zor_npc.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playerproto.h"
#include "player/zor_playerset.h"
#include "runtime/zor_time.h"

namespace {

constexpr uint32_t kFigureRideSlot = 6;
constexpr uint32_t kVoteYes = 1;
constexpr uint32_t kVoteNo = 2;

SPlayer* LivePlayer(int32_t index) {
    SPlayer* player = g_Players.Get(index);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

SPlayer* OnlineHere(uint32_t playerId) {
    const SPlayerSet* set = SGetPlayerSet();
    return set != nullptr ? set->FindPlayer(playerId) : nullptr;
}

}  // namespace

std::atomic<uint32_t> SPlayerComInvite::m_RecIdGen{0};

// fetch_add returns the old value, so the id is that value plus 1. When the counter stands at
// 4294967295 the sum wraps to 0, which callers read as "no invitation", and a second draw is made.
uint32_t SPlayerComInvite::GenId() {
    uint32_t id = m_RecIdGen.fetch_add(1) + 1;
    if (id == 0) id = m_RecIdGen.fetch_add(1) + 1;
    return id;
}

uint32_t SPlayerComInvite::AddInvite(const SPlayerInviteRec& rec) {
    const uint32_t id = GenId();
    SPlayerInviteRec& kept = m_Invites[id];
    kept = rec;
    // Stamped after the copy, which would otherwise overwrite it with the caller's value.
    kept.created = SGetMilliSecondes();
    return id;
}

bool SPlayerComInvite::ChkReviveInvite(int32_t targetIndex) const {
    const SPlayer* owner = LivePlayer(m_PlayerIndex);
    const SPlayer* target = LivePlayer(targetIndex);
    // Only the owner's map needs a null test: the comparison below then proves that the target is
    // on that same map.
    if (owner == nullptr || target == nullptr || owner->GetMap() == nullptr) return false;
    // Without the test for team id 0, two players who both have id 0 would pass as teammates.
    return owner->GetMap() == target->GetMap() && owner->GetTeamId() != 0 &&
           owner->GetTeamId() == target->GetTeamId() && target->IsDead() && owner->CanUserRevive() &&
           target->CanUserRevive();
}

bool SPlayerComInvite::ChkRideInvite(int32_t targetIndex) const {
    const SPlayer* owner = LivePlayer(m_PlayerIndex);
    const SPlayer* target = LivePlayer(targetIndex);
    if (owner == nullptr || target == nullptr || owner->GetMap() != target->GetMap() || target->IsDead())
        return false;
    const SNpc* body = target->GetNpc();
    return body != nullptr && !body->IsCatched() && body->GetFigure(kFigureRideSlot, false) <= 1;
}

// An owner who has left or changed teams since the invitation no longer matches the recorded id.
bool SPlayerComInvite::ChkTeamInvite(const SPlayerInviteRec& rec) const {
    const SPlayer* owner = LivePlayer(m_PlayerIndex);
    return owner != nullptr && uint32_t(owner->GetTeamId()) == rec.teamId;
}

// Tests only that both players are live; conditions of the kind belong to the caller or to the
// answer. On 0 nothing was stored or sent.
uint32_t SPlayerComInvite::InviteTarget(uint32_t type, int32_t targetIndex, uint32_t timeout,
                                        const char* call) {
    const SPlayer* owner = LivePlayer(m_PlayerIndex);
    const SPlayer* target = LivePlayer(targetIndex);
    if (owner == nullptr || target == nullptr) return 0;
    SPlayerInviteRec rec;
    rec.type = type;
    rec.timeout = timeout;
    rec.invitedId = target->GetID();
    const uint32_t id = AddInvite(rec);
    SSendClientCall(targetIndex, call, owner->GetRoleName(), timeout, owner->GetID(), id);
    return id;
}

uint32_t SPlayerComInvite::AddReviveInvite(int32_t targetIndex, uint32_t timeout) {
    if (!ChkReviveInvite(targetIndex)) return 0;
    return InviteTarget(player_invite_revive, targetIndex, timeout, "RevInvite");
}

// Only the mount's side is tested before asking. The target's side is left to ChkRideInvite once
// the target has accepted.
void SPlayerComInvite::ReqRide(uint32_t targetPlayerId) {
    SPlayer* owner = LivePlayer(m_PlayerIndex);
    const SPlayer* target = OnlineHere(targetPlayerId);
    if (owner != nullptr && target != nullptr && owner->GetRideList().ChkCanSeet())
        AddRideInvite(target->GetIndex(), kShortTimeout);
}

uint32_t SPlayerComInvite::AddRideInvite(int32_t targetIndex, uint32_t timeout) {
    return InviteTarget(player_invite_ride, targetIndex, timeout, "ReqRide");
}

// The record is taken by value because invitedId is filled in here. Owner and invited player are
// the same, so the client call carries no inviter.
uint32_t SPlayerComInvite::InviteOwner(SPlayerInviteRec rec, const char* call) {
    const SPlayer* owner = LivePlayer(m_PlayerIndex);
    if (owner == nullptr) return 0;
    rec.invitedId = owner->GetID();
    const uint32_t id = AddInvite(rec);
    SSendClientCall(m_PlayerIndex, call, rec.timeout, id);
    return id;
}

uint32_t SPlayerComInvite::AddTeamRecreateInst(uint32_t timeout) {
    SPlayerInviteRec rec;
    rec.type = player_invite_teamrecreateinst;
    rec.timeout = timeout;
    return InviteOwner(rec, "TReInst");
}

uint32_t SPlayerComInvite::AddTeamTransInvite(uint32_t teamId, const SWorldPos& pos, uint32_t timeout) {
    const SPlayer* owner = LivePlayer(m_PlayerIndex);
    if (owner == nullptr || uint32_t(owner->GetTeamId()) != teamId) return 0;
    SPlayerInviteRec rec;
    rec.type = player_invite_teamtrans;
    rec.x = pos.x;
    rec.y = pos.y;
    rec.z = pos.z;
    rec.mapId = pos.mapTemplateId;
    rec.instanceId = pos.instanceId;
    rec.teamId = teamId;
    rec.timeout = timeout;
    return InviteOwner(rec, "TTransInvite");
}

// m_PlayerIndex is the answering player here, while OnRespons runs on the owner's facet. For a
// team invitation both are one player, so ownerPlayerId must be the answering player's own id. If
// the owner is not found here, the answer is dropped and the record stays until its time-out.
void SPlayerComInvite::ReqRespons(uint32_t ownerPlayerId, uint32_t id, uint32_t answer) {
    if (SPlayer* owner = OnlineHere(ownerPlayerId))
        owner->GetComInvite().OnRespons(m_PlayerIndex, id, answer);
}

void SPlayerComInvite::OnRespons(int32_t answeringIndex, uint32_t id, uint32_t answer) {
    const SPlayer* answering = LivePlayer(answeringIndex);
    const auto it = m_Invites.find(id);
    // An answer from anyone but the invited player leaves the invitation pending for the right
    // one.
    if (answering == nullptr || it == m_Invites.end() || it->second.invitedId != answering->GetID()) return;
    // Copied and erased before the handler runs: the handler needs the data after the erase, and a
    // repeated answer to the same id then finds nothing.
    const SPlayerInviteRec rec = it->second;
    m_Invites.erase(it);
    switch (rec.type) {
        case player_invite_revive:
            return OnResponsRevive(answeringIndex, rec, answer);
        case player_invite_teamtrans:
            return OnResponsTeamTrans(rec, answer);
        case player_invite_teamrecreateinst:
            return OnResponsTeamReCreateInst(rec, answer);
        case player_invite_ride:
            return OnResponsRide(answeringIndex, rec, answer);
        default:
            return;
    }
}

void SPlayerComInvite::OnResponsRevive(int32_t, const SPlayerInviteRec&, uint32_t answer) {
    if (answer == 0) SWorldSendPlayerMsg(m_PlayerIndex, kMsgTargetRefuse);
}

void SPlayerComInvite::OnResponsTeamTrans(const SPlayerInviteRec& rec, uint32_t answer) {
    SPlayer* owner = LivePlayer(m_PlayerIndex);
    // Only an accepted answer moves the owner, and only while the owner is still in the team that
    // invited.
    if (answer == 0 || owner == nullptr || !ChkTeamInvite(rec)) return;
    owner->ChangeMap(rec.mapId, SLogicVectorBase{rec.x, rec.y, rec.z}, rec.instanceId, 0);
}

void SPlayerComInvite::OnResponsTeamReCreateInst(const SPlayerInviteRec&, uint32_t answer) {
    // A refusal is a vote too: answer 0 sets 2, any other answer sets 1. An invitation that times
    // out sets no vote.
    if (SPlayer* owner = LivePlayer(m_PlayerIndex))
        owner->GetTeamAgent().SetReInstVote(answer != 0 ? kVoteYes : kVoteNo);
}

void SPlayerComInvite::OnResponsRide(int32_t answeringIndex, const SPlayerInviteRec&, uint32_t answer) {
    if (answer == 0) return SWorldSendPlayerMsg(m_PlayerIndex, kMsgTargetRefuse);
    SPlayer* owner = LivePlayer(m_PlayerIndex);
    SPlayer* target = LivePlayer(answeringIndex);
    // This runs on the inviter's facet, so the check compares the inviter with the player who
    // answered.
    if (owner == nullptr || target == nullptr || !ChkRideInvite(answeringIndex)) return;
    if (SNpc* body = target->GetNpc()) owner->GetRideList().Seet(body);
}

void SPlayerComInvite::Remove(std::map<uint32_t, SPlayerInviteRec>::iterator it) {
    // Both values are read before the erase, which invalidates the iterator.
    const uint32_t id = it->first;
    const uint32_t invited = it->second.invitedId;
    m_Invites.erase(it);
    if (const SPlayer* player = OnlineHere(invited)) SSendClientCall(player->GetIndex(), "RmvInvite", id);
}

void SPlayerComInvite::RemoveInvite(uint32_t id) {
    if (const auto it = m_Invites.find(id); it != m_Invites.end()) Remove(it);
}

void SPlayerComInvite::OnTime() {
    OnTime(SGetMilliSecondes());
}

void SPlayerComInvite::OnTime(uint32_t nowMs) {
    for (auto it = m_Invites.begin(); it != m_Invites.end();) {
        // Remove may erase the current element, so the next iterator is taken first; erasing from
        // a map leaves the others valid.
        const auto next = std::next(it);
        // Unsigned subtraction stays right when the clock wraps: created 4294967290 and nowMs 5
        // give an age of 11. An age equal to the time-out is kept.
        if (nowMs - it->second.created > it->second.timeout) Remove(it);
        it = next;
    }
}
