// The process-wide table from attack ids (0..66) to action ids of the actors, filled once
// at start-up before any table is registered; read-only afterwards, safe from any thread.
#pragma once

#include <cstdint>

constexpr int kAtkIdNum = 67;
extern int32_t g_AtkId2ActId[kAtkIdNum];

void SNpcAtkToolInit();
// The action id of an attack id; -1 outside 0..66.
int32_t SNpcAttackId2ActId(int32_t id);
