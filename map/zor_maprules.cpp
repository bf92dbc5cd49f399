// The map's answers to the rule questions of skills, items, revive, riding and scripts, most of
// them columns of its template row, and the positions of its traps.
#include <cstdio>

#include "actor/zor_npc.h"
#include "map/zor_map.h"
#include "map/zor_mapareacfg.h"
#include "map/zor_maptemplate.h"
#include "map/zor_maptplcols.h"
#include "map/zor_maptrapcfg.h"
#include "player/zor_player.h"
#include "server/zor_stringres.h"

namespace {

constexpr uint32_t kSpecialNoRide = 0x800;
constexpr int32_t kLimitCates = 5;

int32_t TplInt(uint32_t templateId, const char* column) {
    return SMapTemplateQueryer(templateId).GetInt(SMapTplCol(column));
}

// Column "<pattern>" with i for %d, i in 0..count-1; 0 for another i or without a row.
int32_t TplIntOf(uint32_t templateId, const char* pattern, int32_t i, int32_t count) {
    if (i < 0 || i >= count) return 0;
    char name[64];
    std::snprintf(name, sizeof name, pattern, i);
    const SMapTemplateQueryer row(templateId);
    return row.IsValid() ? row.GetInt(SMapTplCol(name)) : 0;
}

int32_t RowInt(uint32_t templateId, const char* column) {
    const SMapTemplateQueryer row(templateId);
    return row.IsValid() ? row.GetInt(SMapTplCol(column)) : 0;
}

}  // namespace

const char* SMap::GetResName() const {
    return SMapTemplateQueryer(m_TemplateId).GetStr(kMapTplResName);
}

int32_t SMap::IsPVP() const {
    const int32_t type = GetType();
    return type == 3 || type == 6 ? 1 : 0;
}

int32_t SMap::IsFightMap() const {
    const int32_t type = GetType();
    return type != 0 && type != 4 ? 1 : 0;
}

uint32_t SMap::GetParentTemplateId() const {
    const int32_t parent = RowInt(m_TemplateId, "map_parent_id");
    return parent != 0 ? uint32_t(parent) : m_TemplateId;
}

int32_t SMap::AILimit() const {
    return RowInt(m_TemplateId, "map_ef_npcfindlimit");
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

int32_t SMap::UserReviveCostType() const {
    const int32_t mask = RowInt(m_TemplateId, "map_user_revive_detail");
    if (mask == 0) return -1;
    return (mask & 1) == 0 ? 1 : 0;
}

const char* SMap::GetQuitPrompt() const {
    const SMapTemplateQueryer row(m_TemplateId);
    return row.IsValid() ? SIdToString(uint32_t(TplInt(m_TemplateId, "map_quit_prompt"))) : "";
}

int32_t SMap::CanRide() const {
    const int32_t type = GetType();
    if (type == 0 || type == 5 || type == 6) return 1;
    if (IsGamingInstance()) return 0;
    return (m_Flag & kSpecialNoRide) == 0 ? 1 : 0;
}

int32_t SMap::GetAreaType(const SLogicVectorBase& pos) const {
    const SMapAreaCfg* areas = SGetMapAreaCfg(m_TemplateId);
    return areas != nullptr ? areas->GetAreaType(pos) : 0;
}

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

void SMap::ClearDeadNpc(int32_t type) {
    std::vector<SNpc*> dead;
    RestartIterNpc();
    for (SNpc* npc = IterNpc(""); npc != nullptr; npc = IterNpc("")) {
        if (npc->IsDead() && (type > 4 || int32_t(npc->GetType()) == type)) dead.push_back(npc);
    }
    for (SNpc* npc : dead) npc->ForceImeDead();
}
