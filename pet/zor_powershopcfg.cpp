/*
 * Defines the static creator that ties the class to its file.
 */
#include "pet/zor_powershopcfg.h"

STabTableCreator<SPowerShopCfg> SPowerShopCfg::m_Creator("./settings/npc/powershopcfg.txt");
