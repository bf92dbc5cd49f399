// The item list's equipment upgrade: a level's percentage raised with upgrade stones from the
// item box, many levels at once for stones, money and premium currency (rapid upgrade), one
// level after a premium payment, levels given back for bound money, the enhancement batches
// that follow the level, and the upgrade cooldown with the rate the center publishes. Called on
// the owning world core's thread only.
#include <algorithm>
#include <cstdio>

#include "actor/zor_npc.h"
#include "actor/zor_npcstatuslist.h"
#include "db/log/zor_logicloghelper.h"
#include "db/log/zor_worldstatisticmgr.h"
#include "item/zor_item.h"
#include "item/zor_itemcfg.h"
#include "item/zor_itemenhancecfg.h"
#include "item/zor_itemmgr.h"
#include "item/zor_itemmsg.h"
#include "item/zor_itemupgradecfg.h"
#include "itemlist/zor_playeritemlist.h"
#include "pet/zor_creaturelist.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "runtime/zor_time.h"
#include "server/zor_centershrdata.h"
#include "server/zor_logicrand.h"

namespace {

// Batch kUpgradeBatch0 + i is tied to the level limit read from kItemResetUpgradeLvLimit0 + i, so
// i = 0 and 1 address batches 8 and 9. Raising kUpgradeBatchLimits needs a further limit entry
// directly after the existing ones.
constexpr int kUpgradeBatch0 = 8;
constexpr int kUpgradeBatchLimits = 2;
// Items of this colour keep a batch even when OnUpgradeLvChged is asked to clear those above the
// item's level.
constexpr int32_t kColourKeepsBatches = 2;
constexpr int32_t kCostReasonUpgrade = 27;
constexpr int32_t kDestroyReasonUpgrade = 282;
constexpr int32_t kCostReasonDegrade = 72;
constexpr int32_t kStatDegradeGain = 53;
constexpr int kUpgradeStatusEvent = 0;
constexpr int kEventUpgrade = 237;
constexpr int kEventRapidUpgrade = 265;
constexpr uint32_t kRateIndexSlot = 5124;
constexpr uint32_t kRateDirectionSlot = 5125;
// Bounds the published index: kItemUpgradeRate0 + index is a config entry id, so only 0 to 4 may
// be added to it.
constexpr uint32_t kRates = 5;

// Codes of ChkUpgradeExc (the script constants item_op_errortype_...).
enum : int32_t {
    // ChkUpgradeExc returns 0 when the upgrade may go ahead, so no code here may be 0. The values
    // are shared with the client scripts and must not be renumbered.
    kUpgradeLessMoney = 1,
    kUpgradeNoEquip = 2,
    kUpgradeNoStone = 4,
    kUpgradeCannotUp = 5,
    kUpgradeLessStoneCnt = 6,
    kUpgradeLvNoAccord = 7,
    kUpgradeMaxUpLv = 8
};

uint32_t Now() {
    return uint32_t(SGetTime());
}

// A 64-bit money or premium amount the 32-bit counters can carry, else -1.
int32_t Fit32(int64_t v) {
    return v >= 0 && v <= INT32_MAX ? int32_t(v) : -1;
}

}  // namespace

// The fee grows with the item's level requirement and with the stone's quality above 1. With
// requirement 50, quality 3, factor 10 and base 100 it is 50 * (2 * 10) + 100 = 1100; a quality 1
// stone costs the base alone. An id that finds nothing gives 0, so callers look both items up
// first.
int32_t SPlayerItemList::GetUpgradeCost(uint32_t stoneId, uint32_t equipId) const {
    const SItem* stone = SearchID(stoneId);
    const SItem* equip = SearchID(equipId);
    if (stone == nullptr || equip == nullptr) return 0;
    return equip->GetTemplateLvReq() *
               ((stone->GetItemQuality() - 1) * SItemCfgInt(kItemOpCost, kItemUpgradeCostCfg0)) +
           SItemCfgInt(kItemOpCost, kItemUpgradeCostCfg1);
}

