/*
 * Folds server messages one by one into a running SBotGame, from two short raw messages and a few
 * script calls matched by name. Fields a message does not carry keep their earlier values, and a
 * message that matches nothing returns false.
 */
#include "tools/bot/zor_botgame.h"

#include <string>

namespace bot {

bool ReadGameMsg(const SServerMsg& msg, SBotGame& game) {
    if (msg.kind != SMsgKind::kWorld || msg.body.empty()) return false;
    const Bytes& b = msg.body;
    // Byte 0 selects the message; with any other length it falls through to the script call
    // reading.
    if (b[0] == kMsgScoreRank && b.size() == 3) {
        game.rank = b[1];
        game.percent = b[2];
        return true;
    }
    if (b[0] == kMsgScorePercent && b.size() == 2) {
        game.percent = b[1];
        return true;
    }
    SClientCall call;
    if (!ReadClientCall(msg, call)) return false;
    const std::vector<double>& v = call.values;
    if (call.name == "InstResult" && v.size() >= 5) {
        game.hasResult = true;
        game.resultRole = uint32_t(v[0]);
        game.baseExp = uint32_t(v[1]);
        game.exp = uint32_t(v[2]);
        game.resultRank = int32_t(v[3]);
        game.total = int32_t(v[4]);
    } else if (call.name == "BeginInsGift") {
        ++game.giftRounds;
        // Only the flags are cleared, so the previous offer's values remain until the next
        // InsGift.
        game.giftOffered = game.giftAnswered = game.giftEnded = false;
    } else if (call.name == "InsGift" && v.size() >= 9) {
        game.giftOffered = true;
        game.giftRole = uint32_t(v[0]);
        // Values 1 to 4 are the items; value 7 is skipped.
        for (int i = 0; i < 4; ++i) game.giftItem[i] = int32_t(v[size_t(1 + i)]);
        game.giftMoney = int32_t(v[5]);
        game.giftExp = int32_t(v[6]);
        game.giftColour = int32_t(v[8]);
    } else if (call.name == "InsAcpGift") {
        game.giftAnswered = true;
    } else if (call.name == "EndInsGift") {
        game.giftEnded = true;
    } else {
        return false;
    }
    return true;
}

SBotGame ReadGame(const std::vector<SServerMsg>& msgs) {
    SBotGame game;
    for (const SServerMsg& msg : msgs) ReadGameMsg(msg, game);
    return game;
}

}  // namespace bot
