// The item list's equipment fostering: foster part items, common foster stones and money or
// premium currency (through the cost replacement) buy a roll of the foster table's chance;
// successes are counted in task value 83 against the allowance, which premium purchases raise
// (task value 84). Called on the owning world core's thread only.
#include "actor/zor_npc.h"
#include "config/zor_tabconfig.h"
#include "db/log/zor_logicloghelper.h"
#include "item/zor_item.h"
#include "item/zor_itemcfg.h"
#include "item/zor_itemenhancecfg.h"
#include "item/zor_itemmgr.h"
#include "item/zor_itemtemplateid.h"
#include "itemlist/zor_playeritemlist.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "server/zor_logicrand.h"
#include "task/zor_playertask.h"

namespace {

constexpr uint32_t kTaskFosterCount = 83;
constexpr uint32_t kTaskFosterPurchases = 84;
// Valid modes are 0 to 2; the mode also selects a group of columns in the foster table.
constexpr int32_t kFosterModes = 3;
constexpr int32_t kFosterLevelSlack = 5;
constexpr int32_t kCostReasonFoster = 34;
constexpr int32_t kDestroyReasonFoster = 313;
constexpr int kEventFosterFailed = 315;
// The two kinds of cost that can be asked of FosterCost for a mode.
constexpr int32_t kFosterMoney = 0;
constexpr int32_t kFosterPremium = 1;

// Codes of ChkFosterEquip.
enum : int32_t {
    kFosterLessMoney = 1,
    kFosterNoEquip = 2,
    kFosterBadMode = 52,
    kFosterNoPremium = 53,
    kFosterNoMaterial = 54,
    kFosterLevelRule = 55,
    kFosterCannot = 56,
    kFosterAtCeiling = 57,
    kFosterBusy = 58
};

// Unlike the cost item parser of the price-fix code, this accepts an id of four zeros; only a null
// text or fewer than four numbers fails.
bool ParseTemplate(const char* text, SItemTemplateId& id) {
    id = {};
    return text != nullptr &&
           std::sscanf(text, "%d,%d,%d,%d", &id.genre, &id.detailType, &id.particular, &id.level) == 4;
}

// The level by which the foster table is searched. SetFosterParam stores the foster level as the
// difference between a table row's level and the template's, so a template level of 60 and a
// foster level of 10 give 70.
int32_t EffectiveLvReq(const SItem& item) {
    return item.GetTemplateLvReq() + item.GetAutoSyncAttr(itemattr_fosterlv);
}

int32_t FosterCost(int32_t mode, int32_t kind) {
    const SItemMgr* items = SGetItemMgr();
    return items != nullptr ? items->GetFosterEquipMoneyCost(mode, kind) : 0;
}

}  // namespace

int32_t SPlayerItemList::GetFosterDefaultLimit() {
    return SItemCfgInt(kItemFosterEquip, kItemDefaultFosterCnt);
}

// Purchases count from 1 and rows from 0, so after 2 purchases the allowance is in row 1. A
// purchase count of 0, or one beyond the table, gives the default allowance; -1 means there is no
// player.
int32_t SPlayerItemList::GetFosterCntLimit() const {
    SPlayer* owner = GetBelongPlayer();
    if (owner == nullptr) return -1;
    const int32_t purchases = owner->GetTask().GetTaskVal(kTaskFosterPurchases);
    const SPurchaseFosterCntCfg* table = SGetPurchaseFosterCntCfg();
    if (purchases > 0 && table != nullptr && purchases <= table->GetRowNum())
        return table->GetInt(purchases - 1, kPurchaseFosterCntLimit);
    return GetFosterDefaultLimit();
}

// The last row is the highest step that purchases can reach, whatever this player has bought so
// far.
int32_t SPlayerItemList::GetFosterTatalCntLimit() {
    const SPurchaseFosterCntCfg* table = SGetPurchaseFosterCntCfg();
    if (table == nullptr || table->GetRowNum() < 1) return -1;
    return table->GetInt(table->GetRowNum() - 1, kPurchaseFosterCntLimit);
}

