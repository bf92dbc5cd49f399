// The player league facet's state: lifecycle and SPlayer's hooks, the league link, contribution,
// money helpers, queries, the league's shared block, the switch status, the client notices and the
// counting of the league war map's sides.
#include "league/zor_playerleague.h"

#include <cstdio>
#include <cstring>

#include "actor/zor_npc.h"
#include "db/log/zor_worldstatisticmgr.h"
#include "league/zor_leaguecfg.h"
#include "league/zor_leaguemgr.h"
#include "league/zor_leaguetables.h"
#include "map/zor_map.h"
#include "npc/zor_npcai.h"
#include "player/zor_clientcall.h"
#include "player/zor_cwplayershrdata.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "player/zor_playerset.h"
#include "runtime/zor_kernel.h"
#include "server/zor_centercomm.h"
#include "server/zor_centershrdata.h"
#include "server/zor_servercore.h"
#include "social/zor_wplayerrankagent.h"
#include "social/zor_worldchatmgr.h"
#include "task/zor_playertask.h"

namespace {

// The current contribution lives in this task value of the player and the running total in the
// rank score below, so the facet keeps no copy of either in its own fields.
constexpr uint32_t kCurContributeTaskVal = 24;  // ZOR_LEAGUE_CURCONTRIBUTE_ID
constexpr uint32_t kAllContributeScore = 43;
constexpr uint32_t kOpIntervalMs = 200;
constexpr int32_t kMoneyReasons[3] = {141, 142, 143};  // founding, renaming positions, storing gold
constexpr int kStatGoldCost = 28;
constexpr uint32_t kWarMapTemplate = 324;
// Base of the shared counters of war map entries. WarMapSlot adds a side, a group and a level to
// it and accepts results from 6669 to 6732, which makes 64 counters. The base itself stands for no
// counter.
constexpr int32_t kWarSlotBase = 6668;
constexpr int32_t kWarSlotFirst = 6669;
constexpr int32_t kWarSlotLast = 6732;
constexpr uint32_t kWarSideTaskVal = 2;
constexpr int kDirectorGroupData = 12;
constexpr int kDirectorLevelData = 14;
constexpr uint32_t kWarServerType = 1;
constexpr int32_t kCodeNotFound = 3;
constexpr int32_t kCodeSwitchStatus = 72;
constexpr int32_t kCodeNoLeague = 45;
constexpr int32_t kStatusOnEnterTeam = 0;
constexpr int kPlayerJoinLeagueBuff = 271;  // PlayerCfg key index of the status of a new member

void DbgLog(const char* text) {
    SSysDbgLog(text, kSysLogLeague, kSysLevelInfo, kSysLogToDb);
}

}  // namespace

SPlayerLeague::SPlayerLeague() = default;

// Looks the player up by index on each call instead of holding a pointer. The result can be null,
// and the slot's player need not be valid; use Valid() where that matters.
SPlayer* SPlayerLeague::Player() const {
    return g_Players.Get(m_PlayerIndex);
}

SPlayer* SPlayerLeague::Valid() const {
    SPlayer* player = Player();
    return player != nullptr && player->IsValid() ? player : nullptr;
}

void SPlayerLeague::Refuse(int32_t code) const {
    SWorldSendSocietyMsg(m_PlayerIndex, code, 0);
}

void SPlayerLeague::SendToClient(const void* data, uint32_t length) const {
    if (SPlayer* player = Valid()) player->SendMsgToClient(data, length, 0);
}

// Limits requests to one per interval. The unsigned difference stays right when the millisecond
// counter wraps. A gap of exactly 200 ms still fails, 201 passes. A refused call leaves the stamp
// alone, so repeated attempts do not prolong the wait.
bool SPlayerLeague::ChkOpTime() {
    const uint32_t now = SGetMilliSecondes();
    if (now - m_OpTime <= kOpIntervalMs) return false;
    m_OpTime = now;
    return true;
}

// Same rule as ChkOpTime but with its own stamp, so a search does not use up the interval of
// another request, nor the reverse.
bool SPlayerLeague::ChkSrhOpTime() {
    const uint32_t now = SGetMilliSecondes();
    if (now - m_SrhOpTime <= kOpIntervalMs) return false;
    m_SrhOpTime = now;
    return true;
}

