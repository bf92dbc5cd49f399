// The per-item rules of use, requirements, wear and repair, expiry, discarding, price and
// stacking.
#include <cstdio>
#include <cstring>

#include "actor/zor_npc.h"
#include "actor/zor_npcset.h"
#include "actor/zor_npcstatuslist.h"
#include "actor/zor_status.h"
#include "actor/zor_statusmgr.h"
#include "db/log/zor_logicloghelper.h"
#include "item/zor_item.h"
#include "item/zor_itemcfg.h"
#include "item/zor_itemcompoundrule.h"
#include "item/zor_itemmgr.h"
#include "item/zor_itemmsg.h"
#include "item/zor_itemproto.h"
#include "map/zor_map.h"
#include "pet/zor_creature.h"
#include "pet/zor_creaturelist.h"
#include "player/zor_player.h"
#include "player/zor_playerproto.h"
#include "script/zor_scriptcallhelper.h"
#include "server/zor_logicrand.h"
#include "server/zor_servercore.h"

namespace {

// Ceiling for GetRepairPrice, which works in 64 bits and must still return an int32_t.
constexpr int32_t kPriceMax = 2147483647;
constexpr int32_t kUnpackLogReason = 218;
constexpr int32_t kSpyActionUseItem = 3;
// A bit mask tested against GetFlags(), not a bit position.
constexpr int32_t kFlagUsableWhenDead = 2;
constexpr int32_t kMapItemLimitCates = 5;
constexpr int32_t kUseTypeWithTemplate = 2;
// Compared as whole text by IsNpcTarget, so the same numbers with spaces or another layout would
// not count as an NPC target.
constexpr const char* kNpcTargetText = "-2|-2|-2|-2|-2|-2|-2|-2";
// Also compared as whole text. It lets a player through without looking at the talent, even one
// whose talent is 0.
constexpr const char* kAnyTalentText = "1,1,1,1,1,1,1,1";
constexpr int32_t kTalentTextNumbers = 8;
// Particulars of item-target items.
constexpr int32_t kTargetStatus = 0;
constexpr int32_t kTargetInlay = 1;
constexpr int32_t kTargetReslot = 2;
constexpr int32_t kTargetUninlay = 3;

// Keys of the extended item configuration's "ItemPriceParam".
constexpr int kPriceGlobal = 0;
// The colour is added to this key, so colour 2 reads key 3.
constexpr int kPriceColour0 = 1;
constexpr int kPriceUpgrade = 7;
constexpr int kPriceAttrCnt = 8;
constexpr int kPriceInlayStone = 9;
constexpr int kPriceFoster = 10;
// The detail picks the key as 11 + detail - 16, so detail 18 reads key 13.
constexpr int kPricePartValue0 = 11;  // details 16..24
constexpr int kPricePartPet0 = 20;    // details 27..30
constexpr int kPriceBaseAttr = 24;
constexpr int kPriceLevelReq0 = 25;
constexpr int kPriceLevelReq1 = 26;

// Without the extended configuration each parameter reads -1, not 0, so the formulas below still
// run but with negative factors.
float PriceParam(const SItemExCfg* cfg, int key) {
    return cfg != nullptr ? float(cfg->GetInt(kItemPriceParam, key)) : -1.0f;
}

bool ValidPlayer(int32_t index) {
    const SPlayer* player = g_Players.Get(index);
    return player != nullptr && player->IsValid();
}

// The body of a valid player, or null.
SNpc* ValidBody(int32_t index) {
    SPlayer* player = g_Players.Get(index);
    return player != nullptr && player->IsValid() ? player->GetNpc() : nullptr;
}

// What an item script answered.
enum class SScriptAnswer { kFailed, kNo, kYes };

// "ItemEnv"."<name>"(player, item, target): whether the call worked and its first result
// is non-zero (true or a number).
SScriptAnswer CallItemEnv(const char* name, int32_t player, SItem* item, uint32_t targetId) {
    // The arguments go on the stack in the order the script receives them, and a failed push gives
    // up before the call. kFailed means the script gave no answer, while kNo covers a zero result,
    // an unreadable one or none at all. ChkUse reports the two with different codes.
    IScriptEnv* env = SGetScriptEnv();
    if (env == nullptr) return SScriptAnswer::kFailed;
    SScriptCallHelper call(env, SSDataPath("ItemEnv", name), 0);
    if (!call.IsValid() || !env->PushVal(SSCRIPTOBJARG{g_Players.Get(player), "SPlayer"}) ||
        !env->PushVal(SSCRIPTOBJARG{item, "SItem"}) || !env->PushVal(targetId) || !call.DoCall())
        return SScriptAnswer::kFailed;
    uint32_t result = 0;
    const bool yes = call.GetResultNum() > 0 && env->ToVal(call.ResultIdx2StackIdx(0), result) && result != 0;
    return yes ? SScriptAnswer::kYes : SScriptAnswer::kNo;
}

}  // namespace

