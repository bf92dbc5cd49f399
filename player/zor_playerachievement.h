// SPlayerAchievement: the 512 achievements of a world player, each open (0), reached (1) or reached
// with its items taken (2). Reaching one pays its immediate rewards once, puts its points into rank
// score 3 and tells the client; the facet saves the states as the role data record "Achievement".
// A facet of the player record held by value. Called on the player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class SPlayerAchievement : public SPlayerFacet {
public:
    static constexpr uint32_t kNum = 512;
    // Client message 17: the 512 states.
    static constexpr uint8_t kS2CAllAchievements = 17;
    // The rank score that holds the achievement points.
    static constexpr int32_t kRankSlot = 3;
    // Reason of the experience an achievement pays.
    static constexpr int32_t kExpReason = 4;
    static constexpr int32_t kRecordSize = 3;

    void Init(int32_t playerIndex);
    void Unit() { SPlayerFacet::Unit(); }
    bool IsGained(uint32_t id) const { return IsId(id) && m_States[id - 1] != 0; }
    bool IsRwded(uint32_t id) const { return IsId(id) && m_States[id - 1] == 2; }
    // The state of an id 1..512; 0 for another id.
    uint8_t GetState(uint32_t id) const { return IsId(id) ? m_States[id - 1] : 0; }
    // Reaches a valid, open achievement: its rewards, the client, the rank score, the save.
    void GainAchievement(uint32_t id);
    // Gives a reached achievement's items once ("RwdAch"): nothing when the bag has fewer
    // free cells than items (item message 2), for an unreached or rewarded one.
    void RwdAchievement(uint32_t id);
    // The points of every reached achievement.
    int32_t CalcTotalAchievement() const;
    bool SendAllAchievement() const;
    // Builds the record and queues its write with the caller's context; false when it could not
    // be queued.
    bool Save(uint8_t* context, uint32_t length) const;
    // Writes the record into out (capacity bytes): its length, or -1 when it does not fit.
    int32_t SaveToBuff(uint8_t* out, int32_t capacity) const;
    static constexpr int32_t kMaxSaveSize = 4 + kRecordSize * int32_t(kNum);
    // Takes a saved record (format 1 or 2; ids outside 1..512 and states other than 1 and 2 are
    // skipped) and sends message 17;
    // false for a record too short for its head.
    bool LoadFromBuff(const uint8_t* data, int32_t length);
    void SetDirty() const;

private:
    static bool IsId(uint32_t id) { return id >= 1 && id <= kNum; }
    void UpdateRankScore() const;

    uint8_t m_States[kNum] = {};
};
