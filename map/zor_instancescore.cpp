// The player's score in a game instance: the points of his combat events in two slots, the rank
// 0..4 and the progress percentage within it that the client shows live (messages 15 and 16),
// the game's start and end with the experience a finished game pays, and the three result
// calls "InstSelfResult", "InstResult" and "InsSpcialResult".
#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "actor/zor_npc.h"
#include "actor/zor_npcstatuslist.h"
#include "item/zor_itemcfg.h"
#include "item/zor_itemtemplateid.h"
#include "map/zor_instancechoice.h"
#include "map/zor_instreward.h"
#include "map/zor_map.h"
#include "map/zor_mapproto.h"
#include "map/zor_maptemplate.h"
#include "map/zor_maptplcols.h"
#include "map/zor_playerinstancechoicer.h"
#include "map/zor_wplayerinstance.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playerachievement.h"
#include "player/zor_playercfg.h"
#include "player/zor_playerexp.h"
#include "player/zor_playerset.h"
#include "script/zor_scriptcallhelper.h"
#include "server/zor_servercore.h"
#include "social/zor_playermarriager.h"
#include "social/zor_worldrankingmgr.h"
#include "social/zor_wplayerteamagent.h"
#include "social/zor_wteamregistry.h"
#include "task/zor_playertask.h"

namespace {

constexpr int32_t kExpReason = 3;
constexpr int32_t kCoinLogReason = 156;
constexpr int32_t kCoinGiftKind = 13;
constexpr uint32_t kSpecialKillTypes = 4096 | 256;

// The "PlayerCommonVar" keys of instance scoring, resolved by name once.
enum SInstKey : int {
    kKeyRankLine0,  // + rank 0..4
    kKeyLvN = kKeyRankLine0 + 5,
    kKeyKillScore,
    kKeyDamagedScore,
    kKeyMinistunAtk,
    kKeyHelP,
    kKeyProtectKeep,
    kKeyFinalKill,
    kKeyBreak,
    kKeyBreaked,
    kKeyMultiKill,
    kKeyImeKill,
    kKeyExplode,
    kKeyRolback,
    kKeyTeamExpBase,
    kKeyCompBuff,
    kInstKeyNum
};

// The index of a key of an ini table's section by its name, -1 when it is not declared.
int IniKeyIndex(const SIniConfigDecleration& dec, int section, const char* name) {
    if (section < 0 || size_t(section) >= dec.size()) return -1;
    const auto& keys = dec[size_t(section)].keys;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].name == name) return int(i);
    }
    return -1;
}

// Gives 0 when the table is not there or the key is not declared, so a flat event bonus then adds
// nothing.
int32_t InstCfg(SInstKey key) {
    // Stands in the order of SInstKey: the key is the index into this array, so a new key needs
    // its name at the same place.
    static const char* const kNames[kInstKeyNum] = {
        "player_instance_rank_line_0",  "player_instance_rank_line_1",   "player_instance_rank_line_2",
        "player_instance_rank_line_3",  "player_instance_rank_line_4",   "player_instance_lv_n",
        "player_instance_kill_score",   "player_instance_damaged_score", "player_instance_ministun_atk",
        "player_instance_hel_p",        "player_instance_protect_keep",  "player_instance_finalkill",
        "player_instance_break",        "player_instance_breaked",       "player_instance_multikill",
        "player_instance_imekill",      "player_instance_explode",       "player_instance_rolback",
        "player_instance_teamexp_base", "player_inst_comp_buffid"};
    static const auto kIndexes = [] {
        std::array<int, kInstKeyNum> indexes{};
        for (int k = 0; k < kInstKeyNum; ++k)
            indexes[size_t(k)] =
                IniKeyIndex(SPlayerCfg::m_Creator.GetDecleration(), kPlayerCommonVar, kNames[k]);
        return indexes;
    }();
    const SPlayerCfg* cfg = SGetPlayerCfg();
    const int index = kIndexes[size_t(key)];
    return cfg != nullptr && index >= 0 ? cfg->GetInt(kPlayerCommonVar, index) : 0;
}

