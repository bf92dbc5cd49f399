/*
 * Defines the static creator, giving it the ini path, "Common" and "Id".
 */
#include "social/zor_constellcfg.h"

SIniTableCreator<SConstellCfg> SConstellCfg::m_Creator("./settings/player/constellcfg.ini", "Common", "Id");
