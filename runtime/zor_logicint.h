// Integer helpers of the logic math and the shape tests: 32-bit results that wrap as the
// hardware does (instead of undefined overflow), divisions that never trap, and squares
// wide enough not to overflow. Pure functions, safe from any thread.
#pragma once

#include <cstdint>

namespace zor_logicint {

// The low 32 bits of v as a signed value.
inline int32_t Wrap32(int64_t v) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}
inline int32_t Add32(int32_t a, int32_t b) {
    return Wrap32(int64_t{a} + b);
}
inline int32_t Sub32(int32_t a, int32_t b) {
    return Wrap32(int64_t{a} - b);
}
inline int32_t Mul32(int32_t a, int32_t b) {
    return Wrap32(int64_t{a} * b);
}
// Truncating 32-bit division; 0 for a zero divisor, wrapping for INT32_MIN / -1.
inline int32_t Div32(int32_t a, int32_t b) {
    return b == 0 ? 0 : Wrap32(int64_t{a} / b);
}
// Truncating 64-bit division cut to 32 bits; 0 for a zero divisor.
inline int32_t Div64To32(__int128 a, __int128 b) {
    return b == 0 ? 0 : Wrap32(static_cast<int64_t>(a / b));
}
inline int64_t Sq64(int32_t v) {
    return int64_t{v} * v;
}
// Sum of three squares; exact below 2^63, wrapping (not undefined) above.
inline int64_t SqSum64(int32_t a, int32_t b, int32_t c) {
    return static_cast<int64_t>(static_cast<uint64_t>(Sq64(a)) + static_cast<uint64_t>(Sq64(b)) +
                                static_cast<uint64_t>(Sq64(c)));
}

}  // namespace zor_logicint
