// The player league facet's requests that spend or bring resources: storing gold and item-bill
// currency, buildings, skill research, the prayer draw and its collection, prayer settings, land
// applications, the league war, the activity, travel and the scripts' changes of league data. The
// world takes money, contribution and draws itself before the center is asked.
#include <cstdio>

#include "db/log/zor_logicloghelper.h"
#include "item/zor_item.h"
#include "item/zor_itemmgr.h"
#include "item/zor_itemtemplateid.h"
#include "itemlist/zor_playeritemlist.h"
#include "league/zor_leaguecfg.h"
#include "league/zor_leaguecodes.h"
#include "league/zor_leaguefunds.h"
#include "league/zor_leaguemgr.h"
#include "league/zor_leagueobj.h"
#include "league/zor_leagueproto.h"
#include "league/zor_leaguetables.h"
#include "league/zor_playerleague.h"
#include "map/zor_map.h"
#include "map/zor_maprevivecfg.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "player/zor_wplayeribagent.h"
#include "server/zor_centercall.h"
#include "server/zor_centercomm.h"
#include "server/zor_centershrdata.h"
#include "server/zor_logicrand.h"
#include "server/zor_servercore.h"
#include "server/zor_stringres.h"
#include "social/zor_worldchatmgr.h"
#include "social/zor_worldmailagentmgr.h"
#include "task/zor_awardstacks.h"
#include "task/zor_taskrwditemmgr.h"

using namespace leaguecode;

namespace {


// Each value is a single bit and is the argument HavePower gets. Building, skill research and
// prayer settings are therefore separate rights, and holding one does not open the requests of
// another.
enum : uint32_t {
    kPowerBuild = 16,
    kPowerModSkillDiscuss = 32,
    kPowerModPractice = 64,
};

// Building indexes run from 0 to 5. Index 0 is special in ChkBuild: its level caps the level of
// the other five.
constexpr int32_t kBuildNum = 6;
// Periods of normal upkeep that must lie in the league's gold on top of an upgrade's own cost;
// ChkBuild multiplies it in.
constexpr int32_t kUpkeepPeriods = 48;
constexpr int32_t kPopularityMargin = 100;
constexpr int kPlayerStoreStatus = 225;    // PlayerCfg key: the status after storing
constexpr int kPlayerCollectStatus = 226;  // PlayerCfg key: the status on collecting a prayer item
constexpr int32_t kGainReasonPray = 10;
constexpr int32_t kGainReasonWarAward = 15;
constexpr int kMoneyEventStoreIB = 144;
using leagueproto::kStrLeaveMailTitle, leagueproto::kStrLeaveMailText;
using leagueproto::kStrPrayMailTitle, leagueproto::kStrPrayMailText;
using leagueproto::kStrWarAward, leagueproto::kStrWarAwardText;
// The award added: its game-event row 194 and the action 29; one the player holds already but
// could not take is an item line of the debug log.
const SAwardLog kWarAwardLog{kGainReasonWarAward, 194, 29, "Rmv item failed when activity award item ",
                             kSysLogItem};
constexpr uint32_t kWarSwitch = 3;
// Key into the center's shared data. A value other than 0 there lets RspToWarMap through even
// outside the entry time.
constexpr int32_t kCenterWarEntryOpen = 6759;
constexpr int32_t kWarSignupPage = 8;
constexpr int32_t kMapTypeLeague = 4;
// Indexed with SLogicRand(5) in RspToLgMap, so the length here and the 5 there must change
// together.
constexpr int32_t kArrivalPoints[5] = {1, 3, 4, 6, 7};
// Upper end of the values that count as a skill under research; CanDiscussSkill takes 1 to 4000 as
// running and anything else as none.
constexpr int32_t kSkillResearchMax = 4000;

int CfgInt(SLeagueCommonKey key) {
    const SLeagueCfg* cfg = SGetLeagueCfg();
    // Answers -1 while no config is loaded, so a caller must allow for a negative setting.
    // ChgPryable tests for it directly; for an item-bill store it makes the converted value
    // negative, which FundsTake turns away.
    return cfg != nullptr ? cfg->Get(key) : -1;
}

void DbgLog(const char* text, SSysDbgLogEvent event) {
    SSysDbgLog(text, event, kSysLevelInfo, kSysLogToDb);
}

// Mails one item of a template to the player's role.
bool MailItem(const SPlayer* player, const SItemTemplateId& id, uint32_t title, uint32_t text) {
    // False means that nothing was sent, either for want of a mail manager or because the send
    // failed. The prayer methods rely on this result to decide whether the drawn item may be
    // forgotten.
    SWorldMailAgentMgr* mail = SGetWorldMailAgentMgr();
    return mail != nullptr && mail->SysSendMailPlus(player->GetRoleName(), SIdToString(title), SIdToString(text), 0,
                                                    0, 0, id.genre, id.detailType, id.particular, id.level, 1, 0,
                                                    0, 0, nullptr, 0, 0, nullptr, -1);
}

// Whether the world's mirror of the league's funds takes a store's converted value whole, under
// the coffers' limit as the center keeps it.
bool FundsTake(const SLeagueObj* league, int64_t added) {
    // Only compares and reserves nothing. A value equal to the room left still fits, a negative
    // one never does, and a missing league takes nothing. The 64-bit parameter lets callers
    // multiply rate and amount without overflowing 32 bits.
    return league != nullptr && added >= 0 &&
           added <= SLeagueFundsRoom(league->GetUnaryAttr(league_unary_gold), league->GetGoldLimit());
}

// The id the center stores a store to when it no longer holds the player ("" for none).
const char* LeagueId(const SLeagueObj* league) {
    return league != nullptr ? league->GetUUIDString() : "";
}

uint32_t AccountOf(const SPlayer* player) {
    // Answers 0 when the player has no shared data, so the center call in StoreIBCallback still
    // goes out, with account 0.
    const SCWPlayerShrData* shr = player->GetShrData();
    return shr != nullptr ? uint32_t(shr->GetCenterShrIData(player_shrc_acc_id)) : 0;
}

bool BagFull(SPlayer* player) {
    // Counts empty places in the item box only; a single empty place is enough for the bag not to
    // be full.
    return player->GetItemList().GetRoomSize(room_itembox, item_roomsize_emptysize) < 1;
}

}  // namespace

