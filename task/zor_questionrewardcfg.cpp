/*
 * Static initialisation builds the creator here, giving the table its file path.
 */
#include "task/zor_questionrewardcfg.h"

STabTableCreator<SQuestionRewardCfg> SQuestionRewardCfg::m_Creator("./settings/task/questionreward.txt");
