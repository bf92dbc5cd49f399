// SPlayerVote: the votes of a world player, a facet of its player record held by value: per vote
// type the ids of the players it voted against, in voting order, and the number of votes it
// received. The only type is the kick vote (player_vote_kickplayer); a player votes against at
// most g_PlayerVoteCntMax players of its own world. A vote received raises monitored-data event
// 16 + type for the map's director when the player's monitor mask holds bit 16. Votes live in
// memory on the world where they were given: Init empties them. Called on the player's world
// core thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "player/zor_playerfacet.h"
#include "script/zor_scriptconsts.h"

// The most players one player may vote against, per vote type.
inline constexpr uint32_t g_PlayerVoteCntMax = 1;

class SPlayerVote : public SPlayerFacet {
public:
    static constexpr int32_t kTypeNum = Playerdef::player_vote_type_num;
    // The monitor bit (and base of the event) of a received vote; society code of a refusal.
    static constexpr int32_t kMonitorVote = 16;
    static constexpr int32_t kSocietyRefused = 1;

    void Init(int32_t playerIndex);

    // The scripts' vote and its cancellation: refused with society code 1 unless the type is 0 and
    // the state allows it (0 to vote, 2 to cancel).
    void RspVote(int32_t type, uint32_t targetPlayerId);
    void RspCancelVote(int32_t type, uint32_t targetPlayerId);
    // The votes received of type 0; 0 for any other type.
    uint32_t GetVotedCnt(int32_t type) const;

    bool CanVote(int32_t type) const { return type == Playerdef::player_vote_kickplayer; }
    // votestate_disable for another type, a target not on this world or a full list; else
    // votestate_already when the list holds a vote, votestate_able when it is empty.
    int32_t GetVoteState(int32_t type, uint32_t targetPlayerId) const;
    // Appends the id and sends "AddVote"; removes its first occurrence and sends "DelVote".
    void AddVotee(int32_t type, uint32_t targetPlayerId);
    void DelVotee(int32_t type, uint32_t targetPlayerId);
    void RecvVote(int32_t type, uint32_t voterId);
    void RecvCancelVote(int32_t type, uint32_t voterId);

private:
    std::vector<uint32_t> m_Votees[kTypeNum];  // the players voted against, per type
    uint32_t m_Received[kTypeNum] = {};        // the votes received, per type
};
