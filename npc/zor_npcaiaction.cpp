#include "npc/zor_npcai.h"

void (SNpcAI::*const SNpcAI::m_ActionProcess[npc_ai_act_num])() = {
    nullptr,
    &SNpcAI::ProcessActionRun,
    &SNpcAI::ProcessActionFollow,
    &SNpcAI::ProcessActionFollowAtk,
    &SNpcAI::ProcessActionKeepAway,
    &SNpcAI::ProcessActionFocusTarget,
    &SNpcAI::ProcessActionRunForHelp,
    &SNpcAI::ProcessActionCastSkill,
    &SNpcAI::ProcessActionPatrol,
    &SNpcAI::ProcessActionRunAroundSpawn,
};

int SNpcAI::IsDoAction(int) const {
    return 0;
}
void SNpcAI::StopCurAction() {}
SNpc* SNpcAI::GetCurActionTarget() const {
    return nullptr;
}
void SNpcAI::SetCurActionTarget(SNpc*) {}
void SNpcAI::ActionStand() {}
void SNpcAI::ForceStand() {}
void SNpcAI::ActionRunTo(int, int, int, int, int, int) {}
int SNpcAI::ActionRuntoSpawnPos(int) {
    return 0;
}
void SNpcAI::RandRun(int) {}
void SNpcAI::RunAroundSpawn(int) {}
void SNpcAI::ActionRandRunAroundSpawn(int, int) {}
void SNpcAI::ActionFollow(SNpc*) {}
void SNpcAI::ActionKeepawayFrom(SNpc*, int) {}
void SNpcAI::ActionFocusTarget(SNpc*, int, int, int, int, int) {}
int SNpcAI::ActionRunForHelp(SNpc*, SNpc*, int) {
    return 0;
}
void SNpcAI::ActionCastSkill(SNpc*, unsigned, unsigned, int) {}
void SNpcAI::ActionPatrol(unsigned, unsigned, int, int, int) {}
void SNpcAI::PatrolStop() {}
void SNpcAI::PatrolResume() {}
void SNpcAI::SetActionLmtTime(int) {}
void SNpcAI::SetActionReachDistLmt(int) {}
int SNpcAI::CastSkillTo(unsigned, SNpc*, int, int, int) {
    return 0;
}
bool SNpcAI::IsActionReachPoint(const SLogicVectorBase&) const {
    return false;
}
bool SNpcAI::IsCurActionTimeOut() const {
    return false;
}
int SNpcAI::DoFightFunny(int, int, SNpc*) {
    return 0;
}
bool SNpcAI::IsNpcHaveSkill(unsigned) const {
    return false;
}
void SNpcAI::ProcessActionRun() {}
void SNpcAI::ProcessActionFollow() {}
void SNpcAI::ProcessActionKeepAway() {}
void SNpcAI::ProcessActionFocusTarget() {}
void SNpcAI::ProcessActionRunForHelp() {}
void SNpcAI::ProcessActionCastSkill() {}
void SNpcAI::ProcessActionPatrol() {}
void SNpcAI::ProcessActionRunAroundSpawn() {}
SNpc* SNpcAI::FindAtkable(int, unsigned, unsigned) {
    return nullptr;
}
SNpc* SNpcAI::FindHelper(int, int) {
    return nullptr;
}
