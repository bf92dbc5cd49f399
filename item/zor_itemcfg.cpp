#include "item/zor_itemcfg.h"

SIniTableCreator<SItemCfg> SItemCfg::m_Creator("./settings/item/itemcfg.ini", "Common", "Id");
