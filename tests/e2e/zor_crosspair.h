// A war server (900) and its one game server (1) on two runs of the sample: the settings that
// link them, and the log database's system log rows that show the link.
#pragma once

#include <cstdint>
#include <string>

#include "zor_serverrun.h"

namespace e2e {

// Writes both start-up files: the game server's link to the war server's gate, the war server's
// node for the game server in its slot (the slots before it name servers that never connect). The node's
// databases are the private ones. Tests that count the link's log lines of a slot run their pairs on slots of
// their own.
void SetCrossPair(SServerRun& war, SServerRun& game, int slot);
// Rows of the log database's system log whose text matches pattern; -1 when the query fails.
int SystemLogRows(const std::string& pattern);
// Waits until at least that many rows match, at most ms.
bool WaitForRows(const std::string& pattern, int atLeast, uint32_t ms);

}  // namespace e2e
