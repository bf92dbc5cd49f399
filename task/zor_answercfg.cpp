/*
 * Ties the quiz tables to their settings files and implements the two lookups that need more than
 * a plain cell read.
 */
#include "task/zor_answercfg.h"

SAnswerQuestCfgCreator SAnswerQuestCfg::m_Creator("./settings/task/answerquestion.txt");
SAnswerCommonCfgCreator SAnswerCommonCfg::m_Creator("./settings/task/questioncfg.ini");
SQuestionRewardCfgCreator SQuestionRewardCfg::m_Creator("./settings/task/questionreward.txt");

int32_t SAnswerQuestCfg::GetRightChoice(uint32_t questionId) const {
    if (questionId < 1 || questionId > uint32_t(GetRowNum())) return -1;
    // Question id 3 reads row 2; a cell of 4 gives choice 3.
    const int32_t choice = GetInt(int(questionId - 1), kAqRightAnswer) - 1;
    return choice < 0 ? 0 : choice;
}

int32_t SQuestionRewardCfg::FindBand(uint32_t score) const {
    // With lowest scores 80, 50 and 0, a score of 60 stops at row 1.
    for (int32_t row = 0; row < GetRowNum(); ++row) {
        if (uint32_t(GetInt(row, kQrLowScore)) <= score) return row;
    }
    return -1;
}
