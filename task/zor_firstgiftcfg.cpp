#include "task/zor_firstgiftcfg.h"

STabTableCreator<SFirstGiftCfg> SFirstGiftCfg::m_Creator("./settings/player/firstgift.txt");
