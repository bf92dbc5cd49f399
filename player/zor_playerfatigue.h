// SPlayerFatigue: the fatigue facet of a world player: its total fatigue. Called on the
// player's world core thread only.
#pragma once

#include <cstdint>

class SPlayerFatigue {
public:
    void Init(int32_t playerIndex) { m_PlayerIndex = playerIndex; }
    void Unit() { m_PlayerIndex = -1; }
    int32_t GetTotal() const { return m_Total; }
    // The total as loaded with the base record.
    void SetTotal(int32_t total) { m_Total = total; }

private:
    int32_t m_PlayerIndex = -1;
    int32_t m_Total = 0;
};
