// Mount growth: life, feeding, experience and levels, revival, renaming and release.
#include <algorithm>
#include <cstring>

#include "actor/zor_npc.h"
#include "db/log/zor_logicloghelper.h"
#include "db/log/zor_worldstatisticmgr.h"
#include "item/zor_itemcfg.h"
#include "item/zor_itemmgr.h"
#include "item/zor_itemtemplateid.h"
#include "itemlist/zor_playeritemlist.h"
#include "pet/zor_ride.h"
#include "pet/zor_ridecfg.h"
#include "pet/zor_rideevolutioncfg.h"
#include "pet/zor_ridelist.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "player/zor_playerproto.h"
#include "player/zor_playerset.h"
#include "player/zor_wplayerdbmgr.h"
#include "server/zor_logicrand.h"
#include "server/zor_textfilter.h"

namespace {

// The two pay reasons also label the refund when GiveBack returns what Pay took.
constexpr int32_t kPayReasonFeed = 158;
constexpr int32_t kRmvReasonFood = 160;
constexpr int32_t kPayReasonRevive = 157;
constexpr int32_t kRmvReasonRevive = 161;
constexpr int32_t kStatMoneySpent = 36;
constexpr uint32_t kStatusFeedSuccess = 2409;
constexpr int32_t kLogReasonRelease = 214;
constexpr int32_t kLogReasonRevive = 215;
constexpr int32_t kLogReasonFeed = 216;
constexpr int32_t kAddReasonRelease = 25;
constexpr int32_t kLogItemRelease = 321;

// The item template of an item setting text; false when the text does not parse.
bool ItemSetting(int key, SItemTemplateId& id) {
    const SItemCfg* cfg = SGetItemCfg();
    return cfg != nullptr && SItemTemplateStr2Id(cfg->GetStr(kItemStrVar, key), id);
}

int32_t CountInBox(SPlayer& player, const SItemTemplateId& id) {
    return player.GetItemList().CountItemInBox(id.genre, id.detailType, id.particular, id.level);
}

// Gives back what a request took before a later take failed.
void GiveBack(SPlayer& player, int32_t money, int32_t reason, const SItemTemplateId* item) {
    // A cost of 0 skips Earn, and a null item means that only money had been taken. One piece goes
    // back because a request takes a single piece of each item.
    if (money > 0) player.Earn(money, reason, 0, 0);
    if (item != nullptr)
        player.SysAddItem(item->genre, item->detailType, item->particular, item->level, 1, reason, reason, 0,
                          0, 0, 0, -1, -1, -1);
}

void CountSpent(int32_t cost) {
    if (SWorldStatisticMgr* stat = SGetWorldStatistic()) stat->ConcurrencyComChg(kStatMoneySpent, cost);
}

}  // namespace

// ---- life

void SRide::ModLife(int32_t delta) {
    // Adds in 64 bits so that a large delta can't wrap before the clamp. Life 90 with a limit of
    // 100 and a delta of 30 ends at 100. The inner max keeps the upper bound from falling below 0,
    // which std::clamp needs for its bounds to be in order.
    const int64_t life = int64_t(m_Unary[ride_ua_life]) + delta;
    SetUnaryAttr(ride_ua_life,
                 int32_t(std::clamp<int64_t>(life, 0, std::max(0, GetCompoundAttr(ride_ca_lifelimit)))), 1);
}

// Moves only the append part of the life limit, saturated to 32 bits; the whole limit is read back
// afterwards because it is the compound of all its parts.
void SRide::ModLifeUpLimit(int32_t delta) {
    const int32_t append = m_Compound[ride_ca_lifelimit].Get(compound_append_idx);
    SetCompoundAttr(ride_ca_lifelimit, compound_append_idx, SSaturate32(int64_t(append) + delta));
    const int32_t limit = GetCompoundAttr(ride_ca_lifelimit);
    if (int64_t(limit) < int64_t(m_Unary[ride_ua_life]) + delta) SetUnaryAttr(ride_ua_life, limit, 1);
}

// ---- feeding

int32_t SRide::GetFeedLvLimit() const {
    // Without a table this is -1, which makes Feed refuse, since no level from 0 up lies below it.
    return SRideEvolInt(GetEvolNum(), kRideEvolFeedLvLimit);
}

