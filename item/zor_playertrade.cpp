/*
 * Runs a trade between two players from the invitation to the exchange or the cancellation.
 * Request notes the asked player in the asker's m_Partner, and Respons matches that note and opens
 * both sides. Each side then freezes its offer with Lock; the first Decide confirms, and the
 * second, finding the partner confirmed, carries out the exchange. Each player has its own facet
 * and state, and GetTradeTarget accepts a partner only while both name each other, so the states
 * are reset after the last step that needs it. Money and items can be rolled back, therefore pets
 * and rides move last.
 */
#include "item/zor_playertrade.h"

#include <climits>
#include <cstdio>
#include <tuple>
#include <utility>

#include "actor/zor_npc.h"
#include "db/log/zor_logicloghelper.h"
#include "db/log/zor_worldstatisticmgr.h"
#include "item/zor_itemmgr.h"
#include "item/zor_itemmsg.h"
#include "item/zor_itemproto.h"
#include "itemlist/zor_playeritemlist.h"
#include "pet/zor_creature.h"
#include "pet/zor_creaturelist.h"
#include "pet/zor_creaturemgr.h"
#include "pet/zor_ridestore.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "player/zor_playerproto.h"
#include "player/zor_playerset.h"
#include "server/zor_centercomm.h"
#include "server/zor_centershrdata.h"
#include "server/zor_stringres.h"
#include "social/zor_worldchatmgr.h"