// ---- lifecycle

void SPlayerLeague::Init(int32_t playerIndex) {
    SPlayerFacet::Init(playerIndex);
    m_Position = league_position_invalid;
    m_ExchangeItem = -1;
    for (int32_t& v : m_SyncAttr) v = 0;
    m_League = nullptr;
    m_LeagueKey[0] = '\0';
    // Both stamps start at the present time, so a request within the first 200 ms after Init is
    // refused as well.
    m_OpTime = m_SrhOpTime = SGetMilliSecondes();
}

// Drops the link and key without telling the league manager. DettachWolrd and DettachLeague are
// the paths that do tell it.
void SPlayerLeague::Unit() {
    m_League = nullptr;
    m_LeagueKey[0] = '\0';
}

void SPlayerLeague::Online() {
    SPlayer* player = Valid();
    SCWPlayerShrData* shr = player != nullptr ? player->GetShrData() : nullptr;
    if (shr != nullptr) {
        // Repeats both contribution values into the player's shared block, since the task value
        // and the rank score are their real store.
        shr->ChgWorldShrIDataNotify(player_shrw_lg_cur_contrib, GetCurContribute(), kShrwNotifyCurContrib);
        shr->ChgWorldShrIDataNotify(player_shrw_lg_all_contrib, GetAllContribute(), kShrwNotifyAllContrib);
    }
    // Sets the shared block's switch flag from the status the body carries now.
    RefLgSwitchBuff();
}

void SPlayerLeague::Offline() {
    ChkExchange();
}

// Finds the league again from the stored key, which DettachWolrd leaves in place for this purpose.
// Without a manager or a valid player the link stays as it was.
void SPlayerLeague::AttachWolrd() {
    SLeagueMgr* leagues = SGetLeagueMgr();
    SPlayer* player = Valid();
    if (leagues != nullptr && player != nullptr) m_League = leagues->AttachWorld(player, m_LeagueKey);
}

void SPlayerLeague::DettachWolrd() {
    SLeagueMgr* leagues = SGetLeagueMgr();
    // Passes Player() and not Valid(), so the manager is told even when the slot's player no
    // longer counts as valid. The call has to come before the link is cleared, because it takes
    // the link as an argument.
    if (leagues != nullptr) leagues->DettachWorld(Player(), m_League);
    m_League = nullptr;
}

// ---- membership

void SPlayerLeague::AttachLeague(const char* key, int32_t /*position*/) {
    if (m_League != nullptr || key == nullptr) return;
    SLeagueMgr* leagues = SGetLeagueMgr();
    SPlayer* player = Valid();
    if (leagues == nullptr || player == nullptr) return;
    m_League = leagues->GetLeagueQueryer(player, key);
    // The key is copied from the league object and not from the argument, and snprintf cuts it to
    // the buffer with a closing zero. If no league was found, the old key stays.
    if (m_League != nullptr) std::snprintf(m_LeagueKey, sizeof m_LeagueKey, "%s", m_League->GetUUIDString());
}

// Ends a membership for good, unlike DettachWolrd, which keeps the key and position. The order
// matters: ChkExchange needs the held item and NotifyPlyLeave needs the link, and LeagueUnRegOp
// clears both.
void SPlayerLeague::DettachLeague() {
    if (m_League == nullptr) return;
    // A drawn item still held goes to the player by mail before the link ends.
    ChkExchange();
    if (SLeagueMgr* leagues = SGetLeagueMgr()) leagues->NotifyPlyLeave(Player(), m_League);
    LeagueUnRegOp();
    SPlayer* player = Valid();
    SMap* map = player != nullptr ? player->GetMap() : nullptr;
    // A player standing on a map that belongs to a land area is moved out, since membership has
    // just ended. Other maps answer -1 and the player stays.
    if (map != nullptr && GetLandAreaByMapTmpId(map->GetTemplateId()) != -1) player->ChangeOutMap();
}

