// SPlayerExp: the experience facet of a world player: its 64-bit experience. Called on the
// player's world core thread only.
#pragma once

#include <cstdint>

class SPlayerExp {
public:
    void Init(int32_t playerIndex) { m_PlayerIndex = playerIndex; }
    void Unit() { m_PlayerIndex = -1; }
    int64_t GetExp() const { return m_Exp; }
    // The experience as loaded with the base record.
    void SetExp(int64_t exp) { m_Exp = exp; }
    // Gains exp (nothing for less than 1) for a reason on a map; flag is the gain's display.
    void AddExp(int64_t exp, int32_t /*reason*/, uint32_t /*mapId*/, int32_t /*flag*/) {
        if (exp > 0) m_Exp += exp;
    }

private:
    int32_t m_PlayerIndex = -1;
    int64_t m_Exp = 0;
};