int32_t SPlayerItemList::GetCurFosterCnt() const {
    SPlayer* owner = GetBelongPlayer();
    return owner != nullptr ? owner->GetTask().GetTaskVal(kTaskFosterCount) : -1;
}

// The purchase count doubles as the index of the next row to buy, so it must be below the row
// count. With 3 rows, counts 0 to 2 allow another purchase and 3 does not.
int32_t SPlayerItemList::CanAddFosterCntLimit() const {
    SPlayer* owner = GetBelongPlayer();
    const SPurchaseFosterCntCfg* table = SGetPurchaseFosterCntCfg();
    return SItemCfgInt(kItemFosterEquip, kItemAddFosterEnable) != 0 && owner != nullptr && table != nullptr &&
                   table->GetRowNum() > 0 &&
                   int64_t{owner->GetTask().GetTaskVal(kTaskFosterPurchases)} < table->GetRowNum()
               ? 1
               : 0;
}

int32_t SPlayerItemList::GetNextBuyFosterCntLimit() const {
    if (CanAddFosterCntLimit() == 0) return -1;
    // The check above has established that the player and the table exist and that the index is in
    // range, so the calls here need no tests of their own. The index is the purchase count itself,
    // one row past the one GetFosterCntLimit reads.
    return SGetPurchaseFosterCntCfg()->GetInt(GetBelongPlayer()->GetTask().GetTaskVal(kTaskFosterPurchases),
                                              kPurchaseFosterCntLimit);
}

// Reads the row of the next purchase without checking its range, so ask CanAddFosterCntLimit
// first, as ReqAddFosterCntLimit does. The result is used as a count of cost units, not as a
// premium amount.
int32_t SPlayerItemList::GetAddFosterCntLimitCost() const {
    SPlayer* owner = GetBelongPlayer();
    const SPurchaseFosterCntCfg* table = SGetPurchaseFosterCntCfg();
    if (owner == nullptr || table == nullptr) return -1;
    return table->GetInt(owner->GetTask().GetTaskVal(kTaskFosterPurchases), kPurchaseFosterIBCost);
}

int32_t SPlayerItemList::GetEquipFosterSucRand(uint32_t itemId, int32_t mode) const {
    const SItem* item = SearchID(itemId);
    const SFosterEquipCfg* table = SGetFosterEquipCfg();
    if (item == nullptr || !item->CanBeFoster() || table == nullptr || mode < 0 || mode >= kFosterModes)
        return -1;
    const int row = table->GetRowIdxByLvReq(EffectiveLvReq(*item));
    // Takes the third column of the mode's group. OnCostIBByFoster rolls against the same cell, so
    // a change to this formula must be made in both places or the chance reported will differ from
    // the one used.
    return row >= 0 ? table->GetInt(row, kFosterLowRand0 + kFosterStepsPerModel * mode + 2) : -1;
}

