/*
 * Defines the static creator that ties SAttrGroupCfg to its settings path.
 */
#include "item/zor_attrgroupcfg.h"

STabTableCreator<SAttrGroupCfg> SAttrGroupCfg::m_Creator("./settings/item/attrgroupcfg.txt");
