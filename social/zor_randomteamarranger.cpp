/*
 * Matches waiting players and teams into teams of five. FromValues packs a raw request; the outer
 * Wait then tries its pools map by map, and the one-pool Wait either completes a team there or
 * records the requester and lets the search go on. After a success Runaway withdraws the request
 * from its other pools, so a satisfied requester does not linger in them. Init has to run first,
 * because Pool finds maps but never adds them.
 */
#include "social/zor_randomteamarranger.h"

#include "login/zor_cplayer.h"
#include "map/zor_instancechoice.h"
#include "server/zor_efstat.h"
#include "social/zor_centerteammgr.h"
#include "social/zor_cteam.h"

namespace {

// The center core's frame statistics slot that times whole requests.
constexpr int32_t kArrangeStatSlot = 6;

// The unsigned comparison rejects negatives too: -1 becomes 4294967295, far above the last index
// 2.
bool KnownPool(int32_t pool) {
    return uint32_t(pool) < uint32_t(SCRandomTeamArranger::kPoolNum);
}

}  // namespace

// With ids 5, 0, 7 and five zeros, then pools 0, 3, 2, the result is ids 5, 7 and pools 0, 2. Zero
// is a real pool index, so an unused pool value must be something else, such as -1. Duplicates are
// kept.
SRandomInstReq SRandomInstReq::FromValues(const int32_t (&values)[kValueNum]) {
    SRandomInstReq req;
    for (int32_t i = 0; i < kIdMax; ++i)
        if (values[i] != 0) req.ids[req.idCount++] = uint32_t(values[i]);
    for (int32_t i = kIdMax; i < kValueNum; ++i)
        if (KnownPool(values[i])) req.pools[req.poolCount++] = values[i];
    return req;
}

// Clearing the maps also drops whoever was waiting. Choice ids start at 1, and try_emplace leaves
// one set of pools for a map that several rows name.
bool SCRandomTeamArranger::Init() {
    m_Instances.clear();
    const SInstanceChoice* table = SGetInstanceChoice();
    const int32_t rows = table != nullptr ? table->GetRowNum() : 0;
    for (int32_t id = 1; id <= rows; ++id) {
        const SInstanceChoiceQueryer row{uint32_t(id)};
        if (!row.IsValid()) continue;
        const int32_t count = row.GetInt(kInstChoiceMapCountCol);
        for (int32_t k = 0; k < count && k < kInstChoiceSlots; ++k)
            m_Instances.try_emplace(uint32_t(row.GetInt(SInstChoiceCol(k, kInstChoiceMapId))));
    }
    return true;
}

// An unknown map or index gives null, which the callers skip, so one bad value does not spoil the
// rest of a request.
SCRandomTeamArranger::SArrangeWaitSport* SCRandomTeamArranger::Pool(uint32_t map, int32_t pool) {
    auto it = m_Instances.find(map);
    return it != m_Instances.end() && KnownPool(pool) ? &it->second.pools[pool] : nullptr;
}

// The cast is sound because Pool changes nothing; the result is const again for the caller.
const SCRandomTeamArranger::SArrangeWaitSport* SCRandomTeamArranger::FindPool(uint32_t map,
                                                                              int32_t pool) const {
    return const_cast<SCRandomTeamArranger*>(this)->Pool(map, pool);
}

void SCRandomTeamArranger::FillFromPool(SArrangeWaitSport& pool, SCTeam* team) {
    // Each addition may change this pool (the added player leaves it, the team's own request is
    // re-tried), so the next player is looked up after the last one tried.
    uint32_t after = 0;
    // The first step uses begin() because upper_bound(0) would pass over a player with id 0.
    bool first = true;
    while (team->GetTeamMemNum() < kTeamSize) {
        auto it = first ? pool.players.begin() : pool.players.upper_bound(after);
        if (it == pool.players.end()) return;
        first = false;
        after = it->first;
        team->Add(it->second);
    }
}

