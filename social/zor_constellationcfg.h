// The constellation tables of the world cores: SConstellCfg ("constellcfg", the common settings),
// SConstellationSet ("constellation", the twelve signs with the sum of each sign's positive speed-match
// weights), SConstellStarSet ("constellstar", the stars, with each sign's stars sorted by order id) and
// SConstellBuffSet ("constellbuff", loaded and not read). Built on the loading thread, then read-only.
#pragma once

#include <cstdint>
#include <vector>

#include "config/zor_cfgcreator.h"
#include "config/zor_iniconfig.h"
#include "config/zor_tabconfig.h"
#include "social/zor_constellationcfgcols.h"

constexpr int32_t kConstellationNum = 12;
constexpr int32_t kConstellStampAttrNum = 16;
constexpr int32_t kConstellBonusNum = 3;

class SConstellCfg;
using SConstellCfgCreator = SIniTableCreator<SConstellCfg, &kConstellCfgSections>;

class SConstellCfg : public SIniConfigHelper {
public:
    static SConstellCfgCreator m_Creator;
    SConstellCfg(const char* path, const SIniConfigDecleration* dec) : SIniConfigHelper(path, dec) {}
    ~SConstellCfg() override;
    // A key of section ConstellCommonVar; -1 when missing.
    int Get(SConstellCfgKey key) const { return GetInt(kConstellCommonVar, key); }
};

class SConstellationSet;
using SConstellationSetCreator = STabTableCreator<SConstellationSet, &kConstellationCols>;

class SConstellationSet : public STabConfigHelper {
public:
    static SConstellationSetCreator m_Creator;
    SConstellationSet(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
    bool Reload(const ILogicCfg* old) override;
    bool Varify() { return true; }
    // The sum of the sign's positive speed-match weights; 0 outside 0..11.
    int32_t GetTotalWeight(int32_t sign) const {
        return sign >= 0 && sign < kConstellationNum ? m_TotalWeight[sign] : 0;
    }

private:
    int32_t m_TotalWeight[kConstellationNum] = {};
};

// Row sign of the sign table with its total weight; invalid outside the table.
class SConstellationQueryer : public STabRowQueryer {
public:
    explicit SConstellationQueryer(int32_t sign);
    int32_t GetTotalWeight() const { return m_TotalWeight; }

private:
    int32_t m_TotalWeight = 0;
};

class SConstellStarSet;
using SConstellStarSetCreator = STabTableCreator<SConstellStarSet, &kConstellStarCols>;

class SConstellStarSet : public STabConfigHelper {
public:
    static SConstellStarSetCreator m_Creator;
    // One star of a sign: its id and its position key.
    struct SConstellStarSort {
        int32_t id;
        int32_t order;
    };
    SConstellStarSet(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
    bool Reload(const ILogicCfg* old) override;
    bool Varify() { return true; }
    // The number of stars of a sign; 0 outside 0..11.
    int32_t GetStarNum(int32_t sign) const;
    // The star id at index k of a sign; 0 out of range.
    int32_t GetStarId(int32_t sign, int32_t k) const;

private:
    std::vector<SConstellStarSort> m_Stars[kConstellationNum];
};

// Row id - 1 of the star table; invalid for an unknown star.
class SConstellStarQueryer : public STabRowQueryer {
public:
    explicit SConstellStarQueryer(int32_t id);
};

class SConstellBuffSet;
using SConstellBuffSetCreator = STabTableCreator<SConstellBuffSet, &kConstellBuffCols>;

class SConstellBuffSet : public STabConfigHelper {
public:
    static SConstellBuffSetCreator m_Creator;
    SConstellBuffSet(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
    bool Reload(const ILogicCfg* old) override { return STabConfigHelper::Reload(old) && Varify(); }
    bool Varify() { return true; }
};

// The calling world core's current tables; null off the world threads.
SConstellCfg* SGetConstellCfg();
SConstellationSet* SGetConstellationSet();
SConstellStarSet* SGetConstellStarSet();
SConstellBuffSet* SGetConstellBuffSet();
