/*
 * Ties the table class to the settings file it loads.
 */
#include "item/zor_itemcostrewardcfg.h"

STabTableCreator<SItemCostRewardCfg> SItemCostRewardCfg::m_Creator("./settings/item/itemcostreward.txt");
