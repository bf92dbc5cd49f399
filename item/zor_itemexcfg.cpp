/*
 * Defines the static creator that ties SItemExCfg to its ini file.
 */
#include "item/zor_itemexcfg.h"

SIniTableCreator<SItemExCfg> SItemExCfg::m_Creator("./settings/item/itemexcfg.ini", "Common", "Id");
