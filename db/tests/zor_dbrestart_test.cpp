// A database restart in the middle of a run, on a server of its own (started and stopped
// with tools/db.sh) so that the other tests keep theirs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "db/zor_dbprocs.h"
#include "zor_dbfixture.h"

namespace {

using zortest::CellString;
using zortest::WaitResult;

std::string DbTool(const std::string& command) {
    std::string line = "ZOR_DB_DIR='" + std::string(ZOR_TEST_RESTART_DIR) + "' '" + ZOR_SOURCE_DIR +
                       "/tools/db.sh' " + command + " 2>&1";
    std::string out;
    if (FILE* pipe = popen(line.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
        if (pclose(pipe) != 0) ADD_FAILURE() << "tools/db.sh " << command << ": " << out;
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

class RestartTest : public SDbTest {
protected:
    void TearDown() override {
        SDbTest::TearDown();
        if (m_started) DbTool("stop");
    }
    bool m_started = false;
};

TEST_F(RestartTest, ChannelReconnectsAndFailedCallsNeverReadAsSuccess) {
    DbTool("start");
    m_started = true;
    ASSERT_FALSE(HasFailure());
    int port = std::atoi(DbTool("port").c_str());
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

    DbTool("stop");
    ASSERT_EQ(store(2), 1);
    r = WaitResult(proc, 30000);
    ASSERT_NE(r, nullptr);
    EXPECT_NE(r->GetExeCode(), 0);  // the server is gone: an error, never a success
    int lastStored = 1;

    DbTool("start");
    // Calls succeed again once the client library has reconnected (bounded).
    bool succeeded = false;
    for (int value = 3; value < 200 && !succeeded; ++value) {
        ASSERT_EQ(store(value), 1);
        r = WaitResult(proc, 30000);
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
