// Test doubles of the login tests: a procedure channel that keeps each call's text and context, a result
// table built in the test, and a fixture that makes the calling thread a center core of two worlds with those
// channels, a fixed clock and the login settings of the sample.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "login/tests/zor_fakeconn.h"
#include "login/zor_centerloginmgr.h"
#include "login/zor_centerplayermgr.h"
#include "login/zor_centerplayertransport.h"
#include "login/zor_cplayer.h"
#include "login/zor_cplayersession.h"
#include "login/zor_loginsettings.h"
#include "tests/support/zor_recordingproc.h"
#include "server/zor_centercore.h"
#include "server/zor_logingate.h"
#include "server/zor_scriptapi.h"
#include "server/zor_servercore.h"
#include "server/zor_svrglobal.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testcore.h"

namespace logintest {

// Keeps the context of every queued call beside its text.
class SContextProc : public zortest::SRecordingProc {
public:
    void End(unsigned char* context, uint32_t length) override { pending.assign(context, context + length); }
    bool CallProcedure() override {
        if (!SRecordingProc::CallProcedure()) return false;
        contexts.push_back(pending);
        return true;
    }
    // The index of the last call whose text begins with name; -1 when none.
    int Last(const std::string& name) const {
        for (int i = int(calls.size()) - 1; i >= 0; --i) {
            if (calls[i].rfind(name + "(", 0) == 0) return i;
        }
        return -1;
    }
    std::vector<Bytes> contexts;
    Bytes pending;
};

class SFakeResult final : public IProcResult {
public:
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 0; }
    uint32_t GetRef() override { return 1; }
    uint32_t GetRowCount() override { return uint32_t(rows.size()); }
    uint32_t GetColCount() override { return rows.empty() ? 0 : uint32_t(rows[0].size()); }
    int32_t GetRetCode() override { return ret; }
    int32_t GetExeCode() override { return exe; }
    const unsigned char* GetParam(uint32_t& length) override {
        length = uint32_t(context.size());
        return context.data();
    }
    uint32_t GetData(uint32_t row, uint32_t col, int& v) override { return Num(row, col, v); }
    uint32_t GetData(uint32_t row, uint32_t col, unsigned int& v) override { return Num(row, col, v); }
    uint32_t GetData(uint32_t row, uint32_t col, short& v) override { return Num(row, col, v); }
    uint32_t GetData(uint32_t row, uint32_t col, unsigned short& v) override { return Num(row, col, v); }
    uint32_t GetData(uint32_t row, uint32_t col, long long& v) override { return Num(row, col, v); }
    uint32_t GetData(uint32_t row, uint32_t col, unsigned long long& v) override { return Num(row, col, v); }
    uint32_t GetData(uint32_t row, uint32_t col, char* buffer, uint32_t size) override {
        const std::string* cell = Cell(row, col);
        if (cell == nullptr || size == 0) return 0;
        const uint32_t n = std::min<uint32_t>(uint32_t(cell->size()), size - 1);
        std::memcpy(buffer, cell->data(), n);
        buffer[n] = 0;
        return n;
    }
    uint32_t GetData(uint32_t row, uint32_t col, const char*& data) override {
        const std::string* cell = Cell(row, col);
        data = cell != nullptr ? cell->c_str() : nullptr;
        return cell != nullptr ? uint32_t(cell->size()) : 0;
    }
    uint32_t GetData(uint32_t row, uint32_t col, unsigned char* buffer, uint32_t size) override {
        const std::string* cell = Cell(row, col);
        if (cell == nullptr) return 0;
        const uint32_t n = std::min<uint32_t>(uint32_t(cell->size()), size);
        std::memcpy(buffer, cell->data(), n);
        return n;
    }
    uint32_t GetData(uint32_t row, uint32_t col, unsigned char*& data) override {
        const std::string* cell = Cell(row, col);
        data = cell != nullptr ? reinterpret_cast<unsigned char*>(const_cast<char*>(cell->data())) : nullptr;
        return cell != nullptr ? uint32_t(cell->size()) : 0;
    }

    std::vector<std::vector<std::string>> rows;
    int32_t ret = 0, exe = 0;
    Bytes context;

private:
    const std::string* Cell(uint32_t row, uint32_t col) const {
        return row < rows.size() && col < rows[row].size() ? &rows[row][col] : nullptr;
    }
    template <class T>
    uint32_t Num(uint32_t row, uint32_t col, T& v) {
        const std::string* cell = Cell(row, col);
        if (cell == nullptr) return 0;
        v = T(std::stoull(*cell));
        return uint32_t(cell->size());
    }
};

