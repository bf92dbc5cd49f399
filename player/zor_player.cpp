#include "player/zor_player.h"

#include "actor/zor_npcstore.h"
#include "player/zor_playerset.h"
#include "server/zor_servercore.h"

SPlayerPool g_Players;

void SWPlayerSpyer::RecordC2SProtocol(const uint8_t* data, int32_t length) {
    if (data != nullptr && length > 0)
        m_Recorded.emplace_back(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
}

SPlayer::SPlayer(int32_t index, IConnection* connection, const char* roleName, int32_t batching)
    : m_Index(index), m_Connection(connection), m_RoleName(roleName != nullptr ? roleName : "") {
    m_Messager.Init(index, connection, batching);
    m_OnlineTime = SUnixTimeStamp();
}

uint32_t SPlayer::GetOnlineTime() const {
    return SUnixTimeStamp() - m_OnlineTime;
}

void SPlayer::AttachWorld() {
    m_IsInWorld = 1;
    m_Messager.AttachWorld();
}

void SPlayer::DettachWorld() {
    m_Messager.DettachWorld();
    m_IsInWorld = 0;
}

bool SPlayer::SendMsgToClient(const void* data, uint32_t length, uint32_t flags) {
    return m_Messager.SendMsg(data, length, int32_t(flags)) != 0;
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
    if (m_State == kPlayerStateLogout) return;
    if (!m_Messager.IsConnecting()) {
        Kick(kKickDisconnected);
        return;
    }
    m_Messager.ProcessClientMsg();
}

void SPlayer::Kick(uint8_t reason) {
    m_Messager.Kick(reason);
    m_State = kPlayerStateLogout;
}

void SPlayer::OnClientMsgSample(uint8_t family, uint32_t milliseconds) {
    if (SPlayerSet* set = SGetPlayerSet()) set->ProcClientMsgSample(family, 0, int32_t(milliseconds));
}