// ---- funds

void SPlayerLeague::RspStoreGold(int32_t amount) {
    // Every test that can refuse stands before the gold is taken. Once CostPlayerGold has
    // succeeded the method runs to its end, because the player has paid and the center must hear
    // of it.
    if (SIsCurSvrDataLimit()) return Refuse(kCodeWarServer);
    SPlayer* player = Valid();
    if (player == nullptr) return;
    if (!ChkOpTime()) return Refuse(kCodeBusy);
    if (!ChkUsable(kCodeNoLeague)) return;
    if (amount < CfgInt(kLgGoldMinConvertNum)) return Refuse(kCodeStoreMin);
    // The division comes first, so only whole units of kStoreGoldUnit count towards the value.
    // With a rate of 3, an amount worth 5 units needs room for 15 in the coffers. The rate is
    // widened to 64 bits before the multiplication.
    if (!FundsTake(m_League, int64_t(CfgInt(kLgGoldConvertNum)) * (amount / kStoreGoldUnit)))
        return Refuse(kCodeBad);
    // The short circuit matters: CostPlayerGold changes the player's gold, so it runs only after
    // ChkGoldMoney has agreed.
    if (!ChkGoldMoney(amount) || !CostPlayerGold(amount, 2)) return Refuse(kCodeGold);
    GainedContribute(CfgInt(kLgGoldConvertConbNum) * (amount / kStoreGoldUnit));
    // The amount sent is the one the player paid, not the converted value that was tested against
    // the coffers.
    SCallCenterRpc("CLeagueMgr:RspStoreGold", player->GetID(), amount, LeagueId(m_League), player->GetName());
    player->AddStatus(uint32_t(SPlayerCommonVar(kPlayerStoreStatus)));
}

void SPlayerLeague::RspStoreIB(int32_t amount) {
    if (SIsCurSvrDataLimit()) return Refuse(kCodeWarServer);
    SPlayer* player = Valid();
    // First half of an item-bill store. The currency is checked here and the operation is handed
    // to the player's IB agent; contribution, status and the center call wait in StoreIBCallback,
    // so a failed charge credits nothing.
    if (player == nullptr) return;
    if (!ChkOpTime()) return Refuse(kCodeBusy);
    if (!IsUsable()) return;
    // The sign is tested first, so a zero or negative amount never reaches the conversion or the
    // agent.
    if (amount <= 0 || !FundsTake(m_League, int64_t(CfgInt(kLgIbConvertNum)) * amount))
        return Refuse(kCodeBad);
    if (!ChkIB(amount)) return Refuse(kCodeIB);
    player->GetIBAgent().ReqLeagueOp(player, amount, 0);
}

void SPlayerLeague::StoreIBCallback(int32_t amount, uint32_t ok) {
    // The player is looked up again because the charge is a separate step from the request. The
    // league is not tested with IsUsable here: the currency is already spent, and LeagueId copes
    // with a missing league by sending an empty id.
    SPlayer* player = Valid();
    if (player == nullptr) return;
    // An ok of 0 ends the store before the log, the contribution and the center call, so a charge
    // that failed leaves no trace in any of them.
    if (ok == 0) return Refuse(kCodeGold);
    SLogicLogHelper::LogPlayerMoneyEvent(m_PlayerIndex, amount, kMoneyEventStoreIB, 0, nullptr);
    GainedContribute(CfgInt(kLgIbConvertConbNum) * amount);
    // The account goes with the store: a store no league takes is given back to it.
    SCallCenterRpc("CLeagueMgr:RspStoreIB", player->GetID(), amount, LeagueId(m_League), player->GetName(),
                   AccountOf(player));
    player->AddStatus(uint32_t(SPlayerCommonVar(kPlayerStoreStatus)));
}