int32_t SPlayerItemList::SLogicRandUpgradePercent(int32_t stoneCount) {
    // The chance is the configured percentage per stone times the number of stones. The product is
    // formed in 64 bits so that a large count cannot overflow before the comparison.
    return int64_t{SItemCfgInt(kItemCommonVar, kItemUpgradeProCfg)} * stoneCount >= SLogicRand(100) ? 1 : 0;
}

int32_t SPlayerItemList::GetUpgradeProability(int32_t stoneCount) {
    const int64_t p = int64_t{SItemCfgInt(kItemCommonVar, kItemUpgradeProCfg)} * stoneCount;
    // Only the reported figure is clamped: 30 per stone with 4 stones gives 120 and is returned as
    // 100.
    return int32_t(std::clamp<int64_t>(p, 0, 100));
}

// Read-only test whose order decides which code is returned when several things are wrong at once.
// Money comes last because the fee depends on the stone that was found.
int32_t SPlayerItemList::ChkUpgradeExc(uint32_t equipId, int32_t genre, int32_t detail, int32_t particular,
                                       int32_t level, int32_t stoneCount) const {
    const SItem* equip = SearchID(equipId);
    if (equip == nullptr) return kUpgradeNoEquip;
    const SItem* stone = FindUnlockedInItemBox(genre, detail, particular, level, -1, 0);
    if (stone == nullptr || !stone->IsUpgradeStone()) return kUpgradeNoStone;
    if (!equip->CanbeUpgrade()) return kUpgradeCannotUp;
    if (stoneCount < 1 || CountUnlockedItemInBox(genre, detail, particular, level, -1) < stoneCount)
        return kUpgradeLessStoneCnt;
    const int32_t q = stone->GetItemQuality();
    // The stone's quality names the upgrade level it works on. An item at upgrade 3 takes
    // qualities 1 to 4, so earlier levels can still be topped up but none can be skipped.
    if (q > equip->GetUpgrade() + 1 || q > equip->GetMaxUpgradeLv()) return kUpgradeLvNoAccord;
    const SItemUpgradeRuleCfg* rules = SGetItemUpgradeRuleCfg();
    // A null rule table becomes -1 and is turned away by the next test, which is also what makes
    // the use of rules after it valid.
    const int minStones = rules != nullptr ? rules->GetMinStoneCnt(q) : -1;
    if (minStones < 1 || stoneCount < minStones) return kUpgradeLessStoneCnt;
    // The level's percentage has already reached the server's current maximum, so another stone
    // could add nothing.
    if (rules->GetSvrMaxUpgradeVal(q) <= equip->GetUpgradeLvAttrP(q)) return kUpgradeMaxUpLv;
    if (!ChkItemOpMoney(GetUpgradeCost(stone->GetID(), equipId))) return kUpgradeLessMoney;
    return 0;
}

// Returns 1 for every refusal, without the code from ChkUpgradeExc, and 0 once DoUpgradeExc has
// been called. A 0 therefore does not mean that the roll succeeded; the client learns that from
// UpgResult.
int32_t SPlayerItemList::ReqUpgradeExc(uint32_t equipId, int32_t genre, int32_t detail, int32_t particular,
                                       int32_t level, int32_t stoneCount) {
    if (ChkUpgradeExc(equipId, genre, detail, particular, level, stoneCount) != 0) return 1;
    DoUpgradeExc(equipId, genre, detail, particular, level, stoneCount);
    return 0;
}

void SPlayerItemList::OnUpgradeAttempt() {
    SPlayer* owner = GetBelongPlayer();
    SNpc* body = owner != nullptr ? owner->GetNpc() : nullptr;
    if (body == nullptr) return;
    body->GetStatusList().OnCommonEvent(kUpgradeStatusEvent, 0, 0);
    // A configured status id of 0 or less switches this buff off.
    if (const int32_t status = SPlayerCommonVar(kPlayerEnhanceBuffId); status > 0)
        body->AddStatusTo(body, uint32_t(status), 0, 0, kStatusPersistKeep, 0, 0);
}

