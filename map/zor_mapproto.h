// The maps' client messages: the id byte of each message the server sends about a map's
// ground objects, searches, flag trackers and game instance scores, then its fields,
// little-endian; with the sizes of the fixed ones. The center-world instance messages are in
// zor_instanceproto.h. Constants only.
#pragma once

#include <cstddef>
#include <cstdint>

// Ground objects: 124 an object seen (id, template, source actor, x, y, z, colour, mode and
// kind, the NUL-ended name), 125 an object gone (id, reason, parameter).
constexpr uint8_t kMsgObjAdd = 124;
constexpr uint8_t kMsgObjRmv = 125;
constexpr size_t kObjNameSize = 32;
constexpr size_t kObjAddMsgFixed = 25;  // message 124 without its name and NUL
constexpr size_t kObjRmvMsgSize = 10;
constexpr size_t kObjAddMsgMax = kObjAddMsgFixed + kObjNameSize;

// Searches of a map's teams and players: 128, the search, the page byte, the entries.
constexpr uint8_t kMapMsgSearchReply = 128;
constexpr uint8_t kMapSearchTeams = 7;
constexpr uint8_t kMapSearchPlayers = 9;

// A game instance's score: its rank and percent, or the percent alone.
constexpr uint8_t kMapMsgScoreRank = 15;
constexpr uint8_t kMapMsgScorePercent = 16;

// Texts of a battle's result.
constexpr uint32_t kWinnersText = 2475;
constexpr uint32_t kLosersText = 2476;

// Text to a member moved out of a recycled map.
constexpr uint32_t kRecycleMovedText = 2838;
