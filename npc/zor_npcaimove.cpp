#include "npc/zor_npcai.h"

void SNpcAI::MoveTo(const SLogicVector&, int, SNpcAIMoveType, SNpcActRunType, int, unsigned) {}
void SNpcAI::ActiveMove() {}
void SNpcAI::StopCurMove() {}
void SNpcAI::ProcessAutoPath() {}
int SNpcAI::NpcRunTo(const SLogicVector&, SNpcActRunType, unsigned) {
    return 0;
}
void SNpcAI::NpcFlyTo(const SLogicVector&, int, unsigned) {}
int SNpcAI::NpcJumpTo(const SLogicVector&) {
    return 0;
}
bool SNpcAI::IsJumpTimeLmt() const {
    return false;
}
void SNpcAI::OnRunBarried() {}
void SNpcAI::RunToDest(const SLogicVector&, int, unsigned, unsigned, int, int) {}
void SNpcAI::RunFace(SNpc*, int, int, unsigned) {}
void SNpcAI::RunBehind(SNpc*, unsigned, int, int, int) {}
void SNpcAI::RunAround(SNpc*, SNpcActDirection&, unsigned, int, int, int) {}
int SNpcAI::RunAway(SNpc*, int) {
    return 0;
}
int SNpcAI::GetRunDist() const {
    return 0;
}
bool SNpcAI::IsPointClosed(const SLogicVectorBase&, const SLogicVectorBase&, int) {
    return false;
}
void SNpcAI::ForceChgRunType(unsigned, unsigned, unsigned) {}
void SNpcAI::NpcTurnAngle(int) {}
void SNpcAI::ForceDodge(int, int, int) {}
int SNpcAI::GetRelDxTo(const SLogicVectorBase&) const {
    return 0;
}
int SNpcAI::GetRelDyTo(const SLogicVectorBase&) const {
    return 0;
}
int SNpcAI::GetRelDxToNpc(SNpc*) const {
    return 0;
}
int SNpcAI::GetRelDyToNpc(SNpc*) const {
    return 0;
}
int SNpcAI::GetRelAngleTo(const SLogicVectorBase&) const {
    return 0;
}
int SNpcAI::GetAngleToNpc(SNpc*) const {
    return 0;
}
int SNpcAI::GetAngleToRevPos(int) const {
    return 0;
}
int SNpcAI::GetDistToNpc(SNpc*) const {
    return 0;
}
int SNpcAI::GetDistToRevPos(int) const {
    return 0;
}
SLogicVector SNpcAI::GetLocalRevivePos(int) const {
    return {};
}
