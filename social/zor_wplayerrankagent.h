// SWPlayerRankAgent: the rank scores of a world player, a facet of its player record held by value: 48
// scores, 48 high-range scores and 16 extended high-range scores, as the player's rules last set them.
// Called on the player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class SWPlayerRankAgent : public SPlayerFacet {
public:
    static constexpr int kScoreNum = 48;
    static constexpr int kExtScoreNum = 16;

    // The facet's once-a-second step of the player pass.
    void Active() {}
    // A slot out of range is ignored (set) or reads 0 (get); the last two arguments are the
    // ranking's own.
    void SetScore(int32_t slot, int32_t value, int32_t, int32_t) { Set(m_Score, kScoreNum, slot, value); }
    void SetHighRangeScore(int32_t slot, int64_t value, int32_t, int32_t) {
        Set(m_HighScore, kScoreNum, slot, value);
    }
    void SetHighRangeExtScore(int32_t slot, int64_t value, int32_t, int32_t) {
        Set(m_ExtScore, kExtScoreNum, slot, value);
    }
    int32_t GetScore(int32_t slot) const { return slot >= 0 && slot < kScoreNum ? m_Score[slot] : 0; }
    int64_t GetHighRangeScore(int32_t slot) const {
        return slot >= 0 && slot < kScoreNum ? m_HighScore[slot] : 0;
    }
    int64_t GetHighRangeExtScore(int32_t slot) const {
        return slot >= 0 && slot < kExtScoreNum ? m_ExtScore[slot] : 0;
    }

private:
    template <class T, class V>
    static void Set(T* scores, int count, int32_t slot, V value) {
        if (slot >= 0 && slot < count) scores[slot] = T(value);
    }

    int32_t m_Score[kScoreNum] = {};
    int64_t m_HighScore[kScoreNum] = {};
    int64_t m_ExtScore[kExtScoreNum] = {};
};
