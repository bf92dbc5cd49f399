// SPlayerComInvite: the yes-or-no invitations of a world player, a facet of its player record held
// by value: a teammate's offer to revive, a seat on a mount, the team's vote on recreating its
// instance and the team's invitation to travel. Each pending invitation has an id, a time-out and
// the id of the one player whose answer counts; the facet tells the invited client, carries out an
// accepted one and drops those that run out. Revive and seat invitations live with the inviter,
// team invitations with the invited player. Called on the player's world core thread only; the id
// counter is shared by every core.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>

#include "map/zor_worldpos.h"
#include "player/zor_playerfacet.h"

// Kinds of invitation (player_invite_*).
enum SPlayerInviteType : uint32_t {
    player_invite_revive = 0,
    player_invite_teamtrans = 1,
    player_invite_teamrecreateinst = 2,
    player_invite_ride = 3,
    player_invite_type_num = 4
};

// One pending invitation; the fields a kind does not use are 0.
struct SPlayerInviteRec {
    uint32_t type = 0;
    int32_t x = 0, y = 0, z = 0;  // team transfer: the target position
    uint32_t mapId = 0, instanceId = 0;
    uint32_t teamId = 0;     // team transfer: the team that invited
    uint32_t created = 0;    // millisecond clock at creation
    uint32_t timeout = 0;    // milliseconds it lives
    uint32_t invitedId = 0;  // the player whose answer is accepted
};

class SPlayerComInvite : public SPlayerFacet {
public:
    // Time-outs the requesters pass, in milliseconds.
    static constexpr uint32_t kReviveTimeout = 300000;
    static constexpr uint32_t kShortTimeout = 10000;

    // Forgets every invitation without telling anyone. The shared id counter runs on: another
    // player's pending ids stay unique.
    void Unit() {
        SPlayerFacet::Unit();
        m_Invites.clear();
    }
    // A revive offer to a dead teammate on the same map; 0 unless the revive check holds.
    uint32_t AddReviveInvite(int32_t targetIndex, uint32_t timeout);
    // Offers the target a seat when it is online here and the own mount has a free seat.
    void ReqRide(uint32_t targetPlayerId);
    uint32_t AddRideInvite(int32_t targetIndex, uint32_t timeout);
    uint32_t AddTeamRecreateInst(uint32_t timeout);
    // The team's invitation to travel; 0 unless the owner is in that team.
    uint32_t AddTeamTransInvite(uint32_t teamId, const SWorldPos& pos, uint32_t timeout);
    // The answering player's answer to an invitation kept by its owner.
    void ReqRespons(uint32_t ownerPlayerId, uint32_t id, uint32_t answer);
    void OnRespons(int32_t answeringIndex, uint32_t id, uint32_t answer);
    void RemoveInvite(uint32_t id);
    // The once-a-second step: drops the invitations older than their time-out.
    void OnTime();
    void OnTime(uint32_t nowMs);

    const SPlayerInviteRec* FindInvite(uint32_t id) const {
        const auto it = m_Invites.find(id);
        return it != m_Invites.end() ? &it->second : nullptr;
    }
    size_t GetInviteCount() const { return m_Invites.size(); }

    // A new invitation id, never 0.
    static uint32_t GenId();
    // The shared counter, for the process's start and its tests.
    static std::atomic<uint32_t> m_RecIdGen;

private:
    uint32_t AddInvite(const SPlayerInviteRec& rec);
    // A record of a kind naming the target as the invited player, and the client call to it with
    // the owner's role name, the time-out, the owner's id and the invitation's id.
    uint32_t InviteTarget(uint32_t type, int32_t targetIndex, uint32_t timeout, const char* call);
    // A team record naming the owner, and the client call to the owner with the time-out and id.
    uint32_t InviteOwner(SPlayerInviteRec rec, const char* call);
    // Erases a record and tells the invited player, when online here, with "RmvInvite".
    void Remove(std::map<uint32_t, SPlayerInviteRec>::iterator it);
    bool ChkReviveInvite(int32_t targetIndex) const;
    bool ChkRideInvite(int32_t targetIndex) const;
    bool ChkTeamInvite(const SPlayerInviteRec& rec) const;
    void OnResponsRevive(int32_t answeringIndex, const SPlayerInviteRec& rec, uint32_t answer);
    void OnResponsTeamTrans(const SPlayerInviteRec& rec, uint32_t answer);
    void OnResponsTeamReCreateInst(const SPlayerInviteRec& rec, uint32_t answer);
    void OnResponsRide(int32_t answeringIndex, const SPlayerInviteRec& rec, uint32_t answer);

    std::map<uint32_t, SPlayerInviteRec> m_Invites;
};
