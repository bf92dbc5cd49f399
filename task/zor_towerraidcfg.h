// STowerRaidCfg: the tower raid table "./settings/task/towerraid.txt" (registered as
// "TowerRaid"), row layer - 1 for a layer: the layer's instance map, where players enter it, its
// transfer NPC to the next layer, an optional special NPC and up to 13 spawn groups placed after
// a map's spawn template. The raid's flow lives in the scripts, which place a layer's actors and
// send players into a layer through it; every operation ends silently when what it needs is
// missing. Built on the loading thread, then read-only; the operations run on the calling world
// core's thread.
#pragma once

#include <cstdint>

#include "config/zor_cfgcreator.h"
#include "config/zor_tabconfig.h"
#include "task/zor_towerraidcfgcols.h"

class SNpc;
class SPlayer;

// The column of field f of spawn group g (1..13).
constexpr STowerRaidAttr STowerSpawnAttr(int32_t group, STowerSpawnCol field) {
    return STowerRaidAttr(kTowerSpawn1 + kTowerSpawnCols * (group - 1) + field);
}

class STowerRaidCfg;
using STowerRaidCreator = STabTableCreator<STowerRaidCfg, &kTowerRaidCols>;

class STowerRaidCfg : public STabConfigHelper {
public:
    static STowerRaidCreator m_Creator;
    // Revive point names of the spawn groups on a layer's map: "SGD1" for group 1.
    static constexpr const char* kSpawnPointFormat = "SGD%d";

    STowerRaidCfg(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}

    // Column attr of the layer's row; 0 or the empty text for layer 0 or past the rows.
    int GetIntAttr(int32_t layer, STowerRaidAttr attr) const;
    const char* GetStrAttr(int32_t layer, STowerRaidAttr attr) const;
    bool HasLayer(int32_t layer) const { return layer >= 1 && layer <= GetRowNum(); }

    // Spawn group 1..13 of the layer, as a formation at the revive point "SGD<group>" of npc's map.
    void Spawn(SNpc* npc, int32_t layer, int32_t group) const;
    // One transfer NPC (or special NPC) of the layer at its revive point on npc's map copy.
    void SpawnTranser(SNpc* npc, int32_t layer) const;
    void SpawnSpecail(SNpc* npc, int32_t layer) const;
    // Sends the player, or the team he is in through its captain on this world, into a fresh
    // copy of the layer's instance map at its entry point, the layer as the entry parameter.
    void Trans(SPlayer* player, int32_t layer) const;

private:
    void SpawnOne(SNpc* npc, int32_t layer, STowerRaidAttr templateAttr, STowerRaidAttr pointAttr) const;
};

// The calling world core's current table; null off the world threads.
STowerRaidCfg* SGetTowerRaid();
