/*
 * Checks script calls first as bytes, then as behaviour. The header builders are compared with
 * literal messages, hand-built messages are run through SProcessScriptRPC against Lua functions,
 * and calls made on the sending side are read back from the batches they produce. A message is a
 * lead of one or two bytes, a length byte, the name, a zero byte and then the arguments written by
 * SScriptValPacker. Sent calls wait in a queue, so the tests flush it before they look at what
 * STestRunnerMgr recorded, and SOnCore has to be in place before calls that find their core
 * through the current thread.
 */
#include "server/zor_scriptrpc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/zor_player.h"
#include "player/zor_playerset.h"
#include "script/zor_scriptvalpacker.h"
#include "tests/support/zor_recordingproc.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testcore.h"
#include "tests/support/zor_testfile.h"

namespace {

using namespace std::string_literals;

// Turns a negative result into the text "refused", so accepted and refused headers fit one table.
// The string is built with its length because headers contain zero bytes. cap must not exceed the
// 1024 bytes of buf.
std::string Header(SRPCHeaderBuilder build, const std::string& name, int32_t cap = 1024) {
    char buf[1024];
    int32_t n = build(name.c_str(), buf, cap);
    return n < 0 ? "refused" : std::string(buf, static_cast<size_t>(n));
}

TEST(ScriptRPCHeader, EveryLayoutByteExact) {
    // 255 is the largest length one byte can hold; the cases with one more character expect a
    // refusal, not a shortened name.
    std::string longest(255, 'n');
    struct Case {
        SRPCHeaderBuilder build;
        // Where a name begins with a hex digit, such as F or a, the literal is split after the
        // length byte, because "\x01F" would be read as a single escape. The s suffix keeps the
        // zero bytes that a plain C string would end at.
        std::string name, want;
    } cases[] = {
        {SC2WRPCPackHeader, "F",
         "\x01\x01"
         "F\0"s},
        {SW2CRPCPackHeader, "GM:SendLog", "\x01\x0aGM:SendLog\0"s},
        {SS2CRPCPackHeader, "a.b",
         "\x02\x03"
         "a.b\0"s},
        {SWS2GRPCPackHeader, "F",
         "\x01\x00\x01"
         "F\0"s},
        {SG2WSRPCPackHeader, "Tab:fn", "\x01\x00\x06Tab:fn\0"s},
        {SC2WRPCPackHeader, "", "\x01\x00\0"s},
        {SC2WRPCPackHeader, longest, "\x01\xff"s + longest + "\0"s},
        {SWS2GRPCPackHeader, longest, "\x01\x00\xff"s + longest + "\0"s},
        {SC2WRPCPackHeader, longest + "n", "refused"},
        {SG2WSRPCPackHeader, longest + "n", "refused"},
    };
    for (const Case& c : cases) EXPECT_EQ(Header(c.build, c.name), c.want) << c.name.size();
    // 1 lead byte + 1 length byte + 255 name bytes + 1 zero byte = 258.
    EXPECT_EQ(Header(SC2WRPCPackHeader, longest).size(), 258u);
    EXPECT_EQ(Header(SC2WRPCPackHeader, "abc", 6),
              "\x01\x03"
              "abc\0"s);  // cap n + 3
    EXPECT_EQ(Header(SC2WRPCPackHeader, "abc", 5), "refused");
    // The two-byte lead makes this header one byte longer: 3 + 4 = 7, so 6 is too small here
    // although it was enough above.
    EXPECT_EQ(Header(SWS2GRPCPackHeader, "abc", 6), "refused");
    char buf[16];
    EXPECT_EQ(SW2CRPCPackHeader(nullptr, buf, 16), -1);
    EXPECT_EQ(SW2CRPCPackHeader("F", nullptr, 16), -1);
}

// A core with a Lua state holding a few functions that record how they were called.
class ScriptRPCTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_core.UseCompressorAndScript("World1"));
        // The recording procedure takes the place of the log database, so a test can compare the
        // exact log calls.
        m_core.SetDBProcs(nullptr, &m_log);
        m_env = m_core.GetScriptEnv();
        // calls stays nil until a function runs, which lets a test tell "nothing was called" from
        // any call. T:m records whether self is T, proving that a colon name passes the table; F
        // records just its argument count.
        ASSERT_TRUE(
            m_env->DoString("T = {}\n"
                            "function T:m(a, b) calls = (calls or '') .. 'T:m(' .. tostring(self == T) .. "
                            "',' .. a .. ',' .. b .. ')' end\n"
                            "function F(...) calls = (calls or '') .. 'F' .. select('#', ...) end\n"
                            "function Fail() error('boom') end\n"));
    }
    // Whether the Lua global calls equals want (and clears it).
    bool Calls(const std::string& want) {
        // Clears the global before comparing, so a mismatch does not spill into the next check. An
        // empty want stands for nil, meaning no function ran. want is pasted between single quotes
        // and so must not contain one.
        return m_env->DoString(("local c = calls; calls = nil; if c ~= " +
                                (want.empty() ? "nil"s : "'" + want + "'") + " then error(tostring(c)) end")
                                   .c_str());
    }
    // A call message: header then packed arguments.
    std::string Call(SRPCHeaderBuilder build, const char* name, std::initializer_list<int> ints,
                     const char* text) {
        uint8_t buf[512];
        // n is used as the offset of the arguments, so name has to be one the builder accepts.
        int32_t n = build(name, buf, sizeof buf);
        SScriptValPacker packer(buf + n, static_cast<int>(sizeof buf) - n);
        for (int v : ints) packer.PushVal(v);
        if (text != nullptr) packer.PushVal(text);
        return std::string(reinterpret_cast<char*>(buf), static_cast<size_t>(n + packer.GetPackedSize()));
    }
    // at is the offset of the length byte, equal to the size of the lead: 1 for most headers, 2
    // for SWS2GRPCPackHeader.
    bool Run(const std::string& msg, uint32_t at = 1) {
        return SProcessScriptRPC(m_env, reinterpret_cast<const uint8_t*>(msg.data()),
                                 static_cast<uint32_t>(msg.size()), at);
    }

    zortest::STestWorldCore m_core;
    zortest::SRecordingProc m_log;
    zortest::STestRunnerMgr m_mgr;
    // Declared after the core and the manager whose addresses it takes, so it is also destroyed
    // before them.
    zortest::SOnCore m_on{&m_core, &m_mgr};
    IScriptEnv* m_env = nullptr;
};

