/*
 * Defines SGBossCfg's static table creator with the path of its file.
 */
#include "task/zor_gbosscfg.h"

STabTableCreator<SGBossCfg> SGBossCfg::m_Creator("./settings/task/gboss.txt");
