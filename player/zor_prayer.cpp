/*
 * Runs a player's prayer, alone or with a partner, and pays experience and energy for the time
 * spent in it. The state is a synced player attribute, and Active picks the step for it: single,
 * twin, or the idle wait that starts a prayer by itself. Both kinds of prayer pay through
 * ActiveSinglePray and TimeGive, measured from m_LastGiveTime. Online turns time away into pending
 * experience, which DoGainOfflineExp hands out once. Changes to the prayable skills end in
 * StorePrayData, because SendPrayAll sends the encoded copy in m_Data.
 */
#include "player/zor_prayer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "actor/zor_npc.h"
#include "actor/zor_npcstatuslist.h"
#include "db/log/zor_worldstatisticmgr.h"
#include "item/zor_item.h"
#include "item/zor_itemcfg.h"
#include "item/zor_itemmgr.h"
#include "item/zor_itemtemplateid.h"
#include "itemlist/zor_playeritemlist.h"
#include "npc/zor_npcaction.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "player/zor_playerlvcfgmgr.h"
#include "player/zor_playerproto.h"
#include "player/zor_playerset.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_time.h"
#include "server/zor_centershrdata.h"
#include "server/zor_servercore.h"
#include "skill/zor_skill.h"
#include "skill/zor_skillmgr.h"
#include "skill/zor_skillseries.h"

