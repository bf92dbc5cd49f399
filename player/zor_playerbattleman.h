// SPlayerBattleMan: the battle scores of a world player: its battle gift score, kept with
// the base record. Called on the player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class SPlayerBattleMan : public SPlayerFacet {
public:
    void Init(int32_t playerIndex) {
        SPlayerFacet::Init(playerIndex);
        m_GiftScore = 0;
    }
    // Sets the gift score (the second argument: report the change, unused here).
    void ChgGiftScore(int32_t score, int32_t /*notify*/) { m_GiftScore = score; }
    int32_t GetGiftScore() const { return m_GiftScore; }

private:
    int32_t m_GiftScore = 0;
};
