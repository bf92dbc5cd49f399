/*
 * Binds the gift table to its path for the class's inline getters.
 */
#include "task/zor_firstgiftcfg.h"

SFirstGiftCfgCreator SFirstGiftCfg::m_Creator("./settings/player/firstgift.txt");
