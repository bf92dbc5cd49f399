// SInstanceCleanCfg: the instance sweep table "./settings/map/instanceclean.txt" (registered as
// "InstanceClean"). Row r - 1 is sweep rule r, which a map template names in its column
// "map_instanceclean_rule" (rule 0: the template cannot be swept). A row holds the rule id, a
// description and, per difficulty level 0..2, a block of 26 columns: whether the level may be swept,
// the status given at completion, and for each way of paying (sweep type 0 money, 1 IB) the price,
// required fight value, seconds and experience factor per run and four award items with their
// chances. Built on the loading thread, then read-only; readers use it within one call.
#pragma once

#include <cstdint>

#include "config/zor_tabconfig.h"

constexpr int32_t kInstCleanCols = 80;
constexpr int32_t kInstCleanLvBlock = 26;
constexpr int32_t kInstCleanAwardNum = 4;

// Offsets inside a level's block; the type fields are the money type's, the IB type's lie
// kInstCleanIBShift columns further.
enum SInstCleanCol : int32_t {
    kInstCleanEnable = 0,
    kInstCleanFshStatus = 1,
    kInstCleanCost = 2,
    kInstCleanFightVal = 3,
    kInstCleanTime = 4,
    kInstCleanExpCfg = 5,
    kInstCleanAwardItem = 6,
    kInstCleanAwardPro = 10,
};
constexpr int32_t kInstCleanIBShift = 12;

// The column of a field of level lv; type 1 shifts the per-type fields to the IB block.
constexpr int32_t SInstCleanCol(int32_t lv, int32_t type, int32_t field) {
    return 2 + kInstCleanLvBlock * lv + field + (field >= kInstCleanCost ? kInstCleanIBShift * type : 0);
}

class SInstanceCleanCreator : public STabConfigCreator {
public:
    SInstanceCleanCreator();
    ILogicCfg* Create() override;
};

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
