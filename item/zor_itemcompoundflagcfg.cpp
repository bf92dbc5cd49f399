/*
 * Defines the creator that ties the flag table to its settings file.
 */
#include "item/zor_itemcompoundflagcfg.h"

STabTableCreator<SItemCompoundFlagCfg> SItemCompoundFlagCfg::m_Creator("./settings/item/compoundflag.txt");
