// SPlayerConstellation: the constellation of a world player, saved with GetStarData and
// SetStarData as one value and a record, which it keeps as loaded and writes back
// unchanged. Called on the player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_rolerecord.h"

class SPlayerConstellation : public SRoleRecordKeeper {
public:
    void Init(int32_t playerIndex) {
        SRoleRecordKeeper::Init(playerIndex);
        m_Value = 0;
    }
    // The facet's once-a-second step of the player pass.
    void Active() {}
    // Queue GetStarData / SetStarData with the caller's context; true when queued.
    bool Load(unsigned char* context, uint32_t contextLength);
    bool Save(unsigned char* context, uint32_t contextLength);
    // The answer of Load: false for a failed procedure; no row is an empty constellation.
    bool OnLoadRet(IProcResult* result);
    int32_t GetValue() const { return m_Value; }
    // The player's constellation 0..11: the facet keeps no chosen constellation, so -1 (none).
    int32_t GetConstellationIdx() const { return -1; }
    // The paid completion of a speed finish: the constellation keeps no running star, so
    // nothing finishes.
    void OnSpeedFinishResult(int32_t /*star*/) {}

private:
    int32_t m_Value = 0;
};
