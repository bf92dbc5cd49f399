#include "task/zor_vipcfg.h"

SVipCfgCreator SVipCfg::m_Creator("./settings/ib/vipdesc.txt");
SVCardCfgCreator SVCardCfg::m_Creator("./settings/ib/vcard.txt");
