/*
 * Defines the static creator that binds the class to its path.
 */
#include "pet/zor_powertemplatecfg.h"

STabTableCreator<SPowerTemplateCfg> SPowerTemplateCfg::m_Creator("./settings/npc/powertemplatecfg.txt");
