// The tables of the tasks and activities read through the plain tab and ini helpers. Each accessor
// returns the calling core's current table of that name, or null; the look-ups are
// assembly/zor_cfglookup.h's, defined from assembly/tables.txt. Runner threads only.
#pragma once

class SIniConfigHelper;
class STabConfigHelper;

// World tables.
SIniConfigHelper* SGetAnswerCommonCfg();   // "AnswerCommonCfg"

// Tables of both lists.
STabConfigHelper* SGetAnswerQuesCfg();      // "answerquestion"
STabConfigHelper* SGetQuestionRewardCfg();  // "questionreward"

// The row of a task in the task table "task" (row n - 1 for task n); -1 for none.
int STaskRow(unsigned int taskId);