// The pattern must hold one %d for the level: level 2 turns "map_instance_base_exp_%d" into
// "map_instance_base_exp_2". A filled name over 63 characters would be cut and miss its column.
int32_t LvCell(uint32_t templateId, const char* pattern, int32_t level) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, int(level));
    return SMapTemplateQueryer(templateId).GetInt(SMapTplCol(name));
}

// A map whose difficulty level and template row the score rules can read.
bool ScoredMap(const SMap* map) {
    return map != nullptr && map->GetInstanceLv() != -1 &&
           SMapTemplateQueryer(map->GetTemplateId()).IsValid();
}

// Threshold k of the map's level: rank table row k of E, in percent.
int32_t Threshold(const SMap& map, int32_t k) {
    const SInsRankCfg* ranks = SGetInsRankCfg();
    const int32_t line =
        LvCell(map.GetTemplateId(), "map_inst_rank_endgame_score_lv_%d", map.GetInstanceLv());
    // A missing table or row gives 0, a line that each total reaches, as totals are not below 0.
    if (ranks == nullptr || k < 0 || k >= ranks->GetRowNum()) return 0;
    // With a score cell of 40 and a level line of 5000 the threshold is 2000; the product is taken
    // in 64 bits.
    return int32_t(int64_t(ranks->GetInt(k, SInsRankCfg::kScoreCol)) * line / 100);
}

int32_t Clamp32(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, 0, INT32_MAX));
}

// p / 2, or 1 when that is not above 0.
int32_t HalfAtLeastOne(int32_t p) {
    return p / 2 > 0 ? p / 2 : 1;
}

}  // namespace

// False without a table, a key or a readable id, and then coin must not be used. ReqGenGift takes
// this coin for a redraw, OnGameEnd hands it out.
bool SWPlayerInstance::GetLuckyCoin(SItemTemplateId& coin) {
    static const int kKey =
        IniKeyIndex(SItemCfg::m_Creator.GetDecleration(), kItemStrVar, "item_inst_lucky_coin");
    const SItemCfg* items = SGetItemCfg();
    return items != nullptr && kKey >= 0 && SItemTemplateStr2Id(items->GetStr(kItemStrVar, kKey), coin);
}

// Null also for a player on no map, so callers can use GetMap() without their own check.
SPlayer* SWPlayerInstance::MapPlayer() const {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    return player != nullptr && player->GetMap() != nullptr ? player : nullptr;
}

// Returns player slots, not role ids. Without a team the list is the player alone; with a team but
// no registry it is empty, so even he is sent nothing.
std::vector<int32_t> SWPlayerInstance::TeamReceivers() const {
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr) return {};
    if (player->GetTeamId() == 0) return {m_PlayerIndex};
    const SWorldTeamRegestry* registry = const_cast<SPlayer*>(player)->GetTeamAgent().GetRegistry();
    if (registry == nullptr) return {};
    std::vector<int32_t> members;
    for (const auto& [id, slot] : registry->GetMembers()) members.push_back(slot);
    return members;
}

// Goes through the body's map, so a player without a body does not score. Game state 2 ends
// scoring even while the map still counts as a gaming instance.
int32_t SWPlayerInstance::NeedScoreChk() const {
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    const SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    const SMap* map = body != nullptr ? body->GetMap() : nullptr;
    return map != nullptr && map->IsGamingInstance() && map->GetGameState() != 2 ? 1 : 0;
}

// Slots 0 to 2 add and slot 3 subtracts: 300, 200, 50 and 100 give 450, if kTotalScoreMax allows
// it.
int32_t SWPlayerInstance::CalcTotalScore() const {
    const int64_t total = int64_t(m_Score[0]) + m_Score[1] + m_Score[2] - m_Score[3];
    return int32_t(std::clamp<int64_t>(total, 0, kTotalScoreMax));
}

