/*
 * Defines the static creator that ties SItemCompoundFlagCfg to its settings path.
 */
#include "item/zor_compoundflagcfg.h"

SItemCompoundFlagCfgCreator SItemCompoundFlagCfg::m_Creator("./settings/item/compoundflag.txt");
