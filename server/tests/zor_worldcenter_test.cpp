#include "server/zor_worldcenter.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "runtime/zor_time.h"
#include "server/zor_centercomm.h"
#include "server/zor_worldcomm.h"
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
    }
    SWorldCommunication& Comm() { return m_core.GetCommunication(); }
    uint32_t Used() { return Comm().GetCache().GetUsed(); }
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
        ASSERT_TRUE(Comm().SendMsgToCenter(c.msg.data(), static_cast<uint32_t>(c.msg.size())));
        EXPECT_EQ(Used(), c.msg.size() + 4);
        ASSERT_TRUE(Comm().FlushMsgToCenter());
        EXPECT_EQ(Used(), 0u);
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
    ASSERT_TRUE(Comm().SendMsgToCenter(largest.data(), kChannelLargestMsg));
    EXPECT_EQ(Used(), kChannelCacheSize);
    ASSERT_TRUE(Comm().FlushMsgToCenter());
    EXPECT_EQ(Unpack(LastBatch()), std::vector<std::string>{largest});

    std::string over(kChannelLargestMsg + 1, 'O');
    size_t sent = m_mgr.sent.size();
    EXPECT_FALSE(Comm().SendMsgToCenter(over.data(), kChannelLargestMsg + 1));  // right after a flush
    EXPECT_EQ(m_log.calls, std::vector<std::string>{SystemLog("World to Center Buffer SendFailed!")});
    EXPECT_EQ(m_mgr.sent.size(), sent);  // the empty cache shipped nothing

    // 10 bytes left: a 9-byte message flushes the cache and starts a fresh one.
    m_log.calls.clear();
    std::string fill(kChannelCacheSize - 10 - 4, 'f');
    ASSERT_TRUE(Comm().SendMsgToCenter(fill.data(), static_cast<uint32_t>(fill.size())));
    EXPECT_EQ(Used(), kChannelCacheSize - 10);
    ASSERT_TRUE(Comm().SendMsgToCenter("ninebytes", 9));
    EXPECT_EQ(Used(), 13u);
    EXPECT_EQ(Unpack(LastBatch()), std::vector<std::string>{fill});

    // A full ring: the flush fails, the cache keeps its records, and a message that needed
    // the flush is dropped.
    m_mgr.refuse = true;
    EXPECT_FALSE(Comm().FlushMsgToCenter());
    EXPECT_EQ(Used(), 13u);
    EXPECT_FALSE(Comm().SendMsgToCenter(fill.data(), static_cast<uint32_t>(fill.size())));
    EXPECT_EQ(m_log.calls, (std::vector<std::string>{SystemLog("World to Center Buffer Overflow!"),
                                                     SystemLog("World to Center Buffer Overflow!"),
                                                     SystemLog("World to Center Buffer SendFailed!")}));
    m_mgr.refuse = false;
    ASSERT_TRUE(Comm().FlushMsgToCenter());
    EXPECT_EQ(Unpack(LastBatch()), std::vector<std::string>{"ninebytes"});
    EXPECT_TRUE(Comm().FlushMsgToCenter());  // an empty cache flushes harmlessly
}

TEST_F(BatchTest, ChkCacheFlushesOnceTheClockHasMoved) {
    EXPECT_TRUE(Comm().ChkCache());
    EXPECT_TRUE(m_mgr.sent.empty());
    ASSERT_TRUE(Comm().SendMsgToCenter("\x05hello", 6));
    while (SGetMilliSecondes() == Comm().GetCache().GetLastFlush()) SThreadYield();
    EXPECT_TRUE(Comm().ChkCache());
    EXPECT_EQ(Used(), 0u);
    EXPECT_EQ(Unpack(LastBatch()), std::vector<std::string>{"\x05hello"});
}

// The steps of one side of the channel under that side's names.
struct SChannelSide {
    const char* name;
    IRunnerCore* core;
    ICompressor* compressor;
    uint32_t target;
    const char* overflow;
    const char* sendFailed;
    std::function<bool(const std::string&)> cacheOne, send, doSend;
    std::function<bool()> pack, compress, flush;
    std::function<uint32_t()> used;
};