namespace {

// PlayerCfg keys of "PlayerCommonVar" and of "PlayerOfflineBack".
constexpr int32_t kOfflinePrayItems = 3;  // "item_pray_%d" of 0..2
constexpr int kPrayBaseInterval = 209;
constexpr int kTwinPrayP = 210;
constexpr int kPraySingleSkill = 211;
constexpr int kPrayEnergyPrice = 216;
constexpr int kTwinPrayDist = 228;
constexpr int kCommonPrayBuff = 232;
constexpr int kLongPrayBuff = 235;
constexpr int kAutoPraySeconds = 252;
// Statuses of this category keep a still body from praying by itself.
constexpr int kStatusCateNoAutoPray = 7;
// The skill argument of a prayer cast: the target is the caster's own pool index.
constexpr int32_t kPrayCastArg = -2;
constexpr int kOffBackBaseExp = 0;
constexpr int kOffBackMultiple0 = 1;
constexpr int kOffBackMultiple1 = 2;
constexpr int kOffBackMaxDay = 8;

constexpr int32_t kBroadcastTwinPray = 4096;
constexpr uint32_t kStatusTwinPray = 2414;
// ChkCommonEvents returns while the time is at or below this, so the long prayer buff is due from
// 600000 ms, ten minutes.
constexpr uint32_t kLongPrayMs = 599999;
constexpr int32_t kMinIntervalSeconds = 2;
constexpr uint32_t kTaskRoleFlags = 1;
constexpr uint32_t kTaskBitOfflinePray = 17;
constexpr int32_t kReasonPray = 5;
constexpr int32_t kReasonOfflinePray = 6;
constexpr int32_t kReasonBuyEnergy = 156;
constexpr int32_t kReasonPraySetting = 155;
constexpr int kPraySettingCost = 215;
constexpr int kStatPrayPay = 16;  // money paid for prayer: energy points and prayable skills

// Cuts a 64-bit result to the nearest 32-bit limit, where a plain cast could turn a large gain
// into a negative one.
int32_t Clamp32(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

int32_t OffBack(int key) {
    const SPlayerCfg* cfg = SGetPlayerCfg();
    return cfg != nullptr ? cfg->GetInt(kPlayerOfflineBack, key) : -1;
}

// The level row for profession, series and level; a player without a body is looked up as
// profession 0.
SPlayerLvCfgQueyer LevelRow(const SPlayer* player) {
    const SNpc* body = player->GetNpc();
    return SGetPlayerLvCfg(body != nullptr ? body->GetProfession() : 0, player->GetSeries(),
                           player->GetLevel());
}

}  // namespace

uint32_t SPrayer::NowMs() {
    return SGetMilliSecondes();
}

SNpc* SPrayer::Body() const {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    return player != nullptr ? player->GetNpc() : nullptr;
}

void SPrayer::Init(int32_t playerIndex) {
    SRoleRecordKeeper::Init(playerIndex);
    m_PrayData.Init();
    m_LastGiveTime = m_PrayStart = 0;
    m_ExtraExpP = m_ExtraEnergyP = 0;
    m_LongRewarded = 0;
    m_OfflineExp = m_OfflineSeconds = 0;
    m_Partner.Clear();
    // The wait for automatic prayer counts from here, so a fresh player does not start praying at
    // once.
    m_LastMove = SUnixTimeStamp();
}

bool SPrayer::Load(const uint8_t* data, uint32_t size) {
    // The old data goes first, so an empty record leaves a clean start and still counts as loaded.
    m_PrayData.Init();
    m_Data.clear();
    if (data == nullptr || size == 0) return true;
    if (size > kSaveSize || m_PrayData.LoadFromBuff(data, int(size)) == 0) return false;
    // Must come before the send, which reads m_Data and not m_PrayData.
    StorePrayData();
    SendPrayAll();
    return true;
}

void SPrayer::StorePrayData() {
    uint8_t buffer[kSaveSize];
    const int bytes = m_PrayData.SaveToBuff(buffer, kSaveSize);
    m_Data.assign(buffer, buffer + bytes);
}

void SPrayer::ChgSkillPrayable(uint32_t skill, uint32_t on) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    // A request for the state the skill already has ends here, so turning a prayable skill on
    // again costs nothing.
    if (player == nullptr || IsSkillCanPray(skill) == (on != 0)) return;
    const SMainSeriesRelationSet* series = SGetMainSeriesRelationSet();
    const uint32_t group = series != nullptr ? series->GetSeriesOfSkill(skill) : 0;
    if (on == 0) {
        m_PrayData.RmvPrayable(group, skill);
    } else {
        const int32_t cost = SPlayerCommonVar(kPraySettingCost);
        // A group holds one prayable skill at a time; the old one has to be turned off before
        // another is bought. Pay stands last in the chain, so money is taken only after the other
        // checks have passed.
        if (m_PrayData.GetGroupCnt(group) != 0 || cost < 0 || !player->Pay(cost, kReasonPraySetting, 0))
            return;
        if (SWorldStatisticMgr* stats = SGetWorldStatistic()) stats->ConcurrencyComChg(kStatPrayPay, cost);
        m_PrayData.AddPrayable(group, skill);
    }
    StorePrayData();
    SSendClientCall(m_PlayerIndex, "OnPrayChg", skill, on);
}

bool SPrayer::SendPrayAll() const {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr) return false;
    uint8_t msg[kSaveSize];
    // One byte of the buffer is kept for the message number, so at most kSaveSize - 1 bytes of
    // data follow it.
    const size_t bytes = std::min<size_t>(m_Data.size(), kSaveSize - 1);
    SByteWriter(msg, sizeof msg).U8(kS2CPrayAll).Bytes(m_Data.data(), bytes);
    return player->SendMsgToClient(msg, uint32_t(bytes + 1), 0);
}

// Reads the synced attribute that SetState writes. Without a valid player the answer is kPrayNone,
// so the cancel methods then do nothing.
int32_t SPrayer::GetPrayState() const {
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    return player != nullptr && player->IsValid() ? player->GetSyncAttr(kSyncPrayState) : kPrayNone;
}

void SPrayer::SetState(int32_t state) {
    if (SPlayer* player = g_Players.Get(m_PlayerIndex)) player->ChgSyncAttr(kSyncPrayState, state, 1);
}

// Needs a body that is not busy with an action, no prayer under way and the flag that allows
// prayer. Callers rely on true meaning that the body exists.
bool SPrayer::CanPray() const {
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    const SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    return body != nullptr && GetPrayState() == kPrayNone && !body->IsActionBusy() &&
           (player->GetSyncAttr(kSyncFlags) & kFlagCanPray) != 0;
}

