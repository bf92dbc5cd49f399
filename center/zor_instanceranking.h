// SInstanceRanking: the center's instance ranking (database id 11, script global "InstRank"). For every
// instance map and difficulty level (key = map id * 65536 + level) it keeps the first kill (the first
// group to clear it, up to 5 members, written at once) and the best clear times (the fastest 30 roles,
// written back in throttled batches and at shut-down), announces new records to everyone and answers
// the worlds' list requests with versioned lists. The records are loaded at start-up; list versions start
// again at 1. On a server whose data writes are limited nothing is loaded or written. Center core thread
// only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "runtime/zor_time.h"
#include "server/zor_logicmodule.h"
#include "server/zor_moduleids.h"

class SCPlayer;

// One best-time entry as the worlds receive it (56 bytes, little-endian).
struct SRankingRecDescCom {
    uint16_t rank;    // dense: equal times share a rank
    char name[17];
    char league[17];  // empty without a league
    uint16_t profession;
    uint16_t zero;
    int64_t value;    // clear seconds, smaller is better
    uint16_t extra;   // stored and loaded with the entry, 0 after sorting
    uint8_t captain;  // 1 when the role was its team's captain
    uint8_t pad[5];
};
static_assert(sizeof(SRankingRecDescCom) == 56);

// One member of a first kill or of a best-time group as the worlds receive it (24 bytes).
struct SInstanceRkLsMember {
    char name[20];
    uint32_t captain;
};

// The first kill of a key (128 bytes).
struct SInstanceRkLsData {
    uint32_t count;     // 1..5
    uint32_t groupKey;  // the moment the killing run ended, the same for its members
    SInstanceRkLsMember members[5];
};
static_assert(sizeof(SInstanceRkLsData) == 128);

class SInstanceRanking : public ICenterLogicModule {
public:
    // Its routing ids, defined by the module list.
    static constexpr SCenterModuleIds kIds = zormodule::kInstanceRanking;

    static constexpr uint32_t kMaxMembers = 5;
    static constexpr int32_t kLevels = 7;
    static constexpr uint32_t kFirstKillString = 2533, kBestTimeString = 2534;
    // Database kinds (context byte 1) and the stored kinds of "GetInsRank"/"SetInsRank".
    enum SDbKind : uint8_t { kDbFirstKillSave = 0, kDbBestSave = 1, kDbFirstKillLoad = 2, kDbBestLoad = 3 };
    static constexpr int32_t kStoredFirstKill = 0, kStoredBest = 1;
    static constexpr uint32_t kCtxLen = 10;

    // The best-time records of a key.
    struct SRkLsInstInfo {
        std::map<std::string, SRankingRecDescCom> roles;
        uint8_t needSave = 0;
        uint8_t isSorted = 0;  // the sorted list reflects the role map
        uint32_t best = 0xFFFFFFFF;
    };
    // The sorted best-time list of a key.
    struct SRkLsInstSortInfo {
        std::vector<SRankingRecDescCom> list;
        uint16_t version = 0;
    };
    // A key's records, its sorted list once built.
    struct SKeyInfo : SRkLsInstInfo {
        bool hasList = false;
        SRkLsInstSortInfo sorted;
    };

    ~SInstanceRanking() override;
    // Publishes "InstRank", registers the tick and queues the loads of every instance level; false
    // when binding or registration fails.
    bool Init() override;
    void Unit() override;
    void NotifyShutdown() override;
    bool ShutdownLoop() override;
    void ProcessDbRet(IProcResult* result) override;

    // Script methods of "InstRank" (the worlds' script calls of the same names).
    int32_t ReqUpdate(uint32_t playerId, uint32_t map, int32_t level, uint32_t time, uint32_t groupKey,
                      const char* bossName);
    int32_t ReqRkLs(uint32_t playerId, uint32_t listId, uint32_t key, int32_t version, uint32_t hasCache,
                    uint32_t wantsOwn, int32_t label);
    int32_t ReqInstT(uint32_t playerId, uint32_t map, int32_t level);
    int32_t ReqFirstK(uint32_t playerId, uint32_t map, int32_t level);
    // The game master's clearing of every instance ranking.
    void GMClearAllInstRank();

    void TimeTrigger1FPS();
    // One save run (full at shut-down); true when it got past the last key.
    bool SaveStep(bool full);

    static uint32_t Key(uint32_t map, int32_t level) { return (map << 16) + (uint32_t(level) & 0xFFFF); }
    const SKeyInfo* GetKey(uint32_t key) const;
    const SInstanceRkLsData* GetFirstKill(uint32_t key) const;
    uint32_t GetPendingSaves() const { return m_PendingFirstKill + m_PendingBest; }
    // The millisecond clock; tests set their own.
    void SetClock(uint32_t (*clock)()) { m_Clock = clock; }

private:
    void UpdateFirstKill(SCPlayer& player, uint32_t map, int32_t level, uint32_t groupKey, const char* boss);
    void UpdateBest(SCPlayer& player, uint32_t map, int32_t level, uint32_t time, uint32_t groupKey,
                    const char* boss);
    void Announce(SCPlayer& player, uint32_t stringId, uint32_t map, int32_t level, const char* boss);
    void Sort(SKeyInfo& info);
    void SendPage(SCPlayer& player, uint32_t listId, uint32_t key, int32_t label, const SKeyInfo* info);
    void SendOwn(SCPlayer& player, uint32_t listId, uint32_t key, const SKeyInfo* info);
    // A member list (kind 1 best-time group, kind 2 first kill) to the player's world.
    void SendMembers(SCPlayer& player, uint8_t kind, uint32_t key, const SInstanceRkLsData& group);
    void Save(uint32_t key, SKeyInfo& info);
    void OnLoadBest(IProcResult* result);
    void OnLoadFirstKill(IProcResult* result);

    std::map<uint32_t, SKeyInfo> m_Keys;
    std::map<uint32_t, SInstanceRkLsData> m_FirstKills;
    std::map<uint32_t, SKeyInfo>::iterator m_SaveCursor;
    uint32_t m_LastSave = 0;
    uint32_t m_PendingFirstKill = 0;
    uint32_t m_PendingBest = 0;
    uint32_t m_ShutdownAt = 0;
    uint32_t m_LastGroupKey = 0;  // the group of the last announced best time
    int32_t m_Seconds = 0;
    uint32_t (*m_Clock)() = SGetMilliSecondes;
};

// The center core's module; null without a center core. Center thread.
SInstanceRanking* SGetInstanceRanking();
