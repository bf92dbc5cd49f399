// The game of an instance map and the map's activity: the game's clock, the end of game with its
// statistics and the end-of-game kill, the two sides' gift lists drawn from the reward table,
// the readiness and replay questions of the map's scripts, and the statistics counters of the
// map that the world statistics receive when a game ends and when the map is released.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "actor/zor_npc.h"
#include "actor/zor_npcstore.h"
#include "db/log/zor_worldstatisticmgr.h"
#include "item/zor_item.h"
#include "item/zor_itemmgr.h"
#include "item/zor_itemtemplateid.h"
#include "map/zor_instreward.h"
#include "map/zor_map.h"
#include "map/zor_mapcfgfamilies.h"
#include "map/zor_maptemplate.h"
#include "map/zor_maptplcols.h"
#include "map/zor_wplayerinstance.h"
#include "player/zor_player.h"
#include "server/zor_centershrdata.h"
#include "server/zor_servercore.h"
#include "skill/zor_missle.h"
#include "skill/zor_missleset.h"
#include "social/zor_worldteamagentmgr.h"

namespace {

constexpr int32_t kInstanceLvNum = 3;
// How far one side's draw moves the shared counter, and with it the starting row of the next draw.
constexpr int32_t kGiftCounterStep = 6;
constexpr int32_t kItemColourMax = 5;
constexpr uint32_t kReplayFlag = 0x100;
constexpr uint32_t kReadyAfterSeconds = 3;
constexpr uint32_t kOwnerTeam = 2;
constexpr int32_t kMedicineCategory = 6;
constexpr size_t kBossNameMax = 31;
// Figures of the end-of-game statistics.
enum SMapEndFigure : int {
    // The values are passed to the world statistics as figure numbers, so renumbering them would
    // file the figures elsewhere.
    kEndPlayers = 0,
    kEndSeconds = 1,
    kEndBossSeconds = 2,
    kEndAvgHit = 3,
    kEndAvgScore = 4,
    kEndOnce = 5,
    kEndMaxScore = 6
};

// Builds the column name from the level: "map_instance_rwd_lv_%d" at level 2 reads
// "map_instance_rwd_lv_2". The pattern must hold exactly one %d, and the callers check the level
// first.
int32_t LvCell(uint32_t templateId, const char* pattern, int32_t level) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, int(level));
    return SMapTemplateQueryer(templateId).GetInt(SMapTplCol(name));
}

}  // namespace

// m_GameState is not among the fields cleared here, although BeginGame starts only from state 0.
void SMap::ResetGameState() {
    m_Battlers.clear();
    std::fill(std::begin(m_GiftStart), std::end(m_GiftStart), 0);
    for (auto& side : m_GiftColor) std::fill(std::begin(side), std::end(side), 0u);
    m_GameBeginTime = 0;
    m_GameEndTime = 0;
    m_BossKillSeconds = 0;
    m_BossName.clear();
    std::fill(std::begin(m_StatCounters), std::end(m_StatCounters), 0);
}

void SMap::BeginGame() {
    // A repeated call finds a state other than 0 and returns, so a running game's clock isn't
    // restarted.
    if (!IsGamingInstance() || m_GameState != 0) return;
    m_GameBeginTime = SUnixTimeStamp();
    for (SPlayer* player : SnapPlayers()) player->GetInstanceAgent().OnGameStart();
    m_GameState = 1;
}

// Gifts are drawn before the players' OnGameEnd, so the lists are already filled when it runs. The
// state turns 2 last, after the statistics and the kill. Gifts and statistics are produced on each
// call, whatever m_GameState holds.
void SMap::EndGame() {
    if (!IsGamingInstance()) return;
    m_GameEndTime = SUnixTimeStamp();
    GenGift();
    int32_t players = 0;
    int64_t hits = 0, scores = 0;
    int32_t best = 0;
    for (SPlayer* player : SnapPlayers()) {
        SWPlayerInstance& inst = player->GetInstanceAgent();
        ++players;
        hits += inst.GetHighedHitCount();
        const int32_t total = inst.CalcTotalScore();
        scores += total;
        best = std::max(best, total);
        inst.OnGameEnd(1);
    }
    if (SWorldStatisticMgr* stat = SGetWorldStatistic()) {
        const uint32_t tmpl = GetLogTemplateId();
        // Guards the divisions below; the averages drop the fraction, so 10 hits by 3 players
        // count as 3. An empty map still reports its times, a best score of 0 and one finished
        // game.
        if (players > 0) {
            stat->MapEndChg(tmpl, m_InstanceLv, kEndPlayers, players);
            stat->MapEndChg(tmpl, m_InstanceLv, kEndAvgHit, int(hits / players));
            stat->MapEndChg(tmpl, m_InstanceLv, kEndAvgScore, int(scores / players));
        }
        stat->MapEndChg(tmpl, m_InstanceLv, kEndSeconds, int(m_LiveSeconds));
        stat->MapEndChg(tmpl, m_InstanceLv, kEndBossSeconds, int(m_BossKillSeconds));
        stat->MapEndMaxChg(tmpl, m_InstanceLv, kEndMaxScore, best);
        stat->MapEndChg(tmpl, m_InstanceLv, kEndOnce, 1);
    }
    GameEndKill(1);
    m_GameState = 2;
}

