// SWPlayerIBShopAgent: the cash shop of a world player, a facet of its player record held by value.
// It issues the shop's database requests (catalogue searches, price and receiver queries, the two
// currency exchange markets) with one operation in progress at a time, has the premium-currency
// facet (SWPlayerIBAgent) charge purchases and smelts, makes or mails what was bought, announces
// limited offers as they run out, counts secret-shop purchases for the center and answers the
// client with "IBRes" codes and kind-0x85 messages. The database answers reach it through
// SWorldIBShopMgr. Called on the player's world core thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "item/zor_itemtemplateid.h"
#include "player/zor_playerfacet.h"

class IProcResult;
class SItem;
class SPlayer;

class SWPlayerIBShopAgent : public SPlayerFacet {
public:
    void Init(int32_t playerIndex);
    void Unit();
    // The once-a-second step of the player pass: the secret-shop report.
    void Active();
    // A database answer of this player (context byte 1 the request kind).
    void ProcessDbRet(IProcResult* result);
    void ClearComplexOp() { m_Op = 0; }
    uint32_t GetComplexOp() const { return m_Op; }
    // False within 100 ms of the last accepted request; otherwise the time is taken.
    bool ChkSearchOpTime();
    void SendOpResult(int32_t code) const;

    // ---- searches (zor_wplayeribshopsearch.cpp)
    // A catalogue page. p1 is the client's tab: the procedures take it as their tab argument and
    // the answer echoes it (byte 7); p3 the category (-1 any), p4 - 1 the order key, p5 0 for
    // ascending, p11 the sex (-1 any) of the dress shop; the server only forwards them.
    void Search(int32_t p1, int32_t shopType, int32_t p3, int32_t p4, int32_t p5, int32_t page, int32_t pageSize,
                const char* name, const char* templateText, int32_t p10, int32_t p11);
    void ExactSearch(int32_t p1, int32_t p2, int32_t p3, int32_t p4, int32_t p5, int32_t p6, int32_t p7,
                     int32_t p8);
    void RspOpenRealMoneyShop(uint32_t value);
    void NotifyOpenRealMoneyShop(uint32_t value);
    void OnUnlockFailed();

    // ---- purchases, gifts, limited offers and the secret shop (zor_wplayeribshopbuy.cpp)
    void Buy(uint32_t recordId, const char* receiverName, int32_t value, int32_t mark, int32_t multiplier,
             int32_t welfareSlot);
    void OnCostIBResult(int32_t result, int32_t cost, const char* uuid, uint32_t paidWithIB, int32_t amountA,
                        int32_t amountB);
    bool BuyIBItemPreChk(int32_t shopType, const SItemTemplateId& id, int32_t welfareSlot);
    void OnBuyIBItemSuc(int32_t shopType, const SItemTemplateId& id, int32_t welfareSlot);
    void IBShopAgentAddStatusEvent(int32_t genre, int32_t detail, int32_t particular, int32_t level, int32_t gift);
    void DoBoardcastLimitBuyItem();
    static int32_t GetBoardcastStrIdByLeftCnt(int32_t left);
    void ReqCheckSecretShop();
    void ProcessSecretCheckRet(IProcResult* result);
    void AddCacheSecretItem(int32_t genre, int32_t detail, int32_t particular, int32_t level);
    void SercetShopInfoLoop();
    void SendBuyInfoToCenter();
    SItem* GetIBOpItem() const { return m_ShownItem; }
    const char* GetReceiverName() const { return m_Receiver; }

    // ---- markets and gold smelting (zor_wplayeribshopmarket.cpp)
    void SearchIB(int32_t option, int32_t page);
    void SearchMoney(int32_t option, int32_t page);
    void ReqSellIB(int32_t option, int32_t price);
    void ReqSellMoney(int32_t option, int32_t price);
    void ReqBuyIB(int32_t offerId);
    void ReqBuyMoney(int32_t offerId);
    void ReqSmeltGold();
    void SmeltGoldCallback(uint32_t success, int32_t value, int32_t smeltNumber);
    void ReqGetSmeltGainGold(int32_t smeltNumber);
    int32_t GetCurSmeltCnt() const;
    int32_t GetMaxSmeltCnt() const;
    void ClearSmeltGoldCnt();
    static int32_t GetSmeltGainGold(int32_t n);
    static int32_t GetSmeltGainBindMoney(int32_t n);

private:
    SPlayer* Player() const;
    // Center-written shared slot of the player (2 account id, 3 role id); 0 without one.
    static int32_t Shr(const SPlayer* player, int32_t slot);
    // Starts a context of the kind for this player: id, kind, role id.
    uint32_t Head(uint8_t* ctx, uint32_t size, uint8_t kind) const;

    void ProcessSearchRet(IProcResult* result, const uint8_t* ctx, uint32_t length);
    void ProcessExactRet(IProcResult* result);
    void ProcessChkNameRet(IProcResult* result);
    void ProcessPriceRet(IProcResult* result, uint32_t length);
    void ProcessOfferListRet(IProcResult* result, const uint8_t* ctx, uint32_t length, uint8_t sub);
    void ProcessSellIBRet(IProcResult* result, const uint8_t* ctx, uint32_t length);
    void ProcessSellMoneyRet(IProcResult* result, const uint8_t* ctx, uint32_t length);
    void ProcessLockIBRet(IProcResult* result, const uint8_t* ctx, uint32_t length);
    void ProcessWinIBRet(IProcResult* result, const uint8_t* ctx, uint32_t length);
    void ProcessBuyMoneyRet(IProcResult* result);
    bool ReqDBSearch(int32_t p1, int32_t shopType, int32_t p3, int32_t p4, int32_t p5, int32_t page,
                     int32_t pageSize, const char* name, const char* templateText, int32_t p11);
    bool ReqPrice();
    // A purchase ends: the operation is cleared and the code sent.
    void EndBuy(int32_t code);
    // The premium currency or vouchers of a purchase whose goods could not be made, added or
    // mailed go back to the player.
    void GiveBack(int32_t cost, uint32_t paidWithIB, int32_t boundAfter);
    // The goods of a paid purchase: mailed to the receiver or made in the bag; false (logged)
    // when that failed.
    bool DeliverGift(int32_t count, int32_t bound, const char* uuid);
    bool DeliverOwn(int32_t bound, const char* uuid, uint32_t paidWithIB, int32_t amountA, int32_t amountB);
    void LogBuyFailure(const char* what, int32_t count, bool withRecord) const;
    bool SendMarket(int32_t option, int32_t page, bool money);
    void UnlockIB(int32_t offerId);

    uint32_t m_Op = 0;
    uint32_t m_Phase = 0;
    uint32_t m_RecordId = 0;
    SItemTemplateId m_Template{};
    int32_t m_UnitCount = 0;
    int32_t m_Mark = 0;
    int32_t m_BindPay = 0;
    char m_Receiver[17] = {};
    char m_Repack[256] = {};
    int32_t m_Multiplier = 1;
    int32_t m_LeftCount = -1;
    int32_t m_ShopType = 0;
    uint32_t m_Broadcast = 0;
    int32_t m_WelfareSlot = 0;
    uint32_t m_SearchMs = 0;
    SItem* m_ShownItem = nullptr;  // set only while the purchase status is added
    std::map<std::string, int32_t> m_SecretCache;
    uint32_t m_SecretReportAt = 0;
    // The balances the price check saw: a purchase that must be given back returns the bound
    // part it took to the bound balance.
    int32_t m_BoundBefore = 0;
    uint32_t m_BoundUse = 0;
};
