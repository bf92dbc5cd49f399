// What the test client prints of the smaller messages about the own role and what it sees:
// dialogues, delayed actions, prayer, achievements, titles, shortcuts and gift activities, map
// flags, item views, item group cooldowns, places emptied, stall goods, casts and missiles.
// Each returns "" for a message it cannot read. Plain functions; safe from any thread once the
// bot's data is loaded.
#pragma once

#include <cstdint>
#include <string>

#include "tools/bot/zor_botproto.h"

namespace bot {

std::string DescribePlayerMsg(const SServerMsg& msg, uint32_t self);
std::string DescribeStallMsg(const SServerMsg& msg, uint32_t self);
std::string DescribeFightMsg(const SServerMsg& msg, uint32_t self);
// "Name (g/d/p)" of a 481-byte item record, "an item (g/d/p)" without a name.
std::string RecordItem(const uint8_t* record, size_t size);

}  // namespace bot
