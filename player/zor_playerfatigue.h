// SPlayerFatigue: the fatigue of a world player, a facet of its player record held by value: the
// stock of points that instances, compounding and task scripts spend, refilled once a day at the
// hour of the player's level row of "FatigueCfg" up to that row's limit, and the drop value that
// grows with the fatigue spent on instances. Every change is logged, counted and shown to the
// client (message 7). Called on the player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"
#include "player/zor_playerproto.h"

class SPlayerFatigue : public SPlayerFacet {
public:
    void Init(int32_t playerIndex) {
        SPlayerFacet::Init(playerIndex);
        m_Total = m_DropVal = m_GiveExtP = 0;
        m_GiveTime = 0;
    }
    // The once-a-second step of the player pass: the daily refill.
    void Active() { CheckGiving(); }
    int32_t GetTotal() const { return m_Total; }
    // The total as loaded with the base record.
    void SetTotal(int32_t total) { m_Total = total; }
    // The base record's values: the first is not used; a give time of 0 is now.
    void Load(int32_t /*spare*/, int32_t total, uint32_t giveTime, int32_t dropVal, uint32_t now) {
        m_Total = total;
        m_GiveTime = giveTime != 0 ? giveTime : now;
        m_DropVal = dropVal;
    }
    uint32_t GetGiveTime() const { return m_GiveTime; }
    int32_t GetDropVal() const { return m_DropVal; }
    int32_t GetGiveExtP() const { return m_GiveExtP; }

    // Columns of the player's level row: give limit, points per day, refill hour; 0 without a row.
    int32_t GetCurGiveLimit() const;
    int32_t GetCurGiveRefreshVal() const;
    int32_t GetRefreshGiveTime() const;

    // Spends amount points (the total may go below 0; then every further cost fails until it is
    // raised again). False for a negative amount or a negative total; 0 succeeds at once.
    bool Cost(int32_t amount, int32_t event, int32_t arg1, int32_t arg2 = 0);
    // Changes the total within the give limit (a total above it comes down to it); nothing for 0
    // or a limit below 1.
    void ModGiven(int32_t delta);
    // Adds reward points within the give limit; nothing for a delta below 1 or a limit below 1.
    void ModAppend(int32_t delta, int32_t event, int32_t arg);
    // The percentage added to each daily refill (the premium provider's bonus).
    void ModGiveExtP(int32_t delta) { m_GiveExtP += delta; }
    // Changes the drop value, kept within 0..PlayerCfg key 126.
    void ModDropVal(int32_t delta);
    // The daily refill: every refill hour passed since the last give time gives a day's points.
    void CheckGiving() { CheckGiving(SUnixNow()); }
    void CheckGiving(uint32_t now);
    // Message 7 with the total.
    bool SyncFatigue() const;

private:
    static uint32_t SUnixNow();
    int32_t LevelCol(int col) const;

    int32_t m_Total = 0;  // may become negative through a cost
    int32_t m_DropVal = 0;
    uint32_t m_GiveTime = 0;  // Unix seconds of the last daily refill point
    int32_t m_GiveExtP = 0;   // not saved
};
