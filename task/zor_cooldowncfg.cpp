#include "task/zor_cooldowncfg.h"

STabTableCreator<SCoolDownCfg> SCoolDownCfg::m_Creator("./settings/player/cooldowncfg.txt");
