// SRemotePlayerData and SRemotePlayerMgr: the war server's records of players of its child servers
// who signed up for a cross-server activity, 104 bytes each in a growing block pool, indexed by
// role name, with a walk in name order that survives removing the record it returned. The manager
// owns the records. Center core thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "runtime/zor_blockalloc.h"

struct SRemotePlayerData {
    static constexpr uint32_t kParams = 2;

    // Parameter 0 or 1; other indexes read 0 and write nothing.
    uint32_t GetSignupParam(uint32_t index) const { return index < kParams ? m_Params[index] : 0; }
    void SetSignupParam(uint32_t index, uint32_t value) {
        if (index < kParams) m_Params[index] = value;
    }
    void ClearSignup() {
        m_SignupKey = 0;
        m_Params[0] = m_Params[1] = 0;
    }
    // Milliseconds since the record was added.
    uint32_t GetWaitTime() const;
    // "CPlayerMgr:PlayerExc"(role name, command) to the player's server; nothing for an empty one.
    void GameSvrExcScript(const char* command) const;

    char m_Name[17];
    uint32_t m_SvrId;
    int32_t m_Lv;
    int32_t m_BattleScore;
    int32_t m_ConIdx;  // the child link slot of the server id, -1 when none
    uint32_t m_SignupKey;
    uint32_t m_Params[kParams];
    uint32_t m_WaitTime;  // the millisecond clock when the record was added
    char m_TeamUUID[50];
};
static_assert(sizeof(SRemotePlayerData) == 104, "a remote player record is 104 bytes");

class SRemotePlayerMgr {
public:
    static constexpr uint32_t kNameMax = 16, kTeamMax = 49;

    SRemotePlayerMgr() = default;
    SRemotePlayerMgr(const SRemotePlayerMgr&) = delete;
    SRemotePlayerMgr& operator=(const SRemotePlayerMgr&) = delete;
    ~SRemotePlayerMgr() { Release(); }

    // Prepares the pool, which grows whenever it is full.
    bool Init();
    // Frees every record and the pool.
    void Release();
    // Null for an empty or unknown name.
    SRemotePlayerData* Find(const char* name);
    // A new record: null for an empty name, a name already present or no memory. The name keeps 16
    // characters at most, the team UUID 49.
    SRemotePlayerData* Add(const char* name, uint32_t svrId, int32_t level, int32_t battleScore,
                           const char* teamUUID);
    // Removes and frees the record; a walk on it moves on first.
    void Rmv(const char* name);
    void RestartIter() { m_It = m_Records.begin(); }
    // The record at the walk's position, which then moves on; null at the end.
    SRemotePlayerData* NextIter() { return m_It != m_Records.end() ? (m_It++)->second : nullptr; }
    int32_t GetCnt() const { return int32_t(m_Records.size()); }

private:
    using Map = std::map<std::string, SRemotePlayerData*>;

    SMiniBlockAlloc m_Pool;
    Map m_Records;
    Map::iterator m_It = m_Records.end();
};
