// The smaller equipment services of SPlayerItemList (zor_playeritemlist.h): repair for money,
// renewal of an item's expiry, unbinding with unbind stones, decomposing equipment into stones
// (client family 15), reclaiming equipment for experience and sealing a pet item's pet into
// the pet collection.
#include <algorithm>
#include <cstdio>

#include "actor/zor_npc.h"
#include "actor/zor_npcstatuslist.h"
#include "db/log/zor_logicloghelper.h"
#include "db/log/zor_worldstatisticmgr.h"
#include "item/zor_item.h"
#include "item/zor_itemabradecfg.h"
#include "item/zor_itemcfg.h"
#include "item/zor_itemmgr.h"
#include "item/zor_itemmsg.h"
#include "item/zor_itemtemplateid.h"
#include "itemlist/zor_itemrequestproto.h"
#include "itemlist/zor_playeritemlist.h"
#include "pet/zor_creaturelist.h"
#include "pet/zor_creaturemgr.h"
#include "pet/zor_creaturetemplatecfg.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playerexp.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_servercore.h"
#include "task/zor_playertask.h"
#include "task/zor_taskrewardweight.h"

namespace {

// Sums of money are built in 64 bits and cut to this cap before they are narrowed to int32_t.
// ProcessDecomEquip puts the same cap on its stone count.
constexpr int64_t kMoneyMost = 2000000000;
constexpr int32_t kRepairReasonBind = 76;
constexpr int32_t kRepairReason = 23;
constexpr int32_t kStatRepairBind = 8;
constexpr int32_t kStatRepair = 9;
constexpr int kComItemEventRepair = 53;
constexpr int32_t kStatusEventRepaired = 6;
constexpr int32_t kSecondsPerDay = 86400;
constexpr int32_t kUnbindStoneGenre = 2;
constexpr int32_t kUnbindStoneParticular = 9;
constexpr int32_t kUnbindCostReason = 24;
constexpr int32_t kUnbindDestroyReason = 279;
constexpr uint32_t kUnbindSpecialFlag = 4;
constexpr int32_t kDecomposeCostReason = 33;
constexpr int32_t kEventDecompose = 314;
constexpr int32_t kReclaimCostReason = 22;
constexpr uint32_t kReclaimTaskVal = 53;
constexpr int32_t kReclaimMost = 40;
constexpr int32_t kReclaimMinLevel = 15;
constexpr int32_t kReclaimLevelSpan = 5;
constexpr int32_t kReclaimExpReason = 2202;
constexpr int32_t kSealCostReason = 35;
constexpr int32_t kSealDestroyReason = 318;
constexpr int32_t kSealHistoryUnit = 10;
constexpr int32_t kErrLessMoney = 1;
constexpr int32_t kErrNoEquip = 2;
constexpr int32_t kErrNoItem = 3;
constexpr int32_t kErrNotBound = 9;
constexpr int32_t kErrNoStone = 10;
constexpr int32_t kErrLessStones = 11;
constexpr int32_t kErrUnbindLimit = 43;
constexpr int32_t kErrNothingToGain = 51;
constexpr int32_t kReclaimNoNotify = 1;
constexpr int32_t kReclaimPlayerLevel = 2;
constexpr int32_t kReclaimNotEquip = 3;
constexpr int32_t kReclaimEquipLevel = 4;

// Equipment of sub type 1 or 4: what unbinding and reclaiming take.
bool IsWearEquip(const SItem& item) {
    const int sub = item.GetEquipSubType();
    // The genre test has to stand beside the sub type: an item of another genre is refused even if
    // its sub type reads 1 or 4.
    return item.GetGenre() == item_equip && (sub == 1 || sub == 4);
}

}  // namespace

