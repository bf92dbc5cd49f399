// SSignupRuleSet: the "sign_in_rule" table, "./settings/item/sign_in_rule.txt". It declares only the column
// "Id", which loading needs. Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SSignupRuleSet : public STabConfigHelper {
public:
    static STabTableCreator<SSignupRuleSet> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