namespace {

constexpr int32_t kMoneyReasonTradeTax = 25;
constexpr int32_t kMoneyReasonTaxRefund = 178;
constexpr int32_t kMoneyReasonNone = -1;
constexpr int kStatTradeTax = 12;  // the world statistics' concurrency counter of trade taxes
// Fits a signed 32-bit amount, but is 64 bits wide like the sums of MoneyAfter that are compared
// with it.
constexpr int64_t kMaxMoney = 2000000000;
constexpr uint32_t kSvrTypeWar = 1;
// The society result of a trade asked for on the war server.
constexpr int32_t kSocietyWarServer = 129;

// Player messages of the invitation and its answers.

// Player resource strings of the recorded trade actions.
constexpr int32_t kStrTradeAnswer = 16;
constexpr int32_t kStrTradeExchange = 17;
constexpr int32_t kStrTradeCancel = 18;
constexpr int32_t kStrTradeLock = 19;

SPlayer* ValidAt(int32_t index) {
    SPlayer* player = g_Players.Get(index);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

SPlayer* FindHere(uint32_t playerId) {
    SPlayerSet* set = SGetPlayerSet();
    SPlayer* player = set != nullptr ? set->FindPlayer(playerId) : nullptr;
    return player != nullptr && player->IsValid() ? player : nullptr;
}

}  // namespace

void SPlayerTrade::Init(int32_t playerIndex) {
    SPlayerFacet::Init(playerIndex);
    Reset();
    m_StartX = m_StartY = m_StartZ = -1;
}

// The start position stays as it was: OnMove ignores it in kIdle, and Respons takes a new one when
// the next trade opens.
void SPlayerTrade::Reset() {
    m_State = kIdle;
    m_Partner = -1;
}

SPlayer* SPlayerTrade::Owner() const {
    return ValidAt(m_PlayerIndex);
}

// Returns null in kIdle even if m_Partner is set, because a mere invitation also sets it. Callers
// must fetch the partner before they reset either side.
SPlayer* SPlayerTrade::GetTradeTarget() const {
    SPlayer* partner = m_State != kIdle ? ValidAt(m_Partner) : nullptr;
    // A slot taken over by another player, or a partner whose side was reset, is no partner.
    const SPlayerTrade* other = partner != nullptr ? &partner->GetTrade() : nullptr;
    return other != nullptr && other->m_State != kIdle && other->m_Partner == m_PlayerIndex ? partner
                                                                                            : nullptr;
}

// Compares squared distances, which saves the root. The map is tested for null first, since two
// bodies without a map would otherwise count as being on the same one.
bool SPlayerTrade::Near(SPlayer& a, SPlayer& b) {
    const SNpc* bodyA = a.GetNpc();
    const SNpc* bodyB = b.GetNpc();
    return bodyA != nullptr && bodyB != nullptr && bodyA->GetMap() != nullptr &&
           bodyA->GetMap() == bodyB->GetMap() && bodyA->DistanceSquareTo(bodyB) <= kMaxDistanceSq;
}

void SPlayerTrade::TakeStartPos() {
    const SPlayer* owner = Owner();
    const SNpc* body = owner != nullptr ? owner->GetNpc() : nullptr;
    if (body == nullptr) return;
    m_StartX = body->GetPosX();
    m_StartY = body->GetPosY();
    m_StartZ = body->GetPosZ();
}

void SPlayerTrade::Record(int32_t kind, int32_t stringIndex, const SPlayer& other) const {
    SPlayer* owner = Owner();
    if (owner == nullptr || !owner->GetSpyer().IsNeedRecordAction(kind)) return;
    const SStringRes* strings = SGetStringRes();
    const char* text = strings != nullptr ? strings->PlayerResString(stringIndex) : nullptr;
    // The name follows the table's text, which is never used as a format.
    char line[64];
    // A table text that is missing leaves the name alone on the line; text and name together are
    // cut at 63 characters to leave room for the terminator.
    std::snprintf(line, sizeof line, "%s%s", text != nullptr ? text : "", other.GetRoleName());
    owner->GetSpyer().RecordPlayerAction(kind, line);
}

// The rate counts ten-thousandths and the fixed part is added on top. With rate 250 and fixed part
// 5, an offer of 1999 gives 499750 / 10000 = 49, cut down, plus 5 = 54. An offer below 1 pays
// nothing, not even the fixed part. The product is taken in 64 bits and the result is capped at
// INT32_MAX.
int32_t SPlayerTrade::CalcTradeTax(int32_t money) {
    if (money < 1) return 0;
    const int64_t tax = int64_t(money) * SGetCenterComShrData(kCShrTradeTaxRate) / 10000 +
                        SGetCenterComShrData(kCShrTradeTaxFix);
    return tax >= int64_t(INT32_MAX) ? INT32_MAX : int32_t(tax);
}

int32_t SPlayerTrade::CalcTradeTax() const {
    SPlayer* owner = Owner();
    return owner != nullptr ? CalcTradeTax(owner->GetItemList().GetMoney(room_trade)) : 0;
}

int32_t SPlayerTrade::RefusalMsg(int32_t reason) {
    switch (reason) {
        case player_refusetrade_busy:
            return kMsgTargetBusy;
        case player_refusetrade_refusebyplayer:
            return kMsgTargetRefuse;
        case player_refusetrade_refusebysettings:
            return kMsgRefuseBySettings;
        // A reason outside the three known ones still gives the asker an answer.
        default:
            return kMsgRefuseSysError;
    }
}

int32_t SPlayerTrade::GetTradeTaxP() {
    // From ten-thousandths to whole percent, cut down: a rate of 250 shows as 2.
    return SGetCenterComShrData(kCShrTradeTaxRate) / 100;
}

// Sends an invitation without opening anything: the owner's state stays kIdle until the target
// accepts through Respons. A further request to someone else overwrites m_Partner, so just the
// latest target can still accept.
void SPlayerTrade::Request(uint32_t targetPlayerId) {
    SPlayer* owner = Owner();
    if (owner == nullptr) return;
    // No trade on the cross-server war server: the player is told so.
    if (SGetSvrType() == kSvrTypeWar) return SWorldSendSocietyMsg(m_PlayerIndex, kSocietyWarServer, 0);
    if (m_State != kIdle) return;
    SPlayer* target = FindHere(targetPlayerId);
    if (target == nullptr || target == owner) return;
    // The trade can be barred for this player or, through the center's shared switch, for
    // everyone.
    if (!owner->IsActionEnabled(kActionTrade) || SGetCenterComShrData(kCShrTradeSwitch) == 0) return;
    if (!Near(*owner, *target)) return;
    if (target->GetTrade().m_State != kIdle) {
        SWorldSendPlayerMsg(m_PlayerIndex, kMsgTargetBusy);
        return;
    }
    m_Partner = target->GetIndex();
    SSendClientCall(target->GetIndex(), "ReqTrade", owner->GetID());
    owner->GetFriendAgent().ReqAddContacter(target->GetRoleName());
}

// Runs on the asked player's facet, so m_PlayerIndex is the target of the invitation and the asker
// is the other side.
void SPlayerTrade::Respons(uint32_t askerPlayerId, uint32_t accept, int32_t reason) {
    SPlayer* owner = Owner();
    SPlayer* asker = FindHere(askerPlayerId);
    if (owner == nullptr || asker == nullptr || asker == owner || m_State != kIdle) return;
    SPlayerTrade& other = asker->GetTrade();
    // An answer counts only if the asker's latest invitation names this player and the asker
    // hasn't entered another trade meanwhile. Without this a client could open a trade nobody
    // asked for.
    if (other.m_Partner != m_PlayerIndex || other.m_State != kIdle) return;
    if (owner->GetNpc() == nullptr || asker->GetNpc() == nullptr) return;
    if (accept == 0) {
        SWorldSendPlayerMsg(asker->GetIndex(), RefusalMsg(reason));
        return;
    }
    // Checked again although Request did so, because either player may have walked off before the
    // answer came.
    if (!Near(*owner, *asker)) return;
    m_Partner = asker->GetIndex();
    if (!owner->IsActionEnabled(kActionTrade)) return;
    owner->GetItemList().PrepareTrade();
    asker->GetItemList().PrepareTrade();
    // Both sides must open together: GetTradeTarget finds no partner while one of them is still
    // kIdle.
    m_State = kOpen;
    other.m_State = kOpen;
    const int32_t fix = SGetCenterComShrData(kCShrTradeTaxFix);
    const int32_t rate = SGetCenterComShrData(kCShrTradeTaxRate);
    SSendClientCall(m_PlayerIndex, "StartTrade", asker->GetID(), fix, rate);
    // Each side keeps its own start position, against which its OnMove later measures.
    TakeStartPos();
    SSendClientCall(asker->GetIndex(), "StartTrade", owner->GetID(), fix, rate);
    other.TakeStartPos();
    // Items left in an offer by an earlier trade are offered again: both sides see them.
    owner->GetItemList().SyncTradeOffer();
    asker->GetItemList().SyncTradeOffer();
    Record(kSpyTradeAnswer, kStrTradeAnswer, *asker);
}

void SPlayerTrade::MoveMoney(int32_t money) {
    SPlayer* owner = Owner();
    SPlayer* partner = GetTradeTarget();
    if (owner == nullptr || partner == nullptr || m_State != kOpen) return;
    SPlayerItemList& items = owner->GetItemList();
    // The whole of the box may be offered here; whether the tax on it can be paid as well is
    // decided in ExchangePrechk.
    if (money < 1 || money > items.GetItemboxMoney()) return;
    items.SetRoomMoney(room_trade, money);
    items.SendMoneySync(0);
    SSendClientCall(partner->GetIndex(), "TradeNotiMoney", money);
    UnlockOpsite();
}

void SPlayerTrade::ChgSelfTradeCrt(uint32_t petId, uint32_t add) {
    SPlayer* owner = Owner();
    // Pets can be added or taken back just in kOpen, so a locked offer stays as the partner saw
    // it. The same holds for rides below.
    if (owner != nullptr && m_State == kOpen) owner->GetCreatureList().ChgSelfTradeCrt(m_Partner, petId, add);
}

void SPlayerTrade::ChgSelfTradeRide(uint32_t mountId, uint32_t add) {
    SPlayer* owner = Owner();
    if (owner != nullptr && m_State == kOpen) owner->GetRideList().ChgTradeRide(m_Partner, mountId, add);
}

// Freezes the owner's offer, since MoveMoney and the pet and ride changes demand kOpen. It is also
// the state Decide starts from, so a side can't confirm an offer it hasn't locked.
void SPlayerTrade::Lock() {
    SPlayer* partner = GetTradeTarget();
    if (partner == nullptr || m_State != kOpen) return;
    m_State = kLocked;
    SSendClientCall(m_PlayerIndex, "TradeSelfLk");
    SSendClientCall(partner->GetIndex(), "TradeOpLk");
    Record(kSpyTradeLock, kStrTradeLock, *partner);
}

void SPlayerTrade::Unlock() {
    SPlayer* partner = GetTradeTarget();
    if (partner == nullptr || m_State != kLocked) return;
    m_State = kOpen;
    SSendClientCall(m_PlayerIndex, "TradeSelfUlk");
    SSendClientCall(partner->GetIndex(), "TradeOpUlk");
}

void SPlayerTrade::UnlockOpsite() {
    if (SPlayer* partner = GetTradeTarget()) partner->GetTrade().Unlock();
}

// The side that confirms first finds its partner in kLocked and merely becomes kConfirmed. The
// side that comes second finds kConfirmed and makes the exchange at once, without entering that
// state itself. With a partner still in kOpen nothing happens.
void SPlayerTrade::Decide() {
    SPlayer* owner = Owner();
    SPlayer* partner = GetTradeTarget();
    if (owner == nullptr || partner == nullptr || m_State != kLocked) return;
    SPlayerItemList& items = owner->GetItemList();
    // A protection lock that guards trading holds the confirmation back until the password.
    if (items.IsLocked(SPlayerItemList::kPwdLockTrade)) {
        // The state stays kLocked, so the confirmation can be taken up again from here.
        items.SetExcTradeCallback();
        return;
    }
    SPlayerTrade& other = partner->GetTrade();
    if (other.m_State == kLocked) {
        SSendClientCall(m_PlayerIndex, "TradeSelfOK");
        SSendClientCall(partner->GetIndex(), "TradeOpOK");
        m_State = kConfirmed;
        return;
    }
    if (other.m_State != kConfirmed) return;
    if (!ExchangePrechk()) {
        // Offers that can't be exchanged end the trade for both sides, and both are told.
        Cancel(0);
        SWorldSendItemMsg(m_PlayerIndex, kItemMsgOpFailed);
        SWorldSendItemMsg(partner->GetIndex(), kItemMsgOpFailed);
        return;
    }
    // A failure inside the exchange doesn't cancel: both states stay as they are.
    if (!ExcExchange()) return;
    SSendClientCall(m_PlayerIndex, "TradeDone");
    SSendClientCall(partner->GetIndex(), "TradeDone");
    // The resets have to wait for the exchange, whose pet and ride steps call GetTradeTarget
    // again. The reference to the partner's side was taken earlier and remains usable after the
    // first reset.
    Reset();
    other.Reset();
}

// What a side holds once all is done. The box still includes the offer, so it is subtracted here:
// a box of 1000, an offer of 300, a tax of 20 and 100 from the other side leave 780. The sum is 64
// bits wide, as two large amounts may exceed 32.
int64_t SPlayerTrade::MoneyAfter(SPlayer& self, SPlayer& other) {
    const int32_t offered = self.GetItemList().GetMoney(room_trade);
    return int64_t(self.GetItemList().GetItemboxMoney()) - offered - CalcTradeTax(offered) +
           other.GetItemList().GetMoney(room_trade);
}

// Changes nothing, so that Decide can refuse before the first payment. Conditions are checked in
// both directions, because each player is giver and receiver at once.
bool SPlayerTrade::ExchangePrechk() const {
    SPlayer* owner = Owner();
    SPlayer* partner = GetTradeTarget();
    if (owner == nullptr || partner == nullptr) return false;
    SPlayerItemList& mine = owner->GetItemList();
    SPlayerItemList& theirs = partner->GetItemList();
    if (!mine.IsCanTrade() || !theirs.IsCanTrade()) return false;
    // Each side covers its offer and its tax, and each ends within the money limit.
    for (SPlayer* side : {owner, partner}) {
        const int32_t offered = side->GetItemList().GetMoney(room_trade);
        // The partner's money doesn't help to cover the own offer: a box of 1000 fails with an
        // offer of 990 and a tax of 20, however much the other side gives.
        if (int64_t(offered) + CalcTradeTax(offered) > side->GetItemList().GetItemboxMoney()) return false;
    }
    const int64_t ownerAfter = MoneyAfter(*owner, *partner);
    const int64_t partnerAfter = MoneyAfter(*partner, *owner);
    if (ownerAfter < 0 || ownerAfter > kMaxMoney || partnerAfter < 0 || partnerAfter > kMaxMoney)
        return false;
    if (!mine.CanTakeTradeFrom(theirs) || !theirs.CanTakeTradeFrom(mine)) return false;
    return owner->GetCreatureList().ChkPreTrade(partner->GetIndex()) &&
           partner->GetCreatureList().ChkPreTrade(owner->GetIndex()) &&
           owner->GetRideList().ChkPreTrade(partner->GetIndex()) &&
           partner->GetRideList().ChkPreTrade(owner->GetIndex());
}

// Works in order of how well a step can be undone: taxes, then the money difference, then items,
// and at the end pets and rides, which settle their own failures and report none. A false return
// before that point gives the money back.
bool SPlayerTrade::ExcExchange() {
    SPlayer* owner = Owner();
    SPlayer* partner = GetTradeTarget();
    if (owner == nullptr || partner == nullptr || !ExchangePrechk()) return false;
    // The offers are read before anything moves, since they are cleared at the end and tax,
    // difference and log depend on them.
    const int32_t m1 = owner->GetItemList().GetMoney(room_trade);
    const int32_t m2 = partner->GetItemList().GetMoney(room_trade);
    const int32_t t1 = CalcTradeTax(m1);
    const int32_t t2 = CalcTradeTax(m2);
    // Only the difference of the offers moves, from the side that offered more.
    SPlayer* payer = m1 >= m2 ? owner : partner;
    SPlayer* receiver = m1 >= m2 ? partner : owner;
    // With offers of 500 and 200 the first side pays 300 and the second earns 300. Equal offers
    // make the owner the payer of 0.
    const int32_t d = m1 >= m2 ? m1 - m2 : m2 - m1;
    // The checks above make every step below possible; each one that still fails undoes the
    // steps before it.
    if (!owner->Pay(t1, kMoneyReasonTradeTax, 0)) return false;
    if (!partner->Pay(t2, kMoneyReasonTradeTax, 0)) {
        // The refund carries its own reason, so it can be told apart from the tax in the money
        // records.
        owner->Earn(t1, kMoneyReasonTaxRefund, 0, 1);
        return false;
    }
    const auto refundTaxes = [&] {
        partner->Earn(t2, kMoneyReasonTaxRefund, 0, 1);
        owner->Earn(t1, kMoneyReasonTaxRefund, 0, 1);
    };
    if (!payer->Pay(d, kMoneyReasonNone, 0)) {
        SItemSysLog(kSysLogTrade, "%s Trade pay failed %d", payer->GetName(), d);
        refundTaxes();
        return false;
    }
    if (!receiver->Earn(d, kMoneyReasonNone, 0, 1)) {
        SItemSysLog(kSysLogTrade, "%s Trade earn failed %d", receiver->GetName(), d);
        // The receiver got nothing in this case, so just the payer and the taxes are restored.
        payer->Earn(d, kMoneyReasonNone, 0, 1);
        refundTaxes();
        return false;
    }
    if (!owner->GetItemList().DoTradeTo(partner->GetItemList())) {
        // Here the difference had already arrived, so it is taken back from the receiver before
        // the payer gets it again.
        receiver->Pay(d, kMoneyReasonNone, 0);
        payer->Earn(d, kMoneyReasonNone, 0, 1);
        refundTaxes();
        return false;
    }
    DoTradeToBothCreature();
    DoTradeToBothRide();
    for (SPlayer* side : {owner, partner}) {
        // The offered amounts never left the boxes, as only the difference was paid. Clearing them
        // keeps the next trade from starting with the old offer.
        side->GetItemList().SetRoomMoney(room_trade, 0);
        side->GetItemList().SendMoneySync(0);
    }
    if (SWorldStatisticMgr* stats = SGetWorldStatistic()) stats->ConcurrencyComChg(kStatTradeTax, t1 + t2);
    // The difference is logged, not the two offers, and only from the configured amount upwards; a
    // swap of equal sums leaves no entry even if that amount is 0.
    if (d > 0 && d >= SPlayerCommonVar(kPlayerMoneyChgLogline))
        SLogicLogHelper::LogTradeMoneyEvent(payer->GetIndex(), receiver->GetIndex(), d);
    Record(kSpyTradeExchange, kStrTradeExchange, *partner);
    return true;
}

// Takes the offered pets out of both lists before either side receives one, so that pets on their
// way out don't stand in the way of those coming in. Until they are placed, the transit vectors
// are what keeps track of them.
void SPlayerTrade::CacheBothCreature() {
    SPlayer* owner = Owner();
    SPlayer* partner = GetTradeTarget();
    if (owner == nullptr || partner == nullptr) return;
    for (auto [side, transit] : {std::pair{owner, &m_OwnCrts}, std::pair{partner, &m_PartnerCrts}}) {
        SCreatureList& list = side->GetCreatureList();
        // Ids are gathered first, because DoRemove changes the list the iterator walks.
        std::vector<uint32_t> ids;
        list.BeginTradeCrtIter();
        while (SCreature* pet = list.NexttradeCrtIter()) ids.push_back(pet->GetId());
        for (uint32_t id : ids) {
            SCreature* pet = list.SearchID(id);
            pet->DoChange(0, 0, 0, 1);
            // The active pet has to leave that role before it is removed.
            if (list.GetActiveCreatureId(1) == id) list.SetCurCrtNotGuardState(1, 1);
            // A pet that DoRemove doesn't hand out isn't put in transit and so isn't given to the
            // partner.
            if (SCreature* taken = list.DoRemove(id, -1)) transit->push_back(taken);
        }
        list.CancelTrade();
    }
}

void SPlayerTrade::DoTradeToBothCreature() {
    SPlayer* owner = Owner();
    SPlayer* partner = GetTradeTarget();
    if (owner == nullptr || partner == nullptr) return;
    CacheBothCreature();
    for (auto [giver, receiver, transit] :
         {std::tuple{partner, owner, &m_PartnerCrts}, std::tuple{owner, partner, &m_OwnCrts}}) {
        for (SCreature* pet : *transit) {
            pet->Unlock();
            pet->SetUnaryAttr(creature_ua_bind, 1);
            // A result other than 0 means that the pet was taken.
            if (receiver->GetCreatureList().Add(pet, 0, -1, 0) != 0) {
                if (pet->CanRecordLog())
                    SLogicLogHelper::LogTradeCreatureEvent(giver->GetIndex(), receiver->GetIndex(), pet);
                continue;
            }
            // The receiver cannot take it: the giver keeps it.
            if (giver->GetCreatureList().AddKept(pet) != 0) continue;
            SItemSysLog(kSysLogCreature, "Creature lost when trade, PlyUUID =%s TmpId=%u Lv=%d Type=%d",
                        receiver->GetUUIDStr(), pet->GetTemplateID(0), pet->GetLv(), pet->GetType());
            // Without an owner the pet would remain in existence with nothing pointing to it once
            // the transit vectors are cleared, so it is logged and destroyed.
            SCreatureMgr::DestoryCreature(pet);
        }
    }
    CleanCacheBothCreature();
}

// Drops the pointers without destroying the pets, which have been placed or destroyed by then.
void SPlayerTrade::CleanCacheBothCreature() {
    m_OwnCrts.clear();
    m_PartnerCrts.clear();
}

void SPlayerTrade::CacheBothRide() {
    SPlayer* owner = Owner();
    SPlayer* partner = GetTradeTarget();
    if (owner == nullptr || partner == nullptr) return;
    for (auto [side, transit] : {std::pair{owner, &m_OwnRides}, std::pair{partner, &m_PartnerRides}}) {
        SRideList& list = side->GetRideList();
        // Gathered before any removal, as Rmv changes the list being walked. Pointers are kept
        // rather than ids, since the ride itself is still needed after it has left the list.
        std::vector<SRide*> offered;
        for (SRide* ride = list.BeginTradeRideIter(); ride != nullptr; ride = list.NextTradeRideIter())
            offered.push_back(ride);
        for (SRide* ride : offered) {
            if (list.Rmv(ride->GetId()) != 0) transit->push_back(ride);
        }
        list.CancelTrade();
    }
}

// Follows the same path as the pets: both sides give first, then each ride goes to its receiver,
// back to its giver, or is given up.
void SPlayerTrade::DoTradeToBothRide() {
    SPlayer* owner = Owner();
    SPlayer* partner = GetTradeTarget();
    if (owner == nullptr || partner == nullptr) return;
    CacheBothRide();
    for (auto [giver, receiver, transit] :
         {std::tuple{partner, owner, &m_PartnerRides}, std::tuple{owner, partner, &m_OwnRides}}) {
        for (SRide* ride : *transit) {
            // Takes back one count of the trade lock instead of setting it to 0, so other counts
            // on it remain: 2 becomes 1.
            ride->SetUnaryAttr(ride_ua_tradelock, ride->GetUnaryAttr(ride_ua_tradelock) - 1, 1);
            ride->SetUnaryAttr(ride_ua_traded, 1, 1);
            // The owner is set before the ride enters a list, and set back below when the receiver
            // refuses it, so that owner and list agree.
            ride->SetBelong(receiver->GetIndex());
            if (receiver->GetRideList().Add(ride) != 0) {
                if (ride->CanRecordLog())
                    SLogicLogHelper::LogTradeRideEvent(giver->GetIndex(), receiver->GetIndex(), ride);
                continue;
            }
            // The receiver cannot take it: the giver keeps it.
            ride->SetBelong(giver->GetIndex());
            if (giver->GetRideList().Add(ride) != 0) continue;
            SItemSysLog(kSysLogRide, "Ride lost when trade, PlyUUID =%s TmpId=%u Color=%d Lv=%d FeedLv=%d",
                        receiver->GetUUIDStr(), ride->GetTemplateId(), ride->GetColor(), ride->GetLv(),
                        ride->GetUnaryAttr(ride_ua_feedlv));
            // The log line above reads the ride's values, so it must come before the ride is
            // closed and handed back to the store.
            ride->Unit();
            g_RideStore.Abandon(ride);
        }
    }
    ClearCacheBothRide();
}

void SPlayerTrade::ClearCacheBothRide() {
    m_OwnRides.clear();
    m_PartnerRides.clear();
}

// Ends an opened trade in whichever state it is; a mere invitation is still kIdle and is left
// alone. The reason goes unchanged to both clients.
void SPlayerTrade::Cancel(uint32_t reason) {
    SPlayer* owner = Owner();
    if (owner == nullptr || m_State == kIdle) return;
    // Without a partner (gone, or its side reset) only the owner's side ends, so that it can
    // trade again.
    SPlayer* partner = GetTradeTarget();
    for (SPlayer* side : {owner, partner}) {
        if (side == nullptr) continue;
        // Each list drops its own marks of the offer, since nothing has been moved yet and the
        // goods stay with their owners.
        side->GetItemList().CancelTrade();
        side->GetCreatureList().CancelTrade();
        side->GetRideList().CancelTrade();
    }
    Reset();
    // The first value tells the clients apart: 1 for the side that cancelled, 0 for its partner.
    SSendClientCall(m_PlayerIndex, "CancelTrade", 1u, reason);
    if (partner == nullptr) return;
    Record(kSpyTradeCancel, kStrTradeCancel, *partner);
    partner->GetTrade().Reset();
    SSendClientCall(partner->GetIndex(), "CancelTrade", 0u, reason);
}

// Measures from where the owner stood when the trade opened, not from the partner, so small steps
// add up. A missing body also cancels, as no distance can be taken.
void SPlayerTrade::OnMove() {
    if (m_State == kIdle) return;
    const SPlayer* owner = Owner();
    const SNpc* body = owner != nullptr ? owner->GetNpc() : nullptr;
    if (body == nullptr) return Cancel(1);
    // Widened before subtracting, so that neither the differences nor their squares are computed
    // in 32 bits: 300 and 400 along two axes give 250000, the square of 500.
    const int64_t dx = int64_t(body->GetPosX()) - m_StartX;
    const int64_t dy = int64_t(body->GetPosY()) - m_StartY;
    const int64_t dz = int64_t(body->GetPosZ()) - m_StartZ;
    if (dx * dx + dy * dy + dz * dz > kMaxDistanceSq) Cancel(1);
}
