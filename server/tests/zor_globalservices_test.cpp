// The supervisor bridge against a supervisor end in the same process: the working directory
// names the link, the configuration arrives in parts, chunks run in a center Lua state, and
// messages longer than one packet are split.
#include "server/zor_globalservices.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "db/zor_procstat.h"
#include "runtime/tests/zor_childhold.h"
#include "server/zor_centershrdata.h"
#include "server/zor_scriptapi.h"
#include "server/zor_startuplog.h"
#include "server/zor_svrglobal.h"
#include "server/zor_svrstartupcfg.h"
#include "tests/support/zor_procid.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testcore.h"
#include "tests/support/zor_testfile.h"
#include "tools/supsim/zor_supervisor.h"

namespace {

// The longest wait for a message the supervisor must get; a loaded machine can be slow.
constexpr uint32_t kWaitMs = 10000;

// Every server directory has a bridge of its own: two directories of one name under other
// parents differ, and a directory reached through a link or dots has one name.
TEST(BridgeName, IsTheCanonicalPath) {
    zortest::STempDir top;
    const std::string a = top.Path("a/run"), b = top.Path("b/run");
    std::filesystem::create_directories(a);
    std::filesystem::create_directories(b);
    std::filesystem::create_directory_symlink(a, top.Path("link"));
    const std::string real = std::filesystem::canonical(a).string();
    struct {
        std::string dir;
        std::string name;
    } cases[] = {
        {a, real},
        {top.Path("link"), real},
        {top.Path("b/../a/./run/"), real},
        {b, std::filesystem::canonical(b).string()},
        {top.Path("missing"), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(SGlobalServices::BridgeName(c.dir.c_str()), c.name) << c.dir;
    EXPECT_EQ(SGlobalServices::BridgeName(nullptr), "");
}

// A path too long for a segment name keeps its end, after a digest of the whole path, so two
// long paths that end alike still differ.
TEST(BridgeName, ALongPathIsShortenedToItsDigestAndEnd) {
    zortest::STempDir top;
    const std::string tail = std::string(60, 't') + "/" + std::string(60, 'u') + "/run";
    std::string names[2];
    for (int n = 0; n < 2; ++n) {
        const std::string dir = top.Path(std::string(100, char('a' + n)) + "/" + tail);
        std::filesystem::create_directories(dir);
        names[n] = SGlobalServices::BridgeName(dir.c_str());
        EXPECT_LE(names[n].size(), 240u) << dir;
        EXPECT_EQ(names[n].substr(names[n].size() - tail.size()), tail);
    }
    EXPECT_NE(names[0], names[1]);
}

// A fresh directory whose bridge is free, entered for the test, and the supervisor end of
// that bridge when the test is supervised.
class BridgeDir {
public:
    explicit BridgeDir(bool supervised) {
        if (supervised) {
            EXPECT_TRUE(sup.CreateFor(m_Dir.Path().c_str()));
        }
    }
    ~BridgeDir() { sup.Close(); }
    const std::string& Path() const { return m_Dir.Path(); }

    SSupervisor sup;

private:
    zortest::STempDir m_Dir{SSupervisor::ClaimDir("/tmp", "zbridge"), zortest::STempDir::kEnter};
};

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Core.UseCompressorAndScript("Center"));
        ASSERT_EQ(tolua_zor_center_all_open(m_Core.GetScriptEnv()->GetState()), 1);
        ASSERT_TRUE(bridge->Init());
        ASSERT_TRUE(bridge->IsLinked());
    }
    void TearDown() override {
        g_CenterCore = nullptr;
        if (g_SvrStartupCfg != nullptr) g_SvrStartupCfg->Release();
        g_SvrStartupCfg = nullptr;
        m_Dir.sup.Close();
        bridge->Init();  // unlinks: the supervisor is gone
    }
    // Runs a chunk and serves the bridge until a reply with the request id arrives.
    SSupMessage Run(const std::string& chunk, int32_t request) {
        g_CenterCore = &m_Core;
        EXPECT_TRUE(m_Dir.sup.RunChunk(chunk, request));
        bridge->ServiceLoop();
        SSupMessage m;
        EXPECT_TRUE(m_Dir.sup.WaitFor("RetCode", kWaitMs, &m)) << chunk;
        EXPECT_EQ(m.request, request);
        return m;
    }

