#include "item/zor_itemabradecfg.h"

SIniTableCreator<SItemAbradeCfg> SItemAbradeCfg::m_Creator("./settings/item/abrade.ini", "Common", "Id");
