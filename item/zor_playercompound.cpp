/*
 * Runs a player's compound requests against the rules of the shop held in m_CurShop. The shop
 * manager turns a rule index into a rule id, a currency, a cost and a fatigue amount. The shop
 * requests check that the player can pay, let SItemCompoundRuleHelper carry out the rule, and
 * charge only if it reports no error. The offered materials and the fields cleared by Reset belong
 * to a single request and are emptied when it ends. Compound instead takes a rule id directly and
 * charges nothing itself.
 */
#include "item/zor_playercompound.h"

#include "db/log/zor_worldstatisticmgr.h"
#include "item/zor_compoundshop.h"
#include "item/zor_item.h"
#include "item/zor_itemcompoundcfg.h"
#include "itemlist/zor_playeritemlist.h"
#include "pet/zor_creaturelist.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_wplayeractiondelayer.h"

namespace {

constexpr int32_t kMoneyReasonCompound = 140;
constexpr int32_t kMoneyReasonCompoundGold = 153;
constexpr int32_t kFatigueEventCompound = 128;
constexpr int kStatCompoundBoundMoney = 21;
constexpr int kStatCompoundMoney = 20;
// Products are worked out in 64 bits and compared with this before being narrowed to int32_t.
constexpr int64_t kMax32 = 0x7fffffff;

}  // namespace

void SPlayerCompound::Init(int32_t playerIndex) {
    SPlayerFacet::Init(playerIndex);
    m_CurShop = 0;
    for (uint32_t& id : m_Materials) id = 0;
    Reset();
}

// Clears the working fields of one request, with -1 as "no item" for the indices. The shop and
// m_Materials are left alone, which lets ReqCompound fill the materials before calling this.
void SPlayerCompound::Reset() {
    m_SrcItem = nullptr;
    m_StoneIdx = m_DistilIdx = m_InheritIdx = -1;
    m_ResultCode = 0;
    m_SelCreature = 0;
}

