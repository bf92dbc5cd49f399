// SCRandomTeamArranger: puts teams of five together for players and teams that ask for a
// random team for an instance. It keeps three pools per instance map that the instance choice
// table names (the set of maps is fixed by Init); in each pool players and teams wait, and a
// newcomer who makes five members with those waiting is put into one team through the ordinary
// team operations. It owns its pools only: the players and teams in them are the player
// manager's and the team manager's. Held by value in SCenterTeamMgr. Center core thread only;
// it is re-entered while it works (adding a member withdraws that member's request and re-tries
// the team's), so every walk takes its next entry afresh after each addition.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

class SCPlayer;
class SCTeam;

// A random instance request as a player's team facet or a team records it while it waits.
struct SRandomInstReq {
    static constexpr int32_t kIdRoom = 15;
    static constexpr int32_t kIdMax = 8;
    static constexpr int32_t kPoolRoom = 3;
    // The eleven values of a request: eight instance ids, three pool indexes.
    static constexpr int32_t kValueNum = kIdMax + kPoolRoom;

    uint32_t ids[kIdRoom] = {};
    int32_t idCount = 0;
    int32_t pools[kPoolRoom] = {-1, -1, -1};
    int32_t poolCount = 0;

    // The ids are the non-zero values of the first eight, the pools those of the last three
    // that are 0, 1 or 2 read as unsigned, each in order.
    static SRandomInstReq FromValues(const int32_t (&values)[kValueNum]);
    void Clear() { *this = SRandomInstReq{}; }
};

class SCRandomTeamArranger {
public:
    static constexpr int32_t kPoolNum = 3;
    // Members a formed or filled team reaches.
    static constexpr int32_t kTeamSize = 5;

    struct SArrangeWaitSport {
        std::map<uint32_t, SCPlayer*> players;
        std::map<uint32_t, SCTeam*> teams;
    };
    struct SInsWaitSport {
        SArrangeWaitSport pools[kPoolNum];
    };

    // Builds the pools from the instance choice table; true, also for an empty table.
    bool Init();
    void Unit() { m_Instances.clear(); }

    // 1 when the player or team now waits, 0 when the player was put into a team or the team
    // was filled.
    int32_t Wait(SCPlayer* player, const uint32_t* ids, int32_t idCount, const int32_t* pools,
                 int32_t poolCount);
    int32_t Wait(SCTeam* team, const uint32_t* ids, int32_t idCount, const int32_t* pools, int32_t poolCount);
    void Runaway(SCPlayer* player, const uint32_t* ids, int32_t idCount, const int32_t* pools,
                 int32_t poolCount);
    void Runaway(SCTeam* team, const uint32_t* ids, int32_t idCount, const int32_t* pools, int32_t poolCount);
    int32_t Wait(SCPlayer* player, const SRandomInstReq& req) {
        return Wait(player, req.ids, req.idCount, req.pools, req.poolCount);
    }
    int32_t Wait(SCTeam* team, const SRandomInstReq& req) {
        return Wait(team, req.ids, req.idCount, req.pools, req.poolCount);
    }
    void Runaway(SCPlayer* player, const SRandomInstReq& req) {
        Runaway(player, req.ids, req.idCount, req.pools, req.poolCount);
    }
    void Runaway(SCTeam* team, const SRandomInstReq& req) {
        Runaway(team, req.ids, req.idCount, req.pools, req.poolCount);
    }

    // One pool's step: true when the player ended in a team, or the team was filled.
    bool Wait(SArrangeWaitSport& pool, SCPlayer* player);
    bool Wait(SArrangeWaitSport& pool, SCTeam* team);

    // The pool of an instance map, null for a map or index the arranger does not know.
    const SArrangeWaitSport* FindPool(uint32_t map, int32_t pool) const;
    size_t GetInstanceNum() const { return m_Instances.size(); }

private:
    SArrangeWaitSport* Pool(uint32_t map, int32_t pool);
    // Adds the pool's waiting players to the team in ascending player id until it has more
    // than four members or none is left; a failed addition leaves that player waiting.
    static void FillFromPool(SArrangeWaitSport& pool, SCTeam* team);

    std::map<uint32_t, SInsWaitSport> m_Instances;
};
