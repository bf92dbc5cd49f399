// The quiz on a world: the center's begin, questions, rankings, final ranking and end as a test driver
// writes them, and the players' panel, answers and props through the sample's gate. Alice (level 20)
// plays; bob (level 10) is below the quiz's level. The sample's 30 questions have the right choice
// (q - 1) % 4 for question q; its settings give a base of 100 x level + 500 experience and 10 x level +
// 100 money, and bands from score 200 (200 %), 100 (150 %), 50 (100 %) and 1 (50 %).
#include "task/zor_playeranswer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actor/zor_npc.h"
#include "league/tests/zor_leaguemirror.h"
#include "league/zor_leaguemgr.h"
#include "player/zor_player.h"
#include "task/zor_playertask.h"
#include "zor_centeractworld.h"

namespace {

constexpr uint32_t kT0 = 1800000000;
constexpr uint32_t kNoId = 0xFFFFFFFF;

std::string U32(uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s.push_back(char(uint8_t(v >> (8 * i))));
    return s;
}

struct Entry {
    std::string name;
    uint32_t score;
};

// The center's sub 0: [14][0][u32 id][u8 number][u8 n] and n x (name in 17 bytes, u32 score).
std::string RankMsg(uint32_t id, uint8_t number, const std::vector<Entry>& entries = {}) {
    std::string m = {char(14), char(0)};
    m += U32(id);
    m.push_back(char(number));
    m.push_back(char(entries.size()));
    for (const Entry& e : entries) m += e.name + std::string(17 - e.name.size(), '\0') + U32(e.score);
    return m;
}

// The center's sub 1: [14][1][u8 n] and n player ids.
std::string FinalMsg(const std::vector<uint32_t>& ids) {
    std::string m = {char(14), char(1), char(ids.size())};
    for (uint32_t id : ids) m += U32(id);
    return m;
}

class QuizTest : public tasktest::CenterActWorld {
protected:
    void SetUp() override {
        CenterActWorld::SetUp();
        if (HasFatalFailure()) return;
        m_A->GetNpc()->SetLevel(20);
        SetNow(kT0);
        Begin();
    }
    void Begin() {
        CenterCall("AnswerMgr:NotifyBeginAnswer", 7u);
        Take(m_LinkA);
        Take(m_LinkB);
    }
    // Question q (id q) on show from now on, alice following it with the choices shown.
    void Question(uint8_t q, const std::vector<Entry>& entries = {}) {
        Center(RankMsg(q, q, entries));
        Gate(m_A, "ReqChgAnswerState", {1, 0});
        Take(m_LinkA);
    }
    SPlayerAnswer& Quiz() { return m_A->GetAnswer(); }
    // The client position of the right choice of question q, and a wrong one.
    uint32_t RightPos(uint32_t q) {
        for (uint32_t p = 0; p < 4; ++p)
            if (Quiz().GetChoiceAt(p) == (q - 1) % 4) return p;
        ADD_FAILURE() << "no right position";
        return 0;
    }
    uint32_t WrongPos(uint32_t q) { return (RightPos(q) + 1) % 4; }
    std::vector<std::string> Answer(uint32_t q, uint32_t position) {
        Gate(m_A, "ReqAnswerQuestion", {int(q), int(position)});
        return Take(m_LinkA);
    }
};

TEST_F(QuizTest, TheQuestionReachesAnOpenPanelByteForByte) {
    Center(RankMsg(kNoId, 0));
    EXPECT_TRUE(Family(Take(m_LinkA), 140).empty()) << "the panel is closed";
    Gate(m_A, "ReqChgAnswerState", {1, 0});
    std::vector<std::string> shown = Family(Take(m_LinkA), 140);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].substr(0, 12), std::string("\x8c\x00\xff\xff\xff\xff\x00\x00", 8) + U32(0));

    SetNow(kT0 + 11);
    const std::string msg = RankMsg(3, 1, {{"carol", 20}, {"alice", 0}});
    Center(msg);
    shown = Family(Take(m_LinkA), 140);
    ASSERT_EQ(shown.size(), 1u);
    std::string want = std::string(1, char(140)) + msg.substr(1, 7) + U32(0);
    for (uint32_t p = 0; p < 4; ++p) want.push_back(char(Quiz().GetChoiceAt(p)));
    want += msg.substr(8);
    EXPECT_EQ(shown[0], want);
    std::vector<uint32_t> order = {Quiz().GetChoiceAt(0), Quiz().GetChoiceAt(1), Quiz().GetChoiceAt(2),
                                   Quiz().GetChoiceAt(3)};
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<uint32_t>{0, 1, 2, 3}));
    EXPECT_TRUE(Family(Take(m_LinkB), 140).empty()) << "bob is below level 15";

    // Reopened 3 s later: the module's own copy, the seconds since the start; not when already known.
    SetNow(kT0 + 14);
    Gate(m_A, "ReqChgAnswerState", {1, 0});
    shown = Family(Take(m_LinkA), 140);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].substr(8, 4), U32(3));
    EXPECT_EQ(shown[0].substr(16), msg.substr(8));
    Gate(m_A, "ReqChgAnswerState", {1, 1});
    EXPECT_TRUE(Family(Take(m_LinkA), 140).empty());
    // An activity under way keeps the next question off the client.
    m_ShrA.ChgWorldShrIData(player_shrw_activity_task, 5);
    Center(RankMsg(4, 2));
    EXPECT_TRUE(Family(Take(m_LinkA), 140).empty());
}

