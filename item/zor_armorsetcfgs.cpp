/*
 * Defines the static creator that ties SArmorsetCfgs to its settings path.
 */
#include "item/zor_armorsetcfgs.h"

STabTableCreator<SArmorsetCfgs> SArmorsetCfgs::m_Creator("./settings/item/armorset.txt");
