#include "tests/support/zor_testdb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/zor_testfile.h"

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

bool LoadDatabases(const std::string& game, const std::string& log) {
    const std::string socket = DbSocket();
    const std::string dir = std::filesystem::path(socket).parent_path().string();
    const std::string command = "mariadb --no-defaults --protocol=socket -S " + socket +
                                " -u $(id -un) -e 'DROP DATABASE IF EXISTS `" + game +
                                "`; DROP DATABASE IF EXISTS `" + log + "`' && ZOR_DB_DIR=" + dir +
                                " ZOR_DB_GAME=" + game + " ZOR_DB_LOG=" + log + " bash " +
                                SourcePath("tools/db.sh") + " load >/dev/null";
    return std::system(command.c_str()) == 0;
}

}  // namespace zortest
