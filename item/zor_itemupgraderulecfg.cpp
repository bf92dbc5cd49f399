/*
 * Constructs the static creator that binds this row class to its file.
 */
#include "item/zor_itemupgraderulecfg.h"

STabTableCreator<SItemUpgradeRuleCfg> SItemUpgradeRuleCfg::m_Creator("./settings/item/enhance_rule.txt");
