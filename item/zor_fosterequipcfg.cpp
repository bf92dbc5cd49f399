/*
 * Defines the static creator that ties SFosterEquipCfg to its settings path.
 */
#include "item/zor_fosterequipcfg.h"

STabTableCreator<SFosterEquipCfg> SFosterEquipCfg::m_Creator("./settings/item/fosterequipcfg.txt");