TEST_F(QuizTest, CenterMessagesOfOtherLengthsOrSubsAreIgnored) {
    Center(RankMsg(3, 1));
    SAnswerMgr& quiz = *SGetAnswerMgr();
    const std::string good = RankMsg(9, 2, {{"carol", 5}});
    const std::string bad[] = {good + '\0',
                               good.substr(0, good.size() - 1),
                               RankMsg(9, 2, std::vector<Entry>(21, {"x", 1})),
                               std::string(1, char(14)) + char(2) + good.substr(2),
                               FinalMsg({11}) + '\0',
                               std::string("\x0e\x01\x15", 3) + std::string(84, '\0')};
    for (const std::string& m : bad) {
        Center(m);
        EXPECT_EQ(quiz.GetQuestionNum(), 1u);
        EXPECT_EQ(quiz.GetRankNum(), 0u);
        EXPECT_EQ(quiz.GetFinalPlace(11), -1);
    }
    Center(good);
    EXPECT_EQ(quiz.GetQuestionNum(), 2u);
    ASSERT_NE(quiz.GetAnswerRankInfoByIdx(0), nullptr);
    EXPECT_STREQ(quiz.GetAnswerRankInfoByIdx(0)->name, "carol");
    EXPECT_EQ(quiz.GetAnswerRankInfoByIdx(1), nullptr);
}

TEST_F(QuizTest, PointsFallWithTheSecondsAndTheWindowEndsAfterTwentyFive) {
    struct Case {
        uint32_t elapsed;
        int32_t points;  // -1: not judged
    };
    const Case cases[] = {{0, 10}, {4, 10}, {5, 9},  {8, 9},  {12, 8},
                          {13, 7}, {16, 7}, {17, 6}, {25, 6}, {26, -1}};
    uint8_t q = 1;
    for (const Case& c : cases) {
        Begin();
        SetNow(kT0 + 100 * q);
        Question(q);
        SetNow(kT0 + 100 * q + c.elapsed);
        const std::vector<std::string> got = Answer(q, RightPos(q));
        if (c.points < 0) {
            EXPECT_TRUE(got.empty()) << c.elapsed;
        } else {
            EXPECT_EQ(got, (std::vector<std::string>{ClientCall("AResult", 1u),
                                                     ClientCall("SAScore", uint32_t(c.points))}))
                << c.elapsed;
            EXPECT_EQ(m_ShrA.GetWorldShrIData(player_shrw_answer_score), c.points);
            EXPECT_NE(m_ShrA.GetWorldNotify() & kShrwNotifyAnswerScore, 0);
            EXPECT_TRUE(Answer(q, RightPos(q)).empty()) << "each question is judged once";
        }
        ++q;
    }
    // A wrong answer scores nothing; the question is spent all the same.
    Begin();
    Question(q);
    EXPECT_EQ(Answer(q, WrongPos(q)), std::vector<std::string>{ClientCall("AResult", 0u)});
    EXPECT_TRUE(Answer(q, RightPos(q)).empty());
    EXPECT_EQ(Quiz().GetScore(), 0);
}

