/*
 * Defines the static creator that ties this table to its file.
 */
#include "social/zor_constellationset.h"

STabTableCreator<SConstellationSet> SConstellationSet::m_Creator("./settings/player/constellation.txt");