// Only the kind of item is judged here; the player, the expiry and the cooldown are left to
// ChkUse. Task items qualify at level 0 and with a use type other than 2.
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

// Asks for one empty cell per pack entry, whatever the entry's count and without allowing for
// merging into stacks already held. A pack of 3 entries therefore needs 3 empty cells, even if
// each would join an existing stack. An item with no entries cannot be unpacked. A non-zero notify
// tells the owner how many cells are needed.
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

// Creates a real item for each entry and hands it to the owner's bag. An entry that cannot be
// created or added is skipped and the rest go on, so true means that the unpacking ran, not that
// each entry arrived. The pack itself is not spent here; Use does that afterwards through DoUse.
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
            SItemSysLog(kSysLogItem, "%s Unpack gains item failed, item name: %s\n", owner->GetName(),
                        desc->GetName());
            continue;
        }
        item->RandomGen(0);
        SItemAddFeedback feedback;
        if (!list.Add(index, item_gain_type_unpack, &feedback)) {
            if (item->GetOwner() == player) SItemSysLog(kSysLogItem, "Rmv item failed when Unpack gains ");
            // The bag did not take this item, so it is destroyed here; otherwise it would stay
            // alive with no list holding it.
            SItemMgr::DestoryItem(index);
            continue;
        }
        // Adding may merge the new item into a stack, so the item now in the bag can differ from
        // the one created. The log, the record and the bound state below therefore work on the
        // index that the feedback names, not on the created one.
        SItem* held = SGetLiveItem(feedback.index);
        if (held == nullptr) continue;
        if (held->GetLogLevel() >= SItemCfgInt(kItemCommonVar, kItemLogLvMinKey))
            SLogicLogHelper::LogPlayerAddItem(player, feedback.index, kUnpackLogReason, 0,
                                              uint32_t(feedback.merged), desc->GetItemCount(), nullptr);
        owner->GetSpyer().RecordNamedAction(kSpyActionUseItem, kPlayerStrUseItem, held->GetName());
        held->ChgAutoSyncAttr(itemattr_bind, bound);
    }
    return true;
}

