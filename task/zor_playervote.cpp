/*
 * Keeps, per vote type, whom a player has voted for and how many votes the player has received. A
 * request is checked against GetVoteState and recorded at the voter, then handed directly to the
 * target's own vote facet, which adjusts its count and signals the change. The target is looked up
 * by id among the players of this world, so a vote for someone elsewhere is refused.
 */
#include "task/zor_playervote.h"

#include <algorithm>

#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playerset.h"
#include "social/zor_worldchatmgr.h"

namespace {

// The player of this world with that id, or null.
SPlayer* OnThisWorld(uint32_t playerId) {
    SPlayerSet* set = SGetPlayerSet();
    return set != nullptr ? set->FindPlayer(playerId) : nullptr;
}

}  // namespace

void SPlayerVote::Init(int32_t playerIndex) {
    SPlayerFacet::Init(playerIndex);
    for (int32_t t = 0; t < kTypeNum; ++t) {
        m_Votees[t].clear();
        m_Received[t] = 0;
    }
}

int32_t SPlayerVote::GetVoteState(int32_t type, uint32_t targetPlayerId) const {
    // The disabled state makes both RspVote and RspCancelVote refuse, as they accept only able and
    // already.
    if (!CanVote(type) || OnThisWorld(targetPlayerId) == nullptr) return Playerdef::votestate_disable;
    const std::vector<uint32_t>& votees = m_Votees[type];
    if (votees.size() >= g_PlayerVoteCntMax) return Playerdef::votestate_disable;
    return votees.empty() ? Playerdef::votestate_able : Playerdef::votestate_already;
}

void SPlayerVote::RspVote(int32_t type, uint32_t targetPlayerId) {
    if (!CanVote(type) || GetVoteState(type, targetPlayerId) != Playerdef::votestate_able) {
        SWorldSendSocietyMsg(m_PlayerIndex, kSocietyRefused, 0);
        return;
    }
    // The voter's list and client are updated first; the target's count follows only if both
    // records are found.
    AddVotee(type, targetPlayerId);
    const SPlayer* voter = g_Players.Get(m_PlayerIndex);
    if (SPlayer* target = OnThisWorld(targetPlayerId); target != nullptr && voter != nullptr)
        target->GetVote().RecvVote(type, voter->GetID());
}

void SPlayerVote::RspCancelVote(int32_t type, uint32_t targetPlayerId) {
    if (!CanVote(type) || GetVoteState(type, targetPlayerId) != Playerdef::votestate_already) {
        SWorldSendSocietyMsg(m_PlayerIndex, kSocietyRefused, 0);
        return;
    }
    DelVotee(type, targetPlayerId);
    const SPlayer* voter = g_Players.Get(m_PlayerIndex);
    if (SPlayer* target = OnThisWorld(targetPlayerId); target != nullptr && voter != nullptr)
        target->GetVote().RecvCancelVote(type, voter->GetID());
}

uint32_t SPlayerVote::GetVotedCnt(int32_t type) const {
    // Only kick votes are counted. The comparison also keeps other type values from indexing
    // m_Received.
    return type == Playerdef::player_vote_kickplayer ? m_Received[type] : 0;
}

void SPlayerVote::AddVotee(int32_t type, uint32_t targetPlayerId) {
    if (type < 0 || type >= kTypeNum) return;
    m_Votees[type].push_back(targetPlayerId);
    SSendClientCall(m_PlayerIndex, "AddVote", type, targetPlayerId);
}

void SPlayerVote::DelVotee(int32_t type, uint32_t targetPlayerId) {
    if (type < 0 || type >= kTypeNum) return;
    std::vector<uint32_t>& votees = m_Votees[type];
    // Removes the first match, so one cancellation takes back one entry. An unknown id leaves the
    // list unchanged, and the client is told either way.
    if (const auto at = std::find(votees.begin(), votees.end(), targetPlayerId); at != votees.end())
        votees.erase(at);
    SSendClientCall(m_PlayerIndex, "DelVote", type, targetPlayerId);
}

void SPlayerVote::RecvVote(int32_t type, uint32_t /*voterId*/) {
    if (type != Playerdef::player_vote_kickplayer) return;
    ++m_Received[type];
    // Signalled after the count changed, so a reader that reacts gets the new number. The type is
    // added to give each its own monitor key.
    if (SPlayer* player = g_Players.Get(m_PlayerIndex)) player->TriggerMonitorDataChg(kMonitorVote + type);
}

void SPlayerVote::RecvCancelVote(int32_t type, uint32_t /*voterId*/) {
    if (type != Playerdef::player_vote_kickplayer) return;
    // The count never passes below 0: a cancellation follows its vote.
    if (m_Received[type] > 0) --m_Received[type];
    // Signalled even when the count was already 0 and stayed there.
    if (SPlayer* player = g_Players.Get(m_PlayerIndex)) player->TriggerMonitorDataChg(kMonitorVote + type);
}
