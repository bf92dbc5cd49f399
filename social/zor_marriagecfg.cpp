/*
 * Defines the creator of the marriage settings and their destructor.
 */
#include "social/zor_marriagecfg.h"

SMarriageCfgCreator SMarriageCfg::m_Creator("./settings/player/marriage.ini");

SMarriageCfg::~SMarriageCfg() = default;
