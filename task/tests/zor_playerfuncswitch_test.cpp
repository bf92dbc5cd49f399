// The function switches a player's client is told of: the "FuncSwitch" table a record sends as
// it enters the game, and the "NtyFuncEnable" notices that the world's "GM:FuncSwitchEnable"
// (the center's call to every world when a switch changes) sends to each player.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "player/tests/zor_loadedplayer.h"
#include "player/tests/zor_periphworld.h"
#include "server/zor_centershrdata.h"
#include "server/zor_scriptapi.h"
#include "social/zor_worldgmcmd.h"
#include "tests/support/zor_cfgtestutil.h"
#include "tests/support/zor_testfile.h"

namespace {

using Pairs = std::vector<std::pair<int, uint32_t>>;

// The bytes of "FuncSwitch" with a table of the pairs.
std::string FuncSwitchCall(const Pairs& pairs) {
    char buf[4096];
    const int32_t header = SS2CRPCPackHeader("FuncSwitch", buf, sizeof buf);
    SScriptValPacker packer(buf + header, static_cast<int>(sizeof buf) - header);
    packer.BeginPushTable();
    for (const auto& [key, on] : pairs) packer.PushVal(key) && packer.PushVal(on);
    packer.EndPushTable();
    return std::string(buf, static_cast<size_t>(header + packer.GetPackedSize()));
}

// The messages of a name among what a client got.
std::vector<std::string> CallsNamed(const std::vector<std::string>& sent, const std::string& name) {
    const std::string header = playertest::ClientCall(name.c_str());
    std::vector<std::string> out;
    for (const std::string& m : sent)
        if (m.compare(0, header.size(), header) == 0) out.push_back(m);
    return out;
}

class PlayerFuncSwitchTest : public playertest::LoadedPlayerWorld {
protected:
    void SetUp() override {
        if (!m_Rows.empty()) {
            std::vector<std::vector<std::string>> rows = {
                {"funcswitch_id", "funcswitch_desc", "funcswitch_notifyclient"}, {"1", "1", "1"}};
            for (const auto& [id, notify] : m_Rows)
                rows.push_back({std::to_string(id), "switch " + std::to_string(id), std::to_string(notify)});
            ASSERT_TRUE(zortest::WriteFile("./settings/player/funcswitchcfg.txt", cfgtest::Tab(rows)));
        }
        for (int32_t v = 53; v <= 62; ++v) m_Saved.push_back(SGetGlobalTaskShrData(uint32_t(v)));
        LoadedPlayerWorld::SetUp();
    }
    void TearDown() override {
        for (int32_t v = 53; v <= 62; ++v) SChgGlobalTaskShrData(uint32_t(v), m_Saved[size_t(v - 53)]);
        LoadedPlayerWorld::TearDown();
    }
    // The "FuncSwitch" calls the record sent as it entered the game.
    std::vector<std::string> Entered() {
        SPlayer* player = Loaded();
        EXPECT_NE(player, nullptr);
        return player != nullptr ? CallsNamed(ToClient(player), "FuncSwitch") : std::vector<std::string>{};
    }