void SPlayerItemList::AddUpgradeStatus(SItem& item, int32_t level) {
    SPlayer* owner = GetBelongPlayer();
    SNpc* body = owner != nullptr ? owner->GetNpc() : nullptr;
    const int32_t status = SItemCfgInt(kItemOperate, kItemUpgradeBuffId);
    if (body == nullptr || status <= 0) return;
    // The source item is set only for the duration of AddStatusTo and cleared straight after, so
    // the member does not keep pointing at an item that may later be destroyed.
    m_StatusSrcItem = &item;
    body->AddStatusTo(body, uint32_t(status), uint32_t(level), uint32_t(item.GetUpgrade()),
                      kStatusPersistKeep, 0, 0);
    m_StatusSrcItem = nullptr;
}

// Expects ChkUpgradeExc to have passed in the same call, since the level, cap and stone count
// rules are not tested again here. The attempt is announced before anything is taken, so it counts
// whatever the outcome.
void SPlayerItemList::DoUpgradeExc(uint32_t equipId, int32_t genre, int32_t detail, int32_t particular,
                                   int32_t level, int32_t stoneCount) {
    SPlayer* owner = GetBelongPlayer();
    if (owner == nullptr || owner->GetNpc() == nullptr) return;
    OnUpgradeAttempt();
    SItem* equip = SearchID(equipId);
    const SItem* stone = FindUnlockedInItemBox(genre, detail, particular, level, -1, 0);
    if (equip == nullptr || stone == nullptr) return;
    // Cost and quality are read while the stone is still in the box. After HoldInItemBox the stack
    // may be used up, so the stone pointer is not touched again.
    const int32_t cost = GetUpgradeCost(stone->GetID(), equipId);
    const int32_t q = stone->GetItemQuality();
    // The stones go first and the money second; money that cannot be paid gives the stones back.
    SHeldCost taken;
    if (!HoldInItemBox(taken, {genre, detail, particular, level}, stoneCount, kCostReasonUpgrade,
                       kDestroyReasonUpgrade)) {
        ReleaseHeld(taken, true);
        return;
    }
    if (!HoldMoney(taken, cost)) {
        ReleaseHeld(taken, true);
        return;
    }
    ReleaseHeld(taken, false);
    // Binding comes after payment but before the roll, so a failed attempt binds the item too.
    equip->ChgAutoSyncAttr(itemattr_bind, 1);
    if (SLogicRandUpgradePercent(stoneCount) == 0) {
        // On a failed roll the stones and money stay spent and the item's percentage is unchanged;
        // the client gets success 0 with the level that was tried.
        SendUpgradeResult(equipId, 0, 0, 0, q);
        return;
    }
    equip->UpgradeLvAttrP(q);
    equip->SetSpecialFlag(item_sflag_operated, 1);
    const SItemUpgradeRuleCfg* rules = SGetItemUpgradeRuleCfg();
    SendUpgradeResult(equipId, 1, equip->GetUpgradeLvAttrP(q),
                      rules != nullptr ? rules->GetSvrMaxUpgradeVal(q) : 0, q);
    MakeLightDirtyFlag(kLightArms);
    MakeLightDirtyFlag(kLightEquip);
    AddUpgradeStatus(*equip, q);
    // With 0 as the second argument, batches whose limit is reached are rolled and none are
    // cleared.
    OnUpgradeLvChged(equip, 0);
    owner->GetCreatureList().OnEquipAttrChgd(equip);
    SLogicLogHelper::LogPlayerComEvent(m_PlayerIndex, kEventUpgrade, level, uint32_t(stoneCount), 0, nullptr);
    if (SWorldStatisticMgr* stats = SGetWorldStatistic())
        stats->EquipEnhanceChg(equip->GetUpgrade(), owner->GetLevel(), equip->GetUpgradeLvAttrP(q));
}

void SPlayerItemList::SendUpgradeResult(uint32_t equipId, uint32_t success, int32_t percentage,
                                        int32_t serverMax, int32_t level) {
    SSendClientCall(m_PlayerIndex, "UpgResult", equipId, success, percentage, serverMax, level);
}

// ---- rapid upgrade