TEST_F(QuizTest, ThePreparationRoundAndNumbersPastThirtyAcceptNothing) {
    Center(RankMsg(kNoId, 0));
    Gate(m_A, "ReqChgAnswerState", {1, 0});
    Take(m_LinkA);
    for (uint32_t p = 0; p < 4; ++p) EXPECT_TRUE(Answer(0, p).empty()) << p;
    Gate(m_A, "ReqUseProp", {0, 0});
    Gate(m_A, "ReqUseProp", {1, 0});
    EXPECT_TRUE(Take(m_LinkA).empty());
    EXPECT_EQ(Quiz().GetPropUses(0), 3u);

    Center(RankMsg(12, 31));
    Take(m_LinkA);
    EXPECT_EQ(SGetAnswerMgr()->GetQuestionNum(), 31u);
    EXPECT_EQ(SGetAnswerMgr()->GetQuestionStart(), 0u);
    EXPECT_TRUE(Answer(31, 0).empty());
    Gate(m_A, "ReqUseProp", {0, 31});
    EXPECT_TRUE(Take(m_LinkA).empty());
    // Positions above 3, props above 1 and another question's number are dropped too.
    Question(2);
    EXPECT_TRUE(Answer(2, 4).empty());
    EXPECT_TRUE(Answer(3, RightPos(2)).empty());
    Gate(m_A, "ReqUseProp", {2, 2});
    EXPECT_TRUE(Take(m_LinkA).empty());
}

TEST_F(QuizTest, TheDoublePropWaitsForARightAnswerAndDoublesOnce) {
    Question(1);
    Gate(m_A, "ReqUseProp", {0, 1});
    Gate(m_A, "ReqUseProp", {0, 1});
    EXPECT_EQ(Take(m_LinkA),
              (std::vector<std::string>{ClientCall("UsDProp", 1u), ClientCall("UsDProp", 1u)}));
    EXPECT_EQ(Quiz().GetPropUses(0), 1u);
    Answer(1, WrongPos(1));
    EXPECT_TRUE(Quiz().IsDoubleArmed()) << "kept armed after a wrong answer";
    Question(2);
    EXPECT_EQ(Answer(2, RightPos(2)),
              (std::vector<std::string>{ClientCall("AResult", 1u), ClientCall("SAScore", 20u)}));
    EXPECT_FALSE(Quiz().IsDoubleArmed());
    Question(3);
    Answer(3, RightPos(3));
    EXPECT_EQ(Quiz().GetScore(), 30);
    // The last use; then none is left and the request is dropped.
    Gate(m_A, "ReqUseProp", {0, 3});
    Gate(m_A, "ReqUseProp", {0, 3});
    EXPECT_EQ(Take(m_LinkA), std::vector<std::string>{ClientCall("UsDProp", 1u)});
    // After the window a use is refused and not spent.
    SetNow(kT0 + 26);
    Gate(m_A, "ReqUseProp", {1, 3});
    EXPECT_EQ(Take(m_LinkA), std::vector<std::string>{ClientCall("UsRProp", 0u, -1)});
    EXPECT_EQ(Quiz().GetPropUses(1), 3u);
}

TEST_F(QuizTest, TheRemovedPositionIsNeverTheRightOne) {
    for (uint8_t q = 1; q <= 30; ++q) {
        if ((q - 1) % 3 == 0) Begin();  // three uses a quiz
        Question(q);
        Gate(m_A, "ReqUseProp", {1, q});
        const std::vector<std::string> got = Take(m_LinkA);
        ASSERT_EQ(got.size(), 1u);
        int32_t removed = -1;
        for (int32_t p = 0; p < 4; ++p)
            if (got[0] == ClientCall("UsRProp", 1u, p)) removed = p;
        ASSERT_GE(removed, 0) << int(q);
        EXPECT_NE(Quiz().GetChoiceAt(uint32_t(removed)), uint32_t(q - 1) % 4) << int(q);
    }
}

