#include "task/zor_towerraidcfg.h"

STabTableCreator<STowerRaidCfg> STowerRaidCfg::m_Creator("./settings/task/towerraid.txt");