// Past failures at this level raise the chance by up to 10 points in proportion to the level's
// failure maximum: 3 failures of 5 add 3 * 10 / 5 = 6, and 5 of 5 add 10. A maximum below 1 adds
// nothing and so avoids the division.
int32_t SRide::GetFeedSucExtraRate() const {
    const int32_t lv = m_Unary[ride_ua_feedlv];
    const int32_t max = SRideFeedInt(lv, kRideFeedFailedMax);
    return max >= 1 ? m_Unary[ride_ua_feedfail] * 10 / max : 0;
}

int32_t SRide::GetFeedSucRate() const {
    return SRideFeedInt(m_Unary[ride_ua_feedlv], kRideFeedSucRate) + GetFeedSucExtraRate();
}

// Tests level, money and food before taking anything, then takes the money first and the food
// second. A return of 1 means that an attempt was paid for, not that the level rose; that is what
// success tells. Both outputs are cleared first, so they are also valid on a refusal.
int32_t SRide::Feed(int32_t& success, int32_t& figureChanged) {
    success = 0;
    figureChanged = 0;
    SPlayer* player = Owner();
    const int32_t lv = m_Unary[ride_ua_feedlv];
    if (player == nullptr || lv >= GetFeedLvLimit()) return 0;
    const int32_t cost = SRideFeedInt(lv, kRideFeedMoneyCost);
    if (cost < 0 || cost > player->GetItemList().GetItemboxMoney()) return 0;
    SItemTemplateId food;
    if (!ItemSetting(kItemRideFeedItem, food) || CountInBox(*player, food) < 1) return 0;
    if (!player->Pay(cost, kPayReasonFeed, 0)) return 0;
    if (!player->SysRmvItem(food.genre, food.detailType, food.particular, food.level, 1, kRmvReasonFood, 0)) {
        // The money is already gone here, so it has to go back before the request is refused.
        GiveBack(*player, cost, kPayReasonFeed, nullptr);
        return 0;
    }
    // Counted only once both takes have succeeded, so a refunded request doesn't enter the
    // statistic.
    CountSpent(cost);
    // Read before the level or the failure count changes, because the rate is worked out from
    // both.
    const int32_t rate = GetFeedSucRate();
    const int32_t failMax = SRideFeedInt(lv, kRideFeedFailedMax);
    if (SLogicRand(100) <= rate) {
        SetUnaryAttr(ride_ua_feedlv, lv + 1, 1);
        SetUnaryAttr(ride_ua_feedfail, 0, 1);
        RefreshBaseAttr();
        // Keeps the highest feed level reached, so it moves only when the new level passes it.
        if (lv + 1 > m_Unary[ride_ua_maxfeedlv]) SetUnaryAttr(ride_ua_maxfeedlv, lv + 1, 1);
        success = 1;
    } else {
        // Stopping the count at the level's maximum keeps the extra rate from growing beyond its
        // 10 points.
        SetUnaryAttr(ride_ua_feedfail, std::min(m_Unary[ride_ua_feedfail] + 1, failMax), 1);
    }
    SSendClientCall(m_Owner, "OnRideFeed", uint32_t(success));
    for (int32_t k = 0; k < kRideStageNum; ++k) {
        if (m_Unary[ride_ua_feedlv] == SRideInt(GetTemplateId(), kRideRpChgLv0 + k * kRideStageStride))
            figureChanged = 1;
    }
    if (success != 0) {
        if (SNpc* body = player->GetNpc())
            body->AddStatusTo(body, kStatusFeedSuccess, uint32_t(GetColor()),
                              uint32_t(m_Unary[ride_ua_feedlv]), -2, 0, 0);
        MarkOwnerDirty();
    }
    return 1;
}

// ---- experience

void SRide::SyncExpLv() const {
    if (Owner() != nullptr) SSendClientCall(m_Owner, "RideExp", m_Id, m_Level, uint32_t(uint64_t(m_Exp)));
}

