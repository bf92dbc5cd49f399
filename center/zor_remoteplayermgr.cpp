/*
 * Stores the remote player records in pool blocks and finds them through a map from role name to
 * block. Add fills a block and indexes it, and Rmv undoes both while keeping the shared walk
 * position valid. Init must come before the first Add, and Release makes all record pointers
 * invalid.
 */
#include "center/zor_remoteplayermgr.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "center/zor_signupcall.h"
#include "runtime/zor_time.h"

uint32_t SRemotePlayerData::GetWaitTime() const {
    // The unsigned difference stays right when the clock wraps: added at 4294967290 and read at 10
    // gives 16.
    return SGetMilliSecondes() - m_WaitTime;
}

void SRemotePlayerData::GameSvrExcScript(const char* command) const {
    if (command != nullptr && command[0] != '\0')
        SCrossCallChild<signupcall::kRoom>(m_ConIdx, "CPlayerMgr:PlayerExc", static_cast<const char*>(m_Name),
                                           command);
}

bool SRemotePlayerMgr::Init() {
    // A pool that already has a block size is kept, so a repeated Init succeeds without creating
    // it again.
    return m_Pool.GetBlockSize() != 0 || m_Pool.Create(int32_t(sizeof(SRemotePlayerData)), -1);
}

void SRemotePlayerMgr::Release() {
    m_Records.clear();
    m_It = m_Records.end();
    m_Pool.Clear();
}

SRemotePlayerData* SRemotePlayerMgr::Find(const char* name) {
    if (name == nullptr || name[0] == '\0') return nullptr;
    const auto it = m_Records.find(name);
    return it != m_Records.end() ? it->second : nullptr;
}

SRemotePlayerData* SRemotePlayerMgr::Add(const char* name, uint32_t svrId, int32_t level, int32_t battleScore,
                                         const char* teamUUID) {
    if (name == nullptr || name[0] == '\0') return nullptr;
    // The key is cut exactly like m_Name, so removing by the record's own name finds it. Two names
    // that share their first 16 bytes count as one, and the second is refused.
    const std::string key(name, strnlen(name, kNameMax));
    if (m_Records.count(key) != 0) return nullptr;
    void* block = m_Pool.Alloc();
    if (block == nullptr) return nullptr;
    std::memset(block, 0, sizeof(SRemotePlayerData));
    auto* r = new (block) SRemotePlayerData;
    std::snprintf(r->m_Name, sizeof r->m_Name, "%s", key.c_str());
    r->m_SvrId = svrId;
    r->m_Lv = level;
    r->m_BattleScore = battleScore;
    const SGCrossSvr* cross = SGetCrossSvr();
    r->m_ConIdx = cross != nullptr ? cross->FindValidChildSvr(int32_t(svrId)) : -1;
    std::snprintf(r->m_TeamUUID, sizeof r->m_TeamUUID, "%.*s", int(kTeamMax),
                  teamUUID != nullptr ? teamUUID : "");
    r->m_WaitTime = SGetMilliSecondes();
    m_Records.emplace(key, r);
    return r;
}

void SRemotePlayerMgr::Rmv(const char* name) {
    if (name == nullptr || name[0] == '\0') return;
    const auto it = m_Records.find(name);
    if (it == m_Records.end()) return;
    // Erasing invalidates the iterator, so a walk standing on this record steps on first: with the
    // walk at B, removing B leaves it at C.
    if (it == m_It) ++m_It;
    SRemotePlayerData* r = it->second;
    m_Records.erase(it);
    // The name may point into this very record, as it does in OnChildDisconnect, so it must not be
    // read once the block is freed.
    m_Pool.Free(r);
}
