/*
 * Defines the static creator that connects this row type to its table file.
 */
#include "itemlist/zor_whdiamondrandcfg.h"

STabTableCreator<SWHDiamondRandCfg> SWHDiamondRandCfg::m_Creator(
    "./settings/item/welfarehousediamondbaserandcfg.txt");
