/*
 * Defines the question table's creator with its settings path.
 */
#include "task/zor_answerquestcfg.h"

STabTableCreator<SAnswerQuestCfg> SAnswerQuestCfg::m_Creator("./settings/task/answerquestion.txt");
