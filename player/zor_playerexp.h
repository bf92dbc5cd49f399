// SPlayerExp: the experience facet of a world player: its 64-bit experience. Called on the
// player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class SPlayerExp : public SPlayerFacet {
public:
    // The 2 Hz step of the player pass.
    void Active() {}
    int64_t GetExp() const { return m_Exp; }
    // The experience as loaded with the base record.
    void SetExp(int64_t exp) { m_Exp = exp; }
    // Gains exp (nothing for less than 1) for a reason on a map; flag is the gain's display.
    void AddExp(int64_t exp, int32_t /*reason*/, uint32_t /*mapId*/, int32_t /*flag*/) {
        if (exp > 0) m_Exp += exp;
    }

private:
    int64_t m_Exp = 0;
};
