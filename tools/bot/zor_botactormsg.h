// The actors' running messages as the test client reads them: runs and walks with their
// destination, stops, forced moves, jumps, knock-backs, revivals, level-ups, life and mana, and
// the attribute, look and direction updates. ReadActorMove gives the place a message moves an
// actor to, for the client's view of who stands where. Plain functions; safe from any thread.
#pragma once

#include <cstdint>
#include <string>

#include "tools/bot/zor_botproto.h"

namespace bot {

// "" for a message that cannot be read.
std::string DescribeActorMsg(const SServerMsg& msg, uint32_t self);
// The actor and the place a run, walk, forced move, jump or knock-back takes it to; false for
// another message or a short one.
bool ReadActorMove(const SServerMsg& msg, uint32_t& id, int32_t& x, int32_t& y);
// The own body's life and mana from message 32; false for another message or a short one.
bool ReadLifeMana(const SServerMsg& msg, uint32_t& id, int32_t& life, int32_t& mana);

}  // namespace bot
