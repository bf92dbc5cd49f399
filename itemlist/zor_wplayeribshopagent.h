// SWPlayerIBShopAgent: the premium-currency shop of a world player, a facet of its player record held by
// value; it keeps only its owner's pool slot (SPlayerFacet). Called on the player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class SWPlayerIBShopAgent : public SPlayerFacet {
public:
    // The facet's once-a-second step of the player pass.
    void Active() {}
    // The cash shop's completion of a purchase (code 0 bought) and of a smelting: the agent keeps
    // no pending purchase or smelting of its own, so there is nothing to hand out or count.
    void OnCostIBResult(int32_t /*code*/, int32_t /*totalCost*/, const char* /*operationId*/, uint32_t /*a*/,
                        int32_t /*b*/, int32_t /*c*/) {}
    void SmeltGoldCallback(uint32_t /*success*/, int32_t /*amount*/, int32_t /*a*/) {}
    // The protection lock's held cash-shop actions: the agent keeps no real-money shop or
    // purchase of its own, so opening, buying and hearing of a failed unlock do nothing.
    void NotifyOpenRealMoneyShop(uint32_t /*arg*/) {}
    void Buy(uint32_t /*arg*/, const char* /*receiver*/, int32_t /*v1*/, int32_t /*v2*/, int32_t /*v3*/,
             int32_t /*v4*/) {}
    void OnUnlockFailed() {}
};
