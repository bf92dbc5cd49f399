// The item list's inheritance: the upgrade levels of one equipment item moved to another with
// an inheritance rune and money; batch inheritance, a random choice of the source's batch
// attributes offered to the target for premium currency and accepted or rejected; and the
// attribute reset, a reset valuable and money re-rolling attributes into a pending result.
// Called on the owning world core's thread only.
#include "actor/zor_npc.h"
#include "item/zor_item.h"
#include "item/zor_itemcfg.h"
#include "item/zor_itemmgr.h"
#include "item/zor_itemupgradecfg.h"
#include "itemlist/zor_playeritemlist.h"
#include "pet/zor_creaturelist.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "server/zor_logicrand.h"

namespace {

constexpr int32_t kCostReasonRune = 20;
constexpr int32_t kDestroyReasonRune = 186;
constexpr int32_t kCostReasonValuable = 15;
constexpr int32_t kDestroyReasonValuable = 185;
constexpr int32_t kPerfectRune = 1;
// The one reset function with an extra condition: ChkResetAttr also wants a batch attribute that
// is not yet at its maximum.
constexpr int32_t kValuableOneBatchP = 3;
constexpr int32_t kReplaceReasonInherit = 3;
constexpr int32_t kPercentSubType = 1;

// Codes (the script constants item_op_errortype_...).
enum : int32_t {
    kOpLessMoney = 1,
    kOpNoEquip = 2,
    kOpNoValuable = 12,
    kOpNoAccord = 13,
    kOpMaxAttr = 14,
    kInheritNoSrc = 29,
    kInheritNoDst = 30,
    kInheritNoRune = 31,
    kInheritSrcLessLv = 32,
    kInheritDstCannot = 33,
    kInheritDstHasLevels = 34,
    kInheritDstLessLv = 35,
    kBatchAlreadyGiven = 36,
    kBatchAlreadyTaken = 37,
    kBatchNoPremium = 39,
    kBatchDiffPart = 40,
    kBatchDiffColour = 41
};

}  // namespace

// Linear in the target's template level: at level 50, with a factor of 10 and a base of 200, the
// cost is 700. A missing target gives 0, so the result is no proof that the item exists.
int32_t SPlayerItemList::GetInheritCost(uint32_t dstId) const {
    const SItem* dst = SearchID(dstId);
    if (dst == nullptr) return 0;
    return dst->GetTemplateLvReq() * SItemCfgInt(kItemOpCost, kItemInheritCfg0) +
           SItemCfgInt(kItemOpCost, kItemInheritCfg1);
}

// Gives 0 or the code of the first failed test. Only the range of the rune kind is tested here,
// not whether such a rune is in the box; ReqInherit finds that out.
int32_t SPlayerItemList::ChkInherit(uint32_t srcId, uint32_t dstId, int32_t runeKind) const {
    const SItem* src = SearchID(srcId);
    const SItem* dst = SearchID(dstId);
    if (src == nullptr || !src->IsValEquip()) return kInheritNoSrc;
    if (dst == nullptr || !dst->IsValEquip() || dst == src) return kInheritNoDst;
    if (runeKind < 0 || runeKind > kPerfectRune) return kInheritNoRune;
    if (src->GetUpgrade() < SItemCfgInt(kItemCommonVar, kItemInheritMinUpLv)) return kInheritSrcLessLv;
    if (!dst->CanbeUpgrade()) return kInheritDstCannot;
    if (dst->GetUpgrade() != 0) return kInheritDstHasLevels;
    const SItemUpgradeRuleCfg* rules = SGetItemUpgradeRuleCfg();
    // A perfect rune keeps every level; the other kind loses what the rules table gives for the
    // source's level, or nothing when there is no table.
    const int32_t loss =
        runeKind == kPerfectRune || rules == nullptr ? 0 : rules->GetInheritLossLv(src->GetUpgrade());
    // The levels left after the loss must fit the target. A source at 12 with a loss of 2 needs a
    // target whose maximum is at least 10.
    if (src->GetUpgrade() - loss > dst->GetMaxUpgradeLv()) return kInheritDstLessLv;
    if (!ChkItemOpMoney(GetInheritCost(dstId))) return kOpLessMoney;
    return 0;
}

