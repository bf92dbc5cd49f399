#include "script/zor_scriptvalpacker.h"

#include <gtest/gtest.h>

extern "C" {
#include <lua.h>
}

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "zor_capture_printer.h"

namespace {

using Bytes = std::vector<uint8_t>;

class PackerTest : public ScriptEnvTest {
protected:
    // Packs the values the expression list gives (run as a script) from the stack.
    bool PackScript(const std::string& values, Bytes& out, int capacity = 4096) {
        int top = env->GetTopIdx();
        EXPECT_TRUE(env->DoString(("Packed = { n = select('#', " + values + "), " + values + " }").c_str()));
        EXPECT_TRUE(env->GetGlobal("Packed", 0, nullptr));
        int table = env->GetTopIdx();
        int n = 0;
        env->PushVal("n");
        env->GetTableField(table);
        env->ToVal(-1, n);
        env->Pop(1);
        for (int i = 1; i <= n; ++i) {
            env->PushVal(i);
            env->GetTableField(table);
        }
        out.assign(capacity, 0xEE);
        SScriptValPacker packer(out.data(), capacity);
        bool ok = packer.PushStackVal(env, table + 1, n);
        out.resize(packer.GetPackedSize());
        env->SetTopIdx(top);
        return ok;
    }
    // Unpacks a block from a heap copy of exactly its length, so that a read past the
    // end is caught; returns the values' count and leaves the stack as it was.
    bool Unpack(const Bytes& block, int* count = nullptr) {
        int top = env->GetTopIdx();
        std::unique_ptr<uint8_t[]> copy(new uint8_t[block.size() + 1]);
        if (!block.empty()) memcpy(copy.get(), block.data(), block.size());
        bool ok = env->PushVal(SSCRIPTPAKARG{copy.get(), static_cast<int32_t>(block.size())});
        if (count != nullptr) *count = env->GetTopIdx() - top;
        env->SetTopIdx(top);
        return ok;
    }
};

}  // namespace

TEST_F(PackerTest, ValuesHaveTheirFixedLayout) {
    struct Case {
        const char* values;
        Bytes want;
    } cases[] = {
        {"1, -1, 0, 2.5, 'ab'", {0x75, 1, 0,    0, 0, 0x69, 0xFF, 0xFF, 0xFF, 0xFF, 0x69, 0,   0,
                                 0,    0, 0x66, 0, 0, 0x20, 0x40, 0x73, 2,    0,    'a',  'b', 0}},
        {"{10}", {0x74, 0x75, 1, 0, 0, 0, 0x75, 10, 0, 0, 0, 0x6E}},
        {"nil, 7, -7, 3.00001", {0x6E, 0x75, 7, 0, 0, 0, 0x69, 0xF9, 0xFF, 0xFF, 0xFF, 0x75, 3, 0, 0, 0}},
        {"5000000000", {0x66, 0xF9, 0x02, 0x95, 0x4F}},
        {"'a\\0b'", {0x73, 1, 0, 'a', 0}},  // cut at the zero byte
    };
    for (const Case& c : cases) {
        Bytes got;
        ASSERT_TRUE(PackScript(c.values, got)) << c.values;
        EXPECT_EQ(got, c.want) << c.values;
    }
}

TEST_F(PackerTest, ServerSidePushesMatchTheScriptSide) {
    uint8_t buf[64];
    SScriptValPacker packer(buf, sizeof(buf));
    ASSERT_TRUE(packer.PushVal(1u));
    ASSERT_TRUE(packer.PushVal(-1));
    ASSERT_TRUE(packer.PushVal(0));
    ASSERT_TRUE(packer.PushVal(2.5f));
    ASSERT_TRUE(packer.PushVal("ab"));
    EXPECT_EQ(packer.GetPackedSize(), 26);
    Bytes fromScript;
    ASSERT_TRUE(PackScript("1, -1, 0, 2.5, 'ab'", fromScript));
    EXPECT_EQ(Bytes(buf, buf + 26), fromScript);

    int top = env->GetTopIdx();
    ASSERT_TRUE(env->PushVal(SSCRIPTPAKARG{buf, 26}));
    ASSERT_EQ(env->GetTopIdx(), top + 5);
    ASSERT_TRUE(env->SetGlobal("E"));  // the string, then the rest into globals
    Run("assert(E == 'ab')");
    lua_State* L = env->GetState();
    EXPECT_EQ(lua_tonumber(L, top + 1), 1);
    EXPECT_EQ(lua_tonumber(L, top + 2), -1);
    EXPECT_EQ(lua_tonumber(L, top + 3), 0);
    EXPECT_EQ(lua_tonumber(L, top + 4), 2.5);
    env->SetTopIdx(top);
}

