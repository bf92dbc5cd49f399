// The gift rounds after a finished game: a free normal round and a paid extra round that
// declines by itself after 7 s without a draw. A draw offers a row of the map's reward table
// (item, bound money, experience, the map's colour of the slot drawn) to the player and his
// team; a lucky coin pays for a new draw over a waiting gift. The coin and the extra round's
// price are taken only when the map has a reward table to draw from.
#include "db/log/zor_worldstatisticmgr.h"
#include "item/zor_itemtemplatemgr.h"
#include "map/zor_instreward.h"
#include "map/zor_map.h"
#include "map/zor_mapcfgfamilies.h"
#include "map/zor_mapset.h"
#include "map/zor_wplayerinstance.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playerexp.h"
#include "player/zor_wplayerantienthral.h"
#include "runtime/zor_time.h"

namespace {

constexpr int32_t kCoinCostReason = 10;
constexpr int32_t kCoinDestroyReason = 190;
constexpr int32_t kExtraPayReason = 137;
constexpr int32_t kExtraPayStat = 24;
constexpr int32_t kGiftExpReason = 3;
constexpr int32_t kGiftLogReason = 156;
constexpr int32_t kGiftAddReason = 13;
constexpr int32_t kAntienthralNoGain = 2;

// The reward table the map's gifts are drawn from; null without a method, a table or rows.
const SInstRwdCfg* GiftTable(const SMap& map) {
    const SInstRwdMgr* rewards = SGetInstRwdMgr();
    const int32_t method = map.GetRwdMethordId();
    const SInstRwdCfg* table =
        method != 0 && rewards != nullptr ? rewards->GetRwdCfg(uint32_t(method)) : nullptr;
    return table != nullptr && table->GetRowNum() > 0 ? table : nullptr;
}

}  // namespace

void SWPlayerInstance::ClearGift() {
    m_GiftState = kGiftNone;
    m_GiftParam.Clear();
}

// Each call moves one step along kGiftDue, kGiftNormal, kGiftExtra. In another state, kGiftExtra
// included, it changes and sends nothing, so a repeated call cannot restart the extra round's
// clock. A stamp of 0 means no clock, which is how the normal round waits without a limit.
void SWPlayerInstance::BeginGiftRound() {
    if (m_GiftState == kGiftDue) {
        m_GiftState = kGiftNormal;
        m_GiftTime = 0;
    } else if (m_GiftState == kGiftNormal) {
        m_GiftState = kGiftExtra;
        m_GiftTime = SGetMilliSecondes();
        // Drops a gift drawn in the normal round but left unanswered, so it cannot be accepted in
        // the extra round.
        m_GiftParam.Clear();
    } else {
        return;
    }
    SendBeginGiftRound();
}

void SWPlayerInstance::SendBeginGiftRound() {
    SSendClientCall(m_PlayerIndex, "BeginInsGift");
}

// m_GiftParam.state decides what a draw costs: at 1 a gift is waiting and a lucky coin pays for
// replacing it; at 0 the extra round charges its price and the normal round nothing; other values
// refuse. A failed payment returns before anything about the gift changes.
void SWPlayerInstance::ReqGenGift() {
    if (m_GiftState != kGiftNormal && m_GiftState != kGiftExtra) return;
    SPlayer* player = MapPlayer();
    if (player == nullptr || GiftTable(*player->GetMap()) == nullptr) return;
    if (m_GiftParam.state == 1) {
        SItemTemplateId coin;
        if (!GetLuckyCoin(coin) ||
            !player->GetItemList().RmvInTaskBox(coin.genre, coin.detailType, coin.particular, coin.level, 1,
                                                kCoinCostReason, kCoinDestroyReason, 0))
            return;
        m_GiftParam.state = 0;
    } else if (m_GiftParam.state == 0 && m_GiftState == kGiftExtra) {
        const SMap* map = player->GetMap();
        const SMapSet* maps = SGetMapSet();
        // The price belongs to the map's log template and level. Without a map set, or at 0 or
        // less, the draw costs nothing.
        const int32_t price =
            maps != nullptr ? maps->GetInstExtraGiftCost(map->GetLogTemplateId(), map->GetInstanceLv()) : 0;
        if (price > 0) {
            if (price > player->GetItemList().GetItemboxMoney() || !player->Pay(price, kExtraPayReason, 0))
                return;
            if (SWorldStatisticMgr* stat = SGetWorldStatistic())
                stat->ConcurrencyComChg(kExtraPayStat, price);
        }
    } else if (m_GiftParam.state != 0) {
        return;
    }
    DoGenGift();
    // Stops the clock, so the drawn gift can wait for the player's answer.
    if (m_GiftState == kGiftExtra) m_GiftTime = 0;
}

