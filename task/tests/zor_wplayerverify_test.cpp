// The verification challenge on a world: the center's pictures as a test driver writes them, a
// challenge opened by a script for the player (as a task script does), and the client's answers,
// another picture and closing through the sample's gate. The sample pays 10 x level - 50 experience
// for a right answer.
#include "task/zor_wplayerverify.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "actor/zor_npc.h"
#include "player/zor_player.h"
#include "zor_centeractworld.h"

namespace {

using Codes = std::vector<uint32_t>;

std::string Image(uint8_t seed) {
    std::string image(4096, '\0');
    for (size_t i = 0; i < image.size(); ++i) image[i] = char(uint8_t(seed + i * 7));
    return image;
}

// The center's picture: [15][0], the 4096-byte image and four u32 codes.
std::string BmpMsg(uint8_t seed, const Codes& codes) {
    std::string m = {char(15), char(0)};
    m += Image(seed);
    for (uint32_t c : codes)
        for (int i = 0; i < 4; ++i) m.push_back(char(uint8_t(c >> (8 * i))));
    return m;
}

class WorldVerifyTest : public tasktest::CenterActWorld {
protected:
    void SetUp() override {
        CenterActWorld::SetUp();
        if (HasFatalFailure()) return;
        m_A->GetNpc()->SetLevel(20);
        m_A->ExcScript("Verified = {}");  // where the test's continuations write
        WaitOpTime();                     // the facet's clock starts when the player enters
    }
    // The facet takes one show or change a second.
    static void WaitOpTime() { std::this_thread::sleep_for(std::chrono::milliseconds(1020)); }
    SWPlayerVerify& Verify() { return m_A->GetVerify(); }
    void Open(int tries, const char* text, int mode) {
        m_A->ExcScript(("Me:GetVerify():SendVerificationToClient(" + std::to_string(tries) + ", '" + text +
                        "', " + std::to_string(mode) + ")")
                           .c_str());
    }
    // The script calls the client got for an answer.
    std::vector<std::string> Reply(const Codes& c) {
        Gate(m_A, "RspVerification", {int(c[0]), int(c[1]), int(c[2]), int(c[3])});
        return Family(Take(m_LinkA), 2);
    }
    // A field of the table the continuations write.
    int Written(const char* name) {
        lua_State* L = m_Core.GetScriptEnv()->GetState();
        lua_getglobal(L, "Verified");
        lua_getfield(L, -1, name);
        const int v = lua_isnumber(L, -1) ? int(lua_tointeger(L, -1)) : 0;
        lua_pop(L, 2);
        return v;
    }
};

TEST_F(WorldVerifyTest, TheLatestHundredPicturesAreKept) {
    SWorldVerifyMgr& pictures = *SGetWorldVerifyMgr();
    const std::string good = BmpMsg(1, {1, 1, 1, 1});
    for (const std::string& bad :
         {good + '\0', good.substr(0, good.size() - 1), std::string(1, char(15)) + char(1) + good.substr(2),
          std::string(1, char(15))})
        Center(bad);
    EXPECT_EQ(pictures.GetBmpNum(), 0u);
    for (uint32_t i = 1; i <= 101; ++i) Center(BmpMsg(uint8_t(i), {i, i, i, i}));
    ASSERT_EQ(pictures.GetBmpNum(), 100u);
    EXPECT_EQ(pictures.GetVerifyBmpInfo(0)->codes[0], 2u) << "the 101st pushed out the first";
    EXPECT_EQ(pictures.GetVerifyBmpInfo(99)->codes[3], 101u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(pictures.GetVerifyBmpInfo(99)->image), 4096),
              Image(101));
    EXPECT_EQ(pictures.GetVerifyBmpInfo(100), nullptr);
}

