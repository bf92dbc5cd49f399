#include "task/zor_festivaltaskcfg.h"

STabTableCreator<SFestivalTaskCfg> SFestivalTaskCfg::m_Creator("./settings/task/festivaltask.txt");
