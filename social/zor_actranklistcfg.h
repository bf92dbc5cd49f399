// SActRankListCfg: the "ActRankList" table, "./settings/task/actranklist.txt". It declares only the column
// "Id", which loading needs. Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SActRankListCfg : public STabConfigHelper {
public:
    static STabTableCreator<SActRankListCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
