#include "task/zor_svropentaskcfg.h"

STabTableCreator<SSvrOpenTaskCfg> SSvrOpenTaskCfg::m_Creator("./settings/task/svropentask.txt");
