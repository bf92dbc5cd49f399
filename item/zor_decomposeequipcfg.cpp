/*
 * Defines the static creator that ties SDecomposeEquipCfg to its settings path.
 */
#include "item/zor_decomposeequipcfg.h"

STabTableCreator<SDecomposeEquipCfg> SDecomposeEquipCfg::m_Creator("./settings/item/decomposeequipcfg.txt");