    BridgeDir m_Dir{true};
    zortest::STestCenterCore m_Core{2};
    SGlobalServices* bridge = SGetGlobalService();
};

TEST_F(BridgeTest, LinkingSendsTheProcessId) {
    SSupMessage m;
    ASSERT_TRUE(m_Dir.sup.WaitFor("EvtID=\"1004\"", kWaitMs, &m));
    EXPECT_EQ(m.xml, "<SvrMsg EvtID=\"1004\" Level=\"1\"><Msg1>" + std::to_string(getpid()) +
                         "</Msg1><Msg2></Msg2><Msg3></Msg3></SvrMsg>");
    EXPECT_EQ(m.request, 0);
}

TEST(BridgeAlone, NoSupervisorRunsUnsupervisedAndSaysSo) {
    BridgeDir dir(false);
    SOpenStartupLog("./svrstartup.log");
    SGlobalServices bridge;
    EXPECT_TRUE(bridge.Init());
    EXPECT_FALSE(bridge.IsLinked());
    EXPECT_FALSE(bridge.StartupLoop());
    SCloseStartupLog();
    EXPECT_NE(zortest::ReadFile("./svrstartup.log").find(" -> Bridge failed"), std::string::npos);
}

TEST_F(BridgeTest, ConfigurationInPartsLoadsOnceFromTheWholeText) {
    std::string ini = "[Basesetting]\r\nSvrId=77\r\nName=Parted\r\n[Net]\r\nMaxCon=9\r\n";
    uint32_t part = static_cast<uint32_t>(ini.size() / 3 + 1);  // three parts: flags 1, 1, 0
    ASSERT_TRUE(m_Dir.sup.SendConfig(ini, part));
    ASSERT_TRUE(bridge->StartupLoop());
    ASSERT_NE(g_SvrStartupCfg, nullptr);
    EXPECT_EQ(g_SvrStartupCfg->GetInt(kSecBasesetting, kBaseSvrId), 77);
    EXPECT_STREQ(g_SvrStartupCfg->GetStr(kSecBasesetting, kBaseName), "Parted");
    EXPECT_EQ(g_SvrStartupCfg->GetInt(kSecNet, kNetMaxCon), 9);
    // A configuration that arrives once one exists is ignored.
    SSvrStartupCfg* first = g_SvrStartupCfg;
    ASSERT_TRUE(m_Dir.sup.SendConfig("[Basesetting]\r\nSvrId=5\r\n", 4000));
    bridge->StartupLoop();
    EXPECT_EQ(g_SvrStartupCfg, first);
    EXPECT_EQ(g_SvrStartupCfg->GetInt(kSecBasesetting, kBaseSvrId), 77);
}

TEST_F(BridgeTest, ShortLastPartEndsAtThePacketEnd) {
    ASSERT_TRUE(m_Dir.sup.SendPacket(243, "[Basesetting]\r\nSvrId=", 1, 4108));
    // 8 bytes of header and "3" with no terminator and no flag: the last part.
    ASSERT_TRUE(m_Dir.sup.SendPacket(243, "3", 0, 9));
    bridge->StartupLoop();
    ASSERT_NE(g_SvrStartupCfg, nullptr);
    EXPECT_EQ(g_SvrStartupCfg->GetInt(kSecBasesetting, kBaseSvrId), 3);
}