// Stores the slot, then works out rank and percentage from the new total. A changed rank is sent
// at once, a changed percentage is just marked in m_PercentDirty. On a map that ScoredMap refuses,
// the slot is still stored but rank and percentage stay.
void SWPlayerInstance::SetScore(int32_t slot, int32_t value) {
    if (slot < 0 || slot >= kScoreSlots || m_Score[slot] == value) return;
    m_Score[slot] = slot < 2 ? std::clamp(value, 0, kSlotScoreMax) : std::max(value, 0);
    const int32_t total = CalcTotalScore();
    const SPlayer* player = MapPlayer();
    const SMap* map = player != nullptr ? player->GetMap() : nullptr;
    if (!ScoredMap(map)) return;
    int32_t rank = 0;
    while (rank < kScoreRankMax && total >= Threshold(*map, rank)) ++rank;
    const bool rankChanged = rank != m_ScoreRank;
    m_ScoreRank = rank;
    const int32_t lower = rank > 0 ? Threshold(*map, rank - 1) : 0;
    const int32_t upper = Threshold(*map, rank);
    const int32_t percent = upper == lower ? 0 : int32_t(int64_t(total - lower) * 100 / (upper - lower));
    if (percent != m_ScorePercent) {
        m_ScorePercent = percent;
        m_PercentDirty = 1;
    }
    // Comes after the percentage is stored, because the rank message carries both.
    if (rankChanged) SyncScoreRank();
}

void SWPlayerInstance::ModScore(int32_t slot, int32_t delta) {
    if (slot >= 0 && slot < kScoreSlots)
        SetScore(slot, int32_t(std::clamp<int64_t>(int64_t(m_Score[slot]) + delta, INT32_MIN, INT32_MAX)));
}

// Settles a pending percentage change too, as the message includes it. While scoring is off
// nothing is sent and the dirty mark stays.
void SWPlayerInstance::SyncScoreRank() {
    if (NeedScoreChk() == 0) return;
    const uint8_t msg[3] = {kMapMsgScoreRank, uint8_t(m_ScoreRank), uint8_t(m_ScorePercent)};
    SSendMsgToPlayer(m_PlayerIndex, msg, sizeof msg, 0);
    m_PercentDirty = 0;
}

void SWPlayerInstance::SyncScorePercent() {
    if (NeedScoreChk() == 0) return;
    const uint8_t msg[2] = {kMapMsgScorePercent, uint8_t(m_ScorePercent)};
    SSendMsgToPlayer(m_PlayerIndex, msg, sizeof msg, 0);
    m_PercentDirty = 0;
}

void SWPlayerInstance::OnHurtAtk() {
    if (NeedScoreChk() != 0) ModScore(0, InstCfg(kKeyMinistunAtk));
}

// The setting is a percentage of amount: 800 at 25 gives 200 points.
void SWPlayerInstance::OnHel(int32_t amount) {
    if (NeedScoreChk() != 0) ModScore(0, int32_t(int64_t(amount) * InstCfg(kKeyHelP) / 100));
}

void SWPlayerInstance::OnProtKeep() {
    if (NeedScoreChk() != 0) ModScore(0, InstCfg(kKeyProtectKeep));
}

void SWPlayerInstance::OnRolback() {
    if (NeedScoreChk() != 0) ModScore(0, InstCfg(kKeyRolback));
}

void SWPlayerInstance::OnFinalKill() {
    if (NeedScoreChk() != 0) ModScore(1, InstCfg(kKeyFinalKill));
}

void SWPlayerInstance::OnBreak() {
    if (NeedScoreChk() != 0) ModScore(1, InstCfg(kKeyBreak));
}

// Half the setting goes to each slot: 30 gives 15 and 15. A setting of 0 or 1 still gives 1 to
// each.
void SWPlayerInstance::OnBreaked() {
    if (NeedScoreChk() == 0) return;
    const int32_t p = HalfAtLeastOne(InstCfg(kKeyBreaked));
    ModScore(1, p);
    ModScore(0, p);
}

