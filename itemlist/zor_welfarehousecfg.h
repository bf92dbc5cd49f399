// The welfare house's tables: the ini file of daily limits, cooldowns and reward-type weights
// (SWHCommonCfg, "WelfareHouseCfg"), the card rewards with their draw buckets by reward type and
// level band (SWHReceiveItemCfg, "WelfareHouseReceiveItemCfg") and the three weight tables of the
// double draws (SWHDiamondRandCfg, SWHItemBaseRandCfg, SWHItemAmendRandCfg). Built on the loading
// thread (a reload builds a new table), then read-only for every world core.
#pragma once

#include <cstdint>
#include <vector>

#include "config/zor_cfgcreator.h"
#include "config/zor_iniconfig.h"
#include "config/zor_tabconfig.h"
#include "item/zor_itemtemplateid.h"
#include "itemlist/zor_welfarehousecfgcols.h"

struct SWelfareItemInfo;

constexpr int32_t kWHRewardTypes = 3;
constexpr int32_t kWHLevelBands = 10;
constexpr int32_t kWHDrawTypes = 10;

class SWHCommonCfg;
using SWHCommonCfgCreator = SIniTableCreator<SWHCommonCfg, &kWHCommonSections>;

class SWHCommonCfg : public SIniConfigHelper {
public:
    static SWHCommonCfgCreator m_Creator;
    SWHCommonCfg(const char* path, const SIniConfigDecleration* dec) : SIniConfigHelper(path, dec) {}

    // Key "time%d" of k 0..8; 0 otherwise.
    int32_t GetCoolDownTime(int32_t k) const;
    int32_t GetRandKey(int32_t key) const { return GetInt(kWHWelfareRandInfo, key); }
    // A reward type drawn over the weights "rand0".."rand2" with extra added to the total as the
    // weight of no type: the first type whose running weight exceeds a roll below the total; -1
    // for none.
    int32_t GetRandTypeResult(int32_t extra) const;
};

class SWHReceiveItemCfg;
using SWHReceiveItemCfgCreator = STabTableCreator<SWHReceiveItemCfg, &kWHReceiveItemCols>;

class SWHReceiveItemCfg : public STabConfigHelper {
public:
    static SWHReceiveItemCfgCreator m_Creator;
    SWHReceiveItemCfg(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}

    // The plain reload, then the buckets built anew from the rows.
    bool Reload(const ILogicCfg* previous) override;
    // Draws a row of the type (0 or 1) and band into the card (its row becomes id - 1); false
    // when nothing can be drawn.
    bool RandomItem(int32_t type, int32_t band, SWelfareItemInfo& card) const;
    // The entry a roll below the bucket's total takes; -1 for none. For tests and RandomItem.
    int32_t PickEntry(int32_t type, int32_t band, int32_t roll) const;
    int32_t GetBucketWeight(int32_t type, int32_t band) const;
    int32_t GetBucketSize(int32_t type, int32_t band) const;

    struct SEntry {
        int32_t id;
        SItemTemplateId templateId;
        int32_t weight;
    };
    struct SBucket {
        int32_t total = 0;
        std::vector<SEntry> entries;  // ascending weight, equal weights in file order
    };
    const SBucket& Bucket(int32_t type, int32_t band) const { return m_Buckets[type][band]; }

private:
    SBucket m_Buckets[kWHRewardTypes][kWHLevelBands];
};

class SWHDiamondRandCfg;
using SWHDiamondRandCfgCreator = STabTableCreator<SWHDiamondRandCfg, &kWHDiamondRandCols>;
class SWHDiamondRandCfg : public STabConfigHelper {
public:
    static SWHDiamondRandCfgCreator m_Creator;
    SWHDiamondRandCfg(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
};

class SWHItemBaseRandCfg;
using SWHItemBaseRandCfgCreator = STabTableCreator<SWHItemBaseRandCfg, &kWHItemBaseRandCols>;
class SWHItemBaseRandCfg : public STabConfigHelper {
public:
    static SWHItemBaseRandCfgCreator m_Creator;
    SWHItemBaseRandCfg(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
};

class SWHItemAmendRandCfg;
using SWHItemAmendRandCfgCreator = STabTableCreator<SWHItemAmendRandCfg, &kWHItemAmendRandCols>;
class SWHItemAmendRandCfg : public STabConfigHelper {
public:
    static SWHItemAmendRandCfgCreator m_Creator;
    SWHItemAmendRandCfg(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
};

// The calling world core's current tables; null off the world threads.
SWHCommonCfg* SGetWHCommonCfg();
SWHReceiveItemCfg* SGetWHReceiveItemCfg();
SWHDiamondRandCfg* SGetWHDiamondRandCfg();
SWHItemBaseRandCfg* SGetWHItemBaseRandCfg();
SWHItemAmendRandCfg* SGetWHItemAmendRandCfg();

// Row queryers by row index; invalid outside the table.
STabRowQueryer SWHReceiveItemQueryer(int32_t row);
STabRowQueryer SWHDiamondRandQueryer(int32_t row);
STabRowQueryer SWHItemBaseRandQueryer(int32_t row);
STabRowQueryer SWHItemAmendRandQueryer(int32_t row);
