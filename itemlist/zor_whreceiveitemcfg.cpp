/*
 * Defines the static creator that connects this row type to its table file.
 */
#include "itemlist/zor_whreceiveitemcfg.h"

STabTableCreator<SWHReceiveItemCfg> SWHReceiveItemCfg::m_Creator(
    "./settings/item/welfarehousereceiveitemcfg.txt");