TEST_F(BridgeTest, ChunksRunInTheCenterAndReplyWithTheirRequest) {
    g_Version = {3, 1, 4, 15};
    struct {
        const char* chunk;
        std::string reply;
    } cases[] = {
        {"SGetGlobalService():GetPid()",
         "<SvrMsg SId=\"0\" RetCode=\"0\"><P0>" + std::to_string(getpid()) + "</P0></SvrMsg>"},
        {"SGetGlobalService():GetSvrState()", "<SvrMsg SId=\"0\" RetCode=\"0\"><P0>1</P0></SvrMsg>"},
        {"SGetGlobalService():GetVersion()",
         "<SvrMsg SId=\"0\" RetCode=\"0\"><P0>3</P0><P1>1</P1><P2>4</P2><P3>15</P3></SvrMsg>"},
        {"SGetGlobalService():CommonOP('local s = SGetGlobalService() s:AppendPrint(\"a<b\") "
         "s:AppendPrint(\"\") s:AppendPrint(tostring(6*7))')",
         "<SvrMsg SId=\"0\" RetCode=\"0\"><P0>a<b\n42\n</P0></SvrMsg>"},
        {"SGetGlobalService():CommonOP('x = 1')", "<SvrMsg SId=\"0\" RetCode=\"0\"><P0></P0></SvrMsg>"},
        {"this is not lua", "<SvrMsg SId=\"0\" RetCode=\"1\"></SvrMsg>"},
        {"error('raised')", "<SvrMsg SId=\"0\" RetCode=\"1\"></SvrMsg>"},
    };
    int32_t request = 40;
    for (const auto& c : cases) EXPECT_EQ(Run(c.chunk, ++request).xml, c.reply) << c.chunk;
    g_Version = {};
}

TEST_F(BridgeTest, PacketsThatAreNotCommandsAreIgnored) {
    g_CenterCore = &m_Core;
    m_Dir.sup.WaitFor("1004", kWaitMs);
    ASSERT_TRUE(m_Dir.sup.SendPacket(242, "SGetGlobalService():GetPid()", 1, 4108));
    ASSERT_TRUE(m_Dir.sup.SendPacket(240, "SGetGlobalService():GetPid()", 2, 4107));  // short
    ASSERT_TRUE(m_Dir.sup.SendPacket(240, "", 0, 7));
    // No center Lua state yet: the bridge's start-up environment answers the chunk.
    g_CenterCore = nullptr;
    ASSERT_TRUE(m_Dir.sup.RunChunk("SGetGlobalService():GetPid()", 3));
    bridge->ServiceLoop();
    SSupMessage early;
    EXPECT_TRUE(m_Dir.sup.WaitFor("RetCode", kWaitMs, &early));
    EXPECT_EQ(early.request, 3);
    g_CenterCore = &m_Core;
    EXPECT_EQ(Run("SGetGlobalService():GetSvrState()", 4).xml.find("<P0>1</P0>") != std::string::npos, true);
    m_Dir.sup.Poll();
    for (const SSupMessage& m : m_Dir.sup.Messages())
        EXPECT_EQ(m.xml.find("RetCode"), std::string::npos) << m.xml;
}

TEST_F(BridgeTest, LongMessagesGoInPiecesOf2048Bytes) {
    // A log notification of n text bytes is n + 79 bytes long.
    const std::string frame =
        "<SvrMsg EvtID=\"1101\" Level=\"1\"><Msg1></Msg1><Msg2></Msg2><Msg3></Msg3></SvrMsg>";
    struct {
        uint32_t length, pieces, last;
    } cases[] = {{2048, 1, 2048}, {2049, 2, 1}, {4096, 2, 2048}, {5000, 3, 904}};
    m_Dir.sup.WaitFor("1004", kWaitMs);
    for (const auto& c : cases) {
        std::string text(c.length - frame.size(), 'x');
        bridge->SendLog(1, text.c_str(), 1);
        SSupMessage m;
        ASSERT_TRUE(m_Dir.sup.WaitFor("EvtID=\"1101\"", kWaitMs, &m));
        EXPECT_EQ(m.xml.size(), c.length);
        EXPECT_EQ(m.pieces, c.pieces) << c.length;
        EXPECT_EQ(m.lastLen, c.last) << c.length;
        EXPECT_EQ(SSupervisor::Elem(m.xml, "Msg1"), text);
    }
}

TEST_F(BridgeTest, StartupLogLinesGoToTheSupervisorAndTheFileWhileLinked) {
    SOpenStartupLog("./svrstartup.log");
    SWriteStartupLog("InitDB.Init failed");
    SCloseStartupLog();
    SSupMessage m;
    ASSERT_TRUE(m_Dir.sup.WaitFor("InitDB.Init failed", kWaitMs, &m));
    EXPECT_EQ(SSupervisor::Attr(m.xml, "EvtID"), "1101");
    EXPECT_NE(zortest::ReadFile("./svrstartup.log").find(" -> InitDB.Init failed"), std::string::npos);
}