// The price comes from the item's colour and the durability it has lost: an item at 70 of 100 is
// priced for 30 points. An index without a live item, or a price table that is not loaded, gives
// 0.
int32_t SPlayerItemList::CalcRepairMoney(int32_t poolIndex) const {
    const SItem* item = SGetLiveItem(poolIndex);
    const SItemAbradeCfg* abrade = SGetItemAbradeCfg();
    if (item == nullptr || abrade == nullptr) return 0;
    return abrade->RepairPrice(item->GetColor(), item->GetMaxDurability() - item->GetDurability());
}

int32_t SPlayerItemList::CalcRepairMoney(uint32_t itemId) const {
    const auto entry = m_Items.find(itemId);
    return entry != m_Items.end() ? CalcRepairMoney(entry->second.index) : 0;
}

int32_t SPlayerItemList::CalcRepaireAllMoney() const {
    // Parts without a live item add 0, so the loop needs no test of its own. Two prices of
    // 1500000000 would overflow an int32_t; summed in 64 bits they make 3000000000 and are
    // returned as 2000000000.
    int64_t sum = 0;
    for (int32_t part = 0; part < itempart_num; ++part) sum += CalcRepairMoney(m_Equips[part]);
    return int32_t(std::min<int64_t>(sum, kMoneyMost));
}

// The payment goes first and the durability is raised only once it went through, so a player who
// cannot pay gets a message and the item stays worn. A price of 0 or less ends the call without a
// message.
void SPlayerItemList::Repaire(uint32_t itemId) {
    SPlayer* owner = GetBelongPlayer();
    const auto entry = m_Items.find(itemId);
    if (owner == nullptr || entry == m_Items.end()) return;
    SItem* item = SGetLiveItem(entry->second.index);
    if (item == nullptr || !item->CanBeRepaired()) return;
    const int32_t money = CalcRepairMoney(entry->second.index);
    if (money <= 0) return;
    int32_t paid = 0;
    int32_t bindPaid = 0;
    // Both balances together must cover the price, and they are added in 64 bits so that two large
    // ones cannot wrap. UnionPay runs only if they do, and reports through paid and bindPaid how
    // the price was split.
    if (int64_t(money) > int64_t(GetItemboxMoney()) + GetItemboxBindMoney() ||
        !owner->UnionPay(money, kRepairReasonBind, 0, kRepairReason, 0, paid, bindPaid)) {
        SWorldSendItemMsg(m_PlayerIndex, kItemMsgNoMoney);
        return;
    }
    if (SWorldStatisticMgr* stats = SGetWorldStatistic()) {
        // The two shares go to separate statistics and a share of 0 is left out: a repair of 100
        // paid wholly with bind money touches kStatRepairBind alone.
        if (bindPaid != 0) stats->ConcurrencyComChg(kStatRepairBind, bindPaid);
        if (paid != 0) stats->ConcurrencyComChg(kStatRepair, paid);
    }
    if (item->GetLogLevel() >= SItemCfgInt(kItemCommonVar, kItemLogLvMinKey))
        SLogicLogHelper::LogPlayerComItemEvent(m_PlayerIndex, entry->second.index, kComItemEventRepair);
    item->ChgAutoSyncAttr(itemattr_durability, item->GetMaxDurability());
    // The task and the status list are told after the durability is written, so what they run
    // finds the item already repaired.
    owner->GetTask().OnPlayerRepaire(item);
    if (SNpc* body = owner->GetNpc()) body->GetStatusList().OnCommonEvent(kStatusEventRepaired, 0, 0);
    SSendClientCall(m_PlayerIndex, "RepaireSuc");
}

