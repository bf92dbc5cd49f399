// SMapTemplateSet: the map template table "./settings/map/maptemplate.txt" (registered as
// "MapTemplate"), 200 declared columns, template n on data row n; a table of more than 512
// rows is refused at load. SMapTemplateQueryer and SMapReviveCfg: reads of the calling core's
// template table and of a map's revive table ("MReve_<template>"). A column the file lacks
// reads 0 through the queryer; a revive table without the x, y and z columns has no points.
// The table is built on the loading thread, then read-only; a reader is used within one call
// on a runner thread and not kept.
#pragma once

#include <cstdint>

#include "config/zor_tabconfig.h"
#include "runtime/zor_logicvector.h"

// Declaration indexes of the columns the server reads most.
enum SMapTemplateCol : int {
    kMapTplName = 1,
    kMapTplResName = 2,
    kMapTplWidth = 5,
    kMapTplHight = 6,
    kMapTplType = 8,
    kMapTplIsInstance = 10,
    kMapTplMaxPlayerCount = 12,
    kMapTplFlags = 75,
    kMapTplBarrierStyle = 88,
};

// Template ids run from 1 to 512; id n is the n-th data row.
constexpr uint32_t kMapTemplateMax = 512;
constexpr int kMapTemplateCols = 200;

class SMapTemplateSetCreator : public STabConfigCreator {
public:
    SMapTemplateSetCreator();
    ILogicCfg* Create() override;
};

class SMapTemplateSet : public STabConfigHelper {
public:
    static SMapTemplateSetCreator m_Creator;

    SMapTemplateSet(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
    bool Reload(const ILogicCfg* previous) override;
    // False for more rows than template ids.
    bool Varify() const;
};

// The calling core's current table, null off the runner threads.
SMapTemplateSet* SGetMapTemplateSet();

class SMapTemplateQueryer {
public:
    // No row for id 0, an id above 512 or past the table.
    explicit SMapTemplateQueryer(uint32_t templateId);
    bool IsValid() const { return m_Row >= 0; }
    // The integer of a column (0 the id); 0 for a template that does not exist.
    int32_t GetInt(int column) const;
    // The text of a column; empty for a template that does not exist.
    const char* GetStr(int column) const;

private:
    const STabConfigHelper* m_Table = nullptr;
    int m_Row = -1;
};

class SMapReviveCfg {
public:
    // The revive table of a map template; no points when it has none.
    explicit SMapReviveCfg(uint32_t templateId);
    bool IsValid() const { return m_Table != nullptr; }
    int32_t GetRowNum() const;
    // The position of revive point 1..row count (columns 1..3 x, y, z); false for another
    // point or a table without coordinates.
    bool GetPos(int32_t reviveId, SLogicVectorBase& pos) const;

private:
    const STabConfigHelper* m_Table = nullptr;
};
