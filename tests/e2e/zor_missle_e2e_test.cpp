// A monster's missiles on the sample's channel map, watched by the test client over loopback: a
// script makes a wolf cast the sample's Arrow Volley at a bot's body. The bot sees the launch
// ('8'), then the arrows' hits on its life ('H' 1 and the hurt reaction 'H' 2) and their
// removal ('_'); a bot that arrives while the arrows fly gets their full state ('\').
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/zor_testfile.h"
#include "tools/bot/zor_bot.h"
#include "tools/bot/zor_botmissle.h"
#include "tools/bot/zor_botskill.h"
#include "zor_botplayers.h"

namespace {

constexpr int kVolley = 2;
constexpr uint8_t kDamageDetail = 1;
constexpr uint8_t kDamageHurt = 2;
constexpr uint8_t kLaunchOwn = 2;

// A test-only gate function in the server's copy of the sample: a wolf of a camp hostile to the
// caller's body appears the distance beside it (along +y) and casts the volley toward it (along
// -y) at once.
constexpr const char* kTestGate = R"(
function C2SGate.E2EVolley(player, dist)
    local body = player:GetNpc()
    local wolf = NpcSet:CreateNpcAtPos(body, 11, 5, body:GetPosX(), body:GetPosY() + dist, body:GetPosZ(), 0)
    wolf:SetCamp(1)
    body:SetCamp(2)
    wolf:GetSkillList():AddSkill(2, 2)
    wolf:GetSkillList():FindSkill(2):Cast(wolf:GetIndex(), -2, 49152, 0, -1, -1, 0, -1)
end
)";

// The sample's arrow in the server's copy made slow and long-lived, so that a second bot can
// log in while it flies: 200 units a second for 20 seconds.
const std::pair<size_t, const char*> kSlowArrow[] = {{4, "200"}, {9, "20000"}};

std::string SlowArrow(const std::string& table) {
    const size_t at = table.find("\r\n1\tarrow\t") + 2;
    const size_t end = table.find("\r\n", at);
    std::vector<std::string> cells(1);
    for (size_t i = at; i < end; ++i) {
        if (table[i] == '\t')
            cells.emplace_back();
        else
            cells.back().push_back(table[i]);
    }
    for (const auto& [column, value] : kSlowArrow) cells.at(column) = value;
    std::string row;
    for (size_t i = 0; i < cells.size(); ++i) row += (i == 0 ? "" : "\t") + cells[i];
    return table.substr(0, at) + row + table.substr(end);
}

class MissleE2E : public e2e::SBotTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(run.AddGate(kTestGate));
        const std::string table = run.Path("settings/skill/missletemplate.txt");
        zortest::WriteFile(table, SlowArrow(zortest::ReadFile(table)));
    }
};

TEST_F(MissleE2E, AWolfsVolleyIsSeenLaunchedHittingAndGone) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run);
    bot::SBot& a = players.New(e2e::Unique("ma"));
    ASSERT_TRUE(players.Enter(a, e2e::Unique("mr"))) << a.Error();

    // The wolf stands beyond the volley's own attack radius (1600), so only its arrows reach
    // the bot.
    ASSERT_TRUE(players.Run(a, "call E2EVolley 2000")) << a.Error();
    const auto launched = [&] {
        return e2e::Got<bot::SMissleLaunchMsg>(a, bot::ReadMissleLaunch, [](const bot::SMissleLaunchMsg& m) {
            return m.kind == bot::kMsgMissleLaunch && m.skillId == kVolley && m.p[0] == -2 &&
                   m.launchKind == kLaunchOwn && m.seed != 0;
        });
    };
    ASSERT_TRUE(players.Until(launched));

    bot::SBot& b = players.New(e2e::Unique("mb"));
    ASSERT_TRUE(players.Enter(b, e2e::Unique("ms"))) << b.Error();
    std::set<uint32_t> flying;
    const auto shown = [&] {
        for (const bot::SServerMsg& m : b.Received()) {
            bot::SMissleMsg v;
            if (bot::ReadMissle(m, v) && v.kind == bot::kMsgMissleAll && v.skillId == kVolley)
                flying.insert(v.missleId);
        }
        return !flying.empty();
    };
    EXPECT_TRUE(players.Until(shown)) << "the arrows' full state to a newcomer";

    const uint32_t self = a.SelfId();
    const auto hurt = [&] {
        bool life = false, reaction = false;
        for (const bot::SServerMsg& m : a.Received()) {
            bot::SDamageMsg d;
            if (!bot::ReadDamage(m, d) || d.sourceKind != 2) continue;
            // A detail's entry carries the change of the victim's life: negative, it fell.
            if (d.kind == kDamageDetail && d.victimId == self)
                for (const bot::SDamageEntry& e : d.entries) life = life || e.life < 0;
            if (d.kind == kDamageHurt) reaction = reaction || d.victimId == self;
        }
        return life && reaction;
    };
    EXPECT_TRUE(players.Until(hurt)) << "the arrows' hits on the bot's life";
    const auto removed = [&] {
        return e2e::Got<bot::SMissleMsg>(a, bot::ReadMissle, [&](const bot::SMissleMsg& m) {
            return m.kind == bot::kMsgMissleRmv && (flying.empty() || flying.count(m.missleId) != 0);
        });
    };
    EXPECT_TRUE(players.Until(removed)) << "an arrow that hit is removed";
}

}  // namespace
