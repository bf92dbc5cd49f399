/*
 * Ties the mount feed table to its settings file.
 */
#include "pet/zor_ridefeedcfg.h"

STabTableCreator<SRideFeedCfg> SRideFeedCfg::m_Creator("./settings/npc/ridefeed.txt");