void SPlayerItemList::ReqRapidUpgrade(uint32_t equipId, int32_t targetLevel, int32_t perfect) {
    SPlayer* owner = GetBelongPlayer();
    SItem* equip = SearchID(equipId);
    const SItemUpgradeRuleCfg* rules = SGetItemUpgradeRuleCfg();
    if (owner == nullptr || equip == nullptr || rules == nullptr || !equip->CanbeUpgrade() ||
        equip->GetMaxUpgradeLv() < targetLevel || rules->IsUpgradeLvActive(targetLevel) == 0)
        return;
    // While a premium payment is open, m_Held and m_RapidLevels belong to it. A second request
    // would overwrite the list, so it is refused before anything is cleared.
    if (m_PendingCashOp != kCashOpNone) {
        SWorldSendItemMsg(m_PlayerIndex, item_string_op_toofast);
        return;
    }
    m_RapidLevels.clear();
    int64_t total = 0;
    if (perfect == 0) {
        if (targetLevel <= equip->GetUpgrade()) return;
        for (int32_t level = equip->GetUpgrade() + 1; level <= targetLevel; ++level) {
            // The first level that cannot be paid ends the loop, but those before it stand. An
            // item at 2 with target 5 and funds for two levels still gets 3 and 4.
            if (PayRapidUpgradeCost(equipId, level, 0, total) == 0) break;
        }
    } else {
        for (int32_t level = 1; level <= targetLevel; ++level) {
            if (rules->GetSvrMaxUpgradeVal(level) <= equip->GetUpgradeLvAttrP(level)) continue;
            // Failing to pay for a level the item already has only skips it; failing on a new one
            // stops, as levels may not be skipped. At upgrade 3, a failure at 2 moves on to 3,
            // while a failure at 4 ends the loop.
            if (PayRapidUpgradeCost(equipId, level, 1, total) == 0 && equip->GetUpgrade() < level) break;
        }
    }
    if (m_RapidLevels.empty()) return;
    // No premium is due when the box held enough stones for every listed level, so the upgrade
    // completes at once.
    if (total < 1) return DoRapidUpgrade(1, equipId, uint32_t(perfect));
    // The pending mark is set before the agent is called. If the request is refused,
    // DoRapidUpgrade with paid 0 clears it and gives the held stones and money back.
    m_PendingCashOp = kCashOpRapidUpgrade;
    if (owner->GetIBAgent().ReqRapidUpgradeOp(int32_t(total), equipId, uint32_t(perfect)) == 0)
        DoRapidUpgrade(0, equipId, uint32_t(perfect));
}

// Prices one level and holds its stones and money in m_Held. Stones missing from the box are
// charged in premium currency, which is only added to ibTotal here and paid later for all levels
// together. Returns 1 when the level was added to m_RapidLevels, else 0.
int32_t SPlayerItemList::PayRapidUpgradeCost(uint32_t equipId, int32_t level, int32_t perfect,
                                             int64_t& ibTotal) {
    const SPlayer* owner = GetBelongPlayer();
    const SItem* equip = SearchID(equipId);
    const SItemUpgradeRuleCfg* rules = SGetItemUpgradeRuleCfg();
    if (owner == nullptr || equip == nullptr || rules == nullptr) return 0;
    // Same formula as GetUpgradeCost with the level in place of the stone's quality, but in 64
    // bits because the perfect mode multiplies it further.
    int64_t money = int64_t{equip->GetTemplateLvReq()} *
                        (int64_t{SItemCfgInt(kItemOpCost, kItemUpgradeCostCfg0)} * (level - 1)) +
                    SItemCfgInt(kItemOpCost, kItemUpgradeCostCfg1);
    const STabRowQueryer goods = SPriceFixCfgQueryer(unsigned(rules->GetUpgradeGoodsId(level)));
    SItemTemplateId stone{};
    const char* text = goods.IsValid() ? goods.GetStr(kPriceFixItemTemplate) : nullptr;
    // The goods row names the stone as four comma-separated numbers; a row with fewer does not
    // identify an item and the level is refused.
    if (text == nullptr || std::sscanf(text, "%d,%d,%d,%d", &stone.genre, &stone.detailType,
                                       &stone.particular, &stone.level) != 4)
        return 0;
    const int64_t price = goods.GetInt(kPriceFixIBPrice);
    const int32_t have =
        CountUnlockedItemInBox(stone.genre, stone.detailType, stone.particular, stone.level, -1);
    int64_t need = SItemCfgInt(kItemCommonVar, kItemUpgradeMaxStone);
    if (need < 1) return 0;
    if (perfect != 0) {
        // Number of percentage steps in the level's range, both ends included: 6 to 10 gives 5.
        // Stones and money are both multiplied by it, so 20 stones become 100.
        const int64_t span =
            int64_t{rules->GetSvrMaxUpgradeVal(level)} - rules->GetSvrMinUpgradeVal(level) + 1;
        need *= span;
        money *= span;
    }
    // Only the shortfall is bought: needing 100 with 70 in the box at price 3 costs 90. Having
    // more than enough gives 0, not a credit.
    const int64_t premium = price * std::max<int64_t>(need - have, 0);
    // Bound and unbound premium currency count together, and the test below compares them with the
    // sum of this level and the earlier ones.
    const int64_t balance = int64_t{owner->GetSyncAttr(kSyncIB)} + owner->GetSyncAttr(kSyncBindIB);
    // Products are worked out in 64 bits; what the 32-bit amounts cannot carry is refused.
    if (Fit32(money) < 0 || Fit32(need) < 0 || Fit32(premium + ibTotal) < 0 || premium + ibTotal > balance ||
        !ChkItemOpMoney(int32_t(money)))
        return 0;
    const int32_t stones = int32_t(std::min<int64_t>(have, need));
    if (stones > 0 && !HoldInItemBox(m_Held, stone, stones, kCostReasonUpgrade, kDestroyReasonUpgrade)) {
        SItemSysLog(kSysLogItem, "RapidUpgrade, remove upgrade stone failed");
        return 0;
    }
    if (!HoldMoney(m_Held, int32_t(money))) {
        SItemSysLog(kSysLogItem, "RapidUpgrade, pay gold failed");
        return 0;
    }
    // Total and list change only after both holds succeeded, so a refused level is neither charged
    // in premium currency nor applied later.
    ibTotal += premium;
    m_RapidLevels.push_back(level);
    return 1;
}