void SPrayer::BeginSinglePray() {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    if (body == nullptr || !CanPray()) return;
    player->GetRideList().ForceCancelSummon();
    body->StartSpecial(SPlayerCommonVar(kPlayerPrayActId), 0, 1, 1, 1, 0, -1, 1, 0, 1);
    body->ForceNoCtrl(1);
    SetState(kPraySingle);
    if (const int32_t buff = SPlayerCommonVar(kCommonPrayBuff); buff > 0) player->AddStatus(uint32_t(buff));
    // Both clocks start now, so the first gain comes one full interval later and the long prayer
    // time counts from this moment.
    m_LastGiveTime = m_PrayStart = NowMs();
}

// Gives control back and clears the state. Outside a single prayer it does nothing, so it can be
// called without asking first.
void SPrayer::CancelSinglePray() {
    if (GetPrayState() != kPraySingle) return;
    if (SNpc* body = Body()) body->ForceNoCtrl(0);
    SetState(kPrayNone);
}

// Joins a partner who is already praying alone on the same map and within reach. Everything is
// checked before either side changes, so a refusal leaves both as they were.
void SPrayer::ReqTwinPray(uint32_t partnerId) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    const SPlayerSet* set = SGetPlayerSet();
    SPlayer* partner = set != nullptr ? set->FindPlayer(partnerId) : nullptr;
    if (body == nullptr || !CanPray() || partner == nullptr || partner == player ||
        partner->GetMap() != player->GetMap())
        return;
    SPrayer& other = partner->GetPrayer();
    const int32_t state = other.GetPrayState();
    if (state == kPrayTwin) return SWorldSendPlayerMsg(m_PlayerIndex, kMsgPartnerTwinning);
    if (state == kPrayNone) return SWorldSendPlayerMsg(m_PlayerIndex, kMsgPartnerIdle);
    SNpc* partnerBody = partner->GetNpc();
    if (partnerBody == nullptr) return;
    // Distances in 64 bits: the square of a far position never wraps into range.
    const SLogicVectorBase& a = body->GetPos();
    const SLogicVectorBase& b = partnerBody->GetPos();
    const int64_t dx = int64_t{a.x} - b.x, dy = int64_t{a.y} - b.y, dz = int64_t{a.z} - b.z;
    const int64_t reach = SPlayerCommonVar(kTwinPrayDist);
    // Squares are compared, which saves the root: with a reach of 10, offsets of 6, 8 and 0 give
    // 100 against 100 and still pass.
    if (dx * dx + dy * dy + dz * dz > reach * reach)
        return SWorldSendSkillMsg(m_PlayerIndex, skill_string_faraway);
    // The partner leaves the single state before entering the twin one, and each side is given the
    // other's body to turn to and remember.
    other.CancelSinglePray();
    other.BeginTwinPray(body);
    CancelSinglePray();
    BeginTwinPray(partnerBody);
}

// Sets up one side of the pair; ReqTwinPray calls it once for each player.
void SPrayer::BeginTwinPray(SNpc* partner) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    if (partner == nullptr || body == nullptr) return;
    player->GetRideList().ForceCancelSummon();
    // Drops a twin status left from an earlier prayer, as a new one is added further down.
    body->GetStatusList().RmvStatusByTemplateID(kStatusTwinPray, 1);
    const int32_t act = SPlayerCommonVar(kPlayerPrayActId);
    // The side that was praying alone is already in this action and goes on with it; only a body
    // doing something else starts it.
    if (body->GetAction().GetSpecialId() != act) body->StartSpecial(act, 0, 1, 1, 1, 0, -1, 1, 0, 1);
    body->ForceNoCtrl(1);
    body->TurnTo(partner->GetPos(), 0, 1);
    SetState(kPrayTwin);
    body->SetBroadcastFlag(kBroadcastTwinPray, true);
    if (const int32_t buff = SPlayerCommonVar(kCommonPrayBuff); buff > 0) player->AddStatus(uint32_t(buff));
    // Id and index are kept instead of a pointer, so TwinPrayChk can tell later that the partner's
    // actor is gone.
    m_Partner = SNpcValidater(partner->GetId(), partner->GetIndex());
    SWorldSendPlayerMsg(m_PlayerIndex, kMsgTwinBegun);
    body->AddStatusTo(body, kStatusTwinPray, 0, 1, -2, 0, 0);
    m_LastGiveTime = m_PrayStart = NowMs();
}