// Returns 0 when fostering may start, otherwise the code of the first test that fails. It takes
// nothing, so the request has to obtain the materials and the cost itself.
int32_t SPlayerItemList::ChkFosterEquip(uint32_t itemId, int32_t mode) const {
    SPlayer* owner = GetBelongPlayer();
    // m_FosterPending is set while a foster payment is out; refusing here keeps a second foster
    // from starting before the first is settled. A missing player gets the same code.
    if (owner == nullptr || m_FosterPending != 0) return kFosterBusy;
    const SItem* item = SearchID(itemId);
    if (item == nullptr) return kFosterNoEquip;
    if (mode < 0 || mode >= kFosterModes) return kFosterBadMode;
    const SFosterEquipCfg* table = SGetFosterEquipCfg();
    const int32_t lowest = table != nullptr ? table->GetMinLvLimit() : -1;
    const int32_t req = EffectiveLvReq(*item);
    // The effective level must lie from the table's lowest level up to, but not including, the
    // configured maximum. Without a table, lowest is -1 and the item is refused here.
    if (lowest < 0 || lowest > req || req >= SItemCfgInt(kItemFosterEquip, kItemFosterMaxLvLimit))
        return kFosterLevelRule;
    // An item whose foster parameter has reached its limit asks for 5 more player levels. With a
    // foster level of 10 and a level requirement of 60, the player needs level 70 below the limit
    // and 75 at it.
    const int32_t slack = item->GetAutoSyncAttr(itemattr_fosterparam) >= item->GetFosterAttrParamLimit()
                              ? kFosterLevelSlack
                              : 0;
    if (item->GetAutoSyncAttr(itemattr_fosterlv) + item->GetAutoSyncAttr(itemattr_lvreq) + slack >
        owner->GetLevel())
        return kFosterLevelRule;
    if (!item->CanBeFoster()) return kFosterCannot;
    // The allowance reached by purchases is the ceiling a foster count is held to.
    if (int64_t{owner->GetTask().GetTaskVal(kTaskFosterCount)} >= GetFosterCntLimit())
        return kFosterAtCeiling;
    if (FosterCost(mode, kFosterMoney) > GetItemboxMoney()) return kFosterLessMoney;
    // The premium figure is passed as a count of cost units, which the price-fix row then prices:
    // a figure of 5 at a row price of 10 needs 5 cost items or 50 premium.
    if (!ChkReplaceCostIB(SItemCfgInt(kItemFosterEquip, kItemFosterCostIBItem),
                          FosterCost(mode, kFosterPremium), nullptr))
        return kFosterNoPremium;
    SItemTemplateId part, stone;
    const SItemMgr* items = SGetItemMgr();
    // Locked items are not counted, so a player may own enough parts and still be told that
    // material is missing.
    if (!ParseTemplate(item->GetFosterPartItemTempID(), part) ||
        CountUnlockedItemInBox(part.genre, part.detailType, part.particular, part.level, -1) <
            item->GetFosterPartItemCostCnt())
        return kFosterNoMaterial;
    if (items == nullptr || !ParseTemplate(items->GetFosterStoneTempID(), stone) ||
        CountUnlockedItemInBox(stone.genre, stone.detailType, stone.particular, stone.level, -1) <
            item->GetFosterComItemCostCnt())
        return kFosterNoMaterial;
    return 0;
}

void SPlayerItemList::ReqFosterEquip(uint32_t itemId, int32_t mode) {
    if (ChkFosterEquip(itemId, mode) == 0) DoFosterEquipReq(itemId, mode);
}

