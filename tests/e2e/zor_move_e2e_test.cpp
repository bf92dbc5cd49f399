// Two players on the sample's channel map, played by the test client over loopback: one runs,
// jumps, turns the jump in the air and dodges; the other sees each move as its message and
// finds the runner where its run ended.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "tools/bot/zor_bot.h"
#include "tools/bot/zor_botmove.h"
#include "tools/bot/zor_botproto.h"
#include "zor_botplayers.h"

namespace {

constexpr int32_t kStartY = 6000;
constexpr int32_t kRunToX = 6800;
// The ground walk over the sample floor's 128-unit bricks may end a run a unit short of its goal.
constexpr int32_t kRunEndSlack = 1;

class MoveE2E : public e2e::SBotTest {
protected:
    // The movement messages about the actor that b received, in order of arrival.
    static std::vector<bot::SMoveMsg> MovesOf(const bot::SBot& b, uint32_t actor) {
        std::vector<bot::SMoveMsg> out;
        for (const bot::SServerMsg& m : b.Received()) {
            bot::SMoveMsg move;
            if (bot::ReadMoveMsg(m, move) && move.actorId == actor) out.push_back(move);
        }
        return out;
    }
};

TEST_F(MoveE2E, ARunnersJumpsAndDodgesReachThePlayerAround) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run);
    bot::SBot& a = players.New(e2e::Unique("va"));
    bot::SBot& b = players.New(e2e::Unique("vb"));
    ASSERT_TRUE(players.Enter(a, e2e::Unique("wa"))) << a.Error();
    ASSERT_TRUE(players.Enter(b, e2e::Unique("wb"))) << b.Error();
    ASSERT_TRUE(players.Until([&] { return b.Sees(a.SelfId()); }));

    // A body that has just come onto a map does not run until the world has set it ready: a
    // refused run is sent again.
    ASSERT_TRUE(players.SetOff(a, kRunToX, kStartY)) << a.Error();
    EXPECT_TRUE(players.AskWhere(a, [&] { return std::abs(a.PosX() - kRunToX) <= kRunEndSlack; }))
        << a.PosX();
    EXPECT_EQ(a.PosY(), kStartY);
    const int32_t endX = a.PosX();
    ASSERT_TRUE(players.Run(a, "jump 0;wait 300;steer 16384;wait 1000;dodge 0 0;wait 800")) << a.Error();

    // b asks where the runner stands now: where its run ended.
    ASSERT_TRUE(b.SendRaw(bot::PosReqPacket(a.SelfId())));
    int32_t seenX = 0, seenY = 0;
    ASSERT_TRUE(players.Until([&] {
        for (const bot::SServerMsg& m : b.Received()) {
            if (m.code != bot::kMsgPosAnswer || bot::ActorIdOf(m) != a.SelfId() || m.body.size() < 17)
                continue;
            std::memcpy(&seenX, m.body.data() + 5, 4);
            std::memcpy(&seenY, m.body.data() + 9, 4);
            return true;
        }
        return false;
    }));
    EXPECT_EQ(seenX, endX);
    EXPECT_EQ(seenY, kStartY);

    std::set<uint8_t> kinds;
    for (const bot::SMoveMsg& m : MovesOf(b, a.SelfId())) {
        kinds.insert(m.kind);
        if (m.kind == bot::kMsgRunFull || m.kind == bot::kMsgRunShort) {
            EXPECT_EQ(m.dest[0], kRunToX);
            EXPECT_EQ(m.dest[1], kStartY);
        }
        if (m.kind == bot::kMsgJumpStart) {
            EXPECT_EQ(m.level, 1);
        }
        if (m.kind == bot::kMsgJumpDir) {
            EXPECT_GT(m.vel[1], 0) << "turned toward 16384";
        }
        if (m.kind == bot::kMsgDodge) {
            EXPECT_EQ(m.dir, 0);
            EXPECT_EQ(m.flags, 0);
            EXPECT_EQ(m.chained, 0);
        }
    }
    EXPECT_TRUE(kinds.count(bot::kMsgRunFull) != 0 || kinds.count(bot::kMsgRunShort) != 0);
    EXPECT_EQ(kinds.count(bot::kMsgJumpStart), 1u);
    EXPECT_EQ(kinds.count(bot::kMsgJumpDir), 1u);
    EXPECT_EQ(kinds.count(bot::kMsgDodge), 1u);
    EXPECT_TRUE(a.InWorld() && a.Connected());
}

}  // namespace
