/*
 * Defines the static creator that binds the table to its path.
 */
#include "map/zor_maptemplateset.h"

STabTableCreator<SMapTemplateSet> SMapTemplateSet::m_Creator("./settings/map/maptemplate.txt");
