#include "item/zor_itemabradecfg.h"

SItemAbradeCfgCreator SItemAbradeCfg::m_Creator("./settings/item/abrade.ini");
SItemCostRewardCfgCreator SItemCostRewardCfg::m_Creator("./settings/item/itemcostreward.txt");
