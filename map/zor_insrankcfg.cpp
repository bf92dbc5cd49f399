/*
 * Ties the rank table's class to its settings file.
 */
#include "map/zor_insrankcfg.h"

STabTableCreator<SInsRankCfg> SInsRankCfg::m_Creator("./settings/map/instrwd/rank.txt");
