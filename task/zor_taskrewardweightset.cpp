/*
 * Defines the static creator that gives this table its settings path.
 */
#include "task/zor_taskrewardweightset.h"

STabTableCreator<STaskRewardWeightSet> STaskRewardWeightSet::m_Creator(
    "./settings/task/taskrewardweight.txt");
