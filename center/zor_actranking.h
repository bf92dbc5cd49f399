// SActRanking: the center's activity ranking (database id 16, script global "ActRank"). One ranking per
// activity of the activity rank list table (key = its map id): every role's best result (smaller is
// better, the earlier report first among equals), a new best announced to everyone, the top 30
// published to the clients as a versioned list (hourly, at a clear and at the awards), the weekly
// rewards mailed (progress in global task values 110 and 111), and the rankings stored in the game
// database (throttled, and at shut-down). Published lists start again at a restart. Center core thread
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

// One ranking entry (32 bytes).
struct SActRankingDescCom {
    uint8_t profession;
    uint8_t zero;
    uint16_t rank;
    char name[17];
    uint8_t pad[3];
    uint32_t value;  // smaller is better
    uint32_t extra;  // the report moment in Unix seconds, the tiebreaker
};
static_assert(sizeof(SActRankingDescCom) == 32);

// One published entry as the clients receive it (28 bytes).
struct SActRkClientInfo {
    uint8_t profession;
    uint8_t zero;
    uint16_t rank;
    uint32_t value;
    char name[17];
    uint8_t pad[3];
};
static_assert(sizeof(SActRkClientInfo) == 28);

class SActRanking : public ICenterLogicModule {
public:
    // Its routing ids, defined by the module list.
    static constexpr SCenterModuleIds kIds = zormodule::kActRanking;

    static constexpr uint32_t kAnnounceString = 3674, kMailText1 = 3675, kMailText2 = 3676;
    static constexpr uint32_t kAwardsDoneVal = 110, kAwardsRowVal = 111;
    // Database kinds (context byte 1) and the stored kind of "GetInsRank"/"SetInsRank".
    enum SDbKind : uint8_t { kDbSave = 4, kDbLoad = 5 };
    static constexpr int32_t kStoredKind = 2;
    static constexpr uint32_t kCtxLen = 6;

    // The records of one activity.
    struct SActRKLsInfo {
        std::map<std::string, SActRankingDescCom> roles;
        uint8_t needSave = 0;
        uint8_t needSort = 0;
        uint32_t best = 0xFFFFFFFF;
    };
    // The sorted list of one activity.
    struct SActRKLsSortInfo {
        std::vector<SActRankingDescCom> list;
        uint32_t version = 0;
    };
    // The published list of one activity.
    struct SActRkSyncInfo {
        std::vector<SActRkClientInfo> list;
        uint32_t version = 0;
    };
    // An activity's records and its sorted list once built.
    struct SKeyInfo : SActRKLsInfo {
        bool hasList = false;
        SActRKLsSortInfo sorted;
    };

    ~SActRanking() override;
    // Publishes "ActRank", registers the tick and queues the loads of the enabled activities; false
    // when binding or registration fails.
    bool Init() override;
    void Unit() override;
    void NotifyShutdown() override;
    bool ShutdownLoop() override;
    void ProcessDbRet(IProcResult* result) override;

    // Script methods of "ActRank" (the first two the worlds' script calls of the same names).
    int32_t ReqAddData(uint32_t map, uint32_t value, uint32_t extra, uint32_t playerId);
    int32_t ReqSrhLs(uint32_t playerId, uint32_t map, int32_t version);
    int32_t UpdateSyncRkInfo();
    void ClearRkInfoData(uint32_t map);

    void TimeTrigger1FPS();
    // One save run (full at shut-down); true when it got past the last key.
    bool SaveStep(bool full);

    const SKeyInfo* GetKey(uint32_t map) const;
    const SActRkSyncInfo* GetPublished(uint32_t map) const;
    uint32_t GetPendingSaves() const { return m_Pending; }
    // The millisecond clock; tests set their own.
    void SetClock(uint32_t (*clock)()) { m_Clock = clock; }

private:
    void Sort(SKeyInfo& info);
    // Publishes the key's sorted list; false when it has neither records nor a list.
    bool SetSyncRkInfo(uint32_t map);
    void Announce(SCPlayer& player, uint32_t map);
    void SendList(SCPlayer& player, uint32_t map, const SActRkSyncInfo& published);
    void Save(uint32_t map, SKeyInfo& info);
    void StepAwards();
    // Mails the rewards of the activity of a table row; whether a mail was sent.
    bool Award(int32_t row);
    void OnLoad(IProcResult* result);

    std::map<uint32_t, SKeyInfo> m_Keys;
    std::map<uint32_t, SActRkSyncInfo> m_Published;
    std::map<uint32_t, SKeyInfo>::iterator m_SaveCursor;
    uint32_t m_LastSave = 0;
    uint32_t m_Pending = 0;
    uint32_t m_ShutdownAt = 0;
    uint32_t m_LastExtra = 0;  // the extra of the last announced best result
    int32_t m_Seconds = 0;
    uint32_t (*m_Clock)() = SGetMilliSecondes;
};

// The center core's module; null without a center core. Center thread.
SActRanking* SGetActRanking();