TEST_F(QuizTest, TheScoreQueryTakesTheCentersOrderAndTheBandsRewardWhoScored) {
    struct Case {
        int32_t score, expPct;
    };
    // Base at level 20: 2500 experience, 300 money.
    const Case cases[] = {{1, 50}, {49, 50}, {50, 100}, {99, 100}, {100, 150}, {200, 200}, {4000, 200}};
    for (const Case& c : cases) {
        Begin();
        CenterCall("AnswerMgr:GetScore", m_A->GetID(), c.score);
        EXPECT_EQ(Take(m_LinkA), std::vector<std::string>{ClientCall("SAScore", uint32_t(c.score))});
        Question(5);
        Center(RankMsg(6, 6));                   // a ranking while she has a score marks alice as scored
        Gate(m_A, "ReqChgAnswerState", {0, 0});  // a closed panel still gets the reward
        Take(m_LinkA);
        const uint32_t doneBefore = m_A->GetTask().GetTaskDoneCnt(2143);
        Center(FinalMsg({12, 11}));
        EXPECT_TRUE(Has(Take(m_LinkA), ClientCall("AnsRwd", 2, c.expPct * 2500 / 100, c.expPct * 300 / 100)))
            << c.score;
        EXPECT_EQ(m_A->GetTask().GetTaskDoneCnt(2143), doneBefore + 1);
        EXPECT_TRUE(Take(m_LinkB).empty()) << "bob never scored";
    }
    // Outside the final top 20: place 0. A score from the last question alone sets no flag.
    Begin();
    CenterCall("AnswerMgr:GetScore", m_A->GetID(), 60);
    Question(7);
    Center(RankMsg(8, 8));
    Center(FinalMsg({12}));
    EXPECT_EQ(Family(Take(m_LinkA), 2).back(), ClientCall("AnsRwd", 0, 2500, 300));
    Begin();
    CenterCall("AnswerMgr:GetScore", m_A->GetID(), 60);
    Center(FinalMsg({11}));
    EXPECT_TRUE(Family(Take(m_LinkA), 2).size() == 1u) << "only SAScore";
    CenterCall("AnswerMgr:GetScore", 999u, 5);  // nobody here
}

TEST_F(QuizTest, EnteringDuringAQuestionAndLeavingTheWorld) {
    Question(1);
    Answer(1, RightPos(1));
    EXPECT_EQ(m_ShrA.GetWorldShrIData(player_shrw_answer_score), 10);
    SPlayer* carol = JoinCarol();
    ASSERT_NE(carol, nullptr);
    Take(m_LinkC);
    carol->OnEnterGame();
    EXPECT_TRUE(Has(Take(m_LinkC), ClientCall("AApp")));
    m_ShrA.ClearWorldNotify(m_ShrA.GetWorldNotify());
    m_A->Offline();
    EXPECT_EQ(m_ShrA.GetWorldShrIData(player_shrw_answer_score), 0) << "the center drops the score";
    EXPECT_NE(m_ShrA.GetWorldNotify() & kShrwNotifyAnswerScore, 0);
    // The end resets everyone and names the winner.
    CenterCall("AnswerMgr:NotifyEndAnswer", "alice", 3);
    EXPECT_TRUE(Has(Take(m_LinkB), ClientCall("AEnd", "alice", 3)));
    EXPECT_EQ(SGetAnswerMgr()->GetQuestionStart(), 0u);
}

TEST_F(QuizTest, BeginAndEndRequestsGoToTheCenter) {
    ToCenter();
    ASSERT_TRUE(Script("AnswerMgr:BeginAnswer() AnswerMgr:EndAnswer()"));
    const std::vector<std::string> sent = ToCenter();
    EXPECT_TRUE(HasCenterCall(sent, "CAnswerMgr:BeginAnswer"));
    EXPECT_TRUE(HasCenterCall(sent, "CAnswerMgr:EndAnswer"));
}

class QuizLeagueTest : public QuizTest {
protected:
    void SetUp() override {
        QuizTest::SetUp();
        if (HasFatalFailure()) return;
        m_Leagues = SGetLeagueMgr();
        ASSERT_TRUE(m_Leagues->Init());
        m_Block.Init();
        leaguetest::SJoinSkilledLeague(*m_Leagues, m_Block, m_A->GetID());
        ASSERT_NE(m_A->GetLeague().GetLeagueObj(), nullptr);
    }
    void TearDown() override {
        if (m_Leagues != nullptr) m_Leagues->Unit();
        QuizTest::TearDown();
    }

    SLeagueMgr* m_Leagues = nullptr;
    SCWLeagueShrData m_Block;
};

// Score 10 (band 50 %): 1250 experience, and the league bonus 20 x 2 x 1250 x 100 / 1000 = 5000.
TEST_F(QuizLeagueTest, ALeagueSkillRaisesTheExperience) {
    Question(1);
    Answer(1, RightPos(1));
    Center(RankMsg(2, 2));
    Center(FinalMsg({11}));
    EXPECT_TRUE(Has(Take(m_LinkA), ClientCall("AnsRwd", 1, 6250, 150)));
}

}  // namespace