// Each side appends without flushing, ships plain or compressed on request, writes ring
// packets to its own runner and logs its own direction's lines.
TEST(ChannelSides, StepsShipToTheSidesRunnerWithItsOwnLines) {
    zortest::STestCenterCore center(2);
    zortest::STestWorldCore world;
    ASSERT_TRUE(center.UseCompressorAndScript("Center"));
    ASSERT_TRUE(world.UseCompressorAndScript("World2"));
    SRecordingProc log;
    center.SetDBProcs(nullptr, &log);
    world.SetDBProcs(nullptr, &log);
    SC2WMessager toWorld;
    toWorld.Init(2);
    SWorldCommunication& toCenter = world.GetCommunication();
    auto bytes = [](const std::string& m) {
        return std::make_pair(m.data(), static_cast<uint32_t>(m.size()));
    };
    SChannelSide sides[] = {
        {"center to world 2", &center, center.GetCompressor(), 2, "Center to World Buffer Overflow!",
         "Center to World Buffer SendFailed!",
         [&](const std::string& m) { return toWorld.CacheOneMsgToWorld(bytes(m).first, bytes(m).second); },
         [&](const std::string& m) { return toWorld.SendMsgTo(bytes(m).first, bytes(m).second); },
         [&](const std::string& m) { return toWorld.DoSendToWorld(bytes(m).first, bytes(m).second); },
         [&] { return toWorld.CachePackToWorld(); }, [&] { return toWorld.CacheCompressToWorld(); },
         [&] { return toWorld.FlushMsgToWorld(); }, [&] { return toWorld.GetCache().GetUsed(); }},
        {"world to center", &world, world.GetCompressor(), 0, "World to Center Buffer Overflow!",
         "World to Center Buffer SendFailed!",
         [&](const std::string& m) { return toCenter.CacheOneMsgToCenter(bytes(m).first, bytes(m).second); },
         [&](const std::string& m) { return toCenter.SendMsgToCenter(bytes(m).first, bytes(m).second); },
         [&](const std::string& m) { return toCenter.DoSendToCenter(bytes(m).first, bytes(m).second); },
         [&] { return toCenter.CachePackToCenter(); }, [&] { return toCenter.CacheCompressToCenter(); },
         [&] { return toCenter.FlushMsgToCenter(); }, [&] { return toCenter.GetCache().GetUsed(); }},
    };
    const std::string msg = "\x05" + std::string(200, 'z');
    const std::string fill(kChannelCacheSize - 10 - 4, 'f');
    for (const SChannelSide& side : sides) {
        zortest::STestRunnerMgr mgr;
        zortest::SOnCore on(side.core, &mgr);
        log.calls.clear();
        auto last = [&] { return mgr.sent.empty() ? std::make_pair(~0u, std::string()) : mgr.sent.back(); };

        ASSERT_TRUE(side.cacheOne(msg)) << side.name;
        ASSERT_TRUE(side.pack()) << side.name;  // plain above 99 bytes as well
        EXPECT_EQ(last(), std::make_pair(side.target, "\0\0"s + Records({msg}))) << side.name;
        ASSERT_TRUE(side.compress()) << side.name;
        EXPECT_EQ(last().first, side.target) << side.name;
        ASSERT_GE(last().second.size(), 2u) << side.name;
        EXPECT_EQ(last().second.substr(0, 2), "\0\1"s) << side.name;
        EXPECT_EQ(last().second.substr(2), Compress(side.compressor, Records({msg}))) << side.name;
        ASSERT_TRUE(side.flush()) << side.name;

        // 10 bytes free: one record of 9 bytes does not fit and nothing is shipped; the send
        // flushes and starts a fresh cache.
        ASSERT_TRUE(side.cacheOne(fill)) << side.name;
        size_t shipped = mgr.sent.size();
        EXPECT_FALSE(side.cacheOne("ninebytes")) << side.name;
        EXPECT_EQ(side.used(), kChannelCacheSize - 10) << side.name;
        EXPECT_EQ(mgr.sent.size(), shipped) << side.name;
        ASSERT_TRUE(side.send("ninebytes")) << side.name;
        EXPECT_EQ(side.used(), 13u) << side.name;
        EXPECT_EQ(mgr.sent.size(), shipped + 1) << side.name;

        ASSERT_TRUE(side.doSend("\x05raw")) << side.name;
        EXPECT_EQ(last(), std::make_pair(side.target, "\x05raw"s)) << side.name;
        ASSERT_TRUE(side.flush()) << side.name;
        EXPECT_TRUE(log.calls.empty()) << side.name;
        EXPECT_FALSE(side.send(std::string(kChannelLargestMsg + 1, 'O'))) << side.name;
        mgr.refuse = true;
        EXPECT_FALSE(side.doSend("\x05raw")) << side.name;
        EXPECT_EQ(log.calls, (std::vector<std::string>{SystemLog(side.sendFailed), SystemLog(side.overflow)}))
            << side.name;
    }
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
