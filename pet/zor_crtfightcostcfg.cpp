/*
 * Defines the creator that ties the fight cost table to its file.
 */
#include "pet/zor_crtfightcostcfg.h"

STabTableCreator<SCrtFightCostCfg> SCrtFightCostCfg::m_Creator("./settings/npc/creaturefightcost.txt");
