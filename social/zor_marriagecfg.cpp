#include "social/zor_marriagecfg.h"

SIniTableCreator<SMarriageCfg> SMarriageCfg::m_Creator("./settings/player/marriage.ini", "Common", "Id");
