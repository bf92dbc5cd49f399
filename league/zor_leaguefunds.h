// The bound of a league's funds (the league's unary attribute "gold"): a store that would carry
// them past INT32_MAX is refused before anything is taken, by the world against its mirror of
// the league and by the center against the league itself. Safe from any thread.
#pragma once

#include <cstdint>

constexpr int64_t kLeagueFundsMax = INT32_MAX;

// Whether funds can take the added amount (a store's converted value) whole.
constexpr bool SLeagueFundsTake(int64_t funds, int64_t added) {
    return added >= 0 && funds >= 0 && funds + added <= kLeagueFundsMax;
}
