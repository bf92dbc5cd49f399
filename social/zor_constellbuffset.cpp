/*
 * Defines the static creator that names the buff table's source file.
 */
#include "social/zor_constellbuffset.h"

STabTableCreator<SConstellBuffSet> SConstellBuffSet::m_Creator("./settings/player/constellbuff.txt");
