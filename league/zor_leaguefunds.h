// The bounds of a league's funds (the league's unary attribute "gold"): INT32_MAX, and the limit
// of the league's coffers level, to which the center cuts the funds. A store that would carry
// them past either is refused before anything is taken, by the world against its mirror of the
// league; the center gives back what its own league cannot hold. Safe from any thread.
#pragma once

#include <cstdint>

constexpr int64_t kLeagueFundsMax = INT32_MAX;

// What funds may still take under the coffers' limit and the bound (0 when none).
constexpr int64_t SLeagueFundsRoom(int64_t funds, int64_t limit) {
    const int64_t top = limit < kLeagueFundsMax ? limit : kLeagueFundsMax;
    return funds >= 0 && top > funds ? top - funds : 0;
}
