/*
 * Defines the static table creator, bound to its settings path.
 */
#include "skill/zor_mainseriesrelationset.h"

STabTableCreator<SMainSeriesRelationSet> SMainSeriesRelationSet::m_Creator("./settings/skill/mainskill.txt");