// Holds the parts and stones, then pays. A mode with a premium cost goes through ReqReplaceCostIB,
// and the roll follows in its completion; otherwise money is taken at once and the roll follows
// directly. The mode, money and premium are tested again here, since this method does not itself
// run ChkFosterEquip.
void SPlayerItemList::DoFosterEquipReq(uint32_t itemId, int32_t mode) {
    SPlayer* owner = GetBelongPlayer();
    const SItem* item = SearchID(itemId);
    const int32_t money = FosterCost(mode, kFosterMoney);
    const int32_t premium = FosterCost(mode, kFosterPremium);
    const int32_t priceFix = SItemCfgInt(kItemFosterEquip, kItemFosterCostIBItem);
    if (owner == nullptr || item == nullptr || mode < 0 || mode >= kFosterModes ||
        money > GetItemboxMoney() || !ChkReplaceCostIB(priceFix, premium, nullptr))
        return;
    SItemTemplateId part, stone;
    const SItemMgr* items = SGetItemMgr();
    if (!ParseTemplate(item->GetFosterPartItemTempID(), part) || items == nullptr ||
        !ParseTemplate(items->GetFosterStoneTempID(), stone))
        return;
    // The what text ends in "General:", so that the genre number follows it directly in the log
    // line.
    const auto failed = [&](const char* what, const SItemTemplateId& id, int32_t count) {
        SItemSysLog(kSysLogItem, "%s%s%d Detail:%d Particular:%d Level:%d Count:%d", owner->GetRoleName(),
                    what, id.genre, id.detailType, id.particular, id.level, count);
    };
    // The materials are held until the cost is paid, and given back when it is not.
    SHeldCost materials;
    const int32_t partCount = item->GetFosterPartItemCostCnt();
    const int32_t stoneCount = item->GetFosterComItemCostCnt();
    if (partCount > 0 &&
        !HoldInItemBox(materials, part, partCount, kCostReasonFoster, kDestroyReasonFoster)) {
        failed(" foster cost partitem failed, General:", part, partCount);
        // A hold can fail after some of the items were taken, so the release is needed even though
        // this is the first material.
        return ReleaseHeld(materials, true);
    }
    if (stoneCount > 0 &&
        !HoldInItemBox(materials, stone, stoneCount, kCostReasonFoster, kDestroyReasonFoster)) {
        failed(" foster cost comitem failed, General:", stone, stoneCount);
        // By now the parts are held as well; this returns them along with any stones already
        // taken.
        return ReleaseHeld(materials, true);
    }
    if (premium > 0) {
        // Set before the request, because the completion runs inside it when cost items cover
        // everything. Setting it afterwards would leave the list busy with no answer to come.
        m_FosterPending = 1;
        // The cost replacement holds its cost items beside the materials (nothing else is held
        // while no payment is out), and gives all of them back when the payment fails.
        m_Held = std::move(materials);
        // The item id and mode travel as p4 and p5 and come back to OnCostIBByFoster.
        if (!ReqReplaceCostIB(kCostFuncFoster, priceFix, premium, int32_t(itemId), mode, mode, 0)) {
            m_FosterPending = 0;
            // Some failures in ReqReplaceCostIB return before it releases m_Held, others after.
            // Releasing again covers both, as an emptied hold gives nothing back.
            ReleaseHeld(m_Held, true);
        }
        return;
    }
    if (money > 0 && !CostItemOpMoney(money)) return ReleaseHeld(materials, true);
    // Once the money is paid the materials count as spent, so the hold is dropped without
    // returning them.
    ReleaseHeld(materials, false);
    if (money > 0) OnCostIBByFoster(itemId, mode);
}

void SPlayerItemList::SendEquipFosterResult(uint32_t ok) const {
    SSendClientCall(m_PlayerIndex, "EFResult", ok);
}

// Makes the roll once the cost is settled. The item is looked up again by id because the premium
// answer arrives later and the item may have gone by then.
void SPlayerItemList::OnCostIBByFoster(uint32_t itemId, int32_t mode) {
    // Cleared ahead of the early returns, so that a missing item or table row does not leave
    // fostering blocked.
    m_FosterPending = 0;
    SPlayer* owner = GetBelongPlayer();
    SItem* item = SearchID(itemId);
    const SFosterEquipCfg* table = SGetFosterEquipCfg();
    if (owner == nullptr || item == nullptr || mode < 0 || mode >= kFosterModes || table == nullptr) return;
    const int row = table->GetRowIdxByLvReq(EffectiveLvReq(*item));
    if (row < 0) return;
    const int32_t chance = table->GetInt(row, kFosterLowRand0 + kFosterStepsPerModel * mode + 2);
    // With a chance of 30, a draw of 29 succeeds and a draw of 30 fails. A failed roll leaves the
    // foster count and the item's binding as they were, and the materials and payment stay spent.
    if (chance <= SLogicRand(100)) {
        SendEquipFosterResult(0);
        char text[64];
        const SItemTemplateId id = item->GetTemplateId();
        std::snprintf(text, sizeof text, "exc faile,tempid = %d,%d,%d,%d", id.genre, id.detailType,
                      id.particular, id.level);
        SLogicLogHelper::LogPlayerComEvent(m_PlayerIndex, kEventFosterFailed, EffectiveLvReq(*item),
                                           uint32_t(mode), 0, text);
        return;
    }
    // The foster levels change while the item is switched off, so a worn item is not altered while
    // its effects are active.
    WithWornDisabled(*item, [&] { item->OnEquipFoster(mode, -1); });
    item->ChgAutoSyncAttr(itemattr_bind, 1);
    SPlayerTask& task = owner->GetTask();
    // Only a success reaches this line; this is the count that ChkFosterEquip holds against the
    // allowance.
    task.ChgTaskVal(kTaskFosterCount, task.GetTaskVal(kTaskFosterCount) + 1);
    SendEquipFosterResult(1);
    // The status needs both a body in the world and a configured id above 0; without either, the
    // foster still stands.
    if (SNpc* body = owner->GetNpc();
        body != nullptr && SItemCfgInt(kItemFosterEquip, kItemFosterAddBuffId) > 0)
        body->AddStatusTo(body, uint32_t(SItemCfgInt(kItemFosterEquip, kItemFosterAddBuffId)), 0, 0,
                          kStatusPersistKeep, 0, 0);
}