// Second half of the rapid upgrade, reached directly or after the premium payment. paid 0 returns
// what is held; any other value spends it and applies the listed levels.
void SPlayerItemList::DoRapidUpgrade(uint32_t paid, uint32_t equipId, uint32_t perfect) {
    m_PendingCashOp = kCashOpNone;
    ReleaseHeld(m_Held, paid == 0);
    std::vector<int32_t> levels;
    // The list is moved out before the early returns, so that no path leaves old levels behind in
    // the member.
    levels.swap(m_RapidLevels);
    if (paid == 0) {
        SItemSysLog(kSysLogItem, "RapidUpgrade, pay IB failed");
        return;
    }
    SPlayer* owner = GetBelongPlayer();
    if (owner == nullptr || owner->GetNpc() == nullptr) return;
    OnUpgradeAttempt();
    SItem* equip = SearchID(equipId);
    if (equip == nullptr || levels.empty()) return;
    equip->ChgAutoSyncAttr(itemattr_bind, 1);
    std::vector<std::pair<int32_t, int32_t>> shown;
    int32_t key = 0;
    for (const int32_t level : levels) {
        equip->RapidUpgradeLvAttrP(level, perfect);
        for (int i = 0; i < kUpgradeBatchLimits; ++i) {
            // The limit is compared with the level being applied, because the item's own upgrade
            // is not raised until after the loop. With a limit of 5, levels 5 and 6 each roll the
            // batch, and the later roll is the one left.
            const int32_t limit = SItemCfgInt(kItemResetRandBatch, kItemResetUpgradeLvLimit0 + i);
            if (limit >= 0 && level >= limit) equip->DoRandomBatchData(kUpgradeBatch0, kUpgradeBatch0 + i);
        }
        // The client gets a flat table keyed from 1 with level and percentage in turn: levels 3
        // and 4 fill keys 1 to 4.
        shown.emplace_back(++key, level);
        shown.emplace_back(++key, equip->GetUpgradeLvAttrP(level));
    }
    const int32_t last = levels.back();
    // A perfect run may have filled only lower levels, so the item's upgrade is raised when needed
    // and never reduced.
    if (last > equip->GetUpgrade()) equip->ChgUpgrade(last);
    equip->RefreshTotalUpgradeAttrP();
    equip->SetSpecialFlag(item_sflag_operated, 1);
    SSendClientCall(m_PlayerIndex, "RapidUpSuc", equipId, SClientTable{shown});
    MakeLightDirtyFlag(kLightArms);
    MakeLightDirtyFlag(kLightEquip);
    AddUpgradeStatus(*equip, last);
    owner->GetCreatureList().OnEquipAttrChgd(equip);
    SLogicLogHelper::LogPlayerComEvent(m_PlayerIndex, kEventRapidUpgrade, last, 0, 0, equip->GetName());
    if (SWorldStatisticMgr* stats = SGetWorldStatistic())
        stats->EquipEnhanceChg(equip->GetUpgrade(), owner->GetLevel(), equip->GetUpgradeLvAttrP(last));
}

