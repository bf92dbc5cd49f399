// The questions of a loaded player to the game masters as its client asks them through the gate and
// the database answers them through the world's module: the rate limit and the cool-down, the pages,
// the reply states and the rating.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/zor_servercore.h"
#include "social/tests/zor_socialworld.h"
#include "social/zor_wplayergmagent.h"
#include "task/zor_playertask.h"

namespace {

using playertest::SFakeResult;
using socialtest::g_Ms;
using socialtest::g_Unix;

// Plays both ends of a question's life: the client's request goes in through Gate, Procs shows
// which procedure it queued, Answer plays the database, and Codes reads what the client was told.
// Two clocks matter: g_Ms drives the limit between requests and g_Unix the cool-down, so a test
// can pass one and still be held by the other. Reading the procedures or the client's messages
// uses them up, but the contexts stay, which is why Answer still works after Procs.
constexpr uint8_t kSociety = 11;

class GMQuestionTest : public socialtest::SocialWorld {
protected:
    // The database's answer to the last queued call.
    void Answer(int32_t retCode, std::vector<std::vector<std::string>> rows = {}, int32_t exeCode = 0) {
        ASSERT_FALSE(m_Proc.contexts.empty());
        SFakeResult result;
        result.retCode = retCode;
        // The execution code reports a failure of the call itself, apart from the procedure's
        // return code: 5 with execution code 1 still counts as failed.
        result.exeCode = exeCode;
        result.rows = std::move(rows);
        result.context = m_Proc.contexts.back();
        m_Core.GetModuleMgr().ProcessDbRet(&result);
    }
    // The end of the cool-down is kept as a task value in unix seconds, 0 when none is running.
    uint32_t CoolDownEnd() { return m_Me->GetTask().GetTaskVal(SWPlayerGMAgent::kTaskCmtQueCD); }
};

TEST_F(GMQuestionTest, AQuestionIsWrittenAcceptedAndCoolsDown) {
    g_Ms += 2001;
    ASSERT_TRUE(Gate("ReqCmtQue", {0}, "the door is stuck"));
    EXPECT_EQ(Procs(), std::vector<std::string>{"CommitQuestion"});
    EXPECT_EQ(m_Me->GetGMAgent().IsWaiting(), 1);
    Answer(7);
    std::vector<std::string> calls;
    EXPECT_EQ(Codes(kSociety, "CmtQueSuc", &calls), std::vector<int>{116});
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(Procs(), std::vector<std::string>{"GetQuestion"}) << "the first page is read again";
    EXPECT_EQ(CoolDownEnd(), g_Unix + 60) << "player_common_gm_cdtime of the sample";

    // Enough for the 2 s limit, but g_Unix has not moved, so the 60 s cool-down refuses with 118.
    g_Ms += 2001;
    Gate("ReqCmtQue", {1}, "again");
    EXPECT_EQ(Codes(kSociety), std::vector<int>{118}) << "still cooling down";
    EXPECT_TRUE(Procs().empty());
    // The last accepted question is now 3001 ms old, yet this one is refused with 2. The limit
    // therefore counts from the refused request 1000 ms ago, and it is checked before the
    // cool-down.
    g_Ms += 1000;
    Gate("ReqCmtQue", {1}, "too soon");
    EXPECT_EQ(Codes(kSociety), std::vector<int>{2}) << "two questions within 2 s";
}

TEST_F(GMQuestionTest, BadQuestionsAndFailedCallsTakeNothing) {
    const struct {
        int type;
        const char* text;
        int32_t retCode, exeCode;
        std::vector<int> codes;
        size_t procs;
    } cases[] = {
        {4, "a type past the last", 0, 0, {}, 0},
        {0, "", 0, 0, {}, 0},
        {2, "the database refuses", -1, 0, {1}, 1},
        {3, "the call fails", 5, 1, {1}, 1},
    };
    for (const auto& c : cases) {
        // Each case steps past the 2 s limit, or it would be answered with code 2 instead of its
        // own result.
        g_Ms += 2001;
        Gate("ReqCmtQue", {c.type}, c.text);
        // Kept in a variable because reading the procedures empties them. The first two cases
        // queue nothing, so there is no call to answer.
        const size_t queued = Procs().size();
        EXPECT_EQ(queued, c.procs) << c.text;
        if (queued != 0) Answer(c.retCode, {}, c.exeCode);
        EXPECT_EQ(Codes(kSociety), c.codes) << c.text;
        EXPECT_EQ(CoolDownEnd(), 0u) << c.text;
    }
}

TEST_F(GMQuestionTest, APageCarriesAtMostTenRecords) {
    Gate("ReqGetQue", {3});
    EXPECT_EQ(Procs(), std::vector<std::string>{"GetQuestion"});
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < 12; ++r)
        rows.push_back({std::to_string(r + 1), "2", "300", "question", "400", std::string(300, 'a'), "258"});
    Answer(12, rows);
    std::vector<std::string> pages;
    for (const std::string& m : ToClient(m_Me))
        if (!m.empty() && uint8_t(m[0]) == SWPlayerGMAgent::kClientFamily) pages.push_back(m);
    ASSERT_EQ(pages.size(), 1u);
    const std::string& page = pages[0];
    // A 7-byte header and ten records of 529 bytes, 5297 in all; the last two of the twelve rows
    // are left out.
    ASSERT_EQ(page.size(), 7u + 10u * 529u);
    EXPECT_EQ(uint8_t(page[2]), 3) << "the page of the context";
    EXPECT_EQ(uint8_t(page[4]), 12) << "the procedure's return value";
    EXPECT_EQ(uint8_t(page[6]), 10);
    EXPECT_EQ(uint8_t(page[7 + 529]), 2) << "the second record's question id";
    EXPECT_EQ(page.substr(7 + 8, 8), std::string("question"));
    // The answer fills bytes 268 to 523 of its record, so a cut text uses the whole field and has
    // no closing zero.
    EXPECT_EQ(page[7 + 268 + 255], 'a') << "a long answer is cut to 256 bytes";
    // 258 is 0x102, and its low byte is 2.
    EXPECT_EQ(uint8_t(page[7 + 528]), 2) << "column 6 cut to one byte";
}

