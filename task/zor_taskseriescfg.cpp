#include "task/zor_taskseriescfg.h"

STabTableCreator<STaskSeriesCfg> STaskSeriesCfg::m_Creator("./settings/task/taskseries.txt");
