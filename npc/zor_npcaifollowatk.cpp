#include "npc/zor_npcai.h"

void SNpcAI::ActionFollowAtk(SNpc*, int, int, unsigned, unsigned, int, unsigned, int, unsigned, int, unsigned,
                             int, unsigned, int, int, unsigned) {}
void SNpcAI::SetAtkTimeInt(unsigned) {}
void SNpcAI::SetFollowAtkAttr(int, int, int, int) {}
void SNpcAI::AtkImmCastSkill(unsigned, unsigned) {}
void SNpcAI::ProcessActionFollowAtk() {}
int SNpcAI::TickFollowAtkStop() {
    return 0;
}
void SNpcAI::ActiveAtkstateProc(int) {}
void SNpcAI::ProcAtkstateNormal() {}
int SNpcAI::ProcAtkstateAttack() {
    return 0;
}
void SNpcAI::ActiveFollowAtkEvent() {}
void SNpcAI::AtkImmCastSkllByIdx(int, unsigned) {}
int SNpcAI::OnAtkStateAttackEnd() {
    return 0;
}