void SPlayerLeague::RspStoreSilver(int32_t /*amount*/) {
    if (!ChkOpTime()) Refuse(kCodeBusy);
}

// ---- buildings

int32_t SPlayerLeague::ChkBuild(int32_t build) const {
    // Answers 0 when the building may be raised, otherwise the code of the first rule that fails,
    // so the order of the tests decides which reason the player sees. IsUsable has to pass before
    // the first read of m_League.
    if (build < 0 || build >= kBuildNum) return kCodeBad;
    if (!IsUsable()) return kCodeNoLeague;
    if (!HavePower(kPowerBuild)) return kCodeNoPower;
    // 0..5 is the building under way; -1 (or anything else) none.
    const int32_t building = m_League->GetUnaryAttr(league_unary_cur_build);
    // One building at a time: a league with any of the six under way cannot start another, not
    // even a different one.
    if (building >= 0 && building < kBuildNum) return kCodeBuilding;
    const SLeagueBuildUpgradeSet* set = SGetLeagueBuildUpgradeSet();
    const int32_t cur = m_League->GetLeagueBuildLv(build);
    if (set == nullptr || set->CanBuUpgradeBuild(build, cur) == 0) return kCodeBuildTop;
    // Building 0 has its own cap and needs enough buildings at a given level, while the others are
    // tied to the level of building 0.
    if (build == 0) {
        if (cur >= CfgInt(kLgScaleMaxLv)) return kCodeBuildTop;
        // Rows are counted from 0, so level 1 reads row 0. At least n buildings must have level m
        // or more, and building 0 counts as one of them. With n = 3 and m = 4, levels 4, 5, 4, 2,
        // 1, 0 give a count of 3 and pass. An n of 0 or less asks for nothing.
        const int32_t n = set->GetInt(cur - 1, kLgbuScaleNeedBuildCnt);
        const int32_t m = set->GetInt(cur - 1, kLgbuScaleNeedBuildLv);
        if (n > 0) {
            int32_t count = 0;
            for (int32_t b = 0; b < kBuildNum; ++b) count += m_League->GetLeagueBuildLv(b) >= m ? 1 : 0;
            if (count < n) return kCodeBuildCount;
        }
    } else {
        if (cur >= CfgInt(kLgBuildMaxLv)) return kCodeBuildTop;
        // Another building may reach at most twice the level of building 0. With building 0 at
        // level 3, one at level 5 may still rise to 6, and one at level 6 is refused.
        if (cur >= 2 * m_League->GetLeagueBuildLv(0)) return kCodeBuildOverLeague;
    }
    // The gold must cover the cost and 48 periods of upkeep together. With an upkeep of 100 and a
    // cost of 5000 the league needs 4800 + 5000 = 9800. The product is formed in 64 bits.
    const int64_t gold = int64_t(kUpkeepPeriods) * m_League->GetNormalMaintainGold() +
                         set->GetLgBuildUpCostGold(build, cur);
    if (m_League->GetUnaryAttr(league_unary_gold) < gold) return kCodeBuildGold;
    // The popularity against its own cost and the margin, as the center checks and pays it.
    if (m_League->GetUnaryAttr(league_unary_popularity) <
        set->GetLgBuildUpCostPopularity(build, cur) + kPopularityMargin)
        return kCodeBuildPopularity;
    // Prosperity is compared with the bare cost; unlike popularity it needs no margin on top.
    if (m_League->GetUnaryAttr(league_unary_prosperity) < set->GetLgBuildUpCostProsperity(build, cur))
        return kCodeBuildProsperity;
    return 0;
}

bool SPlayerLeague::CanBuild(int32_t build, bool report) const {
    // kCodeBuildCount is the one code that is not sent even when a report is asked for: the caller
    // gets false and the player no refusal.
    const int32_t code = ChkBuild(build);
    if (code != 0 && report && code != kCodeBuildCount) Refuse(code);
    return code == 0;
}

bool SPlayerLeague::CanCancelBuild() const {
    // Mirror image of the test in ChkBuild: the same right is needed, but here a building must be
    // under way. An idle league gets a plain false without a code.
    if (!IsUsable() || !HavePower(kPowerBuild)) return false;
    const int32_t building = m_League->GetUnaryAttr(league_unary_cur_build);
    return building >= 0 && building < kBuildNum;
}

void SPlayerLeague::RspBuild(int32_t build) {
    if (SIsCurSvrDataLimit()) return Refuse(kCodeWarServer);
    SPlayer* player = Valid();
    if (player == nullptr || !CanBuild(build, true)) return;
    // Nothing is paid or changed on the world's side. CanBuild judges by the mirrored league data,
    // and the request itself is left to the center.
    SCallCenterRpc("CLeagueMgr:RspBuild", player->GetID(), build);
}

