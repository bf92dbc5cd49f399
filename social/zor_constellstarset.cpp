/*
 * Defines the static creator that names the star table's source file.
 */
#include "social/zor_constellstarset.h"

STabTableCreator<SConstellStarSet> SConstellStarSet::m_Creator("./settings/player/constellstar.txt");
