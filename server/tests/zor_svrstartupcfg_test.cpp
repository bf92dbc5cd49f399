/*
 * Loads the start-up configuration from ini text in memory and checks what its section and key
 * indexes, its name maps and its defaults return. One full text, kFull, is paired with the table
 * kKeys, which is walked twice: against the full text and against a text with no keys. The last
 * test runs the pre-initialisation itself in a temporary directory and reads back the log; as that
 * changes process-wide state, SPreInitKept saves and restores it around the run.
 */
#include "server/zor_svrstartupcfg.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "server/zor_centercomm.h"
#include "server/zor_serverinterface.h"
#include "server/zor_startuplog.h"
#include "server/zor_svrglobal.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testfile.h"

namespace {

// The configuration is given up through Release, so unique_ptr needs this in place of its default
// delete.
struct CfgRelease {
    void operator()(ILogicCfg* c) const { c->Release(); }
};
using CfgPtr = std::unique_ptr<SSvrStartupCfg, CfgRelease>;

// Creates a new table through its creator and fills it from the text. A failed load is recorded
// with EXPECT, as ASSERT cannot be used in a function that returns a value, so the caller still
// gets the object.
CfgPtr FromText(const std::string& text) {
    CfgPtr c(static_cast<SSvrStartupCfg*>(g_SvrStartupCfgCreator.Create()));
    EXPECT_TRUE(c->ReloadMem(text.c_str(), nullptr));
    return c;
}

// Some sections are built for edge cases: GNode0 and GNode1 share SvrId 12, GNode2 lies past the
// WarHostGameSvrCnt of 2, and SvrInfo2 is left out so that SvrInfo3 comes after a gap. The
// spelling Launguage matches the declared section name.
const char kFull[] =
    "[Basesetting]\r\nSvrType=0\r\nSvrId=11\r\nWorldNum=4\r\nNoEnter=1\r\nCrashStartup=2\r\nName=Home\r\n"
    "[Net]\r\nMaxCon=500\r\nPort=7000\r\nThreadNum=3\r\nSendBuff=65536\r\nRecvBuff=32768\r\nMaxQueue=50\r\n"
    "[Db]\r\nHostName=127.0.0.1\r\nUser=game\r\nPwd=dbsecret\r\nDBName=gamedb\r\nPort=13306\r\nConNum=8\r\n"
    "[Payment]\r\nOn=1\r\nHostName=pay.local\r\nPort=8001\r\nRechargeHost=charge.local\r\nRechargePort="
    "8002\r\n"
    "GatewayAcc=acc\r\nGatewayPwd=paysecret\r\nGateId=21\r\nGameId=31\r\nJoinKey=joinsecret\r\nJoinOver="
    "300\r\n"
    "[Launguage]\r\nCharacterSet=gbk\r\n"
    "[LogDb]\r\nHostName=10.0.0.2\r\nUser=log\r\nPwd=logsecret\r\nDBName=logdb\r\nPort=13307\r\nConNum=2\r\n"
    "[Cross]\r\nWarSvrId=99\r\nWarSvrIp=10.0.0.9\r\nWarGatePort=9000\r\nWarClientPort="
    "9001\r\nWarHostGameSvrCnt=2\r\n"
    "[GNode0]\r\nSvrId=12\r\nSvrIp=10.1.0.1\r\nClientPort=7100\r\nName=First\r\nDBHost=h0\r\nDBUser=u0\r\n"
    "DBPwd=nodesecret\r\nDBName=d0\r\nLOGDBHost=lh0\r\nLOGDBUser=lu0\r\nLOGDBPwd=nodelogsecret\r\nLOGDBName="
    "ld0\r\n"
    "[GNode1]\r\nSvrId=12\r\nName=Second\r\n"
    "[GNode2]\r\nSvrId=14\r\nName=Beyond\r\n"
    "[SvrInfo0]\r\nGateId=1\r\nName=Gate one\r\n[SvrInfo1]\r\nGateId=2\r\nName=Gate two\r\n"
    "[SvrInfo3]\r\nGateId=4\r\nName=After the gap\r\n";

// One expected value: a non-null s makes the tests read the key with GetStr, a null s with GetInt.
// For a string key, i is 0 and is not compared.
struct Key {
    int sec, key;
    int i;          // the int value, for an int key
    const char* s;  // the text, for a string key
};

// Every fixed key and the keys of one GNode and one SvrInfo section, by index.
const Key kKeys[] = {
    {kSecBasesetting, kBaseSvrType, 0, nullptr},
    {kSecBasesetting, kBaseSvrId, 11, nullptr},
    {kSecBasesetting, kBaseWorldNum, 4, nullptr},
    {kSecBasesetting, kBaseNoEnter, 1, nullptr},
    {kSecBasesetting, kBaseCrashStartup, 2, nullptr},
    {kSecBasesetting, kBaseName, 0, "Home"},
    {kSecNet, kNetMaxCon, 500, nullptr},
    {kSecNet, kNetPort, 7000, nullptr},
    {kSecNet, kNetThreadNum, 3, nullptr},
    {kSecNet, kNetSendBuff, 65536, nullptr},
    {kSecNet, kNetRecvBuff, 32768, nullptr},
    {kSecNet, kNetMaxQueue, 50, nullptr},
    {kSecDb, kDbHostName, 0, "127.0.0.1"},
    {kSecDb, kDbUser, 0, "game"},
    {kSecDb, kDbPwd, 0, "dbsecret"},
    {kSecDb, kDbDBName, 0, "gamedb"},
    {kSecDb, kDbPort, 13306, nullptr},
    {kSecDb, kDbConNum, 8, nullptr},
    {kSecPayment, kPayOn, 1, nullptr},
    {kSecPayment, kPayHostName, 0, "pay.local"},
    {kSecPayment, kPayPort, 8001, nullptr},
    {kSecPayment, kPayRechargeHost, 0, "charge.local"},
    {kSecPayment, kPayRechargePort, 8002, nullptr},
    {kSecPayment, kPayGatewayAcc, 0, "acc"},
    {kSecPayment, kPayGatewayPwd, 0, "paysecret"},
    {kSecPayment, kPayGateId, 21, nullptr},
    {kSecPayment, kPayGameId, 31, nullptr},
    {kSecPayment, kPayJoinKey, 0, "joinsecret"},
    {kSecPayment, kPayJoinOver, 300, nullptr},
    {kSecLaunguage, kLangCharacterSet, 0, "gbk"},
    {kSecLogDb, kDbHostName, 0, "10.0.0.2"},
    {kSecLogDb, kDbUser, 0, "log"},
    {kSecLogDb, kDbPwd, 0, "logsecret"},
    {kSecLogDb, kDbDBName, 0, "logdb"},
    {kSecLogDb, kDbPort, 13307, nullptr},
    {kSecLogDb, kDbConNum, 2, nullptr},
    {kSecCross, kCrossWarSvrId, 99, nullptr},
    {kSecCross, kCrossWarSvrIp, 0, "10.0.0.9"},
    {kSecCross, kCrossWarGatePort, 9000, nullptr},
    {kSecCross, kCrossWarClientPort, 9001, nullptr},
    {kSecCross, kCrossWarHostGameSvrCnt, 2, nullptr},
    {kSecGNode0, kNodeSvrId, 12, nullptr},
    {kSecGNode0, kNodeSvrIp, 0, "10.1.0.1"},
    {kSecGNode0, kNodeClientPort, 7100, nullptr},
    {kSecGNode0, kNodeName, 0, "First"},
    {kSecGNode0, kNodeDBHost, 0, "h0"},
    {kSecGNode0, kNodeDBUser, 0, "u0"},
    {kSecGNode0, kNodeDBPwd, 0, "nodesecret"},
    {kSecGNode0, kNodeDBName, 0, "d0"},
    {kSecGNode0, kNodeLOGDBHost, 0, "lh0"},
    {kSecGNode0, kNodeLOGDBUser, 0, "lu0"},
    {kSecGNode0, kNodeLOGDBPwd, 0, "nodelogsecret"},
    {kSecGNode0, kNodeLOGDBName, 0, "ld0"},
    {kSecSvrInfo0 + 1, kInfoGateId, 2, nullptr},
    {kSecSvrInfo0 + 1, kInfoName, 0, "Gate two"},
};

TEST(SvrStartupCfgTest, DeclaresEverySectionInItsOrder) {
    const SIniConfigDecleration& d = g_SvrStartupCfgCreator.GetDecleration();
    // The kSec constants are positions in the declaration, so a section added or moved there
    // without them would shift the lookups after it.
    ASSERT_EQ(d.size(), size_t(kStartupSecNum));
    EXPECT_EQ(d[kSecLaunguage].name, "Launguage");
    EXPECT_EQ(d[kSecGNode0 + 127].name, "GNode127");
    EXPECT_EQ(d[kSecSvrInfo0 + 999].name, "SvrInfo999");
    // 128 bytes leave room for 127 characters and the closing zero, which is where the
    // 200-character JoinKey below is cut.
    EXPECT_EQ(d[kSecPayment].keys[kPayJoinKey].size, 128u);
    EXPECT_EQ(g_SvrStartupCfgCreator.GetPath(), "./svrstartup.ini");
}

TEST(SvrStartupCfgTest, EveryKeyReadsByItsIndex) {
    CfgPtr c = FromText(kFull);
    for (const Key& k : kKeys) {
        if (k.s != nullptr) {
            EXPECT_STREQ(c->GetStr(k.sec, k.key), k.s) << k.sec << "/" << k.key;
        } else {
            EXPECT_EQ(c->GetInt(k.sec, k.key), k.i) << k.sec << "/" << k.key;
        }
    }
}

TEST(SvrStartupCfgTest, MissingKeysReadAsMinusOneAndEmpty) {
    // The section exists but is empty. An absent number reads -1, so it stays distinct from a
    // written 0 such as SvrType=0 in kFull.
    CfgPtr c = FromText("[Basesetting]\r\n");
    for (const Key& k : kKeys) {
        if (k.s != nullptr) {
            EXPECT_STREQ(c->GetStr(k.sec, k.key), "") << k.sec << "/" << k.key;
        } else {
            EXPECT_EQ(c->GetInt(k.sec, k.key), -1) << k.sec << "/" << k.key;
        }
    }
    EXPECT_STREQ(c->Id2Name(1), "");
    EXPECT_STREQ(c->GateId2Name(1), "");
}

// The sample server directory that make run starts must read as written: the reader splits
// lines at CR, so a file that lost its CR LF ends reads no key at all.
TEST(SvrStartupCfgTest, TheSampleFileReadsItsListener) {
    CfgPtr c = FromText(zortest::ReadFile(zortest::SourcePath("sample/svrstartup.ini")));
    EXPECT_EQ(c->GetInt(kSecNet, kNetMaxCon), 64);
    EXPECT_EQ(c->GetInt(kSecNet, kNetMaxQueue), 16);
    EXPECT_EQ(c->GetInt(kSecNet, kNetPort), 17000);
    EXPECT_STREQ(c->GetStr(kSecNet, kNetBindIp), "127.0.0.1");
}

TEST(SvrStartupCfgTest, LongTextsAreCutToTheirField) {
    const std::string eighty(80, 'n');
    const std::string key(200, 'k');
    CfgPtr c = FromText("[Basesetting]\r\nName=" + eighty + "\r\n[Payment]\r\nJoinKey=" + key + "\r\n");
    EXPECT_EQ(std::string(c->GetStr(kSecBasesetting, kBaseName)), eighty.substr(0, 63));
    EXPECT_EQ(std::string(c->GetStr(kSecPayment, kPayJoinKey)), key.substr(0, 127));
}

TEST(SvrStartupCfgTest, NameMaps) {
    // SvrType=0 makes this a game server, so id 11 takes its name from Basesetting, while id 12 is
    // named by the GNode sections.
    CfgPtr game = FromText(kFull);
    EXPECT_STREQ(game->Id2Name(11), "Home") << "a game server's own id";
    EXPECT_STREQ(game->Id2Name(12), "Second") << "the later section with the same id wins";
    EXPECT_STREQ(game->Id2Name(14), "") << "beyond WarHostGameSvrCnt";
    EXPECT_STREQ(game->GateId2Name(1), "Gate one");
    EXPECT_STREQ(game->GateId2Name(2), "Gate two");
    EXPECT_STREQ(game->GateId2Name(4), "") << "the scan ends at the first missing section";

    // Here SvrType=1, and the server's own id 12 is also that of GNode0, which decides between War
    // and Hosted. GNode1 to GNode126 are absent, yet GNode127 is read: a gap does not end the
    // hosted sections as it does for SvrInfo.
    CfgPtr w = FromText(
        "[Basesetting]\r\nSvrType=1\r\nSvrId=12\r\nName=War\r\n[Cross]\r\nWarHostGameSvrCnt=500\r\n"
        "[GNode0]\r\nSvrId=12\r\nName=Hosted\r\n[GNode127]\r\nSvrId=40\r\nName=Last\r\n");
    EXPECT_STREQ(w->Id2Name(12), "Hosted") << "a war server names its own id from the hosted list";
    EXPECT_STREQ(w->Id2Name(40), "Last") << "a count above 128 reads the 128 sections";
}

// What start-up's pre-initialisation changes in the process, put back when the test ends:
// the published table, the server's identity and the raised open-file and core-file limits.
class SPreInitKept {
public:
    // Has to run before SvrPreInit, or the limits saved would be the raised ones.
    SPreInitKept() {
        getrlimit(RLIMIT_NOFILE, &m_Files);
        getrlimit(RLIMIT_CORE, &m_Cores);
    }
    // Also runs when an ASSERT ends the test early, so later tests in the same process do not see
    // server id 11 or the raised limits.
    ~SPreInitKept() {
        ReleaseCfg();
        g_SvrType = g_SvrId = g_CrossSvrEnabled = 0;
        g_SvrName.clear();
        SSetSvrInfo(0, 0, "");
        setrlimit(RLIMIT_NOFILE, &m_Files);
        setrlimit(RLIMIT_CORE, &m_Cores);
    }
    SPreInitKept(const SPreInitKept&) = delete;
    SPreInitKept& operator=(const SPreInitKept&) = delete;

