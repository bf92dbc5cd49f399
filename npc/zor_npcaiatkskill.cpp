#include "npc/zor_npcai.h"

void SNpcAI::SetSklSelProb(unsigned, int) {}
void SNpcAI::SetSklSelSelfLifeP(unsigned, int, int, int) {}
void SNpcAI::SetSklStatusFilter(unsigned, unsigned, unsigned, int) {}
void SNpcAI::SetAtkSkillTrig(unsigned, int, int, unsigned, unsigned) {}
void SNpcAI::SetAtkSkillTrigSet(unsigned, unsigned, unsigned, unsigned, unsigned) {}
int SNpcAI::GetAtkSkillIdxByID(unsigned) const {
    return 0;
}
int SNpcAI::GetAtkSkillByTime() {
    return 0;
}
int SNpcAI::GetAValidSkillCycle() {
    return 0;
}
int SNpcAI::GetAValidSkillRand() {
    return 0;
}
int SNpcAI::GetAValidSkillProb() {
    return 0;
}
int SNpcAI::GetAtkSkillBySelfState() {
    return 0;
}
int SNpcAI::CanUseSkillByIdx(int) const {
    return 0;
}
int SNpcAI::CanUseSkillRealtime(int) const {
    return 0;
}
int SNpcAI::TrigNextAtkSkill(int, unsigned&) {
    return 0;
}
void SNpcAI::OnCastedSkill(int) {}