void SMap::GenGift() {
    const SInstRwdMgr* rewards = SGetInstRwdMgr();
    const uint32_t method = uint32_t(GetRwdMethordId());
    const SInstRwdCfg* table = method != 0 && rewards != nullptr ? rewards->GetRwdCfg(method) : nullptr;
    const int32_t rows = table != nullptr ? table->GetRowNum() : 0;
    // Without a reward table or rows, the lists of an earlier draw stay untouched.
    if (rows <= 0) return;
    std::fill(std::begin(m_GiftStart), std::end(m_GiftStart), 0);
    for (auto& side : m_GiftColor) std::fill(std::begin(side), std::end(side), 0u);
    // Templates 1..512 at levels 0..2 keep their counters in 5127..6662, clear of the slots above.
    const int64_t slot = kGiftCounterBase + (int64_t(m_TemplateId) - 1) * kInstanceLvNum + m_InstanceLv;
    const bool counted =
        m_TemplateId >= 1 && m_InstanceLv >= 0 && m_InstanceLv < kInstanceLvNum && slot <= kGiftCounterLast;
    for (int32_t side = 0; side < kGiftSides; ++side) {
        // Both sides add to the same slot, so the second starts further down the table than the
        // first, apart from wrapping. Without a usable slot both start at row 0.
        const uint32_t counter =
            counted ? uint32_t(SAddCenterComShrData(int32_t(slot), kGiftCounterStep)) : 0;
        // With 10 rows, a counter of 18 starts at row 8, and i = 2 wraps to row 0. The unsigned
        // type keeps the start from going negative once the counter passes INT32_MAX.
        const int32_t start = int32_t(counter % uint32_t(rows));
        m_GiftStart[side] = start;
        for (int32_t i = 0; i < kGiftColors; ++i) {
            const int32_t row = (start + i) % rows;
            SItemTemplateId item;
            // An item that can't be read leaves its colour at the 0 filled in above.
            if (!SItemTemplateStr2Id(table->GetStr(row, inst_rwd_attr_item), item)) continue;
            const int32_t colour = table->GetInt(row, inst_rwd_attr_item_color);
            // 6 and every value outside 0..5 ask for a random colour.
            m_GiftColor[side][i] =
                uint32_t(colour >= 0 && colour <= kItemColourMax ? colour : SItemMgr::RandColor(item));
        }
    }
}

uint32_t SMap::GetGiftColor(int32_t side, int32_t i) const {
    return (side == 0 || side == 1) && i >= 0 && i < kGiftColors ? m_GiftColor[side][i] : 0;
}

// With noDrop at 0 the first player's body, if there is one, is passed as the killer; otherwise
// there is no killer and the drop ids are cleared.
void SMap::GameEndKill(uint32_t noDrop) {
    SNpc* killer = nullptr;
    if (noDrop == 0) {
        const std::vector<SPlayer*> players = SnapPlayers();
        killer = players.empty() ? nullptr : players.front()->GetNpc();
    }
    const int32_t director = m_Director;
    std::vector<SNpc*> doomed;
    for (int32_t z = 0; z < m_CurTotalZone; ++z) {
        for (int32_t index : m_Zones[z]->GetNpcs()) {
            SNpc* npc = g_NpcStore.GetNpc(index);
            // Players' bodies, dialogers, scene objects, the dead and the map's director are
            // spared.
            if (npc == nullptr || !npc->IsValid() || npc->IsGamerType() || npc->IsDialoger() ||
                npc->GetType() == npc_type_sceneobj || npc->IsDead() || index == director)
                continue;
            doomed.push_back(npc);
        }
    }
    // The kills wait until the zones have been walked, so a death that changes a zone's npc list
    // can't upset that loop.
    for (SNpc* npc : doomed) {
        // Has to come before KillSelf, because the death must already find the drop id at 0.
        if (noDrop != 0) npc->SetDropId(0);
        npc->KillSelf(killer);
    }
    if (SMissleSet* missles = SGetMissleSet()) {
        for (int32_t index : missles->GetMapMissles(m_Index)) {
            SMissle* missle = missles->GetMissle(index);
            const int32_t by = missle->GetLauncher();
            // Only missiles with launcher -1 or launched by the director are ended; those of other
            // launchers are left alone.
            if (by == -1 || (director >= 0 && by == director)) missle->ForceCollideDead();
        }
    }
}

