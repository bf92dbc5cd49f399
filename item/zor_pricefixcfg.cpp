/*
 * Defines the one static creator object through which the table gets its path.
 */
#include "item/zor_pricefixcfg.h"

STabTableCreator<SPriceFixCfg> SPriceFixCfg::m_Creator("./settings/item/pricefix.txt");