TEST_F(WorldVerifyTest, ThreeWrongTriesRunTheContinuationWithoutTheMark) {
    Center(BmpMsg(9, {65, 66, 67, 68}));
    Open(3, "Verified.lost = 1", 0);
    const std::vector<std::string> shown = Family(Take(m_LinkA), 141);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], std::string("\x8d\x00\x03", 3) + Image(9));
    EXPECT_EQ(Reply({65, 66, 67, 69}), std::vector<std::string>{ClientCall("VeriRes", 0u, 2, "")});
    EXPECT_EQ(Reply({68, 67, 66, 65}), std::vector<std::string>{ClientCall("VeriRes", 0u, 1, "")});
    EXPECT_EQ(Written("lost"), 0);
    EXPECT_EQ(Reply({0, 0, 0, 0}), std::vector<std::string>{ClientCall("VeriRes", 0u, 0, "")});
    EXPECT_EQ(Written("lost"), 1);
    EXPECT_EQ(Verify().IsVerified(), 0);
    EXPECT_TRUE(Reply({65, 66, 67, 68}).empty()) << "no challenge is open";
    // A text for the client comes back instead of running.
    WaitOpTime();
    Open(1, "Verified.lost = 2", 1);
    Take(m_LinkA);
    EXPECT_EQ(Reply({1, 2, 3, 4}),
              std::vector<std::string>{ClientCall("VeriRes", 0u, 0, "Verified.lost = 2")});
    EXPECT_EQ(Written("lost"), 1);
}

TEST_F(WorldVerifyTest, ARightAnswerMarksRewardsAndRunsTheContinuation) {
    Center(BmpMsg(9, {65, 66, 67, 68}));
    Open(3, "Verified.won = 1", 0);
    Take(m_LinkA);
    const int64_t before = m_A->GetExpValue();
    EXPECT_EQ(Reply({65, 66, 67, 68}), std::vector<std::string>{ClientCall("VeriRes", 1u, 3, "")});
    EXPECT_EQ(Written("won"), 1);
    EXPECT_EQ(Verify().IsVerified(), 1);
    EXPECT_TRUE(m_A->GetTask().GetTaskValBit(1, 26));
    EXPECT_EQ(m_A->GetExpValue() - before, 20 * 10 - 50);
    // Verified for good: never challenged again, whatever a task asks.
    WaitOpTime();
    Open(3, "Verified.won = 2", 0);
    EXPECT_TRUE(Family(Take(m_LinkA), 141).empty());
    // Below level 5 the reward would be negative: nothing is taken.
    m_A->GetVerify().ChgVerified(0);
    m_A->GetNpc()->SetLevel(2);
    WaitOpTime();
    Open(3, "", 0);
    Take(m_LinkA);
    const int64_t low = m_A->GetExpValue();
    EXPECT_EQ(Reply({65, 66, 67, 68}), std::vector<std::string>{ClientCall("VeriRes", 1u, 3, "")});
    EXPECT_EQ(m_A->GetExpValue(), low);
}

TEST_F(WorldVerifyTest, AChangedPictureReplacesTheExpectedCodes) {
    Open(3, "Verified.opened = 1", 0);
    EXPECT_TRUE(Family(Take(m_LinkA), 141).empty()) << "no picture yet: cleared at once";
    EXPECT_EQ(Verify().GetTries(), 0);
    Center(BmpMsg(9, {65, 66, 67, 68}));
    WaitOpTime();
    Open(3, "", 0);
    ASSERT_EQ(Family(Take(m_LinkA), 141).size(), 1u);
    // A second request within the second is dropped, and so is a change.
    Gate(m_A, "RspCloseVerify");
    Open(3, "", 0);
    EXPECT_TRUE(Family(Take(m_LinkA), 141).empty());
    WaitOpTime();
    Open(3, "", 0);
    Take(m_LinkA);
    Gate(m_A, "RspChgBmp");
    EXPECT_TRUE(Family(Take(m_LinkA), 141).empty());
    for (uint32_t i = 0; i < 100; ++i) Center(BmpMsg(uint8_t(i), {70, 71, 72, 73}));
    WaitOpTime();
    Gate(m_A, "RspChgBmp");
    const std::vector<std::string> shown = Family(Take(m_LinkA), 141);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(uint8_t(shown[0][2]), 3) << "the tries are unchanged";
    EXPECT_EQ(Verify().GetExpected(0), 70u);
    EXPECT_EQ(Reply({65, 66, 67, 68}), std::vector<std::string>{ClientCall("VeriRes", 0u, 2, "")});
    EXPECT_EQ(Reply({70, 71, 72, 73}), std::vector<std::string>{ClientCall("VeriRes", 1u, 2, "")});
}

TEST_F(WorldVerifyTest, TheClientsGateCannotSetTheContinuation) {
    Center(BmpMsg(9, {65, 66, 67, 68}));
    ASSERT_TRUE(Script("C2SGate.Sneak = SWPlayerVerify.SendVerificationToClient"));
    EXPECT_FALSE(Gate(m_A, "Sneak", {3}, "Verified.hacked = 1"));
    EXPECT_EQ(Verify().GetTries(), 0);
}

}  // namespace
