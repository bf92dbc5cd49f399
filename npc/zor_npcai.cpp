#include "npc/zor_npcai.h"

#include "npc/zor_npcaicall.h"

namespace {

constexpr uint32_t kAITypeLimit = 65535;

}  // namespace

SNpcAI::SNpcAI() = default;
SNpcAI::~SNpcAI() = default;

void SNpcAI::Init(int actorIndex) {
    m_NpcIndex = actorIndex;
    m_Type = 0;
}

void SNpcAI::SetAIType(unsigned type) {
    if (type < kAITypeLimit) m_Type = type;
}

void SNpcAI::Unit() {}
void SNpcAI::ResetAIType(unsigned type) {
    SetAIType(type);
    OnRevive();
}

int SNpcAI::LoadFromTemplate(unsigned, unsigned, unsigned) {
    return 0;
}
void SNpcAI::Active20FPS() {}
void SNpcAI::TimeTrigger1FPS() {}
void SNpcAI::OnRevive() {}
void SNpcAI::Restore() {}
void SNpcAI::ProcessDlyRevive() {}
bool SNpcAI::CanExcRevive() const {
    return false;
}
void SNpcAI::SetAICfgs(uint32_t mask, uint32_t on) {
    if (on != 0)
        m_Cfgs |= mask;
    else
        m_Cfgs &= ~mask;
}

int SNpcAI::GetActFPS() const {
    return (m_Cfgs & kAICfgFastRhythm) != 0 ? ZOR_NPC_AI_FPS : 1;
}

int SNpcAI::Rand(int) const {
    return 0;
}
int SNpcAI::RandPercent(int) const {
    return 0;
}
void SNpcAI::ProcessTimers(uint32_t) {}
void SNpcAI::ProcessAIEvent() {}
void SNpcAI::ProcessAction() {}
void SNpcAI::ProcessNormalNpcAct() {}
int SNpcAI::FaceToTargetNpc() {
    return 0;
}
void SNpcAI::RecvInterActEvent(SNpc*, int, int, int, int, int) {}
SNpc* SNpcAI::GetNpc() const {
    return SLiveNpc(m_NpcIndex);
}

int SNpcAI::GetAIParam(int) const {
    return 0;
}
int SNpcAI::GetAIIntData(int) const {
    return 0;
}
void SNpcAI::SetAIIntData(int, int) {}
void SNpcAI::ModAIIntData(int, int) {}
unsigned SNpcAI::GetAIUIntData(int) const {
    return 0;
}
void SNpcAI::SetAIUIntData(int, unsigned) {}
void SNpcAI::ClearAllAINumData() {}
void SNpcAI::SetNpcAIIntData(SNpc*, int, int) {}
void SNpcAI::ModNpcAIIntData(SNpc*, int, int) {}
void SNpcAI::SetAINpcData(int, SNpc*) {}
SNpc* SNpcAI::GetAINpcData(int) const {
    return nullptr;
}
void SNpcAI::ClearAllAINpcData() {}
const char* SNpcAI::GetAIStrData(int) const {
    return nullptr;
}
void SNpcAI::SetAIStrData(int, const char*) {}
void SNpcAI::SetTimer(int, int, unsigned, unsigned) {}
void SNpcAI::TriggerTimer(int) {}
void SNpcAI::ClearTimer(int) {}
void SNpcAI::ClearAllTimer() {}
void SNpcAI::SetTimerEnable(int, unsigned) {}
void SNpcAI::SetTimerSleepTime(int, int) {}
int SNpcAI::GetTimerWaitTime(int) const {
    return 0;
}
void SNpcAI::SetTimerInterval(int, int) {}
void SNpcAI::SetIsRuntoSpawnPos(int) {}
int SNpcAI::GetIsRuntoSpawnPos() const {
    return 0;
}
void SNpcAI::SetIsFocusTgt(int) {}
