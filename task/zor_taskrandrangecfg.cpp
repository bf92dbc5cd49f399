#include "task/zor_taskrandrangecfg.h"

STabTableCreator<STaskRandRangeCfg> STaskRandRangeCfg::m_Creator("./settings/task/taskrandrange.txt");
