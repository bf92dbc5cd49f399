/*
 * Tests how code reaches its core, script state and database channels through free functions that
 * look at the calling thread, how channel settings are read from configuration text, and how a
 * core opens and closes its channels. SOnCore makes the test thread count as a core's runner for
 * its scope; outside one the accessors give null or false. Channel index -1 is the core's own
 * database, and indexes from 0 are the hosted servers, which exist for server type 1. Tests that
 * open real channels are skipped when no test database is in use.
 */
#include "server/zor_servercore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "db/zor_dbcall.h"
#include "server/zor_svrstartupcfg.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testcore.h"
#include "tests/support/zor_testdb.h"
#include "tests/support/zor_testfile.h"

namespace {

TEST(ServerCore, AccessorsOffTheRunnerThreadsAreNull) {
    // A manager left behind by another test would make the null checks below meaningless, so the
    // test stops here in that case.
    ASSERT_EQ(g_RunnerMgr, nullptr);
    EXPECT_EQ(SGetCurServerCore(), nullptr);
    EXPECT_EQ(SGetProcedure(-1), nullptr);
    EXPECT_EQ(SGetLogProcedure(-1), nullptr);
    EXPECT_EQ(SGetScriptEnv(), nullptr);
    EXPECT_EQ(SGetCompressor(), nullptr);
    EXPECT_EQ(SGetLoger(), nullptr);
    EXPECT_FALSE(SSDo("x = 1"));
    EXPECT_FALSE(SRegTimeTask(
        0, [](void*) {}, nullptr));

    zortest::STestWorldCore core;
    ASSERT_TRUE(core.UseCompressorAndScript("World1"));
    zortest::SOnCore on(&core);
    EXPECT_EQ(SGetCurServerCore(), &core);
    EXPECT_EQ(SGetScriptEnv(), core.GetScriptEnv());
    EXPECT_EQ(SGetCompressor(), core.GetCompressor());
    EXPECT_EQ(SGetEFStatMgr(), &core.GetEFStatMgr());
    EXPECT_TRUE(SSDo("x = 1"));
    // Lua text that does not compile gives false, as a null text does.
    EXPECT_FALSE(SSDo("x = "));
    EXPECT_FALSE(SSDo(nullptr));
    // 8 is accepted and 9 is not, so the upper limit of the first argument lies here. The earlier
    // refusal of 0 was due to the missing core.
    EXPECT_TRUE(SRegTimeTask(
        8, [](void*) {}, nullptr));
    EXPECT_FALSE(SRegTimeTask(
        9, [](void*) {}, nullptr));
}

TEST(ServerCore, ChannelSettingsComeFromTheStartupConfiguration) {
    struct Release {
        void operator()(ILogicCfg* c) const { c->Release(); }
    };
    // Create returns the general interface; the cast is valid because this creator makes start-up
    // configurations.
    std::unique_ptr<SSvrStartupCfg, Release> cfg(
        static_cast<SSvrStartupCfg*>(g_SvrStartupCfgCreator.Create()));
    ASSERT_TRUE(
        cfg->ReloadMem("[Db]\r\nHostName=h1\r\nUser=u1\r\nPwd=p1\r\nDBName=game\r\nPort=13306\r\n"
                       "[LogDb]\r\nHostName=h2\r\nUser=u2\r\nPwd=p2\r\nDBName=log\r\n"
                       "[Cross]\r\nWarHostGameSvrCnt=2\r\n"
                       "[GNode0]\r\nDBHost=c0\r\nDBUser=cu0\r\nDBPwd=cp0\r\nDBName=cg0\r\n"
                       "LOGDBHost=l0\r\nLOGDBUser=lu0\r\nLOGDBPwd=lp0\r\nLOGDBName=lg0\r\n"
                       "[GNode1]\r\nDBName=cg1\r\nLOGDBName=lg1\r\n",
                       nullptr));
    SCoreDBSettings game = SReadCoreDBSettings(*cfg, 0);
    // Joining the fields checks four values at once: h1, u1, p1 and game. A swapped pair would
    // change the order of the text.
    EXPECT_EQ(game.data.host + game.data.user + game.data.password + game.data.database, "h1u1p1game");
    EXPECT_EQ(game.data.port, 13306u);
    EXPECT_EQ(game.log.host + game.log.database, "h2log");
    EXPECT_EQ(game.log.port, 0u);  // missing: the client library's default
    // Server type 0 ignores WarHostGameSvrCnt, although the text sets it to 2.
    EXPECT_TRUE(game.childData.empty());
    SCoreDBSettings war = SReadCoreDBSettings(*cfg, 1);
    ASSERT_EQ(war.childData.size(), 2u);
    ASSERT_EQ(war.childLog.size(), 2u);
    EXPECT_EQ(
        war.childData[0].host + war.childData[0].user + war.childData[0].password + war.childData[0].database,
        "c0cu0cp0cg0");
    EXPECT_EQ(war.childLog[0].host + war.childLog[0].database, "l0lg0");
    // Child n is read from GNode n; GNode1 sets nothing but its two database names.
    EXPECT_EQ(war.childData[1].database + war.childLog[1].database, "cg1lg1");
    EXPECT_EQ(war.childData[1].port, 0u);
    // A negative count has to mean no children: taken as an unsigned size, -4 would ask for a huge
    // list.
    ASSERT_TRUE(cfg->ReloadMem("[Cross]\r\nWarHostGameSvrCnt=-4\r\n", nullptr));
    EXPECT_TRUE(SReadCoreDBSettings(*cfg, 1).childData.empty());
}

class DBProcsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!zortest::UseDb()) GTEST_SKIP() << zortest::kNoDb;
        m_service = SCreateDBService(ZOR_DB_MYSQL);
    }
    void TearDown() override {
        // TearDown runs even when SetUp skipped the test, and m_service is still null then.
        if (m_service != nullptr) m_service->Close();
    }
    static SDBLogin Login(const char* db) { return {"localhost", "zorath", "zorath", db, 0}; }

    IDBService* m_service = nullptr;
};

