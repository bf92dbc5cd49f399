// The map's answers to the rule questions of skills, items, revive, riding and scripts, most of
// them columns of its template row, and the positions of its traps.
#include <algorithm>
#include <array>
#include <cstdio>

#include "actor/zor_npc.h"
#include "map/zor_map.h"
#include "map/zor_mapareacfg.h"
#include "map/zor_mapset.h"
#include "map/zor_maptemplate.h"
#include "map/zor_maptplcols.h"
#include "map/zor_maptrapcfg.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "server/zor_stringres.h"
#include "social/zor_worldteamagentmgr.h"

namespace {

constexpr uint32_t kSpecialNoRide = 0x800;
// player_team_fatigue_percent_1 .. _5 of the player settings: the share of an instance's fatigue
// cost that each member of a team of that size pays.
constexpr int32_t kTeamFatigueKeys = 5;
constexpr int32_t kLimitCates = 5;

// Looks the column up by name on each call and does not test the row, so a caller that must tell a
// missing row apart checks IsValid first.
int32_t TplInt(uint32_t templateId, const char* column) {
    return SMapTemplateQueryer(templateId).GetInt(SMapTplCol(column));
}

// Column "<pattern>" with i for %d, i in 0..count-1; 0 for another i or without a row.
int32_t TplIntOf(uint32_t templateId, const char* pattern, int32_t i, int32_t count) {
    // The index is checked before it goes into the name. With "map_skill_limit_cate_%d", an i of 2
    // reads column map_skill_limit_cate_2, and an i of 5 gives 0 without a lookup.
    if (i < 0 || i >= count) return 0;
    char name[64];
    std::snprintf(name, sizeof name, pattern, i);
    const SMapTemplateQueryer row(templateId);
    return row.IsValid() ? row.GetInt(SMapTplCol(name)) : 0;
}

// A template without a row gives 0, the same as a cell that holds 0, so callers treat both as "not
// set".
int32_t RowInt(uint32_t templateId, const char* column) {
    const SMapTemplateQueryer row(templateId);
    return row.IsValid() ? row.GetInt(SMapTplCol(column)) : 0;
}

}  // namespace

bool SMap::IsInstance() const {
    return SMapTemplateQueryer(m_TemplateId).GetInt(kMapTplIsInstance) == 1;
}

bool SMap::IsGamingInstance() const {
    return IsInstance() && GetType() == 1;
}

// A synced value set through SetSyncVal takes the place of the template's method for as long as it
// is not -1. The column number is looked up on the first call and kept for all maps.
int32_t SMap::GetLvFixMethord() const {
    static const int32_t kMethordCol = SMapTplCol("map_lvbalance_methord");
    return m_SyncVal != -1 ? m_SyncVal : SMapTemplateQueryer(m_TemplateId).GetInt(kMethordCol);
}

int32_t SMap::GetLvFixMethordParam(int i) const {
    // Asked on every attribute read of a body on a fixed map: the columns are looked up once.
    static const std::array<int32_t, kLvFixParamNum> kParamCols = [] {
        std::array<int32_t, kLvFixParamNum> cols{};
        char name[32];
        for (int n = 0; n < kLvFixParamNum; ++n) {
            std::snprintf(name, sizeof name, "map_lvbalance_param%d", n);
            cols[size_t(n)] = SMapTplCol(name);
        }
        return cols;
    }();
    // An i outside the array gives 0 and never reaches kParamCols.
    return i >= 0 && i < kLvFixParamNum ? SMapTemplateQueryer(m_TemplateId).GetInt(kParamCols[size_t(i)]) : 0;
}

const char* SMap::GetResName() const {
    return SMapTemplateQueryer(m_TemplateId).GetStr(kMapTplResName);
}

int32_t SMap::IsPVP() const {
    const int32_t type = GetType();
    return type == 3 || type == 6 ? 1 : 0;
}

// Types 0 and 4 are the same two that AddNpc synchronises at the normal rate; a new peaceful type
// must be added in both places.
int32_t SMap::IsFightMap() const {
    const int32_t type = GetType();
    return type != 0 && type != 4 ? 1 : 0;
}

// A template with no parent counts as its own parent, so the result can be used as a template id
// without a test for 0.
uint32_t SMap::GetParentTemplateId() const {
    const int32_t parent = RowInt(m_TemplateId, "map_parent_id");
    return parent != 0 ? uint32_t(parent) : m_TemplateId;
}

int32_t SMap::NeedPvpBalance() const {
    return RowInt(m_TemplateId, "map_pvprule_use") == 1 ? 1 : 0;
}

int32_t SMap::GetMapActivityId() const {
    return RowInt(m_TemplateId, "map_activity_autochg_id");
}

int32_t SMap::GetRandomTaskGroup() const {
    return RowInt(m_TemplateId, "map_random_task_rand_id");
}

int32_t SMap::GetSkillLimitCate(int32_t i) const {
    return TplIntOf(m_TemplateId, "map_skill_limit_cate_%d", i, kLimitCates);
}

int32_t SMap::GetItemLimitCate(int32_t i) const {
    return TplIntOf(m_TemplateId, "map_item_limit_cate_%d", i, kLimitCates);
}

