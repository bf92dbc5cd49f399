/*
 * Constructs the static creator that ties this row class to its file.
 */
#include "item/zor_itemupgradecostbasecfg.h"

STabTableCreator<SItemUpgradeCostBaseCfg> SItemUpgradeCostBaseCfg::m_Creator(
    "./settings/item/enhance_base.txt");
