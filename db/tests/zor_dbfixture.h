// Test helpers for the database tests: the private server's socket from ZOR_TEST_DB_SOCKET
// (a missing one fails under CI and skips otherwise), a plain client connection for setting up
// and checking, and a core bound to the test thread whose channels the wrappers use.
#pragma once

#include <gtest/gtest.h>
#include <mysql.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "db/zor_dbservice.h"
#include "tests/support/zor_testcore.h"
#include "tests/support/zor_testdb.h"

namespace zortest {

extern const char* const kDbUser;
extern const char* const kDbPassword;

// A plain client connection as the database user (or as the server's administrator, the
// current system user); Query fails the test on an error.
class SPlainConnection {
public:
    bool Open(const std::string& database, bool admin = false);
    ~SPlainConnection();
    bool Exec(const std::string& sql);
    // Rows of the first result set, cells as byte strings ("<null>" for NULL).
    std::vector<std::vector<std::string>> Query(const std::string& sql);
    std::string Quote(const std::string& bytes);
    MYSQL* Handle() { return m_handle; }

private:
    bool Send(const std::string& sql);

    MYSQL* m_handle = nullptr;
};

// Runs each times on every one of connections connections to database at once the procedure
// call(connection, i) names ("Name(args)"); per connection, how many answered @result 1.
std::vector<int> CallsAtOnce(const std::string& database, int connections, int each,
                             const std::function<std::string(int connection, int i)>& call);

// The bound of every wait for what the database server or a channel's worker does: long enough
// for a machine loaded by builds and the suite's parallel processes, so that only a result that
// never comes fails the wait.
constexpr int kWaitMs = 120000;

// Polls done until it holds or timeoutMs have passed; whether it held.
bool WaitFor(const std::function<bool()>& done, int timeoutMs = kWaitMs);

// Whether every call queued on the open channels has had its result taken: a test that ends
// with calls in flight waits for this before it removes its rows.
bool AllAnswered();

// Waits (bounded) until proc has a result; null when none came.
IProcResult* WaitResult(IProcedure* proc, int timeoutMs = kWaitMs);

// Opens a channel to database on the private server; null (and a test failure) on error.
IProcedure* OpenChannel(const std::string& database, uint32_t recordSize, uint32_t recordCount);

std::string CellString(IProcResult* result, uint32_t row, uint32_t col);

using Rows = std::vector<std::vector<std::string>>;

// One step of a procedure's table of cases: the rows set up before it, the call, what the call
// answers (the rows of its first result set and @result) and what a query of the rows it leaves
// reads afterwards.
// A table names only the parts a step has (designated initializers); the rest stay empty.
struct SProcStep {
    std::string before{};  // statements run first ("" for none)
    std::string call{};    // "Name(args)", run as CALL
    Rows answer{};         // the call's first result set
    std::string result{};  // @result after the call; "<null>" when the call sets none
    std::string after{};   // a query of the rows the call leaves ("" for none)
    Rows rows{};           // what after reads
};

// Runs the steps in order on db, @result cleared before each call (so that a call which sets
// none never shows the one before), and checks each; a mismatch names its step's call.
void ExpectSteps(SPlainConnection& db, const std::vector<SProcStep>& steps);

// A procedure of db/procs.txt: its name and its argument types in push order.
struct SProcType {
    std::string name;
    std::vector<std::string> types;
};

// Every procedure of db/procs.txt in id order; empty (and a test failure) when unreadable.
std::vector<SProcType> ReadProcList();

}  // namespace zortest

// Skips or fails when the private server is not reachable; sets the core of the test thread.
class SDbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string m_socket;
    zortest::STestWorldCore m_core;
    std::unique_ptr<zortest::SOnCore> m_onCore;
};

// A database test on a game database of this test process only, loaded from db/sql/ (the log
// tables in it too), for procedures that change or lock rows of every role, offer, mail or pet:
// the rows and locks of tests in other processes and of running servers stay out of their reach.
// m_db is connected to it; it is dropped after the test.
class SOwnDbTest : public SDbTest {
protected:
    // The database is named prefix + the process id.
    explicit SOwnDbTest(const char* prefix) : m_prefix(prefix) {}
    void SetUp() override;
    void TearDown() override;

    zortest::SPlainConnection m_admin, m_db;
    std::string m_name;

private:
    const char* m_prefix;
};