void SRide::AddExp(int64_t amount) {
    if (Owner() == nullptr || m_Level > GetCurLvMax()) return;
    m_Exp += amount;
    MarkOwnerDirty();
    // Passing 0 keeps ChkLvUp silent, because the sync below is sent whether or not a level was
    // gained.
    ChkLvUp(0);
    SyncExpLv();
}

// One gain can pay for several levels: 250 experience against limits of 100 and then 120 gives two
// levels and leaves 30 for the next. The limit is read again on every turn, and one below 1 ends
// the loop, as otherwise levels would be gained for nothing up to the maximum.
int32_t SRide::ChkLvUp(int32_t sync) {
    int32_t gained = 0;
    while (m_Level < GetCurLvMax()) {
        const int64_t limit = GetExpLimit();
        if (limit < 1 || limit > m_Exp) break;
        LvUp();
        ++gained;
    }
    if (gained != 0 && sync != 0) SyncExpLv();
    return gained != 0 ? 1 : 0;
}

void SRide::LvUp() {
    // The limit is taken off before the level rises, so the mount pays the same limit that ChkLvUp
    // has just tested.
    m_Exp -= GetExpLimit();
    ++m_Level;
    RefreshSpeed();
    RefreshBaseAttr();
    SPlayer* player = Owner();
    if (player == nullptr) return;
    SRideList& list = player->GetRideList();
    // The levelled mount becomes the active one only when its bag room can take the change;
    // otherwise the active mount stays and only takes its new values.
    const SRide* active = list.GetCurActivatedRide();
    // The change in bag room if this mount replaced the active one: 12 against 8 gives 4, and with
    // no active mount the whole extension counts.
    const int32_t delta = GetBagExtend() - (active != nullptr ? active->GetBagExtend() : 0);
    if (active == this || delta == 0 ||
        player->GetItemList().ChkRoomModSize(SRideList::kMountBagRoom, delta)) {
        // Going through no mount at all first makes the change run in full even when this mount
        // was already the active one.
        list.ExcActiveRide(nullptr);
        list.ExcActiveRide(this);
    }
    if (SNpc* body = player->GetNpc())
        body->AddStatusTo(body, uint32_t(SPlayerCommonVar(kPlayerCommonRideLvUpBuff)), 0, 0, -2, 0, 0);
}

// ---- revival

void SRide::ChgTemplateId(uint32_t templateId) {
    SetUnaryAttr(ride_ua_template, int32_t(templateId), 1);
    SyncUnaryAttr();
    RefreshEvolSeries();
}

// Draws another template from the mount's group by weight. With weights 10, 20 and 70 a draw of 25
// passes the running sums 10 and then 30, so the second member is taken. A group of one or none
// leaves the template as it is.
void SRide::ReTemplate() {
    const SRideCfg* cfg = SGetRideCfg();
    const int32_t group = SRideInt(GetTemplateId(), kRideGroupId);
    const SRideCfg::SGroup* members = cfg != nullptr && group > 0 ? cfg->GetGroupSettings(group) : nullptr;
    if (members == nullptr || members->size() <= 1) return;
    int64_t total = 0;
    for (const auto& [id, weight] : *members) total += weight;
    const int64_t r = SLogicRand(int32_t(total));
    int64_t sum = 0;
    for (const auto& [id, weight] : *members) {
        sum += weight;
        if (sum <= r) continue;
        // Only a template with the same bag extension is accepted, so a revival can't change the
        // bag room the mount gives. A draw that fails this, or hits the current template, keeps
        // the old one; there is no second draw.
        if (id != GetTemplateId() && SRideInt(id, kRideBagNum) == GetBagExtend()) ChgTemplateId(id);
        return;
    }
}

