/*
 * Binds each skill table's creator to its settings path and turns 1-based levels and enhancement
 * ids into rows.
 */
#include "skill/zor_skillcfgs.h"

TalentCfgCreator STalentCfg::m_Creator("./settings/skill/talent.txt");

STalentGroupSetCreator STalentGroupSet::m_Creator("./settings/skill/talentgroup.txt");

SSkillLvRtCfgCreator SSkillLvRtCfg::m_Creator("./settings/skill/skllrtcfg.txt");

SSkillEfGrpCfgCreator SSkillEfGrpCfg::m_Creator("./settings/skill/skilleffectgroup.txt");

SSkillEnhanceSetCreator SSkillEnhanceSet::m_Creator("./settings/skill/skillenhance.txt");

int SSkillLvRtCfg::GetLvVal(int level, int col) const {
    if (level < 1 || GetRowNum() == 0) return 0;
    // With 10 rows, level 3 reads row 2 and level 15 reads row 9, the last one.
    return GetInt((level < GetRowNum() ? level : GetRowNum()) - 1, col);
}

SSkillEnhanceQueryer::SSkillEnhanceQueryer(unsigned int enhanceId) {
    const SSkillEnhanceSet* set = SGetSkillEnhanceSet();
    if (set != nullptr) static_cast<STabRowQueryer&>(*this) = set->GetIdRow(enhanceId);
}