// Ends this side only. The partner finds the changed state in TwinPrayChk on its next Active and
// goes on alone.
void SPrayer::CancelTwinPray() {
    if (GetPrayState() != kPrayTwin) return;
    if (SNpc* body = Body()) {
        body->ForceNoCtrl(0);
        body->SetBroadcastFlag(kBroadcastTwinPray, false);
    }
    SetState(kPrayNone);
    SWorldSendPlayerMsg(m_PlayerIndex, kMsgTwinCancelled);
    m_Partner.Clear();
}

void SPrayer::OnInterrupt() {
    // The state is read once, before either cancel changes it.
    const int32_t state = GetPrayState();
    if (state == kPraySingle) CancelSinglePray();
    if (state == kPrayTwin) CancelTwinPray();
}

// The pair holds while the partner's actor exists, its player is found and that player is still in
// a twin prayer. The player is told which of these failed.
bool SPrayer::TwinPrayChk() const {
    const SNpc* partner = m_Partner.IsValid() ? m_Partner.Get() : nullptr;
    if (partner == nullptr) {
        SWorldSendPlayerMsg(m_PlayerIndex, kMsgPartnerGone);
        return false;
    }
    SPlayer* other = g_Players.Get(partner->GetOwnPlayerIdx());
    if (other == nullptr) {
        SWorldSendPlayerMsg(m_PlayerIndex, kMsgPartnerGone);
        return false;
    }
    if (other->GetPrayer().GetPrayState() != kPrayTwin) {
        SWorldSendPlayerMsg(m_PlayerIndex, kMsgPartnerStopped);
        return false;
    }
    return true;
}

void SPrayer::Active(uint32_t nowMs) {
    switch (GetPrayState()) {
        case kPraySingle:
            return ActiveSinglePray(nowMs, 100);
        case kPrayTwin:
            return ActiveTwinPray(nowMs);
        default:
            return ActiveAutoPray();
    }
}

// Casts the prayer skill and does not set the state itself. CanPray has already proved that there
// is a body, so Body() is used without a null check.
void SPrayer::ReqSinglePray() {
    if (!CanPray()) return;
    SNpc* body = Body();
    body->GetAction().ForceCastSkill(uint32_t(SPlayerCommonVar(kPraySingleSkill)), kPrayCastArg,
                                     body->GetIndex(), 0, 1);
}

void SPrayer::ActiveAutoPray() {
    const uint32_t now = SUnixTimeStamp();
    // The player must have stood still for longer than the configured seconds: with 60, the 61st
    // second is the first that passes. OnMove starts the wait again.
    if (now - m_LastMove <= uint32_t(SPlayerCommonVar(kAutoPraySeconds)) || !CanPray()) return;
    if (Body()->GetStatusList().IsHaveStatusByCate(kStatusCateNoAutoPray))
        m_LastMove = now;
    else
        ReqSinglePray();
}

void SPrayer::ActiveSinglePray(uint32_t nowMs, int32_t percent) {
    const int32_t key = SPlayerCommonVar(kPrayBaseInterval);
    // The setting is in seconds, and values of 1 or less become 2: a setting of 1 waits 2000 ms, a
    // setting of 5 waits 5000 ms.
    const uint32_t interval = uint32_t(key <= 1 ? kMinIntervalSeconds : key) * 1000u;
    // Unsigned subtraction gives the right span even when the millisecond counter has wrapped past
    // zero in between.
    const uint32_t elapsed = nowMs - m_LastGiveTime;
    if (elapsed < interval) return;
    ChkCommonEvents(nowMs);
    // Pays for the time that really passed, not for one interval, so a late call loses nothing.
    // The clock then moves to now, because all of that time has been paid.
    TimeGive(elapsed, percent, false, nullptr, nullptr);
    m_LastGiveTime = nowMs;
}

