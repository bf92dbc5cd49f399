/*
 * Keeps a player's monthly sign-up lists, pays the rewards for reaching a count of days, and hands
 * out member items under a cooldown. A sign-up goes from ReqSignup to the database, and its result
 * makes ProcessDbSign load the month again with the reward flag set; ProcessDbGetData then fills
 * m_Months, lets GiftItem pay and sends the list to the client. m_LoadedYear says which year the
 * loaded flags belong to, and m_RewardMonth which month the given marks belong to. Member items
 * need no sign-up data: ReqReceive checks the card and a stored time, then adds the stacks.
 */
#include "task/zor_playersigngup.h"

#include <cstdio>

#include "actor/zor_npc.h"
#include "db/zor_dbprocs.h"
#include "db/zor_dbservice.h"
#include "item/zor_item.h"
#include "item/zor_itemcfg.h"
#include "item/zor_itemmgr.h"
#include "itemlist/zor_playeritemlist.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "player/zor_playerset.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_time.h"
#include "server/zor_servercore.h"
#include "server/zor_stringres.h"
#include "social/zor_worldchatmgr.h"
#include "social/zor_worldmailagentmgr.h"
#include "task/zor_awardstacks.h"
#include "task/zor_signupruleset.h"
#include "task/zor_taskproto.h"