// Clears the membership state of the facet and does nothing else: no mail for a held item, no
// notice to the manager, no change of map. Event 0 uses it directly, while DettachLeague does
// those steps around it.
void SPlayerLeague::LeagueUnRegOp() {
    m_League = nullptr;
    m_LeagueKey[0] = '\0';
    m_ExchangeItem = -1;
    m_Position = league_position_invalid;
    m_SyncAttr[league_memsync_pray_cnt] = 0;
    m_SyncAttr[league_memsync_land_id] = 0;
}

void SPlayerLeague::NtyBaseEvent(int32_t event, int32_t arg) {
    const SLeagueCfg* cfg = SGetLeagueCfg();
    // Shared ending of the leaving events. The switch status is added after the detach, and also
    // when DettachLeague returned at once because no link existed.
    const auto leave = [&] {
        DettachLeague();
        if (cfg != nullptr) AddLeagueStatus(uint32_t(cfg->Get(kLgSwitchBuffId)));
    };
    switch (event) {
        case 0:
            LeagueUnRegOp();
            break;
        case 1:
        case 4:
        case 12:
            leave();
            break;
        case 2:
            m_Position = arg;
            break;
        case 7:
            // This way of leaving costs half of the current contribution, rounded down: 101
            // becomes 50. The total score is not touched.
            SetContribute(GetCurContribute() / 2);
            leave();
            break;
        case 16:
            AddLeagueStatus(uint32_t(SPlayerCommonVar(kPlayerJoinLeagueBuff)));
            break;
        default:
            break;
    }
    // The client hears of every event, including those the switch ignores, and after the state has
    // changed.
    SSendClientCall(m_PlayerIndex, "LgNtyBaseEvent", event, arg);
}

// Stores a member value and passes it on to the client; SetSyncAttr below stores it silently. Both
// drop an index outside the table, and GetSyncAttr answers 0 for one.
void SPlayerLeague::SyncAttr(int32_t index, int32_t value) {
    if (index < 0 || index >= league_memsync_num) return;
    m_SyncAttr[index] = value;
    SSendClientCall(m_PlayerIndex, "LgSyncA", index, value);
}

int32_t SPlayerLeague::GetSyncAttr(int32_t index) const {
    return index >= 0 && index < league_memsync_num ? m_SyncAttr[index] : 0;
}

void SPlayerLeague::SetSyncAttr(int32_t index, int32_t value) {
    if (index >= 0 && index < league_memsync_num) m_SyncAttr[index] = value;
}

// ---- contribution

int32_t SPlayerLeague::GetCurContribute() const {
    const SPlayer* player = Valid();
    return player != nullptr ? int32_t(player->GetTask().GetTaskVal(kCurContributeTaskVal)) : 0;
}

int32_t SPlayerLeague::GetAllContribute() const {
    const SPlayer* player = Valid();
    return player != nullptr ? player->GetRankAgent().GetScore(kAllContributeScore) : 0;
}

// Overwrites the current contribution and then publishes the value read back from the task, so the
// shared block shows what was really stored. It needs a valid player but no league.
void SPlayerLeague::SetContribute(int32_t value) {
    SPlayer* player = Valid();
    if (player == nullptr) return;
    player->GetTask().ChgTaskVal(kCurContributeTaskVal, uint32_t(value));
    if (SCWPlayerShrData* shr = player->GetShrData())
        shr->ChgWorldShrIDataNotify(player_shrw_lg_cur_contrib, GetCurContribute(), kShrwNotifyCurContrib);
}

// Spending lowers the current contribution alone; the total score keeps what was ever gained. The
// result says that a league link and a valid player were there.
bool SPlayerLeague::CostContribute(int32_t value) {
    if (m_League == nullptr || Valid() == nullptr) return false;
    SetContribute(GetCurContribute() - value);
    return true;
}