// A twin prayer whose partner is gone or no longer prays with this one goes on alone.
void SPrayer::ActiveTwinPray(uint32_t nowMs) {
    if (!TwinPrayChk()) {
        // Only the state and the broadcast flag change; the body stays in its prayer.
        // m_LastGiveTime is left alone, so the time since the last gain is paid by the next single
        // step at 100 percent.
        SetState(kPraySingle);
        if (SNpc* body = Body()) body->SetBroadcastFlag(kBroadcastTwinPray, false);
        return;
    }
    // The twin bonus is added to the full rate: a setting of 50 pays 150 percent.
    ActiveSinglePray(nowMs, 100 + SPlayerCommonVar(kTwinPrayP));
}

void SPrayer::ChkCommonEvents(uint32_t nowMs) {
    // Once m_LongRewarded is set, later calls leave here, so the buff is not given again at every
    // interval.
    if (m_LongRewarded != 0 || nowMs - m_PrayStart <= kLongPrayMs) return;
    if (SPlayer* player = g_Players.Get(m_PlayerIndex)) {
        if (const int32_t buff = SPlayerCommonVar(kLongPrayBuff); buff > 0) player->AddStatus(uint32_t(buff));
    }
    m_LongRewarded = 1;
}

// Pays experience and energy for a span of time. The two result pointers may be null, and they are
// not written when the player or his level row is missing.
void SPrayer::TimeGive(uint32_t elapsedMs, int32_t percent, bool offline, int64_t* exp, int64_t* energy) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr) return;
    const SPlayerLvCfgQueyer row = LevelRow(player);
    if (!row.IsValid()) return;
    // Speeds are per second; the divisor takes out 100 for the percent and 1000 for the
    // milliseconds. At 150 percent, 4000 ms and a speed of 20 this gives 150 * 4000 * 20 / 100000
    // = 120. Dividing last keeps the rounding loss below one point.
    const int64_t gainedExp = (int64_t{percent} + m_ExtraExpP) * elapsedMs * row.GetPrayExpSpeed() / 100000;
    const int64_t gainedEnergy =
        (int64_t{percent} + m_ExtraEnergyP) * elapsedMs * row.GetPrayEnergyPSpeed() / 100000;
    player->GetExp().AddExp(gainedExp, offline ? kReasonOfflinePray : kReasonPray, 0, 1);
    player->ModEnergyPoint(Clamp32(gainedEnergy));
    if (exp != nullptr) *exp = gainedExp;
    if (energy != nullptr) *energy = gainedEnergy;
}

void SPrayer::OnMove() {
    m_LastMove = SUnixTimeStamp();
}

void SPrayer::ReqBuyEnergyPoint(uint32_t n) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    // Energy is sold only while the server has the purchase window as the player's current one.
    if (player == nullptr || player->GetSvrUIState().GetCurUIType() != player_svr_ui_praypointbuy) return;
    const int64_t cost = int64_t{SPlayerCommonVar(kPrayEnergyPrice)} * n;
    // The price is worked out in 64 bits, so 3 * 2000000000 is seen as 6000000000 and refused
    // instead of wrapping to a small sum. A count of 0 costs less than 1 and is refused too. Pay
    // comes last, after the checks that take nothing.
    if (cost < 1 || cost > INT32_MAX || player->GetEnergyPoint() >= player->GetEnergyPLimit() ||
        player->GetMoneyInBox() < cost || !player->Pay(int32_t(cost), kReasonBuyEnergy, 0))
        return;
    if (SWorldStatisticMgr* stats = SGetWorldStatistic()) stats->ConcurrencyComChg(kStatPrayPay, int(cost));
    player->ModEnergyPoint(Clamp32(n));
}

