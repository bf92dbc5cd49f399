#include "item/zor_itemupgradecfg.h"

SItemUpgradeRuleCfgCreator SItemUpgradeRuleCfg::m_Creator{"./settings/item/enhance_rule.txt",
                                                          {{"enhance_rule_id"},
                                                           {"enhance_equip_need_lv"},
                                                           {"enhance_min_stone_num"},
                                                           {"enhance_min_upgrade"},
                                                           {"enhance_max_upgrade"},
                                                           {"enhance_upgrade_inherit_loss"},
                                                           {"enhance_is_active"},
                                                           {"enhance_svr_min_upgrade"},
                                                           {"enhance_svr_max_upgrade"},
                                                           {"enhance_goods_id"}}};

SItemUpgradeLvWeightCfgCreator SItemUpgradeLvWeightCfg::m_Creator{"./settings/item/enhance_weight.txt",
                                                                  {{"enhance_lv"}, {"enhance_weight"}}};

SItemUpgradeCostBaseCfgCreator SItemUpgradeCostBaseCfg::m_Creator{"./settings/item/enhance_base.txt",
                                                                  {{"enhance_valtype_id"},
                                                                   {"enhance_quality_0_base"},
                                                                   {"enhance_quality_1_base"},
                                                                   {"enhance_quality_2_base"},
                                                                   {"enhance_quality_3_base"},
                                                                   {"enhance_quality_4_base"},
                                                                   {"enhance_quality_5_base"}}};

bool SItemUpgradeCostBaseCfg::Reload(const ILogicCfg* previous) {
    if (!STabConfigHelper::Reload(previous)) return false;
    Build();
    return true;
}

void SItemUpgradeCostBaseCfg::Build() {
    for (int& row : m_Rows) row = -1;
    for (int row = 0; row < GetRowNum(); ++row) {
        const int type = GetInt(row, 0);
        if (type >= 0 && type < kUpgradeValueTypes) m_Rows[type] = row;
    }
}

int32_t SItemUpgradeCostBaseCfg::GetBaseCost(int valueType, int colour) const {
    if (valueType < 0 || valueType >= kUpgradeValueTypes) return 0;
    if (m_Rows[valueType] < 0 || colour < 0 || colour >= kUpgradeColours) return -1;
    return GetInt(m_Rows[valueType], 1 + colour);
}
