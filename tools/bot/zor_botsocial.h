// The test client's part of chat, mail and friends: the steps "say ...", "tell ...", "mail ..."
// and "friend ..." turned into the client's chat requests (family 18), mail requests (family 20)
// or calls of the gate's mail window and friend functions. Plain functions; safe from any thread.
#pragma once

#include <string>
#include <vector>

#include "tools/bot/zor_bot.h"
#include "tools/bot/zor_botproto.h"

namespace bot {

// "say ROOM TEXT..." | "tell NAME TEXT..." | "mail open" | "mail list [PAGE]" | "mail read ID" |
// "mail money" | "mail take INDEX" | "mail delete ID" | "mail return ID" |
// "mail send NAME MONEY PRICE IDS TITLE TEXT..." (IDS "-" or item ids joined by ","),
// "friend add|accept|refuse|remove|group|rename|ungroup|feel|prevent ...": a send
// step of the packet, or the call step of the gate; false, with the reason in error, for another
// word or too few arguments.
bool ParseSocialStep(const std::string& word, const std::vector<std::string>& args, SStep& step,
                     std::string& error);
// The terminal's help lines of those steps.
const char* SocialStepHelp();

Bytes RoomChatPacket(uint32_t room, const std::string& text);
Bytes PrivateChatPacket(const std::string& target, const std::string& text);
Bytes MailListPacket(uint8_t page);
Bytes MailIdPacket(uint8_t sub, uint32_t mailId);
Bytes MailTakePacket(int32_t index);
Bytes MailSendPacket(const std::string& receiver, const std::string& title, uint32_t money, uint32_t price,
                     const std::vector<uint32_t>& items, const std::string& text);

}  // namespace bot
