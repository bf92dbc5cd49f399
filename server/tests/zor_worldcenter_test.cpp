#include "server/zor_worldcenter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "runtime/zor_time.h"
#include "tests/support/zor_recordingproc.h"
#include "tests/support/zor_testcore.h"

namespace {

using namespace std::string_literals;
using zortest::SRecordingProc;
using zortest::STestRunnerMgr;

std::string SystemLog(const char* text) {
    return "WriteSystemLog(2,'"s + text + "\0')"s;
}

std::string Records(const std::vector<std::string>& msgs) {
    std::string out;
    for (const std::string& m : msgs) {
        uint16_t n = static_cast<uint16_t>(m.size());
        out.append(reinterpret_cast<const char*>(&n), 2);
        out += m;
    }
    return out;
}

std::string Compress(ICompressor* c, const std::string& plain) {
    std::string out(SLzoCompressBound(static_cast<uint32_t>(plain.size())), '\0');
    uint32_t len = static_cast<uint32_t>(out.size());
    EXPECT_TRUE(c->Compress(out.data(), len, plain.data(), static_cast<uint32_t>(plain.size()), 0));
    out.resize(len);
    return out;
}

// Records every center message a world module receives.
struct SCenterMsgRecorder : IWorldLogicModule {
    std::vector<std::string> msgs;
    void ProcessCenterMsg(const uint8_t* data, int32_t length) override {
        msgs.emplace_back(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
    }
};

struct SWorldMsgRecorder : ICenterLogicModule {
    std::vector<std::pair<uint32_t, std::string>> msgs;
    void ProcessWorldMsg(uint32_t worldId, const uint8_t* data, int32_t length) override {
        msgs.emplace_back(worldId,
                          std::string(reinterpret_cast<const char*>(data), static_cast<size_t>(length)));
    }
};

// A world core on the test thread with a compressor, a recording log channel and a runner
// manager that keeps what is sent.
class BatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_core.UseCompressorAndScript("World1"));
        m_core.SetDBProcs(nullptr, &m_log);
        m_cache.Init(0, kWorldToCenter);
    }
    // The last batch sent, after checking that it went to the center.
    std::string LastBatch() {
        EXPECT_FALSE(m_mgr.sent.empty());
        if (m_mgr.sent.empty()) return {};
        EXPECT_EQ(m_mgr.sent.back().first, 0u);
        return m_mgr.sent.back().second;
    }
    // The messages of a batch as a world would dispatch them.
    std::vector<std::string> Unpack(const std::string& batch) {
        std::vector<std::string> out;
        SUnpackBatch<kWorldUnpackRoom>(
            m_core.GetCompressor(), reinterpret_cast<const uint8_t*>(batch.data()),
            static_cast<uint32_t>(batch.size()),
            [&](const uint8_t* p, uint32_t n) { out.emplace_back(reinterpret_cast<const char*>(p), n); });
        return out;
    }

    zortest::STestWorldCore m_core;
    SRecordingProc m_log;
    STestRunnerMgr m_mgr;
    zortest::SOnCore m_on{&m_core, &m_mgr};
    SChannelCache m_cache;
};

