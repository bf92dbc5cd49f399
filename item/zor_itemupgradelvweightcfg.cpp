/*
 * Constructs the static creator that pairs this row class with its file.
 */
#include "item/zor_itemupgradelvweightcfg.h"

STabTableCreator<SItemUpgradeLvWeightCfg> SItemUpgradeLvWeightCfg::m_Creator(
    "./settings/item/enhance_weight.txt");