// Raises the current contribution and the total by the same value: with 100 current and 900 total,
// a gain of 50 gives 150 and 950. Both are published after both writes. Without a league the gain
// is dropped.
void SPlayerLeague::GainedContribute(int32_t value) {
    SPlayer* player = Valid();
    if (m_League == nullptr || player == nullptr) return;
    player->GetTask().ChgTaskVal(kCurContributeTaskVal, uint32_t(GetCurContribute() + value));
    player->GetRankAgent().ModScore(kAllContributeScore, value, -1, 0);
    if (SCWPlayerShrData* shr = player->GetShrData()) {
        shr->ChgWorldShrIDataNotify(player_shrw_lg_cur_contrib, GetCurContribute(), kShrwNotifyCurContrib);
        shr->ChgWorldShrIDataNotify(player_shrw_lg_all_contrib, GetAllContribute(), kShrwNotifyAllContrib);
    }
}

void SPlayerLeague::SetAllContribute(int32_t value) {
    SPlayer* player = Valid();
    if (player == nullptr) return;
    player->GetRankAgent().ModScore(kAllContributeScore, value, -1, 0);
    if (SCWPlayerShrData* shr = player->GetShrData())
        shr->ChgWorldShrIDataNotify(player_shrw_lg_all_contrib, GetAllContribute(), kShrwNotifyAllContrib);
}

// ---- money

bool SPlayerLeague::ChkGoldMoney(int32_t n) const {
    const SPlayer* player = Valid();
    return player != nullptr && player->GetMoneyInBox() >= n;
}

bool SPlayerLeague::ChkIB(int32_t n) const {
    const SPlayer* player = Valid();
    return player != nullptr && player->GetIB() >= n;
}

// Here kind picks the reason booked with the payment, as an index into kMoneyReasons; a kind
// outside 0 to 2 is refused before any money moves.
bool SPlayerLeague::CostPlayerGold(int32_t n, int32_t kind) {
    SPlayer* player = Valid();
    if (player == nullptr || kind < 0 || kind > 2) return false;
    const bool paid = player->Pay(n, kMoneyReasons[kind], 0);
    // The gold statistic counts successful payments of at least 1, so failed and zero payments
    // leave it unchanged.
    if (paid && n >= 1) {
        if (SWorldStatisticMgr* stats = SGetWorldStatistic()) stats->ConcurrencyComChg(kStatGoldCost, n);
    }
    return paid;
}

// ---- queries

bool SPlayerLeague::IsUsable() const {
    return m_League != nullptr && m_League->GetUnaryAttr(league_unary_state) == kLeagueStateCreated;
}

bool SPlayerLeague::HavePower(uint32_t power) const {
    return m_League != nullptr && m_League->HavePower(m_Position, power);
}

const char* SPlayerLeague::GetLeagueName() const {
    return IsUsable() ? m_League->GetName() : "";
}

int32_t SPlayerLeague::GetLeagueLevel() const {
    return IsUsable() ? m_League->GetUnaryAttr(league_unary_level) : 0;
}

int32_t SPlayerLeague::GetLeagueMemCnt() const {
    return IsUsable() ? m_League->GetUnaryAttr(league_unary_member_count) : 0;
}

int32_t SPlayerLeague::GetLgUnaryAttr(int32_t attr) const {
    return m_League != nullptr ? m_League->GetUnaryAttr(attr) : 0;
}

int32_t SPlayerLeague::GetLeagueSkillLv(uint32_t skill) const {
    return IsUsable() ? m_League->GetSkillLv(skill) : 0;
}

// Answers -1 without a usable league, where the level queries answer 0, so a caller can tell a
// missing league from a limit of 0.
int32_t SPlayerLeague::GetLeagueSkillLvLmt(uint32_t skill) const {
    return IsUsable() ? m_League->GetSkillLvLmt(skill) : -1;
}

// Reads the learned level through GetRealySkillLv, while GetLeagueSkillLv uses GetSkillLv. The
// skill-up queries below build on this one.
int32_t SPlayerLeague::LearnedSkillLv(uint32_t skill) const {
    return IsUsable() ? m_League->GetRealySkillLv(skill) : 0;
}

namespace {

// The skill-up table's row of the level after the learned one, when the skill's upkeep costs.
const SLeagueSkillUpSet* CostTable(uint32_t skill) {
    const SLeagueCfg* cfg = SGetLeagueCfg();
    return cfg != nullptr && cfg->IsSkillUpNeedCost(skill) ? SGetLeagueSkillUpSet() : nullptr;
}

}  // namespace

