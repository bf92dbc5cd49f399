// SPlayerTask: the task values and the tasks in progress of a world player, a facet of its player record held
// by value; it keeps only its owner's pool slot (SPlayerFacet). Called on the player's world core thread
// only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class SPlayerTask : public SPlayerFacet {
public:
    static constexpr uint32_t kTaskValNum = 512;

    // The facet's 3 Hz step of the player pass.
    void Active() {}
    // Task value 1..512; 0 outside.
    uint32_t GetTaskVal(uint32_t id) const { return id >= 1 && id <= kTaskValNum ? m_TaskVal[id - 1] : 0; }
    void ChgTaskVal(uint32_t id, uint32_t value) {
        if (id >= 1 && id <= kTaskValNum) m_TaskVal[id - 1] = value;
    }

private:
    uint32_t m_TaskVal[kTaskValNum] = {};
};
