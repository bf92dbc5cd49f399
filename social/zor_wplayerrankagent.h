// SWPlayerRankAgent: the rank scores of a world player, a facet of its player record held by value: 47
// slots (1..47), each a 64-bit score and a 64-bit extended score, with the flags of what the database and
// the client have not seen yet. Changed slots go to the database one SetPoint per slot (one a minute
// round-robin, all at logout); slots 5 and 39..43 come back from it at login. The agent also serves the
// player's rank list requests from the world ranking module's cache and watches the first places the
// player is shown. Called on the player's world core thread only.
#pragma once

#include <cstdint>
#include <list>
#include <map>

#include "player/zor_playerfacet.h"

class IProcResult;

// One label whose first places the player is watched for.
struct SRankListSelfSrhParam {
    uint16_t version;
    uint32_t list;
    uint32_t dataType;
    uint32_t scoreType;
};

class SWPlayerRankAgent : public SPlayerFacet {
public:
    static constexpr int kScoreNum = 48;
    static constexpr uint32_t kFirstSlot = 1;
    static constexpr uint32_t kLastSlot = 47;
    static constexpr uint32_t kSaveMs = 60000;
    static constexpr uint32_t kSyncMs = 1000;
    static constexpr uint32_t kSelfSearchMs = 2000;
    static constexpr uint32_t kRequestMs = 1000;

    // The millisecond clock of every agent (SGetMilliSecondes when null); set before players exist.
    using Clock = uint32_t (*)();
    static void SetClock(Clock clock) { s_Clock = clock; }

    void Init(int32_t playerIndex);
    void Unit();
    // Asks the six persistent slots of the database, announces the player's first places and
    // rebuilds the watched labels.
    void Online();
    // Writes every changed slot.
    void Offline();
    // The once-a-second step: a save step a minute, a client sync a second, a self-rank check every
    // two seconds.
    void Active();
    // Rank scores are no part of the saved role record: 1, nothing read.
    int32_t Load(const uint8_t*, int32_t) { return 1; }

    // Writers of every subsystem; kind and detail are the writer's, used only by ModScore's log.
    void SetHighRangeScore(uint32_t slot, int64_t value, int32_t kind, int32_t detail);
    void SetScore(uint32_t slot, int32_t value, int32_t kind, int32_t detail);
    void ModScore(uint32_t slot, int32_t delta, int32_t kind, int32_t detail);
    void SetHighRangeExtScore(uint32_t slot, int64_t value, int32_t kind, int32_t detail);
    void SetExtScore(uint32_t slot, int32_t value, int32_t kind, int32_t detail);
    // 0 outside 1..47; GetScore is the score's low 32 bits.
    int32_t GetScore(uint32_t slot) const { return int32_t(uint32_t(uint64_t(GetHighRangeScore(slot)))); }
    int64_t GetHighRangeScore(uint32_t slot) const { return Valid(slot) ? m_Score[slot] : 0; }
    int64_t GetHighRangeExtScore(uint32_t slot) const { return Valid(slot) ? m_ExtScore[slot] : 0; }
    // The reward of score table row `row`: bound money, experience and an item from its reward table.
    void DoRkGift(int32_t row, int32_t value, uint32_t reason);
    // Writes dirty slots from the cursor: the first one, or every one when all is true.
    int32_t SaveScore(bool all);

    // Database results routed by the ranking module.
    void OnDBLoadPoint(IProcResult* result);
    void OnDBSelfRank(IProcResult* result);
    // Center self rank (message 12/3): the score type's own rank reached the client.
    void AddSearchedSelf(uint32_t scoreType) { m_SearchedSelf[scoreType] = 1; }

    // Script requests.
    void RspReqRkLs(uint32_t list, uint32_t scoreType, uint16_t version, uint32_t hasVersion, int32_t tag);
    void ReqInstTime(uint32_t key, int32_t tag);
    void ReqFirstKill(uint32_t key, int32_t tag);
    void RspSrhAR(uint32_t map, int32_t tag);
    void OpenActRankUI();
    void ChgCOLMsg(uint32_t on);
    void SearchSelfRank(uint32_t list, uint32_t dataType, uint32_t scoreType, uint32_t flag);

private:
    static uint32_t Now();
    static bool Valid(uint32_t slot) { return slot >= kFirstSlot && slot <= kLastSlot; }
    void OnScoreChged(uint32_t slot);
    void SyncScore(uint32_t slot);
    bool WritePoint(uint32_t slot);
    void StepSelfSearch(uint32_t now);
    void BuildSelfSearchList();

    static inline Clock s_Clock = nullptr;

    uint32_t m_SaveTimer = 0;
    uint32_t m_SyncTimer = 0;
    int64_t m_Score[kScoreNum] = {};
    int64_t m_ExtScore[kScoreNum] = {};
    uint8_t m_SaveDirty[kScoreNum] = {};
    uint8_t m_SyncDirty[kScoreNum] = {};
    int32_t m_SaveCursor = 0;
    std::list<SRankListSelfSrhParam> m_SelfSearch;
    std::list<SRankListSelfSrhParam>::iterator m_SelfCursor = m_SelfSearch.end();
    uint32_t m_RequestTimer = 0;
    uint32_t m_SelfSearchTimer = 0;
    // Score types whose own rank the client already received; emptied by Unit.
    std::map<uint32_t, uint8_t> m_SearchedSelf;
};