bool SCRandomTeamArranger::Wait(SArrangeWaitSport& pool, SCPlayer* player) {
    // A request naming a pool twice meets its own entry there: the player is not one of those
    // waiting for him.
    pool.players.erase(player->GetID());
    const size_t waiting = pool.players.size();
    for (auto it = pool.teams.begin(); it != pool.teams.end(); ++it) {
        SCTeam* team = it->second;
        // Four others are needed before the newcomer makes five: a team of 2 with 2 waiting
        // qualifies, a team of 2 with 1 waiting does not.
        if (size_t(team->GetTeamMemNum()) + waiting < kTeamSize - 1) continue;
        if (team->Add(player) != kTeamOpSuccess) continue;
        FillFromPool(pool, team);
        return true;
    }
    if (waiting < kTeamSize - 1) {
        pool.players[player->GetID()] = player;
        return false;
    }
    SCenterTeamMgr* mgr = SGetCenterTeamMgr();
    // At least four players wait here, so begin() is valid; the one with the lowest id becomes
    // captain. Whether the creation worked is read from the captain's team afterwards.
    SCPlayer* captain = pool.players.begin()->second;
    if (mgr != nullptr) mgr->Create(captain, 0);
    SCTeam* team = captain->GetTeam();
    if (team == nullptr) {
        pool.players[player->GetID()] = player;
        return false;
    }
    FillFromPool(pool, team);
    // A pool that held more than four after a refused creation may leave no room: the
    // arriving player then waits with his request recorded.
    if (team->Add(player) == kTeamOpSuccess) return true;
    pool.players[player->GetID()] = player;
    return false;
}

// The team's old entry goes first and returns only if the total is too small: 3 members with 1
// waiting stay in the pool, 3 with 2 waiting are filled.
bool SCRandomTeamArranger::Wait(SArrangeWaitSport& pool, SCTeam* team) {
    pool.teams.erase(team->GetId());
    if (pool.players.size() + size_t(team->GetTeamMemNum()) < kTeamSize) {
        pool.teams[team->GetId()] = team;
        return false;
    }
    FillFromPool(pool, team);
    return true;
}

// The order of ids, then pools, is the order of preference. Pools tried without success keep the
// player, so a return of 1 normally leaves him in all the known ones.
int32_t SCRandomTeamArranger::Wait(SCPlayer* player, const uint32_t* ids, int32_t idCount,
                                   const int32_t* pools, int32_t poolCount) {
    SEfStatContributer timed(kArrangeStatSlot);
    if (player == nullptr) return 1;
    for (int32_t i = 0; i < idCount; ++i)
        for (int32_t p = 0; p < poolCount; ++p) {
            SArrangeWaitSport* pool = Pool(ids[i], pools[p]);
            if (pool == nullptr || !Wait(*pool, player)) continue;
            Runaway(player, ids, idCount, pools, poolCount);
            return 0;
        }
    return 1;
}

int32_t SCRandomTeamArranger::Wait(SCTeam* team, const uint32_t* ids, int32_t idCount, const int32_t* pools,
                                   int32_t poolCount) {
    SEfStatContributer timed(kArrangeStatSlot);
    if (team == nullptr) return 1;
    for (int32_t i = 0; i < idCount; ++i)
        for (int32_t p = 0; p < poolCount; ++p) {
            SArrangeWaitSport* pool = Pool(ids[i], pools[p]);
            if (pool == nullptr || !Wait(*pool, team)) continue;
            Runaway(team, ids, idCount, pools, poolCount);
            return 0;
        }
    return 1;
}

// Erasing an id that is not in a pool does nothing, so the whole request can be passed even if the
// player waits in few of its pools or none.
void SCRandomTeamArranger::Runaway(SCPlayer* player, const uint32_t* ids, int32_t idCount,
                                   const int32_t* pools, int32_t poolCount) {
    SEfStatContributer timed(kArrangeStatSlot);
    if (player == nullptr) return;
    for (int32_t i = 0; i < idCount; ++i)
        for (int32_t p = 0; p < poolCount; ++p)
            if (SArrangeWaitSport* pool = Pool(ids[i], pools[p])) pool->players.erase(player->GetID());
}

void SCRandomTeamArranger::Runaway(SCTeam* team, const uint32_t* ids, int32_t idCount, const int32_t* pools,
                                   int32_t poolCount) {
    SEfStatContributer timed(kArrangeStatSlot);
    if (team == nullptr) return;
    for (int32_t i = 0; i < idCount; ++i)
        for (int32_t p = 0; p < poolCount; ++p)
            if (SArrangeWaitSport* pool = Pool(ids[i], pools[p])) pool->teams.erase(team->GetId());
}
