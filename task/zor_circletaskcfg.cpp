#include "task/zor_circletaskcfg.h"

STabTableCreator<SCircleTaskCfg> SCircleTaskCfg::m_Creator("./settings/task/circletaskseries.txt");
