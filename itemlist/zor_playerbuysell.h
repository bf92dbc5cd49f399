// SPlayerBuySell: the NPC shop session of a world player, a facet of its player record held by value; it
// keeps only its owner's pool slot (SPlayerFacet). Called on the player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class SPlayerBuySell : public SPlayerFacet {
public:
    // The NPC shop the player has open (0 none): opening remembers it, closing forgets it.
    void OpenSale(uint32_t shopId) { m_ShopId = shopId; }
    void CloseSale() { m_ShopId = 0; }
    uint32_t GetOpenShop() const { return m_ShopId; }
    // The answer of a VIP-point payment for a VIP item of the shop: the session remembers no
    // purchase waiting for it, so nothing is bought.
    void ProcessBuyVipItem(uint32_t /*success*/) {}

private:
    uint32_t m_ShopId = 0;
};
