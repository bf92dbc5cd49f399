/*
 * Ties the power group table to its text file.
 */
#include "pet/zor_powergroupcfg.h"

STabTableCreator<SPowerGroupCfg> SPowerGroupCfg::m_Creator("./settings/npc/powergroupcfg.txt");
