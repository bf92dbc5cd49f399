// The integer angle steps that missile flight and missile launch share: angles wrapped by
// 65535 (not by a full turn) as both wrap them, and a product scaled back by 65536 rounding
// toward minus infinity. Pure functions; any thread.
#pragma once

#include <cstdint>

namespace missleangle {

inline int32_t WrapTurn(int32_t a) {
    if (a > 65534) return a - 65535;
    if (a < 0) return a + 65535;
    return a;
}

inline int32_t Shift16(int64_t v) {
    return int32_t(v >> 16);
}

}  // namespace missleangle
