// Arithmetic of facings in 16-bit turns (65536 to a full turn) shared by the action machine's
// moves, casts and hurts. Plain functions; any thread.
#pragma once

#include <cstdint>
#include <cstdlib>

constexpr int32_t kNpcHalfTurn = 32768;

// |a - b| folded to 0..32768.
inline int32_t SNpcFoldedTurn(int32_t a, int32_t b) {
    int32_t d = std::abs(a - b);
    if (d > kNpcHalfTurn) d = 65536 - d;
    return d;
}

// The facing turned toward want by exactly limit, the short way round, wrapping with 65535.
inline int32_t FixDir(int32_t facing, int32_t want, int32_t limit) {
    int32_t diff = want - facing;
    if (diff > kNpcHalfTurn) diff -= 65536;
    if (diff < -kNpcHalfTurn) diff += 65536;
    int32_t r = facing + (diff > 0 ? limit : -limit);
    if (r < 0) r += 65535;
    if (r >= 65536) r -= 65535;
    return r;
}
