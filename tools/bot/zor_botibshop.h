// The test client's part of the cash shop and the welfare house: the steps "ib ..." and
// "welfare ..." turned into calls of the world's shop and welfare gate functions, and the
// readable text of the shop's answers (kind 0x85: the compressed catalogue page, the two
// markets' offer pages and the exact search). Plain functions; safe from any thread.
#pragma once

#include <string>
#include <vector>

#include "tools/bot/zor_bot.h"
#include "tools/bot/zor_botproto.h"

namespace bot {

// Whether the word begins one of these steps.
bool IsIBShopStep(const std::string& word);
// "ib search SHOP PAGE SIZE [NAME]" | "ib exact G D P L" | "ib buy RECORD N" |
// "ib gift RECORD N ROLE" | "ib market money|ib OPTION PAGE" | "ib sell money|ib OPTION PRICE" |
// "ib take money|ib OFFER" | "ib smelt" | "ib smeltgain N" | "welfare turn SLOT" |
// "welfare take SLOT" | "welfare itemdouble G D P L N" | "welfare diamonddouble AMOUNT": false,
// with the reason in error, for another word or a wrong number of arguments.
bool ParseIBShopStep(const std::string& word, const std::vector<std::string>& args, SStep& step,
                     std::string& error);
const char* IBShopStepHelp();

// The lines of a shop answer (its bytes from the kind byte on); "" when it is not one or is
// damaged.
std::string DescribeIBShop(const Bytes& body);

}  // namespace bot
