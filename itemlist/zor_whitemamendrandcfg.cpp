/*
 * Defines the static creator that connects this row type to its table file.
 */
#include "itemlist/zor_whitemamendrandcfg.h"

STabTableCreator<SWHItemAmendRandCfg> SWHItemAmendRandCfg::m_Creator(
    "./settings/item/welfarehouseitemamendrandcfg.txt");
