/*
 * Defines the creators of three enhancement tables and the value-type index, which Reload rebuilds
 * after a successful load so that ValueOf needs no search.
 */
#include "item/zor_itemupgradecfg.h"

SItemUpgradeRuleCfgCreator SItemUpgradeRuleCfg::m_Creator("./settings/item/enhance_rule.txt");

SItemUpgradeLvWeightCfgCreator SItemUpgradeLvWeightCfg::m_Creator("./settings/item/enhance_weight.txt");

SItemUpgradeCostBaseCfgCreator SItemUpgradeCostBaseCfg::m_Creator("./settings/item/enhance_base.txt");

bool SItemUpgradeValueTypeCfg::Reload(const ILogicCfg* previous) {
    if (!STabConfigHelper::Reload(previous)) return false;
    Build();
    return true;
}

void SItemUpgradeValueTypeCfg::Build() {
    // Row 0 is a real row, so a type without one is marked -1.
    for (int& row : m_Rows) row = -1;
    for (int row = 0; row < GetRowNum(); ++row) {
        const int type = GetInt(row, kUpgradeCostValueType);
        if (type >= 0 && type < kUpgradeValueTypes) m_Rows[type] = row;
    }
}

int32_t SItemUpgradeValueTypeCfg::ValueOf(int valueType, int colour) const {
    if (valueType < 0 || valueType >= kUpgradeValueTypes) return 0;
    if (m_Rows[valueType] < 0 || colour < 0 || colour >= kUpgradeColours) return -1;
    // Colour 0 reads the first number column, colour 5 the sixth.
    return GetInt(m_Rows[valueType], kUpgradeCostBase0 + colour);
}