TEST_F(ScriptRPCTest, IncomingCallsReachTheirFunction) {
    EXPECT_TRUE(Run(Call(SC2WRPCPackHeader, "T:m", {5}, "x")));
    EXPECT_TRUE(Calls("T:m(true,5,x)"));
    EXPECT_TRUE(Run(Call(SW2CRPCPackHeader, "F", {}, nullptr)));  // nothing after the NUL
    EXPECT_TRUE(Calls("F0"));
    // Two numbers and one text make three arguments, hence F3.
    EXPECT_TRUE(Run(Call(SWS2GRPCPackHeader, "F", {1, 2}, "three"), 2));
    EXPECT_TRUE(Calls("F3"));
    // A length byte of 0xff must be read as 255; read as a signed char it would be -1. 255 letters
    // are also a valid Lua name, so the function can be defined directly.
    std::string longest(255, 'L');
    ASSERT_TRUE(m_env->DoString(("function " + longest + "() calls = 'longest' end").c_str()));
    EXPECT_TRUE(Run(Call(SC2WRPCPackHeader, longest.c_str(), {}, nullptr)));
    EXPECT_TRUE(Calls("longest"));
    EXPECT_TRUE(m_log.calls.empty());
}

TEST_F(ScriptRPCTest, BadCallsAreDropped) {
    std::string unterminated =
        "\x01\x01"
        "FF"s;  // the byte after the name is not 0
    std::string shortName =
        "\x01\x09"
        "F\0"s;  // the message ends inside the name
    // The name part is well formed and F exists, so the failure can come from the argument bytes
    // alone, and F must not run with part of its arguments.
    std::string badArgs = Call(SC2WRPCPackHeader, "F", {}, nullptr) + "\x7f\x7f";
    struct Case {
        const char* what;
        std::string msg;
        uint32_t at;
        // True where the byte after the stated name length is missing or not zero. A message too
        // short to hold a header, a name that is no function and bad arguments fail without a log
        // entry.
        bool logged;
    } cases[] = {
        {"one byte", "\x01", 1, false},
        {"no terminator", unterminated, 1, true},
        {"too short for its name", shortName, 1, true},
        {"no terminator on the link",
         "\x01\x00\x01"
         "FF"s,
         2, true},
        {"unknown function", Call(SC2WRPCPackHeader, "Nobody", {}, nullptr), 1, false},
        {"a table, not a function", Call(SC2WRPCPackHeader, "T", {}, nullptr), 1, false},
        {"bad packed arguments", badArgs, 1, false},
    };
    // The logged text carries its own zero byte before the closing quote, so this literal needs
    // the s suffix too.
    const std::string logged = "WriteSystemLog(2,'"s + kRPCNameUnterminated + "\0')"s;
    for (const Case& c : cases) {
        // The recorder is shared by all cases; without this an earlier entry would be counted
        // again.
        m_log.calls.clear();
        EXPECT_FALSE(Run(c.msg, c.at)) << c.what;
        EXPECT_TRUE(Calls("")) << c.what;
        EXPECT_EQ(m_log.calls, c.logged ? std::vector<std::string>{logged} : std::vector<std::string>{})
            << c.what;
    }
    EXPECT_FALSE(Run(Call(SC2WRPCPackHeader, "Fail", {}, nullptr)));  // the error goes to the printer
}