// A bridge that another server has open already is not shared: start-up names the holder
// and stops, rather than taking the other server's commands and configuration.
TEST(BridgeHeld, AnotherServersBridgeIsRefusedAndTheHolderNamed) {
    BridgeDir dir(true);
    const std::string name = SGlobalServices::BridgeName(dir.Path().c_str());
    zortest::SChildHold holder([&] {
        static SIPCStream opened;  // open until the child ends
        return opened.Open(name.c_str());
    });
    ASSERT_TRUE(holder.Taken());
    SOpenStartupLog("./svrstartup.log");
    SGlobalServices bridge;
    EXPECT_FALSE(bridge.Init());
    EXPECT_FALSE(bridge.IsLinked());
    SCloseStartupLog();
    EXPECT_NE(
        zortest::ReadFile("./svrstartup.log")
            .find("Bridge " + name + " is held by another server (process " + std::to_string(holder.Pid())),
        std::string::npos)
        << zortest::ReadFile("./svrstartup.log");
    holder.Release();
    EXPECT_TRUE(bridge.Init());
    EXPECT_TRUE(bridge.IsLinked());
}

TEST_F(BridgeTest, StopGameRepliesNotifiesAndEndsTheServiceLoop) {
    EXPECT_TRUE(bridge->ServiceLoop());
    SSupMessage reply, stopping;
    Run("SGetGlobalService():StopGame()", 9);
    ASSERT_TRUE(m_Dir.sup.WaitFor("EvtID=\"1014\"", kWaitMs, &stopping));
    EXPECT_EQ(SSupervisor::Elem(stopping.xml, "Msg1"), "0");
    EXPECT_EQ(SSupervisor::Elem(stopping.xml, "Msg2"), "0");
    EXPECT_TRUE(bridge->IsStopRequested());
    EXPECT_FALSE(bridge->ServiceLoop());
}

TEST_F(BridgeTest, GlobalGMSetsItsSharedSlot) {
    Run("SGetGlobalService():EnableGlobalGM(1)", 5);
    EXPECT_EQ(g_CShrData.GetComData(5126), 1);
    Run("SGetGlobalService():EnableGlobalGM(0)", 6);
    EXPECT_EQ(g_CShrData.GetComData(5126), 0);
}

TEST_F(BridgeTest, FailedProceduresAreListedByName) {
    // Failures count for the process's life: tests run before this one in the same process may
    // have left some of their own in the list.
    const int writeLog = zortest::ProcId("WriteLog");
    ASSERT_GE(writeLog, 0);
    const uint32_t before = SGetProcStatistic()->GetFailures(writeLog);
    SLogDBFailed(writeLog);
    SLogDBFailed(writeLog);
    SLogDBFailed(512);  // no such procedure
    EXPECT_EQ(SGetProcStatistic()->GetFailures(512), 0u);
    bridge->OutputDBFailed();
    SSupMessage m;
    ASSERT_TRUE(m_Dir.sup.WaitFor("DBFailedOp:", kWaitMs, &m));
    const std::string list = SSupervisor::Elem(m.xml, "Msg1");
    EXPECT_EQ(list.rfind("DBFailedOp:\n", 0), 0u) << list;
    EXPECT_NE(list.find("\nWriteLog " + std::to_string(before + 2) + "\n"), std::string::npos) << list;
}

TEST(BridgeAccount, DebuggerLoginNeedsTheConfiguredPair) {
    SGlobalServices bridge;
    EXPECT_FALSE(bridge.IsAccountValid("", ""));  // nothing configured
    bridge.SetDebuggerAccount("dev", "s3cret");
    struct {
        const char *account, *password;
        bool valid;
    } cases[] = {{"dev", "s3cret", true}, {"dev", "wrong", false},    {"", "s3cret", false},
                 {"dev", "", false},      {nullptr, "s3cret", false}, {"Dev", "s3cret", false}};
    for (const auto& c : cases) EXPECT_EQ(bridge.IsAccountValid(c.account, c.password), c.valid);
}

}  // namespace