    std::vector<std::pair<int, int>> m_Rows;  // the table's rows (switch, notify); none: the sample's
    std::vector<int32_t> m_Saved;
};

TEST_F(PlayerFuncSwitchTest, EnteringSendsTheSwitchesTheTableNamesByTheirZeroBasedNumbers) {
    for (uint32_t n = 1; n <= 44; ++n) SChgGlobalFuncSwitchEnable(n, 0);
    SChgGlobalFuncSwitchEnable(8, 1);
    SChgGlobalFuncSwitchEnable(2, 1);  // on, but its row does not tell the client
    // The sample's rows that tell the client.
    const Pairs want = {{0, 0},  {5, 0},  {6, 0},  {7, 1},  {13, 0}, {14, 0},
                        {35, 0}, {36, 0}, {37, 0}, {40, 0}, {42, 0}, {43, 0}};
    EXPECT_EQ(Entered(), std::vector<std::string>{FuncSwitchCall(want)});
}

class PlayerFuncSwitchRowsTest : public PlayerFuncSwitchTest {
protected:
    void SetUp() override {
        for (int id = 1; id <= 400; ++id) m_Rows.push_back({id, id % 2});
        PlayerFuncSwitchTest::SetUp();
    }
};

TEST_F(PlayerFuncSwitchRowsTest, FourHundredRowsReportAtMostTheSwitchesUpTo320) {
    SChgGlobalFuncSwitchEnable(319, 1);
    SChgGlobalFuncSwitchEnable(320, 0);
    Pairs want;
    for (int id = 1; id <= 320; id += 2) want.push_back({id - 1, id == 319 ? 1u : 0u});
    EXPECT_EQ(Entered(), std::vector<std::string>{FuncSwitchCall(want)});
}

class PlayerFuncSwitchEmptyTest : public PlayerFuncSwitchTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(
            zortest::WriteFile("./settings/player/funcswitchcfg.txt",
                               cfgtest::Tab({{"funcswitch_id", "funcswitch_desc", "funcswitch_notifyclient"},
                                             {"1", "1", "1"}})));
        PlayerFuncSwitchTest::SetUp();
    }
};

TEST_F(PlayerFuncSwitchEmptyTest, AnEmptyTableSendsNothing) {
    EXPECT_TRUE(Entered().empty());
}

// "GM:FuncSwitchEnable" as the center's call reaches it: the world's script runs the method.
TEST_F(PlayerFuncSwitchTest, AChangeIsToldToEveryPlayerWhoseRowTellsTheClient) {
    SPlayer* player = Loaded();
    ASSERT_NE(player, nullptr);
    IScriptEnv* env = m_Core.GetScriptEnv();
    ASSERT_EQ(tolua_zor_world_all_open(env->GetState()), 1);
    ASSERT_TRUE(zortest::WriteFile(SWorldGMCmd::kScriptPath,
                                   zortest::ReadFile(zortest::SourcePath("sample/scripts/gmcmd/worldgm.lua"))));
    ASSERT_TRUE(SGetWorldGMCmd()->Init());
    ToClient(player);
    const struct {
        const char* call;
        std::vector<std::string> want;
    } cases[] = {
        {"GM:FuncSwitchEnable(14, 0)", {playertest::ClientCall("NtyFuncEnable", 14u, 0u)}},
        {"GM:FuncSwitchEnable(8, 1)", {playertest::ClientCall("NtyFuncEnable", 8u, 1u)}},
        {"GM:FuncSwitchEnable(2, 1)", {}},   // its row does not tell the client
        {"GM:FuncSwitchEnable(0, 1)", {}},   // no switch
        {"GM:FuncSwitchEnable(45, 1)", {}},  // past the table
        {"GM:FuncSwitchEnable(321, 1)", {}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(env->DoString(c.call)) << c.call;
        EXPECT_EQ(CallsNamed(ToClient(player), "NtyFuncEnable"), c.want) << c.call;
    }
}

TEST_F(PlayerFuncSwitchTest, TheListingNamesSwitchesOneTo44WithTheirStateAndDescription) {
    SChgGlobalFuncSwitchEnable(8, 1);
    SChgGlobalFuncSwitchEnable(9, 0);
    const std::string text = SWorldGMCmd::FormatFuncSwitchEnable();
    EXPECT_EQ(text.rfind("----Function Switch----\n", 0), 0u) << text;
    EXPECT_NE(text.find("FuncID:8\tFuncEnable:Open \tFuncDesc:Instance sweeps\n"), std::string::npos) << text;
    EXPECT_NE(text.find("FuncID:9\tFuncEnable:Close\tFuncDesc:Powers\n"), std::string::npos) << text;
    EXPECT_NE(text.find("FuncID:44\t"), std::string::npos);
    EXPECT_EQ(text.find("FuncID:45\t"), std::string::npos);
}

}  // namespace
