/*
 * Supplies the storage for the class's static creator, constructed with its path.
 */
#include "item/zor_purchasefostercntcfg.h"

STabTableCreator<SPurchaseFosterCntCfg> SPurchaseFosterCntCfg::m_Creator(
    "./settings/item/purchasefostercntcfg.txt");
