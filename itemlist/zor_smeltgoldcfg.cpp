#include "itemlist/zor_smeltgoldcfg.h"

STabTableCreator<SSmeltGoldCfg> SSmeltGoldCfg::m_Creator("./settings/item/smeltgoldcfg.txt");
