#include "item/zor_treasurecfg.h"

STabTableCreator<STreasureCfg> STreasureCfg::m_Creator("./settings/item/treasurecfg.txt");