// A team's map is ready when the player count equals the member count; a team that isn't found
// falls back to needing one player. With 4 of 5 members present the answer is 0 at second 3 and 1
// at second 4, since the time limit overrides the count.
int32_t SMap::IsPlayerReadyGame() const {
    if (m_LiveSeconds > kReadyAfterSeconds) return 1;
    if (m_OwnerType == kOwnerTeam) {
        SWorldTeamAgentMgr* teams = SGetWorldTeamAgentMgr();
        if (const SWorldTeamRegestry* team = teams != nullptr ? teams->FindTeamRegistry(m_OwnTeam) : nullptr)
            return int64_t(m_PlayerCount) == team->GetMemberCount() ? 1 : 0;
    }
    return m_PlayerCount >= 1 ? 1 : 0;
}

int32_t SMap::CanReplay() const {
    return IsGamingInstance() && (m_SpecialFlags & kReplayFlag) != 0 ? 1 : 0;
}

int32_t SMap::GetRwdMethordId() const {
    if (!IsGamingInstance() || m_InstanceLv < 0 || m_InstanceLv >= kInstanceLvNum) return 0;
    // Negative cells become 0, which GenGift takes as no reward. The column is read from the
    // parent template, whereas the gift counter goes by the map's own template id.
    return std::max(LvCell(GetParentTemplateId(), "map_instance_rwd_lv_%d", m_InstanceLv), 0);
}

int32_t SMap::GetRwdParam() const {
    return GetRwdMethordId();
}

int32_t SMap::GetRwdCoin() const {
    if (!IsGamingInstance() || m_InstanceLv < 0 || m_InstanceLv >= kInstanceLvNum) return 0;
    // Unlike the method id, the coin cell is returned as it stands, even when negative.
    return LvCell(GetParentTemplateId(), "map_instance_rwd_coin_lv_%d", m_InstanceLv);
}

void SMap::BeginActivity() {
    // Set before the callbacks, the reverse of BeginGame, and without a check of the earlier
    // state.
    m_GameState = 1;
    for (SPlayer* player : SnapPlayers()) player->GetInstanceAgent().OnGameStart();
}

void SMap::EndActivity() {
    m_GameState = 2;
    const int32_t activity = GetMapActivityId();
    SWorldStatisticMgr* stat = SGetWorldStatistic();
    for (SPlayer* player : SnapPlayers()) {
        // Counts one completion for each player at his level, provided the map has an activity id
        // other than 0.
        if (activity != 0 && stat != nullptr) stat->TaskCompChg(uint32_t(activity), player->GetLevel());
        player->GetInstanceAgent().OnGameStart();
    }
}

void SMap::OnPlayerDeath(const SPlayer* /*player*/) {
    ModStatCounter(kStatDeaths, 1);
}

void SMap::OnPlayerUseMedicine(SPlayer* /*player*/, SItem* item) {
    // Items outside the medicine category are counted too, under kStatOtherItems.
    if (item != nullptr) ModStatCounter(item->IsCate(kMedicineCategory) ? kStatMedicine : kStatOtherItems, 1);
}

void SMap::OnBossDead(SNpc* boss) {
    if (boss == nullptr) return;
    // A later boss overwrites the time and name of an earlier one, so EndGame reports the last one
    // to die.
    m_BossKillSeconds = boss->GetBornedTime();
    m_BossName = std::string(boss->GetName()).substr(0, kBossNameMax);
}

void SMap::ReportStatistics() const {
    SWorldStatisticMgr* stat = SGetWorldStatistic();
    if (stat == nullptr) return;
    // Clamping keeps a large counter at the int limit, where a plain cast could turn it negative.
    const auto clamped = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    // The position in this array is the step number sent to the statistics, so entries can't be
    // reordered or inserted midway. The constant 1 at step 4 counts the report itself.
    const int32_t steps[] = {clamped(m_StatCounters[kStatMoneyA]),
                             clamped(m_GainedExp),
                             clamped(m_StatCounters[kStatDropVal]),
                             clamped(m_StatCounters[kStatPickItems]),
                             1,
                             clamped(m_StatCounters[kStatMoneyB]),
                             int32_t(m_LeaveReqCnt),
                             clamped(m_StatCounters[kStatDeaths]),
                             clamped(m_StatCounters[kStatMedicine]),
                             clamped(m_StatCounters[kStatOtherItems])};
    for (int step = 0; step < int(std::size(steps)); ++step)
        stat->MapProcessChg(GetLogTemplateId(), m_InstanceLv, step, steps[step]);
}
