#include "zor_botplayers.h"

#include <gtest/gtest.h>
#include <mysql.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "runtime/zor_compressor.h"
#include "runtime/zor_tcpclient.h"
#include "tests/support/zor_testfile.h"

namespace e2e {

namespace {

constexpr uint32_t kStartMs = 60000;
constexpr const char* kReady = "Server Start ready ...";

}  // namespace

bool NeedDb() {
    if (DbPort() != 0) return true;
    if (getenv("CI") != nullptr) ADD_FAILURE() << "ZOR_TEST_DB_SOCKET is not set";
    return false;
}

std::string Unique(const std::string& base) {
    static const std::string tag = std::to_string(getpid() % 100000) + std::to_string(time(nullptr) % 1000);
    return base + tag;
}

std::vector<std::vector<std::string>> Query(const std::string& sql) {
    std::vector<std::vector<std::string>> rows;
    const char* socket = getenv("ZOR_TEST_DB_SOCKET");
    MYSQL* db = mysql_init(nullptr);
    if (socket == nullptr || db == nullptr ||
        mysql_real_connect(db, "localhost", "zorath", "zorath", "zorath", 0, socket, 0) == nullptr ||
        mysql_query(db, sql.c_str()) != 0) {
        ADD_FAILURE() << (db != nullptr ? mysql_error(db) : "no client");
        if (db != nullptr) mysql_close(db);
        return rows;
    }
    if (MYSQL_RES* result = mysql_store_result(db)) {
        const unsigned n = mysql_num_fields(result);
        while (MYSQL_ROW row = mysql_fetch_row(result)) {
            rows.emplace_back();
            for (unsigned i = 0; i < n; ++i) rows.back().push_back(row[i] != nullptr ? row[i] : "");
        }
        mysql_free_result(result);
    }
    mysql_close(db);
    return rows;
}

std::vector<bot::SClientCall> CallsOf(const bot::SBot& b, const std::string& name) {
    std::vector<bot::SClientCall> calls;
    bot::SClientCall call;
    for (const bot::SServerMsg& msg : b.Received())
        if (bot::ReadClientCall(msg, call) && call.name == name) calls.push_back(call);
    return calls;
}

SPlayers::SPlayers(int port, uint32_t count) : m_Port(port) {
    m_Pool = SCreateClient();
    m_Lzo = SCreateMiniLzoCompressor();
    EXPECT_TRUE(m_Pool->Start(65536, 65536, 16384, count));
}

SPlayers::~SPlayers() {
    for (auto& b : m_Bots) b->Close();
    m_Pool->Close();
    m_Pool->Release();
    m_Lzo->Release();
}

bot::SBot& SPlayers::New(const std::string& account, uint32_t minor, const std::string& password) {
    m_Bots.push_back(std::make_unique<bot::SBot>(0, account, password, 1, minor));
    EXPECT_TRUE(m_Bots.back()->Connect(m_Pool, "127.0.0.1", uint32_t(m_Port), false));
    return *m_Bots.back();
}

bool SPlayers::Until(const std::function<bool()>& done, uint32_t ms) {
    const uint64_t end = bot::NowUs() + uint64_t(ms) * 1000;
    while (bot::NowUs() < end) {
        for (auto& b : m_Bots) b->Poll(bot::NowUs(), m_Lzo);
        if (done()) return true;
        usleep(2000);
    }
    return false;
}

bool SPlayers::Run(bot::SBot& b, const std::string& steps, uint32_t ms) {
    std::vector<bot::SStep> list;
    std::string error;
    EXPECT_TRUE(bot::ParseSteps(steps, list, error)) << error;
    for (const bot::SStep& s : list) b.AddStep(s);
    Until([&] { return !b.Busy(); }, ms);
    return b.Done();
}

void SBotTest::TwoPlayersAChannel(const char* gateLua) {
    const std::string gate = run.Path("scripts/c2srpc.lua");
    ASSERT_TRUE(zortest::WriteFile(gate, zortest::ReadFile(gate) + gateLua));
    const std::string maps = run.Path("settings/map/maptemplate.txt");
    std::string text = zortest::ReadFile(maps);
    const std::string header = text.substr(0, text.find_first_of("\r\n"));
    const size_t named = ("\t" + header + "\t").find("\tmap_ef_playercount\t");
    ASSERT_NE(named, std::string::npos);
    const auto column = std::count(header.begin(), header.begin() + long(named), '\t');
    size_t cell = text.find("\n1\tGreenvale\t");
    ASSERT_NE(cell, std::string::npos);
    ++cell;
    for (long i = 0; i < column; ++i) cell = text.find('\t', cell) + 1;
    text.replace(cell, text.find_first_of("\t\r\n", cell) - cell, "2");
    ASSERT_TRUE(zortest::WriteFile(maps, text));
}

bool SBotTest::Start() {
    // Another test's process may take a port of the server between its pick and the server's
    // listen; the server then ends at once and starts again on another port.
    const bool ready = run.StartReady(kReady, kStartMs);
    EXPECT_TRUE(ready) << run.StartReport() << zortest::ReadFile(run.Path("svrrunnig.log"));
    return ready;
}

int SPlayers::Refused(bot::SBot& b, const std::string& step) {
    Run(b, step);
    const int code = b.Failed() && b.Error().rfind("result ", 0) == 0 ? std::atoi(b.Error().c_str() + 7) : 0;
    b.DropSteps();
    return code;
}

bot::SBot* SPlayers::Reenter(const std::string& account, const std::string& role) {
    for (int attempt = 0; attempt < 12; ++attempt) {
        bot::SBot& b = New(account);
        if (Run(b, "login") && Run(b, "select " + role)) return &b;
        b.DropSteps();
        b.Close();
        Until([] { return false; }, 2000);
    }
    return nullptr;
}

}  // namespace e2e
