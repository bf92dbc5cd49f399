/*
 * Creates the static creator through which the table gets its file.
 */
#include "task/zor_randomtasktcfg.h"

STabTableCreator<SRandomTasktCfg> SRandomTasktCfg::m_Creator("./settings/task/randomtask.txt");
