#include "pet/zor_creaturelist.h"

#include "player/zor_clientcall.h"
#include "server/zor_servercore.h"

bool SCreatureList::CanBeCoolDownSkill() const {
    return SUnixTimeStamp() >= m_SkillCDEndTime;
}

void SCreatureList::BeginCoolDownSkill(int32_t seconds) {
    if (seconds < 1 || !CanBeCoolDownSkill()) return;
    m_SkillCDEndTime = SUnixTimeStamp() + uint32_t(seconds);
    NotifyCoolDownSkill(seconds);
}

void SCreatureList::CleanSkillCD() {
    m_SkillCDEndTime = SUnixTimeStamp();
    NotifyCoolDownSkill(0);
}

void SCreatureList::NotifyCoolDownSkill(int32_t seconds) const {
    if (seconds >= 0) SSendClientCall(m_PlayerIndex, "SSkillCD", seconds);
}