void SWPlayerInstance::OnMultiKill(int32_t victims) {
    if (NeedScoreChk() != 0)
        ModScore(
            1, int32_t(std::clamp<int64_t>(int64_t(victims) * InstCfg(kKeyMultiKill), INT32_MIN, INT32_MAX)));
}

void SWPlayerInstance::OnImeKill() {
    if (NeedScoreChk() != 0) ModScore(1, InstCfg(kKeyImeKill));
}

void SWPlayerInstance::OnExplode() {
    if (NeedScoreChk() != 0) ModScore(1, InstCfg(kKeyExplode));
}

// Takes half the setting, at least 1, from both slots; SetScore stops each at 0. While scoring is
// on the hit raises m_HurtedCnt even when no points were left to lose.
void SWPlayerInstance::OnDamaged() {
    if (NeedScoreChk() == 0) return;
    const int32_t p = HalfAtLeastOne(InstCfg(kKeyDamagedScore));
    ModScore(1, -p);
    ModScore(0, -p);
    ++m_HurtedCnt;
}

// The counters rise before the map is looked at, for any victim but the player's own body. A
// battle map then refreshes its standing and takes no instance score. Special kills are recorded
// on a gaming instance without asking NeedScoreChk, so one at game state 2 still goes on the list.
void SWPlayerInstance::OnKilling(SNpc* victim) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (victim == nullptr || player == nullptr || victim == player->GetNpc()) return;
    ++m_KillCnt;
    if (victim->IsPlayerBody()) {
        ++m_KillPlayerCnt;
        player->TriggerMonitorDataChg(1);
    }
    SMap* map = player->GetMap();
    if (map == nullptr) return;
    if (map->GetBattleType() != -1) {
        map->RefreshPlayerBattle(m_PlayerIndex);
        return;
    }
    if (!map->IsGamingInstance()) return;
    if (NeedScoreChk() != 0) ModScore(1, InstCfg(kKeyKillScore));
    if (!victim->ChkFunctionType(int32_t(kSpecialKillTypes))) return;
    // A team's special kill is recorded by every member on this world.
    if (player->GetTeamId() != 0) return player->GetTeamAgent().ShareInstKill(victim);
    OnSpecialNpcKilling(victim);
}

void SWPlayerInstance::OnKilled(SNpc* killer) {
    if (killer == nullptr) return;
    if (SPlayer* player = g_Players.Get(m_PlayerIndex)) player->TriggerMonitorDataChg(2);
    ++m_DeadCnt;
}

// The script function CalcInstP turns the hit count into points. If it cannot be called nothing
// changes; a result that is missing or unreadable counts as 0 points.
void SWPlayerInstance::OnClearHit(int32_t hits) {
    IScriptEnv* env = SGetScriptEnv();
    if (env == nullptr) return;
    SScriptCallHelper call(env, SSDataPath("PlayerEnv", "CalcInstP"), 0);
    if (!call.IsValid() || !env->PushVal(int(hits)) || !call.DoCall()) return;
    int points = 0;
    if (call.GetResultNum() < 1 || !env->ToVal(call.ResultIdx2StackIdx(0), points)) points = 0;
    if (NeedScoreChk() != 0) ModScore(0, points);
}

void SWPlayerInstance::OnAttackedTarget(int32_t hits) {
    m_HighedHitCnt = std::max(m_HighedHitCnt, hits);
}

void SWPlayerInstance::OnSpecialNpcKilling(SNpc* victim) {
    if (victim != nullptr) m_SpecialKills.push_back(victim->GetTemplateId());
}

// Leaves the gift fields to ClearGift and does not touch the bonuses in m_InstExpP, which
// OnGameEnd reads.
void SWPlayerInstance::ClearData() {
    m_KillCnt = m_KillPlayerCnt = m_DeadCnt = 0;
    m_GameBeginTime = 0;
    std::fill(std::begin(m_Score), std::end(m_Score), 0);
    m_HighedHitCnt = m_HurtedCnt = 0;
    m_ScorePercent = 0;
    m_PercentDirty = 0;
    m_ScoreRank = 0;
    m_SpecialKills.clear();
}

