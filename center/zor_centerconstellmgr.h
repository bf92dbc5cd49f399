// SCenterConstellMgr: the constellation speed match of the center (script global
// "ConstellaMgr"). For up to three requested constellations it finds other online players of
// each, taken in turn from a pool per constellation; a pool found empty or used up is rebuilt
// from the players online for more than 1199 seconds on a map of type 0. The three matches go to
// the requester's world (90 bytes, world module 13). Pools live in memory. Center core thread
// only.
#pragma once

#include <cstdint>
#include <set>

#include "server/zor_logicmodule.h"
#include "server/zor_moduleids.h"

class SCPlayer;

class SCenterConstellMgr : public ICenterLogicModule {
public:
    static constexpr uint32_t kConstellations = 12;
    static constexpr uint32_t kMinOnline = 1199;  // seconds online before a player is matched
    static constexpr uint8_t kWorldModule = uint8_t(zormodule::kConstellationMgr.centerId);
    static constexpr uint8_t kSubMatch = 0;
    static constexpr uint32_t kMsgLen = 90;
    static constexpr uint32_t kEntryLen = 28;

    ~SCenterConstellMgr() override;

    // Publishes "ConstellaMgr"; false without a script state.
    bool Init() override;
    // 0 when the requester is offline; else the match is sent and 1. Each constellation is
    // 0..11, a larger value for none.
    int32_t ReqSM(uint32_t playerId, uint32_t constellation1, uint32_t constellation2,
                  uint32_t constellation3);

private:
    struct SPool {
        std::set<uint32_t> ids;
        std::set<uint32_t>::iterator cursor = ids.end();
    };
    // Finds the matches of the three constellations (pools rebuilt for those not found) and
    // sends them.
    void DoSpeedMatch(SCPlayer* requester, uint32_t constellation1, uint32_t constellation2,
                      uint32_t constellation3);
    // The three matches (null for none) to the requester's world.
    void SendSpeedMatchResult(SCPlayer* requester, SCPlayer* const* found);
    // The next online player of the pool (taken out of it), null when none is left.
    SCPlayer* DoSpeedMatchOne(uint32_t constellation);
    void RefreshSpeedMatch(uint32_t requester, const uint32_t* wanted, const bool* rebuild);

    SPool m_Pools[kConstellations];
};

// The center core's module; null without a center core. Center thread.
SCenterConstellMgr* SGetCenterConstellMgr();
