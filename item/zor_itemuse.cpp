// The per-item rules of use, requirements, wear and repair, expiry, discarding, price and
// stacking.
#include <cstring>

#include "db/log/zor_logicloghelper.h"
#include "item/zor_item.h"
#include "item/zor_itemcfg.h"
#include "item/zor_itemmgr.h"
#include "player/zor_player.h"
#include "server/zor_logicrand.h"
#include "server/zor_servercore.h"

namespace {

constexpr int kMsgLastUseSpent = 23;
constexpr int kMsgDiscardAfterExpiry = 21;
constexpr int kMsgNeverDiscard = 22;
constexpr int32_t kPriceMax = 2147483647;
constexpr uint32_t kMsgPackNeedsCells = 157;
constexpr int32_t kUnpackLogReason = 218;
// Keys of "ItemDurabilityVar".
constexpr int kReduceMinPro = 0;
constexpr int kReduceMaxPro = 1;
constexpr int kMaxBreakCnt = 3;
constexpr int kRepairMaxDurPro = 4;

// Keys of the extended item configuration's "ItemPriceParam".
constexpr int kPriceGlobal = 0;
constexpr int kPriceColour0 = 1;
constexpr int kPriceUpgrade = 7;
constexpr int kPriceAttrCnt = 8;
constexpr int kPriceInlayStone = 9;
constexpr int kPriceFoster = 10;
constexpr int kPricePartValue0 = 11;  // details 16..24
constexpr int kPricePartPet0 = 20;    // details 27..30
constexpr int kPriceBaseAttr = 24;
constexpr int kPriceLevelReq0 = 25;
constexpr int kPriceLevelReq1 = 26;

float PriceParam(const SItemExCfg* cfg, int key) {
    return cfg != nullptr ? float(cfg->GetInt(kItemPriceParam, key)) : -1.0f;
}

bool ValidPlayer(int32_t index) {
    const SPlayer* player = g_Players.Get(index);
    return player != nullptr && player->IsValid();
}

}  // namespace

bool SItem::CanBeUse() const {
    switch (GetGenre()) {
        case item_medicine:
        case item_target:
        case item_horse:
            return true;
        case item_task:
            return GetLevel() == 0 && Col(kItemAttrUseType) != 2;
        default:
            return false;
    }
}

bool SItem::ChkCanUnPackItem(uint32_t notify) {
    SPlayer* owner = g_Players.Get(m_Owner);
    if (owner == nullptr || !owner->IsValid() || m_PackItems.empty()) return false;
    const int32_t entries = int32_t(m_PackItems.size());
    if (owner->GetItemList().GetRoomSize(room_itembox, item_roomsize_emptysize) >= entries) return true;
    if (notify != 0)
        owner->GetChater().SysMsgToPlayer(kMsgPackNeedsCells, 0, entries, 0, "", "", "", "", 0, 0, 0, 0, 0,
                                          0);
    return false;
}

bool SItem::UnpackItem() {
    SPlayer* owner = g_Players.Get(m_Owner);
    if (owner == nullptr || !owner->IsValid() || !ChkCanUnPackItem(0)) return false;
    const int32_t player = m_Owner;
    SPlayerItemList& list = owner->GetItemList();
    BeginPackItemIter();
    for (size_t n = 0; n < m_PackItems.size(); ++n) {
        const SItem* desc = NextPackItemIter();
        if (desc == nullptr) continue;
        // The description is the module's scratch item: what it says is taken at once.
        const int32_t bound = desc->GetAutoSyncAttr(itemattr_bind);
        const int32_t count = desc->GetItemCount();
        const int32_t index = SItemMgr::CreateItem(desc->GetTemplateId(), count, 0, "");
        SItem* item = SGetLiveItem(index);
        if (item == nullptr) {
            SItemSysLog(3, "%s Unpack gains item failed, item name: %s\n", owner->GetName(), desc->GetName());
            continue;
        }
        item->RandomGen(0);
        SItemAddFeedback feedback;
        if (!list.Add(index, item_gain_type_unpack, &feedback)) {
            if (item->GetOwner() == player) SItemSysLog(3, "Rmv item failed when Unpack gains ");
            SItemMgr::DestoryItem(index);
            continue;
        }
        SItem* held = SGetLiveItem(feedback.index);
        if (held == nullptr) continue;
        if (held->GetLogLevel() >= SItemCfgInt(kItemCommonVar, kItemLogLvMinKey))
            SLogicLogHelper::LogPlayerAddItem(player, feedback.index, kUnpackLogReason, 0,
                                              uint32_t(feedback.merged), desc->GetItemCount(), nullptr);
        held->ChgAutoSyncAttr(itemattr_bind, bound);
    }
    return true;
}

