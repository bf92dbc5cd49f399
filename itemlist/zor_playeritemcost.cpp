// The item list's price-fix costs: paid with unlocked cost items of the item box first and the
// rest in premium currency through the premium agent, which answers later; the operation that
// asked resumes by its function type. What a paid operation takes while its payment is out is
// held and given back exactly when the payment fails. Called on the owning world core's thread.
#include <cstdio>

#include "config/zor_tabconfig.h"
#include "item/zor_item.h"
#include "item/zor_itemenhancecfg.h"
#include "item/zor_itemmgr.h"
#include "itemlist/zor_playeritemlist.h"
#include "pet/zor_playerpowerlist.h"
#include "player/zor_player.h"
#include "social/zor_playerconstellation.h"

namespace {

constexpr int32_t kCostReasonReplace = 25;
constexpr int32_t kDestroyReasonReplace = 280;
// These bits combine in the mode passed to the agent: 6 is bound currency (4) with premium (2),
// and cost items already taken add 1. Items plus a mix of both currencies therefore gives 7.
constexpr uint32_t kModeItemsTaken = 1;
constexpr uint32_t kModePremium = 2;
constexpr uint32_t kModeBound = 4;
constexpr uint32_t kModeBoundThenPremium = 6;

// The cost item of a price-fix row; false for none (an empty text or an all-zero id).
bool CostItemOf(const STabRowQueryer& row, SItemTemplateId& id) {
    const char* text = row.GetStr(kPriceFixItemTemplate);
    id = {};
    // The text must yield four integers; "5,1,2" stops after three and counts as no cost item. The
    // id may then be partly filled, so a caller has to go by the return value.
    if (text == nullptr ||
        std::sscanf(text, "%d,%d,%d,%d", &id.genre, &id.detailType, &id.particular, &id.level) != 4)
        return false;
    return id.genre != 0 || id.detailType != 0 || id.particular != 0 || id.level != 0;
}

// The text is printed straight after the role name, so it must bring its own leading space.
void CostLog(const SPlayer& owner, const char* what) {
    SItemSysLog(kSysLogItem, "%s%s", owner.GetRoleName(), what);
}

}  // namespace

// A missing row gives 0, the same as a row priced at 0; the result alone cannot tell the two
// apart.
int32_t SPlayerItemList::GetPriceFixCfgIB(int32_t id) {
    const STabRowQueryer row = SPriceFixCfgQueryer(unsigned(id));
    return row.IsValid() ? row.GetInt(kPriceFixIBPrice) : 0;
}

int32_t SPlayerItemList::CanPriceFixUseBindIB(int32_t id) {
    const STabRowQueryer row = SPriceFixCfgQueryer(unsigned(id));
    return row.IsValid() ? row.GetInt(kPriceFixCanUseBindIB) : 0;
}

SItem* SPlayerItemList::GetPriceFixCfgItem(int32_t id) {
    const STabRowQueryer row = SPriceFixCfgQueryer(unsigned(id));
    SItemMgr* items = SGetItemMgr();
    return row.IsValid() && items != nullptr
               ? items->GetDescItemByItemIdStr(row.GetStr(kPriceFixItemTemplate))
               : nullptr;
}