// The player is looked up afresh on each call and may be gone, so callers must test for null.
SPlayer* SPlayerCompound::Owner() const {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

// The selection is kept as an ID and searched for each time, so a pet that has left the list gives
// null, not a stale pointer.
SCreature* SPlayerCompound::GetSelCreature() const {
    SPlayer* player = Owner();
    return player != nullptr && m_SelCreature != 0 ? player->GetCreatureList().SearchID(m_SelCreature) : nullptr;
}

const char* SPlayerCompound::GetCurShopName() const {
    const SCompoundShopCfgMgr* shops = SGetCompoundShopMgr();
    return shops != nullptr ? shops->GetShopInfo(int(m_CurShop)).GetStr(kShopInfoName) : "";
}

int32_t SPlayerCompound::GetCurShopType() const {
    const SCompoundShopCfgMgr* shops = SGetCompoundShopMgr();
    return shops != nullptr ? shops->GetShopInfo(int(m_CurShop)).GetInt(kShopInfoType) : -1;
}

void SPlayerCompound::OpenShop(uint32_t shopId) {
    m_CurShop = shopId;
    SSendClientCall(m_PlayerIndex, "OpenCompound", shopId);
}

// Accepts only these three shops; any other id leaves the current shop as it was. Unlike OpenShop,
// it sends the client nothing.
void SPlayerCompound::NotifyOpenShop(uint32_t shopId) {
    if (shopId == 1 || shopId == 2 || shopId == 6) m_CurShop = shopId;
}

uint32_t SPlayerCompound::RuleOf(int32_t ruleIndex) const {
    const SCompoundShopCfgMgr* shops = SGetCompoundShopMgr();
    return shops != nullptr ? shops->GetShopRuleByIdx(int(m_CurShop), ruleIndex) : 0;
}

int32_t SPlayerCompound::GetCost(int32_t ruleIndex) const {
    const SCompoundShopCfgMgr* shops = SGetCompoundShopMgr();
    return shops != nullptr ? shops->GetShopRuleCostByIdx(int(m_CurShop), ruleIndex) : 0;
}

int32_t SPlayerCompound::GetCostFatigue(int32_t ruleIndex) const {
    const SCompoundShopCfgMgr* shops = SGetCompoundShopMgr();
    return shops != nullptr ? shops->GetShopRuleFatigueByIdx(int(m_CurShop), ruleIndex) : 0;
}

// Cost rule 2 depends on the items offered: with a bound one among them the normal kind is used,
// otherwise gold. An unknown rule gives the invalid kind, which ChkMoney refuses even at a cost of
// 0.
SBuySellMoneyType SPlayerCompound::GetMoneyType(int32_t ruleIndex, int32_t anyBound) const {
    const SCompoundShopCfgMgr* shops = SGetCompoundShopMgr();
    switch (shops != nullptr ? shops->GetShopMoneyCostRule(int(m_CurShop), ruleIndex) : -1) {
        case 0:
            return Itemdef::buysell_money_type_gold;
        case 1:
            return Itemdef::buysell_money_type_normal;
        case 2:
            return anyBound != 0 ? Itemdef::buysell_money_type_normal : Itemdef::buysell_money_type_gold;
        default:
            return Itemdef::buysell_money_type_invalid;
    }
}

bool SPlayerCompound::ChkMoney(const SPlayer& player, SBuySellMoneyType kind, int64_t cost) {
    SPlayerItemList& items = const_cast<SPlayer&>(player).GetItemList();
    switch (kind) {
        case Itemdef::buysell_money_type_normal:
            // The normal kind may be met from bound and unbound money together, the gold kind from
            // unbound money alone. The sum is taken in 64 bits: 2,000,000,000 of each would
            // overflow an int32_t.
            return int64_t(items.GetItemboxBindMoney()) + items.GetItemboxMoney() >= cost;
        case Itemdef::buysell_money_type_gold:
            return int64_t(items.GetItemboxMoney()) >= cost;
        default:
            return false;
    }
}

// A cost below 1 counts as paid. The statistics counter moves only after the payment went through.
// Kinds other than these two return true without charging, so callers must have passed ChkMoney
// first.
bool SPlayerCompound::CostMoney(SPlayer& player, SBuySellMoneyType kind, int32_t cost) {
    if (cost < 1) return true;
    SWorldStatisticMgr* stats = SGetWorldStatistic();
    if (kind == Itemdef::buysell_money_type_normal) {
        int32_t paid = 0;
        int32_t bindPaid = 0;
        if (!player.UnionPay(cost, kMoneyReasonCompound, 0, kMoneyReasonCompound, 0, paid, bindPaid))
            return false;
        if (stats != nullptr) stats->CounterChg(kStatCompoundBoundMoney, cost);
        return true;
    }
    if (kind == Itemdef::buysell_money_type_gold) {
        if (!player.Pay(cost, kMoneyReasonCompoundGold, 0)) return false;
        if (stats != nullptr) stats->CounterChg(kStatCompoundMoney, cost);
    }
    return true;
}

bool SPlayerCompound::ChkFatigue(int64_t need) const {
    SPlayer* player = Owner();
    return player != nullptr && player->GetFatigue().GetTotal() >= need;
}

void SPlayerCompound::CostFatigue(int32_t amount) {
    if (SPlayer* player = Owner()) player->GetFatigue().Cost(amount, kFatigueEventCompound, 0, 0);
}

// One match is enough: true as soon as any listed item has the wanted bound state. Zero and
// unknown ids are skipped, so a list with no items found gives false.
bool SPlayerCompound::ChkBindItem(const uint32_t* ids, int n, int32_t wantBound) const {
    SPlayer* player = Owner();
    if (player == nullptr) return false;
    for (int i = 0; i < n; ++i) {
        const SItem* item = ids[i] != 0 ? player->GetItemList().SearchID(ids[i]) : nullptr;
        if (item != nullptr && item->IsBind() == (wantBound != 0)) return true;
    }
    return false;
}

void SPlayerCompound::ReqCompound(int32_t ruleIndex, uint32_t srcId, uint32_t m1, uint32_t m2, uint32_t m3,
                                  uint32_t m4, uint32_t m5, uint32_t m6, uint32_t m7, uint32_t param1,
                                  uint32_t param2) {
    SPlayer* player = Owner();
    if (player == nullptr) return;
    const uint32_t chosen[8] = {srcId, m1, m2, m3, m4, m5, m6, m7};
    // The source counts along with the seven materials. The currency is settled before the rule
    // runs, because the rule may use up the very items whose bound state decides it.
    const SBuySellMoneyType kind = GetMoneyType(ruleIndex, ChkBindItem(chosen, 8, 1) ? 1 : 0);
    const int32_t cost = GetCost(ruleIndex);
    const int32_t fatigue = GetCostFatigue(ruleIndex);
    const uint32_t ruleId = RuleOf(ruleIndex);
    // A request refused here ends silently; no result is sent to the client.
    if (!ChkMoney(*player, kind, cost) || !ChkFatigue(fatigue) || ruleId == 0) return;
    // The source sits at chosen[0], so the materials are read one place further on.
    for (int i = 0; i < kCompoundOffered; ++i) m_Materials[i] = chosen[i + 1];
    Reset();
    SItemCompoundRuleHelper helper;
    const int32_t code = helper.ExcRule(ruleId, m_PlayerIndex, srcId, m_Materials, param1, param2);
    // A failed rule costs neither money nor fatigue.
    if (code == Itemdef::compound_error_no) {
        CostMoney(*player, kind, cost);
        CostFatigue(fatigue);
    }
    Reset();
    for (uint32_t& id : m_Materials) id = 0;
    SendCompoundResult(code);
}

void SPlayerCompound::ReqCompoundExceptSrc(int32_t ruleIndex, int32_t times) {
    SPlayer* player = Owner();
    if (player == nullptr || times < 1) return;
    const int64_t cost = int64_t(GetCost(ruleIndex)) * times;
    const int64_t fatigue = int64_t(GetCostFatigue(ruleIndex)) * times;
    // No items are chosen for this kind of request, so a rule with cost rule 2 is charged in gold.
    const SBuySellMoneyType kind = GetMoneyType(ruleIndex, 0);
    // Products past 32 bits could not be charged whole.
    if (cost > kMax32 || fatigue > kMax32 || !ChkMoney(*player, kind, cost) || !ChkFatigue(fatigue)) return;
    SItemCompoundRuleHelper helper;
    const int32_t code = helper.ExcRuleExceptSrc(m_PlayerIndex, RuleOf(ruleIndex), times);
    if (code == Itemdef::compound_error_no) {
        CostMoney(*player, kind, int32_t(cost));
        CostFatigue(int32_t(fatigue));
    }
    SendCompoundResult(code);
}

// Reports the first obstacle without changing anything, in the order money, fatigue, rule, life
// skill, shop and materials. Totals too large for 32 bits are reported as a shortage: 3,000,000
// times 1,000 is 3,000,000,000, above 2,147,483,647.
int32_t SPlayerCompound::ChkRuleExceptSrc(int32_t ruleIndex, int32_t times) const {
    SPlayer* player = Owner();
    if (times < 1 || player == nullptr) return Itemdef::compound_error_failed;
    const int64_t cost = int64_t(GetCost(ruleIndex)) * times;
    const int64_t fatigue = int64_t(GetCostFatigue(ruleIndex)) * times;
    if (cost > kMax32 || !ChkMoney(*player, GetMoneyType(ruleIndex, 0), cost))
        return Itemdef::compound_error_noenough_money;
    if (fatigue > kMax32 || !ChkFatigue(fatigue)) return Itemdef::compound_error_noenough_fatigue;
    const SItemCompoundRuleQueryer rule(RuleOf(ruleIndex));
    if (!rule.IsValid() || rule.GetInt(kRuleType) == -1) return Itemdef::compound_error_no_rule;
    if (!SItemCompoundRuleHelper::ChkLifeSkill(rule, *player)) return Itemdef::compound_error_no_rule;
    SCompoundShopCfgMgr* shops = SGetCompoundShopMgr();
    if (shops == nullptr || ruleIndex < 0 || ruleIndex >= shops->GetShopRuleNum(int(m_CurShop)) ||
        rule.GetMaterialFilterNum() < 1)
        return Itemdef::compound_error_no_rule;
    return SItemCompoundRuleHelper::ChkBatchMaterials(rule, *player, times);
}

// Binds whichever of the items are found and not yet bound. Zero and unknown ids are passed over,
// and success is reported even if nothing changed.
void SPlayerCompound::ReqBindItem(uint32_t id1, uint32_t id2, uint32_t id3, uint32_t id4, uint32_t id5,
                                  uint32_t id6, uint32_t id7, uint32_t id8) {
    SPlayer* player = Owner();
    if (player == nullptr) return;
    for (uint32_t id : {id1, id2, id3, id4, id5, id6, id7, id8}) {
        SItem* item = id != 0 ? player->GetItemList().SearchID(id) : nullptr;
        if (item != nullptr && !item->IsBind()) item->ChgAutoSyncAttr(itemattr_bind, 1);
    }
    SendCompoundResult(Itemdef::compound_error_no);
}

// Returns the place in m_Materials of the first offered item that fits, not a pool index, or -1.
// ReqCompound empties the array when it ends, so this finds something only while its rule is
// running.
int32_t SPlayerCompound::HaveExistItem(int32_t genre, int32_t detail, int32_t particular, int32_t level,
                                       int32_t count, int32_t quality, int32_t colour, int32_t bound,
                                       int32_t upgrade) const {
    SPlayer* player = Owner();
    if (player == nullptr) return -1;
    const SCompoundItemDesc desc{genre, detail, particular, level, count, quality, colour, bound, upgrade};
    for (int i = 0; i < kCompoundOffered; ++i) {
        const SItem* item = m_Materials[i] != 0 ? player->GetItemList().SearchID(m_Materials[i]) : nullptr;
        if (item != nullptr && SItemCompoundRuleHelper::MatchDesc(item->GetPoolIndex(), desc, 0)) return i;
    }
    return -1;
}

SItem* SPlayerCompound::GetExistItem(int32_t genre, int32_t detail, int32_t particular, int32_t level,
                                     int32_t count, int32_t quality, int32_t colour, int32_t bound,
                                     int32_t upgrade) const {
    const int32_t i = HaveExistItem(genre, detail, particular, level, count, quality, colour, bound, upgrade);
    SPlayer* player = Owner();
    return i >= 0 && player != nullptr ? player->GetItemList().SearchID(m_Materials[i]) : nullptr;
}

void SPlayerCompound::SendCompoundResult(int32_t code) const {
    SSendClientCall(m_PlayerIndex, "CompoundResult", uint32_t(code));
}

// Cancels by reporting a move to the action delayer; no compound state is touched here.
void SPlayerCompound::ReqCancel() {
    if (SPlayer* player = Owner()) player->GetActionDelayer().OnEvent(kDelayedEventMove, nullptr);
}

// The caller must supply at least two numbers in choice; the second is the ID of the stone, with 0
// for none.
bool SPlayerCompound::Compound(uint32_t ruleId, const int32_t* choice) {
    SPlayer* player = Owner();
    if (player == nullptr || choice == nullptr) return false;
    const SCompoundChoiceParam param{uint32_t(choice[0]), uint32_t(choice[1])};
    Reset();
    SItemCompoundRuleHelper helper;
    int32_t code = helper.ChkRule(ruleId, m_PlayerIndex, param);
    if (code == Itemdef::compound_error_no) {
        // Set after Reset and before the rule runs, as Reset would wipe it. A stone that is not
        // found leaves the index at -1.
        if (const SItem* stone = param.second != 0 ? player->GetItemList().SearchID(param.second) : nullptr)
            m_StoneIdx = stone->GetPoolIndex();
        code = helper.ExcChosenRule(m_PlayerIndex, ruleId);
    }
    Reset();
    SendCompoundResult(code);
    return code == Itemdef::compound_error_no;
}