int32_t SPlayerItemList::ReqInherit(uint32_t srcId, uint32_t dstId, int32_t runeKind) {
    if (const int32_t code = ChkInherit(srcId, dstId, runeKind); code != 0) return code;
    SPlayer* owner = GetBelongPlayer();
    SItem* src = SearchID(srcId);
    SItem* dst = SearchID(dstId);
    const SItem* rune = FindRundInItemBox(runeKind);
    // Without a rune of the kind the caller hears that no rune is there.
    if (rune == nullptr) return kInheritNoRune;
    const int32_t cost = GetInheritCost(dstId);
    // The rune is taken before either item is touched, so a failed removal leaves both unchanged.
    if (!RemoveCount(rune->GetID(), 1, kCostReasonRune, kDestroyReasonRune, 0)) return kInheritNoRune;
    // The call is made on the source and names the target by its pool index; swapping the two
    // would reverse the direction of the transfer.
    src->Inherit(dst->GetPoolIndex(), runeKind == kPerfectRune ? 1 : 0);
    dst->ChgAutoSyncAttr(itemattr_bind, 1);
    src->SetSpecialFlag(item_sflag_operated, 1);
    CostItemOpMoney(cost);
    MakeLightDirtyFlag(kLightArms);
    MakeLightDirtyFlag(kLightEquip);
    owner->GetCreatureList().OnEquipAttrChgd(dst);
    SSendClientCall(m_PlayerIndex, "InheritSuc", dstId);
    return 0;
}

int32_t SPlayerItemList::GetBatchInheritCost() {
    return GetPriceFixCfgIB(SItemCfgInt(kItemBatchInherit, kItemBatchInheritCost));
}

// The premium test precedes the comparisons of part and colour, so a player short of premium hears
// that first, even for items that do not match.
int32_t SPlayerItemList::ChkBatchInherit(uint32_t srcId, uint32_t dstId) const {
    const SItem* src = SearchID(srcId);
    const SItem* dst = SearchID(dstId);
    if (src == nullptr || !src->IsValEquip()) return kInheritNoSrc;
    if (dst == nullptr || !dst->IsValEquip() || dst == src) return kInheritNoDst;
    if (!ChkReplaceCostIB(SItemCfgInt(kItemBatchInherit, kItemBatchInheritCost), 1, nullptr))
        return kBatchNoPremium;
    if (src->GetDetailType() != dst->GetDetailType()) return kBatchDiffPart;
    if (src->GetColor() != dst->GetColor()) return kBatchDiffColour;
    // An item can give its batch attributes once and take some once. The two flags are separate,
    // so an item that has given may still be a target. Both are set in ReplyReplaceBatchInherit on
    // acceptance, not when the payment is made.
    if (src->ChkSpecialFlag(item_sflag_inherited)) return kBatchAlreadyGiven;
    if (dst->ChkSpecialFlag(item_sflag_inheritsrc)) return kBatchAlreadyTaken;
    return 0;
}

// The result reads differently from ReqInherit: 1 means the payment is made or under way, 0 that
// it could not be started, and other values are the check's codes. ChkBatchInherit has no code 1,
// so the meanings do not collide.
int32_t SPlayerItemList::ReqRandomInheritBatch(uint32_t srcId, uint32_t dstId) {
    if (const int32_t code = ChkBatchInherit(srcId, dstId); code != 0) return code;
    return ReqReplaceCostIB(kCostFuncBatchInherit, SItemCfgInt(kItemBatchInherit, kItemBatchInheritCost), 1,
                            int32_t(srcId), int32_t(dstId), 0, 0)
               ? 1
               : 0;
}

