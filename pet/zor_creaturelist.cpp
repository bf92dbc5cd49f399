#include "pet/zor_creaturelist.h"

#include "server/zor_servercore.h"

bool SCreatureList::CanBeCoolDownSkill() const {
    return SUnixTimeStamp() >= m_SkillCDEndTime;
}

void SCreatureList::BeginCoolDownSkill(int32_t seconds) {
    if (seconds < 1 || !CanBeCoolDownSkill()) return;
    m_SkillCDEndTime = SUnixTimeStamp() + uint32_t(seconds);
}
