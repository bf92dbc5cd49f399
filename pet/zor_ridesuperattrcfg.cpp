/*
 * Defines the static creator that ties SRideSuperAttrCfg to its settings path.
 */
#include "pet/zor_ridesuperattrcfg.h"

STabTableCreator<SRideSuperAttrCfg> SRideSuperAttrCfg::m_Creator("./settings/npc/ridesuperattr.txt");
