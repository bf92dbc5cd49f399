/*
 * Runs one shell command that drops both databases and, only if that succeeded, loads them through
 * tools/db.sh, with the socket's folder as ZOR_DB_DIR.
 */
#include "tests/support/zor_testdbload.h"

#include <cstdlib>
#include <filesystem>

#include "tests/support/zor_testdb.h"
#include "tests/support/zor_testfile.h"

namespace zortest {

bool LoadDatabases(const std::string& game, const std::string& log) {
    const std::string socket = DbSocket();
    const std::string dir = std::filesystem::path(socket).parent_path().string();
    // IF EXISTS lets a first run pass, and also the second drop when both names are the same.
    const std::string command = "mariadb --no-defaults --protocol=socket -S " + socket +
                                " -u $(id -un) -e 'DROP DATABASE IF EXISTS `" + game +
                                "`; DROP DATABASE IF EXISTS `" + log + "`' && ZOR_DB_DIR=" + dir +
                                " ZOR_DB_GAME=" + game + " ZOR_DB_LOG=" + log + " bash " +
                                SourcePath("tools/db.sh") + " load >/dev/null";
    return std::system(command.c_str()) == 0;
}

}  // namespace zortest
