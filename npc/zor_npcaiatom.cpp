#include "npc/zor_npcai.h"

void (SNpcAI::*const SNpcAI::m_AtomOpProcess[npc_ai_atom_num])() = {
    nullptr,
    &SNpcAI::ProcessAtomOpTurn,
    &SNpcAI::ProcessAtomOpRun,
    &SNpcAI::ProcessAtomOpDoSkill,
    &SNpcAI::ProcessAtomOpFollowNpc,
    &SNpcAI::ProcessAtomOpFormFollow,
    &SNpcAI::ProcessAtomDoSpecial,
    &SNpcAI::ProcessAtomDoDodge,
    &SNpcAI::ProcessAtomJump,
};

void SNpcAI::AtomTurnToNpc(unsigned, SNpc*, int, int) {}
void SNpcAI::AtomTurnToRevPos(unsigned, int, int, int) {}
void SNpcAI::AtomTurnByAngle(unsigned, int) {}
void SNpcAI::AtomRunToRevPos(unsigned, int) {}
void SNpcAI::AtomRunToNpcFace(unsigned, SNpc*, int, int) {}
void SNpcAI::AtomRunToBack(unsigned, SNpc*, int) {}
void SNpcAI::AtomRandRun(unsigned, int) {}
void SNpcAI::AtomRunDist(unsigned, int, int) {}
void SNpcAI::AtomRunFollowNpc(unsigned, SNpc*, int) {}
void SNpcAI::AtomDoSkill(unsigned, unsigned, SNpc*, unsigned, int, unsigned, int, unsigned, unsigned,
                         unsigned) {}
void SNpcAI::AtomFormationFollow(unsigned, SNpc*, int, int) {}
void SNpcAI::AtomDoSpecial(unsigned, unsigned, int, int, int, int, int) {}
void SNpcAI::AtomDoDodge(unsigned, int, int, int) {}
void SNpcAI::AtomDoJump(unsigned, int, int) {}
void SNpcAI::SetAtomOpLmtTime(int, unsigned, unsigned) {}
SNpc* SNpcAI::GetCurAtomTarget() const {
    return nullptr;
}
void SNpcAI::SetCurAtomTarget(SNpc*) {}
void SNpcAI::ProcessAtomOp() {}
void SNpcAI::StopCurAtomOp() {}
void SNpcAI::OnAtomSetupSuc(SNpc*, int) {}
void SNpcAI::OnAtomSetupFinish(unsigned, SAIAtomOpResult) {}
void SNpcAI::ProcAtomSetupFinish() {}
void SNpcAI::ProcCurAtomopResult(SAIAtomOpResult) {}
bool SNpcAI::IsCurAtomOpTimeout(unsigned&) const {
    return false;
}
void SNpcAI::OnAtomOpEnd(int, SAIAtomOpResult) {}
void SNpcAI::OnSkillDone(unsigned) {}
void SNpcAI::ImpAtomTurn(const SLogicVectorBase&, int, int, unsigned) {}
void SNpcAI::ImpAtomRun(const SLogicVectorBase&, unsigned) {}
void SNpcAI::ProcessAtomOpTurn() {}
void SNpcAI::ProcessAtomOpRun() {}
void SNpcAI::ProcessAtomOpDoSkill() {}
void SNpcAI::ProcessAtomOpFollowNpc() {}
void SNpcAI::ProcessAtomOpFormFollow() {}
void SNpcAI::ProcessAtomDoSpecial() {}
void SNpcAI::ProcessAtomDoDodge() {}
void SNpcAI::ProcessAtomJump() {}
