/*
 * Gives the table class its single creator, constructed from a relative path.
 */
#include "item/zor_randomitemcfg.h"

STabTableCreator<SRandomItemCfg> SRandomItemCfg::m_Creator("./settings/item/random_item.txt");