// Works out how a cost of count units splits between cost items and premium, without taking
// anything. One unlocked cost item stands for one unit, and the row's price is the premium per
// unit: at price 10, count 5 and 2 items in the box, the feedback becomes {2, 30}. On false, and
// for a count below 1, the feedback is left as it was.
bool SPlayerItemList::ChkReplaceCostIB(int32_t priceFixId, int32_t count,
                                       SReplaceCostIBFeedback* feedback) const {
    // Nothing to pay passes before the other tests, even while another payment is out.
    if (count < 1) return true;
    const SPlayer* owner = GetBelongPlayer();
    const STabRowQueryer row = SPriceFixCfgQueryer(unsigned(priceFixId));
    // One payment may be out at a time, because the list has a single m_Held and a single pending
    // operation. A second request would mix its held items with those of the first.
    if (m_PendingCashOp != kCashOpNone || owner == nullptr || !row.IsValid()) return false;
    const int64_t price = row.GetInt(kPriceFixIBPrice);
    if (price < 1) return false;
    int64_t premium = price * count;
    int32_t used = 0;
    SItemTemplateId cost;
    if (CostItemOf(row, cost)) {
        const int32_t have =
            CountUnlockedItemInBox(cost.genre, cost.detailType, cost.particular, cost.level, -1);
        if (have > 0 && count < have) {
            if (feedback != nullptr) *feedback = {count, 0};
            return true;
        }
        // With 5 items for a count of 5 the premium comes to 0 and the items cover the cost. With
        // fewer, the items present are used up and premium pays for the rest.
        if (have > 0) {
            used = have;
            premium = int64_t(count - have) * price;
            if (premium <= 0) {
                if (feedback != nullptr) *feedback = {have, 0};
                return true;
            }
        }
    }
    int64_t balance = owner->GetSyncAttr(kSyncIB);
    if (row.GetInt(kPriceFixCanUseBindIB) != 0) balance += owner->GetSyncAttr(kSyncBindIB);
    // The product is kept in 64 bits; a premium the agent's 32-bit amount cannot carry is refused.
    if (premium > balance || premium > INT32_MAX) return false;
    if (feedback != nullptr) *feedback = {used, int32_t(premium)};
    return true;
}

// True means the cost is paid or the payment is under way, not that the operation succeeded. The
// values p4 and p5 return to the completion; p6 and p7 go no further than the agent and are
// dropped when items cover everything.
bool SPlayerItemList::ReqReplaceCostIB(int32_t funcType, int32_t priceFixId, int32_t count, int32_t p4,
                                       int32_t p5, int32_t p6, int32_t p7) {
    SPlayer* owner = GetBelongPlayer();
    const STabRowQueryer row = SPriceFixCfgQueryer(unsigned(priceFixId));
    SReplaceCostIBFeedback fb;
    if (owner == nullptr || !row.IsValid() || !ChkReplaceCostIB(priceFixId, count, &fb)) return false;
    uint32_t taken = 0;
    if (fb.items > 0) {
        SItemTemplateId cost;
        if (!CostItemOf(row, cost)) {
            CostLog(*owner, " call ReqReplaceCostIB failed, because cost item non-existent!");
            return false;
        }
        if (!HoldInItemBox(m_Held, cost, fb.items, kCostReasonReplace, kDestroyReasonReplace)) {
            CostLog(*owner, " call ReqReplaceCostIB failed, because rmv item failed!");
            // m_Held may already contain what the caller put there, such as foster materials, so
            // this hands those back together with a partly completed hold.
            ReleaseHeld(m_Held, true);
            return false;
        }
        taken = kModeItemsTaken;
    }
    if (fb.premium < 1) {
        // Items covered the whole cost, so the completion runs here, before this call returns. A
        // caller must therefore set its own state first, as the foster request does with
        // m_FosterPending.
        OnReplaceCostIBResult(1, taken, funcType, uint32_t(priceFixId), p4, p5);
        return true;
    }
    const uint32_t bound = row.GetInt(kPriceFixCanUseBindIB) != 0 ? 1 : 0;
    const int32_t boundBalance = owner->GetSyncAttr(kSyncBindIB);
    uint32_t mode = taken | kModePremium;
    // For a premium of 30, a bound balance of 30 or more gives mode 4, a balance of 10 gives 6,
    // and a balance of 0 leaves 2, each with the items bit added if items were taken.
    if (bound != 0 && boundBalance > 0)
        mode = taken | (boundBalance >= fb.premium ? kModeBound : kModeBoundThenPremium);
    if (owner->GetIBAgent().ReqReplaceCostIB(fb.premium, bound, mode, funcType, priceFixId, p4, p5, p6, p7) ==
        0) {
        CostLog(*owner, " call ReqReplaceCostIB failed, because call IBAgent's ReqReplaceCostIB failed!");
        ReleaseHeld(m_Held, true);
        return false;
    }
    m_PendingCashOp = kCashOpReplaceCost;
    return true;
}

