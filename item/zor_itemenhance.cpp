// Enhancement on the item: its level, the percentage rolled for each level reached and their
// total, the limits and prices the enhancement rules give, and passing the enhancement on to
// another equipment. Called on the owning world core's thread.
#include <cstdint>

#include "actor/zor_npc.h"
#include "actor/zor_npcstatuslist.h"
#include "item/zor_item.h"
#include "item/zor_itemcfg.h"
#include "item/zor_itemtemplatemgr.h"
#include "item/zor_itemupgradecfg.h"
#include "itemlist/zor_playeritemlist.h"
#include "player/zor_player.h"
#include "server/zor_centershrdata.h"
#include "server/zor_logicrand.h"

namespace {

constexpr uint32_t kStatusPerfectUpgrade = 4539;
constexpr int kSharedUpgradeBonus = 18;  // shared task value level + 18 raises level's minimum
// "ItemCommonVar" keys.
constexpr int kItemUpgradeLvRate = 21;
constexpr int kItemUpgradeFullIBCost = 30;
constexpr int kItemDegradeP = 37;
constexpr int kActiveTypeUpgrade = 2;
constexpr int kActiveTypeFeed = 1;
constexpr int kCompoundFailed = 1;
constexpr int kCompoundLessInheritUpgrade = 16;

// A missing player and an invalid one both come back as null, so callers need a single test.
SPlayer* ValidOwner(int32_t index) {
    SPlayer* owner = g_Players.Get(index);
    return owner != nullptr && owner->IsValid() ? owner : nullptr;
}

// The lowest roll of a level: the rule's server minimum plus its shared bonus, within 0..max.
int32_t LowRoll(int level, int32_t min, int32_t max) {
    // The shared value is read at level + 18, so level 3 reads value 21. With min 40 and max 100,
    // a shared bonus of 15 gives a low of 55, while a bonus of 70 gives 110 and is cut to 100. The
    // sum is formed in 64 bits, so a large bonus cannot wrap before the cut.
    const int64_t low = int64_t(SGetGlobalTaskShrData(uint32_t(level + kSharedUpgradeBonus))) + min;
    return low < 0 ? 0 : (low >= max ? max : int32_t(low));
}

// Both server bounds of a level, false without a rule table or for a level it lacks.
bool RollBounds(int level, int32_t& min, int32_t& max) {
    const SItemUpgradeRuleCfg* rules = SGetItemUpgradeRuleCfg();
    if (rules == nullptr || !rules->IsValidLv(level)) return false;
    min = rules->GetSvrMinUpgradeVal(level);
    max = rules->GetSvrMaxUpgradeVal(level);
    // Refusing a negative maximum keeps LowRoll's result at or below max, so the span max + 1 -
    // low that the rolls use is at least 1.
    return max >= 0;
}

}  // namespace

void SItem::ChgUpgrade(int32_t level) {
    if (level == m_Attrs[itemattr_upgrade]) return;
    m_Attrs[itemattr_upgrade] = level;
    SyncAttribute(itemattr_upgrade, level);
}

void SItem::ChgUpgradeLvAttrP(int level, int32_t value) {
    if (!IsUpgradeLevel(level)) return;
    // Levels count from 1 while their attributes start at itemattr_upgradelvp_begin, hence the -
    // 1: level 1 lands on the first attribute. The total is then summed anew, so it needs no
    // difference from the old value.
    ChgAutoSyncAttr(itemattr_upgradelvp_begin - 1 + level, value);
    RefreshTotalUpgradeAttrP();
}

void SItem::UpgradeLvAttrP(int level) {
    int32_t min = 0;
    int32_t max = 0;
    if (!IsUpgradeLevel(level) || !RollBounds(level, min, max)) return;
    // The level is only ever raised here: rolling level 3 again on an item at level 5 leaves it at
    // 5 and replaces just that level's percentage.
    if (GetUpgrade() < level) ChgUpgrade(level);
    const int32_t low = LowRoll(level, min, max);
    // The span counts both ends, so low 40 and max 100 pass 61 to the draw.
    const int32_t value = low + SLogicRand(max + 1 - low);
    if (value == max) {
        if (SPlayer* owner = ValidOwner(m_Owner)) {
            if (SNpc* body = owner->GetNpc())
                body->AddStatusTo(body, kStatusPerfectUpgrade, 0, 0, kStatusPersistKeep, 0, 0);
        }
    }
    ChgUpgradeLvAttrP(level, value);
}

