// SInstanceCleanCfg: the instance sweep table "./settings/map/instanceclean.txt" (registered as
// "InstanceClean"). Row r - 1 is sweep rule r, which a map template names in its column
// "map_instanceclean_rule" (rule 0: the template cannot be swept). A row holds the rule id, a
// description and, per difficulty level 0..2, a block of 26 columns: whether the level may be swept,
// the status given at completion, and for each way of paying (sweep type 0 money, 1 IB) the price,
// required fight value, seconds and experience factor per run and four award items with their
// chances. Built on the loading thread, then read-only; readers use it within one call.
#pragma once

#include <cstdint>

#include "config/zor_cfgcreator.h"
#include "config/zor_tabconfig.h"
#include "map/zor_instancecleancfgcols.h"

constexpr int32_t kInstCleanIBShift = kInstCleanIBCost - kInstCleanCost;

// The column of a field of level lv; type 1 shifts the per-type fields to the IB block.
constexpr int32_t SInstCleanCol(int32_t lv, int32_t type, int32_t field) {
    return kInstCleanLv0 + kInstCleanLvBlock * lv + field +
           (field >= kInstCleanCost ? kInstCleanIBShift * type : 0);
}

class SInstanceCleanCfg;
using SInstanceCleanCreator = STabTableCreator<SInstanceCleanCfg, &kInstCleanColList>;

class SInstanceCleanCfg : public STabConfigHelper {
public:
    static SInstanceCleanCreator m_Creator;

    SInstanceCleanCfg(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
};

// The calling core's current table, null off the world threads.
SInstanceCleanCfg* SGetInstanceCleanCfg();

// The row of sweep rule r (row r - 1); invalid for rule 0 or a rule the table does not have.
class SInstanceCleanCfgQueryer : public STabRowQueryer {
public:
    explicit SInstanceCleanCfgQueryer(uint32_t rule);
};
