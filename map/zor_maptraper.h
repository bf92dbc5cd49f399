// SMapTraper: the trap state of a map. It answers which row of the map template's trap table a
// move runs into, sampling a long move every 100 units so that a fast actor does not jump over
// a trap. Held by value in its SMap; used on the world core thread of that map only.
#pragma once

#include <cstdint>

#include "runtime/zor_logicvector.h"

class SMapTraper {
public:
    // The distance between two samples of a move.
    static constexpr int32_t kSweepStep = 100;

    void Init(int32_t mapIndex) { m_MapIndex = mapIndex; }
    void Unit() { m_MapIndex = -1; }
    int32_t GetMapIndex() const { return m_MapIndex; }

    // The trap row hit by a move from from to to, 0 when none. Without sweep, from a point with
    // a negative coordinate, or for a move of at most 100 units, the end point is tested; a
    // longer move tests the points 0, 100, 200 ... units from its start, not its end (the next
    // move starts there).
    uint32_t ChkTrap(const SLogicVectorBase& from, const SLogicVectorBase& to, uint32_t sweep) const;

private:
    int32_t m_MapIndex = -1;
};
