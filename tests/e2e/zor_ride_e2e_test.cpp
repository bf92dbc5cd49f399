// A mount from a whistle, played by the test client on the sample: the bot earns the Whistle's
// price (the elder's first task and the wolves' money), buys it at the smith's shop and uses it,
// gets the whole mount ('R') and sees it become the active one ("RideActive"); riding it raises
// the body's run speed by the mount's speed / 100 in the body's attribute sync and getting off
// takes exactly that off; feeding it answers "OnRideFeed". After a relog and after the server
// was stopped and started again the same mount (its unique id, from the database) is active.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "actor/zor_actorproto.h"
#include "pet/zor_rideproto.h"
#include "runtime/zor_bytecodec.h"
#include "tests/support/zor_testfile.h"
#include "tools/bot/zor_bot.h"
#include "zor_botearn.h"
#include "zor_botplayers.h"

namespace {

constexpr int32_t kWhistleGenre = 1, kWhistleDetail = 7;
constexpr uint8_t kRunSpeed = 2;    // the body's compound attribute of the run speed
constexpr int32_t kSpeedBonus = 2;  // the Brown Horse's speed 200 at level 5, / 100

constexpr int kWhistleRow = 7;  // the Whistle's row of the smith's shop 1, for 50 money
constexpr int kHayRow = 8;      // the Hay's (the mount's food), for 10

// The money the bot earns as a player: the Whistle's 50, a Hay's 10 and the first feeding's 10.
constexpr int32_t kWhistleAndFeed = 50 + 10 + 10;

class RideE2E : public e2e::SBotTest {
protected:
    static std::vector<bot::Bytes> Wholes(const bot::SBot& b) {
        std::vector<bot::Bytes> out;
        for (const bot::SServerMsg& m : b.Received()) {
            if (m.code == ride_msg_whole && m.body.size() == kRideMsgWholeSize) out.push_back(m.body);
        }
        return out;
    }
    static uint32_t RideId(const bot::Bytes& whole) {
        return SByteReader(whole.data(), whole.size()).At<uint32_t>(ride_whole_id);
    }
    // Whether "RideActive" named the mount.
    static bool Active(const bot::SBot& b, uint32_t ride) {
        for (const bot::SClientCall& c : e2e::CallsOf(b, "RideActive")) {
            if (c.values.size() == 1 && c.values[0] == ride) return true;
        }
        return false;
    }
    // The current run speed values of the body's compound syncs, in order.
    static std::vector<int32_t> RunSpeeds(const bot::SBot& b) {
        std::vector<int32_t> out;
        for (const bot::SServerMsg& m : b.Received()) {
            SByteReader r(m.body.data(), m.body.size());
            if (m.code != kNpcMsgCompound || r.At<uint32_t>(1) != b.SelfId()) continue;
            for (size_t at = 5; at + 2 <= m.body.size();) {
                const uint8_t id = r.At<uint8_t>(at), mask = r.At<uint8_t>(at + 1);
                at += 2;
                for (uint32_t k = 0; k < 4; ++k) {
                    if ((mask & (1u << k)) == 0) continue;
                    if (id == kRunSpeed && k == 3) out.push_back(r.At<int32_t>(at));
                    at += 4;
                }
            }
        }
        return out;
    }
    // The saved mount's unique id and the record's active index (low byte), from the database.
    static std::vector<std::string> Saved(const std::string& role) {
        const auto rows = e2e::Query(
            "SELECT SUBSTRING(data, 98, 49), ORD(SUBSTRING(data, 3, 1)), ORD(SUBSTRING(data, 7, 1)) "
            "FROM role_data WHERE role_name = '" +
            role + "' AND data_name = 'Ride'");
        return rows.empty() ? std::vector<std::string>{} : rows[0];
    }
    // After a login: the Brown Horse is back and active.
    static void ExpectBack(e2e::SPlayers& players, bot::SBot& b) {
        ASSERT_TRUE(players.Until([&] { return !Wholes(b).empty(); }));
        const bot::Bytes whole = Wholes(b).front();
        EXPECT_EQ(SByteReader(whole.data(), whole.size()).At<uint16_t>(ride_whole_template), 1u);
        EXPECT_TRUE(players.Until([&] { return Active(b, RideId(whole)); })) << "active again";
    }
};

TEST_F(RideE2E, AWhistledMountIsRiddenFedAndKeptOverARelogAndARestart) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    const std::string account = e2e::Unique("ra"), role = e2e::Unique("rr");
    std::string uuid;
    e2e::SPlayers players(run);
    bot::SBot& a = players.New(account);
    ASSERT_TRUE(players.Enter(a, role)) << a.Error();
    ASSERT_TRUE(e2e::EarnMoney(players, a, kWhistleAndFeed));
    ASSERT_TRUE(players.Run(a, "shop open 1;shop buy " + std::to_string(kWhistleRow) + " 1;shop buy " + std::to_string(kHayRow) + " 1"))
        << a.Error();
    ASSERT_TRUE(players.UseHeld(a, [](const bot::SHeldItem& item) {
        return item.genre == kWhistleGenre && item.detail == kWhistleDetail;
    })) << a.Error();
    ASSERT_TRUE(players.Until([&] { return !Wholes(a).empty(); }));
    const uint32_t ride = RideId(Wholes(a).front());
    ASSERT_TRUE(players.Until([&] { return Active(a, ride); })) << "the first mount is active";

    const size_t before = RunSpeeds(a).size();
    ASSERT_TRUE(players.Run(a, "call RideSummon 1")) << a.Error();
    ASSERT_TRUE(players.Until([&] { return RunSpeeds(a).size() > before; }));
    const int32_t riding = RunSpeeds(a).back();
    ASSERT_TRUE(players.Run(a, "call RideSummon 0")) << a.Error();
    ASSERT_TRUE(players.Until([&] { return RunSpeeds(a).size() > before + 1; }));
    EXPECT_EQ(riding - RunSpeeds(a).back(), kSpeedBonus) << "speed 200 / 100";

    ASSERT_TRUE(players.Run(a, "call RideFeed")) << a.Error();
    ASSERT_TRUE(players.Until([&] { return !e2e::CallsOf(a, "OnRideFeed").empty(); }));
    EXPECT_EQ(e2e::CallsOf(a, "OnRideFeed").front().values, std::vector<double>{1})
        << "row 0 always succeeds";
    RelogAndRestart(players, a, account, role, [&](e2e::SPlayers& back, bot::SBot& b) {
        ExpectBack(back, b);
        const std::vector<std::string> saved = Saved(role);
        ASSERT_EQ(saved.size(), 3u);
        if (!uuid.empty()) {
            EXPECT_EQ(saved[0], uuid) << "the same unique id";
            return;
        }
        uuid = saved[0];
        EXPECT_EQ(uuid.size(), 49u);
        EXPECT_EQ(saved[1], "0") << "the first record is the active one";
        EXPECT_EQ(saved[2], "1") << "one mount";
    });
}

}  // namespace
