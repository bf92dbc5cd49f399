/*
 * Ties the mount evolution bonus table to its settings file.
 */
#include "pet/zor_rideevolwelfarecfg.h"

STabTableCreator<SRideEvolWelfareCfg> SRideEvolWelfareCfg::m_Creator(
    "./settings/npc/rideevolutionwelfare.txt");
