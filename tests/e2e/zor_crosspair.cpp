/*
 * Links two server runs by writing matching values into both start-up files, then watches the link
 * from outside by counting rows of the log table with the command-line client. The tests call
 * SetCrossPair before they start either server. They count the rows first and then wait for that
 * count plus one, so rows already in the table do not pass for the new link.
 */
#include "zor_crosspair.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "tests/support/zor_testfile.h"

namespace e2e {

void SetCrossPair(SServerRun& war, SServerRun& game, int slot) {
    // The hosted node's databases are opened on the client's default port: the private one.
    setenv("MYSQL_TCP_PORT", std::to_string(DbPort()).c_str(), 1);
    const std::string gate = std::to_string(FreePort());
    war.Set("Basesetting", "SvrType", "1");
    war.Set("Basesetting", "SvrId", "900");
    war.Set("Cross", "WarSvrId", "900");
    war.Set("Cross", "WarGatePort", gate);
    // Slots count from 0, so slot 1 gives a count of 2: GNode0 with id 100 and GNode1 with id 1.
    war.Set("Cross", "WarHostGameSvrCnt", std::to_string(slot + 1));
    const char* node[][2] = {{"SvrIp", "127.0.0.1"},     {"Name", "Sample"},      {"DBHost", "127.0.0.1"},
                             {"DBUser", "zorath"},       {"DBPwd", "zorath"},     {"DBName", "zorath"},
                             {"LOGDBHost", "127.0.0.1"}, {"LOGDBUser", "zorath"}, {"LOGDBPwd", "zorath"},
                             {"LOGDBName", "zorath_log"}};
    // The slots before the game server's hold nodes of other ids that never connect.
    for (int s = 0; s <= slot; ++s) {
        const std::string section = "GNode" + std::to_string(s);
        for (auto& kv : node) war.Set(section, kv[0], kv[1]);
        war.Set(section, "SvrId", s == slot ? "1" : std::to_string(100 + s));
    }
    war.Set("GNode" + std::to_string(slot), "ClientPort", std::to_string(game.Port()));
    war.WriteIni();
    game.Set("Cross", "WarSvrId", "900");
    game.Set("Cross", "WarSvrIp", "127.0.0.1");
    game.Set("Cross", "WarGatePort", gate);
    game.Set("Cross", "WarClientPort", std::to_string(war.Port()));
    game.WriteIni();
}

int SystemLogRows(const std::string& pattern) {
    const std::string socket = zortest::DbSocket();
    if (socket.empty()) return -1;
    // Without column names and table borders the output is the bare number that fscanf reads; %
    // and _ in pattern act as LIKE wildcards.
    std::string cmd =
        "mariadb --socket=" + socket +
        " -N -B -uzorath -pzorath zorath_log -e \"SELECT COUNT(*) FROM system_log WHERE text LIKE '" +
        pattern + "'\" 2>/dev/null";
    FILE* out = popen(cmd.c_str(), "r");
    if (out == nullptr) return -1;
    int rows = -1;
    if (fscanf(out, "%d", &rows) != 1) rows = -1;
    pclose(out);
    return rows;
}

bool WaitForRows(const std::string& pattern, int atLeast, uint32_t ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // A failed query's -1 is below an atLeast of 0 or more, so it is retried until the deadline.
    while (SystemLogRows(pattern) < atLeast) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return true;
}

}  // namespace e2e
