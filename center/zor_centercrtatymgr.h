// SCenterCrtAtyMgr: the center's pet arena module (database id 13). It moves a player into a new
// copy of the pet fight map to replay a fight, and tells an online defender's world of a fight
// against him. Center core thread only.
#pragma once

#include <cstdint>

#include "server/zor_logicmodule.h"

class SCenterCrtAtyMgr : public ICenterLogicModule {
public:
    static constexpr uint32_t kFightMap = 360;

    // Its routing ids, defined by the module list.
    static const SCenterModuleIds kIds;

    ~SCenterCrtAtyMgr() override;

    // A new copy of the fight map; the player's world moves him into it.
    void RspToFighMap(uint32_t playerId);
    // The defender, when online, hears of the fight through his world's pet module.
    void NotifyFight(const char* defenderName, const char* key, int32_t rank);
};

// The center core's module; null without a center core. Center thread.
SCenterCrtAtyMgr* SGetCenterCrtAtyMgr();
