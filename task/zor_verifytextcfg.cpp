/*
 * Defines the static creator that binds the table class to its file path.
 */
#include "task/zor_verifytextcfg.h"

SVerifyTextCfgCreator SVerifyTextCfg::m_Creator("./settings/player/verifytextcfg.txt");