// Reads the row of the next level: with learned level 3 it asks for row 4. The answer is 0 without
// a usable league and also for a skill that CostTable reports as free, so 0 alone does not say
// which.
int32_t SPlayerLeague::GetSkillUpNeedCost(uint32_t skill) const {
    const SLeagueSkillUpSet* set = IsUsable() ? CostTable(skill) : nullptr;
    return set != nullptr ? set->GetSkillUpCost(LearnedSkillLv(skill) + 1) : 0;
}

int32_t SPlayerLeague::GetSkillUpNeedLevel(uint32_t skill) const {
    const SLeagueSkillUpSet* set = IsUsable() ? CostTable(skill) : nullptr;
    return set != nullptr ? set->GetSkillUpLevel(LearnedSkillLv(skill) + 1) : 0;
}

int32_t SPlayerLeague::GetSkillUpIncMaintain(uint32_t skill) const {
    const SLeagueSkillUpSet* set = IsUsable() ? CostTable(skill) : nullptr;
    return set != nullptr ? set->GetIncMaintain(LearnedSkillLv(skill) + 1) : 0;
}

// Adds the next level's upkeep to the league's normal upkeep. For a skill without a cost table the
// normal upkeep stands alone.
int32_t SPlayerLeague::GetMaintainAfterSkillUp(uint32_t skill) const {
    if (!IsUsable()) return 0;
    const SLeagueSkillUpSet* set = CostTable(skill);
    return m_League->GetNormalMaintainGold() +
           (set != nullptr ? set->GetLevelMaintain(LearnedSkillLv(skill) + 1) : 0);
}

// The limit is the level of building 0; the argument plays no part.
int32_t SPlayerLeague::GetPrayCntLmt(uint32_t) const {
    return IsUsable() ? m_League->GetLeagueBuildLv(0) : 0;
}

bool SPlayerLeague::CanPray(uint32_t skill) const {
    return IsUsable() && m_League->GetPrayData().CanPray(skill);
}

// Works from the synced land area value alone, without asking for a usable league.
int32_t SPlayerLeague::GetHouseMapTmpID() const {
    return int32_t(GetMapTmpIdByLandArea(m_SyncAttr[league_memsync_land_area]));
}

int32_t SPlayerLeague::IsMapSameLeague() const {
    const SPlayer* player = Valid();
    const SMap* map = player != nullptr ? player->GetMap() : nullptr;
    const SLeagueObj* owner = map != nullptr ? map->GetOwnLeague() : nullptr;
    // Compares names, not objects. The owner and IsUsable tests come first, so strcmp runs only
    // with an owner, and an unusable league's empty name never counts as a match.
    return owner != nullptr && IsUsable() && std::strcmp(owner->GetName(), GetLeagueName()) == 0 ? 1 : 0;
}

// ---- the league's shared block

bool SPlayerLeague::ChkSaleItemCnt(int32_t item, int32_t count) const {
    // An item number below 1 has no counted stock and passes with any count. For the others the
    // count must lie between 1 and the stock: with 5 left, 5 passes, while 0 and 6 fail.
    if (item < 1) return true;
    const SCWLeagueShrData* shr = IsUsable() ? m_League->GetShrData() : nullptr;
    return shr != nullptr && count >= 1 && count <= shr->GetShopItemCnt(item);
}

void SPlayerLeague::CostSaleItemCnt(int32_t item, int32_t count) {
    SCWLeagueShrData* shr = IsUsable() ? m_League->GetShrData() : nullptr;
    // The item number must lie within the shared block's table. Numbers below 1, which
    // ChkSaleItemCnt lets through, have no stock to lower and end here.
    if (shr == nullptr || item < 1 || item > SCWLeagueShrData::kShopItemMax) return;
    const int32_t left = shr->GetShopItemCnt(item) - count;
    // The stock stops at zero: 3 left and 5 sold stores 0, not -2.
    shr->ChgShopItemCnt(item, left > 0 ? left : 0);
}

