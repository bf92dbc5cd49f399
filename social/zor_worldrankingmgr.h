// SWorldRankingMgr: the world's ranking module (center id 12, database id 3, script global "WRankMgr"). It
// keeps the first 30 places of every cached point rank list (filled from GetPointRank at start and on the
// center's RefRank), relays the center's ranking results to the players' clients, routes the players'
// database results to their rank agents, keeps the rank statues and announces first places. Each world
// keeps its own cache and statues. World core thread only.
#pragma once

#include <array>
#include <cstdint>
#include <map>

#include "server/zor_logicmodule.h"
#include "server/zor_moduleids.h"
#include "social/zor_rankproto.h"

class SPlayer;
class SMap;

// Who stands on one statue.
struct SSCacheRefStatueSet {
    char name[34];
    uint8_t profession;
    uint8_t zero;
    uint32_t resource;
    uint8_t sex;
};

class SWorldRankingMgr : public IWorldLogicModule {
public:
    // Its routing ids, defined by the module list.
    static constexpr SWorldModuleIds kIds = zormodule::kWorldRankingMgr;
    using SPage = std::array<uint8_t, rankproto::kPageLen>;
    // The map template whose statues are dressed; its map value holding the dressed version.
    static constexpr uint32_t kStatueMapTemplate = 30;
    static constexpr int32_t kStatueMapValue = 3;
    // The startup flag of a refresh context and the shared slot world 1 sets when all arrived.
    static constexpr int32_t kStartupLoadedSlot = 6665;

    ~SWorldRankingMgr() override;
    bool Init() override;
    void Unit() override;
    // Queues the start-up refreshes still to be queued (retried each call).
    bool StartupLoop() override;
    void ProcessDbRet(IProcResult* result) override;
    void ProcessCenterMsg(const uint8_t* data, int32_t length) override;

    // The cached page of a score type (the 1688-byte page image), or null when not cached.
    const uint8_t* GetCacheRecSet(uint32_t scoreType) const;
    bool IsCached(uint32_t scoreType) const { return m_Cache.count(scoreType) != 0; }
    bool ComparCacheVersion(uint32_t scoreType, uint16_t version) const;
    int32_t GetCacheNum() const { return int32_t(m_Cache.size()); }
    const SSCacheRefStatueSet* GetStatue(int32_t pointType) const;
    uint32_t GetStatueVersion() const { return m_StatueVersion; }
    // Every cached list with a banner whose first place is this role: the announcement to all.
    void AnnounceFirstPlaces(const char* roleName);
    // Row `row` of a GetPointRank / GetPointRankSelf result as a 56-byte rank record; the place
    // column (7) is stored in *place when given, else the place is row + 1.
    static void FillRecord(IProcResult* result, uint32_t row, uint8_t* rec, int* place);

    // Script methods of "WRankMgr".
    void RefRank(uint32_t scoreType, uint16_t version) { QueueRefresh(scoreType, version, 0); }
    void UpdateStatue(const char* name, int32_t value, int32_t pointType, uint32_t resource);
    void ResRkLs(uint32_t playerId, uint32_t scoreType, int32_t tag);
    void OnNtfyIT(uint32_t playerId, uint32_t value);
    void OnNtfyFK(uint32_t playerId, uint32_t value);
    void ClearInsRank(uint32_t key);
    void ClearAllInst();
    void RefStatue(SMap* map);
    void UpdateActRkLs(uint32_t map, uint32_t value, SPlayer* player);
    void GMRankGains();
    void GMRefStatue();
    // A finished game of an instance choice key and difficulty enters the instance ranking with the
    // player's clear seconds and the game's end.
    void UpdateInstanceRkLs(uint32_t map, int32_t difficulty, SPlayer* player, uint32_t seconds,
                            uint32_t endTime);

private:
    using CenterProcess = void (SWorldRankingMgr::*)(SPlayer& player, const uint8_t* data, int32_t length);
    static const CenterProcess m_CenterProtocolProcess[rankproto::kCenterSubNum];

    bool QueueRefresh(uint32_t scoreType, uint16_t version, uint32_t startup);
    void BuildCache();
    void OnRefRank(IProcResult* result);
    void OnStatueSex(IProcResult* result);
    void Notify(uint32_t playerId, uint32_t status, const char* call, uint32_t value);
    void ProcessResult(SPlayer& player, const uint8_t* data, int32_t length);
    void ProcessInstTime(SPlayer& player, const uint8_t* data, int32_t length);
    void ProcessFirstKill(SPlayer& player, const uint8_t* data, int32_t length);
    void ProcessSelfResult(SPlayer& player, const uint8_t* data, int32_t length);
    void ProcessSrhCostRank(SPlayer& player, const uint8_t* data, int32_t length);
    void ProcessARUseSelf(SPlayer& player, const uint8_t* data, int32_t length);
    void ProcessARDate(SPlayer& player, const uint8_t* data, int32_t length);
    void RelayInstList(SPlayer& player, uint8_t sub, const uint8_t* data, int32_t length);

    std::map<uint32_t, SPage> m_Cache;
    std::map<int32_t, SSCacheRefStatueSet> m_Statues;
    uint32_t m_StatueVersion = 0;
    uint32_t m_StartupLoaded = 0;
    // The next start-up refresh to queue: a refresh whose call could not be queued is tried again by
    // the next StartupLoop, so the shared start-up slot is set in the end.
    std::map<uint32_t, SPage>::const_iterator m_StartupNext;
    bool m_StartupPending = false;
    // The statue version each statue map (by pool index) was last dressed for.
    std::map<int32_t, uint32_t> m_DressedVersion;
};

// The calling world core's module; null off the world threads.
SWorldRankingMgr* SGetWorldRankingMgr();
