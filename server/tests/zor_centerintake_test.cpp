/*
 * Checks how the center takes in packets from its worlds, without threads or real rings. A test
 * queues packets per world in SQueuedRunnerMgr, one ProcessWorldMsg call drains them through
 * RecvMsgFrom, and SWorldMsgs records what reaches the modules, so the order and content of seen
 * show both the serving order and the routing.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "server/zor_centercore.h"
#include "tests/support/zor_testcore.h"

namespace {

using namespace std::string_literals;

// A runner manager whose rings from the worlds hold what the test queued.
struct SQueuedRunnerMgr : zortest::STestRunnerMgr {
    std::deque<std::string> fromWorld[4];
    // Owns the packet last handed out: the returned pointer points into it and is valid until the
    // next packet is taken.
    std::string current;
    uint8_t* RecvMsgFrom(uint32_t from, uint32_t& length) override {
        length = 0;
        if (from >= 4 || fromWorld[from].empty()) return nullptr;
        current = fromWorld[from].front();
        fromWorld[from].pop_front();
        length = static_cast<uint32_t>(current.size());
        return reinterpret_cast<uint8_t*>(current.data());
    }
};

// Keeps the sender and bytes of every world message.
struct SWorldMsgs : ICenterLogicModule {
    std::vector<std::string> seen;
    void ProcessWorldMsg(uint32_t worldId, const uint8_t* data, int32_t length) override {
        seen.push_back(std::to_string(worldId) + ":" +
                       std::string(reinterpret_cast<const char*>(data), length));
    }
};

class CenterIntakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = g_CenterCore;
        g_CenterCore = &m_center;
        ASSERT_TRUE(m_center.UseCompressorAndScript("Center"));
        ASSERT_TRUE(m_center.GetCommunication().Init());
        // Ids 2 to 9 share one recorder; 10 has no module, which the routing test relies on.
        for (uint8_t id = 2; id <= 9; ++id) m_center.GetModuleMgr().RegModule(&m_msgs, id, kModuleIdNone);
    }
    void TearDown() override { g_CenterCore = m_saved; }

    zortest::STestCenterCore m_center{3};
    SQueuedRunnerMgr m_mgr;
    // Declared after the core and the manager it refers to, so it is destroyed before them.
    zortest::SOnCore m_on{&m_center, &m_mgr};
    SWorldMsgs m_msgs;
    SCenterCore* m_saved = nullptr;
};

TEST_F(CenterIntakeTest, WorldsAreServedOnePacketEachPerRound) {
    for (char n : "abcde"s) m_mgr.fromWorld[1].push_back("\x03"s + n);
    m_mgr.fromWorld[2].push_back("\x03x");
    m_mgr.fromWorld[3].push_back("\x03y");
    m_center.GetCommunication().ProcessWorldMsg();
    // The literals are split before a to e because a hex escape would take those letters as
    // digits; x and y need no split.
    EXPECT_EQ(m_msgs.seen, (std::vector<std::string>{"1:\x03"
                                                     "a",
                                                     "2:\x03x", "3:\x03y",
                                                     "1:\x03"
                                                     "b",
                                                     "1:\x03"
                                                     "c",
                                                     "1:\x03"
                                                     "d",
                                                     "1:\x03"
                                                     "e"}));
}

TEST_F(CenterIntakeTest, MessagesAreRoutedByTheirFirstByte) {
    // A batch of two records from world 2: length-prefixed module messages.
    std::string batch = "\x00\x00"s + "\x02\x00\x09z"s + "\x01\x00\x0A"s;
    // The empty packet comes first and has a non-null pointer with length 0, so it must not be
    // taken for an empty ring. In the batch, after two zero bytes, 02 00 is the length of "\x09z"
    // and 01 00 that of "\x0A"; the latter is dropped like the other packet with id 10.
    m_mgr.fromWorld[2] = {""s, "\x0A\x01"s, "\x09q"s, "\x02p"s, batch, "\xFF"s};
    m_center.GetCommunication().ProcessWorldMsg();
    EXPECT_EQ(m_msgs.seen, (std::vector<std::string>{"2:\x09q", "2:\x02p", "2:\x09z"}));
}

}  // namespace
