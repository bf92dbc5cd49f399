/*
 * Drives SCrossGateCall with packed script calls and checks that it runs a function only when the
 * name is that of a function stored in the Lua table CrossGate itself. The fixture loads a small
 * script whose functions write to the global got, Call builds a message, and Got reads the trace
 * back. Both tests reset got before each message they expect a trace from, so what it holds
 * afterwards comes from that message alone.
 */
#include "server/zor_crosssvrhandler.h"

#include <gtest/gtest.h>

#include <lua.hpp>
#include <string>
#include <vector>

#include "script/zor_scriptvalpacker.h"
#include "server/zor_scriptrpc.h"

namespace {

class CrossGateCall : public ::testing::Test {
protected:
    void SetUp() override {
        env_ = SCreateScriptEnv("Center", 1);
        ASSERT_NE(env_, nullptr);
        // The metatable hands out Hidden for absent keys, so an ordinary field lookup of Missing
        // would find a function and leave 'hidden' in got.
        ASSERT_TRUE(env_->DoString(
            "got = ''\n"
            "function Hidden(...) got = 'hidden' end\n"
            "Inner = {Fn = function(...) got = 'inner' end}\n"
            "CrossGate = {}\n"
            "CrossGate.Echo = function(a, b) got = 'echo:' .. tostring(a) .. ':' .. tostring(b) end\n"
            "CrossGate.None = function(...) got = 'none:' .. select('#', ...) end\n"
            "CrossGate.Inner = Inner\n"
            "CrossGate.Value = 5\n"
            "CrossGate.Fails = function() error('no') end\n"
            "setmetatable(CrossGate, {__index = function() return Hidden end})"));
    }
    void TearDown() override { env_->Release(); }

    // A link call of name with the integer and text arguments packed.
    std::vector<uint8_t> Call(const char* name, bool withArgs) {
        std::vector<uint8_t> msg(512);
        int32_t header = SWS2GRPCPackHeader(name, msg.data(), static_cast<int32_t>(msg.size()));
        EXPECT_GT(header, 0);
        SScriptValPacker packer(msg.data() + header, static_cast<int>(msg.size()) - header);
        if (withArgs) {
            packer.PushVal(7);
            packer.PushVal("x');os.exit()--");
        }
        // What lies past the packed values is cut off; the zero bytes left there would otherwise
        // count as argument data.
        msg.resize(static_cast<size_t>(header + packer.GetPackedSize()));
        return msg;
    }
    std::string Got() {
        lua_State* L = env_->GetState();
        lua_getglobal(L, "got");
        std::string v = lua_tostring(L, -1);
        lua_pop(L, 1);
        return v;
    }

    IScriptEnv* env_ = nullptr;
};

TEST_F(CrossGateCall, OnlyFunctionsOfTheGateTableAreCalledWithValues) {
    struct Case {
        const char* name;
        bool args;
        bool called;
        const char* got;
    };
    // The text given to Echo would close a quoted literal if it were pasted into script source; it
    // has to arrive as a plain value, character for character. Fails is found and run, yet its
    // error makes the result false.
    const Case cases[] = {
        {"Echo", true, true, "echo:7:x');os.exit()--"},
        {"None", false, true, "none:0"},
        {"Fails", false, false, ""},
        {"Missing", false, false, ""},  // no metatable fallback
        {"Hidden", false, false, ""},   // a global that is not in the table
        {"Inner", false, false, ""},    // a table, not a function
        {"Inner.Fn", false, false, ""},
        {"Inner:Fn", false, false, ""},
        {"CrossGate.Echo", false, false, ""},
        {"Value", false, false, ""},
    };
    lua_State* L = env_->GetState();
    for (const Case& c : cases) {
        ASSERT_TRUE(env_->DoString("got = ''"));
        // Compared again at the end, this shows that each outcome, the Lua error included, leaves
        // the stack at its old height.
        int top = lua_gettop(L);
        std::vector<uint8_t> msg = Call(c.name, c.args);
        EXPECT_EQ(SCrossGateCall(env_, msg.data(), static_cast<uint32_t>(msg.size())), c.called) << c.name;
        EXPECT_EQ(Got(), c.got) << c.name;
        EXPECT_EQ(lua_gettop(L), top) << c.name;
    }
}

TEST_F(CrossGateCall, MalformedMessagesAreDropped) {
    std::vector<uint8_t> ok = Call("Echo", true);
    std::vector<uint8_t> unterminated = ok;
    unterminated[3 + 4] = 'x';  // the NUL after "Echo"
    // Called with no values, Echo would leave 'echo:nil:nil'. The stray byte must stop the call
    // altogether, so got stays empty.
    std::vector<uint8_t> badArgs = Call("Echo", false);
    badArgs.push_back(0xEE);
    struct Case {
        const char* name;
        std::vector<uint8_t> msg;
    };
    const Case cases[] = {
        {"kind only", {1, 0}},
        {"name past the end", std::vector<uint8_t>(ok.begin(), ok.begin() + 5)},
        {"unterminated name", unterminated},
        {"arguments that do not unpack", badArgs},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(env_->DoString("got = ''"));
        EXPECT_FALSE(SCrossGateCall(env_, c.msg.data(), static_cast<uint32_t>(c.msg.size()))) << c.name;
        EXPECT_EQ(Got(), "") << c.name;
    }
    EXPECT_FALSE(SCrossGateCall(nullptr, ok.data(), static_cast<uint32_t>(ok.size())));
}

}  // namespace