    // Clearing the pointer lets this run more than once: the test calls it between its two
    // start-ups and the destructor calls it again.
    static void ReleaseCfg() {
        if (g_SvrStartupCfg != nullptr) g_SvrStartupCfg->Release();
        g_SvrStartupCfg = nullptr;
    }

private:
    rlimit m_Files{};
    rlimit m_Cores{};
};

// Start-up reads the file first: a missing file, and with the file read the failing step
// after it (no pak list), write their messages to the start-up log; none of the file's
// secrets reaches it.
TEST(SvrStartupCfgTest, LoadsTheFileAndKeepsSecretsOutOfTheLog) {
    // Declared before kept and so destroyed after it. The relative paths below resolve inside this
    // directory, which has no svrstartup.ini at first.
    zortest::STempDir dir(zortest::STempDir::kEnter);
    SPreInitKept kept;
    SOpenStartupLog("./svrstartup.log");
    EXPECT_FALSE(SServerInterface::SvrPreInit());
    SPreInitKept::ReleaseCfg();
    zortest::WriteFile("./svrstartup.ini", kFull);
    // Still false, now because of the pak list, but the table read before that step stays
    // published and SvrId=11 has reached g_SvrId.
    EXPECT_FALSE(SServerInterface::SvrPreInit());
    ASSERT_NE(g_SvrStartupCfg, nullptr);
    EXPECT_STREQ(g_SvrStartupCfg->GateId2Name(1), "Gate one");
    EXPECT_EQ(g_SvrId, 11u);
    SCloseStartupLog();
    const std::string log = zortest::ReadFile("./svrstartup.log");
    std::vector<std::string> texts;
    std::istringstream lines(log);
    // Keeps what follows the first arrow of each line, so the comparison covers the two messages
    // and their order but not the prefix.
    for (std::string line; std::getline(lines, line);) texts.push_back(line.substr(line.find(" -> ") + 4));
    EXPECT_EQ(texts, (std::vector<std::string>{"Svr Startup cfg failed.: ./svrstartup.ini cannot be read",
                                               "Pakage manager init failed.: ./paklist.txt cannot be read"}))
        << log;
    // Searches the whole log, prefixes included. The entry logsecret also finds nodelogsecret,
    // which contains it.
    for (const char* secret : {"dbsecret", "paysecret", "joinsecret", "logsecret", "nodesecret"}) {
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
    }
}

}  // namespace
