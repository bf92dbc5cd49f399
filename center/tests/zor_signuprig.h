// Test rig of the signup module tests: the center rig with the worlds' script calls to the center
// through its channel, the callbacks a test "TaskEnv" noted in its global table Seen, and the
// answers the center sent to the worlds' "WSignupMgr".
#pragma once

#include <string>
#include <vector>

#include "center/tests/zor_centerrig.h"
#include "server/zor_rpcpack.h"

namespace centertest {

class SignupRig : public CenterRig {
protected:
    // A world's script call to the center, through the channel.
    template <class... Values>
    void FromWorld(const char* name, Values... values) {
        uint8_t buf[1024];
        const uint32_t len = SPackRPCCall(SW2CRPCPackHeader, buf, sizeof buf, name, values...);
        ASSERT_NE(len, 0u);
        core.GetCommunication().ProcessWorldProtocol(0, buf, len);
        AfterWorldCall();
    }
    // What a fixture does after each world call (the passes of a link).
    virtual void AfterWorldCall() {}
    // A center script value as text, "nil" for none.
    std::string Text(const std::string& chunk) {
        IScriptEnv* env = core.GetScriptEnv();
        EXPECT_TRUE(env->DoString(("t = " + chunk).c_str())) << chunk;
        lua_State* L = env->GetState();
        lua_getglobal(L, "t");
        const char* text = lua_tostring(L, -1);
        std::string out = text != nullptr ? text : "nil";
        lua_pop(L, 1);
        return out;
    }
    // The callbacks noted since the last call, in order.
    std::vector<std::string> Seen() {
        std::vector<std::string> out;
        const int n = int(Script("#Seen"));
        for (int i = 1; i <= n; ++i) out.push_back(Text("Seen[" + std::to_string(i) + "]"));
        Run("Seen = {}");
        return out;
    }
    // The answers to the worlds since the last call: "RspSig id project", "RspQuit id result reason".
    std::vector<std::string> Answers() {
        std::vector<std::string> out;
        for (const SCall& c : Calls()) {
            if (c.name.rfind("WSignupMgr:", 0) != 0) continue;
            std::string line = c.name.substr(11);
            for (const std::string& v : c.values) line += " " + v;
            out.push_back(line);
        }
        return out;
    }
};

}  // namespace centertest
