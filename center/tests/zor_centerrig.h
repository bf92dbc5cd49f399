// Test rig of the center service tests: the center map rig (a center core of three worlds on the
// calling thread over the sample settings, its player manager, the recorded procedure calls),
// with the core's text log open, the world messages decoded into script calls (name and values
// as text) and the procedure calls answered by the test. Everything made is released with the
// rig.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <lua.hpp>
#include <string>
#include <vector>

#include "map/tests/zor_centermaprig.h"
#include "runtime/zor_bytecodec.h"
#include "script/zor_scriptvalpacker.h"
#include "server/zor_rpcpack.h"
#include "server/zor_runnerloger.h"
#include "server/zor_scriptrpc.h"
#include "tests/support/zor_fakeresult.h"
#include "tests/support/zor_testfile.h"

namespace centertest {

using maptest::Bytes;

// One script call the center sent to a world: its name and its values as text ("5", "-1",
// "text").
struct SCall {
    uint32_t world;
    std::string name;
    std::vector<std::string> values;
};

inline std::vector<std::string> Values(const uint8_t* p, size_t n) {
    std::vector<std::string> out;
    SByteReader in(p, n);
    while (in.Ok() && in.Pos() < n) {
        const uint8_t tag = in.U8();
        if (tag == kPackInt) {
            out.push_back(std::to_string(in.I32()));
        } else if (tag == kPackUint) {
            out.push_back(std::to_string(in.U32()));
        } else if (tag == kPackString) {
            const uint16_t len = in.U16();
            std::string text(len, '\0');
            for (uint16_t i = 0; i < len; ++i) text[i] = char(in.U8());
            in.U8();
            out.push_back(text);
        } else {
            break;
        }
    }
    return out;
}

class CenterRig : public maptest::CenterMapRig {
protected:
    void SetUp() override {
        CenterMapRig::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(core.GetLoger().Init(), 1);
        Drain();
        db.calls.clear();
    }
    // The script calls sent to the worlds since the last call, and the binary messages in raw.
    std::vector<SCall> Calls(std::vector<Bytes>* raw = nullptr) {
        std::vector<SCall> out;
        const auto sent = Drain();
        for (uint32_t w = 1; w <= sent.size(); ++w) {
            for (const Bytes& m : sent[w - 1]) {
                const char* name = nullptr;
                SSCRIPTPAKARG args{};
                if (!m.empty() && m[0] == 1 && SReadRPCHeader(m.data(), uint32_t(m.size()), 1, name, args))
                    out.push_back(
                        {w, name, Values(static_cast<const uint8_t*>(args.data), size_t(args.length))});
                else if (raw != nullptr)
                    raw->push_back(m);
            }
        }
        return out;
    }
    static std::vector<SCall> Named(const std::vector<SCall>& calls, const std::string& name) {
        std::vector<SCall> out;
        for (const SCall& c : calls)
            if (c.name == name) out.push_back(c);
        return out;
    }
    // The commands the worlds were asked to run for players: "<player id>:<text>".
    static std::vector<std::string> PlayerScripts(const std::vector<SCall>& calls) {
        std::vector<std::string> out;
        for (const SCall& c : Named(calls, "PlayerSet:PlayerExc"))
            if (c.values.size() == 2) out.push_back(c.values[0] + ":" + c.values[1]);
        return out;
    }
    // The procedure calls since the last call, without the system log lines (Logged reads them).
    std::vector<std::string> Db() {
        std::vector<std::string> out;
        for (const std::string& c : db.calls)
            (c.rfind("WriteSystemLog(", 0) == 0 ? m_DbLog : out).push_back(c);
        db.calls.clear();
        return out;
    }
    // Whether a system log line holding text was written since the last call, to the text log or
    // to the log database.
    bool Logged(const std::string& text) {
        Db();
        bool found = NewLog().find(text) != std::string::npos;
        for (const std::string& c : m_DbLog) found = found || c.find(text) != std::string::npos;
        m_DbLog.clear();
        return found;
    }
    // The center's text log since the last call.
    std::string NewLog() {
        const std::string all = zortest::ReadFile(kRunningLogPath);
        std::string fresh = all.substr(std::min(m_LogSeen, all.size()));
        m_LogSeen = all.size();
        return fresh;
    }
    // Runs a chunk in the center script; its global "r" as a number.
    double Script(const std::string& chunk) {
        IScriptEnv* env = core.GetScriptEnv();
        EXPECT_TRUE(env->DoString(("r = " + chunk).c_str())) << chunk;
        lua_State* L = env->GetState();
        lua_getglobal(L, "r");
        const double value = lua_tonumber(L, -1);
        lua_pop(L, 1);
        return value;
    }
    void Run(const std::string& chunk) { EXPECT_TRUE(core.GetScriptEnv()->DoString(chunk.c_str())) << chunk; }
    // A script call of world 1 to the center, through the center channel.
    template <class... Values>
    void FromWorld(const char* name, Values... values) {
        uint8_t buf[10240];
        const uint32_t len = SPackRPCCall(SW2CRPCPackHeader, buf, sizeof buf, name, values...);
        ASSERT_NE(len, 0u);
        core.GetCommunication().ProcessWorldProtocol(1, buf, len);
    }
    // A database answer to a module: context bytes, rows, codes.
    static playertest::SFakeResult Answer(std::vector<uint8_t> context,
                                          std::vector<std::vector<std::string>> rows, int32_t ret = 1,
                                          int32_t exe = 0) {
        playertest::SFakeResult r;
        r.context.assign(context.begin(), context.end());
        r.rows = std::move(rows);
        r.retCode = ret;
        r.exeCode = exe;
        return r;
    }

private:
    size_t m_LogSeen = 0;
    std::vector<std::string> m_DbLog;
};

}  // namespace centertest
