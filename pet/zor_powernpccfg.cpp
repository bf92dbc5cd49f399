/*
 * Ties the offering NPC table to its text file.
 */
#include "pet/zor_powernpccfg.h"

STabTableCreator<SPowerNpcCfg> SPowerNpcCfg::m_Creator("./settings/npc/powernpccfg.txt");
