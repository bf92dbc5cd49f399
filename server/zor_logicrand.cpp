/*
 * Draws the game's random numbers in two ways. The one-argument forms step a stored linear
 * congruential state, the current core's or else g_RandomSeed; the two-argument forms leave both
 * alone and sum rand(), the millisecond clock and the caller's extra.
 */
#include "server/zor_logicrand.h"

#include <cstdlib>

#include "runtime/zor_time.h"
#include "server/zor_servercore.h"

std::atomic<uint32_t> g_RandomSeed{static_cast<uint32_t>(rand())};

uint32_t SGetSvrRandSeed() {
    return g_RandomSeed.load(std::memory_order_relaxed);
}

int32_t SLogicRandStep(uint32_t& state) {
    // Unsigned wrap-around supplies the modulus 2^32; from state 0 the new state is 2531011 and
    // the result 38.
    state = state * 214013u + 2531011u;
    return static_cast<int32_t>((state >> 16) & 0x7FFF);
}

int32_t SLogicRand(int32_t n) {
    if (n == 0) return 0;
    uint32_t value;
    if (SServerCore* core = SGetCurServerCore()) {
        value = static_cast<uint32_t>(SLogicRandStep(core->RandSeed()));
    } else {
        uint32_t state = g_RandomSeed.load(std::memory_order_relaxed);
        value = static_cast<uint32_t>(SLogicRandStep(state));
        g_RandomSeed.store(state, std::memory_order_relaxed);
    }
    // The draw has 15 bits, so an n above 32768 still yields at most 32767.
    return static_cast<int32_t>(value % static_cast<uint32_t>(n));
}

bool SLogicRandPercent(int32_t p) {
    return SLogicRand(100) < p;
}

int32_t SLogicRand(int32_t n, int32_t extra) {
    if (n == 0) return 0;
    int32_t r = rand();
    uint32_t t = SGetMilliSecondes();
    uint32_t sum = static_cast<uint32_t>(extra) + t + static_cast<uint32_t>(r % n);
    return static_cast<int32_t>(sum % static_cast<uint32_t>(n));
}

bool SLogicRandPercent(int32_t p, int32_t extra) {
    return p == 100 || SLogicRand(100, extra) < p;
}
