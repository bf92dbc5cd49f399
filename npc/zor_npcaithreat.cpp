#include "npc/zor_npcai.h"

void SNpcAI::ContriThreat(SNpc*, int) {}
void SNpcAI::ClearNpcThreat(SNpc*) {}
void SNpcAI::ClearAllThreat() {}
SNpc* SNpcAI::GetMostThreat() {
    return nullptr;
}
SNpc* SNpcAI::GetThreatNpcRank(int) {
    return nullptr;
}
SNpc* SNpcAI::GetThreatNpcRand() {
    return nullptr;
}
int SNpcAI::GetNpcThreat(SNpc*) {
    return 0;
}
void SNpcAI::BrdNpcThreat(SNpc*, SNpc*, int) {}
void SNpcAI::BrdcstNpcThreat(SNpc*, int, int) {}
void SNpcAI::OnRecvThreat(SNpc*, SNpc*, int) {}
void SNpcAI::SetThreatStscSwitch(unsigned, unsigned) {}
void SNpcAI::SetThreatDecayVal(int) {}
void SNpcAI::OnReciveDamage(int, int, int, SSkill*) {}
void SNpcAI::OnOwnerRecvDamage(int, int, int, SSkill*) {}
void SNpcAI::ConnectThreat(SNpcThreat*) {}
SNpcThreat& SNpcAI::GetThreatInUse() {
    return m_Threat;
}
void SNpcAI::ProcessThreat() {}
void SNpcAI::SetAnger(int) {}
void SNpcAI::ModAnger(int) {}
void SNpcAI::ModAngerByP(int) {}
int SNpcAI::GetAngerPercent() const {
    return 0;
}
int SNpcAI::GetAngerUpLimit(int) const {
    return 0;
}
void SNpcAI::SetAngerUpLimit(int, int) {}
void SNpcAI::SetAngeContrParam(int, int) {}
void SNpcAI::SetAngerAutoContr(int) {}
int SNpcAI::IsAngerAutoContr() const {
    return 0;
}
void SNpcAI::SetAngerAutoDecay(int) {}
int SNpcAI::IsAngerAutoDecay() const {
    return 0;
}
