/*
 * Ties the common power settings to their ini file.
 */
#include "pet/zor_powercommoncfg.h"

SIniTableCreator<SPowerCommonCfg> SPowerCommonCfg::m_Creator("./settings/npc/powercommoncfg.ini", "Common",
                                                             "Id");