namespace {

// The member card of level 0 is of item category 12, level 1 of 13, level 2 of 14.
constexpr int32_t kMemberCardCate = 12;
constexpr int32_t kMemberLevelTop = 2;

constexpr int32_t kAntienthralRefused = 2;
constexpr uint32_t kRewardTaskId = 998;
constexpr int32_t kDaySeconds = 86400;

const SAwardLog kMemberGainsLog{item_gain_type_membergains, item_gain_type_membergains, 28,
                                "Rmv item failed when member gains "};

_ZOR_DATETIME Local(uint32_t time) {
    _ZOR_DATETIME dt{};
    SToDataTime(time_t(time), dt);
    return dt;
}

// Compares calendar days, not a span of 24 hours: 23:59 and 00:01 two minutes later are different
// days.
bool SameDay(const _ZOR_DATETIME& a, const _ZOR_DATETIME& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

void Tell(int32_t playerIndex, int32_t code) {
    SWorldSendSocietyMsg(playerIndex, code, 0);
}

// A reward item by system mail; false (logged with role, template and count) when refused.
bool MailReward(const char* role, const SItemTemplateId& id, int32_t count, uint32_t textId, int32_t db) {
    // A missing mail manager is handled like a refused mail, so the reward is logged as lost in
    // both cases.
    SWorldMailAgentMgr* mail = SGetWorldMailAgentMgr();
    if (mail != nullptr && mail->SysSendMailPlus(role, SIdToString(kStrMailText), SIdToString(textId), 0, 0,
                                                 0, id.genre, id.detailType, id.particular, id.level, count,
                                                 1, 0, 0, nullptr, 0, 0, nullptr, db))
        return true;
    SLogLostAward(role, id, count);
    return false;
}

}  // namespace

void SPlayerSigngup::Init(int32_t playerIndex) {
    SPlayerFacet::Init(playerIndex);
    m_LastSignup = 0;
    // Starting with the present month keeps ChkGiftItem from taking the first sign-up after Init
    // for a change of month.
    m_RewardMonth = uint32_t(Local(SUnixTimeStamp()).month);
    for (int32_t k = 0; k < kRules; ++k) {
        m_RewardCache[k].clear();
        m_RewardCached[k] = 0;
        m_RewardGiven[k] = 0;
    }
    // Year 0 matches no real year, so loaded flags left in m_Months are not trusted until a load
    // sets the year again.
    m_LoadedYear = 0;
    m_LastOp = 0;
    m_HasOp = 0;
    m_Pending = 0;
}

SPlayer* SPlayerSigngup::Player() const {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

bool SPlayerSigngup::Spaced() {
    const uint32_t now = SGetMilliSecondes();
    // m_HasOp lets the first request through whatever the clock shows, since the 0 in m_LastOp is
    // not a real time. The unsigned difference also holds when the counter wraps.
    if (m_HasOp != 0 && now - m_LastOp <= kSpacingMs) {
        Tell(m_PlayerIndex, kMsgTooFast);
        return false;
    }
    m_LastOp = now;
    m_HasOp = 1;
    return true;
}

bool SPlayerSigngup::CanSignup() const {
    // With m_LastSignup at 0 the day compared is the start of the Unix epoch, so a player without
    // a known sign-up may sign up.
    return !SameDay(Local(SUnixTimeStamp()), Local(m_LastSignup));
}

void SPlayerSigngup::Online() {
    // The refresh flag makes the result restore m_LastSignup, which CanSignup depends on. This
    // load also uses the spacing, so a client request that follows at once is refused as too fast.
    ReqSignupData(uint32_t(Local(SUnixTimeStamp()).month), 1);
}

void SPlayerSigngup::PutSignupStatus() const {
    SPlayer* player = Player();
    SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    const int32_t status = SPlayerCommonVar(kPlayerIbSignupBuffId);
    // A configured status of 0 or less means that none is applied.
    if (body != nullptr && status > 0) body->AddStatusTo(body, uint32_t(status), 0, 0, -2, 0, 0);
}

void SPlayerSigngup::ReqSignup() {
    if (!Spaced()) return;
    if (m_Pending != 0) {
        Tell(m_PlayerIndex, kMsgRequestPending);
        return;
    }
    SPlayer* player = Player();
    // A second sign-up on the same day ends here without a message.
    if (player == nullptr || !CanSignup()) return;
    PutSignupStatus();
    const uint32_t now = SUnixTimeStamp();
    uint8_t ctx[kSignCtxLen];
    // The time travels with the request, so an answer that arrives after midnight still counts for
    // the day of signing. The name goes along at offset 10, where ProcessDbBusySignup reads it
    // without needing a player.
    SByteWriter(ctx, sizeof ctx)
        .U8(kDbRetId)
        .U8(kSubSign)
        .U32(player->GetID())
        .U32(now)
        .Text(player->GetName(), kNameField);
    // Set only when the call was queued, otherwise no result would come to clear it and later
    // sign-ups would stay blocked.
    if (SDBSign(player->GetName(), now, Local(now).month, ctx, sizeof ctx, player->GetDataSvr()) != 0)
        m_Pending = 1;
}

void SPlayerSigngup::ReqSignupData(uint32_t month, uint32_t refresh) {
    if (!Spaced()) return;
    SPlayer* player = Player();
    if (month < 1 || month > 12 || player == nullptr) return;
    const uint32_t now = SUnixTimeStamp();
    const _ZOR_DATETIME today = Local(now);
    // A loaded flag counts only within m_LoadedYear. In May, a loaded March is sent from memory,
    // an unloaded March is queried, and August is answered without a query because it still lies
    // ahead.
    if (today.year == m_LoadedYear && m_Months[month - 1].loaded != 0) {
        SendMonth(month, uint8_t(refresh), 0);
    } else if (int32_t(month) <= today.month) {
        QueryMonth(today.year, month, now, 0, uint8_t(refresh));
    } else {
        SendMonth(month, uint8_t(refresh), 0);
    }
}

bool SPlayerSigngup::QueryMonth(int32_t year, uint32_t month, uint32_t time, uint8_t reward,
                                uint8_t refresh) {
    SPlayer* player = Player();
    if (player == nullptr) return false;
    uint8_t ctx[kDataCtxLen];
    // ProcessDbGetData reads these fields by offset: time at 6, month at 10, reward at 12 and
    // refresh at 13, 14 bytes in all. The order and widths here must match it.
    SByteWriter(ctx, sizeof ctx)
        .U8(kDbRetId)
        .U8(kSubData)
        .U32(player->GetID())
        .U32(time)
        .U16(uint16_t(month))
        .U8(reward)
        .U8(refresh);
    return SDBGetSignInfos(player->GetName(), year, int32_t(month), ctx, sizeof ctx, player->GetDataSvr()) !=
           0;
}

void SPlayerSigngup::SendMonth(uint32_t month, uint8_t refresh, uint8_t reward) const {
    if (month < 1 || month > 12) return;
    // The whole message is sent whatever the number of entries, and zeroing it first makes the
    // unused ones 0.
    uint8_t out[kMonthMsgLen] = {};
    SByteWriter w(out, sizeof out);
    w.U8(kClientFamily).U8(0).U32(month).U8(refresh).U8(reward);
    const std::vector<uint32_t>& times = m_Months[month - 1].times;
    // The second bound keeps a longer list from writing past the fixed number of entries.
    for (size_t i = 0; i < times.size() && i < kMonthEntries; ++i) w.U32(times[i]);
    SSendMsgToPlayer(m_PlayerIndex, out, sizeof out, 0);
}

// Replaces this month's list in memory with n equal entries and writes nothing to the database.
// With n = 3 on the 10th, the list holds the start of the 9th three times, so the player can still
// sign up today.
void SPlayerSigngup::SetSignupTimes(int32_t n) {
    if (n > int32_t(kMonthEntries)) return;
    const uint32_t now = SUnixTimeStamp();
    _ZOR_DATETIME today = Local(now);
    uint32_t yesterday = 0;
    // On the first of a month, yesterday belongs to another month, so the entries stay 0.
    if (today.day != 1) {
        _ZOR_DATETIME midnight = Local(now - kDaySeconds);
        midnight.hour = midnight.minute = midnight.second = 0;
        yesterday = uint32_t(SFromDataTime(midnight));
    }
    if (m_LoadedYear != today.year) {
        // Flags of another year must go before this month is marked, or its other months would
        // pass as loaded for the new year.
        for (SMonthList& list : m_Months) list.loaded = 0;
        m_LoadedYear = today.year;
    }
    SMonthList& list = m_Months[today.month - 1];
    list.loaded = 1;
    // A negative n gives an empty list; without the test the conversion to size_t would ask for a
    // huge one.
    list.times.assign(size_t(n > 0 ? n : 0), yesterday);
    if (n >= 1) m_LastSignup = yesterday;
    SendMonth(uint32_t(today.month), 1, 0);
}

void SPlayerSigngup::ProcessDbRet(IProcResult* result) {
    uint32_t length = 0;
    const uint8_t* ctx = result != nullptr ? result->GetParam(length) : nullptr;
    // Two bytes are enough to read the sub; the handlers then compare the length with that of
    // their own context.
    if (ctx == nullptr || length < 2) return;
    if (ctx[1] == kSubSign)
        ProcessDbSign(result, ctx, length);
    else if (ctx[1] == kSubData)
        ProcessDbGetData(result, ctx, length);
}

void SPlayerSigngup::ProcessDbSign(IProcResult* result, const uint8_t* ctx, uint32_t length) {
    // Cleared before the result is judged, so a failed sign-up does not block the next one.
    m_Pending = 0;
    if (result->GetExeCode() == 0 && result->GetRetCode() != 0 && length == kSignCtxLen) {
        const uint32_t time = SByteReader(ctx, length).At<uint32_t>(6);
        const _ZOR_DATETIME signed_ = Local(time);
        // The month is loaded again instead of adding the day in memory, so the reward depends on
        // the count the database holds. If this query cannot be queued, the player gets the
        // failure message below.
        if (QueryMonth(signed_.year, uint32_t(signed_.month), time, 1, 1)) return;
    }
    Tell(m_PlayerIndex, kMsgDbFailed);
}

void SPlayerSigngup::ProcessDbGetData(IProcResult* result, const uint8_t* ctx, uint32_t length) {
    if (result->GetExeCode() != 0 || result->GetRetCode() == -1 || length != kDataCtxLen) {
        Tell(m_PlayerIndex, kMsgDbFailed);
        return;
    }
    SByteReader in(ctx, length);
    const uint32_t time = in.At<uint32_t>(6);
    const uint32_t month = in.At<uint16_t>(10);
    const uint8_t reward = in.At<uint8_t>(12);
    const uint8_t refresh = in.At<uint8_t>(13);
    if (month < 1 || month > 12) return;
    // The year comes from the time of the request: a query sent on 31 December and answered on 1
    // January is still filed under the old year.
    const int32_t year = Local(time).year;
    if (year != m_LoadedYear) {
        for (SMonthList& list : m_Months) list.loaded = 0;
        m_LoadedYear = year;
    }
    SMonthList& list = m_Months[month - 1];
    list.loaded = 1;
    list.times.clear();
    for (uint32_t row = 0; row < result->GetRowCount(); ++row) {
        unsigned int t = 0;
        result->GetData(row, 0, t);
        list.times.push_back(t);
    }
    // Takes the last row as the latest sign-up, so it relies on the rows coming in order of time.
    // Without the refresh flag, looking at a month leaves m_LastSignup as it was.
    if (refresh != 0 && !list.times.empty()) m_LastSignup = list.times.back();
    // The list has to be filled by now, because ChkGiftItem takes the count from it. In the same
    // way m_LastSignup must be set before CanSignup is asked below.
    if (reward != 0) GiftItem(time);
    if (refresh != 0 && !CanSignup()) PutSignupStatus();
    SendMonth(month, refresh, reward);
}

void SPlayerSigngup::GiftItem(uint32_t time) {
    SPlayer* player = Player();
    if (player == nullptr) return;
    // This status goes with every rewarded sign-up, whether or not a rule matches the count.
    if (const SItemExCfg* ex = SGetItemExCfg()) {
        if (const int32_t status = ex->GetInt(kItemExCommon, kItemExSignupBuffId); status > 0)
            player->AddStatus(uint32_t(status));
    }
    if (const int32_t rule = ChkGiftItem(time); rule > 0) DoGiftItem(rule);
}

// Returns the 1-based number of the rule to pay, or 0 for none.
int32_t SPlayerSigngup::ChkGiftItem(uint32_t time) {
    const uint32_t month = uint32_t(Local(time).month);
    const int32_t n = int32_t(m_Months[month - 1].times.size());
    if (n < 1) return 0;
    if (month != m_RewardMonth) {
        // The marks hold for one month, so a change of month makes the rules payable again.
        for (uint32_t& given : m_RewardGiven) given = 0;
        m_RewardMonth = month;
        const SSignupRuleQueryer first(1);
        return first.IsValid() && first.GetTimes() == n ? 1 : 0;
    }
    for (int32_t k = 1; k <= kRules; ++k) {
        const SSignupRuleQueryer rule(k);
        // The first invalid rule ends the search, so the rules must be numbered from 1 without
        // gaps.
        if (!rule.IsValid()) return 0;
        // The count must match exactly: a rule for 7 days pays at the seventh sign-up, not at the
        // eighth.
        if (m_RewardGiven[k - 1] == 0 && rule.GetTimes() == n) return k;
    }
    return 0;
}

void SPlayerSigngup::DoGiftItem(int32_t rule) {
    SPlayer* player = Player();
    if (player == nullptr || rule < 1 || rule > kRules) return;
    // Returns before the given mark is set, so a refused reward does not count as paid.
    if (player->GetAntienthral().GetState() == kAntienthralRefused) {
        player->SysMsgID(kSysMsgLimited, 0, 0, "", "", "", "");
        return;
    }
    std::vector<SReward>& rewards = m_RewardCache[rule - 1];
    // The row is parsed once and kept until Init. The separate flag also covers a rule without
    // usable items, whose empty list would otherwise look unparsed.
    if (m_RewardCached[rule - 1] == 0) {
        const SSignupRuleQueryer row(rule);
        for (int32_t k = 0; k < SSignupRuleSet::kRewardSlots; ++k) {
            SItemTemplateId id;
            const char* text = row.GetRewardsItem(k);
            if (text == nullptr || text[0] == '\0' || !SItemTemplateStr2Id(text, id)) continue;
            const int32_t count = row.GetRewardsItemCnt(k);
            rewards.push_back({id, count > 1 ? count : 1});
        }
        m_RewardCached[rule - 1] = 1;
    }
    for (const SReward& reward : rewards) {
        const bool leaving = player->GetState() == kPlayerStateLogout;
        // Room is tested anew for each reward, because the one before may have taken the last
        // empty cell. A player who is leaving gets the reward by mail whatever the room, and so
        // does one whose bag refuses it.
        if (leaving || player->GetItemList().GetRoomSize(0, item_roomsize_emptysize) < 1) {
            MailReward(player->GetName(), reward.id, reward.count, leaving ? kStrMailLeaving : kStrMailText,
                       player->GetDataSvr());
        } else if (!player->TaskAddItem(reward.id.genre, reward.id.detailType, reward.id.particular,
                                        reward.id.level, reward.count, kRewardTaskId, 1, 0, -1)) {
            MailReward(player->GetName(), reward.id, reward.count, kStrMailText, player->GetDataSvr());
        }
    }
    m_RewardGiven[rule - 1] = 1;
}

// Pays by mail from the context and the result row alone, without using this object's player,
// lists or given marks. The count in the first row picks the rule by the same exact match as in
// ChkGiftItem.
void SPlayerSigngup::ProcessDbBusySignup(IProcResult* result) {
    uint32_t length = 0;
    const uint8_t* ctx = result != nullptr ? result->GetParam(length) : nullptr;
    if (ctx == nullptr || length != kSignCtxLen || result->GetExeCode() != 0 || result->GetRetCode() == 0 ||
        result->GetRowCount() < 1)
        return;
    char role[kNameField];
    SByteReader(ctx, length).Seek(10).Text(role, sizeof role);
    int count = 0;
    result->GetData(0, 0, count);
    for (int32_t k = 1; k <= kRules; ++k) {
        const SSignupRuleQueryer rule(k);
        if (!rule.IsValid() || rule.GetTimes() != count) continue;
        for (int32_t slot = 0; slot < SSignupRuleSet::kRewardSlots; ++slot) {
            SItemTemplateId id;
            const char* text = rule.GetRewardsItem(slot);
            if (text == nullptr || text[0] == '\0' || !SItemTemplateStr2Id(text, id)) continue;
            MailReward(role, id, rule.GetRewardsItemCnt(slot), kStrMailLeaving, -1);
        }
        return;
    }
}

int32_t SPlayerSigngup::GetAccSignupTimes() const {
    const _ZOR_DATETIME today = Local(SUnixTimeStamp());
    // Until a month of the present year has been loaded the answer is 0, so a count from an
    // earlier year is not shown.
    return today.year == m_LoadedYear ? int32_t(m_Months[today.month - 1].times.size()) : 0;
}

int32_t SPlayerSigngup::GetAccGiftCnt() const {
    const SSignupRuleSet* set = SGetSignupRuleSet();
    return set != nullptr ? set->GetRowNum() : 0;
}

SItem* SPlayerSigngup::GetSignUpGainItem() const {
    const SItemCfg* cfg = SGetItemCfg();
    SItemMgr* items = SGetItemMgr();
    SItem* item = cfg != nullptr && items != nullptr
                      ? items->GetDescItemByItemIdStr(cfg->GetStr(kItemStrVar, kItemSignupGainItem))
                      : nullptr;
    if (item != nullptr) item->SetAttrNoSync(itemattr_count, 1);
    return item;
}

// ---- member gains

int32_t SPlayerSigngup::GetMemberLevel() const {
    SPlayer* player = Player();
    if (player == nullptr) return -1;
    // Searching from the top makes the highest card win: a player with cards of level 0 and level
    // 2 is of level 2. Without a card the result is -1.
    for (int32_t level = kMemberLevelTop; level >= 0; --level) {
        if (player->GetItemList().FindInAllStorageByCate(kMemberCardCate + level, 1) != nullptr) return level;
    }
    return -1;
}

bool SPlayerSigngup::IsGainsCoolingDown(int32_t level) const {
    const SPlayer* player = Player();
    const SItemCfg* cfg = SGetItemCfg();
    const int32_t cool = cfg != nullptr ? cfg->GetInt(kItemMemberGains, kItemMemberGainsTimestamp) : 0;
    // A missing or non-positive cooldown setting counts as cooling down, which closes the gains
    // altogether.
    if (cool < 1 || player == nullptr) return true;
    const uint32_t last =
        const_cast<SPlayer*>(player)->GetTask().GetTaskVal(kTaskValGainsFirst + uint32_t(level));
    // A stored 0 means nothing has been received, so the gains are ready. With a cooldown of 3600
    // and a last receipt at 10000, it is still cooling at 13599 and over at 13600.
    return last != 0 && SUnixTimeStamp() < last + uint32_t(cool);
}

void SPlayerSigngup::ReqReceive(int32_t level) {
    SPlayer* player = Player();
    if (level < 0 || level >= kMemberLevels || player == nullptr) return;
    if (IsGainsCoolingDown(level)) {
        Tell(m_PlayerIndex, kMsgGainsCooling);
        return;
    }
    // The level must be that of the highest card held, so a holder of level 2 cannot collect level
    // 1.
    if (GetMemberLevel() != level) return;
    const SItemCfg* cfg = SGetItemCfg();
    SItemMgr* items = SGetItemMgr();
    if (cfg == nullptr || items == nullptr) return;
    const int32_t count = cfg->GetMemberGainsItemCnt(level);
    const char* text = cfg->GetMemberGainsItem(level);
    if (count < 1 || text == nullptr || text[0] == '\0') return;
    const SItem* desc = items->GetDescItemByItemIdStr(text);
    SItemTemplateId id;
    if (desc == nullptr || !SItemTemplateStr2Id(text, id)) return;
    const int32_t stack = desc->GetMaxStackCount();
    // The whole count has to fit into empty cells: 2 cells with stacks of 10 take 20, so 25 are
    // refused. Room left in partly filled stacks is not counted.
    if (stack < 1 || count > player->GetItemList().GetRoomSize(0, item_roomsize_emptysize) * stack) return;
    std::vector<int32_t> stacks;
    if (!SCreateAwardStacks(id, count, stack, 0, stacks)) {
        char line[160];
        std::snprintf(line, sizeof line, "%s member gains item failed, item name: %s\n", player->GetName(),
                      desc->GetName());
        SLogAwardLine(line);
        return;
    }
    bool all = true;
    for (size_t i = 0; i < stacks.size(); ++i) {
        if (!SAddAwardStack(player, stacks[i], kMemberGainsLog)) {
            // The stacks after the failed one have not been offered to the bag yet and are dropped
            // here.
            SDropAwardStacks(stacks, i + 1);
            all = false;
            break;
        }
    }
    if (!all) return;
    // The cooldown starts only after the last stack has been added, so an incomplete delivery does
    // not start it.
    player->GetTask().ChgTaskVal(kTaskValGainsFirst + uint32_t(level), SUnixTimeStamp());
    SSendClientCall(m_PlayerIndex, "MemGainsSuc");
}

void SPlayerSigngup::ClearnGainsCoolDown(int32_t level) {
    SPlayer* player = Player();
    if (player != nullptr && level >= 0 && level < kMemberLevels)
        player->GetTask().ChgTaskVal(kTaskValGainsFirst + uint32_t(level), 0);
}

void SPlayerSigngup::OnGainsIBShopBuy(const SItem* item) {
    if (item == nullptr) return;
    for (int32_t level = 0; level < kMemberLevels; ++level) {
        // Buying a card makes the gains of its level available at once, even if they were
        // collected shortly before.
        if (item->IsCate(kMemberCardCate + level)) ClearnGainsCoolDown(level);
    }
}
