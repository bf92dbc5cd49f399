// SCPlayerLeague: the league facet of a center player, a plain member of its record. It holds
// the league the player belongs to (kept by the league module) and takes the payment
// platform's answer to the player's league founding: the platform's group id of the league.
// Center core thread only.
#pragma once

#include <cstdint>

class SCLeagueObj;
class SCPlayer;

class SCPlayerLeague {
public:
    // A new player has founded nothing; the facet keeps no pointer to its owner.
    bool Init(SCPlayer*) {
        m_GroupId = 0;
        m_League = nullptr;
        return true;
    }
    void Unit() {
        m_GroupId = 0;
        m_League = nullptr;
    }
    // The player's league; null without one.
    SCLeagueObj* GetLeagueObj() const { return m_League; }
    void SetLeagueObj(SCLeagueObj* league) { m_League = league; }
    // Completes the founding with the platform's group id; a refused founding keeps none.
    void CreateLeague(uint32_t groupId, bool succeeded) { m_GroupId = succeeded ? groupId : 0; }
    // The group id of the league the player founded; 0 while none.
    uint32_t GetGroupId() const { return m_GroupId; }

private:
    uint32_t m_GroupId = 0;
    SCLeagueObj* m_League = nullptr;
};
