/*
 * Defines the static creators that tie each activity table class to the path of its settings file,
 * one per class.
 */
#include "task/zor_activitytables.h"

SAppCreator SApp::m_Creator("./settings/task/app.txt");
SScheduleTaskCfgCreator SScheduleTaskCfg::m_Creator("./settings/task/scheduletasks.txt");
SScheduleTaskRwdCreator SScheduleTaskRwd::m_Creator("./settings/task/scheduletasksrwd.txt");
SGBossCfgCreator SGBossCfg::m_Creator("./settings/task/gboss.txt");
SInstanListCfgCreator SInstanListCfg::m_Creator("./settings/task/instanlist.txt");
