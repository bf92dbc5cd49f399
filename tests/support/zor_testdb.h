// Test support: the private database server of the tests (tools/db.sh), whose socket
// ZOR_TEST_DB_SOCKET names. A test that needs it and does not find it skips, or fails under
// CI, where the database must be there:
//     if (!zortest::NeedDb()) GTEST_SKIP() << zortest::kNoDb;
// Called on the test's main thread.
#pragma once

#include <string>

namespace zortest {

// Why a test that needs the database was skipped.
inline constexpr const char* kNoDb =
    "ZOR_TEST_DB_SOCKET is not set: start the database with tools/db.sh start";

// The server's socket; "" when it is not set.
std::string DbSocket();

// Whether the socket is set; when it is not, false and, under CI, a test failure.
bool NeedDb();

// NeedDb, and the socket made the client library's default (MYSQL_UNIX_PORT) for the channels
// that connect to "localhost" without a socket path; the library reads it once, before its
// first handle exists.
bool UseDb();

}  // namespace zortest
