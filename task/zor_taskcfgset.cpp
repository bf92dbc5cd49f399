#include "task/zor_taskcfgset.h"

STabTableCreator<STaskCfgSet> STaskCfgSet::m_Creator("./settings/task/task.txt");