void SPlayerItemList::RobotRapidUpgrade(int32_t genre, int32_t detail, int32_t particular, int32_t level,
                                        int32_t targetLevel, int32_t perfect) {
    // The first matching item in the box is used, and ReqRapidUpgrade applies its usual checks and
    // costs.
    if (const SItem* equip = FindInItemBox(genre, detail, particular, level))
        ReqRapidUpgrade(equip->GetID(), targetLevel, perfect);
}

// Adds one level without taking stones or money itself. The result carries zeros for percentage,
// maximum and level.
void SPlayerItemList::DoUpgrade(uint32_t equipId, uint32_t, uint32_t, uint32_t) {
    SItem* equip = SearchID(equipId);
    if (equip == nullptr) return;
    equip->ModUpgrade(1);
    SendUpgradeResult(equipId, 1, 0, 0, 0);
    OnUpgradeAttempt();
}

void SPlayerItemList::ReqDegrade(uint32_t equipId, int32_t levels) {
    SPlayer* owner = GetBelongPlayer();
    SItem* equip = SearchID(equipId);
    if (owner == nullptr || equip == nullptr || !equip->CanbeUpgrade() || equip->GetUpgrade() <= 0 ||
        levels < 1)
        return;
    // A request for more levels than the item has is cut down: asking for 10 at upgrade 3 gives
    // back 3.
    const int32_t n = std::min(levels, equip->GetUpgrade());
    // The gain is worked out before the level changes, and a gain of 0 or less leaves the item as
    // it was.
    const int32_t gain = equip->GetDegradeGain(n);
    if (gain <= 0) return;
    equip->ChgUpgrade(equip->GetUpgrade() - n);
    const int32_t filtered = owner->GetAntienthral().FilterMoneyGain(gain);
    owner->BindEarn(filtered, kCostReasonDegrade, 0, 1);
    // The statistic records the gain before the owner's filter, which can differ from the amount
    // paid out.
    if (SWorldStatisticMgr* stats = SGetWorldStatistic()) stats->ConcurrencyComChg(kStatDegradeGain, gain);
}

// ---- enhancement batches

void SPlayerItemList::OnUpgradeLvChged(SItem* item, uint32_t clearBelow) {
    if (item == nullptr) return;
    for (int i = 0; i < kUpgradeBatchLimits; ++i) {
        const int32_t limit = SItemCfgInt(kItemResetRandBatch, kItemResetUpgradeLvLimit0 + i);
        // A negative limit switches the batch off, so it is neither rolled nor cleared.
        if (limit < 0) continue;
        if (limit <= item->GetUpgrade())
            item->DoRandomBatchData(kUpgradeBatch0, kUpgradeBatch0 + i);
        else if (clearBelow != 0 && item->GetColor() != kColourKeepsBatches)
            item->ClearRandomBatchData(kUpgradeBatch0 + i);
    }
}

void SPlayerItemList::RandomUpgradeBatchData() {
    BeginIter();
    while (SItem* item = NextIter(-1)) OnUpgradeLvChged(item, 0);
}

// ---- cooldown and rate

uint32_t SPlayerItemList::CDLeftTime() const {
    if (m_UpgradeCDStart == 0 || m_UpgradeCDLength == 0) return 0;
    // Computed in 64 bits so that an elapsed cooldown turns negative instead of wrapping: start
    // 1000, length 300, now 1100 leaves 200, and now 1400 gives 0.
    const int64_t left = int64_t{m_UpgradeCDStart} + m_UpgradeCDLength - Now();
    return left > 0 ? uint32_t(left) : 0;
}