// method is added to kItemRenewTime0, so a value outside 0..2 would read a foreign config entry.
// The new term counts from now and not from the old expiry: with 7 configured days it ends 604800
// seconds after the call, whatever time was left.
void SPlayerItemList::DoItemRenew(uint32_t itemId, int32_t method) {
    SItem* item = SearchID(itemId);
    if (item == nullptr || method < 0 || method > 2) return;
    const int32_t days = SItemCfgInt(kItemCommonVar, kItemRenewTime0 + method);
    // A configured -1 means no expiry and is stored as 0, the value ChkSuitUpgrade reads as not
    // timed. The product needs 64 bits: 30000 days are 2592000000 seconds, more than an int32_t
    // holds.
    const int64_t expiry = days == -1 ? 0 : int64_t(SUnixTimeStamp()) + int64_t(days) * kSecondsPerDay;
    item->ChgAutoSyncAttr(itemattr_overdate, int32_t(std::min<int64_t>(std::max<int64_t>(expiry, 0), INT32_MAX)));
}

// The cost is a factor times the required level plus a base: with a factor of 200 and a base of
// 1000, a level 30 item costs 7000.
int32_t SPlayerItemList::GetUnbindCost(uint32_t itemId) const {
    const SItem* item = SearchID(itemId);
    if (item == nullptr) return 0;
    const int64_t cost = int64_t(item->GetTemplateLvReq()) * SItemCfgInt(kItemOpCost, kItemUnbindCfg0) +
                         SItemCfgInt(kItemOpCost, kItemUnbindCfg1);
    return int32_t(std::clamp<int64_t>(cost, 0, kMoneyMost));
}

int32_t SPlayerItemList::GetNeedUnBindStoneCnt(uint32_t itemId) const {
    const SItem* item = SearchID(itemId);
    if (item == nullptr || item->GetColor() < 0 || item->GetColor() > 5) return -1;
    return SItemCfgInt(kItemOpCost, kItemUnbindStoneColour0 + item->GetColor());
}

// Returns 0 or the first reason against unbinding, so the order of the tests decides which error
// is shown. It changes nothing and can be asked at any time before ReqUnBind.
int32_t SPlayerItemList::ChkUnBind(uint32_t itemId) const {
    const SItem* item = SearchID(itemId);
    if (item == nullptr) return kErrNoItem;
    if (!item->IsBind()) return kErrNotBound;
    if (!IsWearEquip(*item)) return kErrNoEquip;
    if (item->GetAutoSyncAttr(itemattr_unbindcnt) >= item->GetUnBindCntLmt()) return kErrUnbindLimit;
    // Locked stones do not count. With 3 stones needed, having 0 gives kErrNoStone and having 2
    // gives kErrLessStones.
    const int32_t stones = CountUnlockedItemInBox(kUnbindStoneGenre, -1, kUnbindStoneParticular, -1, -1);
    if (stones < 1) return kErrNoStone;
    if (stones < GetNeedUnBindStoneCnt(itemId)) return kErrLessStones;
    if (!ChkItemOpMoney(GetUnbindCost(itemId))) return kErrLessMoney;
    return 0;
}

// The stones are taken before the item is touched, so a failed removal leaves it bound. That case
// returns 0 as well; the client learns of a success from the UnBindSuc call.
int32_t SPlayerItemList::ReqUnBind(uint32_t itemId) {
    const int32_t code = ChkUnBind(itemId);
    if (code != 0) return code;
    SItem* item = SearchID(itemId);
    const int32_t cost = GetUnbindCost(itemId);
    if (!RmvInItemBox(kUnbindStoneGenre, -1, kUnbindStoneParticular, -1, GetNeedUnBindStoneCnt(itemId), -1,
                      kUnbindCostReason, kUnbindDestroyReason, 0))
        return 0;
    item->ChgAutoSyncAttr(itemattr_bind, 0);
    // ChkUnBind compares this counter with the item's limit: with a limit of 3, unbinding passes
    // while it stands at 0, 1 or 2.
    item->ChgAutoSyncAttr(itemattr_unbindcnt, item->GetAutoSyncAttr(itemattr_unbindcnt) + 1);
    item->ChgSpecialFlag(kUnbindSpecialFlag, 1);
    CostItemOpMoney(cost);
    SSendClientCall(m_PlayerIndex, "UnBindSuc");
    return 0;
}

