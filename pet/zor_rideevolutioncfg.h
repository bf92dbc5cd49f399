// The mount evolution tables under "./settings/npc/": SRideEvolutionCfg the steps
// "rideevolution.txt" ("rideevolution", row n for evolution number n), SRideSuperAttrCfg the
// super attributes "ridesuperattr.txt" ("ridesuperattr"), SRideSpecialSkillCfg the special
// skills "ridespecialskill.txt" ("ridespecialskill") and SRideEvolWelfareCfg the bonus factors
// "rideevolutionwelfare.txt" ("rideevolutionwelfare"). The two weighted tables keep their
// weight totals from the load. Built on the loading thread, then read-only for every world core.
#pragma once

#include <cstdint>

#include "config/zor_cfgcreator.h"
#include "config/zor_tabconfig.h"
#include "pet/zor_ridecfgcols.h"

constexpr int32_t kRideSeriesNum = 15;

class SRideEvolutionCfg;
using SRideEvolutionCfgCreator = STabTableCreator<SRideEvolutionCfg, &kRideEvolutionCols>;

class SRideEvolutionCfg : public STabConfigHelper {
public:
    static SRideEvolutionCfgCreator m_Creator;
    SRideEvolutionCfg(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
    ~SRideEvolutionCfg() override;
};

// A table whose rows carry a weight in column kWeightCol, with the total kept from the load.
class SRideWeightedCfg : public STabConfigHelper {
public:
    SRideWeightedCfg(const char* path, const STabConfigDecleration* dec, int weightCol)
        : STabConfigHelper(path, dec), m_WeightCol(weightCol) {}
    bool Reload(const ILogicCfg* previous) override;
    int64_t GetTotalWeight() const { return m_Total; }
    // The 0-based row drawn by weight, -1 when nothing is drawn.
    int32_t RandomRow() const;

private:
    int m_WeightCol;
    int64_t m_Total = 0;
};

class SRideSuperAttrCfg;
using SRideSuperAttrCfgCreator = STabTableCreator<SRideSuperAttrCfg, &kRideSuperAttrCols>;

class SRideSuperAttrCfg : public SRideWeightedCfg {
public:
    static SRideSuperAttrCfgCreator m_Creator;
    SRideSuperAttrCfg(const char* path, const STabConfigDecleration* dec)
        : SRideWeightedCfg(path, dec, kRideSuperAttrWeight) {}
    ~SRideSuperAttrCfg() override;
};

class SRideSpecialSkillCfg;
using SRideSpecialSkillCfgCreator = STabTableCreator<SRideSpecialSkillCfg, &kRideSpecialSkillCols>;

class SRideSpecialSkillCfg : public SRideWeightedCfg {
public:
    static SRideSpecialSkillCfgCreator m_Creator;
    SRideSpecialSkillCfg(const char* path, const STabConfigDecleration* dec)
        : SRideWeightedCfg(path, dec, kRideSpSkillWeight) {}
    ~SRideSpecialSkillCfg() override;
};

class SRideEvolWelfareCfg;
using SRideEvolWelfareCfgCreator = STabTableCreator<SRideEvolWelfareCfg, &kRideEvolWelfareCols>;

class SRideEvolWelfareCfg : public STabConfigHelper {
public:
    static SRideEvolWelfareCfgCreator m_Creator;
    SRideEvolWelfareCfg(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
    ~SRideEvolWelfareCfg() override;
};

// The calling world core's current tables; null off the world threads.
SRideEvolutionCfg* SGetRideEvolutionCfg();
SRideSuperAttrCfg* SGetRideSuperAttrCfg();
SRideSpecialSkillCfg* SGetRideSpecialSkillCfg();
SRideEvolWelfareCfg* SGetRideEvolWelfareCfg();

// Cells of the current tables by row, -1 ("") without a table or outside it; RowNum 0 without one.
int32_t SRideEvolInt(int32_t row, int32_t col);
const char* SRideEvolStr(int32_t row, int32_t col);
int32_t SRideEvolRowNum();
int32_t SRideSuperAttrInt(int32_t row, int32_t col);
int32_t SRideSuperAttrRowNum();
const char* SRideSuperAttrStr(int32_t row, int32_t col);
int32_t SRideWelfareInt(int32_t row, int32_t col);
