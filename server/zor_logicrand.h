// The game's random numbers: SLogicRand draws from the calling core's seed (or from the
// process-wide g_RandomSeed off the runner threads), so cores never disturb each other's
// sequences; the two-argument forms mix in the clock and the C library's rand().
// Safe from any thread; each core's seed is touched by its own thread only.
#pragma once

#include <atomic>
#include <cstdint>

// Fallback seed outside the cores; one value of rand() at process start.
extern std::atomic<uint32_t> g_RandomSeed;

uint32_t SGetSvrRandSeed();
// One step of the generator on state: the 15-bit value it yields.
int32_t SLogicRandStep(uint32_t& state);
// 0 for n == 0; otherwise the next value modulo n taken unsigned.
int32_t SLogicRand(int32_t n);
bool SLogicRandPercent(int32_t p);
int32_t SLogicRand(int32_t n, int32_t extra);
bool SLogicRandPercent(int32_t p, int32_t extra);