void SWPlayerInstance::OnGameStart() {
    ClearGift();
    ClearData();
    SPlayer* player = MapPlayer();
    if (player == nullptr) return;
    const SMap* map = player->GetMap();
    m_GameBeginTime = map->GetGameBeginTime();
    // OnGameEnd takes the start from this task value, not from m_GameBeginTime.
    player->GetTask().ChgTaskVal(kGameBeginTask, int32_t(m_GameBeginTime));
    if (!ScoredMap(map)) return;
    // The game starts in the middle of rank 1: with t0 1000 and t1 2000 the middle is 1500 and
    // each slot gets 750, which is rank 1 at 50 percent. The fields are set directly, since
    // SetScore would work out and report a rank after the first slot alone.
    const int32_t t0 = Threshold(*map, 0), t1 = Threshold(*map, 1);
    m_ScorePercent = 50;
    m_PercentDirty = 0;
    m_ScoreRank = 1;
    m_Score[0] = m_Score[1] = (t0 + (t1 - t0) / 2) / 2;
    if (NeedScoreChk() == 0) return;
    SyncScoreRank();
    SyncScorePercent();
}

int32_t SWPlayerInstance::CalcGameExp(const SGameExpArgs& a) {
    const int64_t n = std::max(a.recommend, 1), l = a.level;
    // q is 100 percent shifted by the level gap: at factor 50, recommended level 40 and player
    // level 60 it is (50 x -20 + 100 x 100) / 100 = 90. At the recommended level it is exactly
    // 100.
    const int64_t q = l + n != 0 ? (int64_t(a.lvFactor) * (n - l) + 100 * (l + n)) / (l + n) : 0;
    // (R + 100) x B x q can pass 64 bits; the product is taken in 128 bits and clamped.
    const __int128 product = __int128(int64_t(std::max(a.rankBonus, 0)) + 100) * a.baseExp * q / 10000;
    // With base 1000, rank bonus 20 and q 90 this is 120 x 1000 x 90 / 10000 = 1080; a negative
    // result becomes 0.
    int64_t base = Clamp32(int64_t(std::clamp<__int128>(product, INT64_MIN, INT64_MAX)));
    if (a.teamMembers > 0) {
        // The team share is a percentage of the base experience per member, untouched by rank and
        // level: 3 members at 5 percent of 1000 add 150, making 1230.
        const __int128 team = __int128(a.teamMembers) * a.baseExp * a.teamExpBase / 100;
        if (team >= 0) base = Clamp32(base + int64_t(std::min<__int128>(team, INT32_MAX)));
    }
    // The two bonuses compound: 1230 with 10 and then 20 percent is 1353, then 1623, not the 1599
    // that 30 percent at once would give.
    const int64_t exp = Clamp32(base + base * a.bonus0 / 100);
    return Clamp32(exp + exp * a.bonus1 / 100);
}

// Cuts experience by the share of the game spent dead: 30 of 120 seconds turns 1000 into 750. Dead
// time beyond the game time leaves 0, and a game of 0 seconds counts as 1.
int32_t SWPlayerInstance::CalcDeadShare(int32_t exp, int32_t deadSeconds, uint32_t gameSeconds) {
    const int64_t seconds = gameSeconds != 0 ? gameSeconds : 1;
    return Clamp32(int64_t(exp) - int64_t(deadSeconds) * exp / seconds);
}