// Takes one use, trying the cheapest loss first: a use of the current unit, then a unit of the
// stack, then the whole item. With 5 uses left the item drops to 4 and the count stays. With 1 use
// left and a count of 3, the count becomes 2 and the uses are refilled. The result is false for an
// invalid player, or when the last branch finds a count other than 1, such as 0.
bool SItem::DoUse(int32_t player) {
    if (!ValidPlayer(player)) return false;
    bool left = true;
    if (m_Attrs[itemattr_usetimes] > 1) {
        ChgAutoSyncAttr(itemattr_usetimes, m_Attrs[itemattr_usetimes] - 1);
    } else if (GetMaxStackCount() == -1) {
        // never used up
    } else if (Col(kItemAttrStack) >= 1 && m_Attrs[itemattr_count] > 1) {
        ChgAutoSyncAttr(itemattr_count, m_Attrs[itemattr_count] - 1);
        // The next unit of the stack starts with its full number of uses; without this it would
        // inherit the spent counter of the unit just used up.
        ResumeUseTimes();
    } else {
        left = m_Attrs[itemattr_count] == 1;
        ChgAutoSyncAttr(itemattr_count, 0);
        ChgAutoSyncAttr(itemattr_usetimes, 0);
        // Items configured with a single use end without this message, as their count already
        // shows the loss.
        if (Col(kItemAttrUseTimes) > 1) SWorldSendItemMsg(player, kMsgLastUseSpent);
    }
    if (left && IsUsedBind()) ChgAutoSyncAttr(itemattr_bind, 1);
    return left;
}

void SItem::ResumeUseTimes() {
    ChgAutoSyncAttr(itemattr_usetimes, GetMaxUseTimes());
}

// The fostered level is added to the item's own requirement: 30 with a foster level of 5 needs a
// player of level 35. An unknown player never matches.
bool SItem::IsMatchLevelRequirement(int32_t player) const {
    SPlayer* owner = g_Players.Get(player);
    return owner != nullptr && owner->GetLevel() >= m_Attrs[itemattr_lvreq] + m_Attrs[itemattr_fosterlv];
}

bool SItem::IsMatchProfessionRequirement(int32_t player) const {
    const SPlayer* owner = g_Players.Get(player);
    return owner != nullptr && IsMatchProfRequire(owner->GetProf());
}

// A sex index of 2 fits either sex; other values must equal the player's.
bool SItem::IsMatchSexRequirement(int32_t player) const {
    const SPlayer* owner = g_Players.Get(player);
    const int sex = GetSexIdx();
    return owner != nullptr && (sex == 2 || sex == owner->GetSex());
}

// A narrower test than CanBeEquip: talent, sex and expiry are not looked at here.
bool SItem::CanBeSetup(int32_t player) const {
    return ValidPlayer(player) && IsMatchProfessionRequirement(player) && IsMatchPropertyRequirement() &&
           IsMatchLevelRequirement(player);
}

// Values out of range are ignored, not clamped: with a maximum of 100, asking for 120 leaves the
// durability as it was.
void SItem::ChgDurability(int32_t value) {
    if (value >= 0 && value <= m_Attrs[itemattr_maxdurability]) ChgAutoSyncAttr(itemattr_durability, value);
}

// Keeps durability at or below the maximum. Lowering the maximum of an 80/100 item to 60 gives
// 60/60, while raising it leaves the current durability alone. Negative values change nothing.
void SItem::ChgMaxDurability(int32_t value) {
    if (value < 0) return;
    ChgAutoSyncAttr(itemattr_maxdurability, value);
    if (m_Attrs[itemattr_durability] > value) ChgAutoSyncAttr(itemattr_durability, value);
}

// Returns the durability before the wear, not the amount lost, and does so even when nothing is
// worn. Wear stops at 0: 30 worn by 40 becomes 0 and returns 30. Items without a maximum, or
// already at 0, are left alone.
int32_t SItem::Abrade(int32_t amount) {
    const int32_t before = m_Attrs[itemattr_durability];
    if (m_Attrs[itemattr_maxdurability] >= 1 && before >= 1 && amount >= 1)
        ChgAutoSyncAttr(itemattr_durability, before > amount ? before - amount : 0);
    return before;
}

// The fraction is of the maximum, not of what is left, and costs at least 1 point: 0.01 of 50 is
// 0.5, which truncates to 0 and is raised to 1. The negated comparison also turns away a NaN,
// which a plain "fraction <= 0" would let through.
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

