/*
 * Defines the creators of five pet arena tables and the skill index two of them share. Reload
 * first reads the rows, then Build maps each skill id to its row id, which GetIntBySkillID uses to
 * reach a cell.
 */
#include "pet/zor_crtfightcfg.h"

SCrtSkillEffectCfgCreator SCrtSkillEffectCfg::m_Creator("./settings/npc/creatureskilleffect.txt");
SCrtSkillDamageCfgCreator SCrtSkillDamageCfg::m_Creator("./settings/npc/creaturedamage.txt");
SCrtAwardCfgCreator SCrtAwardCfg::m_Creator("./settings/npc/creatureaward.txt");
SCrtFightAwardCfgCreator SCrtFightAwardCfg::m_Creator("./settings/npc/creaturefightaward.txt");
SCrtFightCostCfgCreator SCrtFightCostCfg::m_Creator("./settings/npc/creaturefightcost.txt");

bool SCrtSkillKeyedCfg::Reload(const ILogicCfg* previous) {
    return STabConfigHelper::Reload(previous) && Build();
}

bool SCrtSkillKeyedCfg::Build() {
    if (GetRowNum() == 0) return true;
    m_SkillRows.clear();
    for (int row = 0; row < GetRowNum(); ++row)
        m_SkillRows[uint32_t(GetInt(row, m_SkillCol))] = GetInt(row, m_IdCol);
    return true;
}

int32_t SCrtSkillKeyedCfg::GetIntBySkillID(uint32_t skillId, int col) const {
    const auto at = m_SkillRows.find(skillId);
    // The row ids must run from 1 in file order: id 3 is read at row index 2.
    return at == m_SkillRows.end() ? -1 : GetInt(at->second - 1, col);
}
