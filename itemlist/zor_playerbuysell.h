// SPlayerBuySell: the NPC shop a world player has open, a facet of its player record held by
// value: purchases (paid with money, a task value, an item, league contribution or VIP
// score, which the premium facet spends first), sales to the shop into the sell box, buy-backs
// and repairs. The shop's tables are SBuySellShopMgr's, the server-wide stock and price fixes
// g_GBuysellMgr's. Called on the player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class SItem;
class SPlayer;
class STabRowQueryer;
struct SItemTemplateId;

class SPlayerBuySell : public SPlayerFacet {
public:
    static constexpr uint32_t kVipShop = 49;

    void Init(int32_t playerIndex);
    // Opens a shop (not checked here) and sends its availability list 'u'; refused while a VIP
    // purchase awaits its payment or without a living body.
    bool OpenSale(uint32_t shopId);
    void CloseSale() { m_ShopId = 0; }
    bool ReqOpenVipShop();
    uint32_t GetCurShopID() const { return m_ShopId; }
    uint32_t GetOpenShop() const { return m_ShopId; }
    const char* GetCurShopName() const;
    const char* GetCurShopDesc() const;

    // Buys count units of a row: at once, or for VIP score once the premium facet has spent it.
    bool Buy(uint32_t row, int32_t count);
    // Buys in rounds of what the next free place takes, each checked, paid and taken from the
    // stock; a failed round gives its stock and payment back, the rounds before it stay.
    bool ExcuteBuy(uint32_t row, int32_t count);
    // The premium facet's answer to the VIP-score payment.
    void ProcessBuyVipItem(uint32_t accepted);
    bool Sell(uint32_t itemId, int32_t count);
    bool BuyBack(uint32_t itemId, int32_t count);
    bool Repaire(uint32_t itemId);

    // The steps.
    bool CanBuy(uint32_t row, int32_t count);
    bool PreChkVipBuy(uint32_t row, int32_t count);
    bool ChkMoney(int32_t kind, int32_t param, int64_t amount) const;
    bool CostMoney(int32_t kind, int32_t param, int32_t amount);
    // The row's unit price after the fixes; 0 (unbuyable) for a bad row.
    int32_t TransPrice(uint32_t row) const;
    bool CanSpecialSell(const SItem& item) const;
    bool DoSellNormal(SItem& item, int32_t count);
    bool DoSellSpecial(SItem& item, int32_t count);
    int32_t GetMaxBuyCount(uint32_t row) const;
    int32_t GetBuysellLimitNum(uint32_t row) const;
    int32_t GetBuysellLimitType(uint32_t row) const;
    uint32_t IsReady() const { return m_Ready; }

private:
    SPlayer* Owner() const;
    // The open shop's info row and one of its item rows (unbound without them).
    STabRowQueryer ShopInfo() const;
    STabRowQueryer ShopRow(uint32_t row) const;
    // The shop window is the player's open UI, the open shop buys back (style 0), and the body
    // lives when alive is set.
    bool SellingShop(bool alive) const;
    // Gives a payment back after a failed round.
    void Refund(int32_t kind, int32_t param, int32_t amount);
    // The availability refresh 'v' of a row, at most one each 800 ms.
    void SendRefresh(uint32_t row, uint32_t available);
    // Whether the league's sale count allows count units of a league-limited row; item message
    // 25 when it does not.
    bool LeagueSaleAllows(int32_t league, int32_t count);
    void SendAvailability();

    uint32_t m_ShopId = 0;
    uint32_t m_RefreshTime = 0;  // millisecond clock of the last 'v'
    uint32_t m_VipRow = 0;       // the purchase awaiting its VIP-score payment
    int32_t m_VipCount = 0;
    uint32_t m_Ready = 1;  // 0 while a VIP-score payment is out
};