// Charges the missing share of the configured full price. With a price of 1000 and durability 30
// of 100, it is 1000 - 300 = 700. The kept share is truncated, so for a positive price the charge
// rounds up: 10 at 1 of 3 gives 10 - 3 = 7. A damaged item whose column is 0 still costs 1, while
// an undamaged one or a non-equipment item costs 0.
int32_t SItem::GetRepairPrice() const {
    const int64_t max = m_Attrs[itemattr_maxdurability];
    const int64_t durability = m_Attrs[itemattr_durability];
    if (GetGenre() != item_equip || max < 1 || durability < 0 || durability >= max) return 0;
    const int64_t p = Col(kItemAttrRepairPrice);
    // Multiplying before dividing keeps the precision, and the 64-bit operands keep the product
    // from overflowing.
    const int64_t price = p - p * durability / max;
    if (price > kPriceMax) return kPriceMax;
    return price == 0 ? 1 : int32_t(price);
}

// The roll is the last condition, so an item already at its configured maximum, or one that has
// reached the break limit, is refused without drawing a random number. Success restores only the
// maximum; the current durability still has to be repaired.
bool SItem::RepairMaxDurability() {
    const int32_t full = Col(kItemAttrDurability);
    if (m_Attrs[itemattr_maxdurability] == full ||
        m_Attrs[itemattr_suitbasemod] >= SItemCfgInt(kItemDurabilityVar, kItemMaxBreakCnt) ||
        SLogicRand(100) <= SItemCfgInt(kItemDurabilityVar, kItemRepairMaxDurPro))
        return false;
    ChgMaxDurability(full);
    return true;
}

bool SItem::ReduceMaxDurability() {
    if (IsBind()) return false;
    const int32_t low = SItemCfgInt(kItemDurabilityVar, kItemReduceMinPro);
    const int32_t high = SItemCfgInt(kItemDurabilityVar, kItemReduceMaxPro);
    // The random part is added only when the range is not empty, so SLogicRand is not called with
    // zero or a negative bound. If high is not above low, the share is simply low.
    const int64_t share = int64_t{low} + (high > low ? SLogicRand(high - low) : 0);
    // The share is a percentage of the configured durability, not of the present maximum, so
    // repeated losses do not shrink. With a share of 10, a column of 200 and a maximum of 150, the
    // maximum becomes 150 - 20 = 130, and ChgMaxDurability pulls the current value down if needed.
    ChgMaxDurability(int32_t(m_Attrs[itemattr_maxdurability] - share * Col(kItemAttrDurability) / 100));
    return true;
}

// An end time of 0 means the item does not expire. The comparison is strict, so the item is still
// valid during the very second of its end time.
bool SItem::IsOverdate() const {
    return m_Attrs[itemattr_overdate] != 0 && SUnixTimeStamp() > uint32_t(m_Attrs[itemattr_overdate]);
}

// Returns 0 both for an expired item and for one without an end time, so use IsOverdate to tell
// them apart. The comparison comes before the subtraction because the values are unsigned: an end
// of 100 at time 130 would otherwise wrap to a huge number.
uint32_t SItem::GetResidueTime() const {
    const uint32_t end = uint32_t(m_Attrs[itemattr_overdate]);
    const uint32_t now = SUnixTimeStamp();
    return end > now ? end - now : 0;
}

// Starts the lifetime once. As an end time already set is kept, calling this again does not
// prolong the item. A configured life below 1 second starts nothing.
void SItem::ChkItemOverdataByCfg() {
    const int32_t life = Col(kItemAttrOverdateTime);
    if (m_Attrs[itemattr_overdate] == 0 && life >= 1)
        ChgAutoSyncAttr(itemattr_overdate, int32_t(SUnixTimeStamp() + uint32_t(life)));
}

// A non-zero GetCanDiscard settles it at once. Otherwise an item without an end time is refused,
// and one with an end time can go only after expiry and only if its configuration allows that.
// This is a query with a side effect: refusals may send the owner a message, so avoid calling it
// just to probe.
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

