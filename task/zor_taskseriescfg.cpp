/*
 * Defines the series table's static creator with its settings path.
 */
#include "task/zor_taskseriescfg.h"

STaskSeriesCfgCreator STaskSeriesCfg::m_Creator("./settings/task/taskseries.txt");
