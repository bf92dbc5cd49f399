// SPlayerFatigue: the fatigue facet of a world player: its total fatigue, the time of the
// last give and the drop value kept with it. Called on the player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class SPlayerFatigue : public SPlayerFacet {
public:
    void Init(int32_t playerIndex) {
        SPlayerFacet::Init(playerIndex);
        m_Total = m_DropVal = 0;
        m_GiveTime = 0;
    }
    // The once-a-second step of the player pass.
    void Active() {}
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

private:
    int32_t m_Total = 0;
    uint32_t m_GiveTime = 0;  // Unix seconds
    int32_t m_DropVal = 0;
};