void SPlayerItemList::ReqAddFosterCntLimit() {
    // This test must come before the cost is read, because it is what keeps the row index within
    // the table.
    if (GetBelongPlayer() == nullptr || CanAddFosterCntLimit() == 0) return;
    const int32_t row = SItemCfgInt(kItemFosterEquip, kItemAddFosterCntIBItem);
    const int32_t count = GetAddFosterCntLimitCost();
    if (ChkReplaceCostIB(row, count, nullptr))
        ReqReplaceCostIB(kCostFuncAddFosterCnt, row, count, 0, 0, 0, 0);
}

void SPlayerItemList::OnCostIBByAddFCL() {
    SPlayer* owner = GetBelongPlayer();
    if (owner == nullptr) return;
    SPlayerTask& task = owner->GetTask();
    // Raising the purchase count is what raises the allowance: going from 0 to 1 moves
    // GetFosterCntLimit from the default to row 0.
    task.ChgTaskVal(kTaskFosterPurchases, task.GetTaskVal(kTaskFosterPurchases) + 1);
    SSendClientCall(m_PlayerIndex, "OnAddFCLSuc");
}

void SPlayerItemList::SetFosterParam(int32_t genre, int32_t detail, int32_t particular, int32_t level,
                                     int32_t value) {
    SItem* item = FindInItemBox(genre, detail, particular, level);
    const SFosterEquipCfg* table = SGetFosterEquipCfg();
    if (item == nullptr || !item->CanBeFoster()) return;
    WithWornDisabled(*item, [&] { item->ChgAutoSyncAttr(itemattr_fosterparam, value); });
    // Walks to the first row whose limit is above the value, stopping at the last row. With limits
    // 100, 200 and 300, a value of 99 gives row 0, 100 and 150 give row 1, and 500 gives row 2.
    // The walk relies on limits that rise from row to row.
    int row = 0;
    const int rows = table != nullptr ? table->GetRowNum() : 0;
    while (row + 1 < rows && table->GetInt(row, kFosterParamLimit) <= value) ++row;
    const int32_t requiredLevel = rows > 0 ? table->GetInt(row, kFosterRequireLv) : 0;
    // Stored as a difference, so that EffectiveLvReq adds the template level back and arrives at
    // the row's level.
    item->ChgAutoSyncAttr(itemattr_fosterlv, requiredLevel - item->GetTemplateLvReq());
}

void SPlayerItemList::ModFosterParam(int32_t genre, int32_t detail, int32_t particular, int32_t level,
                                     int32_t mode) {
    SItem* item = FindInItemBox(genre, detail, particular, level);
    // Here the mode goes in as the second argument, where the paid roll passes -1. No cost, chance
    // or foster count is involved.
    if (item != nullptr && item->CanBeFoster())
        WithWornDisabled(*item, [&] { item->OnEquipFoster(0, mode); });
}

template <class Change>
void SPlayerItemList::WithWornDisabled(SItem& item, Change change) {
    const bool on = item.IsEnabled() != 0;
    if (on) item.Enable(0);
    change();
    if (on && item.CanBeEquip(m_PlayerIndex)) item.Enable(1);
}
