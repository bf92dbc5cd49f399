// STaskAmount: a reward or cost amount worked out in 64 bits, kept to 0..2^31-1 so that a large
// factor never wraps into a negative or a tiny amount. Safe from any thread.
#pragma once

#include <algorithm>
#include <cstdint>

inline int32_t STaskAmount(int64_t value) {
    return int32_t(std::clamp<int64_t>(value, 0, INT32_MAX));
}
inline int32_t STaskRealAmount(double value) {
    if (!(value > 0)) return 0;
    return value >= double(INT32_MAX) ? INT32_MAX : int32_t(value);
}
