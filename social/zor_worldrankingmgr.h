// SWorldRankingMgr: the world's ranking module (center id 12, database id 3). It keeps every default of its
// interface: ready at once, nothing handled. World core thread only.
#pragma once

#include <cstdint>

#include "server/zor_logicmodule.h"

class SPlayer;

class SWorldRankingMgr : public IWorldLogicModule {
public:
    // Its routing ids, defined by the module list.
    static const SWorldModuleIds kIds;

    ~SWorldRankingMgr() override;
    // A finished game of an instance choice key and level enters the instance ranking with the
    // player's time and the game's end.
    void UpdateInstanceRkLs(uint32_t /*choice*/, int32_t /*level*/, SPlayer* /*player*/, uint32_t /*seconds*/,
                            uint32_t /*endTime*/) {}
    // The cached rank page of a score type (1688 bytes: the record count at byte 7, records of 56
    // bytes from byte 8, each with its role name at byte 2); null when it is not cached.
    const uint8_t* GetCacheRecSet(uint32_t /*scoreType*/) const { return nullptr; }

    // The recharge ranking's results (subs 7..9) and the center's purchase ranking (12/4) go to
    // the player's recharge ranking facet.
    void ProcessDbRet(IProcResult* result) override;
    void ProcessCenterMsg(const uint8_t* data, int32_t length) override;
};

// The calling world core's module; null off the world threads.
SWorldRankingMgr* SGetWorldRankingMgr();