bool SItem::DoUse(int32_t player) {
    if (!ValidPlayer(player)) return false;
    bool left = true;
    if (m_Attrs[itemattr_usetimes] > 1) {
        ChgAutoSyncAttr(itemattr_usetimes, m_Attrs[itemattr_usetimes] - 1);
    } else if (GetMaxStackCount() == -1) {
        // never used up
    } else if (Col(kItemAttrStack) >= 1 && m_Attrs[itemattr_count] > 1) {
        ChgAutoSyncAttr(itemattr_count, m_Attrs[itemattr_count] - 1);
        ResumeUseTimes();
    } else {
        left = m_Attrs[itemattr_count] == 1;
        ChgAutoSyncAttr(itemattr_count, 0);
        ChgAutoSyncAttr(itemattr_usetimes, 0);
        if (Col(kItemAttrUseTimes) > 1) SWorldSendItemMsg(player, kMsgLastUseSpent);
    }
    if (left && IsUsedBind()) ChgAutoSyncAttr(itemattr_bind, 1);
    return left;
}

void SItem::ResumeUseTimes() {
    ChgAutoSyncAttr(itemattr_usetimes, GetMaxUseTimes());
}

bool SItem::IsMatchLevelRequirement(int32_t player) const {
    SPlayer* owner = g_Players.Get(player);
    return owner != nullptr && owner->GetLevel() >= m_Attrs[itemattr_lvreq] + m_Attrs[itemattr_fosterlv];
}

bool SItem::IsMatchProfessionRequirement(int32_t player) const {
    const SPlayer* owner = g_Players.Get(player);
    return owner != nullptr && IsMatchProfRequire(owner->GetProf());
}

bool SItem::IsMatchSexRequirement(int32_t player) const {
    const SPlayer* owner = g_Players.Get(player);
    const int sex = GetSexIdx();
    return owner != nullptr && (sex == 2 || sex == owner->GetSex());
}

bool SItem::CanBeSetup(int32_t player) const {
    return ValidPlayer(player) && IsMatchProfessionRequirement(player) && IsMatchPropertyRequirement() &&
           IsMatchLevelRequirement(player);
}

void SItem::ChgDurability(int32_t value) {
    if (value >= 0 && value <= m_Attrs[itemattr_maxdurability]) ChgAutoSyncAttr(itemattr_durability, value);
}

void SItem::ChgMaxDurability(int32_t value) {
    if (value < 0) return;
    ChgAutoSyncAttr(itemattr_maxdurability, value);
    if (m_Attrs[itemattr_durability] > value) ChgAutoSyncAttr(itemattr_durability, value);
}

int32_t SItem::Abrade(int32_t amount) {
    const int32_t before = m_Attrs[itemattr_durability];
    if (m_Attrs[itemattr_maxdurability] >= 1 && before >= 1 && amount >= 1)
        ChgAutoSyncAttr(itemattr_durability, before > amount ? before - amount : 0);
    return before;
}

