/*
 * Defines the creators of both planting tables and the lookups by state and lifetime.
 */
#include "social/zor_plantcfg.h"

SPlantSetCreator SPlantSet::m_Creator("./settings/player/plant.txt");
SLifeResSetCreator SLifeResSet::m_Creator("./settings/skill/lifeskillsource.txt");

SPlantSet::~SPlantSet() = default;
SLifeResSet::~SLifeResSet() = default;

int32_t SPlantSet::GetStatePersistTime(int32_t id, int32_t state) const {
    // Each state has its own run of kPlantStateCols columns, so state 2 lies two runs after state
    // 0.
    return state >= 0 && state < kPlantStateNum ? Cell(id, kPlantStateTime0 + kPlantStateCols * state) : 0;
}

int32_t SPlantSet::GetStateStatusId(int32_t id, int32_t state) const {
    return state >= 0 && state < kPlantStateNum ? Cell(id, kPlantStateStatusId0 + kPlantStateCols * state) : 0;
}

int32_t SLifeResSet::GetTotalLifetime(int32_t id) const {
    // Summed and multiplied in 64 bits: 60 + 30 + 10 seconds give 100000.
    const int64_t seconds = int64_t(GetIntAttr(id, kLifeResLifetime)) + GetIntAttr(id, kLifeResSafetime) +
                            GetIntAttr(id, kLifeResFreetime);
    return int32_t(seconds * 1000);
}