void SPlayerLeague::RspCancelBuild() {
    if (SIsCurSvrDataLimit()) return Refuse(kCodeWarServer);
    SPlayer* player = Valid();
    if (player == nullptr || !CanCancelBuild()) return;
    SCallCenterRpc("CLeagueMgr:RspCancelBuild", player->GetID());
}

// ---- skill research

bool SPlayerLeague::CanDiscussSkill(uint32_t skill, bool report) const {
    if (Valid() == nullptr) return false;
    int32_t code = 0;
    // Read ahead of the chain below, so it needs its own IsUsable test; without a usable league
    // m_League must not be touched.
    const int32_t researching = IsUsable() ? m_League->GetUnaryAttr(league_unary_discuss_skill) : 0;
    // Only the first failing rule sets the code. The later branches read m_League and are reached
    // only when IsUsable held. A skill counts as finished once the learned level equals the
    // league's limit for it.
    if (!IsUsable())
        code = kCodeNoLeague;
    else if (!HavePower(kPowerModSkillDiscuss))
        code = kCodeNoPower;
    else if (researching >= 1 && researching <= kSkillResearchMax)
        code = kCodeResearching;
    else if (m_League->GetSkillLvLmt(skill) <= LearnedSkillLv(skill))
        code = kCodeSkillTop;
    else if (m_League->GetUnaryAttr(league_unary_level) < GetSkillUpNeedLevel(skill))
        code = kCodeSkillLevel;
    else if (m_League->GetUnaryAttr(league_unary_gold) < GetSkillUpNeedCost(skill))
        code = kCodeGold;
    if (code != 0 && report) Refuse(code);
    return code == 0;
}

bool SPlayerLeague::CanCancelDiscussSkill(bool report) const {
    // Takes the same right as starting research and needs a skill under research; 0 or less in the
    // attribute means there is none to stop.
    if (Valid() == nullptr) return false;
    int32_t code = 0;
    if (!IsUsable())
        code = kCodeNoLeague;
    else if (!HavePower(kPowerModSkillDiscuss))
        code = kCodeNoPower;
    else if (m_League->GetUnaryAttr(league_unary_discuss_skill) <= 0)
        code = kCodeNotResearching;
    if (code != 0 && report) Refuse(code);
    return code == 0;
}

void SPlayerLeague::RspDiscussSkill(uint32_t skill) {
    if (SIsCurSvrDataLimit()) return Refuse(kCodeWarServer);
    SPlayer* player = Valid();
    if (player == nullptr || !CanDiscussSkill(skill, true)) return;
    // The research cost was only compared with the mirrored gold in CanDiscussSkill; no gold is
    // taken here.
    SCallCenterRpc("CLeagueMgr:RspDisSkill", player->GetID(), skill);
}

void SPlayerLeague::RspCancelDiscussSkill() {
    if (SIsCurSvrDataLimit()) return Refuse(kCodeWarServer);
    SPlayer* player = Valid();
    if (player == nullptr || !CanCancelDiscussSkill(true)) return;
    SCallCenterRpc("CLeagueMgr:RspCalDisSkill", player->GetID());
}

// ---- prayer

bool SPlayerLeague::ExchangeTemplate(int32_t item, int32_t out[4]) const {
    // Turns a prize index into the four template numbers. The index is added to kLgPrayItem0, so
    // the prize keys must stay consecutive. On false, out is left untouched, and -1 for no drawn
    // item fails the range test like any other bad index.
    const SLeagueCfg* cfg = SGetLeagueCfg();
    if (cfg == nullptr || item < 0 || item >= kLgPrayItemNum) return false;
    SItemTemplateId id;
    if (!SItemTemplateStr2Id(cfg->GetStr(kLgSecPray, kLgPrayItem0 + item), id)) return false;
    out[0] = id.genre;
    out[1] = id.detailType;
    out[2] = id.particular;
    out[3] = id.level;
    return true;
}

bool SPlayerLeague::CanExchange(bool report) const {
    if (Valid() == nullptr) return false;
    // One prize can be held at a time: as long as m_ExchangeItem is not -1 a new draw is refused,
    // since it would overwrite the uncollected one. The price is compared with the current
    // contribution, which RspExchange then spends.
    int32_t code = 0;
    if (!IsUsable())
        code = kCodeNoLeague;
    else if (m_SyncAttr[league_memsync_pray_cnt] < 1)
        code = kCodeNoDraws;
    else if (GetCurContribute() < CfgInt(kLgPrayCostConb))
        code = kCodeContribution;
    else if (m_ExchangeItem != -1)
        code = kCodeDrawnHeld;
    if (code != 0 && report) Refuse(code);
    return code == 0;
}

