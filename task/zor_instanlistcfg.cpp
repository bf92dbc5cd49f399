/*
 * Defines the static creator that ties SInstanListCfg to its table file.
 */
#include "task/zor_instanlistcfg.h"

STabTableCreator<SInstanListCfg> SInstanListCfg::m_Creator("./settings/task/instanlist.txt");