TEST_F(GMQuestionTest, ReplyStatesSetTheWaitingFlagAndFreeTheCoolDown) {
    // Set once for all cases, so the row that clears it, the one with "0" in the second column,
    // has to come last.
    m_Me->GetTask().ChgTaskVal(SWPlayerGMAgent::kTaskCmtQueCD, g_Unix + 50);
    const struct {
        int32_t retCode;
        std::string waiting;
        int32_t state, flag;
        uint32_t coolDown;
    } cases[] = {
        {2, "1", 1, 1, g_Unix + 50}, {3, "1", 2, 0, g_Unix + 50}, {1, "1", 0, 0, g_Unix + 50},
        {9, "1", -1, 0, g_Unix + 50}, {3, "0", 2, 0, 0},
    };
    for (const auto& c : cases) {
        m_Me->GetGMAgent().HaveNewReply();
        EXPECT_EQ(Procs(), std::vector<std::string>{"HaveNewReply"});
        Answer(c.retCode, {{"4", c.waiting}});
        std::vector<std::string> calls;
        Codes(kSociety, "NewReply", &calls);
        ASSERT_EQ(calls.size(), 1u) << c.retCode;
        EXPECT_EQ(calls[0], playertest::ClientCall("NewReply", c.state, 4)) << c.retCode;
        EXPECT_EQ(m_Me->GetGMAgent().IsWaiting(), c.flag) << c.retCode;
        EXPECT_EQ(CoolDownEnd(), c.coolDown) << c.retCode;
    }
}

TEST_F(GMQuestionTest, ARatingIsToldOnlyWhenTheDatabaseTookIt) {
    Gate("ReqAssess", {77, 1});
    EXPECT_EQ(Procs(), std::vector<std::string>{"MarkQuestion"});
    // The row is the same as in the second rating below; the return code alone decides whether the
    // client is told.
    Answer(0, {{"3"}});
    std::vector<std::string> calls;
    Codes(kSociety, "AssessSuc", &calls);
    EXPECT_TRUE(calls.empty()) << "return code 0: not rated";
    Gate("ReqAssess", {77, 2});
    Procs();
    Answer(1, {{"3"}});
    Codes(kSociety, "AssessSuc", &calls);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], playertest::ClientCall("AssessSuc", 77u, 2, 3));
}

}  // namespace