// Mode 2 needs a lock item on top of the revive item and the money. All that the mode needs is
// checked before the first take, and each later take that fails returns what the earlier ones
// took, so a return of 0 after a failed removal leaves the mount unchanged.
int32_t SRide::ReGen(int32_t mode) {
    SPlayer* player = Owner();
    if (player == nullptr) return 0;
    const int32_t cost = SPlayerCommonVar(kPlayerRideRegenCost);
    if (cost < 0 || cost > player->GetItemList().GetItemboxMoney()) return 0;
    SItemTemplateId revive, lock;
    if (!ItemSetting(kItemRideReviveItem, revive) || CountInBox(*player, revive) < 1) return 0;
    if (mode == 2 && (!ItemSetting(kItemRideLockColorItem, lock) || CountInBox(*player, lock) < 1)) return 0;
    if (!player->Pay(cost, kPayReasonRevive, 0)) return 0;
    if (!player->SysRmvItem(revive.genre, revive.detailType, revive.particular, revive.level, 1,
                            kRmvReasonRevive, 0)) {
        GiveBack(*player, cost, kPayReasonRevive, nullptr);
        return 0;
    }
    if (mode == 2 && !player->SysRmvItem(lock.genre, lock.detailType, lock.particular, lock.level, 1,
                                         kRmvReasonRevive, 0)) {
        // By now both the money and the revive item are gone, so both go back; the lock item was
        // not taken.
        GiveBack(*player, cost, kPayReasonRevive, &revive);
        return 0;
    }
    CountSpent(cost);
    // An active mount is taken off the player before its template and values are drawn anew and is
    // put back afterwards, so that DeApply still works with the values the mount had when it was
    // applied.
    const bool active = player->GetRideList().GetCurActivatedRide() == this;
    if (active) DeApply();
    ReTemplate();
    Gen(mode);
    m_Unary[ride_ua_revive] += 1;
    if (active) Apply();
    SSendClientCall(m_Owner, "OnRideRevive");
    return 1;
}

// ---- names and release

void SRide::Rename(const char* name) {
    // A null or empty name leaves the old one in place and sends nothing.
    if (name == nullptr || name[0] == '\0') return;
    SetName(name);
    // Sends the stored name rather than the argument, so the client shows what SetName kept.
    if (Owner() != nullptr) SSendClientCall(m_Owner, "RideRename", m_Id, static_cast<const char*>(m_Name));
}

// Each colour has its own seal columns, kRideSealStride apart, in the row of the mount's evolution
// number; colour 2 reads kRideEvolSealItem0 + 2 * kRideSealStride. The clamp keeps a stray colour
// from reaching other columns.
SItem* SRide::GetDropGainItem() const {
    const int32_t color = std::clamp(GetColor(), 0, kRideColorNum - 1);
    SItemMgr* items = SGetItemMgr();
    const char* text = SRideEvolStr(GetEvolNum(), kRideEvolSealItem0 + color * kRideSealStride);
    return items != nullptr ? items->GetDescItemByItemIdStr(text) : nullptr;
}

// Uses the same clamp and stride as GetDropGainItem, so item and count belong to the same colour.
// Without a table the count is -1.
int32_t SRide::GetDropGainItemCnt() const {
    const int32_t color = std::clamp(GetColor(), 0, kRideColorNum - 1);
    return SRideEvolInt(GetEvolNum(), kRideEvolSealItemCnt0 + color * kRideSealStride);
}

// ---- the list's growth requests

void SRideList::ReqFeed(int32_t /*number*/) {
    if (m_Active == nullptr) return;
    int32_t success = 0, figureChanged = 0;
    // A 0 means that no attempt took place, so there is nothing to log; an attempt that was paid
    // for but failed is still logged.
    if (m_Active->Feed(success, figureChanged) == 0) return;
    SLogicLogHelper::LogPlayerOpRide(m_Player, m_Active, kLogReasonFeed);
    if (success != 0 && summonStatus != 0) {
        // A summoned mount is called back and summoned again after its feed level rose.
        SummonRide(0);
        SummonRide(1);
    }
    if (figureChanged != 0) {
        // The pointer is kept because the first exchange leaves the list without an active mount.
        SRide* ride = m_Active;
        ExcActiveRide(nullptr);
        ExcActiveRide(ride);
    }
}

// Repeats the money and food tests of Feed without taking anything. A negative cost, as a missing
// cell gives, counts as a no.
int32_t SRideList::IsCurCanFeed() const {
    SPlayer* player = Owner();
    const SRideFeedCfg* feed = SGetRideFeedCfg();
    if (m_Active == nullptr || player == nullptr || feed == nullptr) return 0;
    const int32_t lv = m_Active->GetUnaryAttr(ride_ua_feedlv);
    const int32_t cost = SRideFeedInt(lv, kRideFeedMoneyCost);
    SItemTemplateId food;
    return lv < feed->GetRowNum() && cost >= 0 && cost <= player->GetItemList().GetItemboxMoney() &&
                   ItemSetting(kItemRideFeedItem, food) && CountInBox(*player, food) >= 1
               ? 1
               : 0;
}

