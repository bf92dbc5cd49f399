// A database restart in the middle of a run, on a server of its own (started and stopped
// with tools/db.sh) so that the other tests keep theirs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "db/zor_dbprocs.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testfile.h"
#include "zor_dbfixture.h"

namespace {

using zortest::CellString;
using zortest::WaitResult;

// Runs tools/db.sh with its data in dir. The server's temporary files go there too: a
// server starting elsewhere clears the shared temporary folder's files of its kind, which
// breaks a data directory being set up at that moment.
std::string DbTool(const zortest::STempDir& dir, const std::string& command) {
    std::error_code ec;
    std::filesystem::create_directories(dir.Path("tmp"), ec);
    std::string line = "TMPDIR='" + dir.Path("tmp") + "' ZOR_DB_DIR='" + dir.Path() + "' '" +
                       zortest::SourcePath("tools/db.sh") + "' " + command + " 2>&1";
    std::string out;
    if (FILE* pipe = popen(line.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
        if (pclose(pipe) != 0) {
            ADD_FAILURE() << "tools/db.sh " << command << ": " << out
                          << zortest::ReadFile(dir.Path("install.log"));
        }
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

class RestartTest : public SDbTest {
protected:
    void TearDown() override {
        SDbTest::TearDown();
        if (m_started) DbTool(m_dbDir, "stop");
    }
    bool m_started = false;
    zortest::STempDir m_dbDir;  // the restarted server's data, socket and port
};

TEST_F(RestartTest, ChannelReconnectsAndFailedCallsNeverReadAsSuccess) {
    DbTool(m_dbDir, "start");
    m_started = true;
    ASSERT_FALSE(HasFailure());
    int port = std::atoi(DbTool(m_dbDir, "port").c_str());
    ASSERT_GT(port, 0);
    IDBService* service = SCreateDBService(ZOR_DB_MYSQL);
    IProcedure* proc = service->AllocateProcedure("127.0.0.1", zortest::kDbUser, zortest::kDbPassword,
                                                  "zorath", static_cast<uint32_t>(port), 65536, 8, 0, nullptr,
                                                  nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(proc, nullptr);
    m_core.SetDBProcs(proc, nullptr);
    std::string role = "restart_" + std::to_string(getpid());
    auto store = [&](int value) {
        std::string text = std::to_string(value);
        return SDBSetRoleData(role.c_str(), "Value", SBinary{text.data(), static_cast<uint32_t>(text.size())},
                              nullptr, 0, -1);
    };
    ASSERT_EQ(store(1), 1);
    IProcResult* r = WaitResult(proc);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->GetExeCode(), 0);

    DbTool(m_dbDir, "stop");
    ASSERT_EQ(store(2), 1);
    r = WaitResult(proc);
    ASSERT_NE(r, nullptr);
    EXPECT_NE(r->GetExeCode(), 0);  // the server is gone: an error, never a success
    int lastStored = 1;

    DbTool(m_dbDir, "start");
    // Calls succeed again once the client library has reconnected (bounded).
    bool succeeded = false;
    for (int value = 3; value < 200 && !succeeded; ++value) {
        ASSERT_EQ(store(value), 1);
        r = WaitResult(proc);
        ASSERT_NE(r, nullptr);
        if (r->GetExeCode() == 0) {
            succeeded = true;
            lastStored = value;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    ASSERT_TRUE(succeeded);
    // The stored value is that of the last call reported as a success.
    char key[] = "Value";
    ASSERT_EQ(SDBGetRoleData(role.c_str(), key, nullptr, 0, -1), 1);
    r = WaitResult(proc);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetExeCode(), 0);
    EXPECT_EQ(r->GetRetCode(), 1);
    EXPECT_EQ(CellString(r, 0, 0), std::to_string(lastStored));
}

}  // namespace