// Multiplies percentage factors into one price factor. With a global value of 100, no fostering, a
// base value of 40, a colour value of 100 and a part value of 200, p is 2.0. Two batch attributes
// at 5 each and no upgrade points then give 1.1 * 2.0 = 2.2.
float SItem::GetComPriceParam() const {
    if (!IsValEquip()) return 0.0f;
    const SItemExCfg* cfg = SGetItemExCfg();
    const float a =
        float(m_Attrs[itemattr_fosterparam]) / 1000.0f * PriceParam(cfg, kPriceFoster) / 100.0f + 1.0f;
    float m = PriceParam(cfg, kPriceGlobal) * a / 100.0f;
    // A base value of 40 is neutral. With a parameter of 50, a value of 60 gives 1 + 50 * 20 /
    // 10000 = 1.1, and values below 40 lower the price.
    m = m * (1.0f + PriceParam(cfg, kPriceBaseAttr) * float(m_BaseRandP - 40) / 100.0f / 100.0f);
    if (m_Colour >= 0 && m_Colour < kItemColours) m = PriceParam(cfg, kPriceColour0 + m_Colour) * m / 100.0f;
    // Stays 0 for any other subtype or detail, which makes the whole factor 0 whatever the other
    // parameters are.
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

// Equipment is priced by its configured method; other items, and equipment with an unknown method,
// return the column as it stands, without stones. For method 0, a factor of 2.2, a level of 30 and
// parameters 10 and 100 give 2.2 * (300 + 100) / 100 = 8.8, truncated to 8. The level is the
// configured one, so a requirement lowered by stones does not cheapen the item.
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
    // Each stone is priced by this same method, and slots without a live item add nothing. Stones
    // worth 300 together at a parameter of 50 add 150.
    for (int i = 0; i < m_Slots.GetSlotCount(); ++i) {
        if (const SItem* stone = SGetLiveItem(m_Slots.GetInlay(i))) stones += float(stone->GetSellPrice());
    }
    return int32_t(PriceParam(cfg, kPriceInlayStone) * stones / 100.0f + base);
}

// A merged stack keeps one set of attributes, so two items that differ in any of those compared
// here must stay apart. Both must also have their full uses, as a stack has a single use counter
// and a partly used unit would be lost in it. Counts are not compared: whether the sum fits the
// stack limit is for the caller to check.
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

// Starts from the configured level, not the current attribute, so it can be called repeatedly
// without the reductions piling up. A level of 50 with stones of quality 3 and 4 gives 43, and the
// result does not fall below 1.
void SItem::RefreshLevelRequirement() {
    int32_t level = Col(kItemAttrLvReq);
    for (int i = 0; i < m_Slots.GetSlotCount(); ++i) {
        if (const SItem* stone = SGetLiveItem(m_Slots.GetInlay(i))) level -= stone->GetItemQuality();
    }
    ChgAutoSyncAttr(itemattr_lvreq, level < 1 ? 1 : level);
}

bool SItem::IsNoTarget() const {
    return m_Template.GetStr(kItemAttrTarget)[0] == '\0';
}

bool SItem::IsNpcTarget() const {
    return strcmp(m_Template.GetStr(kItemAttrTarget), kNpcTargetText) == 0;
}

