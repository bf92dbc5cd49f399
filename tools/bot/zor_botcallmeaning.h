// What a person reads into the server's script calls that carry a state or a request for the
// player (trades, invitations): a short sentence naming the next step to type. Plain
// functions; safe from any thread.
#pragma once

#include <string>

#include "tools/bot/zor_botproto.h"

namespace bot {

// The sentence of a known call, its numbers ($0, $1...) and texts (@0, @1...) filled in; "" for
// a call without one or one that lacks the values its sentence names.
std::string CallMeaning(const SClientCall& call);

}  // namespace bot
