/*
 * Reads the socket path from the environment at each call. A variable that is unset or empty
 * counts as no database, and UseDb then leaves MYSQL_UNIX_PORT alone.
 */
#include "tests/support/zor_testdb.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace zortest {

std::string DbSocket() {
    const char* socket = std::getenv("ZOR_TEST_DB_SOCKET");
    return socket != nullptr ? socket : "";
}

bool NeedDb() {
    if (!DbSocket().empty()) return true;
    if (std::getenv("CI") != nullptr) ADD_FAILURE() << "ZOR_TEST_DB_SOCKET is not set";
    return false;
}

bool UseDb() {
    if (!NeedDb()) return false;
    setenv("MYSQL_UNIX_PORT", DbSocket().c_str(), 1);
    return true;
}

}  // namespace zortest