int32_t SPlayerItemList::ChkDecomposeEquip(uint32_t itemId) const {
    const SItem* item = SearchID(itemId);
    if (item == nullptr || item->GetGenre() != item_equip) return kErrNoEquip;
    return item->GetDecomposeGainStoneCnt() == 0 ? kErrNothingToGain : 0;
}

int32_t SPlayerItemList::DoDecomposeEquip(uint32_t itemId) {
    if (ChkDecomposeEquip(itemId) != 0) return 0;
    // The gain is read before the removal, because the item may not exist afterwards. An id
    // repeated in one message gives nothing more once its item is gone, as the check above no
    // longer finds it.
    const int32_t gain = SearchID(itemId)->GetDecomposeGainStoneCnt();
    return RemoveCount(itemId, 1, kDecomposeCostReason, -1, 0) ? gain : 0;
}

// The message is one skipped byte, a 32-bit count and that many item ids. The stones of the whole
// message are summed and added in one go.
void SPlayerItemList::ProcessDecomEquip(const uint8_t* data, int32_t length) {
    SPlayer* owner = GetBelongPlayer();
    if (owner == nullptr || data == nullptr || length < int32_t(kDecomposeHead)) return;
    SByteReader in(data, size_t(length));
    in.Skip(1);
    const uint32_t n = in.U32();
    // Every announced id must be in the message: 5 + 4 n bytes, counted in 64 bits.
    if (uint64_t(length) < kDecomposeHead + uint64_t(n) * 4) return;
    int64_t stones = 0;
    // An id that cannot be decomposed adds 0 and does not stop the loop, yet it is still part of
    // the n that the client call and the log report.
    for (uint32_t i = 0; i < n; ++i) stones += DoDecomposeEquip(in.U32());
    stones = std::min<int64_t>(stones, kMoneyMost);
    if (stones >= 1) {
        SItemTemplateId gain;
        if (SItemTemplateStr2Id(SGetItemMgr() != nullptr ? SGetItemMgr()->GetFosterStoneTempID() : "", gain))
            Add(gain.genre, gain.detailType, gain.particular, gain.level, int32_t(stones), item_gain_type_decomequip,
                nullptr);
    }
    SSendClientCall(m_PlayerIndex, "DecomEquip", int32_t(n), int32_t(stones));
    char who[16];
    std::snprintf(who, sizeof who, "%u", owner->GetID());
    SLogicLogHelper::LogPlayerComEvent(m_PlayerIndex, kEventDecompose, int32_t(n), uint32_t(stones), 0, who);
}

int32_t SPlayerItemList::ChkCanReclaim(uint32_t itemId) const {
    SPlayer* owner = GetBelongPlayer();
    const auto entry = m_Items.find(itemId);
    // Equipment that is worn or lies in another room gives the same code as an unknown id.
    if (owner == nullptr || entry == m_Items.end() || entry->second.pos.pos != pos_room_itembox) return kReclaimNoNotify;
    const SItem* item = SGetLiveItem(entry->second.index);
    if (item == nullptr) return kReclaimNoNotify;
    const int32_t level = owner->GetLevel();
    if (level < kReclaimMinLevel) return kReclaimPlayerLevel;
    if (!IsWearEquip(*item)) return kReclaimNotEquip;
    const int32_t need = item->GetTemplateLvReq();
    // The window reaches five levels both ways: a level 40 player can hand in equipment that
    // requires level 35 to 45.
    if (need > level + kReclaimLevelSpan || need < level - kReclaimLevelSpan) return kReclaimEquipLevel;
    return 0;
}

// Ids are taken in unchecked and without duplicates; GainReclaimRwd tests each one when the reward
// is claimed.
void SPlayerItemList::AddtoReclaimSet(uint32_t itemId) {
    if (std::find(m_ReclaimSet.begin(), m_ReclaimSet.end(), itemId) == m_ReclaimSet.end())
        m_ReclaimSet.push_back(itemId);
}

