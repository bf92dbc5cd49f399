/*
 * Defines the area table's static creator and hands it the settings path.
 */
#include "item/zor_treasureareacfg.h"

STabTableCreator<STreasureAreaCfg> STreasureAreaCfg::m_Creator("./settings/item/treasureareacfg.txt");