// The records of the one batch sent to runner `to`.
std::vector<std::string> SentTo(zortest::STestRunnerMgr& mgr, uint32_t to, ICompressor* lzo) {
    std::vector<std::string> out;
    for (const auto& [target, batch] : mgr.sent) {
        if (target != to) continue;
        // Each record is copied into a string, so the result does not depend on the unpacking
        // buffer. lzo has to match the sender's compressor, and the tests pass the sending core's
        // own.
        SUnpackBatch<kWorldUnpackRoom>(
            lzo, reinterpret_cast<const uint8_t*>(batch.data()), static_cast<uint32_t>(batch.size()),
            [&](const uint8_t* p, uint32_t n) { out.emplace_back(reinterpret_cast<const char*>(p), n); });
    }
    return out;
}

TEST(ScriptRPCCalls, SCallWorldQueuesToOneWorldOrToAll) {
    zortest::STestCenterCore center(2);
    ASSERT_TRUE(center.UseCompressorAndScript("Center"));
    zortest::STestRunnerMgr mgr;
    zortest::SOnCore on(&center, &mgr);
    // The test's center stands in for the global one while calls are queued and flushed; the old
    // pointer is put back afterwards.
    SCenterCore* saved = g_CenterCore;
    g_CenterCore = &center;
    ASSERT_TRUE(center.GetCommunication().Init());
    IScriptEnv* env = center.GetScriptEnv();
    // With two worlds, -2 reaches both and 2 reaches one. The six zeros are, in order: world 0,
    // world 3, no function name, a world that is no number, a table as the name, and a text too
    // large to queue.
    ASSERT_TRUE(
        env->DoString("local r = {SCallWorld(-2, 'F', 7), SCallWorld(2, 'T:m', 'x'), SCallWorld(0, 'F'), "
                      "SCallWorld(3, 'F'),"
                      " SCallWorld(1), SCallWorld('w', 'F'), SCallWorld(1, {}), SCallWorld(1, 'F', "
                      "string.rep('a', 8192))}\n"
                      "if table.concat(r, ',') ~= '1,1,0,0,0,0,0,0' then error(table.concat(r, ',')) end"));
    center.GetCommunication().ProcessWorldMsg();  // ends with a flush of every world
    g_CenterCore = saved;
    std::string f7 = "\x01\x01"
                     "F\0"s,
                tm = "\x01\x03T:m\0"s;
    {
        uint8_t buf[16];
        SScriptValPacker p(buf, 16);
        p.PushVal(7u);  // the packer keeps a non-negative script number unsigned
        f7.append(reinterpret_cast<char*>(buf), static_cast<size_t>(p.GetPackedSize()));
        // The buffer can be used again because the first packed argument is already copied into
        // f7.
        SScriptValPacker q(buf, 16);
        q.PushVal("x");
        tm.append(reinterpret_cast<char*>(buf), static_cast<size_t>(q.GetPackedSize()));
    }
    EXPECT_EQ(SentTo(mgr, 1, center.GetCompressor()), std::vector<std::string>{f7});
    // World 2 gets the call to all worlds and then its own, in the order they were made. The exact
    // lists also show that refused calls left no partial record behind.
    EXPECT_EQ(SentTo(mgr, 2, center.GetCompressor()), (std::vector<std::string>{f7, tm}));
}

