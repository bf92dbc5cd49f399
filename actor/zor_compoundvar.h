// SCompoundVar: one compound attribute of an actor, four signed 32-bit members (base,
// append, percent, current) with current = (base + append) * (100 + percent) / 100 formed
// exactly (wider than 64 bits where needed) and saturated to -2147483647..2147483647. SRangeVar: two of them
// (low, high), read as a uniform roll between the two currents. Plain values; the roll draws from the calling
// core's generator.
#pragma once

#include <cstdint>

enum SCompoundVarMemIdx : uint32_t {
    compound_base_idx = 0,
    compound_append_idx = 1,
    compound_percent_idx = 2,
    compound_current_idx = 3,
    compound_memnum = 4
};

enum SRangeVarMemIdx : uint32_t { range_low_idx = 0, range_high_idx = 1, range_mem_num = 2 };

constexpr int32_t kCompoundMax = 2147483647;
constexpr int32_t kCompoundMin = -2147483647;

// v saturated to kCompoundMin..kCompoundMax.
int32_t SSaturate32(int64_t v);
// v clamped to 0..2147483647.
int32_t SClampNonNeg32(int64_t v);

struct SCompoundVar {
    int32_t m[compound_memnum] = {};

    // Writes one member; unless it is current, current is recomputed. Nothing for a member
    // outside 0..3 or an unchanged value.
    void Set(SCompoundVarMemIdx member, int32_t value);
    // Adds with saturation; nothing for delta 0, a member outside 0..3 or no change.
    void Modify(SCompoundVarMemIdx member, int32_t delta);
    int32_t Get(SCompoundVarMemIdx member) const { return member < compound_memnum ? m[member] : 0; }
    int32_t Current() const { return m[compound_current_idx]; }
    void Recompute();
};

struct SRangeVar {
    SCompoundVar end[range_mem_num];

    // A uniform draw between the two currents, both included.
    operator int() const;
};
