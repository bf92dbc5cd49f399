/*
 * Defines the static creators that bind both table classes to their file paths.
 */
#include "task/zor_vipcfg.h"

SVIPCfgCreator SVIPCfg::m_Creator("./settings/ib/vipdesc.txt");
SVCardCfgCreator SVCardCfg::m_Creator("./settings/ib/vcard.txt");
