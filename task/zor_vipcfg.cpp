#include "task/zor_vipcfg.h"

STabTableCreator<SVIPCfg> SVIPCfg::m_Creator("./settings/ib/vipdesc.txt");