TEST(ScriptRPCCalls, SCallCenterQueuesToTheCenterAndRefusesWhatDoesNotFit) {
    zortest::STempDir dir(zortest::STempDir::kEnter);  // the world reads "./scripts/c2srpc.lua"
    zortest::WriteFile("scripts/c2srpc.lua", "C2SGate = {}\n");
    zortest::STestWorldCore world;
    // The id comes back below as the first argument of SWCallBack.
    world.SetWorldId(3);
    ASSERT_TRUE(world.UseCompressorAndScript("World3"));
    zortest::STestRunnerMgr mgr;
    zortest::SOnCore on(&world, &mgr);
    ASSERT_TRUE(world.GetCommunication().Init());
    IScriptEnv* env = world.GetScriptEnv();
    // Accepted is a name with a number; refused are no name, a table as the name and a text of
    // 10240 bytes.
    ASSERT_TRUE(
        env->DoString("local r = {SCallCenter('G', 1), SCallCenter(), SCallCenter({}), SCallCenter('G', "
                      "string.rep('a', 10240))}\n"
                      "if table.concat(r, ',') ~= '1,0,0,0' then error(table.concat(r, ',')) end"));
    EXPECT_TRUE(SCallCenterCB("a", "b"));
    ASSERT_TRUE(world.GetCommunication().FlushMsgToCenter());
    std::vector<std::string> got = SentTo(mgr, 0, world.GetCompressor());
    // One record from the accepted SCallCenter and one from SCallCenterCB; the three refusals add
    // none.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].substr(0, 4), "\x01\x01G\0"s);
    uint8_t buf[64];
    int32_t n = SW2CRPCPackHeader("SWCallBack", buf, 64);
    SScriptValPacker p(buf + n, 64 - n);
    // Pushed unsigned, as the world id is: SCallCenterCB puts it in front of the two texts it was
    // given.
    p.PushVal(3u);
    p.PushVal("a");
    p.PushVal("b");
    EXPECT_EQ(got[1], std::string(reinterpret_cast<char*>(buf), static_cast<size_t>(n + p.GetPackedSize())));
}

// ReqInfo asks the center's player manager with the player id and the text; no player or an
// empty text sends nothing.
TEST(ScriptRPCCalls, ReqInfoAsksTheCenterPlayerManager) {
    zortest::STempDir dir(zortest::STempDir::kEnter);
    zortest::WriteFile("scripts/c2srpc.lua", "C2SGate = {}\n");
    zortest::STestWorldCore world;
    ASSERT_TRUE(world.UseCompressorAndScript("World1"));
    zortest::STestRunnerMgr mgr;
    zortest::SOnCore on(&world, &mgr);
    ASSERT_TRUE(world.GetCommunication().Init());
    SPlayer player(0, nullptr, "Alice");
    player.Init(77, "uuid", nullptr);
    SPlayerSet set;
    // Three requests but one expected record: comparing the whole list at the end proves that the
    // empty text and the null player sent nothing.
    set.ReqInfo(&player, "rank");
    set.ReqInfo(&player, "");
    set.ReqInfo(nullptr, "rank");
    ASSERT_TRUE(world.GetCommunication().FlushMsgToCenter());
    uint8_t buf[64];
    int32_t n = SW2CRPCPackHeader("CPlayerMgr:Rp", buf, 64);
    SScriptValPacker p(buf + n, 64 - n);
    // Asserted so that a failed push cannot leave a shortened message as the expected value.
    ASSERT_TRUE(p.PushVal(77u) && p.PushVal("rank"));
    EXPECT_EQ(
        SentTo(mgr, 0, world.GetCompressor()),
        std::vector<std::string>{std::string(reinterpret_cast<char*>(buf), size_t(n + p.GetPackedSize()))});
}

}  // namespace