void SPlayerLeague::RspExchange() {
    if (SIsCurSvrDataLimit()) return Refuse(kCodeWarServer);
    if (!CanExchange(true)) return;
    SPlayer* player = Valid();
    const SLeagueCfg* cfg = SGetLeagueCfg();
    // The draw and its price are paid before the prize is picked. The reduced count is kept in a
    // local because the same number goes to SyncAttr, the center and the client.
    const int32_t left = m_SyncAttr[league_memsync_pray_cnt] - 1;
    SyncAttr(league_memsync_pray_cnt, left);
    CostContribute(CfgInt(kLgPrayCostConb));
    m_ExchangeItem = -1;
    const int32_t total = cfg != nullptr ? cfg->GetPrayTotalWeight() : 0;
    // Weighted pick: the first prize whose running sum exceeds r wins. With weights 50, 30 and 20
    // the roll is 0 to 99; r = 60 passes the sum 50 and stops at 80, which is index 1. A weight of
    // 0 is never picked. The total must equal the sum of the prize weights, or some prizes are
    // favoured or no index is set.
    const int32_t r = SLogicRand(total);
    int32_t sum = 0;
    for (int32_t i = 0; cfg != nullptr && i < kLgPrayItemNum; ++i) {
        sum += cfg->GetInt(kLgSecPray, kLgPrayItemWeight0 + i);
        if (r < sum) {
            m_ExchangeItem = i;
            break;
        }
    }
    // The center is told the new number of draws; the drawn index is not part of this call and
    // stays in m_ExchangeItem until it is collected.
    SCallCenterRpc("CLeagueMgr:ChgSyncAttr", player->GetID(), int32_t(league_memsync_pray_cnt), left,
                   uint32_t(0));
    NotifyExchange(m_ExchangeItem, left);
}

void SPlayerLeague::RspReceiveExchgItem() {
    if (SIsCurSvrDataLimit()) return Refuse(kCodeWarServer);
    SPlayer* player = Valid();
    if (player == nullptr || !ChkUsable(kCodeNoLeague)) return;
    // The range test covers -1 as well, so collecting twice is refused: the first success resets
    // the index.
    if (m_ExchangeItem < 0 || m_ExchangeItem >= kLgPrayItemNum) return Refuse(kCodeNoDrawn);
    // Both 0 and -1 in the setting stand for no status, so neither is passed to AddStatus.
    if (const int status = SPlayerCommonVar(kPlayerCollectStatus); status != 0 && status != -1)
        player->AddStatus(uint32_t(status));
    int32_t t[4];
    SItemMgr* items = SGetItemMgr();
    if (!ExchangeTemplate(m_ExchangeItem, t) || items == nullptr || items->GetDescItem(t[0], t[1], t[2], t[3]) == nullptr)
        return Refuse(kCodeNoDrawn);
    const SItemTemplateId id{t[0], t[1], t[2], t[3]};
    char text[256];
    // Built in advance because creating the item and delivering it can both fail, and both log
    // this same line.
    std::snprintf(text, sizeof text, "%s league %s exchange item failed gen item\n", GetLeagueName(),
                  player->GetRoleName());
    // The drawn item stays drawn until it reaches the player, in the bag or by mail.
    const int32_t item = SItemMgr::CreateItem(id, 1, 0, "");
    if (item < 0) return DbgLog(text, kSysLogLeague);
    // Mail is tried only when a full bag explains the failed Add. The created item is destroyed in
    // either case, because the mail is sent from the template numbers and not from this item. Any
    // other failure is logged and the prize stays held for another try.
    if (!player->GetItemList().Add(item, kGainReasonPray, nullptr)) {
        const bool mailed = BagFull(player) && MailItem(player, id, kStrPrayMailTitle, kStrPrayMailText);
        SItemMgr::DestoryItem(item);
        if (!mailed) return DbgLog(text, kSysLogLeague);
    }
    m_ExchangeItem = -1;
    NotifyExchange(-1, m_SyncAttr[league_memsync_pray_cnt]);
}

void SPlayerLeague::ChkExchange() {
    SPlayer* player = Valid();
    int32_t t[4];
    // Sends a prize that was never collected by mail. It needs a usable league, so it has to run
    // while the player is still attached to one. If the mail fails the index is kept.
    if (player == nullptr || !IsUsable() || m_ExchangeItem == -1 || !ExchangeTemplate(m_ExchangeItem, t)) return;
    if (MailItem(player, SItemTemplateId{t[0], t[1], t[2], t[3]}, kStrLeaveMailTitle, kStrLeaveMailText))
        m_ExchangeItem = -1;
}

void SPlayerLeague::ChgPryable(uint32_t group, uint32_t skill, uint32_t add) {
    // An add of 0 removes the setting and needs no gold. Adding needs the league's gold to cover
    // the cost, which is only compared here and not taken.
    if (!HavePower(kPowerModPractice)) return;
    if (add == 0) return RmvPrayable(group, skill);
    const int32_t cost = CfgInt(kLgPraySettingsCost);
    if (cost < 0 || m_League == nullptr || m_League->GetUnaryAttr(league_unary_gold) < cost) return;
    AddPrayable(group, skill);
}

