// The test client's part of shops, stalls and throwing: the steps "shop ...", "stall ..." and
// "throw ID" turned into calls of the world's shop and stall gate functions and the family 16
// throw request. Plain functions; safe from any thread.
#pragma once

#include <string>
#include <vector>

#include "tools/bot/zor_bot.h"
#include "tools/bot/zor_botproto.h"

namespace bot {

// Whether the word begins one of these steps.
bool IsStallStep(const std::string& word);
// "shop open SHOP" | "shop buy ROW N" | "shop sell ID N" | "shop buyback ID N" | "shop repair ID" |
// "stall open SECONDS" | "stall close" | "stall view OWNER" | "stall extend SECONDS" |
// "stall add ID PRICE" | "stall rmv ID" | "stall addpet ID PRICE" | "stall rmvpet ID" |
// "stall buy ID N" | "stall buypet ID" | "stall name TEXT" | "stall intro TEXT" |
// "stall chat TEXT" | "throw ID": false, with the reason in error, for another word or a wrong
// number of arguments. The texts of name, intro and chat go as one text, numbers or not.
bool ParseStallStep(const std::string& word, const std::vector<std::string>& args, SStep& step,
                    std::string& error);
const char* StallStepHelp();

// The NPC shop's messages: the rows of an opened shop as the client's shop tables give them,
// priced with the fixes the server sent and marked when sold out ('u'), and a row's refresh
// ('v'); "" for a message that cannot be read.
std::string DescribeShopMsg(const SServerMsg& msg);

// The throw request of a held item (family 16, 5 bytes).
Bytes ThrowPacket(uint32_t itemId);

}  // namespace bot