void SPlayerItemList::OnReplaceCostIBResult(uint32_t ok, uint32_t, int32_t funcType, uint32_t priceFixId,
                                            int32_t p4, int32_t p5) {
    // Cleared before the switch, so that a resumed operation finds no payment out and may start
    // one of its own.
    m_PendingCashOp = kCashOpNone;
    SPlayer* owner = GetBelongPlayer();
    // Settled before the operation resumes: on success the held cost is dropped as spent, on
    // failure it goes back to the player.
    ReleaseHeld(m_Held, ok == 0);
    if (owner == nullptr) return;
    if (ok == 0) {
        SItemSysLog(kSysLogItem, "%s replace costib failed, FuncType:%d ReplaceID:%u", owner->GetRoleName(),
                    funcType, priceFixId);
        if (funcType == kCostFuncFoster) m_FosterPending = 0;
        return;
    }
    // The meaning of p4 and p5 is set by whoever made the request: item id and mode for fostering,
    // source and target ids for batch inheritance. A new function type needs its case here to be
    // resumed.
    switch (funcType) {
        case kCostFuncRevive:
            owner->ExcCostRevive(p4);
            break;
        case kCostFuncReviveTarget:
            owner->ExcCostReviveTarget(p4);
            break;
        case kCostFuncSpeedFinish:
            owner->GetConstellation().OnSpeedFinishResult(p4);
            break;
        case kCostFuncBatchInherit:
            ExcRandomInheritBatch(uint32_t(p4), uint32_t(p5));
            break;
        case kCostFuncRouse:
            owner->GetPowerList().OnCostIBByRouse(p4);
            break;
        case kCostFuncUnlockPos:
            owner->GetPowerList().OnCostIBByUnlock(p4, p5);
            break;
        case kCostFuncFoster:
            OnCostIBByFoster(uint32_t(p4), p5);
            break;
        case kCostFuncAddFosterCnt:
            OnCostIBByAddFCL();
            break;
        case kCostFuncTreasure:
            OnGainTreasureItems(p4, p5);
            break;
        default:
            break;
    }
}

bool SPlayerItemList::HoldMoney(SHeldCost& held, int32_t amount) {
    if (!CostItemOpMoney(amount)) return false;
    // Recorded only once the money is taken, so a later release cannot refund an amount that was
    // not paid.
    held.money += amount;
    return true;
}

void SPlayerItemList::ReleaseHeld(SHeldCost& from, bool giveBack) {
    // The source is emptied before anything is given back, so a second release of the same hold
    // does nothing. The explicit reset is needed because a move alone need not clear the money
    // amount.
    SHeldCost held = std::move(from);
    from = {};
    SPlayer* owner = GetBelongPlayer();
    if (!giveBack || owner == nullptr) return;
    if (held.money > 0) owner->Earn(held.money, kMoneyReasonUnionRefund, 0, 1);
    for (const SItemTransferDataV3& part : held.items) {
        if (!Add(part, item_gain_type_init, nullptr))
            SItemSysLog(kSysLogItem, "%s held cost item not given back, General:%d Detail:%d Count:%d",
                        owner->GetRoleName(), part.head.genre, part.head.detail, int(part.count));
    }
}

bool SPlayerItemList::HoldListed(SHeldCost& held, uint32_t itemId, int32_t costReason,
                                 int32_t destroyReason) {
    const SItem* item = SearchID(itemId);
    if (item == nullptr) return false;
    SItemTransferDataV3 part{};
    // The data is copied before the removal, since the item may no longer exist afterwards. The
    // count is then set to 1 because one unit is taken, whatever the size of the stack.
    item->GetItemtransfersData(part);
    part.count = 1;
    if (!RemoveCount(itemId, 1, costReason, destroyReason, 0)) return false;
    held.items.push_back(part);
    return true;
}