int32_t SItem::Abrade(float fraction) {
    const int32_t max = m_Attrs[itemattr_maxdurability];
    if (max < 1 || m_Attrs[itemattr_durability] < 1 || !(fraction > 0.0f))
        return m_Attrs[itemattr_durability];
    const int32_t amount = int32_t(float(max) * fraction);
    return Abrade(amount < 1 ? 1 : amount);
}

bool SItem::CanBeRepaired() const {
    return GetGenre() == item_equip && m_Attrs[itemattr_durability] >= 0 &&
           m_Attrs[itemattr_durability] != m_Attrs[itemattr_maxdurability];
}

int32_t SItem::GetRepairPrice() const {
    const int64_t max = m_Attrs[itemattr_maxdurability];
    const int64_t durability = m_Attrs[itemattr_durability];
    if (GetGenre() != item_equip || max < 1 || durability < 0 || durability >= max) return 0;
    const int64_t p = Col(kItemAttrRepairPrice);
    const int64_t price = p - p * durability / max;
    if (price > kPriceMax) return kPriceMax;
    return price == 0 ? 1 : int32_t(price);
}

bool SItem::RepairMaxDurability() {
    const int32_t full = Col(kItemAttrDurability);
    if (m_Attrs[itemattr_maxdurability] == full ||
        m_Attrs[itemattr_suitbasemod] >= SItemCfgInt(kItemDurabilityVar, kMaxBreakCnt) ||
        SLogicRand(100) <= SItemCfgInt(kItemDurabilityVar, kRepairMaxDurPro))
        return false;
    ChgMaxDurability(full);
    return true;
}

bool SItem::ReduceMaxDurability() {
    if (IsBind()) return false;
    const int32_t low = SItemCfgInt(kItemDurabilityVar, kReduceMinPro);
    const int32_t high = SItemCfgInt(kItemDurabilityVar, kReduceMaxPro);
    const int64_t share = int64_t{low} + (high > low ? SLogicRand(high - low) : 0);
    ChgMaxDurability(int32_t(m_Attrs[itemattr_maxdurability] - share * Col(kItemAttrDurability) / 100));
    return true;
}

bool SItem::IsOverdate() const {
    return m_Attrs[itemattr_overdate] != 0 && SUnixTimeStamp() > uint32_t(m_Attrs[itemattr_overdate]);
}

uint32_t SItem::GetResidueTime() const {
    const uint32_t end = uint32_t(m_Attrs[itemattr_overdate]);
    const uint32_t now = SUnixTimeStamp();
    return end > now ? end - now : 0;
}

void SItem::ChkItemOverdataByCfg() {
    const int32_t life = Col(kItemAttrOverdateTime);
    if (m_Attrs[itemattr_overdate] == 0 && life >= 1)
        ChgAutoSyncAttr(itemattr_overdate, int32_t(SUnixTimeStamp() + uint32_t(life)));
}

bool SItem::CanDiscard() const {
    if (GetCanDiscard() != 0) return true;
    const bool afterExpiry = CanOverdataDiscard() != 0;
    if (m_Attrs[itemattr_overdate] == 0) {
        SWorldSendItemMsg(m_Owner, kMsgNeverDiscard);
        return false;
    }
    if (IsOverdate()) return afterExpiry;
    if (afterExpiry) SWorldSendItemMsg(m_Owner, kMsgDiscardAfterExpiry);
    return false;
}

