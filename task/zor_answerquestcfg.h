// SAnswerQuestCfg: the "answerquestion" table, "./settings/task/answerquestion.txt". It declares only the
// column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SAnswerQuestCfg : public STabConfigHelper {
public:
    static STabTableCreator<SAnswerQuestCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
