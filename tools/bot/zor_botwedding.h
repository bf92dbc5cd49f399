// The test client's part of marriage, houses, the auction and questions to the game masters: the
// steps "wed ...", "house ...", "gmq ..." turned into calls of the world's gate functions and
// "auc ..." into the client's auction requests (family 21). Plain functions; safe from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/bot/zor_bot.h"
#include "tools/bot/zor_botproto.h"

namespace bot {

constexpr uint8_t kFamilyAuction = 21;

// True for the words of these steps.
bool IsWeddingStep(const std::string& word);
// "wed engage" | "wed accept 0|1" | "wed type N" | "wed close" | "wed start N" |
// "wed gift push|pop ID" | "wed gift clear" | "wed gift send MONEY TEXT..." | "wed divorce" |
// "wed keep" | "house up KIND" | "house clearcd" | "house name TEXT..." | "house sign TEXT..." |
// "gmq ask TYPE TEXT..." | "gmq page N" | "gmq rate ID ASSESSMENT" | "auc search PAGE" |
// "auc sell ITEM START BUYOUT HOURS" | "auc buy SALE PRICE" | "auc bid SALE PRICE" |
// "auc cancel SALE": the call or send step; false, with the reason in error, for another word or
// too few arguments.
bool ParseWeddingStep(const std::string& word, const std::vector<std::string>& args, SStep& step,
                      std::string& error);
const char* WeddingStepHelp();

Bytes AucSearchPacket(int16_t page);
Bytes AucSellPacket(uint32_t item, int32_t start, uint32_t buyout, int32_t hours);
Bytes AucPairPacket(uint8_t sub, uint32_t a, uint32_t b);
Bytes AucCancelPacket(uint32_t sale);
// A require of count items of the template (genre, detail, particular, level) at price each.
Bytes AucRequirePacket(const int32_t tpl[4], int32_t price, uint8_t count, int32_t hours);

}  // namespace bot
