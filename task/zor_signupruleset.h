// SSignupRuleSet: the sign-in rule table "./settings/item/sign_in_rule.txt" (registered as
// "sign_in_rule"): row n - 1 is rule n, the number of sign-ins in a month that earns it and up to
// seven reward items (a template text "%d,%d,%d,%d" and a count each). SSignupRuleQueryer reads
// one rule. Built on the loading thread, then read-only for every world core.
#pragma once

#include <cstdint>

#include "config/zor_cfgcreator.h"
#include "config/zor_tabconfig.h"
#include "task/zor_signuprulesetcols.h"

class SSignupRuleSet;
using SSignupRuleCreator = STabTableCreator<SSignupRuleSet, &kSignupRuleCols>;

class SSignupRuleSet : public STabConfigHelper {
public:
    static SSignupRuleCreator m_Creator;
    static constexpr int32_t kRewardSlots = 7;

    SSignupRuleSet(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
};

// The calling world core's current table; null off the world threads.
SSignupRuleSet* SGetSignupRuleSet();

// Rule ruleId (1-based) of the calling world's table; invalid without the table or the row.
class SSignupRuleQueryer {
public:
    explicit SSignupRuleQueryer(int32_t ruleId);
    bool IsValid() const { return m_Row.IsValid(); }
    int32_t GetTimes() const { return m_Row.GetInt(kSignupTimes); }
    // Slot k (0..6): the template text ("" when empty or k is outside) and its count (0 outside).
    const char* GetRewardsItem(int32_t k) const;
    int32_t GetRewardsItemCnt(int32_t k) const;

private:
    STabRowQueryer m_Row;
};