// Runs when the payment succeeds and stores an offer on the target, which ReplyReplaceBatchInherit
// later applies or discards. Both items are looked up again by id, since they may have gone while
// the payment was out.
void SPlayerItemList::ExcRandomInheritBatch(uint32_t srcId, uint32_t dstId) {
    SItem* src = SearchID(srcId);
    SItem* dst = SearchID(dstId);
    if (src == nullptr || dst == nullptr) return;
    // Removes an earlier pending result, so that the new offer does not mix with it.
    dst->ClearResetBatchData();
    src->ChgAutoSyncAttr(itemattr_bind, 1);
    dst->ChgAutoSyncAttr(itemattr_bind, 1);
    const int n = src->GetBatchAttrCnt();
    const int over = n - SItemCfgInt(kItemBatchInherit, kItemBatchInheritAbradeNum);
    // The configured number is how many attributes are lost, with at least one kept: 6 attributes
    // and a loss of 2 keep 4, while 2 attributes and a loss of 2 keep 1.
    const int keep = over > 0 ? std::min(over, n) : 1;
    SRandomBatchData selection[kItemBatches];
    int selected = 0, dropped = 0;
    bool keepRest = false;
    // Passes over the slots once, dropping at random until the quota is used. With 6 filled slots
    // and 4 to keep, a slot is dropped when the draw from 6 is 4 or more; after 2 drops the rest
    // are kept, so the offer still reaches 4. A slot adds at most one entry, which keeps the
    // selection within its array.
    for (int slot = 0; slot < kItemBatches && selected < keep; ++slot) {
        const int32_t id = src->GetBatchRandomResultId(slot);
        if (id == 0) continue;
        if (!keepRest && n - keep > dropped) {
            if (SLogicRand(n) >= keep) {
                ++dropped;
                continue;
            }
        } else {
            keepRest = true;
        }
        // Only attributes of the percent subtype carry their rolled value along; the others pass
        // 0.
        const bool percent =
            SItemMgr::GetAppendAttrSubType(src->GetRandomBatchAttrType(slot, 0)) == kPercentSubType;
        selection[selected++] = {uint32_t(id), percent ? src->GetBatchRandomResultP(slot) : 0};
    }
    dst->DoBatchInherit(selection, selected, keep);
}

void SPlayerItemList::ReplyReplaceBatchInherit(uint32_t srcId, uint32_t dstId, int32_t accept) {
    SItem* src = SearchID(srcId);
    SItem* dst = SearchID(dstId);
    if (src == nullptr || dst == nullptr) return;
    // A refusal discards the offer alone; the payment and the binding of both items remain.
    if (accept == 0) return dst->ClearResetBatchData();
    // The ids arrive anew with the reply, and the items may have changed since the offer, so
    // flags, part and colour are tested again. A mismatch returns without clearing the offer.
    if (src->ChkSpecialFlag(item_sflag_inherited) || dst->ChkSpecialFlag(item_sflag_inheritsrc) ||
        src->GetDetailType() != dst->GetDetailType() || src->GetColor() != dst->GetColor())
        return;
    src->SetSpecialFlag(item_sflag_inherited, 1);
    dst->SetSpecialFlag(item_sflag_inheritsrc, 1);
    const bool on = dst->IsEnabled() != 0;
    // A worn target is switched off while its attributes are exchanged and rebuilt, then switched
    // on with the new ones.
    if (on) dst->Enable(0);
    dst->ReplaceInheritBatchData();
    dst->RefreshBatchAttrs();
    if (on) dst->Enable(1);
    dst->SyncReplaceBatchData(m_PlayerIndex, kReplaceReasonInherit);
    dst->ClearResetBatchData();
}

int32_t SPlayerItemList::GetResetAttrCost(uint32_t equipId) const {
    const SItem* equip = SearchID(equipId);
    if (equip == nullptr) return 0;
    return equip->GetTemplateLvReq() * SItemCfgInt(kItemOpCost, kItemResetAttrCfg0) +
           SItemCfgInt(kItemOpCost, kItemResetAttrCfg1);
}