uint32_t SMap::GetUserReviveMask() const {
    static const int32_t kReviveCol = SMapTplCol("map_user_revive_detail");
    return uint32_t(SMapTemplateQueryer(m_TemplateId).GetInt(kReviveCol));
}

bool SMap::ForbidUserRevive() const {
    return GetType() == 3 || (m_SpecialFlags & kMapFlagNoReviveTest) != 0;
}

// Bit 0 of the mask decides and wins over the others: a mask of 3 gives 0, a mask of 2 gives 1. An
// empty mask gives -1, which is neither cost type.
int32_t SMap::UserReviveCostType() const {
    const uint32_t mask = GetUserReviveMask();
    if (mask == 0) return -1;
    return (mask & 1) == 0 ? 1 : 0;
}

const char* SMap::GetQuitPrompt() const {
    const SMapTemplateQueryer row(m_TemplateId);
    return row.IsValid() ? SIdToString(uint32_t(TplInt(m_TemplateId, "map_quit_prompt"))) : "";
}

// The order of the tests matters. Types 0, 5 and 6 allow riding before the flag is looked at, and
// a gaming instance forbids it whatever the flag says. Only on the remaining maps does the flag
// decide, and scripts can change it while the map runs.
int32_t SMap::CanRide() const {
    const int32_t type = GetType();
    if (type == 0 || type == 5 || type == 6) return 1;
    if (IsGamingInstance()) return 0;
    return (m_SpecialFlags & kSpecialNoRide) == 0 ? 1 : 0;
}

int32_t SMap::GetAreaType(const SLogicVectorBase& pos) const {
    const SMapAreaCfg* areas = SGetMapAreaCfg(m_TemplateId);
    return areas != nullptr ? areas->GetAreaType(pos) : 0;
}

// Rows count from 1, so 0 covers a missing table, a null name and an unknown trap alike. out is
// left unchanged in those cases.
int32_t SMap::GetTrapPos(const char* name, SLogicVectorBase& out) const {
    const SMapTrapCfg* traps = SGetMapTrapCfg(m_TemplateId);
    const uint32_t row = traps != nullptr && name != nullptr ? traps->FindRowByText(map_trap_name, name) : 0;
    if (row == 0) return 0;
    out = SLogicVectorBase{traps->GetIntAttr(row, map_trap_x), traps->GetIntAttr(row, map_trap_y),
                           traps->GetIntAttr(row, map_trap_z)};
    return 1;
}

int32_t SMap::GetTrapDir(uint32_t trapId) const {
    const SMapTrapCfg* traps = SGetMapTrapCfg(m_TemplateId);
    return traps != nullptr ? traps->GetIntAttr(trapId, map_trap_dir) : 0;
}

// Works out what the player pays to enter: the whole cost when alone, a share of it in a team. An
// instance level above 2, a missing map set or a cost of 0 or less makes the entry free.
uint32_t SMap::GetCostFatigue(SPlayer* player) const {
    const SMapSet* maps = SGetMapSet();
    if (player == nullptr || maps == nullptr || m_InstanceLv > 2) return 0;
    const int32_t cost = maps->GetFatigueCost(m_TemplateId, m_InstanceLv);
    if (cost <= 0) return 0;
    const uint32_t team = uint32_t(player->GetTeamId());
    if (team == 0) return uint32_t(cost);
    SWorldTeamAgentMgr* teams = SGetWorldTeamAgentMgr();
    const SWorldTeamRegestry* registry = teams != nullptr ? teams->FindTeamRegistry(team) : nullptr;
    // A team without a registry entry counts as one member and a team of more than five as five,
    // which keeps the key below within the five configured shares.
    const int32_t members =
        std::clamp(registry != nullptr ? registry->GetMemberCount() : 1, 1, kTeamFatigueKeys);
    // A team size without a configured share pays the whole cost.
    const int32_t percent = SPlayerCommonVar(kPlayerTeamFatiguePercent1 + members - 1);
    // With a cost of 55 and a share of 33 percent the player pays 18, since the division drops the
    // fraction. The product is taken in 64 bits so that a large cost cannot overflow. A share of 0
    // makes the entry free; only a negative one means "not configured".
    return percent < 0 ? uint32_t(cost) : uint32_t(int64_t(cost) * percent / 100);
}

// The average is rounded down: levels 10 and 11 give 10. An empty map gives 0 and skips the
// division.
int32_t SMap::CalcPlayerAvgLv() {
    int64_t sum = 0;
    int32_t count = 0;
    RestartIterPlayer();
    for (SPlayer* player = IterPlayer(); player != nullptr; player = IterPlayer()) {
        sum += player->GetLevel();
        ++count;
    }
    return count != 0 ? int32_t(sum / count) : 0;
}

// Finishes off the dead actors of one type, or of every type when type is above 4. The map's
// director is spared even when dead.
void SMap::ClearDeadNpc(int32_t type) {
    std::vector<SNpc*> dead;
    RestartIterNpc();
    for (SNpc* npc = IterNpc(""); npc != nullptr; npc = IterNpc("")) {
        if (npc->IsDead() && npc->GetIndex() != m_Director && (type > 4 || int32_t(npc->GetType()) == type))
            dead.push_back(npc);
    }
    // The actors are gathered first and finished here, after the walk, because ForceImeDead may
    // take an actor off the map and upset a walk still in progress.
    for (SNpc* npc : dead) npc->ForceImeDead();
}
