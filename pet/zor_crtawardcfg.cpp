/*
 * Defines the creator that ties SCrtAwardCfg to its table file.
 */
#include "pet/zor_crtawardcfg.h"

STabTableCreator<SCrtAwardCfg> SCrtAwardCfg::m_Creator("./settings/npc/creatureaward.txt");
