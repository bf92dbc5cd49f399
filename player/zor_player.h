// SPlayer: a player of a world: its index in the player pool, its client channel, its role
// name and its protocol recorder. g_Players is the process-wide pool of player slots
// (Net.MaxCon of them), filled and emptied on the owning world's thread; the slot array
// itself is sized once at start-up on the main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "player/zor_wplayermessager.h"
#include "runtime/zor_tcpconnection.h"

class SNpc;

// Records the client packets of one player while recording is switched on.
class SWPlayerSpyer {
public:
    bool IsNeedRecordProtocol() const { return m_Record; }
    void SetRecordProtocol(bool on) { m_Record = on; }
    void RecordC2SProtocol(const uint8_t* data, int32_t length);
    const std::vector<std::string>& GetRecorded() const { return m_Recorded; }

private:
    bool m_Record = false;
    std::vector<std::string> m_Recorded;
};

// Lifecycle states of a player; 3 is logging out.
constexpr int32_t kPlayerStateLogout = 3;

class SPlayer {
public:
    // index: the player's slot; connection: its client link (not owned, may be null);
    // batching: non-zero gathers the client messages into batches (the world's players).
    SPlayer(int32_t index, IConnection* connection, const char* roleName, int32_t batching = 0);

    int32_t GetIndex() const { return m_Index; }
    bool IsValid() const { return m_Connection != nullptr; }
    const char* GetRoleName() const { return m_RoleName.c_str(); }
    const char* GetName() const { return m_RoleName.c_str(); }
    SWPlayerSpyer& GetSpyer() { return m_Spyer; }
    SWPlayerMessager& GetMessager() { return m_Messager; }
    int32_t GetState() const { return m_State; }
    bool IsInWorld() const { return m_IsInWorld != 0; }
    // Seconds since the player came online.
    uint32_t GetOnlineTime() const;

    // Attaches to and detaches from the world: client packets are read only while attached;
    // detaching flushes the waiting batch.
    void AttachWorld();
    void DettachWorld();

    // Queues a message on the player's channel; false when it is lost.
    bool SendMsgToClient(const void* data, uint32_t length, uint32_t flags);
    // The player's body actor (pool index, set when the body is made), or null when the
    // slot holds no live body owned by this player.
    SNpc* GetNpc() const;
    void SetNpcIndex(int32_t npcIndex) { m_NpcIndex = npcIndex; }
    // Delivers an actor message when the player and the actor are valid; the affinity level
    // does not filter.
    bool SendNpcPackToClient(int32_t npcIndex, const void* data, uint32_t length, int affinity);
    // The combat value of the body, as its synchronisation last computed it.
    void OnCombatValChged(int32_t value) { m_CombatVal = value; }
    int32_t GetCombatVal() const { return m_CombatVal; }
    // One pass of client input: nothing while logging out; a lost connection is kicked with
    // reason 3; otherwise the channel reads and dispatches the waiting packets.
    void MsgRoutine();
    // Sends the kick message with its reason, ends sending and starts logging out; the
    // connection stays with its owner, who releases it when the player is destroyed.
    void Kick(uint8_t reason);
    // How long one client message of a family took, for the player set's samples.
    void OnClientMsgSample(uint8_t family, uint32_t milliseconds);

private:
    int32_t m_Index;  // first field: scripts read the slot from it
    IConnection* m_Connection;
    std::string m_RoleName;
    SWPlayerSpyer m_Spyer;
    SWPlayerMessager m_Messager;
    int32_t m_NpcIndex = -1;  // the body, read by the actors' broadcasts
    int32_t m_CombatVal = 0;
    int32_t m_State = 0;
    int32_t m_IsInWorld = 0;
    uint32_t m_OnlineTime = 0;  // Unix seconds
};

// The player slots; slot n holds player n or null.
struct SPlayerPool {
    std::vector<SPlayer*> slots;
    uint32_t Count() const { return static_cast<uint32_t>(slots.size()); }
    // The player of a slot, null for an empty slot or an index outside the pool.
    SPlayer* Get(int32_t index) const {
        return index >= 0 && static_cast<uint32_t>(index) < Count() ? slots[static_cast<size_t>(index)]
                                                                    : nullptr;
    }
};

extern SPlayerPool g_Players;
