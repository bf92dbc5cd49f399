// The test client's game reading: the live rank and percent, the result and the gift round as
// the server's own packers write them, and messages of other shapes left alone.
#include "tools/bot/zor_botgame.h"

#include <gtest/gtest.h>

#include "script/zor_scriptvalpacker.h"
#include "server/zor_scriptrpc.h"

namespace {

// A message as the client decodes the server's packet of it alone.
bot::SServerMsg World(const bot::Bytes& body) {
    return bot::Decode(body.data(), uint32_t(body.size()), nullptr).front();
}

// A server-to-client call of unsigned values, as the server packs it.
bot::SServerMsg Call(const char* name, std::initializer_list<uint32_t> values) {
    uint8_t buf[512];
    const int32_t header = SS2CRPCPackHeader(name, buf, sizeof buf);
    SScriptValPacker packer(buf + header, int(sizeof buf) - header);
    for (uint32_t v : values) packer.PushVal(v);
    return World(bot::Bytes(buf, buf + header + packer.GetPackedSize()));
}

TEST(BotGame, FoldsTheScoreTheResultAndTheGiftRound) {
    const std::vector<bot::SServerMsg> msgs = {
        World({15, 1, 50}),
        World({16, 75}),
        Call("InstResult", {9, 1000, 1296, 1, 300, 20, 0, 0, 0, 0}),
        Call("BeginInsGift", {}),
        Call("InsGift", {9, 1, 1, 1, 1, 100, 500, 0, 2, 1}),
        Call("InsAcpGift", {9}),
        Call("EndInsGift", {}),
    };
    const bot::SBotGame game = bot::ReadGame(msgs);
    EXPECT_EQ(game.rank, 1);
    EXPECT_EQ(game.percent, 75);
    EXPECT_TRUE(game.hasResult);
    EXPECT_EQ(game.exp, 1296u);
    EXPECT_EQ(game.total, 300);
    EXPECT_EQ(game.giftRounds, 1u);
    EXPECT_TRUE(game.giftOffered && game.giftAnswered && game.giftEnded);
    EXPECT_EQ(game.giftRole, 9u);
    EXPECT_EQ(game.giftExp, 500);
    EXPECT_EQ(game.giftColour, 2);
}

TEST(BotGame, LeavesOtherAndCutMessagesAlone) {
    bot::SBotGame game;
    EXPECT_FALSE(bot::ReadGameMsg(World({15, 1}), game)) << "a cut rank message";
    EXPECT_FALSE(bot::ReadGameMsg(Call("ShowGSC", {3}), game));
    EXPECT_FALSE(bot::ReadGameMsg(bot::SServerMsg{}, game));
    EXPECT_EQ(game.rank, -1);
    EXPECT_FALSE(game.hasResult);
}

}  // namespace
