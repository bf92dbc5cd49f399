// SPowerMgr: the world's power module. It owns no state: it publishes itself to the world's
// scripts as "PowerMgr", hands client family 23 to the requesting player's power list while
// global function switch 9 is on, shows the power-domain messages and makes and destroys
// powers in the power store. World core thread only.
#pragma once

#include <cstdint>

#include "server/zor_logicmodule.h"
#include "server/zor_moduleids.h"

class SPower;

class SPowerMgr : public IWorldLogicModule {
public:
    // Its routing ids, defined by the module list.
    static constexpr SWorldModuleIds kIds = zormodule::kPowerMgr;

    ~SPowerMgr() override;
    bool Init() override;
    void ProcessClientMsg(int32_t playerIndex, const uint8_t* data, int32_t length) override;

    // A power of the template from the store, with the given id or the store's when 0; null
    // on any failure.
    static SPower* CreatePower(uint32_t templateId, uint32_t id);
    static void DestoryPower(SPower* power);
    // original exp x (2^level - 1) for a template row and a level 1..power_common_max_lv, else -1.
    static int64_t GetMaxExpByLv(uint32_t templateId, int32_t level);
    // The power-domain system message of a code to the player.
    static void SendWorldMsg(int32_t playerIndex, int32_t code);
    // The template's description: the appended-attribute text of its one attribute, its
    // attr_desc for two or more, else empty.
    static const char* GetPowerUserDesc(uint32_t templateId);

    // Script methods.
    int32_t GetSoarPhase(int32_t section) const;
    int32_t GetOriginalModelID(int32_t section) const;
};

// The calling world core's module; null off the world threads.
SPowerMgr* SGetPowerMgr();
