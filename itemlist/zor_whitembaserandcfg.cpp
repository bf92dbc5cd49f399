/*
 * Defines the static creator that connects this row type to its table file.
 */
#include "itemlist/zor_whitembaserandcfg.h"

STabTableCreator<SWHItemBaseRandCfg> SWHItemBaseRandCfg::m_Creator(
    "./settings/item/welfarehouseitembaserandcfg.txt");