void SPlayerLeague::AddPrayable(uint32_t group, uint32_t skill) {
    SPlayer* player = Valid();
    // The right and the league are tested again because this method can also be called without
    // passing through ChgPryable; the same holds for RmvPrayable.
    if (player == nullptr || !IsUsable() || !HavePower(kPowerModPractice)) return;
    SCallCenterRpc("CLeagueMgr:AddPray", player->GetID(), group, skill);
}

void SPlayerLeague::RmvPrayable(uint32_t group, uint32_t skill) {
    SPlayer* player = Valid();
    if (player == nullptr || !IsUsable() || !HavePower(kPowerModPractice)) return;
    SCallCenterRpc("CLeagueMgr:RmvPray", player->GetID(), group, skill);
}

// ---- land

bool SPlayerLeague::CanApplyLand(bool report) const {
    if (Valid() == nullptr) return false;
    // The threshold is held against the whole contribution, not the current one that prayer
    // spends, so contribution already used up for draws is judged by GetAllContribute.
    int32_t code = 0;
    if (!IsUsable())
        code = kCodeNoLeague;
    else if (GetAllContribute() < CfgInt(kLgApplyLandNeedVal))
        code = kCodeContribution;
    if (code != 0 && report) Refuse(code);
    return code == 0;
}

void SPlayerLeague::RspApplyLand(uint32_t area, int32_t land) {
    if (SIsCurSvrDataLimit()) return Refuse(kCodeWarServer);
    if (!ChkOpTime()) return Refuse(kCodeBusy);
    // CanApplyLand also fails for a missing player, which is why Valid() can be dereferenced below
    // without a test of its own.
    if (!CanApplyLand(true)) return;
    // The land id goes before the area, as the center reads them.
    SCallCenterRpc("CLeagueMgr:RspApplyLand", Valid()->GetID(), uint32_t(land), int32_t(area));
}

// ---- the league war

void SPlayerLeague::RspWarLimit(int32_t position, int32_t contribution, int32_t level) {
    if (SIsCurSvrDataLimit()) return Refuse(kCodeWarServer);
    SPlayer* player = Valid();
    // Values out of range are dropped without an answer: the position must be 0 to
    // league_position_num - 1, the contribution at least 0 and the level at least 1.
    if (player == nullptr || position < 0 || position >= league_position_num || contribution < 0 || level <= 0)
        return;
    if (!ChkUsable(kCodeNoLeague)) return;
    if (m_Position != league_position_leader) return Refuse(kCodeNoPower);
    // Slots 0, 1 and 2 hold position, contribution and level, the order in which RspToWarMap reads
    // them. Sending the limits already in force is refused, so the center hears only of real
    // changes.
    if (m_League->GetWarLimit(0) == position && m_League->GetWarLimit(1) == contribution &&
        m_League->GetWarLimit(2) == level)
        return Refuse(kCodeBad);
    SCallCenterRpc("CLeagueMgr:RspWarLimit", player->GetID(), position, contribution, level);
}

void SPlayerLeague::RspSignupLgWar(int32_t fund, uint32_t again) {
    if (SIsCurSvrDataLimit()) return Refuse(kCodeWarServer);
    if (SIsEnableGlobalFuncSwitch(kWarSwitch) == 0) return Refuse(kCodeWarOff);
    SPlayer* player = Valid();
    SLeagueMgr* leagues = SGetLeagueMgr();
    if (player == nullptr || leagues == nullptr) return;
    if (leagues->IsSignupWarTime() == 0) return Refuse(kCodeWarSignupTime);
    if (!ChkUsable(kCodeNoLeague)) return;
    if (m_Position != league_position_leader && m_Position != league_position_vice) return Refuse(kCodeWarPosition);
    // A repeated sign-up has its own minimum, chosen by again. A fund below the minimum ends
    // without a message, while one above the league's gold is refused with a code.
    if (fund < CfgInt(again != 0 ? kLgWarMinContinueSignupMoney : kLgWarMinSignupMoney)) return;
    if (m_League->GetUnaryAttr(league_unary_gold) < fund) return Refuse(kCodeGold);
    SCallCenterRpc("CLeagueMgr:RspSignWar", player->GetID(), GetLeagueName(), fund, again);
}

void SPlayerLeague::RspToWarMap() {
    SPlayer* player = Valid();
    SLeagueMgr* leagues = SGetLeagueMgr();
    if (player == nullptr || leagues == nullptr) return;
    if (!ChkOpTime()) return Refuse(kCodeBusy);
    if (SIsEnableGlobalFuncSwitch(kWarSwitch) == 0) return Refuse(kCodeWarOff);
    // Either condition opens the entry: the center's flag or the manager's war time. Only when
    // both are 0 does the request end, and then without a message.
    if (SGetCenterComShrData(kCenterWarEntryOpen) == 0 && leagues->IsEnterWarMapTime() == 0) return;
    if (!ChkUsable(kCodeNoLeague)) return;
    // All three limits must hold, and a position passes when its number is not above the limit.
    // With limits 2, 500 and 40, a member of position 2, level 40 and contribution 500 may enter,
    // while position 3 is refused whatever the other two are.
    if (m_Position > m_League->GetWarLimit(0) || player->GetLevel() < m_League->GetWarLimit(2) ||
        GetAllContribute() < m_League->GetWarLimit(1))
        return Refuse(kCodeWarLimit);
    SCallCenterRpc("CLeagueMgr:RspToWarMap", player->GetID());
}

