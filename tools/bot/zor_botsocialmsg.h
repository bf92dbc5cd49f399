// What the test client prints of the social families the server sends: chat and system
// messages (126, their texts from the string resources), team state (128), friend lists
// (129), mail (130) and the auction's search pages (131). Each returns "" for a message it cannot read (a short body, an
// unknown sub-id), which the caller prints as undecodable. Plain functions over the message's
// bytes; safe from any thread once the bot's data is loaded.
#pragma once

#include <cstdint>
#include <string>

#include "tools/bot/zor_botproto.h"

namespace bot {

std::string DescribeChatMsg(const SServerMsg& msg, uint32_t self);
std::string DescribeTeamMsg(const SServerMsg& msg, uint32_t self);
std::string DescribeFriendMsg(const SServerMsg& msg, uint32_t self);
std::string DescribeMailMsg(const SServerMsg& msg, uint32_t self);
std::string DescribeAucMsg(const SServerMsg& msg, uint32_t self);
// The text of a string id filled with its arguments, or "message ID" when the resources have
// no text for it (with the arguments that came).
std::string ResText(uint32_t id, std::initializer_list<std::string> args);

}  // namespace bot
