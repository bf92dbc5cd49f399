/*
 * Creates the weight table's static creator, bound to its settings path.
 */
#include "task/zor_taskrewardweight.h"

STaskRewardWeightSetCreator STaskRewardWeightSet::m_Creator("./settings/task/taskrewardweight.txt");
