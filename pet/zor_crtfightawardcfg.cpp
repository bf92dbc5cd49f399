/*
 * Defines the creator that ties the fight award table to its file.
 */
#include "pet/zor_crtfightawardcfg.h"

STabTableCreator<SCrtFightAwardCfg> SCrtFightAwardCfg::m_Creator("./settings/npc/creaturefightaward.txt");
