// SMapSpawner: the spawn state of a map, a member of its SMap. It keeps one record per row of
// the map template's spawn table: how many of the row's actors or missiles are alive, how many
// the row keeps, when it may spawn again and whether it is enabled. A pass refills every
// enabled row whose revive delay has run out; scripts switch named groups on and off, refill a
// group up to a total and ask whether a group is complete. Spawned actors carry their record
// index in unary attribute 7 and missiles as their spawn index, so their vanishing comes back
// here. Used on the world core thread of its map only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/zor_logicvector.h"

class SMap;
class SMapSpawnCfg;
class STabRowQueryer;

class SMapSpawner {
public:
    // One row of the spawn table.
    struct SSpawnPointListInfo {
        uint32_t row = 0;  // 1-based row of the spawn table
        SLogicVectorBase lastPos{-1, -1, -1};
        int32_t alive = 0;
        int32_t limit = 0;      // how many the row keeps alive
        uint32_t nextTime = 0;  // Unix seconds before which the row does not spawn
        int32_t enabled = 0;
    };
    static constexpr size_t kReservedRecords = 300;
    // Npc template special flag: the actor stands where it is put, without a place search.
    static constexpr int32_t kNpcSpecialPutAsIs = 2;
    static constexpr int32_t kSceneObjType = 4;
    static constexpr int32_t kStyleNoRefill = 2;
    static constexpr int32_t kMissleExchanges = 5;

    // The records of the map in pool slot mapIndex from its template's spawn table (none
    // without a table); the map passes its template, as its slot may be filled later.
    void Init(int32_t mapIndex, uint32_t templateId);
    void Unit();

    // One pass: scene object rows first, then every other row.
    void Active();
    // Refills one row when the map, the row's state and its conditions allow; scale rescales
    // the actors (-1: none), a positive level replaces the computed one.
    void RefreshSpawn(int32_t record, int32_t scale, int32_t level);
    // One object of a row has gone; its revive delay starts again.
    void DecSpawnCounter(int32_t record);
    void EnableGroup(const char* group, uint32_t enable, int32_t scale, int32_t level);
    // Refills a group's rows from a random one on until the group's living count reaches
    // maxCount (-1: every row to its count).
    void ReSpawnGroupByMaxCnt(const char* group, int32_t maxCount);
    bool IsSpawnFinished(const char* group) const;
    // The row spawns scene objects (actors of NPC template kind 4).
    bool IsSpawnSceneAF(int32_t record) const;

    const std::vector<SSpawnPointListInfo>& GetRecords() const { return m_Records; }
    int32_t GetMapIndex() const { return m_MapIndex; }
    // The revive delay of a row in seconds: its template's revive frames / 20, at least 1.
    int32_t GetReviveDelay(int32_t record) const;

    // The missile a row of missile template rowTemplate spawns as its k-th object: one of the
    // template's five exchange alternatives drawn by weight, with the clock picking among the
    // alternatives when the draw falls past every weight; the row's template when the
    // template has no exchange or no alternative.
    static uint32_t DrawMissleExchange(const STabRowQueryer& missle, uint32_t rowTemplate, uint32_t k,
                                       uint32_t nowMs);

private:
    SMap* GetMap() const;
    const SMapSpawnCfg* GetCfg() const;
    bool HasRecord(int32_t record) const { return record >= 0 && size_t(record) < m_Records.size(); }
    // Create one object of a row at pos; true when it was created.
    bool SpawnNpc(SMap& map, const SMapSpawnCfg& cfg, int32_t record, int32_t missing, int32_t level,
                  int32_t scale, const SLogicVectorBase& pos);
    bool SpawnMissle(SMap& map, const SMapSpawnCfg& cfg, int32_t record, uint32_t k, SLogicVectorBase pos);

    std::vector<SSpawnPointListInfo> m_Records;
    int32_t m_MapIndex = -1;
    uint32_t m_TemplateId = 0;
};
