// The test client's reading of a game instance: the live score rank and percent (world messages
// 15 and 16), the game's result ("InstResult") and the gift round's calls ("BeginInsGift",
// "InsGift", "InsAcpGift", "EndInsGift"), folded from what the server sent. Plain functions;
// safe from any thread.
#pragma once

#include <cstdint>
#include <vector>

#include "map/zor_mapproto.h"
#include "tools/bot/zor_botproto.h"

namespace bot {

constexpr uint8_t kMsgScoreRank = kMapMsgScoreRank;
constexpr uint8_t kMsgScorePercent = kMapMsgScorePercent;

struct SBotGame {
    int32_t rank = -1, percent = -1;  // as last sent; -1 before any
    bool hasResult = false;
    uint32_t resultRole = 0, baseExp = 0, exp = 0;
    int32_t resultRank = 0, total = 0;
    uint32_t giftRounds = 0;  // "BeginInsGift" calls
    bool giftOffered = false;
    uint32_t giftRole = 0;
    int32_t giftItem[4] = {}, giftMoney = 0, giftExp = 0, giftColour = 0;
    bool giftAnswered = false, giftEnded = false;
};

// Folds one message into the game; false for a message that is none of the game's.
bool ReadGameMsg(const SServerMsg& msg, SBotGame& game);
SBotGame ReadGame(const std::vector<SServerMsg>& msgs);

}  // namespace bot
