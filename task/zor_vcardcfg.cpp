/*
 * Defines the static creator that binds the table class to its file path.
 */
#include "task/zor_vcardcfg.h"

STabTableCreator<SVCardCfg> SVCardCfg::m_Creator("./settings/ib/vcard.txt");