float SItem::GetComPriceParam() const {
    if (!IsValEquip()) return 0.0f;
    const SItemExCfg* cfg = SGetItemExCfg();
    const float a =
        float(m_Attrs[itemattr_fosterparam]) / 1000.0f * PriceParam(cfg, kPriceFoster) / 100.0f + 1.0f;
    float m = PriceParam(cfg, kPriceGlobal) * a / 100.0f;
    m = m * (1.0f + PriceParam(cfg, kPriceBaseAttr) * float(m_BaseRandP - 40) / 100.0f / 100.0f);
    if (m_Colour >= 0 && m_Colour < kItemColours) m = PriceParam(cfg, kPriceColour0 + m_Colour) * m / 100.0f;
    float part = 0.0f;
    const int detail = GetDetailType();
    if (GetEquipSubType() == equip_sub_type_val && detail >= 16 && detail <= 24)
        part = PriceParam(cfg, kPricePartValue0 + detail - 16);
    else if (GetEquipSubType() == equip_sub_type_creature && detail >= 27 && detail <= 30)
        part = PriceParam(cfg, kPricePartPet0 + detail - 27);
    const float p = part * m / 100.0f;
    return (PriceParam(cfg, kPriceUpgrade) * float(m_Attrs[itemattr_totalupgradep]) / 100.0f / 100.0f + 1.0f +
            float(m_BatchCount) * PriceParam(cfg, kPriceAttrCnt) / 100.0f) *
           p;
}

int32_t SItem::GetSellPrice() const {
    const int32_t sellPrice = Col(kItemAttrSellPrice);
    if (!IsValEquip()) return sellPrice;
    const SItemExCfg* cfg = SGetItemExCfg();
    float base = 0.0f;
    switch (Col(kItemAttrPriceMethod)) {
        case 0:
            base = GetComPriceParam() *
                   (float(Col(kItemAttrLvReq)) * PriceParam(cfg, kPriceLevelReq0) +
                    PriceParam(cfg, kPriceLevelReq1)) /
                   100.0f;
            break;
        case 1:
            base = float(sellPrice) * GetComPriceParam();
            break;
        default:
            return sellPrice;
    }
    float stones = 0.0f;
    for (int i = 0; i < m_Slots.GetSlotCount(); ++i) {
        if (const SItem* stone = SGetLiveItem(m_Slots.GetInlay(i))) stones += float(stone->GetSellPrice());
    }
    return int32_t(PriceParam(cfg, kPriceInlayStone) * stones / 100.0f + base);
}

bool SItem::CanCombine(const SItem& other) const {
    // An absent activation column reads -1: no activation method either.
    return GetMaxStackCount() >= 2 && other.GetMaxStackCount() >= 2 && Col(kItemAttrActiveTypeAll) <= 0 &&
           other.Col(kItemAttrActiveTypeAll) <= 0 && m_TemplateId == other.m_TemplateId &&
           m_Attrs[itemattr_durability] == other.m_Attrs[itemattr_durability] &&
           m_Attrs[itemattr_maxdurability] == other.m_Attrs[itemattr_maxdurability] &&
           m_Attrs[itemattr_bind] == other.m_Attrs[itemattr_bind] &&
           m_Attrs[itemattr_lockcnt] == other.m_Attrs[itemattr_lockcnt] && m_Slots.GetSlotCount() == 0 &&
           other.m_Slots.GetSlotCount() == 0 && GetSellPrice() == other.GetSellPrice() &&
           m_Attrs[itemattr_upgrade] == other.m_Attrs[itemattr_upgrade] &&
           m_Attrs[itemattr_compoundflag] == other.m_Attrs[itemattr_compoundflag] &&
           m_Attrs[itemattr_overdate] == other.m_Attrs[itemattr_overdate] &&
           m_Attrs[itemattr_usetimes] == GetMaxUseTimes() &&
           other.m_Attrs[itemattr_usetimes] == m_Attrs[itemattr_usetimes] &&
           strcmp(m_PackText, other.m_PackText) == 0 &&
           ChkSpecialFlag(item_sflag_ibbuy) == other.ChkSpecialFlag(item_sflag_ibbuy) &&
           m_ActionTime == other.m_ActionTime;
}

void SItem::RefreshLevelRequirement() {
    int32_t level = Col(kItemAttrLvReq);
    for (int i = 0; i < m_Slots.GetSlotCount(); ++i) {
        if (const SItem* stone = SGetLiveItem(m_Slots.GetInlay(i))) level -= stone->GetItemQuality();
    }
    ChgAutoSyncAttr(itemattr_lvreq, level < 1 ? 1 : level);
}