// The flag sits in the league's shared block, not in this facet, so it belongs to the league and
// not to one player. Without a usable league it reads as unset, and the two writers below do
// nothing.
bool SPlayerLeague::IsPrayFlagChgd() const {
    const SCWLeagueShrData* shr = IsUsable() ? m_League->GetShrData() : nullptr;
    return shr != nullptr && shr->GetWorldShrIData(league_shrw_pray_flag) != 0;
}

void SPlayerLeague::MarkPrayFlag() {
    if (SCWLeagueShrData* shr = IsUsable() ? m_League->GetShrData() : nullptr)
        shr->ChgWorldShrIData(league_shrw_pray_flag, 1);
}

void SPlayerLeague::CleanPrayFlag() {
    if (SCWLeagueShrData* shr = IsUsable() ? m_League->GetShrData() : nullptr)
        shr->ChgWorldShrIData(league_shrw_pray_flag, 0);
}

// ---- the switch status

void SPlayerLeague::AddLeagueStatus(uint32_t tpl) {
    SPlayer* player = Valid();
    // The player's body is both the giver and the receiver of the status. Without a body the call
    // has no effect.
    if (SNpc* body = player != nullptr ? player->GetNpc() : nullptr) body->AddStatusTo(body, tpl, 0, 0, -2, 0, 0);
}

namespace {

// A missing body or missing settings count as not carrying the status, so callers that must tell a
// missing body apart test for it themselves.
bool CarriesSwitch(SNpc* body) {
    const SLeagueCfg* cfg = SGetLeagueCfg();
    return body != nullptr && cfg != nullptr &&
           body->GetStatusList().IsHaveStatusByTemplateID(uint32_t(cfg->Get(kLgSwitchBuffId)));
}

}  // namespace

// True means the player is free of the switch status. A player without a body gets false, so
// absence does not pass as free.
bool SPlayerLeague::ChkSelfLgSwitchBuff() const {
    const SPlayer* player = Valid();
    SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    return body != nullptr && !CarriesSwitch(body);
}

void SPlayerLeague::RefLgSwitchBuff() {
    SPlayer* player = Valid();
    if (player == nullptr || player->GetShrData() == nullptr) return;
    player->GetShrData()->ChgWorldShrIData(player_shrw_lg_buff, CarriesSwitch(player->GetNpc()) ? 1 : 0);
}

// Checks another player by name. A null name, an unknown player or one without a body gives code
// 3, a carried switch status gives 72, and 0 means free.
int32_t SPlayerLeague::ChkLgSwitchBuff(const char* name) const {
    SPlayerSet* set = SGetPlayerSet();
    const SPlayer* other = set != nullptr && name != nullptr ? set->FindPlayerByName(name) : nullptr;
    SNpc* body = other != nullptr ? other->GetNpc() : nullptr;
    if (body == nullptr) return kCodeNotFound;
    return CarriesSwitch(body) ? kCodeSwitchStatus : 0;
}

// ---- client notices

void SPlayerLeague::NotifyExchange(int32_t item, int32_t drawsLeft) {
    SSendClientCall(m_PlayerIndex, "ExchgItemSuc", item, drawsLeft);
}

void SPlayerLeague::RecvInvite(const char* inviter, const char* league) {
    SSendClientCall(m_PlayerIndex, "LgRecvInvite", inviter, league);
}

void SPlayerLeague::RecvInviteRsp(const char* inviter, const char* league) {
    SSendClientCall(m_PlayerIndex, "LgRecvInviteRsp", inviter, league);
}

void SPlayerLeague::RecvApplyLand(int32_t a, const char* name, int32_t b, int32_t c, int32_t d, int32_t e) {
    SSendClientCall(m_PlayerIndex, "LgRecvApplyLand", a, name, b, c, d, e);
}

void SPlayerLeague::RecvApplyIn(int32_t a, const char* name, int32_t b, int32_t c, const char* text,
                                uint32_t d) {
    SSendClientCall(m_PlayerIndex, "LgRecvApplyIn", a, name, b, c, text, d);
}

void SPlayerLeague::RspOpenSignupLgWar() {
    SSendClientCall(m_PlayerIndex, "OpenWarSign");
}

