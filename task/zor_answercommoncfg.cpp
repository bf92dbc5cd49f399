/*
 * Defines the quiz settings creator from its path, section and key.
 */
#include "task/zor_answercommoncfg.h"

SIniTableCreator<SAnswerCommonCfg> SAnswerCommonCfg::m_Creator("./settings/task/questioncfg.ini", "Common",
                                                               "Id");
