// SPlayerHouseLv: the house level table of the world cores ("houselv", ./settings/player/houselv.txt,
// row L - 1 = level L): the contribution costs, needed house levels and results of raising each of
// the four house attributes (level kinds 0 house, 1 planting land, 2 output, 3 extra plants), and,
// rebuilt on every load, the level at which each kind stops with the values there. Built on the
// loading thread, then read-only.
#pragma once

#include <cstdint>

#include "config/zor_cfgcreator.h"
#include "config/zor_tabconfig.h"
#include "social/zor_houselvcfgcols.h"

// The level kinds of a house.
enum SHouseLvKind : int32_t {
    kHouseKindHouse = 0,
    kHouseKindPlantLand = 1,
    kHouseKindOutput = 2,
    kHouseKindExtPlant = 3,
    kHouseKindNum = 4,
};

// What a query answers for a raise that is not possible.
constexpr int32_t kHouseNoRaise = 0x7FFFFFFF;

class SPlayerHouseLv;
using SPlayerHouseLvCreator = STabTableCreator<SPlayerHouseLv, &kPlayerHouseLvCols>;

class SPlayerHouseLv : public STabConfigHelper {
public:
    static SPlayerHouseLvCreator m_Creator;
    static constexpr int32_t kExtPlantLmtLen = 35;

    SPlayerHouseLv(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
    ~SPlayerHouseLv() override;
    bool Reload(const ILogicCfg* old) override;

    // The first level whose limit flag of the kind is set; 0 when none is or for another kind.
    int32_t GetUpgradeLvLmt(int32_t kind) const;
    // The contribution cost of raising the kind from level L; kHouseNoRaise outside.
    int32_t GetUpgradeLvCost(int32_t level, int32_t kind) const;
    // The house level a raise of the kind from L needs (L itself for the house); kHouseNoRaise outside.
    int32_t GetUpgradeLvNeeds(int32_t level, int32_t kind) const;
    int32_t GetHouseUpLvRes(int32_t level) const { return Inside(level) ? level + 1 : 0; }
    int32_t GetCurPlantLand(int32_t level) const { return Int(level, kHouseLvCurPlantLand); }
    int32_t GetPlantLandUpLvRes(int32_t level) const { return Int(level, kHouseLvUpResultPlantLand); }
    int32_t GetCurOutput(int32_t level) const { return Int(level, kHouseLvCurOutput); }
    int32_t GetOutputUpLvRes(int32_t level) const { return Int(level, kHouseLvUpResultOutput); }
    const char* GetCurExtPlant(int32_t level) const { return Str(level, kHouseLvCurPlant); }
    const char* GetExtPlantUpLvRes(int32_t level) const { return Str(level, kHouseLvUpResultPlant); }

    // The derived limits: the house level limit, the planting lands, output addition and extra
    // plants at the limits of their kinds.
    int32_t GetHouseLevelLmt() const { return m_HouseLvLmt; }
    int32_t GetPlantLandNumLmt() const { return m_PlantLandLmt; }
    int32_t GetOutputAdditionLmt() const { return m_OutputLmt; }
    const char* GetEnablePlantLmt() const { return m_ExtPlantLmt; }
    // Recomputes the derived values from the rows; always succeeds.
    bool Build();

private:
    bool Inside(int32_t level) const { return level >= 1 && level <= GetRowNum(); }
    int32_t Int(int32_t level, int col) const { return Inside(level) ? GetInt(level - 1, col) : 0; }
    const char* Str(int32_t level, int col) const { return Inside(level) ? GetStr(level - 1, col) : ""; }

    int32_t m_UpgradeLmt[kHouseKindNum] = {};
    int32_t m_HouseLvLmt = 0;
    int32_t m_PlantLandLmt = 0;
    int32_t m_OutputLmt = 0;
    char m_ExtPlantLmt[kExtPlantLmtLen] = {};
};

// The calling world core's table; defined by the table list.
SPlayerHouseLv* SGetPlayerHouseLv();
