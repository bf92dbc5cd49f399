/*
 * Defines the static creator that binds the table class to its settings file.
 */
#include "social/zor_actranklistcfg.h"

STabTableCreator<SActRankListCfg> SActRankListCfg::m_Creator("./settings/task/actranklist.txt");
