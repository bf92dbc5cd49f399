// Team messages of the world: the team strings of the string resources (index 0 to 44) filled
// with their arguments, and the fixed values by-id team messages carry. Any world thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

// Team messages are system messages of this type, shown this long by id.
constexpr int32_t kTeamMsgType = 9;
constexpr uint32_t kTeamMsgShowMs = 2000;
// Room for a filled team string.
constexpr size_t kTeamTextRoom = 1024;

// The team string of that index with each "%s" or "%d" in turn replaced by the next argument
// (the format's own characters are never read as a format); an empty text for an unknown index.
void FillTeamText(char* out, size_t room, uint32_t index, std::initializer_list<const char*> args);
// The string id of a team string; 0 for an unknown index.
uint32_t SStringResTeamID(uint32_t index);
