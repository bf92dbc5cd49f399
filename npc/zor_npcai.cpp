#include "npc/zor_npcai.h"

#include "actor/zor_npc.h"
#include "map/zor_zone.h"
#include "player/zor_player.h"
#include "script/zor_scripteventcall.h"
#include "server/zor_servercore.h"

namespace {

constexpr uint32_t kAITypeLimit = 65535;

// One call of "NpcAi".fn in method form: the table, the AI type and the actor, then values.
class SAICall : public SScriptEventCall {
public:
    SAICall(const char* fn, uint32_t type, int32_t npcIndex)
        : SScriptEventCall(SGetScriptEnv(), SSDataPath("NpcAi", fn), 1) {
        if (SNpc* npc = SLiveNpc(npcIndex))
            Val(type).Obj(npc, "SNpc");
        else
            Refuse();
    }
};

}  // namespace

void SNpcAI::Init(int32_t npcIndex, uint32_t type) {
    m_NpcIndex = npcIndex;
    m_Type = 0;
    SetAIType(type);
}

void SNpcAI::SetAIType(uint32_t type) {
    if (type < kAITypeLimit) m_Type = type;
}

void SNpcAI::OnMapOpen() {
    SAICall("OnMapOpen", m_Type, m_NpcIndex).Run();
}

void SNpcAI::OnSpawnComplete() {
    SAICall("OnSpawnComplete", m_Type, m_NpcIndex).Run();
}

void SNpcAI::OnMapClose() {
    SAICall("OnMapClose", m_Type, m_NpcIndex).Run();
}

void SNpcAI::OnMapMovieStoped() {
    SAICall("OnMapMovieStoped", m_Type, m_NpcIndex).Run();
}

void SNpcAI::OnPlayerEnter(SPlayer* player) {
    SAICall("OnPlayerEnter", m_Type, m_NpcIndex).Obj(player, "SPlayer").Run();
}

void SNpcAI::OnPlayerLeave(SPlayer* player) {
    SAICall("OnPlayerLeave", m_Type, m_NpcIndex).Obj(player, "SPlayer").Run();
}

int32_t SNpcAI::OnPlayerReqLeaveMap(SPlayer* player) {
    uint32_t verdict = 1;
    if (m_Type == 0 || !SAICall("OnPlyReqLv", m_Type, m_NpcIndex).Obj(player, "SPlayer").First(verdict))
        return 1;
    return verdict != 0 ? 1 : 0;
}

void SNpcAI::OnPlayerEnterTrap(SPlayer* player, const char* trap, uint32_t trapId) {
    SAICall("OnPlayerEnterTrap", m_Type, m_NpcIndex).Obj(player, "SPlayer").Val(trap).Val(trapId).Run();
}

void SNpcAI::OnPlayerLeaveTrap(SPlayer* player, const char* trap, uint32_t trapId) {
    SAICall("OnPlayerLeaveTrap", m_Type, m_NpcIndex).Obj(player, "SPlayer").Val(trap).Val(trapId).Run();
}

void SNpcAI::OnNpcEnterTrap(SNpc* npc, const char* trap, uint32_t trapId) {
    SAICall("OnNpcEnterTrap", m_Type, m_NpcIndex).Obj(npc, "SNpc").Val(trap).Val(trapId).Run();
}

void SNpcAI::OnNpcLeaveTrap(SNpc* npc, const char* trap, uint32_t trapId) {
    SAICall("OnNpcLeaveTrap", m_Type, m_NpcIndex).Obj(npc, "SNpc").Val(trap).Val(trapId).Run();
}

void SNpcAI::OnMapTimerTrigger(const char* name) {
    if (m_Type != 0) SAICall("OnMapTimerTrig", m_Type, m_NpcIndex).Val(name != nullptr ? name : "").Run();
}

void SNpcAI::OnPlayerMonitorDataChged(SPlayer* player, int32_t value) {
    if (m_Type != 0)
        SAICall("OnPlyMonDataChg", m_Type, m_NpcIndex).Obj(player, "SPlayer").Val(int(value)).Run();
}

void SNpcAI::OnHurtEnd(int32_t hurtType, int32_t p3High, int32_t nextDoing) {
    SAICall("OnHurtEnd", m_Type, m_NpcIndex).Val(int(hurtType)).Val(int(p3High)).Val(int(nextDoing)).Run();
}
