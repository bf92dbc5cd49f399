// The world battle race module passes battle ranking pages from the center and from the database
// to the asking player's battle record, and drops what is not for a player on this world; a
// season's scores reach every player of the world.
#include "center/zor_battleracemgr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "player/tests/zor_playerworld.h"
#include "player/zor_player.h"
#include "server/tests/zor_coretest.h"
#include "server/zor_centershrdata.h"
#include "tests/support/zor_fakeresult.h"

namespace {

constexpr uint32_t kId = 77;

// One connected player on a test world. The tests only ask whether a message reached that player's
// link, not what it holds.
class BattleRaceMgrTest : public playertest::PlayerWorld {
protected:
    void SetUp() override {
        PlayerWorld::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(SGetBattleRaceMgr(), nullptr);
        m_Player = Enter(*SGetPlayerSet(), kId, "racer", &m_Link);
        ASSERT_NE(m_Player, nullptr);
        // Drops what entering the world sent, so the first check sees only the module's own
        // output.
        Sent();
    }
    // Flushes the player's channel: whether anything went to the client since the last call.
    bool Sent() {
        // Messages are held back in the channel's buffer, so without this flush a sent page would
        // look like none.
        m_Player->GetMessager().FlushNagleBuff();
        const bool any = !m_Link.sent.empty();
        m_Link.sent.clear();
        return any;
    }
    // A center message of the module: sub id, player id, list kind, then an empty page.
    static std::vector<uint8_t> CenterMsg(uint8_t sub, uint32_t id, uint8_t kind, size_t length = 10) {
        // Bytes 2 to 5 hold the player id and byte 7 the list kind. The length checks allow
        // messages cut off before a field: 5 bytes lack a whole id, 7 bytes lack the kind.
        std::vector<uint8_t> msg(length, 0);
        msg[0] = 17;
        if (length > 1) msg[1] = sub;
        if (length >= 6) std::memcpy(&msg[2], &id, 4);
        if (length > 7) msg[7] = kind;
        return msg;
    }

    coretest::SConnectionDouble m_Link;
    SPlayer* m_Player = nullptr;
};

TEST_F(BattleRaceMgrTest, CenterPagesOfTheBattleRankingReachThePlayer) {
    const struct {
        const char* why;
        std::vector<uint8_t> msg;
        bool sent;
    } cases[] = {
        {"a battle ranking page", CenterMsg(0, kId, 1), true},
        {"a qualifying page goes to the client", CenterMsg(0, kId, 0), true},
        {"a list kind of neither", CenterMsg(0, kId, 2), false},
        {"a player not on this world", CenterMsg(0, kId + 1, 1), false},
        {"sub id 4 is not known", CenterMsg(4, kId, 1), false},
        {"shorter than its head", CenterMsg(0, kId, 1, 5), false},
        {"no list kind", CenterMsg(0, kId, 1, 7), false},
    };
    for (const auto& c : cases) {
        SGetBattleRaceMgr()->ProcessCenterMsg(c.msg.data(), int32_t(c.msg.size()));
        EXPECT_EQ(Sent(), c.sent) << c.why;
    }
}

TEST_F(BattleRaceMgrTest, DatabasePagesReachThePlayerUnlessTheyFailed) {
    // Byte 12, the sub id and the player id make 6 bytes. A shorter length cuts into the id, so
    // the asking player can no longer be read.
    auto context = [](uint8_t sub, uint32_t id, size_t length = 6) {
        std::string c(6, '\0');
        c[0] = 12;
        c[1] = char(sub);
        std::memcpy(&c[2], &id, 4);
        return c.substr(0, length);
    };
    const struct {
        const char* why;
        std::string context;
        int32_t exeCode, retCode;
        bool sent;
    } cases[] = {
        {"a battle ranking page", context(2, kId), 0, 1, true},
        {"an execution error", context(2, kId), 1, 1, false},
        {"return code -1", context(2, kId), 0, -1, false},
        {"a context of 5 bytes", context(2, kId, 5), 0, 1, false},
        {"a player not on this world", context(2, kId + 1), 0, 1, false},
        {"a sub id of none", context(3, kId), 0, 1, false},
    };
    for (const auto& c : cases) {
        playertest::SFakeResult result;
        // The same good row serves all cases, so only the context and the two codes decide whether
        // a page goes out.
        result.rows = {{"u", "racer", "1", "30", "0", "0", "500", "0", "1"}};
        result.context = c.context;
        result.exeCode = c.exeCode;
        result.retCode = c.retCode;
        SGetBattleRaceMgr()->ProcessDbRet(&result);
        EXPECT_EQ(Sent(), c.sent) << c.why;
    }
}

TEST_F(BattleRaceMgrTest, ASeasonsScoresReachEveryPlayer) {
    coretest::SConnectionDouble other;
    SPlayer* second = Enter(*SGetPlayerSet(), kId + 1, "second", &other);
    ASSERT_NE(second, nullptr);
    // The value 321 in global slot 1 is what the second call must copy into each player's task
    // value.
    SChgGlobalTaskShrData(1, 321);
    // With 0 and 0 the points go to the score slot only. The cross score stays 0 and the client
    // hears nothing.
    SGetBattleRaceMgr()->ArrangeBattleRank(700, 0, 0);
    for (SPlayer* p : {m_Player, second}) {
        EXPECT_EQ(p->GetRankAgent().GetScore(SPlayerBattleMan::kScoreSlot), 700);
        EXPECT_EQ(p->GetBattleMan().GetCrossScore(), 0);
    }
    EXPECT_FALSE(Sent());
    // With 1 and 1 the points go to the cross score instead, the 700 stays, and each player is
    // stamped with 321.
    SGetBattleRaceMgr()->ArrangeBattleRank(1000, 1, 1);
    for (SPlayer* p : {m_Player, second}) {
        EXPECT_EQ(p->GetRankAgent().GetScore(SPlayerBattleMan::kScoreSlot), 700);
        EXPECT_EQ(p->GetBattleMan().GetCrossScore(), 1000);
        EXPECT_EQ(p->GetTask().GetTaskVal(SPlayerBattleMan::kCrossStampTask), 321);
    }
    EXPECT_TRUE(Sent()) << "the season change";
    // The global slot outlives the players of this test, so it is put back to 0 for whatever runs
    // next.
    SChgGlobalTaskShrData(1, 0);
}

}  // namespace
