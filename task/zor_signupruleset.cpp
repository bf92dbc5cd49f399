/*
 * Looks up one sign-in rule by id and reads its reward slots from consecutive columns.
 */
#include "task/zor_signupruleset.h"

SSignupRuleCreator SSignupRuleSet::m_Creator("./settings/item/sign_in_rule.txt");

SSignupRuleQueryer::SSignupRuleQueryer(int32_t ruleId) {
    // The lower bound is tested before the cast, which would turn -1 into 4294967295.
    if (const SSignupRuleSet* set = SGetSignupRuleSet(); set != nullptr && ruleId >= 1)
        m_Row = set->GetIdRow(uint32_t(ruleId));
}

const char* SSignupRuleQueryer::GetRewardsItem(int32_t k) const {
    return k >= 0 && k < SSignupRuleSet::kRewardSlots ? m_Row.GetStr(kSignupRewardItem0 + k) : "";
}

int32_t SSignupRuleQueryer::GetRewardsItemCnt(int32_t k) const {
    return k >= 0 && k < SSignupRuleSet::kRewardSlots && IsValid() ? m_Row.GetInt(kSignupRewardItemCnt0 + k) : 0;
}