// Pays and reports a finished game; an unfinished one passes the achievement and ranking steps
// alone. Experience is settled in a fixed order: CalcGameExp, the cut for being dead, then the
// marriage bonus on what is left, so each step works on the result before it.
void SWPlayerInstance::OnGameEnd(uint32_t finished) {
    SPlayer* player = MapPlayer();
    if (player == nullptr) return;
    SMap* map = player->GetMap();
    if (!ScoredMap(map)) return;
    const int32_t level = map->GetInstanceLv();
    const uint32_t tmpl = map->GetTemplateId();
    const uint32_t endTime = map->GetGameEndTime();
    const int32_t total = CalcTotalScore();
    const int32_t achievement = LvCell(tmpl, "map_instance_endgainachiveid_%d", level);
    if (achievement != 0) player->GetAchievement().GainAchievement(uint32_t(achievement));
    const int32_t team = player->GetTeamId();
    const int32_t members = team != 0 ? map->GetLocalTeamMembCnt(uint32_t(team)) : 0;
    const uint32_t begun = uint32_t(player->GetTask().GetTaskVal(kGameBeginTask));
    if (finished != 0) {
        uint32_t seconds = SUnixTimeStamp() - begun;
        if (seconds == 0) seconds = 1;
        SGameExpArgs args;
        args.recommend = LvCell(tmpl, "map_instance_recommend_%d", level);
        args.baseExp = LvCell(tmpl, "map_instance_base_exp_%d", level);
        args.level = player->GetLevel();
        args.lvFactor = InstCfg(kKeyLvN);
        args.rankBonus =
            std::max(InstCfg(SInstKey(kKeyRankLine0 + std::clamp(m_ScoreRank, 0, kScoreRankMax))), 0);
        args.teamMembers = members;
        args.teamExpBase = InstCfg(kKeyTeamExpBase);
        args.bonus0 = m_InstExpP[0];
        args.bonus1 = m_InstExpP[1];
        int32_t exp = CalcGameExp(args);
        const SNpc* body = player->GetNpc();
        // Applies to a player still dead at the end. GetDeadTime is divided by 1000 to match
        // seconds.
        if (player->IsDead() && body != nullptr)
            exp = CalcDeadShare(exp, int32_t(body->GetDeadTime()) / 1000, seconds);
        SPlayerMarriager& marriage = player->GetMarriager();
        int32_t bonusM = 0;
        if (marriage.ChkExtraInstanceExp()) {
            bonusM = marriage.GetWeddingInstanceExp(marriage.ChkIsLuxuryWedding() ? 1 : 0);
            const int64_t add = int64_t(bonusM) * exp / 100;
            if (add >= 1) exp = Clamp32(exp + add);
        }
        if (exp != 0) player->GetExp().AddExp(exp, kExpReason, int32_t(map->GetLogTemplateId()), 1);
        SendSelfResult(m_Score[0], m_Score[1], m_HurtedCnt, int32_t(seconds));
        // Sent with the result, not paid again: 5 percent per member with 3 members shows as 15.
        const int32_t teamBonus =
            int32_t(std::clamp<int64_t>(int64_t(args.teamExpBase) * members, INT32_MIN, INT32_MAX));
        if (player->GetTeamId() != 0)
            player->GetTeamAgent().SendInsResult(int32_t(player->GetID()), args.baseExp, exp, m_ScoreRank,
                                                 total, args.rankBonus, teamBonus, bonusM, m_InstExpP[0],
                                                 m_InstExpP[1]);
        else
            SendGameResult(player->GetID(), uint32_t(args.baseExp), uint32_t(exp), m_ScoreRank, total,
                           args.rankBonus, teamBonus, bonusM, m_InstExpP[0], m_InstExpP[1]);
        player->GetTask().OnGameInstanceEnd(m_ScoreRank, m_KillCnt, m_DeadCnt, m_HurtedCnt);
        player->GetInstanceChoicer().OnGameEnd(map->GetLogTemplateId(), level);
        if (SNpc* own = player->GetNpc()) {
            const int32_t buff = InstCfg(kKeyCompBuff);
            own->AddStatusTo(own, uint32_t(buff), 0, 0, kStatusPersistKeep, 0, 0);
        }
        SItemTemplateId coin;
        // Rank 3 and above earn the coin that ReqGenGift takes for a redraw.
        if (m_ScoreRank > 2 && GetLuckyCoin(coin))
            player->DoGiftItem(coin.genre, coin.detailType, coin.particular, coin.level, 1, kCoinLogReason, 1,
                               0, -1, kCoinGiftKind);
        SendSpecialResult();
        // Lets the next BeginGiftRound open the normal round; an unfinished game does not reach
        // this.
        m_GiftState = kGiftDue;
        m_GiftTime = 0;
        m_GiftParam.Clear();
    }
    const uint32_t parent = map->GetParentTemplateId();
    const SMapTemplateQueryer parentRow(parent);
    static const int32_t kChoiceCol = SMapTplCol("map_choice_id");
    const int32_t choice = parentRow.GetInt(kChoiceCol);
    // Maps whose parent templates name the same choice id share one ranking key; with choice 0 the
    // parent's own id is the key.
    const uint32_t key = choice != 0 ? uint32_t(choice) : parent;
    const SInstanceChoice* choices = SGetInstanceChoice();
    SWorldRankingMgr* ranking = SGetWorldRankingMgr();
    if (choices != nullptr && ranking != nullptr && choices->HasChoice(key, level))
        ranking->UpdateInstanceRkLs(key, level, player, endTime - begun, endTime);
    m_GameBeginTime = 0;
}