TEST_F(PackerTest, PushesThatDoNotFitWriteNothing) {
    uint8_t buf[8];
    SScriptValPacker packer(buf, sizeof(buf));
    ASSERT_TRUE(packer.PushVal(1));
    EXPECT_FALSE(packer.PushVal(2));  // 3 bytes left
    EXPECT_FALSE(packer.PushVal("ab"));
    EXPECT_EQ(packer.GetPackedSize(), 5);
    EXPECT_TRUE(packer.PushVal());
    EXPECT_TRUE(packer.BeginPushTable());
    EXPECT_TRUE(packer.EndPushTable());
    EXPECT_FALSE(packer.PushVal());
    EXPECT_EQ(packer.GetPackedSize(), 8);
    EXPECT_FALSE(packer.PushVal(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(packer.Create(buf, 8));

    SScriptValPacker unbound;
    EXPECT_FALSE(unbound.PushVal());
    std::string huge(65536, 'x');
    std::vector<uint8_t> big(70000);
    SScriptValPacker roomy(big.data(), static_cast<int>(big.size()));
    EXPECT_FALSE(roomy.PushVal(huge.c_str()));
    huge.pop_back();
    EXPECT_TRUE(roomy.PushVal(huge.c_str()));
}

TEST_F(PackerTest, UnsupportedValuesAndOutsideIndicesFail) {
    Bytes got;
    EXPECT_FALSE(PackScript("true", got));
    EXPECT_FALSE(PackScript("{ 1, true }", got));
    EXPECT_FALSE(PackScript("print", got));
    EXPECT_FALSE(PackScript("1, 2, 3", got, 12));  // the third does not fit
    EXPECT_EQ(got.size(), 10u);                    // the first two stay written
    Run("Self = {} Self[1] = Self");
    env->GetGlobal("Self", 0, nullptr);
    uint8_t buf[4096];
    SScriptValPacker self(buf, sizeof(buf));
    EXPECT_FALSE(self.PushStackVal(env, -1, 1));  // a table holding itself ends by itself
    env->Pop(1);

    env->PushVal(1);
    env->PushVal(2);
    struct Range {
        int start, count;
        bool want;
    } ranges[] = {{1, 2, true},   {2, 2, false}, {-2, 2, true}, {-1, 2, false},
                  {-3, 1, false}, {0, 1, false}, {5, 0, true}};
    for (const Range& r : ranges) {
        SScriptValPacker packer(buf, sizeof(buf));
        EXPECT_EQ(packer.PushStackVal(env, r.start, r.count), r.want) << r.start << "," << r.count;
        if (!r.want) {
            EXPECT_EQ(packer.GetPackedSize(), 0) << r.start;
        }
    }
    env->SetTopIdx(0);
}

TEST_F(PackerTest, NestedTablesRoundTrip) {
    Bytes block;
    ASSERT_TRUE(PackScript("{ a = { b = { 'deep', 1.5 } }, [2] = -4 }, 'tail'", block));
    int top = env->GetTopIdx();
    ASSERT_TRUE(env->PushVal(SSCRIPTPAKARG{block.data(), static_cast<int32_t>(block.size())}));
    ASSERT_EQ(env->GetTopIdx(), top + 2);
    ASSERT_TRUE(env->SetGlobal("Tail"));
    ASSERT_TRUE(env->SetGlobal("Got"));
    Run("assert(Got.a.b[1] == 'deep' and Got.a.b[2] == 1.5 and Got[2] == -4 and Tail == 'tail')");
    EXPECT_EQ(env->GetTopIdx(), top);
}

TEST_F(PackerTest, BadBlocksAreRefusedWithoutReadingPastTheirEnd) {
    struct Case {
        const char* what;
        Bytes block;
        bool want;
        int pushed;
    } cases[] = {
        {"empty", {}, true, 0},
        {"cut number", {0x75, 1, 0, 0, 0, 0x69, 1, 0}, false, 1},
        {"string past end", {0x73, 0xFF, 0x00, 'a', 'b', 0}, false, 0},
        {"string without its zero", {0x73, 2, 0, 'a', 'b'}, false, 0},
        {"cut string length", {0x73, 2}, false, 0},
        {"unknown tag", {0x6E, 0x42}, false, 1},
        {"open table", {0x74, 0x75, 1, 0, 0, 0}, false, 0},
        {"table without end mark", {0x74, 0x75, 1, 0, 0, 0, 0x6E}, false, 0},  // the "n" is the value
        {"nil value", {0x74, 0x75, 1, 0, 0, 0, 0x6E, 0x6E}, true, 1},
        {"nan key", {0x74, 0x66, 0, 0, 0xC0, 0x7F, 0x75, 1, 0, 0, 0, 0x6E}, false, 0},
    };
    for (const Case& c : cases) {
        int pushed = -1;
        EXPECT_EQ(Unpack(c.block, &pushed), c.want) << c.what;
        EXPECT_EQ(pushed, c.pushed) << c.what;
    }
    EXPECT_FALSE(env->PushVal(SSCRIPTPAKARG{nullptr, 4}));
    Bytes deep(200, 0x74);
    EXPECT_FALSE(Unpack(deep));
}

TEST_F(PackerTest, FuzzedBlocksNeverReadPastTheirEnd) {
    Bytes seed;
    ASSERT_TRUE(PackScript("{ x = { 1, 2, 'three' }, [4.5] = 'f' }, 'text', -9, 2.25, nil", seed));
    uint32_t rng = 12345;
    auto next = [&rng] {
        rng = rng * 1103515245u + 12345u;
        return rng >> 16;
    };
    const uint8_t tags[] = {0x69, 0x75, 0x66, 0x73, 0x6E, 0x74, 0xFF};
    int top = env->GetTopIdx();
    for (int round = 0; round < 3000; ++round) {
        Bytes block = seed;
        switch (round % 3) {
            case 0:  // truncated
                block.resize(next() % seed.size());
                break;
            case 1:  // a few bytes changed, often to a tag
                for (int k = 0; k < 1 + static_cast<int>(next() % 4); ++k)
                    block[next() % block.size()] =
                        (next() & 1) ? tags[next() % 7] : static_cast<uint8_t>(next());
                break;
            default:  // random bytes, mostly tags
                block.resize(1 + next() % 48);
                for (uint8_t& b : block) b = (next() % 4) ? tags[next() % 7] : static_cast<uint8_t>(next());
                break;
        }
        Unpack(block);
        ASSERT_EQ(env->GetTopIdx(), top) << round;
    }
    EXPECT_TRUE(Unpack(seed));
}