int32_t SPlayerItemList::GetCurEquipReclaimTimes() const {
    SPlayer* owner = GetBelongPlayer();
    return owner != nullptr ? int32_t(owner->GetTask().GetTaskVal(kReclaimTaskVal)) : 0;
}

int32_t SPlayerItemList::GetReclaimTotalNum() {
    return kReclaimMost;
}

int32_t SPlayerItemList::GetReclaimExpPerEquip(int32_t colour, int32_t level) {
    const STaskRewardWeightSet* weights = SGetTaskRewardWtCfgSet();
    if (colour < 0 || colour > 5 || weights == nullptr || level < 1 || level > weights->GetRowNum()) return 0;
    // The colour picks a percentage and the level a weight, with level 1 in row 0. A weight of
    // 2000 at 150 percent gives 3000, and the division drops fractions: 33 percent of 10 is 3.
    const int64_t exp = int64_t(SItemCfgInt(kItemCommonVar, kItemReclaimProportion0 + colour)) *
                        weights->GetInt(level - 1, kTaskRwdWtItemRollback) / 100;
    return int32_t(std::clamp<int64_t>(exp, 0, INT32_MAX));
}

void SPlayerItemList::GainReclaimRwd() {
    SPlayer* owner = GetBelongPlayer();
    if (owner == nullptr) return;
    int64_t exp = 0;
    for (uint32_t id : m_ReclaimSet) {
        // The item may have moved since it was picked, so it is checked again here. The counter is
        // read anew each round because the loop raises it: with 38 reclaimed before, two more
        // items pass and the rest are skipped.
        if (ChkCanReclaim(id) != 0 || GetCurEquipReclaimTimes() >= kReclaimMost) continue;
        // The colour must be read before RemoveCount, after which the item may be gone. An item
        // that could not be removed brings no experience and does not raise the counter.
        const int32_t colour = SearchID(id)->GetColor();
        if (!RemoveCount(id, 1, kReclaimCostReason, -1, 0)) continue;
        exp += GetReclaimExpPerEquip(colour, owner->GetLevel());
        owner->GetTask().ModTaskVal(kReclaimTaskVal, 1);
    }
    // The experience is added after the loop, so a level gained from it cannot change the value of
    // items in the same claim.
    owner->GetExp().AddExp(exp, 1, kReclaimExpReason, 1);
    SSendClientCall(m_PlayerIndex, "RecRes", uint32_t(std::min<int64_t>(exp, UINT32_MAX)));
}

void SPlayerItemList::OnOpenEquipReclaim() {
    // Ids picked during an earlier opening must not be paid for in this one.
    ClearReclaimSet();
    SSendClientCall(m_PlayerIndex, "OpRec");
}

void SPlayerItemList::ReqSealCreature(uint32_t itemId, int32_t mode) {
    SPlayer* owner = GetBelongPlayer();
    const SItem* item = SearchID(itemId);
    if (owner == nullptr || item == nullptr) return;
    const int32_t t = item->GetCreatureTmpId();
    // The history must reach ten times what the pet needs: a need of 30 asks for 300. The test for
    // t below 1 comes first, as the later calls take the id as unsigned.
    if (t < 1 || owner->GetExp().GetHistroy() < kSealHistoryUnit * SCreatureMgr::GetNeedHistory(uint32_t(t))) return;
    // The seal is checked before the item goes: a collection that refuses the pet keeps the item.
    if (!SCreatureTemplateQueryer(uint32_t(t)).IsValid()) return;
    if (!RemoveCount(itemId, 1, kSealCostReason, kSealDestroyReason, 0)) return;
    // t was copied from the item before the removal; item itself must not be used any more here.
    owner->GetCreatureList().Seal(uint32_t(t), SCreatureMgr::GetCreatureType(uint32_t(t)), mode);
}
