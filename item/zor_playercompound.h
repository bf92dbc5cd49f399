// SPlayerCompound: the compound (crafting) shop of a world player, a facet of its player record
// held by value: the open shop, the request being carried out (its materials, the source item
// and the pool indexes the rule's status script reads) and the result code that script may
// set. It checks and charges the shop row's money and fatigue around the rule helper and tells
// the client the result. It owns no items. Called on the player's world core thread only.
#pragma once

#include <cstdint>

#include "item/zor_itemcompoundrule.h"
#include "player/zor_playerfacet.h"

class SCreature;
class SItem;
class SPlayer;

// How a shop row's money is paid: one of the buysell_money_type_ constants.
using SBuySellMoneyType = int32_t;

class SPlayerCompound : public SPlayerFacet {
public:
    void Init(int32_t playerIndex);
    void Unit() {
        SPlayerFacet::Unit();
        m_CurShop = 0;
    }
    // Clears what a rule's execution leaves: source item, the three indexes, code, creature.
    void Reset();

    // ---- the script API
    uint32_t GetCurShopId() const { return m_CurShop; }
    const char* GetCurShopName() const;
    int32_t GetCurShopType() const;
    void OpenShop(uint32_t shopId);
    void NotifyOpenShop(uint32_t shopId);
    void CloseShop() { m_CurShop = 0; }
    void ReqCompound(int32_t ruleIndex, uint32_t srcId, uint32_t m1, uint32_t m2 = 0, uint32_t m3 = 0,
                     uint32_t m4 = 0, uint32_t m5 = 0, uint32_t m6 = 0, uint32_t m7 = 0, uint32_t param1 = 0,
                     uint32_t param2 = 0);
    void ReqCompoundExceptSrc(int32_t ruleIndex, int32_t times);
    // Hands event 1 to the player's delayed actions, which decide what stops.
    void ReqCancel();
    void ReqBindItem(uint32_t id1, uint32_t id2 = 0, uint32_t id3 = 0, uint32_t id4 = 0, uint32_t id5 = 0,
                     uint32_t id6 = 0, uint32_t id7 = 0, uint32_t id8 = 0);
    SItem* GetSrcItem() const { return m_SrcItem; }
    int32_t GetStoneIdx() const { return m_StoneIdx; }
    int32_t GetDistilIdx() const { return m_DistilIdx; }
    int32_t GetInheritIdx() const { return m_InheritIdx; }
    void SetResultCode(int32_t code) { m_ResultCode = code; }
    int32_t HaveExistItem(int32_t genre, int32_t detail, int32_t particular, int32_t level,
                          int32_t count = -1, int32_t quality = -1, int32_t colour = -1, int32_t bound = -1,
                          int32_t upgrade = -1) const;
    SItem* GetExistItem(int32_t genre, int32_t detail, int32_t particular, int32_t level, int32_t count = -1,
                        int32_t quality = -1, int32_t colour = -1, int32_t bound = -1,
                        int32_t upgrade = -1) const;

    // ---- other operations
    int32_t GetCost(int32_t ruleIndex) const;
    int32_t GetCostFatigue(int32_t ruleIndex) const;
    SBuySellMoneyType GetMoneyType(int32_t ruleIndex, int32_t anyBound) const;
    static bool ChkMoney(const SPlayer& player, SBuySellMoneyType kind, int64_t cost);
    static bool CostMoney(SPlayer& player, SBuySellMoneyType kind, int32_t cost);
    bool ChkFatigue(int64_t need) const;
    void CostFatigue(int32_t amount);
    // Any of the ids names an item of the player whose bound flag is set (wantBound) or clear.
    bool ChkBindItem(const uint32_t* ids, int n, int32_t wantBound) const;
    // The code ReqCompoundExceptSrc would meet in its checks.
    int32_t ChkRuleExceptSrc(int32_t ruleIndex, int32_t times) const;
    void SendCompoundResult(int32_t code) const;
    // The delayed smith action: the choice check of a rule by id with the action's first two
    // choice values (the chosen stone becomes the stone index its status script reads), then one
    // run with materials from the bag; "CompoundResult" tells the code, true when it is 0.
    bool Compound(uint32_t ruleId, const int32_t* choice);

    // ---- written by the rule helper during a request
    void SetSrcItem(SItem* item) { m_SrcItem = item; }
    void SetStoneIdx(int32_t index) { m_StoneIdx = index; }
    void SetDistilIdx(int32_t index) { m_DistilIdx = index; }
    void SetInheritIdx(int32_t index) { m_InheritIdx = index; }
    void SetSelCreatureId(uint32_t id) { m_SelCreature = id; }
    int32_t GetResultCode() const { return m_ResultCode; }
    uint32_t GetSelCreatureId() const { return m_SelCreature; }
    // The player's pet of the selected id, or null.
    SCreature* GetSelCreature() const;

private:
    SPlayer* Owner() const;
    // The rule id of the current shop's row; 0 without one.
    uint32_t RuleOf(int32_t ruleIndex) const;

    uint32_t m_CurShop = 0;
    uint32_t m_Materials[kCompoundOffered] = {};  // the request's material ids, read by scripts
    SItem* m_SrcItem = nullptr;
    int32_t m_StoneIdx = -1;
    int32_t m_DistilIdx = -1;
    int32_t m_InheritIdx = -1;
    int32_t m_ResultCode = 0;
    uint32_t m_SelCreature = 0;
};
