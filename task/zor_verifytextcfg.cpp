#include "task/zor_verifytextcfg.h"

STabTableCreator<SVerifyTextCfg> SVerifyTextCfg::m_Creator("./settings/player/verifytextcfg.txt");
