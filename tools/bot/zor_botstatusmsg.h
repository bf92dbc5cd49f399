// What the test client prints of the status effects the server shows on actors (messages 99
// to 103): a snapshot of an actor's effects, one added around or on the own body, one removed,
// and the remaining time or pile count of one changed. Plain functions; safe from any thread.
#pragma once

#include <cstdint>
#include <string>

#include "tools/bot/zor_botproto.h"

namespace bot {

// "" for a message that is not one of them.
std::string DescribeStatusMsg(const SServerMsg& msg, uint32_t self);

}  // namespace bot
