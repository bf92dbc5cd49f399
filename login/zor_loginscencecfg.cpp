#include "login/zor_loginscencecfg.h"

SIniTableCreator<SLoginScenceCfg> SLoginScenceCfg::m_Creator("./settings/map/loginscence.ini", "Common",
                                                             "Id");
