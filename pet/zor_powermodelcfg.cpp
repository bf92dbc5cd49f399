/*
 * Ties the power model table to its text file.
 */
#include "pet/zor_powermodelcfg.h"

STabTableCreator<SPowerModelCfg> SPowerModelCfg::m_Creator("./settings/npc/powermodel.txt");
