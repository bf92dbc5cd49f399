// The center's timed services as their once-a-second ticks run them: the server-opening ranking
// awards (ten per task, none in the first 600 s, counts kept in the global values), festival
// tasks switched by calendar (a range over the year end), the pet arena's weekly award mails
// (the first check only stores its moment), and the quiz's clock and rankings.
#include <cstdlib>
#include <ctime>

#include "center/tests/zor_centerrig.h"
#include "center/zor_centeranswermgr.h"
#include "center/zor_centercrtatymgr.h"
#include "center/zor_centerfirstgiftmgr.h"
#include "center/zor_centergmcmd.h"

namespace {

using centertest::Bytes;

// Replaces cell col of the data row whose first cell is id in a tab table of the rig's copy.
void SetCell(const std::string& path, const std::string& id, size_t col, const std::string& value) {
    std::string text = zortest::ReadFile(path);
    // Past the names and the types rows.
    const size_t data = text.find("\r\n", text.find("\r\n") + 2);
    const size_t row = text.find("\r\n" + id + "\t", data);
    ASSERT_NE(row, std::string::npos) << path;
    const size_t begin = row + 2, end = text.find("\r\n", begin);
    std::string line = text.substr(begin, end - begin);
    size_t at = 0;
    for (size_t i = 0; i < col; ++i) at = line.find('\t', at) + 1;
    const size_t stop = line.find('\t', at);
    line.replace(at, (stop == std::string::npos ? line.size() : stop) - at, value);
    text.replace(begin, end - begin, line);
    zortest::WriteFile(path, text);
}

time_t Utc(int year, int month, int day, int hour = 12) {
    struct tm t = {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    return timegm(&t);
}

class ServicesTest : public centertest::CenterRig {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        // The sample's ranking task 2 is due 100 s after the opening; festival 1 runs 20 Dec..5 Jan.
        SetCell("./settings/task/svropentask.txt", "2", 7, "100");
        SetCell("./settings/task/festivaltask.txt", "1", 6, "12");
        SetCell("./settings/task/festivaltask.txt", "1", 7, "20");
        SetCell("./settings/task/festivaltask.txt", "1", 8, "1");
        SetCell("./settings/task/festivaltask.txt", "1", 9, "5");
        CenterRig::SetUp();
        if (HasFatalFailure()) return;
        for (uint32_t slot = 11; slot <= 511; ++slot) SChgCenterComShrData(int32_t(slot), 0);
        SChgCenterComShrData(6665, 0);
        SChgCenterComShrData(6663, int32_t(g_SysTime - 1000));
        ASSERT_TRUE(SGetCenterGMCmd()->Init());
        Db();
        Calls();
    }
    void TearDown() override {
        Players().RestartIterPlayer();
        std::vector<uint32_t> ids;
        while (SCPlayer* p = Players().NextIterPlayer()) ids.push_back(p->GetID());
        for (uint32_t id : ids) Players().Remove(id);
        CenterRig::TearDown();
    }
};

TEST_F(ServicesTest, EachRankingTaskGetsTenAwardsAfterTheFirstTenMinutes) {
    SCenterFirstGiftMGr& gift = *SGetCFirstGiftMgr();
    ASSERT_TRUE(gift.Init());
    ASSERT_EQ(gift.GetRankAwards().size(), 1u);
    for (int i = 0; i < 600; i += 100) {
        gift.ChkSOTRankAwardItem();
        g_SysTime += 100;
    }
    EXPECT_TRUE(Named(Calls(), "FirstGiftMgr:SOTRankAward").empty()) << "the first 600 s give nothing";
    std::vector<std::string> numbers;
    for (int i = 0; i < 12; ++i) {
        gift.ChkSOTRankAwardItem();
        for (const auto& c : Named(Calls(), "FirstGiftMgr:SOTRankAward")) {
            EXPECT_EQ(c.world, 1u);
            EXPECT_EQ(c.values[0], "2");
            numbers.push_back(c.values[1]);
        }
    }
    EXPECT_EQ(numbers, (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    EXPECT_EQ(SGetGlobalTaskShrData(3), 10);
    EXPECT_EQ(gift.GetRankAwards()[0].taskId, 0u) << "spent";
}

TEST_F(ServicesTest, AnAwardCountAlreadyAtTenIsClearedWithoutAnAward) {
    SChgGlobalTaskShrData(3, 10);
    SChgCenterComShrData(6665, 1);
    SCenterFirstGiftMGr& gift = *SGetCFirstGiftMgr();
    ASSERT_TRUE(gift.Init());
    gift.ChkSOTRankAwardItem();
    EXPECT_TRUE(Named(Calls(), "FirstGiftMgr:SOTRankAward").empty());
    EXPECT_EQ(gift.GetRankAwards()[0].taskId, 0u);
}

TEST_F(ServicesTest, AFestivalOverTheYearEndRunsOnNewYearsEveAndTheThirdOfJanuary) {
    const struct {
        time_t now;
        bool active;
    } cases[] = {{Utc(1970, 12, 31), true},
                 {Utc(1971, 1, 3), true},
                 {Utc(1971, 1, 6), false},
                 {Utc(1970, 12, 19), false}};
    SCenterFirstGiftMGr& gift = *SGetCFirstGiftMgr();
    ASSERT_TRUE(gift.Init());
    for (const auto& c : cases) {
        g_SysTime = uint32_t(c.now);
        gift.InitFestivalTask();
        gift.CheckFestivalTask();
        EXPECT_EQ(gift.GetFestivals().size(), c.active ? 1u : 0u) << c.now;
        const auto told = Named(Calls(), "FirstGiftMgr:NotifyFTChg");
        EXPECT_EQ(told.size(), c.active ? 3u : 0u) << "every world hears of the start";
        if (c.active) {
            EXPECT_EQ(told[0].values, (std::vector<std::string>{"1", "0"}));
        }
    }
}

TEST_F(ServicesTest, ThePetArenaFirstStoresItsMomentThenMailsTheLadderAWeekLater) {
    SCenterCrtAtyMgr& pets = *SGetCenterCrtAtyMgr();
    ASSERT_TRUE(pets.Init());
    SChgGlobalFuncSwitchEnable(SCenterCrtAtyMgr::kPetSwitch, 0);
    pets.TimeTrigger1FPS();
    EXPECT_EQ(SGetGlobalTaskShrData(51), 0) << "switch 5 off: nothing changes";
    SChgGlobalFuncSwitchEnable(SCenterCrtAtyMgr::kPetSwitch, 1);
    pets.TimeTrigger1FPS();  // slot 0
    pets.TimeTrigger1FPS();  // slot 1
    EXPECT_NE(SGetGlobalTaskShrData(51), 0);
    EXPECT_NE(SGetGlobalTaskShrData(52), 0);
    EXPECT_TRUE(Db().empty()) << "the first check pays nothing";
    g_SysTime += 7 * 86400;
    pets.TimeTrigger1FPS();
    EXPECT_EQ(Db(), std::vector<std::string>{"GetCtrRank(0,3)"});
    // Two roles on the ladder: places 1 and 2 get the first two award rows.
    auto ladder = Answer({13, 0}, {{"1", "alpha"}, {"2", "beta"}}, 2);
    pets.ProcessDbRet(&ladder);
    const auto mails = Named(Calls(), "GM:SendMailToPlayer");
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_EQ(mails[0].world, 1u);
    EXPECT_EQ(mails[0].values[0], "alpha");
    EXPECT_EQ(mails[0].values[2], "Place 1 of the pet arena: item 1,1,1,1 x 3 (bound 1)");
    EXPECT_EQ(mails[1].values[0], "beta");
    EXPECT_EQ(std::vector<std::string>(mails[1].values.begin() + 6, mails[1].values.begin() + 12),
              (std::vector<std::string>{"1", "1", "1", "1", "2", "1"}));
}

TEST_F(ServicesTest, AFailedFightMapCopyMovesNobody) {
    ASSERT_NE(Online(1, "u1", 2), nullptr);
    Calls();
    SCenterCrtAtyMgr& pets = *SGetCenterCrtAtyMgr();
    ASSERT_TRUE(pets.Init());
    pets.RspToFighMap(1);  // the rig's map table has no map 360
    EXPECT_TRUE(PlayerScripts(Calls()).empty());
}

TEST_F(ServicesTest, TheQuizAnnouncesAtZeroElevenSecondsAndEveryThirtyAndEnds) {
    SCenterAnswerMgr& quiz = *SGetCenterAnswerMgr();
    ASSERT_TRUE(quiz.Init());
    SChgGlobalFuncSwitchEnable(SCenterAnswerMgr::kQuizSwitch, 0);
    quiz.BeginAnswer(7);
    EXPECT_EQ(quiz.GetRunning(), 0u) << "switch 37 off";
    SChgGlobalFuncSwitchEnable(SCenterAnswerMgr::kQuizSwitch, 1);
    quiz.BeginAnswer(7);
    EXPECT_EQ(Named(Calls(), "AnswerMgr:NotifyBeginAnswer").size(), 3u);
    ASSERT_NE(Online(1, "u1", 1), nullptr);
    ASSERT_NE(Online(2, "u2", 1), nullptr);
    quiz.OnPlyAnswerScoreChg(2, 5);
    quiz.OnPlyAnswerScoreChg(1, 5);
    std::vector<uint32_t> announced;  // seconds after the start
    const uint32_t start = g_SysTime;
    for (uint32_t s = 0; s < 1000 && quiz.GetRunning() != 0; ++s, ++g_SysTime) {
        quiz.ChkBroadcastNextQuestion();
        std::vector<Bytes> raw;
        Calls(&raw);
        // One announcement a tick, to each of the three worlds.
        for (const Bytes& m : raw) {
            if (m.size() < 2 || m[0] != 14 || m[1] != 0) continue;
            announced.push_back(g_SysTime - start);
            if (announced.size() == 2) {
                ASSERT_EQ(m.size(), 8u + 2 * 21u);
                EXPECT_EQ(std::string(reinterpret_cast<const char*>(&m[8])), "role1")
                    << "equal scores by name";
            }
            break;
        }
    }
    ASSERT_EQ(announced.size(), 31u);
    EXPECT_EQ(announced[0], 0u);
    EXPECT_EQ(announced[1], 11u);
    EXPECT_EQ(announced[2], 41u);
    EXPECT_EQ(announced[30], 11u + 29 * 30);
    EXPECT_EQ(quiz.GetRunning(), 0u) << "ended 30 s after question 30";
}

TEST_F(ServicesTest, AQuizEndedWithoutScoresHasNoWinner) {
    SCenterAnswerMgr& quiz = *SGetCenterAnswerMgr();
    ASSERT_TRUE(quiz.Init());
    Calls();
    quiz.EndAnswer();
    std::vector<Bytes> raw;
    const auto ended = Named(Calls(&raw), "AnswerMgr:NotifyEndAnswer");
    ASSERT_EQ(ended.size(), 3u);
    EXPECT_EQ(ended[0].values, (std::vector<std::string>{"", "0"}));
    ASSERT_EQ(raw.size(), 3u);
    EXPECT_EQ(raw[0], (Bytes{14, 1, 0}));
}

}  // namespace
