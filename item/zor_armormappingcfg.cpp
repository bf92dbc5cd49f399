/*
 * Defines the static creator that ties SArmorMappingCfg to its settings path.
 */
#include "item/zor_armormappingcfg.h"

STabTableCreator<SArmorMappingCfg> SArmorMappingCfg::m_Creator("./settings/item/armormapping.txt");
