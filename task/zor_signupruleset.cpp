#include "task/zor_signupruleset.h"

STabTableCreator<SSignupRuleSet> SSignupRuleSet::m_Creator("./settings/item/sign_in_rule.txt");
