// What the test client reads of the daily activities' messages: the treasure bowl (129: the own
// bowl's history, the bowls fed today), the recharge ranking (132: the own rank, the reward
// history, the purchase ranking) and the sign-in month (137). Plain functions; safe from any
// thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/bot/zor_botproto.h"

namespace bot {

constexpr uint8_t kMsgTreasureBowl = 129;
constexpr uint8_t kMsgRechargeRank = 132;
constexpr uint8_t kMsgSignin = 137;

// A sign-in month: the month, the flags and the sign-in times shown.
struct SSigninMonth {
    uint32_t month = 0;
    uint8_t refresh = 0, reward = 0;
    std::vector<uint32_t> times;  // the non-zero entries
};
// False for a message that is no sign-in month.
bool ReadSigninMonth(const SServerMsg& msg, SSigninMonth& out);

// The readable text of an activity message; "" for any other message.
std::string DescribeActivityMsg(const SServerMsg& msg);

}  // namespace bot
