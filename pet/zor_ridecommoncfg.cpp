/*
 * Defines the creator that loads the mount settings from their file.
 */
#include "pet/zor_ridecommoncfg.h"

SIniTableCreator<SRideCommonCfg> SRideCommonCfg::m_Creator("./settings/npc/ridecfg.ini", "Common", "Id");