// Up to 99 cached bytes a batch goes plain; from 100 bytes it is compressed when that is
// smaller, else it goes plain.
TEST_F(BatchTest, CompressionThreshold) {
    std::mt19937 random(7);
    std::string noise(500, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    struct Case {
        std::string msg;
        uint8_t compressed;
    } cases[] = {
        {std::string(95, 'z'), 0},  // 2 + 2 + 95 = 99 bytes cached
        {std::string(96, 'z'), 1},  // 100 bytes
        {noise, 0},                 // does not shrink
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(m_cache.SendMsg(c.msg.data(), static_cast<uint32_t>(c.msg.size())));
        EXPECT_EQ(m_cache.GetUsed(), c.msg.size() + 4);
        ASSERT_TRUE(m_cache.Flush());
        EXPECT_EQ(m_cache.GetUsed(), 0u);
        std::string batch = LastBatch();
        ASSERT_GE(batch.size(), 2u);
        EXPECT_EQ(batch[0], 0);
        EXPECT_EQ(batch[1], c.compressed) << c.msg.size();
        if (c.compressed == 0) {
            EXPECT_EQ(batch, "\0\0"s + Records({c.msg}));
        } else {
            EXPECT_LT(batch.size(), c.msg.size());
        }
        EXPECT_EQ(Unpack(batch), std::vector<std::string>{c.msg});
    }
    EXPECT_TRUE(m_log.calls.empty());
}

TEST_F(BatchTest, LargestMessageAndOverflow) {
    std::string largest(kChannelLargestMsg, 'L');
    ASSERT_TRUE(m_cache.SendMsg(largest.data(), kChannelLargestMsg));
    EXPECT_EQ(m_cache.GetUsed(), kChannelCacheSize);
    ASSERT_TRUE(m_cache.Flush());
    EXPECT_EQ(Unpack(LastBatch()), std::vector<std::string>{largest});

    std::string over(kChannelLargestMsg + 1, 'O');
    size_t sent = m_mgr.sent.size();
    EXPECT_FALSE(m_cache.SendMsg(over.data(), kChannelLargestMsg + 1));  // right after a flush
    EXPECT_EQ(m_log.calls, std::vector<std::string>{SystemLog("World to Center Buffer SendFailed!")});
    EXPECT_EQ(m_mgr.sent.size(), sent);  // the empty cache shipped nothing

    // 10 bytes left: a 9-byte message flushes the cache and starts a fresh one.
    m_log.calls.clear();
    std::string fill(kChannelCacheSize - 10 - 4, 'f');
    ASSERT_TRUE(m_cache.SendMsg(fill.data(), static_cast<uint32_t>(fill.size())));
    EXPECT_EQ(m_cache.GetUsed(), kChannelCacheSize - 10);
    ASSERT_TRUE(m_cache.SendMsg("ninebytes", 9));
    EXPECT_EQ(m_cache.GetUsed(), 13u);
    EXPECT_EQ(Unpack(LastBatch()), std::vector<std::string>{fill});

    // A full ring: the flush fails, the cache keeps its records, and a message that needed
    // the flush is dropped.
    m_mgr.refuse = true;
    EXPECT_FALSE(m_cache.Flush());
    EXPECT_EQ(m_cache.GetUsed(), 13u);
    EXPECT_FALSE(m_cache.SendMsg(fill.data(), static_cast<uint32_t>(fill.size())));
    EXPECT_EQ(m_log.calls, (std::vector<std::string>{SystemLog("World to Center Buffer Overflow!"),
                                                     SystemLog("World to Center Buffer Overflow!"),
                                                     SystemLog("World to Center Buffer SendFailed!")}));
    m_mgr.refuse = false;
    ASSERT_TRUE(m_cache.Flush());
    EXPECT_EQ(Unpack(LastBatch()), std::vector<std::string>{"ninebytes"});
    EXPECT_TRUE(m_cache.Flush());  // an empty cache flushes harmlessly
}

TEST_F(BatchTest, ChkCacheFlushesOnceTheClockHasMoved) {
    EXPECT_TRUE(m_cache.ChkCache());
    EXPECT_TRUE(m_mgr.sent.empty());
    ASSERT_TRUE(m_cache.SendMsg("\x05hello", 6));
    while (SGetMilliSecondes() == m_cache.GetLastFlush()) SThreadYield();
    EXPECT_TRUE(m_cache.ChkCache());
    EXPECT_EQ(m_cache.GetUsed(), 0u);
    EXPECT_EQ(Unpack(LastBatch()), std::vector<std::string>{"\x05hello"});
}

// Received batches as the world's dispatcher walks them: nested batches are unpacked, bad
// batches are dropped from the first bad byte on and logged, and module messages reach the
// module registered for their first byte.
TEST_F(BatchTest, ReceivedBatchesAndBadInput) {
    SCenterMsgRecorder module;
    m_core.GetModuleMgr().RegModule(&module, kModuleIdNone, kModuleIdNone, 5, kModuleIdNone);
    ICompressor* lzo = m_core.GetCompressor();
    std::string c300(1, '\x05');
    c300.append(300, 'c');
    std::string inner = "\0\0"s + Records({"\x05in1", "\x05in2"});
    std::string big(20000, '\x05');
    // A batch holding `levels` batches nested one in the other, the innermost compressed.
    auto nest = [&](int levels) {
        std::string b = "\0\1"s + Compress(lzo, Records({"\x05"
                                                         "deep"}));
        for (int i = 0; i < levels; ++i) b = "\0\0"s + Records({b});
        return b;
    };
    struct Case {
        const char* what;
        std::string batch;
        std::vector<std::string> got;
        std::vector<std::string> logs;
    } cases[] = {
        {"plain",
         "\0\0"s + Records({"\x05"
                            "ab",
                            "\x09"
                            "skip",
                            "\x05"
                            "cde",
                            ""}),
         {"\x05"
          "ab",
          "\x05"
          "cde"},
         {}},
        {"header only", "\0\0"s, {}, {}},
        {"nested",
         "\0\0"s + Records({"\x05"
                            "a",
                            inner,
                            "\x05"
                            "b"}),
         {"\x05"
          "a",
          "\x05in1", "\x05in2",
          "\x05"
          "b"},
         {}},
        {"nested four deep",
         nest(3),
         {"\x05"
          "deep"},
         {}},
        {"nested five deep", nest(4), {}, {SystemLog(kBatchTooDeep)}},
        {"nested 260 deep", nest(259), {}, {SystemLog(kBatchTooDeep)}},
        {"compressed", "\0\1"s + Compress(lzo, Records({c300})), {c300}, {}},
        {"past the end",
         "\0\0"s +
             Records({"\x05"
                      "ab"}) +
             "\x05\0\x05x"s,
         {"\x05"
          "ab"},
         {SystemLog(kBatchRecordOverrun)}},
        {"dangling byte",
         "\0\0"s +
             Records({"\x05"
                      "ab"}) +
             "\x07",
         {"\x05"
          "ab"},
         {SystemLog(kBatchRecordOverrun)}},
        {"kind only", "\0"s, {}, {SystemLog(kBatchRecordOverrun)}},
        {"not lzo", "\0\1\xff\xff\xff\x00\x13"s, {}, {SystemLog(kBatchInflateFailed)}},
        {"inflates past 32768",
         "\0\1"s + Compress(lzo, Records({big, big})),
         {},
         {SystemLog(kBatchInflateFailed)}},
        {"inflates to 20004", "\0\1"s + Compress(lzo, Records({big})), {big}, {}},
    };
    for (const Case& c : cases) {
        module.msgs.clear();
        m_log.calls.clear();
        m_core.GetCommunication().ProcessCenterProtocol(reinterpret_cast<const uint8_t*>(c.batch.data()),
                                                        static_cast<uint32_t>(c.batch.size()));
        EXPECT_EQ(module.msgs, c.got) << c.what;
        EXPECT_EQ(m_log.calls, c.logs) << c.what;
    }
}

// The center inflates into 16384 bytes: a batch that a world would take is dropped there.
TEST(CenterBatch, InflatesIntoAtMost16384Bytes) {
    zortest::STestCenterCore center(2);
    ASSERT_TRUE(center.UseCompressorAndScript("Center"));
    SRecordingProc log;
    center.SetDBProcs(nullptr, &log);
    zortest::SOnCore on(&center);
    SCenterCore* saved = g_CenterCore;
    g_CenterCore = &center;
    SWorldMsgRecorder module;
    center.GetModuleMgr().RegModule(&module, 3, kModuleIdNone);
    std::string fits(16380, '\x03'), big(20000, '\x03');
    for (const std::string& msg : {fits, big}) {
        std::string batch = "\0\1"s + Compress(center.GetCompressor(), Records({msg}));
        center.GetCommunication().ProcessWorldProtocol(1, reinterpret_cast<const uint8_t*>(batch.data()),
                                                       static_cast<uint32_t>(batch.size()));
    }
    std::string ten =
                    "\x0a"
                    "x",
                nine =
                    "\x09"
                    "x";
    center.GetCommunication().ProcessWorldProtocol(0, reinterpret_cast<const uint8_t*>(ten.data()), 2);
    center.GetCommunication().ProcessWorldProtocol(0, reinterpret_cast<const uint8_t*>(nine.data()), 2);
    g_CenterCore = saved;
    ASSERT_EQ(module.msgs.size(), 1u);
    EXPECT_EQ(module.msgs[0].first, 2u);  // world index 1 is world 2
    EXPECT_EQ(module.msgs[0].second, fits);
    EXPECT_EQ(log.calls, std::vector<std::string>{SystemLog(kBatchInflateFailed)});
}

}  // namespace
