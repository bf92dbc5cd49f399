// SWPlayerStat: the per-player statistics tallies of a world player, a facet of its player record held by
// value: what the player gained and spent while online (experience, levels, money, bound money, fatigue
// drop changes), written as game-event log records at the configured interval (PlayerCfg key 50, at least
// 900 s) and at the final save, and cleared when written. Nothing is kept in the role's saved data. Called
// on the player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

// Game-event log ids of the tallies.
constexpr int32_t kStatLogExp = 115;
constexpr int32_t kStatLogLevels = 116;
constexpr int32_t kStatLogMoneyGain = 113;
constexpr int32_t kStatLogMoneySpend = 114;
constexpr int32_t kStatLogBindMoneyGain = 111;
constexpr int32_t kStatLogBindMoneySpend = 112;
constexpr int32_t kStatLogFatigueDrop = 119;
constexpr uint32_t kStatMinInterval = 900;
// Slot of the center's common shared data that allows the records (1).
constexpr int32_t kStatAllowSlot = 9;

class SWPlayerStat : public SPlayerFacet {
public:
    // Stores the slot; the last write is now and every tally 0.
    void Init(int32_t playerIndex);
    void Unit() {}
    // The once-a-second step: Save once more than the interval has passed since the last one.
    void Active();
    void Active(uint32_t now);
    // Writes each non-zero tally as one record and clears it; nothing (the tallies kept) on a
    // server whose data writes are limited or while the center's slot 9 is not 1.
    void Save();

    void AddExp(int64_t gained) { m_Exp += gained; }
    void LvUp(int32_t n) { m_Levels += n; }
    // A money change of the player's money operations: a gain of 1 or more counts as gained,
    // anything else is added to the spent tally (which so holds 0 or a negative sum).
    void MoneyChg(int32_t delta) { Tally(m_MoneyGain, m_MoneySpend, delta); }
    void BindMoneyChg(int32_t delta) { Tally(m_BindMoneyGain, m_BindMoneySpend, delta); }
    void FatigueDropChg(int32_t n) { m_FatigueDrop += n; }

    int64_t GetExp() const { return m_Exp; }
    int32_t GetLevels() const { return m_Levels; }
    int32_t GetMoneyGain() const { return m_MoneyGain; }
    int32_t GetMoneySpend() const { return m_MoneySpend; }
    int32_t GetBindMoneyGain() const { return m_BindMoneyGain; }
    int32_t GetBindMoneySpend() const { return m_BindMoneySpend; }

private:
    static void Tally(int32_t& gain, int32_t& spend, int32_t delta) { (delta >= 1 ? gain : spend) += delta; }

    uint32_t m_LastWrite = 0;  // Unix seconds of the last timed write
    int64_t m_Exp = 0;
    int32_t m_Levels = 0;
    int32_t m_MoneyGain = 0;
    int32_t m_MoneySpend = 0;
    int32_t m_BindMoneyGain = 0;
    int32_t m_BindMoneySpend = 0;
    int32_t m_FatigueDrop = 0;
};
