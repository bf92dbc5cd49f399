/*
 * Reads a tower layer's row to create npcs for it and to move players into its map. Layers count
 * from 1 and rows from 0, and the attribute getters absorb a missing layer as 0 or an empty text.
 * Places are stored or built as names, which the map's revive table must resolve to a point number
 * first. When the template, table or point is missing, a step ends without creating or moving
 * anything.
 */
#include "task/zor_towerraidcfg.h"

#include <cstdio>

#include "actor/zor_npc.h"
#include "actor/zor_npcset.h"
#include "map/zor_map.h"
#include "map/zor_maprevivecfg.h"
#include "map/zor_wplayerinstance.h"
#include "player/zor_player.h"
#include "social/zor_worldteamagentmgr.h"
#include "social/zor_wplayerteamagent.h"

STowerRaidCreator STowerRaidCfg::m_Creator("./settings/task/towerraid.txt");

int STowerRaidCfg::GetIntAttr(int32_t layer, STowerRaidAttr attr) const {
    return HasLayer(layer) ? GetInt(layer - 1, attr) : 0;
}

const char* STowerRaidCfg::GetStrAttr(int32_t layer, STowerRaidAttr attr) const {
    // A null text becomes an empty one, so callers can pass the result straight to a name lookup.
    const char* text = HasLayer(layer) ? GetStr(layer - 1, attr) : nullptr;
    return text != nullptr ? text : "";
}

void STowerRaidCfg::Spawn(SNpc* npc, int32_t layer, int32_t group) const {
    SNpcSet* set = SGetNpcSet();
    if (npc == nullptr || npc->GetMap() == nullptr || set == nullptr || !HasLayer(layer) || group < 1 ||
        group > kTowerSpawnGroups)
        return;
    // STowerSpawnAttr picks the group's own column, so one row describes several groups; a
    // template id of 0 or less leaves the group out.
    const int templateId = GetIntAttr(layer, STowerSpawnAttr(group, kTowerSpawnNpcId));
    const SMapReviveCfg* revives = SGetMapReviveCfg(npc->GetMapTemplateId());
    if (templateId <= 0 || revives == nullptr) return;
    char name[16];
    std::snprintf(name, sizeof name, kSpawnPointFormat, int(group));
    // The point's name comes from the group number, not from the row, so the map must have a point
    // named that way for each group used.
    const uint32_t point = revives->FindRevivePos(name);
    if (point == 0) return;
    // Kept in a local because the call below receives a pointer into it.
    const std::string number = std::to_string(group);
    set->SchedulCreateNpcUseTemplate(
        npc, uint32_t(templateId), GetIntAttr(layer, STowerSpawnAttr(group, kTowerSpawnLv)), point, nullptr,
        number.c_str(), nullptr, 0, GetIntAttr(layer, STowerSpawnAttr(group, kTowerSpawnCnt)),
        GetIntAttr(layer, STowerSpawnAttr(group, kTowerSpawnTmplMapId)),
        GetStrAttr(layer, STowerSpawnAttr(group, kTowerSpawnGroupName)),
        GetIntAttr(layer, STowerSpawnAttr(group, kTowerSpawnBaseNpcId)),
        GetIntAttr(layer, STowerSpawnAttr(group, kTowerSpawnRange)),
        GetIntAttr(layer, STowerSpawnAttr(group, kTowerSpawnRandDir)));
}

// Shared by the two single-npc spawns, which differ only in the columns for the template and the
// point name.
void STowerRaidCfg::SpawnOne(SNpc* npc, int32_t layer, STowerRaidAttr templateAttr,
                             STowerRaidAttr pointAttr) const {
    SNpcSet* set = SGetNpcSet();
    const SMap* map = npc != nullptr ? npc->GetMap() : nullptr;
    if (map == nullptr || set == nullptr || !HasLayer(layer)) return;
    const int templateId = GetIntAttr(layer, templateAttr);
    const SMapReviveCfg* revives = SGetMapReviveCfg(map->GetTemplateId());
    if (templateId <= 0 || revives == nullptr) return;
    const uint32_t point = revives->FindRevivePos(GetStrAttr(layer, pointAttr));
    if (point == 0) return;
    // The instance id puts the new npc into the same running copy of the map as the npc that asked
    // for it.
    set->CreateNpcAtRevivePos(map->GetTemplateId(), uint32_t(templateId), 1, point, map->GetInstanceId());
}

void STowerRaidCfg::SpawnTranser(SNpc* npc, int32_t layer) const {
    SpawnOne(npc, layer, kTowerTransNpcId, kTowerTransNpcPos);
}

void STowerRaidCfg::SpawnSpecail(SNpc* npc, int32_t layer) const {
    SpawnOne(npc, layer, kTowerSpecialNpcId, kTowerSpecialNpcPos);
}

void STowerRaidCfg::Trans(SPlayer* player, int32_t layer) const {
    const int mapId = GetIntAttr(layer, kTowerMapId);
    if (player == nullptr || mapId <= 0) return;
    const SMapReviveCfg* revives = SGetMapReviveCfg(uint32_t(mapId));
    // Looked up in the destination map's table, not that of the player's current map, and before
    // any reset, so an unknown point leaves the present instance alone.
    const uint32_t point =
        revives != nullptr ? revives->FindRevivePos(GetStrAttr(layer, kTowerPlayerPos)) : 0;
    if (point == 0) return;
    if (player->IsInTeam() != 0) {
        SWorldTeamAgentMgr* teams = SGetWorldTeamAgentMgr();
        const SWorldTeamRegestry* team =
            teams != nullptr ? teams->FindTeamRegistry(uint32_t(player->GetTeamId())) : nullptr;
        SPlayer* captain = team != nullptr ? team->FindCaptain() : nullptr;
        // Without a captain the whole move is dropped; a team member is not sent in alone.
        if (captain == nullptr) return;
        // The reset goes through the captain, whichever member triggered the move, and comes
        // before the entry so that it concerns the instance held so far.
        captain->GetTeamAgent().ReqRstInst(uint32_t(mapId));
        team->DoEnterInstance(uint32_t(mapId), 0, 0, point, 1, layer, 0, 0, 0, player->GetMap());
        return;
    }
    SWPlayerInstance& instance = player->GetInstanceAgent();
    instance.ReqResetInstance(uint32_t(mapId));
    // Same order as for a team, reset and then enter, but here the 1 precedes the point, while
    // DoEnterInstance takes the point first.
    instance.EnterInstance(uint32_t(mapId), 0, 0, 1, point, uint32_t(layer));
}
