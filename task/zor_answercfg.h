// The quiz tables: the questions "./settings/task/answerquestion.txt" (registered as "answerquestion",
// row n - 1 for question id n), the settings "./settings/task/questioncfg.ini" ("AnswerCommonCfg") and
// the reward bands "./settings/task/questionreward.txt" ("questionreward", highest band first). Built on
// the loading thread, then read-only for every core.
#pragma once

#include <cstdint>

#include "config/zor_cfgcreator.h"
#include "config/zor_iniconfig.h"
#include "config/zor_tabconfig.h"
#include "task/zor_answercfgcols.h"

class SAnswerQuestCfg;
using SAnswerQuestCfgCreator = STabTableCreator<SAnswerQuestCfg, &kAnswerQuestCols>;

class SAnswerQuestCfg : public STabConfigHelper {
public:
    static SAnswerQuestCfgCreator m_Creator;
    using STabConfigHelper::STabConfigHelper;

    // The right choice 0..3 (0 = a) of a question id; the column's value - 1, raised to 0; -1 for an
    // id outside the table.
    int32_t GetRightChoice(uint32_t questionId) const;
};

class SAnswerCommonCfg;
using SAnswerCommonCfgCreator = SIniTableCreator<SAnswerCommonCfg, &kAnswerCommonSections>;

class SAnswerCommonCfg : public SIniConfigHelper {
public:
    static SAnswerCommonCfgCreator m_Creator;
    SAnswerCommonCfg(const char* path, const SIniConfigDecleration* dec) : SIniConfigHelper(path, dec) {}

    int32_t Get(SAnswerCommonKey key) const { return GetInt(kAqSecCommon, key); }
};

class SQuestionRewardCfg;
using SQuestionRewardCfgCreator = STabTableCreator<SQuestionRewardCfg, &kQuestionRewardCols>;

class SQuestionRewardCfg : public STabConfigHelper {
public:
    static SQuestionRewardCfgCreator m_Creator;
    using STabConfigHelper::STabConfigHelper;

    // The first row whose lowest score is at most the score (unsigned); -1 for none.
    int32_t FindBand(uint32_t score) const;
};

// The calling core's current tables; null off the runner threads.
SAnswerQuestCfg* SGetAnswerQuesCfg();
SAnswerCommonCfg* SGetAnswerCommonCfg();
SQuestionRewardCfg* SGetQuestionRewardCfg();
