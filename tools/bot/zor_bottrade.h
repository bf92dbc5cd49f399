// The test client's part of trading and viewing: the steps "trade ..." and "view ..." turned
// into calls of the world's trade and view gate functions, the family 13 move that puts an item
// into the trade offer or takes it out, and the reading of the server-to-client script calls
// that answer them ("ReqTrade", "StartTrade", "TradeDone", ...). Plain functions; safe from any
// thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/bot/zor_bot.h"
#include "tools/bot/zor_botproto.h"

namespace bot {

// World message 2: a script call to the client.
// Place kinds of the item list: the item box, the own trade offer and the partner's.
constexpr uint8_t kPlaceItemBox = 1;
constexpr uint8_t kPlaceTrade = 3;
constexpr uint8_t kPlaceTradeOpposite = 4;

// "trade invite ID" | "trade accept ID" | "trade refuse ID [REASON]" | "trade money N" |
// "trade lock" | "trade unlock" | "trade confirm" | "trade cancel" | "view item OWNER ITEM" |
// "view equip OWNER [MASK]": the call step of the gate function; false, with the reason in error,
// for another word or too few arguments.
bool ParseTradeStep(const std::string& word, const std::vector<std::string>& args, SStep& step,
                    std::string& error);
// The terminal's help lines of those steps.
const char* TradeStepHelp();

// A move of the item at (srcPlace, srcX) to (dstPlace, dstX), rows 0 (family 13, 11 bytes).
Bytes MovePlacePacket(uint8_t srcPlace, int16_t srcX, uint8_t dstPlace, int16_t dstX);

}  // namespace bot