bool SPlayerItemList::IsEnableUpgrade() const {
    // Time may pile up to the configured maximum: with a maximum of 600, exactly 600 seconds left
    // still allows an upgrade and 601 does not.
    return int64_t{CDLeftTime()} <= GetUpgradeMaxCDTime();
}

int32_t SPlayerItemList::GetUpgradeCDCost() const {
    const int64_t k = SItemCfgInt(kItemCommonVar, kItemUpgradeIgnoreCDIBCost);
    if (k < 1) return 0;
    // Rounds up, so a started block of k seconds costs a full unit: k = 60 with 61 seconds left
    // gives 120 / 60 = 2, and no time left gives 59 / 60 = 0.
    return int32_t((k + CDLeftTime() - 1) / k);
}

int32_t SPlayerItemList::GetUpgradeMaxCDTime() {
    return SItemCfgInt(kItemCommonVar, kItemUpgradeCDMaxTime);
}

int32_t SPlayerItemList::GetUpgradeOnceTime() {
    return SItemCfgInt(kItemCommonVar, kItemUpgradeCDTime);
}

int32_t SPlayerItemList::GetUpgradeStoneMaxCnt() {
    return SItemCfgInt(kItemCommonVar, kItemUpgradeMaxStone);
}

// A nonzero restart begins a new cooldown of one step. Otherwise a step is added to the running
// one, whose start stays in place; with steps of 60, two calls in a row make 120 seconds from the
// first.
void SPlayerItemList::CDUpgrade(int32_t restart) {
    const uint32_t step = uint32_t(std::max(GetUpgradeOnceTime(), 0));
    if (restart != 0) {
        m_UpgradeCDStart = Now();
        m_UpgradeCDLength = step;
    } else {
        if (m_UpgradeCDStart == 0 || m_UpgradeCDLength == 0) m_UpgradeCDStart = Now();
        m_UpgradeCDLength += step;
    }
    SendUpgradeCD();
}

void SPlayerItemList::RolbackUpgradeCD(uint32_t start) {
    // Only the start is put back; the length stays as it is, so the time left moves with the
    // start.
    m_UpgradeCDStart = start;
    SendUpgradeCD();
}

void SPlayerItemList::SendUpgradeCD() {
    // Unlike CDLeftTime this is not cut off at 0, so the client can receive a negative value once
    // the time has passed.
    const int64_t left =
        m_UpgradeCDStart != 0 ? int64_t{m_UpgradeCDLength} - (int64_t{Now()} - m_UpgradeCDStart) : 0;
    SSendClientCall(m_PlayerIndex, "UpgCD", int32_t(std::clamp<int64_t>(left, INT32_MIN, INT32_MAX)));
}

// Sends the values last stored by ChkUpgradeRefresh without reading the center's data again.
void SPlayerItemList::SendUpgradeProbChg() {
    SSendClientCall(m_PlayerIndex, "UpgSync", m_SentUpgradeRate, m_SentRateDirection);
}

void SPlayerItemList::ChkUpgradeRefresh() {
    const uint32_t index = uint32_t(SGetCenterComShrData(kRateIndexSlot));
    if (index >= kRates) return;
    const int32_t rate = SItemCfgInt(kItemCommonVar, kItemUpgradeRate0 + int(index));
    const uint32_t direction = uint32_t(SGetCenterComShrData(kRateDirectionSlot));
    // The stored pair is what the client was last told, so repeated calls send nothing until the
    // rate or its direction changes.
    if (rate != m_SentUpgradeRate || direction != m_SentRateDirection) {
        m_SentUpgradeRate = rate;
        m_SentRateDirection = direction;
        SendUpgradeProbChg();
    }
    // Zeroing the start makes this test fail next time, so the end of a cooldown is reported once,
    // with 0 seconds left.
    if (m_UpgradeCDStart != 0 && int64_t{Now()} - m_UpgradeCDStart >= m_UpgradeCDLength) {
        m_UpgradeCDStart = 0;
        m_UpgradeCDLength = 0;
        SendUpgradeCD();
    }
}
