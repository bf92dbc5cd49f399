// The private database of the benchmarks that call it: its socket comes from
// ZOR_TEST_DB_SOCKET (`make bench` starts the database and sets it) and becomes the client
// library's default socket. Called on the benchmark program's main thread before any connection.
#pragma once

#include <cstdio>
#include <cstdlib>

// False, with the reason printed under the program's name, when the socket is not set.
inline bool SBenchUseDbSocket(const char* program) {
    const char* socket = std::getenv("ZOR_TEST_DB_SOCKET");
    if (socket == nullptr || *socket == '\0') {
        std::printf(
            "%s: ZOR_TEST_DB_SOCKET is not set (tools/db.sh start; export it from tools/db.sh socket)\n",
            program);
        return false;
    }
    setenv("MYSQL_UNIX_PORT", socket, 1);
    return true;
}
