/*
 * Holds the schedule table's static creator, built with the file path.
 */
#include "task/zor_scheduletaskcfg.h"

STabTableCreator<SScheduleTaskCfg> SScheduleTaskCfg::m_Creator("./settings/task/scheduletasks.txt");
