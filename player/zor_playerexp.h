// SPlayerExp: the experience facet of a world player: its 64-bit experience and the two
// values of its experience history. Called on the player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class SPlayerExp : public SPlayerFacet {
public:
    void Init(int32_t playerIndex) {
        SPlayerFacet::Init(playerIndex);
        m_Exp = m_History[0] = m_History[1] = 0;
    }
    // The 2 Hz step of the player pass.
    void Active() {}
    int64_t GetExp() const { return m_Exp; }
    // The experience as loaded with the base record.
    void SetExp(int64_t exp) { m_Exp = exp; }
    // The history loaded with the base record is added to what the facet holds.
    void OnHistroyLoaded(int64_t first, int64_t second) {
        m_History[0] += first;
        m_History[1] += second;
    }
    // History value 0 (the first) or 1 (the second); 0 for another index.
    int64_t GetHistroy(int i) const { return i == 0 || i == 1 ? m_History[i] : 0; }

private:
    int64_t m_Exp = 0;
    int64_t m_History[2] = {};
};
