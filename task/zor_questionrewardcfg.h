// SQuestionRewardCfg: the "questionreward" table, "./settings/task/questionreward.txt". It declares only the
// column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SQuestionRewardCfg : public STabConfigHelper {
public:
    static STabTableCreator<SQuestionRewardCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
