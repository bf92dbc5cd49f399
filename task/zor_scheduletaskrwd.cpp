/*
 * Supplies the static creator that connects the schedule reward table to its file.
 */
#include "task/zor_scheduletaskrwd.h"

STabTableCreator<SScheduleTaskRwd> SScheduleTaskRwd::m_Creator("./settings/task/scheduletasksrwd.txt");