// The target must first fit the item's target description, then meet the needs of this particular.
// Particulars without a case below need only the description to match.
int32_t SItem::ChkUseItemTarget(int32_t player, const SItem* target) const {
    SCompoundItemDesc desc;
    if (target == nullptr ||
        !SItemCompoundRuleHelper::ParseTargetItemDesc(m_Template.GetStr(kItemAttrTarget), desc) ||
        !SItemCompoundRuleHelper::MatchDesc(target->GetPoolIndex(), desc, 0))
        return item_string_useitem_wrongrule;
    const bool equipment = target->GetGenre() == item_equip;
    const int slots = target->m_Slots.GetSlotCount();
    const int used = target->m_Slots.CalcUsdSlotCount();
    switch (GetParticular()) {
        case kTargetInlay:
            // Inlaying needs a free slot: an item with 2 slots and 2 used is refused.
            if (!equipment || slots < 1 || used >= slots) return item_string_useitem_wrongrule;
            break;
        case kTargetReslot:
            if (!equipment) return item_string_useitem_wrongrule;
            break;
        case kTargetUninlay: {
            if (!equipment || used < 1 || used > slots) return item_string_useitem_wrongrule;
            SPlayer* user = g_Players.Get(player);
            // Each stone to be taken out needs an empty cell of its own, so 3 used slots call for
            // 3 cells.
            if (user == nullptr ||
                user->GetItemList().GetRoomSize(room_itembox, item_roomsize_emptysize) < used)
                return item_string_bagfull;
            break;
        }
        default:
            break;
    }
    return item_string_use_sucess;
}

// Tells Use whether the item should be spent. Only a failed inlay makes an otherwise valid call
// return false, so a stone that found no place is kept.
bool SItem::UseItemTarget(int32_t player, SItem* target, int32_t statusParam) {
    SNpc* body = ValidBody(player);
    if (body == nullptr || target == nullptr) return false;
    bool acted = true;
    switch (GetParticular()) {
        case kTargetStatus:
            // The status goes on the user's own body; the target item is passed along only by its
            // ID.
            if (const int32_t status = GetBasicStatusID(0); status > 0)
                body->GetStatusList().AddStatus(body->GetIndex(), uint32_t(status), m_ID, target->GetID(),
                                                uint32_t(statusParam), 0, nullptr, 0, 0, kStatusPersistKeep);
            break;
        case kTargetInlay:
            // The unit itself is spent by this use, so the bag keeps it here.
            acted = target->PlaceInlayCopy(target->GetSlots().GetIdleSlotIdx(), *this, 0);
            break;
        case kTargetReslot: {
            const char* text = m_Template.GetStr(kItemAttrInlayDesc);
            // An empty column is handed on as null, not as an empty text.
            target->RandomSlot(text[0] != '\0' ? text : nullptr);
            break;
        }
        default:
            break;
    }
    target->SyncItemInlay(player, 0);
    return acted;
}

