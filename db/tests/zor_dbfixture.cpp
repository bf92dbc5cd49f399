/*
 * Connects the database tests to the private server in two ways: directly through the MySQL client
 * library, to prepare and check rows, and through the service's channels, which are the code under
 * test. A direct connection sends each statement through Send and reads all its results before the
 * next one. Channel results arrive later, so WaitResult polls for them. The fixtures bind a core
 * to the test thread in SetUp and close the service in TearDown; SOwnDbTest adds a database that
 * lives for one test.
 */
#include "zor_dbfixture.h"

#include <mysqld_error.h>
#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "tests/support/zor_testdbload.h"
#include "tests/support/zor_testfile.h"

namespace zortest {

const char* const kDbUser = "zorath";
const char* const kDbPassword = "zorath";

bool SPlainConnection::Open(const std::string& database, bool admin) {
    m_handle = mysql_init(nullptr);
    // The binary character set turns off conversion, so cells come back as the bytes stored.
    mysql_options(m_handle, MYSQL_SET_CHARSET_NAME, "binary");
    std::string user = kDbUser;
    const char* password = kDbPassword;
    if (admin) {
        // The administrator is the effective system user, and no password is given; root is the
        // fallback when that user has no passwd entry.
        const passwd* pw = getpwuid(geteuid());
        user = pw != nullptr ? pw->pw_name : "root";
        password = nullptr;
    }
    std::string socket = DbSocket();
    // The client library takes the Unix socket for localhost, so port 0 does not matter. Multiple
    // statements must be allowed here, since tests pass Exec several joined by semicolons.
    if (mysql_real_connect(m_handle, "localhost", user.c_str(), password,
                           database.empty() ? nullptr : database.c_str(), 0, socket.c_str(),
                           CLIENT_MULTI_STATEMENTS) == nullptr) {
        // The handle is kept after a failed connect, because mysql_error reads it and the
        // destructor frees it.
        ADD_FAILURE() << "connect: " << mysql_error(m_handle);
        return false;
    }
    return true;
}

SPlainConnection::~SPlainConnection() {
    if (m_handle != nullptr) mysql_close(m_handle);
}

bool SPlainConnection::Send(const std::string& sql) {
    // Outside a transaction of the test's own, a statement the server chose as a deadlock's
    // victim was rolled back whole and is sent again, as the server asks: the tests of parallel
    // processes share the tables, and the procedures' reads lock the rows they look at.
    const bool ownTransaction = (m_handle->server_status & SERVER_STATUS_IN_TRANS) != 0;
    // Attempts run from 0 to 4, so a statement is sent at most five times. Inside the test's own
    // transaction there is no second try: the deadlock also undid the earlier statements, which
    // this call does not know.
    for (int attempt = 0;; ++attempt) {
        if (mysql_real_query(m_handle, sql.data(), sql.size()) == 0) return true;
        if (ownTransaction || mysql_errno(m_handle) != ER_LOCK_DEADLOCK || attempt == 4) return false;
    }
}

bool SPlainConnection::Exec(const std::string& sql) {
    if (!Send(sql)) {
        ADD_FAILURE() << sql << ": " << mysql_error(m_handle);
        return false;
    }
    // A CALL or a joined text gives several results. Each must be fetched before the next command,
    // or the library refuses it as out of sync.
    do {
        if (MYSQL_RES* res = mysql_store_result(m_handle)) mysql_free_result(res);
    } while (mysql_next_result(m_handle) == 0);
    return true;
}

std::vector<std::vector<std::string>> SPlainConnection::Query(const std::string& sql) {
    std::vector<std::vector<std::string>> rows;
    if (!Send(sql)) {
        ADD_FAILURE() << sql << ": " << mysql_error(m_handle);
        return rows;
    }
    if (MYSQL_RES* res = mysql_store_result(m_handle)) {
        unsigned cols = mysql_num_fields(res);
        while (MYSQL_ROW row = mysql_fetch_row(res)) {
            // The lengths belong to the row just fetched and are needed for cells with NUL bytes,
            // which would otherwise end early.
            unsigned long* lengths = mysql_fetch_lengths(res);
            std::vector<std::string> cells;
            for (unsigned c = 0; c < cols; ++c) {
                cells.push_back(row[c] != nullptr ? std::string(row[c], lengths[c]) : "<null>");
            }
            rows.push_back(cells);
        }
        mysql_free_result(res);
    }
    while (mysql_next_result(m_handle) == 0) {
        if (MYSQL_RES* res = mysql_store_result(m_handle)) mysql_free_result(res);
    }
    return rows;
}

std::string SPlainConnection::Quote(const std::string& bytes) {
    // Escaping can double every byte and adds a terminator, hence 2n + 1. The string is then cut
    // to the length written: a' needs room for 5 and ends as 3 bytes.
    std::string out(bytes.size() * 2 + 1, '\0');
    out.resize(mysql_real_escape_string(m_handle, out.data(), bytes.data(), bytes.size()));
    return "'" + out + "'";
}

std::vector<int> CallsAtOnce(const std::string& database, int connections, int each,
                             const std::function<std::string(int connection, int i)>& call) {
    std::vector<int> landed(connections, 0);
    std::vector<std::thread> callers;
    for (int c = 0; c < connections; ++c) {
        // The connection number is copied, since the loop changes it while threads start. Each
        // thread has its own connection because @result belongs to a session, and writes only its
        // own element of landed, so no lock is needed; the counts are read after all joins.
        callers.emplace_back([&, c] {
            SPlainConnection db;
            if (!db.Open(database)) return;
            for (int i = 0; i < each; ++i) {
                db.Query("CALL " + call(c, i));
                if (db.Query("SELECT @result")[0][0] == "1") ++landed[c];
            }
        });
    }
    for (auto& caller : callers) caller.join();
    return landed;
}

IProcResult* WaitResult(IProcedure* proc, int timeoutMs) {
    IProcResult* result = nullptr;
    WaitUntil([&] { return (result = proc->GetResult()) != nullptr; }, timeoutMs);
    return result;
}

bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // The condition is asked before the clock, so it is checked at least once even with a
        // timeout of 0.
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

IProcedure* OpenChannel(const std::string& database, uint32_t recordSize, uint32_t recordCount) {
    IDBService* service = SCreateDBService(ZOR_DB_MYSQL);
    IProcedure* proc =
        service->AllocateProcedure("localhost", kDbUser, kDbPassword, database.c_str(), 0, recordSize,
                                   recordCount, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (proc == nullptr) {
        uint32_t error = 0;
        service->GetCnnError(error);
        ADD_FAILURE() << "channel to " << database << " failed: " << error;
    }
    return proc;
}

std::string CellString(IProcResult* result, uint32_t row, uint32_t col) {
    // A null pointer gives an empty string, so an absent cell and an empty one look alike here; a
    // test that must tell them apart checks the row count.
    const char* data = nullptr;
    uint32_t length = result->GetData(row, col, data);
    return data != nullptr ? std::string(data, length) : std::string();
}

std::vector<SProcType> ReadProcList() {
    std::vector<SProcType> procs;
    const std::string text = ReadFile(SourcePath("db/procs.txt"));
    EXPECT_FALSE(text.empty()) << "db/procs.txt";
    std::istringstream list(text);
    std::string line;
    while (std::getline(list, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        int id = -1;
        SProcType proc;
        in >> id >> proc.name;
        // Ids must run 0, 1, 2 without gaps, in file order, because callers use the position in
        // the vector as the id.
        EXPECT_EQ(id, static_cast<int>(procs.size())) << line;
        for (std::string type; in >> type;) proc.types.push_back(type);
        procs.push_back(proc);
    }
    return procs;
}

}  // namespace zortest

void SDbTest::SetUp() {
    if (!zortest::UseDb()) GTEST_SKIP() << zortest::kNoDb;
    m_socket = zortest::DbSocket();
    m_onCore = std::make_unique<zortest::SOnCore>(&m_core);
}

void SDbTest::TearDown() {
    // GoogleTest calls TearDown after a skipped SetUp too, when m_onCore is still null; reset
    // accepts that.
    SCreateDBService(ZOR_DB_MYSQL)->Close();
    m_onCore.reset();
}

void SOwnDbTest::SetUp() {
    SDbTest::SetUp();
    // A skip or fatal failure in the base SetUp returns only from that function, so it has to be
    // checked again here.
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(m_admin.Open("", true));
    // The name is set once the administrator is connected and before loading starts. TearDown
    // takes a non-empty name as the sign to drop, so a database loaded only in part is removed as
    // well.
    m_name = m_prefix + std::to_string(getpid());
    ASSERT_TRUE(zortest::LoadDatabases(m_name, m_name));
    ASSERT_TRUE(m_db.Open(m_name));
}

void SOwnDbTest::TearDown() {
    if (!m_name.empty()) m_admin.Exec("DROP DATABASE IF EXISTS `" + m_name + "`");
    SDbTest::TearDown();
}
