/*
 * Binds the recommendation table to its file through a static creator.
 */
#include "task/zor_rctaskset.h"

SRcTaskSetCreator SRcTaskSet::m_Creator("./settings/task/recommend.txt");