// Decides whether a use may start, without spending the item. The order matters because the first
// failing check picks the code the player gets: body and expiry, then requirements, map, target,
// cooldown, script and status precondition. Use repeats few of these checks, so this one has to
// come first.
int32_t SItem::ChkUse(int32_t player, uint32_t targetId, int32_t statusParam) {
    SNpc* body = ValidBody(player);
    if (body == nullptr) return item_string_useitem_wrongrule;
    if (body->IsDead() && (GetFlags() & kFlagUsableWhenDead) == 0) return item_string_useitem_wrongrule;
    if (IsOverdate()) return kItemMsgExpired;
    if (!CanBeUse() || !IsMatchLevelRequirement(player) || !IsMatchProfessionRequirement(player) ||
        !IsMatchPropertyRequirement() || !IsMatchTalentRequirement(player))
        return item_string_useitem_wrongrule;
    if (const SMap* map = body->GetMap()) {
        for (int32_t i = 0; i < kMapItemLimitCates; ++i) {
            const int32_t category = map->GetItemLimitCate(i);
            if (category > 0 && IsCate(category)) return kItemMsgMapForbids;
        }
    }
    SPlayerItemList& list = g_Players.Get(player)->GetItemList();
    SNpc* targetNpc = nullptr;
    if (UseNeedTarget()) {
        if (IsNpcTarget()) {
            SNpcSet* npcs = SGetNpcSet();
            targetNpc = npcs != nullptr ? npcs->FindNpcByID(targetId) : nullptr;
            // The NPC must still exist and stand on the user's map; knowing its ID is not enough.
            if (targetNpc == nullptr || targetNpc->GetMap() == nullptr ||
                targetNpc->GetMapIdx() != body->GetMapIdx())
                return item_string_useitem_wrongrule;
        } else {
            SItemPos place;
            const SItem* target = list.SearchID(targetId);
            // The target must be worn or lie in the item box; one found in another place of the
            // list is refused.
            if (target == nullptr || !list.GetItemPos(targetId, place, nullptr) ||
                (place.pos != pos_equip && place.pos != pos_room_itembox))
                return item_string_useitem_wrongrule;
            const int32_t fits = ChkUseItemTarget(player, target);
            if (fits != item_string_use_sucess) return fits;
        }
    }
    // A negative cooldown time or group opts the item out of the shared cooldown.
    if (GetCDTime() >= 0 && GetGroup() >= 0 && list.IsGroupCoolDown(GetGroup()))
        return item_string_useitem_wrongrule;
    if (Col(kItemAttrUseType) == kUseTypeWithTemplate) return item_string_useitem_wrongrule;
    if (!IsNormalUseItem()) {
        // For these items the script's answer is final, so the status precondition below is not
        // tried.
        switch (CallItemEnv("PreUseItem", player, this, targetId)) {
            case SScriptAnswer::kYes:
                return item_string_use_sucess;
            case SScriptAnswer::kNo:
                return kItemMsgScriptRefused;
            default:
                return item_string_useitem_wrongrule;
        }
    }
    const int32_t status = GetBasicStatusID(0);
    if (status < 1) return item_string_use_sucess;
    SStatusMgr* statuses = SGetStatusMgr();
    // This status exists only to test its precondition and is not given to anybody. Once it is
    // created, each path must reach DestroyStatus, which is why the outcome is kept in result and
    // not returned early.
    SStatus* trial = statuses != nullptr ? statuses->CreateStatus(uint32_t(status), 0) : nullptr;
    if (trial == nullptr) return item_string_useitem_wrongrule;
    int32_t result = item_string_use_sucess;
    if (trial->HasPrecond() != 0) {
        // The owner and the parameter are set before the test so that it sees the same bearer as
        // the real use: the target NPC if there is one, otherwise the user.
        trial->SetOwner(targetNpc != nullptr ? targetNpc->GetIndex() : body->GetIndex());
        trial->SetIntVal(0, statusParam);
        if (trial->VarifyPrecond(body->GetIndex(), m_ID, targetId) == 0) result = kItemMsgPrecondFailed;
    }
    statuses->DestroyStatus(trial);
    return result;
}

// Takes one route only, in this order: script, pack, item target, NPC target, plain use. The
// script, item and NPC routes finish on their own, while packs and plain items go on to the shared
// ending. In each route the effect comes first and DoUse last, so a route that fails leaves the
// item unspent.
void SItem::Use(int32_t player, uint32_t targetId, int32_t statusParam) {
    SPlayer* user = g_Players.Get(player);
    SNpc* body = ValidBody(player);
    if (body == nullptr || m_Attrs[itemattr_count] <= 0) return;
    // The map is told before the outcome is known, so its handler also runs for uses that then
    // fail.
    if (SMap* map = body->GetMap()) map->OnPlayerUseMedicine(user, this);
    if (IsScriptUseItem()) {
        if (CallItemEnv("UseItem", player, this, targetId) == SScriptAnswer::kYes) DoUse(player);
        return;
    }
    const int32_t status = GetBasicStatusID(0);
    if (!m_PackItems.empty()) {
        // Checked here with a notice to the player; UnpackItem repeats the check silently, so the
        // message is not sent twice.
        if (!ChkCanUnPackItem(1)) return;
        UnpackItem();
    } else if (UseNeedTarget() && IsItemTarget()) {
        SItem* target = user->GetItemList().SearchID(targetId);
        if (target != nullptr && UseItemTarget(player, target, statusParam)) DoUse(player);
        return;
    } else if (UseNeedTarget() && IsNpcTarget()) {
        SNpcSet* npcs = SGetNpcSet();
        SNpc* target = npcs != nullptr ? npcs->FindNpcByID(targetId) : nullptr;
        if (target == nullptr || !target->IsValid()) return;
        if (status >= 1)
            target->GetStatusList().AddStatus(body->GetIndex(), uint32_t(status), m_ID, targetId,
                                              uint32_t(statusParam), 0, nullptr, 0, 0, kStatusPersistKeep);
        // The unit is spent even when the item has no status to give, as long as the target is
        // valid.
        DoUse(player);
        return;
    }
    // Reached by packs and by items without a target, so a pack can also give its user a status.
    if (status > 0)
        body->GetStatusList().AddStatus(body->GetIndex(), uint32_t(status), m_ID, 0, uint32_t(statusParam), 0,
                                        nullptr, 0, 0, kStatusPersistKeep);
    DoUse(player);
}

