/*
 * Defines the suit upgrade table's creator, a static shared by all instances.
 */
#include "item/zor_suitupgradecfg.h"

STabTableCreator<SSuitUpgradeCfg> SSuitUpgradeCfg::m_Creator("./settings/item/suitupgradecfg.txt");
