// SWPlayerInstance: the instance state of a world player, a facet of its player record held by value; it
// keeps its owner's pool slot (SPlayerFacet) and the two experience bonus percentages that premium
// benefits raise. Called on the player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class SWPlayerInstance : public SPlayerFacet {
public:
    // A new owner starts without bonuses.
    void Init(int32_t playerIndex) {
        SPlayerFacet::Init(playerIndex);
        m_ExpP[0] = m_ExpP[1] = 0;
    }
    // The 10 Hz step of the player pass.
    void TimeTrigger10FPS() {}
    // The length of a hit combo that ended.
    void OnClearHit(int32_t) {}
    // A skill's damage hit the player in a gaming instance.
    void OnDamaged() {}
    // The player's level, team or state changed: its instance's entry conditions are checked again.
    void NotifyInstanceCondChged() {}
    // The center's answer to the player's question which copy of a template to enter (0: none).
    void ProcessCenterInstanceID(uint32_t, uint32_t) {}
    // Experience bonus percentage i (0 or 1); other indexes read 0 and change nothing.
    static constexpr int32_t kExpPNum = 2;
    int32_t GetExpP(int32_t i) const { return i >= 0 && i < kExpPNum ? m_ExpP[i] : 0; }
    void ModExpP(int32_t i, int32_t delta) {
        if (i >= 0 && i < kExpPNum) m_ExpP[i] += delta;
    }

private:
    int32_t m_ExpP[kExpPNum] = {};
};
