#include "task/zor_funcswitchcfg.h"

STabTableCreator<SFuncSwitchCfg> SFuncSwitchCfg::m_Creator("./settings/player/funcswitchcfg.txt");
