// The planting tables of the world cores, read by the planting scripts: SPlantSet ("PlantTemplate",
// ./settings/player/plant.txt, row = plant id - 1: the five growth states with their times and
// statuses, the harvest count and the drying rule) and SLifeResSet ("lifeskillsource",
// ./settings/skill/lifeskillsource.txt, row = resource id - 1: the gathering resources). Built on the
// loading thread, then read-only.
#pragma once

#include <cstdint>

#include "config/zor_cfgcreator.h"
#include "config/zor_tabconfig.h"
#include "social/zor_plantcfgcols.h"

class SPlantSet;
using SPlantSetCreator = STabTableCreator<SPlantSet, &kPlantCols>;

class SPlantSet : public STabConfigHelper {
public:
    static SPlantSetCreator m_Creator;
    SPlantSet(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
    ~SPlantSet() override;
    bool Reload(const ILogicCfg* old) override { return STabConfigHelper::Reload(old) && Varify(); }
    bool Varify() const { return true; }

    // Growth state 0..4 of a plant: its time and its status; 0 for another state.
    int32_t GetStatePersistTime(int32_t id, int32_t state) const;
    int32_t GetStateStatusId(int32_t id, int32_t state) const;
    int32_t GetDephydrationInterval(int32_t id) const { return Cell(id, kPlantDephydrationInterval); }
    int32_t GetDephydrationPersist(int32_t id) const { return Cell(id, kPlantDephydrationPersist); }
    // 1 for an id of a row, else 0.
    int32_t IsValidTemplateID(int32_t id) const { return id >= 1 && id <= GetRowNum() ? 1 : 0; }

private:
    int32_t Cell(int32_t id, int col) const { return GetInt(id - 1, col); }
};

class SLifeResSet;
using SLifeResSetCreator = STabTableCreator<SLifeResSet, &kLifeResCols>;

class SLifeResSet : public STabConfigHelper {
public:
    static SLifeResSetCreator m_Creator;
    SLifeResSet(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
    ~SLifeResSet() override;
    bool Reload(const ILogicCfg* old) override { return STabConfigHelper::Reload(old) && Varify(); }
    bool Varify() const { return true; }

    // (lifetime + safetime + freetime) x 1000: the resource's whole life in milliseconds.
    int32_t GetTotalLifetime(int32_t id) const;
    // A cell of the resource's row.
    int32_t GetIntAttr(int32_t id, int32_t column) const { return GetInt(id - 1, column); }
    const char* GetStrAttr(int32_t id, int32_t column) const { return GetStr(id - 1, column); }
    int32_t GetTemplateNum() const { return GetRowNum(); }
};

// The calling world core's tables; defined by the table list.
SPlantSet* SGetPlantSet();
SLifeResSet* SGetLifeResSet();
