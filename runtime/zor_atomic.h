// Atomic integer helpers on plain 32-bit and 64-bit integers. Every helper is a
// sequentially consistent read-modify-write (a full barrier). Safe from any thread.
#pragma once

#include <cstdint>

inline void SAtomInc(int32_t* p) {
    __atomic_add_fetch(p, 1, __ATOMIC_SEQ_CST);
}
inline void SAtomDec(int32_t* p) {
    __atomic_sub_fetch(p, 1, __ATOMIC_SEQ_CST);
}
inline void SAtomAdd(int32_t* p, int32_t v) {
    __atomic_add_fetch(p, v, __ATOMIC_SEQ_CST);
}
inline void SAtomSub(int32_t* p, int32_t v) {
    __atomic_sub_fetch(p, v, __ATOMIC_SEQ_CST);
}
inline void SAtomInc64(int64_t* p) {
    __atomic_add_fetch(p, 1, __ATOMIC_SEQ_CST);
}
inline void SAtomDec64(int64_t* p) {
    __atomic_sub_fetch(p, 1, __ATOMIC_SEQ_CST);
}
inline void SAtomAdd64(int64_t* p, int64_t v) {
    __atomic_add_fetch(p, v, __ATOMIC_SEQ_CST);
}
inline void SAtomSub64(int64_t* p, int64_t v) {
    __atomic_sub_fetch(p, v, __ATOMIC_SEQ_CST);
}

// These return the value held before the change.
inline int32_t SAtomExchangeAdd(int32_t* p, int32_t v) {
    return __atomic_fetch_add(p, v, __ATOMIC_SEQ_CST);
}
inline int32_t SAtomExchangeSub(int32_t* p, int32_t v) {
    return __atomic_fetch_sub(p, v, __ATOMIC_SEQ_CST);
}
inline int64_t SAtomExchangeAdd64(int64_t* p, int64_t v) {
    return __atomic_fetch_add(p, v, __ATOMIC_SEQ_CST);
}
inline int64_t SAtomExchangeSub64(int64_t* p, int64_t v) {
    return __atomic_fetch_sub(p, v, __ATOMIC_SEQ_CST);
}

// True when *p equalled expected and now holds newValue. The new value comes before the expected one.
inline bool SAtomCompareExchange(int32_t* p, int32_t newValue, int32_t expected) {
    return __atomic_compare_exchange_n(p, &expected, newValue, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
}
inline bool SAtomCompareExchange64(int64_t* p, int64_t newValue, int64_t expected) {
    return __atomic_compare_exchange_n(p, &expected, newValue, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
}