// The text holds one number per talent, and non-zero admits it: "1,0,0,1,0,0,0,0" admits talents 1
// and 4. Numbers missing from a shorter text stay 0 and refuse. A player without a talent passes
// only if the text is empty or all ones.
bool SItem::IsMatchTalentRequirement(int32_t player) const {
    const char* text = m_Template.GetStr(kItemAttrReqTalentSeries);
    if (text[0] == '\0' || strcmp(text, kAnyTalentText) == 0) return true;
    const SPlayer* owner = g_Players.Get(player);
    const int32_t talent = owner != nullptr ? owner->GetMainTalent() : 0;
    int v[kTalentTextNumbers] = {};
    sscanf(text, "%d,%d,%d,%d,%d,%d,%d,%d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]);
    return talent >= 1 && talent <= kTalentTextNumbers && v[talent - 1] != 0;
}

bool SItem::CanBeEquip(int32_t player) const {
    if (IsOverdate() || !ValidPlayer(player)) return false;
    // Pet equipment is judged by the current guard pet, not the player: it must exist, be unlocked
    // and reach the level. A requirement of 20 with a foster level of 5 needs a pet of level 25.
    // The player's own profession, sex and talent play no part.
    if (GetEquipSubType() == equip_sub_type_creature) {
        const SCreature* pet = g_Players.Get(player)->GetCreatureList().GetCurGuardCreture(0, 0);
        return pet != nullptr && pet->GetUnaryAttr(creature_ua_lock) < 1 &&
               pet->GetUnaryAttr(creature_ua_level) >= m_Attrs[itemattr_lvreq] + m_Attrs[itemattr_fosterlv];
    }
    return IsMatchProfessionRequirement(player) && IsMatchPropertyRequirement() &&
           IsMatchLevelRequirement(player) && IsMatchTalentRequirement(player) &&
           IsMatchSexRequirement(player);
}

// Judges the item against its present owner. Profession and property are not tested again here,
// and pet equipment skips the player's requirements altogether. An item with a maximum durability
// of 0 does not count as broken, since it has nothing to wear down.
bool SItem::IsValidEquip() const {
    if (!ValidPlayer(m_Owner)) return false;
    if (GetEquipSubType() != equip_sub_type_creature &&
        (!IsMatchSexRequirement(m_Owner) || !IsMatchTalentRequirement(m_Owner) ||
         !IsMatchLevelRequirement(m_Owner)))
        return false;
    const bool broken = m_Attrs[itemattr_maxdurability] > 0 && m_Attrs[itemattr_durability] == 0;
    return !broken && !IsOverdate();
}

int32_t SItem::GetUnBindCntLmt() const {
    return SItemCfgInt(kItemCommonVar, kItemUnbindCntLmt);
}

bool SItem::NeedTeamShare() const {
    // Compares the configured colour column, not the colour the item carries in m_Colour.
    return Col(kItemAttrColor) >= SItemCfgInt(kItemCommonVar, kItemTeamShareColor);
}
