/*
 * Defines the static creator binding SWHCommonCfg to "Common" in its ini file.
 */
#include "itemlist/zor_whcommoncfg.h"

SIniTableCreator<SWHCommonCfg> SWHCommonCfg::m_Creator("./settings/item/welfarehousecfg.ini", "Common", "Id");
