/*
 * Does the arithmetic of compound attributes and ranges. A call of Set or Modify that changes
 * base, append or percent ends in Recompute, so current follows its three sources; a value written
 * to current itself stays until the next such change. A range roll reads the two currents.
 */
#include "actor/zor_compoundvar.h"

#include "server/zor_logicrand.h"

int32_t SSaturate32(int64_t v) {
    if (v > kCompoundMax) return kCompoundMax;
    if (v > int64_t{kCompoundMin} - 1) return int32_t(v);
    return kCompoundMin;
}

int32_t SClampNonNeg32(int64_t v) {
    return v < 0 ? 0 : (v > kCompoundMax ? kCompoundMax : int32_t(v));
}

void SCompoundVar::Recompute() {
    // The product of two sums near 2^32 does not fit 64 bits: it is formed in 128.
    const __int128 p =
        (__int128{m[compound_percent_idx]} + 100) * (__int128{m[compound_base_idx]} + m[compound_append_idx]);
    // Truncates toward zero: base 100, append 55 and percent 10 give 17050 / 100 = 170.
    const __int128 q = p / 100;
    m[compound_current_idx] =
        q > kCompoundMax ? kCompoundMax : SSaturate32(q < INT64_MIN ? INT64_MIN : int64_t(q));
}

void SCompoundVar::Set(SCompoundVarMemIdx member, int32_t value) {
    if (member >= compound_memnum || m[member] == value) return;
    m[member] = value;
    if (member != compound_current_idx) Recompute();
}

void SCompoundVar::Modify(SCompoundVarMemIdx member, int32_t delta) {
    if (delta == 0 || member >= compound_memnum) return;
    const int32_t old = m[member];
    int32_t next;
    // Comparing with the limit less delta keeps old + delta from overflowing: 2147483600 with
    // delta 100 becomes kCompoundMax.
    if (delta > 0) {
        next = old < kCompoundMax - delta ? old + delta : kCompoundMax;
    } else {
        next = old > kCompoundMin - delta ? old + delta : kCompoundMin;
    }
    if (next == old) return;
    m[member] = next;
    if (member != compound_current_idx) Recompute();
}

SRangeVar::operator int() const {
    int32_t lo = end[range_low_idx].Current();
    int32_t hi = end[range_high_idx].Current();
    // Ends stored in reverse are swapped: 9 and 4 roll 4..9 with a span of 6.
    if (lo > hi) {
        const int32_t t = lo;
        lo = hi;
        hi = t;
    }
    const int64_t span = int64_t{hi} - lo + 1;
    // Spans beyond the generator's argument are drawn as the widest span it takes.
    return int(int64_t{lo} + SLogicRand(span > kCompoundMax ? kCompoundMax : int32_t(span)));
}