// Writes one level's percentage without calling ChgUpgrade or RefreshTotalUpgradeAttrP, so a
// caller has to bring the level and the total into line afterwards. A non-zero full sets low to
// max, which shrinks the span to 1.
void SItem::RapidUpgradeLvAttrP(int level, uint32_t full) {
    int32_t min = 0;
    int32_t max = 0;
    if (!IsUpgradeLevel(level) || !RollBounds(level, min, max)) return;
    const int32_t low = full != 0 ? max : LowRoll(level, min, max);
    ChgAutoSyncAttr(itemattr_upgradelvp_begin - 1 + level, low + SLogicRand(max + 1 - low));
}

void SItem::RefreshTotalUpgradeAttrP() {
    int32_t sum = 0;
    // Every level's attribute counts, even those above the current upgrade level. A level that is
    // given up must therefore be set to 0, as Inherit does for its source.
    for (int a = itemattr_upgradelvp_begin; a <= itemattr_upgradelvp_end; ++a) sum += m_Attrs[a];
    ChgTotalUpgradeLvAttrP(sum);
}

void SItem::SetTotalUpgradeLvAttrP(int32_t total) {
    const bool on = IsEnabled() != 0;
    // A worn item has added values that depend on this total, and switching off works them out
    // again to subtract them. It must happen while the old total still stands: a value of 200 worn
    // at 10 percent added 20 of bonus, and taking it off at 15 percent would subtract 30.
    if (on) Enable(0);
    m_Attrs[itemattr_totalupgradep] = total;
    if (on) Enable(1);
}

void SItem::ChgTotalUpgradeLvAttrP(int32_t total) {
    // An unchanged total returns early, which spares a worn item the switch off and on.
    if (total == m_Attrs[itemattr_totalupgradep]) return;
    SetTotalUpgradeLvAttrP(total);
    SyncAttribute(itemattr_totalupgradep, total);
}

int32_t SItem::GetMaxTotalUpgradeLvAttrP() const {
    const SItemUpgradeRuleCfg* rules = SGetItemUpgradeRuleCfg();
    int32_t sum = 0;
    for (int level = 1; rules != nullptr && level <= GetUpgrade() && level <= kItemUpgradeLevels; ++level)
        sum += rules->GetSvrMaxUpgradeVal(level);
    return sum;
}

int SItem::GetMaxUpgradeLv() const {
    const SItemUpgradeRuleCfg* rules = SGetItemUpgradeRuleCfg();
    if (rules == nullptr) return 0;
    const int32_t requirement = Col(kItemAttrLvReq);
    int level = 0;
    while (level < kItemUpgradeLevels) {
        // The walk stops at the first level whose need is negative or above the item's own level
        // requirement. With needs of 10, 30 and 60, a requirement of 50 gives 2.
        const int need = rules->GetNeedLv(level + 1);
        if (need < 0 || need > requirement) break;
        ++level;
    }
    return level;
}

bool SItem::ChkUpgradeNeelLv() const {
    const SItemUpgradeRuleCfg* rules = SGetItemUpgradeRuleCfg();
    return rules != nullptr && GetUpgrade() < kItemUpgradeLevels &&
           Col(kItemAttrLvReq) >= rules->GetNeedLv(GetUpgrade() + 1);
}

int32_t SItem::GetUpgradeLvNeed() const {
    const int32_t rate = SItemCfgInt(kItemCommonVar, kItemUpgradeLvRate);
    // A rate below 1 counts as 1, which keeps the division valid. With rate 5, upgrades 0 to 4
    // need 1 and upgrades 5 to 9 need 2.
    const int32_t r = rate < 1 ? 1 : rate;
    return (GetUpgrade() + r) / r;
}

