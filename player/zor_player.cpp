#include "player/zor_player.h"

#include <cstdio>

#include "actor/zor_npcstore.h"
#include "server/zor_runnerloger.h"
#include "server/zor_servercore.h"
#include "server/zor_worldcore.h"

SPlayerPool g_Players;

void SWPlayerSpyer::RecordC2SProtocol(const uint8_t* data, int32_t length) {
    if (data != nullptr && length > 0)
        m_Recorded.emplace_back(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
}

SPlayer::SPlayer(int32_t index, IConnection* connection, const char* roleName)
    : m_Index(index), m_Connection(connection), m_RoleName(roleName != nullptr ? roleName : "") {}

bool SPlayer::SendMsgToClient(const void* data, uint32_t length, uint32_t) {
    return m_Connection != nullptr && m_Connection->SendPak(data, length);
}

SNpc* SPlayer::GetNpc() const {
    SNpc* npc = g_NpcStore.GetNpc(m_NpcIndex);
    return npc != nullptr && npc->IsValid() && npc->GetOwnPlayerIdx() == m_Index ? npc : nullptr;
}

bool SPlayer::SendNpcPackToClient(int32_t npcIndex, const void* data, uint32_t length, int) {
    const SNpc* npc = g_NpcStore.GetNpc(npcIndex);
    return IsValid() && npc != nullptr && npc->IsValid() && SendMsgToClient(data, length, 0);
}

void SPlayer::MsgRoutine() {
    while (m_Connection != nullptr) {
        uint32_t length = 0;
        const uint8_t* data = m_Connection->RecvPak(length);
        if (data == nullptr) return;
        if (SProcessPlayerMsg(m_Index, data, static_cast<int32_t>(length))) continue;
        char text[96];
        snprintf(text, sizeof text, "%s Protocol wrong kick\n", m_RoleName.c_str());
        if (ILogicLoger* loger = SGetLoger()) loger->SysDbgLog(text, 1, 3, 0);
        Kick();
    }
}

void SPlayer::Kick() {
    if (m_Connection != nullptr) m_Connection->Shutdown();
    m_Connection = nullptr;
}
