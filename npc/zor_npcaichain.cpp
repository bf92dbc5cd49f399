#include "npc/zor_npcai.h"

void SNpcAI::CreateActChain(unsigned, unsigned, unsigned, int, int, int, int, int, int, int, int, int, int,
                            int, int) {}
void SNpcAI::BegCrtActChain(unsigned, unsigned, unsigned) {}
void SNpcAI::PushOneAct(int, int, int, const char*, const char*, const char*) {}
void SNpcAI::StartActChain() {}
void SNpcAI::StopActChain() {}
unsigned SNpcAI::GetCurActChainId() const {
    return 0;
}
void SNpcAI::SetActChainFlag(unsigned, unsigned, unsigned) {}
int SNpcAI::CallAIFunction(int, const char*, const char*, const char*) {
    return 0;
}
void SNpcAI::ActiveActChain() {}
void SNpcAI::ExeNextAct() {}
void SNpcAI::ProcActChainResult(int) {}
bool SNpcAI::IsChainWaitingAtom() const {
    return false;
}
void SNpcAI::BegCrtActSelSys() {}
void SNpcAI::SetActSel(int, int, int) {}
void SNpcAI::EndCrtActSelSys() {}
int SNpcAI::DoActSel() {
    return 0;
}
int SNpcAI::GetActSelProb(int) const {
    return 0;
}
void SNpcAI::SetStscInfo(int, unsigned, int) {}
void SNpcAI::SetStscSwitch(int, unsigned) {}
int SNpcAI::GetStscIncVal(int) const {
    return 0;
}
void SNpcAI::ActiveStsc() {}
void SNpcAI::OnStscInfoNoti(SAIStscType) {}
