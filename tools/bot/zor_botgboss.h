// The global boss billboard as the test client reads it: the script call "BossB" (the killer's
// name, the shown count, the boss's full life, one table per place with "Nm", "Prf", "Dmg" and
// "Dir", then the reader's own rank). Plain functions over the caller's message; safe from any
// thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/bot/zor_botproto.h"

namespace bot {

struct SBossPlace {
    std::string name;
    int32_t profession = 0, damage = 0, trend = 0;
};
struct SBossBoard {
    std::string killer;  // empty while nobody killed the boss
    int32_t lifeLimit = 0;
    std::vector<SBossPlace> places;
    int32_t ownRank = -1;
};
// False for another message or a call that does not read whole.
bool ReadBossBoard(const SServerMsg& msg, SBossBoard& out);
std::string DescribeBossBoard(const SBossBoard& board);

}  // namespace bot