void SPlayerLeague::RspSrhWarAgainstInfo(int32_t level, int32_t x) {
    SPlayer* player = Valid();
    if (player == nullptr) return;
    // Searches are timed by ChkSrhOpTime, not by the ChkOpTime of the spending requests, and they
    // ask for no usable league.
    if (!ChkSrhOpTime()) return Refuse(kCodeBusy);
    SCallCenterRpc("CLeagueMgr:RspSrhWarAgainst", player->GetID(), level, x);
}

void SPlayerLeague::RspSrhWarLgRank(int32_t level) {
    SPlayer* player = Valid();
    if (player == nullptr) return;
    if (!ChkSrhOpTime()) return Refuse(kCodeBusy);
    SCallCenterRpc("CLeagueMgr:RspSrhWarRank", player->GetID(), level);
}

void SPlayerLeague::RspSrhWarLgSignup(int32_t start) {
    SPlayer* player = Valid();
    if (player == nullptr) return;
    if (!ChkSrhOpTime()) return Refuse(kCodeBusy);
    SCallCenterRpc("CLeagueMgr:RspSrhWarSign", player->GetID(), kWarSignupPage, start);
}

int32_t SPlayerLeague::ChgWarFlagenState(int32_t state) {
    // A 1 says only that the request was sent to the center, not that the flag has changed; 0
    // means there is no usable league.
    if (!IsUsable()) return 0;
    SCallCenterRpc("CLeagueMgr:SetLgUnaryAttr", m_League->GetUUIDString(), int32_t(league_unary_war_flag_state), state);
    return 1;
}

void SPlayerLeague::WarAwardItem(uint32_t table, uint32_t win) {
    SPlayer* player = Valid();
    STaskRwdItemMgr* awards = SGetTaskRwdItemMgr();
    if (player == nullptr || awards == nullptr) return;
    const int32_t k = int32_t(table);
    const int32_t n = awards->GetTaskRwdItemNum(k);
    // win selects the total here and the weight, item and banner columns below. They must all
    // follow the same side, or the roll would be measured against the wrong sums.
    const int32_t r = SLogicRand(win != 0 ? awards->GetWinTotalWeight(k) : awards->GetLoseTotalWeight(k));
    const char* itemText = "";
    int32_t banner = 0;
    // Rows start at 1, and an invalid row adds nothing to the sum. With win weights 10, 0 and 30,
    // a roll of 10 passes rows 1 and 2, whose sum is 10, and stops at row 3 with 40.
    for (int32_t row = 1, sum = 0; row <= n; ++row) {
        const STabRowQueryer q = awards->GetTaskRwdItemInfo(k, uint32_t(row));
        if (!q.IsValid()) continue;
        sum += q.GetInt(win != 0 ? kTaskRwdItemWinWeight : kTaskRwdItemLoseWeight);
        if (r < sum) {
            itemText = q.GetStr(win != 0 ? kTaskRwdItemWinItem : kTaskRwdItemLoseItem);
            banner = q.GetInt(win != 0 ? kTaskRwdItemWinBanner : kTaskRwdItemLoseBanner);
            break;
        }
    }
    SItemMgr* items = SGetItemMgr();
    SItem* desc = items != nullptr ? items->GetDescItemByItemIdStr(itemText) : nullptr;
    // Without a template behind the row's item text there is nothing to give, so the method ends
    // before any item, mail or announcement.
    if (desc == nullptr) return;
    const SItemTemplateId id = desc->GetTemplateId();
    char name[64];
    std::snprintf(name, sizeof name, "%s", desc->GetName());
    // The bag is tested before an item is created, so the mail path has no item to destroy. The
    // item exists only in the last branch, where it goes to SAddAwardStack.
    if (BagFull(player)) {
        MailItem(player, id, kStrWarAward, kStrWarAwardText);
    } else if (const int32_t item = SItemMgr::CreateItem(id, 1, 0, ""); item < 0) {
        char text[256];
        std::snprintf(text, sizeof text, "%s member gains activity award item failed, item name: %s\n",
                      player->GetRoleName(), name);
        DbgLog(text, kSysLogItem);
    } else {
        SAddAwardStack(player, item, kWarAwardLog);
    }
    // The drawn row decides on the announcement: a banner of 0 keeps it quiet, any other value
    // tells the world chat the player's link and the item's name.
    if (banner != 0) {
        SWorldChatMgr* chat = SGetWorldChatMgr();
        if (chat != nullptr) {
            char link[256];
            std::snprintf(link, sizeof link, "%s", chat->GetPlayerLinkStr(player->GetRoleName()));
            chat->GlobalMsg(kStrWarAward, 2000, 0, 0, link, name, "", "", 1, 4, 0, 1);
        }
    }
}