// Draws into a local first, so m_GiftParam keeps its content when the table gives no row. Side 0
// is the normal round and side 1 the extra one; each has its own start and slot colours on the
// map.
void SWPlayerInstance::DoGenGift() {
    const SPlayer* player = MapPlayer();
    const SMap* map = player != nullptr ? player->GetMap() : nullptr;
    const SInstRwdCfg* table = map != nullptr ? GiftTable(*map) : nullptr;
    if (table == nullptr) return;
    const int32_t side = m_GiftState == kGiftNormal ? 0 : 1;
    SInstRwdDraw draw;
    if (!table->Draw(map->GetGiftStart(side), draw)) return;
    if (SWorldStatisticMgr* stat = SGetWorldStatistic()) stat->CommonInstGiftGen(side, draw.slot);
    m_GiftParam.Clear();
    // A text that is no item id leaves the default id. ReqAcptGift hands over an item just when
    // its template is valid, so such a row can still pay money and experience.
    if (!SItemTemplateStr2Id(table->GetStr(draw.row, inst_rwd_attr_item), m_GiftParam.item))
        m_GiftParam.item = SItemTemplateId{};
    m_GiftParam.bind = table->GetInt(draw.row, inst_rwd_attr_itembind) == 1 ? 1 : 0;
    m_GiftParam.colour = int32_t(map->GetGiftColor(side, draw.slot));
    m_GiftParam.exp = table->GetInt(draw.row, inst_rwd_attr_exp);
    m_GiftParam.money = table->GetInt(draw.row, inst_rwd_attr_bind_money);
    m_GiftParam.ib = table->GetInt(draw.row, inst_rwd_attr_bind_ib);
    m_GiftParam.state = 1;
    SendGiftResult();
}

void SWPlayerInstance::SendGiftResult() {
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr) return;
    const SGiftStateParam& g = m_GiftParam;
    for (int32_t index : TeamReceivers())
        SSendClientCall(index, "InsGift", player->GetID(), g.item.genre, g.item.detailType, g.item.particular,
                        g.item.level, g.money, g.exp, g.ib, g.colour, g.bind);
}

// An accept of 0 declines. Acceptance in the kAntienthralNoGain state is handled like a decline:
// the round closes and nothing is paid. A paying acceptance needs a waiting gift, a decline does
// not, which lets ChkGiftTimeout close a round without a draw.
void SWPlayerInstance::ReqAcptGift(uint32_t accept) {
    SPlayer* player = MapPlayer();
    if (player == nullptr || (m_GiftState != kGiftNormal && m_GiftState != kGiftExtra)) return;
    if (accept != 0 && player->GetAntienthral().GetState() != kAntienthralNoGain) {
        if (m_GiftParam.state != 1) return;
        const SGiftStateParam& g = m_GiftParam;
        if (g.money != 0) player->DropBindEarn(g.money);
        if (g.exp != 0)
            player->GetExp().AddExp(g.exp, kGiftExpReason, int32_t(player->GetMap()->GetLogTemplateId()), 1);
        if (SGetItemTemplate(g.item).IsValid())
            player->DoGiftItem(g.item.genre, g.item.detailType, g.item.particular, g.item.level, 1,
                               kGiftLogReason, int32_t(g.bind), 1, g.colour, kGiftAddReason);
    }
    // g above refers to m_GiftParam, so the payout has to be done before this Clear.
    m_GiftParam.Clear();
    m_GiftParam.state = 2;
    SendGiftAcpt();
    EndGift();
}

void SWPlayerInstance::SendGiftAcpt() {
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr) return;
    for (int32_t index : TeamReceivers()) SSendClientCall(index, "InsAcpGift", player->GetID());
}

// The normal round keeps its state, because BeginGiftRound needs kGiftNormal to open the extra
// round next.
void SWPlayerInstance::EndGift() {
    if (m_GiftState == kGiftExtra) m_GiftState = kGiftNone;
    m_GiftParam.Clear();
    m_GiftTime = 0;
    SendEndGift();
}

void SWPlayerInstance::SendEndGift() {
    SSendClientCall(m_PlayerIndex, "EndInsGift");
}

void SWPlayerInstance::ChkGiftTimeout(uint32_t nowMs) {
    if (m_GiftState != kGiftExtra || m_GiftTime == 0 || nowMs - m_GiftTime <= kGiftTimeoutMs) return;
    ReqAcptGift(0);
    // ReqAcptGift leaves early when the player is on no map; clearing the stamp here keeps the
    // timeout from firing again on each check.
    m_GiftTime = 0;
}

void SWPlayerInstance::OnLeaveMap() {
    if (m_GameBeginTime != 0 && m_GiftState != kGiftNone) SendEndGift();
}

// Writes directly into the receivers' agents, skipping slots without a player. The stamp argument
// is a flag, not a time: nonzero starts each member's clock now, 0 stops it.
void SWPlayerInstance::BroadcastState(int32_t state, uint32_t clearGift, uint32_t stamp) {
    for (int32_t index : TeamReceivers()) {
        SPlayer* member = g_Players.Get(index);
        if (member == nullptr) continue;
        SWPlayerInstance& inst = member->GetInstanceAgent();
        inst.m_GiftState = state;
        inst.m_GiftTime = stamp != 0 ? SGetMilliSecondes() : 0;
        if (clearGift != 0) inst.m_GiftParam.Clear();
    }
}

// Returns 1 when no receiver is in a different state. Slots without a player do not count against
// it, and a player without a team passes at once.
int32_t SWPlayerInstance::EnableTeamState(int32_t state) const {
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr || player->GetTeamId() == 0) return 1;
    for (int32_t index : TeamReceivers()) {
        SPlayer* member = g_Players.Get(index);
        if (member != nullptr && member->GetInstanceAgent().m_GiftState != state) return 0;
    }
    return 1;
}