TEST_F(DBProcsTest, AWarServerOpensTheChannelsOfEveryHostedServer) {
    zortest::STestCore<SWorldCore> core;
    zortest::SOnCore on(&core);
    SCoreDBSettings settings;
    settings.data = Login("zorath");
    settings.log = Login("zorath_log");
    ASSERT_TRUE(core.InitDBProcs(m_service, settings));
    EXPECT_NE(SGetProcedure(-1), nullptr);
    EXPECT_NE(SGetLogProcedure(-1), nullptr);
    EXPECT_EQ(SGetProcedure(0), nullptr);  // a game server has no children
    // Closes the channels of the first settings before the same core opens those of the second.
    core.UnitDBProcs();

    settings.svrType = 1;
    settings.childData.assign(3, Login("zorath"));
    settings.childLog.assign(3, Login("zorath_log"));
    ASSERT_TRUE(core.InitDBProcs(m_service, settings));
    // Starts at -1 to take in the core's own channels along with the three children.
    for (int i = -1; i < 3; ++i) {
        EXPECT_NE(SGetProcedure(i), nullptr) << i;
        EXPECT_NE(SGetLogProcedure(i), nullptr) << i;
    }
    // Both children use the same login, so different pointers show that each has a channel of its
    // own.
    EXPECT_NE(SGetProcedure(0), SGetProcedure(1));
    EXPECT_EQ(SGetProcedure(3), nullptr);
    EXPECT_EQ(SGetProcedure(-2), nullptr);
    EXPECT_EQ(GetProcInterface(2), SGetProcedure(2));
    core.UnitDBProcs();
    EXPECT_EQ(SGetProcedure(-1), nullptr);
    EXPECT_EQ(SGetLogProcedure(0), nullptr);
}

// A channel that cannot be opened is logged with the client library's error and the name
// of the database; the channels opened before it stay.
TEST_F(DBProcsTest, AFailedChannelIsLoggedAndFailsTheCore) {
    zortest::STempDir dir(zortest::STempDir::kEnter);  // the center writes "./svrrunnig.log"
    zortest::STestCore<SCenterCore> core(1);
    zortest::SOnCore on(&core);
    core.GetLoger().Init();
    SCoreDBSettings settings;
    settings.svrType = 1;
    settings.data = Login("zorath");
    settings.log = Login("zorath_log");
    // Child 0 can be opened and child 1 cannot, which puts the failure after channels that already
    // work.
    settings.childData = {Login("zorath"), Login("no_such_db")};
    settings.childLog = {Login("zorath_log"), Login("zorath_log")};
    EXPECT_FALSE(core.InitDBProcs(m_service, settings));
    EXPECT_NE(SGetProcedure(0), nullptr);
    EXPECT_NE(SGetLogProcedure(0), nullptr);
    EXPECT_EQ(SGetProcedure(1), nullptr);
    // The log is closed before its file is read, so that the text is complete.
    core.GetLoger().Unit();
    const std::string text = zortest::ReadFile(kRunningLogPath);
    uint32_t error = 0;
    // The number in the log line has to equal the service's own error; checking that it is not 0
    // rules out a match on an unset value.
    m_service->GetCnnError(error);
    EXPECT_NE(error, 0u);
    EXPECT_NE(
        text.find(" -> Center DataDB Child 1 Init failed " + std::to_string(error) + " DBName:no_such_db\n"),
        std::string::npos)
        << text;
    // A failed InitDBProcs leaves the earlier channels open, so they are closed here, before
    // TearDown closes the service.
    core.UnitDBProcs();
}

}  // namespace