// ---- the league activity

void SPlayerLeague::RspStartActive() {
    if (!ChkOpTime()) return Refuse(kCodeBusy);
    SPlayer* player = Valid();
    // Only the leader may start the activity, and only while standing on the league map that
    // belongs to land area 0. Failing either ends the request without a message; the two tests on
    // the shared data below do send a code.
    if (!IsUsable() || m_Position != league_position_leader || player == nullptr) return;
    const SMap* map = player->GetMap();
    SCWLeagueShrData* shr = m_League->GetShrData();
    if (map == nullptr || map->GetType() != kMapTypeLeague || map->GetTemplateId() != GetMapTmpIdByLandArea(0) ||
        shr == nullptr)
        return;
    if (shr->GetWorldShrIData(league_shrw_activity_run) != 0) return Refuse(kCodeActiveRunning);
    if (shr->GetCWShrIData(league_shrcw_active_lmt) == 0) return Refuse(kCodeActiveNone);
    SCallCenterRpc("CLeagueMgr:RspLgActive", player->GetID(), GetLeagueName());
}

// ---- travel

void SPlayerLeague::RspToLgMap(const char* league, int32_t area, uint32_t randomPoint) {
    SPlayer* player = Valid();
    if (player == nullptr) return;
    if (!ChkOpTime()) return Refuse(kCodeBusy);
    // Without randomPoint the arrival is always point 1. Otherwise one of the five listed points
    // is rolled, so a roll of 2 gives point 4.
    const uint32_t point = uint32_t(randomPoint != 0 ? kArrivalPoints[SLogicRand(5)] : 1);
    SCallCenterRpc("CLeagueMgr:RspToLgMap", player->GetID(), league != nullptr ? league : "", area, point);
}

void SPlayerLeague::RspToSelfLgMap(int32_t area) {
    SPlayer* player = Valid();
    if (player == nullptr || !ChkUsable(kCodeNoLeague)) return;
    // A dead player is revived before the travel request goes out, so that the request is made for
    // a living one.
    if (player->IsDead()) player->ExcRevive(0, 0);
    RspToLgMap(GetLeagueName(), area, 0);
}

void SPlayerLeague::RspToSelfLgMayByID(uint32_t mapTemplate) {
    // A template that belongs to no land area gives -1, and the request is then dropped without a
    // message.
    const int32_t area = GetLandAreaByMapTmpId(mapTemplate);
    if (area != -1) RspToSelfLgMap(area);
}

void SPlayerLeague::RspToSelfHouse() {
    SPlayer* player = Valid();
    if (player == nullptr || !ChkUsable(kCodeNoLeague)) return;
    // The map comes from the land area held in the synced attributes. A template of 0 means no
    // map, and it is refused together with a map that has no revive config.
    const uint32_t tpl = GetMapTmpIdByLandArea(m_SyncAttr[league_memsync_land_area]);
    const SMapReviveCfg* revive = tpl > 0 ? SGetMapReviveCfg(tpl) : nullptr;
    if (revive == nullptr) return Refuse(kCodeBad);
    char land[16];
    // Revive positions are looked up by text, so the land id is written as a decimal string, for
    // example 12 as "12". The center gets the position found, not the land id.
    std::snprintf(land, sizeof land, "%d", int(m_SyncAttr[league_memsync_land_id]));
    SCallCenterRpc("CLeagueMgr:RspToSelfHouse", player->GetID(), m_League->GetUUIDString(),
                   uint32_t(revive->FindRevivePos(land)));
}

// ---- the scripts' changes of league data

void SPlayerLeague::SetLgUnaryAttr(int32_t attr, int32_t value) {
    // Addressed by the league's id, not the player's. This sends a value that replaces the old
    // one, while ModLgUnaryAttr sends a difference. Without a usable league both do nothing and
    // say nothing.
    if (IsUsable()) SCallCenterRpc("CLeagueMgr:SetLgUnaryAttr", m_League->GetUUIDString(), attr, value);
}

void SPlayerLeague::ModLgUnaryAttr(int32_t attr, int32_t delta) {
    if (IsUsable()) SCallCenterRpc("CLeagueMgr:ModLgUnaryAttr", m_League->GetUUIDString(), attr, delta);
}

void SPlayerLeague::ModStatistic(int32_t kind, int32_t value) {
    SPlayer* player = Valid();
    // Statistics belong to the player, so this call carries the player's id, yet it still needs a
    // usable league.
    if (player != nullptr && IsUsable()) SCallCenterRpc("CLeagueMgr:ModStatistic", player->GetID(), kind, value);
}