// Packed by hand because the call ends in a table. fits stops the packing at the first value
// without room. The table's keys number both sides in one row: with 8 colours per side, slot 2 of
// side 1 would get key 10.
void SWPlayerInstance::SendSelfResult(int32_t score0, int32_t score1, int32_t hurtCnt, int32_t seconds) {
    const SPlayer* player = MapPlayer();
    if (player == nullptr) return;
    const SMap* map = player->GetMap();
    uint8_t buf[kClientCallBuffer];
    const int32_t header = SS2CRPCPackHeader("InstSelfResult", buf, kClientCallBuffer);
    if (header < 0) return;
    SScriptValPacker packer(buf + header, kClientCallBuffer - header);
    bool fits = packer.PushVal(int(score0)) && packer.PushVal(int(score1)) && packer.PushVal(int(hurtCnt)) &&
                packer.PushVal(int(seconds)) && packer.PushVal(int(map->GetGiftStart(0))) &&
                packer.PushVal(int(map->GetGiftStart(1))) && packer.BeginPushTable();
    for (int32_t side = 0; fits && side < SMap::kGiftSides; ++side) {
        for (int32_t i = 0; fits && i < SMap::kGiftColors; ++i)
            fits = packer.PushVal(int(side * SMap::kGiftColors + i)) &&
                   packer.PushVal(int(map->GetGiftColor(side, i)));
    }
    if (fits) packer.EndPushTable();
    SSendMsgToPlayer(m_PlayerIndex, buf, uint32_t(header + packer.GetPackedSize()), 0);
}

void SWPlayerInstance::SendGameResult(uint32_t roleId, uint32_t baseExp, uint32_t exp, int32_t rank,
                                      int32_t total, int32_t rankBonus, int32_t teamBonus,
                                      int32_t marriageBonus, int32_t bonus0, int32_t bonus1) {
    SSendClientCall(m_PlayerIndex, "InstResult", roleId, baseExp, exp, rank, total, rankBonus, teamBonus,
                    marriageBonus, bonus0, bonus1);
}

void SWPlayerInstance::SendSpecialResult() {
    uint8_t buf[kClientCallBuffer];
    const int32_t header = SS2CRPCPackHeader("InsSpcialResult", buf, kClientCallBuffer);
    if (header < 0) return;
    SScriptValPacker packer(buf + header, kClientCallBuffer - header);
    // The ids follow each other in kill order, repeats included and without a count; the list is
    // cut at the first one without room. An empty list still sends the bare call.
    for (uint32_t kill : m_SpecialKills) {
        if (!packer.PushVal(kill)) break;
    }
    SSendMsgToPlayer(m_PlayerIndex, buf, uint32_t(header + packer.GetPackedSize()), 0);
}
