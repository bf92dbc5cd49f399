// SWPlayerTeamAgent: the team of a world player, a facet of its player record held by value; it
// keeps only its owner's pool slot (SPlayerFacet). It holds no team, so the player is nobody's
// captain, its team counts no members and what it shares of a pick-up reaches the picker alone.
// Called on the player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class SWPlayerTeamAgent : public SPlayerFacet {
public:
    // The facet's once-a-second step of the player pass.
    void Active() {}
    // The player's team membership enters and leaves the world's team registry.
    void RegInWorld() {}
    void UnRegInWorld() {}
    // True when the player's member type in its team is the captain's.
    bool IsCaptain() const { return false; }
    // The member count of the player's team; 0 without a team.
    int32_t GetMembNum() const { return 0; }
    // The members of the player's team on the player's map, the player among them; 0 without a team.
    int32_t GetMapTeamMembCnt() const { return 0; }
    // Shares picked-up money (bound when bound is non-zero) among the members within reach, as
    // drop gains; false when the picker's share could not be held.
    bool SharePickupMoney(int32_t amount, int32_t bound);
    // Gives a picked-up item to a member within reach (owner: the item's pickup owner value, -1
    // none); false when no member took it.
    bool ShareItem(int32_t itemIndex, int32_t owner);
    // The member's vote on recreating the team's instance: 0 none, 1 yes, 2 no.
    void SetReInstVote(uint32_t vote) { m_ReInstVote = vote; }
    uint32_t GetReInstVote() const { return m_ReInstVote; }
    // The instance choice steps of the player's team, which its captain's registry applies through
    // the members' choicers, and the answer to a step the player may not take (7: captain only).
    // Without a team held here they change nothing.
    void ReqChooseInstance(uint32_t) {}
    void ReqSelInstanceClose() {}
    void OnSelInstanceClose() {}
    void ReqSelInstance(int32_t) {}
    void ReqSelInstanceMode(uint32_t) {}
    void ReqSelInstanceLv(int32_t) {}
    void ReqInstanceCanEnter() {}
    void ReqEnterInstance() {}
    void ReqReCreateInst() {}
    void SendOPResult(int32_t) {}
    // Asks the center to reset the team's copy of an instance map: in a team (else answer 4) and
    // its captain (else 7).
    static constexpr int32_t kOpNotInTeam = 4;
    static constexpr int32_t kOpNotCaptain = 7;
    void ReqRstInst(uint32_t mapId);
    // Offers a task (with the offer's two values) to the members of the player's team: the
    // agent keeps no team members to offer it to.
    void ReqTaskRcv(uint32_t /*task*/, uint32_t /*a*/, uint32_t /*b*/) {}

private:
    uint32_t m_ReInstVote = 0;
};