void SPlayerLeague::ReqOpenTransUI() {
    SSendClientCall(m_PlayerIndex, "OnOpenTransUI");
}

void SPlayerLeague::RspOpenWarLimit() {
    if (!IsUsable()) return Refuse(kCodeNoLeague);
    SSendClientCall(m_PlayerIndex, "OpenWL", m_League->GetWarLimit(0), m_League->GetWarLimit(1),
                    m_League->GetWarLimit(2));
}

// ---- the league war map's sides

int32_t SPlayerLeague::WarMapSlot(SMap* map, bool log) const {
    // The caller must pass a map that is not null.
    SNpc* director = map->GetDirector();
    if (director == nullptr) {
        if (log) DbgLog("Enter war map failed, because pDirector is SNULL");
        return 0;
    }
    // Uses Player() without a null test, so callers must have checked Valid() first, as OnEnterMap
    // and OnLeaveMap do.
    const SPlayer* player = Player();
    const int32_t side = int32_t(player->GetTask().GetTaskVal(kWarSideTaskVal));
    const int32_t g = director->GetAICtrl().GetAIIntData(kDirectorGroupData);
    const int32_t l = director->GetAICtrl().GetAIIntData(kDirectorLevelData);
    // Sides 1 and 2 take neighbouring counters, groups 0 to 3 are 2 apart and levels 8 apart. Side
    // 2, group 1, level 3 gives 6668 + 2 + 2 * (1 + 12) = 6696; side 2, group 3, level 7 gives the
    // last one, 6732. The sum is done in 64 bits so that odd director values cannot overflow
    // before the range test.
    const int64_t slot = int64_t(kWarSlotBase) + side + 2 * (int64_t(g) + 4 * int64_t(l));
    if (slot < kWarSlotFirst || slot > kWarSlotLast) {
        if (log) DbgLog("Enter war map failed, because nShrDataIdx is illegal");
        return 0;
    }
    return int32_t(slot);
}

void SPlayerLeague::OnEnterMap(SMap* map) {
    SPlayer* player = Valid();
    if (player == nullptr) return;
    if (map == nullptr) return DbgLog("Enter war map failed, because pMap is SNULL");
    if (map->GetTemplateId() == kWarMapTemplate) {
        const int32_t slot = WarMapSlot(map, true);
        if (slot == 0) return;
        const SLeagueCfg* cfg = SGetLeagueCfg();
        // Without settings the limit is -1, so every entry is turned away. With a limit of 20, the
        // entry that finds 19 makes 20 and stays, and the one that finds 20 makes 21 and is
        // refused.
        const int32_t most = cfg != nullptr ? cfg->Get(kLgWarMaxMember) : -1;
        // The shared add answers the count before this entry.
        if (SAddCenterComShrData(slot, 1) + 1 > most) {
            if (SGetSvrType() == kWarServerType)
                player->ReqExchgBackSvr(0);
            else
                player->ReqLeave();
            // The refused entry has already been added and is not taken off here; OnLeaveMap
            // subtracts one when it is called for this map. Returning also skips the team status
            // below.
            return;
        }
    }
    SNpc* body = player->GetNpc();
    // Applies to every map, not just the war map: a player in a team gets this status on entering.
    if (body != nullptr && player->IsInTeam() != 0)
        body->GetStatusList().AddStatus(body->GetIndex(), kStatusOnEnterTeam, 0, 0, 0, 0, nullptr, 0, 0, -2);
}

void SPlayerLeague::OnLeaveMap(SMap* map) {
    if (Valid() == nullptr || map == nullptr || map->GetTemplateId() != kWarMapTemplate) return;
    // The slot is worked out afresh, so the player's side value and the director's data must still
    // be what they were on entry for the same counter to go down. It passes false because a
    // failure here is not logged.
    const int32_t slot = WarMapSlot(map, false);
    // Subtracts only from a count of at least 1, which keeps a leave without a counted entry from
    // taking the counter below zero.
    if (slot != 0 && SGetCenterComShrData(slot) >= 1) SAddCenterComShrData(slot, -1);
}