void SPrayer::ResetOfflinePrayItem(int32_t i) {
    if (SPlayer* player = g_Players.Get(m_PlayerIndex)) player->ChgSyncAttr(kSyncOfflinePrayItem, i, 1);
}

bool SPrayer::PrayItemTemplate(int32_t i, SItemTemplateId& id) {
    const SItemCfg* cfg = SGetItemCfg();
    // The index is checked before it is used as a configuration key, so only 0 to 2 are looked up.
    // The id is meaningful only when the result is true.
    return i >= 0 && i < kOfflinePrayItems && cfg != nullptr &&
           SItemTemplateStr2Id(cfg->GetStr(kItemPrayItems, i), id);
}

SItem* SPrayer::GetOfflinePrayItem(int32_t i) const {
    SItemTemplateId id;
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    SItemMgr* items = SGetItemMgr();
    if (player == nullptr || items == nullptr || !PrayItemTemplate(i, id)) return nullptr;
    SItem* desc = items->GetDescItem(id.genre, id.detailType, id.particular, id.level);
    // The description item is given the number of such items the player holds in his box, counted
    // afresh on each call.
    if (desc != nullptr)
        desc->SetAttrNoSync(itemattr_count,
                            player->GetItemList().CountItemInBox(id.genre, id.detailType, id.particular, id.level));
    return desc;
}

int32_t SPrayer::GetTotalAveOfflineTime(int32_t i) const {
    SItemTemplateId id;
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr || !PrayItemTemplate(i, id)) return 0;
    return player->GetItemList().CalcTotalNoOverdateDurabilityInBox(id.genre, id.detailType, id.particular,
                                                                    id.level);
}

int32_t SPrayer::GetCurSeledPrayItemIdx() const {
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    return player != nullptr && player->IsValid() ? player->GetSyncAttr(kSyncOfflinePrayItem) : -1;
}

// Leaves a mark in the role's task flags, which Online reads and clears.
void SPrayer::ReqApplyOfflinePray() {
    if (SPlayer* player = g_Players.Get(m_PlayerIndex))
        player->GetTask().ChgTaskValBit(kTaskRoleFlags, kTaskBitOfflinePray, 1);
}

void SPrayer::Online() {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr) return;
    const uint32_t now = SUnixTimeStamp();
    const int32_t offline = Clamp32(int64_t{now} - player->GetAccOfflineTime());
    if (SIsEnableGlobalFuncSwitch(kFuncOfflineExp) != 0) {
        m_OfflineExp = CalcOfflineGainExp(offline);
        m_OfflineSeconds = offline;
        // A first login or an empty gain clears both values, so there is nothing to claim; the
        // client is still told, with zeros.
        if (m_OfflineExp <= 0 || player->IsFirstLogin()) m_OfflineExp = m_OfflineSeconds = 0;
        SSendClientCall(m_PlayerIndex, "SyncOffExp", m_OfflineExp, m_OfflineSeconds);
    }
    // The mark counts once: the idle wait starts anew and the bit is cleared, so the next login
    // does not see it again.
    if (player->GetTask().GetTaskValBit(kTaskRoleFlags, kTaskBitOfflinePray)) {
        m_LastMove = now;
        player->GetTask().ChgTaskValBit(kTaskRoleFlags, kTaskBitOfflinePray, 0);
    }
}

int32_t SPrayer::CalcOfflineGainExp(int32_t seconds) const {
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    // Less than an hour away earns nothing.
    if (player == nullptr || seconds < 3600) return 0;
    const SPlayerLvCfgQueyer row = LevelRow(player);
    if (!row.IsValid()) return 0;
    const int64_t maxDay = OffBack(kOffBackMaxDay);
    int64_t counted = seconds;
    // Whole days are compared with the limit. With a limit of 7, 700000 seconds are 8 whole days
    // and are cut to 604800, while 650000 seconds are 7 and count in full.
    if (counted / 86400 > maxDay) counted = maxDay * 86400;
    // In 64 bits, clamped: a long absence at a high speed never wraps the experience negative.
    return Clamp32(int64_t{OffBack(kOffBackBaseExp)} * row.GetPrayExpSpeed() * counted / 100);
}

