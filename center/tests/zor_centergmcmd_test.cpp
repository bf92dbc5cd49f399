// The center's game-master commands as operator scripts call them through "GM": a player's
// command runs on the world that hosts the player, with its audit line, and an offline name gets
// the offline line; bans, grants and mails fall back to the database; global commands are stored,
// replayed at start (a failing text does not stop the next) and rewritten; switches and global
// values refuse what is out of range with a failure line and no change.
#include "center/zor_centergmcmd.h"

#include "center/tests/zor_centerrig.h"
#include "center/zor_centerglobaltaskmgr.h"

namespace {

// Every test starts with one player, id 1 with role name role1, online on world 2. Names such as
// 'away' or 'nobody' stand for offline players. Calls(), Db() and NewLog() each hand over what has
// gathered since their last use, so a test must drain them before the step it wants to judge.
class GMCmdTest : public centertest::CenterRig {
protected:
    void SetUp() override {
        CenterRig::SetUp();
        if (HasFatalFailure()) return;
        // The slots are set through a free function and do not belong to the fixture, so values
        // left by an earlier test are zeroed before Init runs.
        for (uint32_t slot = 11; slot <= 511; ++slot) SChgCenterComShrData(int32_t(slot), 0);
        ASSERT_TRUE(SGetCenterGMCmd()->Init());
        // Taken before the player logs in, so that m_Queued holds only what Init asked for.
        m_Queued = Db();
        ASSERT_NE(Online(1, "u1", 2), nullptr);
        // The login's own world calls and log lines are dropped here; otherwise the first check of
        // each test would count them.
        Calls();
        NewLog();
    }
    void TearDown() override {
        Players().RestartIterPlayer();
        // The ids are gathered first and removed afterwards, because Remove would change the
        // player table while the iterator walks it.
        std::vector<uint32_t> ids;
        while (SCPlayer* p = Players().NextIterPlayer()) ids.push_back(p->GetID());
        for (uint32_t id : ids) Players().Remove(id);
        CenterRig::TearDown();
    }
    std::vector<std::string> m_Queued;
};

// The sum is 3 only if rows 1 and 3 both ran and left x = 1 and y = 2 as globals that Script can
// read.
TEST_F(GMCmdTest, InitAsksForTheGlobalCommandsAndRunsEveryRow) {
    EXPECT_EQ(m_Queued, (std::vector<std::string>{"GetGlobalGMCmd(1)", "GetGlobalGMCmd(2)"}));
    auto rows = Answer({15, 0}, {{"x = 1"}, {"error('broken')"}, {"y = 2"}});
    SGetCenterGMCmd()->ProcessDbRet(&rows);
    EXPECT_EQ(Script("x + y"), 3) << "a failing row does not stop the next";
}

// Arguments the caller leaves out are filled in before sending: AddItemToPlayer with 1,2,3,4 goes
// out with 1,1,0,-1,0 behind them. Text is quoted again for the world's script, so the quote
// inside a"b is escaped and cannot end the string early. An account without an online player gives
// neither a script nor an audit line.
TEST_F(GMCmdTest, PlayerCommandsRunOnThePlayersWorldWithTheirAuditLines) {
    const struct {
        const char* chunk;
        const char* script;  // run for player 1, "" for none
        const char* audit;   // "" for no audit line
    } cases[] = {
        {"GM:AddMoneyToPlayer('role1', 50)", "GM:AddMoneyToPlayer(Me,50)",
         "Call AddMoneyToPlayer func sucess!"},
        {"GM:AddExpToPlayer('role1', -3)", "GM:AddExpToPlayer(Me,-3)", "Call AddExpToPlayer func sucess!"},
        {"GM:KickPlayer('role1')", "GM:KickPlayer(Me)", "Call KickPlayer func sucess!"},
        {"GM:AddItemToPlayer('role1', 1, 2, 3, 4)", "GM:AddItemToPlayer(Me,1,2,3,4,1,1,0,-1,0)",
         "Call AddItemToPlayer func sucess!"},
        {"GM:AddStatusToPlayer('role1', 7)", "GM:AddStatusToPlayer(Me,7,0,0,-2,0,0)", ""},
        {"GM:PlayerTrapTo('role1', 3, 4)", "GM:PlayerTrapTo(Me,3,4)", "Call PlayerTrapTo func sucess!"},
        {"GM:ChgPlayerStorePwd('role1', 'a\"b')", "GM:ChgPlayerStorePwd(Me,\"a\\\"b\")",
         "Call ChgPlayerStorePwd func sucess!"},
        {"GM:KickPlayerByAccId(9)", "", ""},
        {"GM:AddMoneyToPlayer('nobody', 50)", "",
         "Call AddMoneyToPlayer func failed, because player is offline!"},
    };
    for (const auto& c : cases) {
        Run(c.chunk);
        const auto scripts = PlayerScripts(Calls());
        if (c.script[0] != '\0') {
            EXPECT_EQ(scripts, std::vector<std::string>{std::string("1:") + c.script}) << c.chunk;
        } else {
            EXPECT_TRUE(scripts.empty()) << c.chunk;
        }
        const std::string log = NewLog();
        if (c.audit[0] != '\0') {
            EXPECT_NE(log.find(c.audit), std::string::npos) << c.chunk << "\n" << log;
        } else {
            // Only the audit prefix is looked for, since other log lines may appear without
            // breaking the rule.
            EXPECT_EQ(log.find("Call "), std::string::npos) << c.chunk << "\n" << log;
        }
    }
    // The whole file is read, because NewLog in the loop has already consumed the text of each
    // row.
    EXPECT_EQ(zortest::ReadFile(kRunningLogPath).find("a\"b"), std::string::npos) << "no password in the log";
}

// An online role gets the ban as a script on its world; for an offline one the role name and
// duration go to the database. The kick before a freeze may fail without stopping the ban.
TEST_F(GMCmdTest, BansFallBackToTheDatabaseAndAFreezeKicksFirst) {
    Run("GM:ChgPlayerNoChatTime('role1', 60)");
    EXPECT_EQ(PlayerScripts(Calls()), std::vector<std::string>{"1:GM:ChgPlayerNoChatTime(Me,60)"});
    Run("GM:ChgPlayerNoChatTime('away', 60)");
    EXPECT_EQ(Db(), std::vector<std::string>{"NoChat('away',60)"});
    NewLog();
    Run("GM:ChgPlayerFreeze('away', 3600)");
    EXPECT_EQ(Db(), std::vector<std::string>{"NoLogin('away',3600)"});
    const std::string log = NewLog();
    const size_t kick = log.find("Call KickPlayer func failed, because player is offline!");
    ASSERT_NE(kick, std::string::npos) << log;
    // Searching from the kick's position onwards proves the order as well as the presence of the
    // line.
    EXPECT_NE(log.find("Call ChgPlayerFreeze func sucess!", kick), std::string::npos) << log;
}

TEST_F(GMCmdTest, AccountGrantsGoToTheOnlinePlayerOrTheDatabase) {
    // The account id is read from the player, so the first grant is sure to hit an online account,
    // while 424242 belongs to nobody online.
    const uint32_t acc = Players().FindPlayer(1)->GetAccount().accountId;
    Script("GM:AddBindIBToAcc(" + std::to_string(acc) + ", 30)");
    EXPECT_EQ(PlayerScripts(Calls()), std::vector<std::string>{"1:Me:GMGainBindIB(30);Me:UpdIB()\n"});
    Run("GM:AddBindIBToAcc(424242, 30) GM:AddFirstIBGift(424242)");
    const auto db = Db();
    EXPECT_NE(std::find(db.begin(), db.end(), "AddAccBalance(424242,0,30,0)"), db.end());
    EXPECT_NE(std::find(db.begin(), db.end(), "SetAccountFirstCharge(424242,1)"), db.end());
    EXPECT_NE(NewLog().find("Call AddFirstIBGift func sucess!"), std::string::npos);
}

TEST_F(GMCmdTest, GlobalCommandsAreKeptForIdsZeroToTwoAndTheStatueRewritesItsOwn) {
    // Id 3 and the empty text are refused, so one of the three calls reaches the database.
    Run("GM:AddGlobalGMCmd('x()', 3, 0) GM:AddGlobalGMCmd('', 1, 0) GM:AddGlobalGMCmd('x()', 1, 4)");
    // The stored text includes its closing zero byte. The explicit length 26 keeps it; a string
    // built from the bare literal would stop there.
    EXPECT_EQ(Db(), std::vector<std::string>{std::string("SetGlobalGMCmd(1,'x()\0',4)", 26)});
    // The old rows of id 2 are deleted before the new one is written, which leaves a single statue
    // command to replay at start. The apostrophe must come through both the stored text and the
    // world call unchanged.
    Run("GM:RefComStatue(\"it's\", 5)");
    EXPECT_EQ(Db(), (std::vector<std::string>{
                        "DeleteGlobalGMCmd(2)",
                        std::string("SetGlobalGMCmd(2,'GM:RefComStatue(\"it's\",5)\0',0)", 48)}));
    const auto statue = Named(Calls(), "WRankMgr:UpdateStatue");
    ASSERT_EQ(statue.size(), 3u);
    EXPECT_EQ(statue[0].values, (std::vector<std::string>{"it's", "0", "9999", "5"}));
}

TEST_F(GMCmdTest, FunctionSwitchesAndGlobalValuesRefuseOutOfRange) {
    const struct {
        const char* chunk;
        bool done;
    } cases[] = {
        {"GM:FuncSwitchEnable(0, 1)", false},
        {"GM:FuncSwitchEnable(321, 1)", false},
        {"GM:FuncSwitchEnable(320, 1)", true},
        {"GM:ChgGlobalUpEquipLvMinValEx(31, 1)", false},
        {"GM:ChgGlobalUpEquipLvMinValEx(0, 1)", false},
        {"GM:ModGlobalResetBatchExsitPercent(1, 4, 1)", false},
        {"GM:ModGlobalResetBatchExsitPercent(3, 10, 1)", false},
        {"GM:ModGlobalResetBatchExsitPercent(3, 4, -100000)", false},
        {"GM:ChgGlobalResetBatchMinPercent(5, 0)", false},
    };
    for (const auto& c : cases) {
        uint8_t before[kCShrGlobalTaskBlockSize];
        // Value n is kept at index n - 1, a copy of all 500 values to hold against the state after
        // the call.
        for (uint32_t n = 1; n <= 500; ++n)
            reinterpret_cast<int32_t*>(before)[n - 1] = SGetGlobalTaskShrData(n);
        Run(c.chunk);
        const std::string log = NewLog();
        // Each call must log exactly one of the two outcomes, success or failure.
        EXPECT_EQ(log.find("func sucess!") != std::string::npos, c.done) << c.chunk << "\n" << log;
        EXPECT_EQ(log.find("func failed") != std::string::npos, !c.done) << c.chunk << "\n" << log;
        // Only refused rows are compared, since an accepted one is meant to change a value.
        for (uint32_t n = 1; !c.done && n <= 500; ++n)
            EXPECT_EQ(reinterpret_cast<int32_t*>(before)[n - 1], SGetGlobalTaskShrData(n))
                << c.chunk << " " << n;
    }
    EXPECT_EQ(Script("GM:IsFuncSwitchEnable(320)"), 1);
    EXPECT_EQ(Script("GM:IsFuncSwitchEnable(321) + GM:IsFuncSwitchEnable(0)"), 0);
    // Calls() was not drained in the loop, so three notices in total mean that switch 320 reached
    // the three worlds and the refused numbers reached none.
    const auto told = Named(Calls(), "GM:FuncSwitchEnable");
    ASSERT_EQ(told.size(), 3u);
    EXPECT_EQ(told[0].values, (std::vector<std::string>{"320", "1"}));
    // Verify switch 19 lands on function switch 35, which is 16 higher. By the same step 20 would
    // be 36, which must stay off.
    Run("GM:TaskVerifySwitchEnable(19, 1) GM:TaskVerifySwitchEnable(20, 1)");
    EXPECT_EQ(Script("GM:IsFuncSwitchEnable(35)"), 1);
    EXPECT_EQ(Script("GM:IsFuncSwitchEnable(36)"), 0);
}

TEST_F(GMCmdTest, ResetBatchExistenceWritesItsValue) {
    // With nothing stored yet this is the configured default, and it decides which branch applies.
    // The stored value is added to it on reading: a default of 30 with 2 stored would read 32.
    const double before = Script("GM:GetGlobalResetBatchExsitPercent(3, 4)");
    Run("GM:ModGlobalResetBatchExsitPercent(3, 4, 2)");
    if (before - 0 >= 1) {
        EXPECT_EQ(SGetGlobalTaskShrData(77), 2);
        EXPECT_EQ(Script("GM:GetGlobalResetBatchExsitPercent(3, 4)"), before + 2);
    } else {
        EXPECT_EQ(SGetGlobalTaskShrData(77), 0) << "a default below 1 refuses";
    }
    // A row outside the table reads as -1, not as 0.
    EXPECT_EQ(Script("GM:GetGlobalResetBatchExsitPercent(6, 0)"), -1);
}

}  // namespace