// Sets the level without cost or draw. The limit itself is allowed, as it is the last level Feed
// can reach: Feed refuses only once the level is at the limit.
void SRideList::SetCurFeedLv(int32_t level) {
    if (m_Active == nullptr || level < 0 || level > m_Active->GetFeedLvLimit()) return;
    m_Active->SetUnaryAttr(ride_ua_feedlv, level, 1);
    if (level > m_Active->GetUnaryAttr(ride_ua_maxfeedlv))
        m_Active->SetUnaryAttr(ride_ua_maxfeedlv, level, 1);
    m_Active->RefreshBaseAttr();
}

// A colour outside 0 .. kRideColorNum - 1 is ignored here, not clamped as it is on release.
void SRideList::SetCurColor(int32_t color) {
    if (m_Active == nullptr || color < 0 || color >= kRideColorNum) return;
    m_Active->SetUnaryAttr(ride_ua_color, color, 1);
    m_Active->RefreshBaseAttr();
}

void SRideList::AddCurExp(int64_t amount) {
    if (m_Active == nullptr) return;
    m_Active->AddExp(amount);
    m_Active->RefreshBaseAttr();
}

// A nonzero keepColor asks for mode 2 of ReGen, which also costs a lock item; otherwise mode 1
// runs. The log, the activation and the status follow only when ReGen returned nonzero.
void SRideList::ReqRevive(int32_t /*number*/, int32_t keepColor) {
    SPlayer* player = Owner();
    if (m_Active != nullptr && player != nullptr && m_Active->ReGen(keepColor != 0 ? 2 : 1) != 0) {
        if (m_Active->CanRecordLog()) SLogicLogHelper::LogPlayerOpRide(m_Player, m_Active, kLogReasonRevive);
        m_Active->Active();
        const SRideCommonCfg* cfg = SGetRideCommonCfg();
        if (cfg != nullptr) player->AddStatus(uint32_t(cfg->GetReviveComEvent()));
    }
    SetDirtyFlag();
}

void SRideList::ReqRenameRide(uint32_t id, const char* name) {
    SRide* ride = FindRideByID(id);
    if (ride == nullptr) return;
    // The null test has to come first, since the text filter would otherwise be handed a null
    // name.
    if (name == nullptr || SIsRoleNamePass(name) == 0) {
        SWorldSendPlayerMsg(m_Player, kPlayerMsgBadName);
        return;
    }
    ride->Rename(name);
    SSendClientCall(m_Player, "RideRename", id, name);
    SetDirtyFlag();
}

void SRideList::ReqDropRide(uint32_t id) {
    SPlayer* player = Owner();
    SRide* ride = FindRideByID(id);
    // Room is tested before the mount is destroyed, because the item given in return is added only
    // afterwards.
    if (player == nullptr || player->GetItemList().GetRoomSize(0, 3) <= 0 || ride == nullptr) return;
    // Evolution number and colour pick the item and its count, so they are copied while the mount
    // still exists; ride must not be used once Destroy has succeeded.
    const int32_t evol = ride->GetEvolNum();
    const int32_t color = std::clamp(ride->GetColor(), 0, kRideColorNum - 1);
    if (Destroy(id, kLogReasonRelease) == 0) return;
    SItemTemplateId item;
    if (!SItemTemplateStr2Id(SRideEvolStr(evol, kRideEvolSealItem0 + color * kRideSealStride), item)) return;
    // Same row and colour as the item text above, so the count matches the item.
    const int32_t count = SRideEvolInt(evol, kRideEvolSealItemCnt0 + color * kRideSealStride);
    player->SysAddItem(item.genre, item.detailType, item.particular, item.level, count, kAddReasonRelease,
                       kLogItemRelease, 0, 1, 0, 0, -1, -1, -1);
}