int32_t SPlayerItemList::ChkResetAttr(uint32_t equipId, uint32_t valuableId) const {
    const SItem* equip = SearchID(equipId);
    const SItem* valuable = SearchID(valuableId);
    if (equip == nullptr) return kOpNoEquip;
    if (valuable == nullptr || !valuable->IsResetValuable()) return kOpNoValuable;
    // The valuable's colour and quality are upper bounds: equipment of colour 3 and level 60 needs
    // a valuable of at least colour 3 and quality 60.
    if (equip->GetColor() > valuable->GetColor() || equip->GetTemplateLvReq() > valuable->GetItemQuality())
        return kOpNoAccord;
    if (!ChkItemOpMoney(GetResetAttrCost(equipId))) return kOpLessMoney;
    if (valuable->GetResetValuableFunc() != kValuableOneBatchP) return 0;
    return equip->GetNotMaxBatchCnt() > 0 ? 0 : kOpMaxAttr;
}

int32_t SPlayerItemList::ReqResetAttr(uint32_t equipId, uint32_t valuableId) {
    if (const int32_t code = ChkResetAttr(equipId, valuableId); code != 0) return code;
    SItem* equip = SearchID(equipId);
    SItem* valuable = SearchID(valuableId);
    // Read before the valuable is taken, since the item may no longer exist when the switch below
    // needs the value.
    const int function = valuable->GetResetValuableFunc();
    if (SNpc* body = LightBody()) {
        // The status call finds its source item through this member, so it is set just before and
        // cleared just after. It must not outlast the valuable, which is removed further down.
        m_StatusSrcItem = valuable;
        if (const int32_t status = SPlayerCommonVar(kPlayerCommonEquipRevive); status > 0)
            body->AddStatusTo(body, uint32_t(status), 0, 0, kStatusPersistKeep, 0, 0);
        m_StatusSrcItem = nullptr;
    }
    // The valuable and the money go together or not at all.
    SHeldCost taken;
    if (!HoldListed(taken, valuableId, kCostReasonValuable, kDestroyReasonValuable)) return kOpNoValuable;
    if (!HoldMoney(taken, GetResetAttrCost(equipId))) {
        // The valuable was taken first, so a failed money payment has to hand it back.
        ReleaseHeld(taken, true);
        return kOpLessMoney;
    }
    // Both parts are paid; dropping the hold makes the cost final before the attributes are rolled
    // again.
    ReleaseHeld(taken, false);
    switch (function) {
        case 0:
            equip->ResetBaseAttr();
            break;
        case 1:
            equip->ResetBatchData();
            break;
        case 2:
            equip->ResetOneBatchData();
            break;
        case kValuableOneBatchP:
            equip->ResetOneBatchAttrP();
            break;
        default:
            break;
    }
    equip->ChgAutoSyncAttr(itemattr_bind, 1);
    equip->SetSpecialFlag(item_sflag_operated, 1);
    return 0;
}

// Applies a pending reset. A nonzero base accepts a reset of type 0, and 0 accepts type 1 or 2; a
// request that does not match the pending type changes nothing, so a result cannot be applied to
// the wrong set of attributes.
void SPlayerItemList::ReqReplaceAttr(uint32_t equipId, int32_t base) {
    SItem* equip = SearchID(equipId);
    SPlayer* owner = GetBelongPlayer();
    if (equip == nullptr || owner == nullptr) return;
    if (base != 0) {
        if (!equip->IsResetType(0)) return;
        equip->ReplaceBaseAttr();
    } else {
        if (!equip->IsResetType(1) && !equip->IsResetType(2)) return;
        equip->ReplaceBatchData();
        const int32_t status = SItemCfgInt(kItemOperate, kItemResetAttrBuffId);
        if (SNpc* body = owner->GetNpc(); body != nullptr && status > 0) {
            // Names the equipment as the status source for this one call; left set, it would
            // credit later statuses to this item.
            m_StatusSrcItem = equip;
            body->AddStatusTo(body, uint32_t(status), uint32_t(equip->GetBatchAttrCnt()), 0,
                              kStatusPersistKeep, 0, 0);
            m_StatusSrcItem = nullptr;
        }
    }
    // Reached by both branches once a replacement was made, so the creature list hears of base and
    // batch changes alike.
    owner->GetCreatureList().OnEquipAttrChgd(equip);
}
