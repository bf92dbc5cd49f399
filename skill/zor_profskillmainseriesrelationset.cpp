/*
 * Binds the table's static creator to its settings file path.
 */
#include "skill/zor_profskillmainseriesrelationset.h"

STabTableCreator<SProfSkillMainSeriesRelationSet> SProfSkillMainSeriesRelationSet::m_Creator(
    "./settings/skill/profseriesskill.txt");
