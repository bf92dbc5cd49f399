// The battle race's tables on the center: the against table of the three finals rounds, one qualify
// sign-up, and the saved block of global data slot 3 that carries the tournament state and the
// against table across a restart (1231 bytes, little-endian; map instance ids are not saved).
// Plain values owned by the center battle race module; center core thread only.
#pragma once

#include <cstdint>

constexpr int32_t kBRRoundNum = 3;
constexpr int32_t kBRAgainstNum = 4;
constexpr int32_t kBRPositionNum = 2 * kBRAgainstNum;  // positions of one round
constexpr uint32_t kBRRoleIdSize = 50;                 // role UUID text and its NUL

// One finals match.
struct SBattleRaceAgainstData {
    char roleId1[kBRRoleIdSize];  // the group 1 finalist, empty when no one
    char roleId2[kBRRoleIdSize];  // the group 2 finalist
    int32_t winGroup;             // 0 undecided, 1 or 2
    int32_t mapInstId;            // the match's instance, 0 when none
};

// One qualify sign-up.
struct SBattleRaceSignData {
    uint32_t svrId;
    int32_t wins;
    int32_t losses;
    int32_t combat;
};

class SBattleRaceAgainstTable {
public:
    SBattleRaceAgainstTable() { ClearAllAgainstData(); }

    // Null for a round above 2 or a match above 3.
    SBattleRaceAgainstData* GetAgainstData(int32_t round, int32_t against);
    const SBattleRaceAgainstData* GetAgainstData(int32_t round, int32_t against) const;
    int32_t GetAgainstWinGrpID(int32_t round, int32_t against) const;
    // The role id of group 1 or 2; "" for another group or no record.
    const char* GetAgainstRoleUUID(int32_t round, int32_t against, int32_t group) const;
    const char* GetAgainstWinRoleUUID(int32_t round, int32_t against) const;
    int32_t GetAgainstMapInstID(int32_t round, int32_t against) const;
    // The role id at a position 0..7 of a round (match position / 2, group 1 for even); "" outside.
    const char* GetPositionRole(int32_t round, int32_t position) const;
    // Writes the role id (cut to 49 characters) at a position; nothing outside.
    void SetPositionRole(int32_t round, int32_t position, const char* roleId);
    void ClearAllAgainstData();

private:
    SBattleRaceAgainstData m_Data[kBRRoundNum][kBRAgainstNum];
};

// The tournament state the saved block carries, besides the against table.
struct SBattleRaceSavedState {
    int32_t state = 0;
    int32_t subState = 0;
    int32_t week = 0;
    uint32_t weekAnchor = 0;
    int32_t round = -1;
    int32_t windowIdx = -1;
    uint32_t gmOpenTime = 0;
    uint32_t gmCloseTime = 0;
};

constexpr uint32_t kBRSavedBlockSize = 1231;
constexpr uint32_t kBRSavedHeadSize = 19;
constexpr uint32_t kBRSavedAgainstSize = 101;

// Writes the block; its size, or 0 when the capacity is below it.
uint32_t SBRSaveToBuff(const SBattleRaceSavedState& state, const SBattleRaceAgainstTable& table, uint8_t* buf,
                       uint32_t capacity);
// Reads a block into state and table (the table cleared first, role ids cut at 49 characters,
// instance ids 0); the block size, or 0 for a missing block or one shorter than the size, and
// then nothing is changed.
uint32_t SBRLoadFromBuff(const uint8_t* block, uint32_t length, SBattleRaceSavedState& state,
                         SBattleRaceAgainstTable& table);
