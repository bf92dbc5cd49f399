#include "zor_supervisedrun.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/zor_testfile.h"

namespace e2e {

namespace {

constexpr const char* kLog = "svrrunnig.log";

}  // namespace

void SSupervisedTest::SetUpServer(const std::string& prefix, const std::string& gateLua) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    m_Db = run.MakeOwnDatabase(prefix);
    ASSERT_FALSE(m_Db.empty());
    ASSERT_TRUE(run.AddGate(gateLua));
    m_Ini = run.Ini();
    std::filesystem::remove(run.Path("svrstartup.ini"));
    ASSERT_TRUE(sup.CreateFor(run.Dir().c_str()));
    StartServer();
}

void SSupervisedTest::TearDown() {
    sup.Close();
    DropOwnDatabase(m_Db);
}

void SSupervisedTest::StartServer() {
    // A port picked free may be taken by another test before the server listens on it: once the
    // server has gone it starts again, at most twice, with its configuration sent anew, on the
    // same gate ports once they are free (its cross-server partner knows them) or with a new
    // payment stand-in.
    for (int attempt = 0;; ++attempt) {
        ASSERT_TRUE(run.Start("-d"));
        ASSERT_EQ(run.WaitExit(kWaitMs), 0) << run.StartReport();
        ASSERT_TRUE(sup.WaitFor("EvtID=\"1004\"", kStartMs)) << run.StartReport();
        ASSERT_TRUE(sup.SendConfig(m_Ini, 4000));
        if (sup.WaitFor("EvtID=\"1000\"", kStartMs)) return;
        const std::string log = zortest::ReadFile(run.Path(kLog));
        ASSERT_TRUE(attempt < 2 && run.WaitGone(kStopMs) && run.RetakePorts()) << log;
        std::filesystem::remove(run.Path("svrstartup.ini"));
        m_Ini = run.Ini();
    }
}

void SSupervisedTest::StopServer() {
    ASSERT_TRUE(sup.RunChunk("SGetGlobalService():StopGame()", ++m_Request));
    ASSERT_TRUE(sup.WaitFor("RetCode=", kWaitMs));
    ASSERT_TRUE(sup.WaitFor("Shutdown.ready", kStopMs));
    ASSERT_TRUE(run.WaitGone(kStopMs));
}

void SSupervisedTest::Chunk(const std::string& text) {
    EXPECT_TRUE(sup.RunChunk(text, ++m_Request)) << text;
}

std::string SSupervisedTest::Value(const std::string& expr) {
    Chunk("SGetGlobalService():CommonOP([[SGetGlobalService():AppendPrint(tostring(" + expr + "))]])");
    SSupMessage m;
    EXPECT_TRUE(sup.WaitFor("RetCode=\"0\"", kWaitMs, &m)) << expr;
    std::string text = SSupervisor::Elem(m.xml, "P0");
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

size_t SSupervisedTest::CountLogged(const std::string& text) {
    sup.Poll();
    size_t n = 0;
    for (const SSupMessage& m : sup.Messages()) n += m.xml.find(text) != std::string::npos;
    return n;
}

bool SSupervisedTest::OnOwn(const std::string& sql, std::string* out) const {
    const std::string file = run.Path("own_query.txt");
    const std::string command = DbClient() + "-N " + m_Db + " -e \"" + sql + "\" > " + file;
    if (std::system(command.c_str()) != 0) return false;
    if (out != nullptr) {
        const std::string text = zortest::ReadFile(file);
        *out = text.substr(0, text.find('\n'));
    }
    return true;
}

}  // namespace e2e