int32_t SItem::GetUpgradeCost() const {
    const SItemUpgradeLvWeightCfg* weights = SGetItemUpgradeLvWeightCfg();
    const SItemUpgradeCostBaseCfg* bases = SGetItemUpgradeCostBaseCfg();
    const int next = GetUpgrade() + 1;
    // Returns 0 when a table is missing or the next level has no weight, so 0 does not tell a
    // caller that the upgrade is free.
    if (weights == nullptr || bases == nullptr || !weights->IsValidLv(next)) return 0;
    return int32_t(int64_t(bases->GetBaseCost(GetDetailType(), m_Colour)) * weights->GetLvWeight(next));
}

int32_t SItem::GetDegradeGain(int levels) const {
    const SItemUpgradeLvWeightCfg* weights = SGetItemUpgradeLvWeightCfg();
    const SItemUpgradeCostBaseCfg* bases = SGetItemUpgradeCostBaseCfg();
    if (weights == nullptr || bases == nullptr) return 0;
    const int64_t percent = SItemCfgInt(kItemCommonVar, kItemDegradeP);
    const int64_t base = bases->GetBaseCost(GetDetailType(), m_Colour);
    int64_t gain = 0;
    for (int i = 0; i < levels; ++i) {
        const int level = GetUpgrade() - i;
        if (!weights->IsValidLv(level)) break;
        // Levels are given back from the top down, and each is rounded separately. With base 5 and
        // 50 percent, weights 5 and 3 give 12 + 7 = 19, where a single division would give 20.
        gain += weights->GetLvWeight(level) * base * percent / 100;
    }
    return gain > INT32_MAX ? INT32_MAX : (gain < INT32_MIN ? INT32_MIN : int32_t(gain));
}

int32_t SItem::GetFullProbCostIB() const {
    return SItemCfgInt(kItemCommonVar, kItemUpgradeFullIBCost);
}

bool SItem::CanbeUpgrade() const {
    const int sub = GetEquipSubType();
    return (sub == equip_sub_type_val || sub == equip_sub_type_creature) &&
           Col(kItemAttrActiveTypeAll) == kActiveTypeUpgrade;
}

bool SItem::CanbeFeed() const {
    return GetGenre() == item_stone && Col(kItemAttrActiveTypeAll) == kActiveTypeFeed;
}

int SItem::Inherit(int32_t receiver, uint32_t noLoss) {
    // All refusals come before the first write, so a non-zero return leaves both items as they
    // were.
    SItem* target = SGetLiveItem(receiver);
    if (target == nullptr || target == this || GetGenre() != item_equip || target->GetGenre() != item_equip)
        return kCompoundFailed;
    // Without a valid owner nothing moves: the receiver would gain while the source kept all.
    SPlayer* owner = ValidOwner(m_Owner);
    const SItemUpgradeRuleCfg* rules = SGetItemUpgradeRuleCfg();
    if (owner == nullptr || rules == nullptr ||
        GetUpgrade() < SItemCfgInt(kItemCommonVar, kItemInheritMinUpLv) || target->GetUpgrade() > 0)
        return kCompoundFailed;
    const int level = GetUpgrade() > kItemUpgradeLevels ? kItemUpgradeLevels : GetUpgrade();
    const int loss = noLoss != 0 ? 0 : rules->GetInheritLossLv(level);
    int reached = level - loss;
    if (reached < 0) return kCompoundLessInheritUpgrade;
    const int cap = target->GetMaxUpgradeLv();
    // The receiver's own limit applies after the loss: level 8 with a loss of 3 leaves 5, and a
    // receiver that can hold only 4 gets 4.
    reached = reached < cap ? reached : cap;
    // The percentages must be copied before the source's are cleared below.
    for (int l = 1; l <= reached; ++l) target->ChgUpgradeLvAttrP(l, GetUpgradeLvAttrP(l));
    target->ChgUpgrade(reached);
    SPlayerItemList& list = owner->GetItemList();
    list.OnUpgradeLvChged(target, 1);
    // These writes bypass ChgUpgradeLvAttrP, so a worn source is not switched off and on for each
    // level; the one refresh at the end brings its total down.
    for (int l = 1; l <= level; ++l) ChgAutoSyncAttr(itemattr_upgradelvp_begin - 1 + l, 0);
    ChgUpgrade(0);
    list.OnUpgradeLvChged(this, 1);
    RefreshTotalUpgradeAttrP();
    return 0;
}