// The price of a multiplied claim: whole hours, at least one, times a rate in hundredths, and
// never below 1. A rate of 50 makes 36000 seconds cost 50 * 10 / 100 = 5; 1800 seconds count as
// one hour, give 0 and are raised to 1.
int32_t SPrayer::CalcGainOfflineExpCostIB(int32_t seconds, int32_t mode) {
    if (seconds < 1) return 0;
    if (mode != 1 && mode != 2) return 1;
    const int64_t multiple = OffBack(mode == 1 ? kOffBackMultiple0 : kOffBackMultiple1);
    const int64_t hours = std::max<int64_t>(seconds / 3600, 1);
    return std::max(Clamp32(multiple * hours / 100), 1);
}

// Mode 0 pays out at once. Modes 1 and 2 only send a purchase request; the experience stays
// pending until OnGainOfflineExpResult reports the outcome.
void SPrayer::ReqGainOfflineExp(int32_t mode) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr || SIsEnableGlobalFuncSwitch(kFuncOfflineExp) == 0 || m_OfflineExp <= 0) return;
    if (mode == 0) return DoGainOfflineExp(0);
    if (mode == 1 || mode == 2)
        player->GetIBAgent().ReqGainOfflineExpOp(CalcGainOfflineExpCostIB(m_OfflineSeconds, mode), mode);
}

void SPrayer::OnGainOfflineExpResult(uint32_t success, int32_t mode) {
    // A failed purchase changes nothing, so the player can still claim the same experience.
    if (success != 0) DoGainOfflineExp(mode);
}

void SPrayer::DoGainOfflineExp(int32_t mode) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    // A payout sets the pending experience to 0, so a second result arriving later stops here and
    // pays nothing.
    if (player == nullptr || m_OfflineExp < 1) return;
    // Mode 1 pays ten times and mode 2 a hundred times the pending sum. 300000000 in mode 1 is
    // 3000000000, which AddExp receives whole, while the client's 32-bit number is cut to
    // 2147483647.
    const int64_t exp = int64_t{m_OfflineExp} * (mode == 1 ? 10 : mode == 2 ? 100 : 1);
    player->GetExp().AddExp(exp, kReasonOfflinePray, 0, 1);
    m_OfflineExp = m_OfflineSeconds = 0;
    SSendClientCall(m_PlayerIndex, "GainOffExpSuc", Clamp32(exp));
}

int32_t SPrayer::GetSinglePrayExpSpeed() const {
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr || SPlayerCommonVar(kPrayBaseInterval) < 1) return 0;
    // The level table holds a speed per second; 3600 turns it into one per hour.
    return Clamp32(int64_t{LevelRow(player).GetPrayExpSpeed()} * 3600);
}

int32_t SPrayer::GetSinglePrayEnergyPSpeed() const {
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr || SPlayerCommonVar(kPrayBaseInterval) < 1) return 0;
    return Clamp32(int64_t{LevelRow(player).GetPrayEnergyPSpeed()} * 3600);
}

int32_t SPrayer::GetTwinPrayExpSpeed() const {
    // The extra that a partner brings, not the total: with a single speed of 7200 and a bonus of
    // 50 percent this is 3600.
    return Clamp32(int64_t{GetSinglePrayExpSpeed()} * SPlayerCommonVar(kTwinPrayP) / 100);
}

int32_t SPrayer::GetTwinPrayEnergyPSpeed() const {
    return Clamp32(int64_t{GetSinglePrayEnergyPSpeed()} * SPlayerCommonVar(kTwinPrayP) / 100);
}