// The login packet of an account with a password, in the running version (1.0).
inline Bytes LoginPak(const std::string& account, const std::string& password = "pw") {
    Bytes p(kLoginPacketLen, 0);
    p[0] = 2;
    std::memcpy(&p[2], account.data(), std::min<size_t>(account.size(), 32));
    std::memcpy(&p[38], password.data(), password.size());
    p[294] = 1;
    return p;
}

// A center core of two worlds on the calling thread, with recording channels, the clock at
// 1,000,000 and the login settings given.
class SLoginFixture : public ::testing::Test {
protected:
    SLoginFixture() : m_SavedCore(g_CenterCore), m_SavedTime(g_SysTime), m_SavedMax(g_MaxPlayerCount) {
        g_CenterCore = &core;
        core.SetDBProcs(&db, &db);
        g_SysTime = 1000000;
        g_Version.major = 1;
        g_Version.minor = 0;
        g_MaxPlayerCount = 4;
        settings.maxQueue = 4;
        settings.joinKey = "key";
        settings.joinOver = 60;
        SSetLoginSettings(settings);
        login = SGetCenterLoginMgr();
        EXPECT_TRUE(login->Init());
        SSetGateSettings(logintest::LoopbackGate(4));
        EXPECT_TRUE(login->OpenGate());
    }
    // Settings changed by a test after construction.
    void Apply() { SSetLoginSettings(settings); }
    ~SLoginFixture() override {
        login->Unit();
        g_CenterCore = m_SavedCore;
        g_SysTime = m_SavedTime;
        g_MaxPlayerCount = m_SavedMax;
        SSetLoginSettings(SLoginSettings{});
    }
    void Tick(uint32_t seconds) { g_SysTime += seconds; }
    // A connection that lives as long as the fixture: sessions shut theirs down when they end.
    SFakeConn& Conn() { return conns.emplace_back(); }
    // A new session on conn, online.
    SCPlayerSession* Open(SFakeConn& conn) {
        SCPlayerSession* s = login->Admit(&conn);
        EXPECT_NE(s, nullptr);
        return s;
    }
    void Login(SCPlayerSession* s, SFakeConn& conn, const Bytes& pak) {
        conn.in.push_back(pak);
        s->Runtine();
    }

    zortest::STempDir dir{zortest::STempDir::kEnter};
    zortest::STestCenterCore core{2};
    zortest::SOnCore on{&core};
    SContextProc db;
    SLoginSettings settings;
    std::deque<SFakeConn> conns;  // declared before the login manager's use ends in the destructor
    SCenterLoginMgr* login = nullptr;

private:
    SCenterCore* m_SavedCore;
    uint32_t m_SavedTime;
    int32_t m_SavedMax;
};

// The center player manager with its scripts and the transport on a fixture's core, so that
// players can be online; players added go into its worlds' transfer caches. Ends them in reverse.
class SOnlinePlayers {
public:
    explicit SOnlinePlayers(zortest::STestCenterCore& core) : m_Core(core), m_On(&core, &m_Runners) {
        EXPECT_TRUE(core.UseCompressorAndScript("Center"));
        tolua_zor_center_all_open(core.GetScriptEnv()->GetState());
        EXPECT_TRUE(core.GetCommunication().Init());
        EXPECT_TRUE(SGetCenterPlayerMgr()->Init());
        EXPECT_TRUE(SGetCenterPlayerTransport()->Init());
    }
    ~SOnlinePlayers() {
        SGetCenterPlayerTransport()->Unit();
        SGetCenterPlayerMgr()->Unit();
        m_Core.GetCommunication().Unit();
    }
    // An online player of the account (from the server serverId, of a role name) in transfer, so that what
    // goes to his world is measured by his transfer cache.
    SCPlayer* Add(uint32_t playerId, const char* account, int32_t gameId, uint32_t accountId,
                  IConnection* conn, uint32_t serverId = 0, const char* name = "hero") {
        SAccountData a = {};
        a.gameId = gameId;
        std::snprintf(a.account, sizeof a.account, "%s", account);
        a.accountId = accountId;
        a.roleId = 11;
        a.allowance = 3000;
        a.serverId = serverId;
        a.dbSelector = -1;
        SCPlayer* player = SGetCenterPlayerMgr()->Add(playerId, a, conn, "uuid", name, 11, SWorldPos{});
        EXPECT_NE(player, nullptr);
        if (player != nullptr) player->SetInTrans(1);
        return player;
    }

private:
    zortest::STestCenterCore& m_Core;
    zortest::STestRunnerMgr m_Runners;
    zortest::SOnCore m_On;
};

}  // namespace logintest
