/*
 * Checks the build log and the stage timers, both of which reach their target through a globally
 * installed pointer. The fixture installs a fresh log before each of its tests; SRCLogf then
 * appends records to that log's fixed text pool, and the tests read them back by index.
 */
#include "navbuild/zor_navrclog.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class RCLog : public ::testing::Test {
protected:
    void SetUp() override { SRCSetLog(&m_Log); }
    // Uninstalls before m_Log is destroyed, so the global pointer does not outlive it.
    void TearDown() override { SRCSetLog(nullptr); }
    SRCLog m_Log;
};

TEST_F(RCLog, ThousandMessagesAreKeptAndTheNextIsDropped) {
    for (int i = 0; i < 1001; ++i) SRCLogf(SRC_LOG_WARNING, "m%d", i);
    ASSERT_EQ(m_Log.GetMessageCount(), SRCLog::kMaxMessages);
    EXPECT_STREQ(m_Log.GetMessageText(999), "m999");
    EXPECT_EQ(m_Log.GetMessageCategory(999), SRC_LOG_WARNING);

    // Kept only to compare addresses: after Clear the next text must land in the same place.
    const char* first = m_Log.GetMessageText(0);
    m_Log.Clear();
    SRCLogf(SRC_LOG_ERROR, "after %s", "clearing");
    ASSERT_EQ(m_Log.GetMessageCount(), 1);
    EXPECT_EQ(m_Log.GetMessageText(0), first) << "stored at the start of the pool";
    EXPECT_STREQ(m_Log.GetMessageText(0), "after clearing");
    EXPECT_EQ(m_Log.GetMessageCategory(0), SRC_LOG_ERROR);
}

TEST_F(RCLog, ACutMessageBlocksTheRestUntilCleared) {
    SRCLogf(SRC_LOG_PROGRESS, "%s", "start");
    const std::string big(9000, 'x');
    SRCLogf(SRC_LOG_PROGRESS, "%s", big.c_str());
    SRCLogf(SRC_LOG_PROGRESS, "%s", "lost");
    // The cut message still counts as a record, while "lost" finds no room and leaves none.
    ASSERT_EQ(m_Log.GetMessageCount(), 2);
    // Seven bytes went to "start", two to the cut record's category and end.
    EXPECT_EQ(std::string(m_Log.GetMessageText(1)), std::string(SRCLog::kTextPoolSize - 7 - 2 - 1, 'x'));
    // The size grows by the message's full length, not by what fitted, and so stays past the limit
    // until Clear.
    EXPECT_GT(m_Log.GetTextPoolSize(), SRCLog::kTextPoolSize);
    m_Log.Clear();
    SRCLogf(SRC_LOG_PROGRESS, "%s", "back");
    EXPECT_EQ(m_Log.GetMessageCount(), 1);
}

TEST_F(RCLog, AnEmptyMessageKeepsItsRecord) {
    SRCLogf(SRC_LOG_PROGRESS, "%s", "");
    // Being read back as the second record shows that an empty text still takes up its own
    // category and end bytes.
    SRCLogf(SRC_LOG_WARNING, "next");
    ASSERT_EQ(m_Log.GetMessageCount(), 2);
    EXPECT_STREQ(m_Log.GetMessageText(0), "");
    EXPECT_EQ(m_Log.GetMessageCategory(0), SRC_LOG_PROGRESS);
    EXPECT_STREQ(m_Log.GetMessageText(1), "next");
}

TEST_F(RCLog, WithoutALogNothingIsRecordedAndOnlyTheInstalledLogUninstalls) {
    SRCSetLog(nullptr);
    SRCLogf(SRC_LOG_ERROR, "lost");
    EXPECT_EQ(m_Log.GetMessageCount(), 0);
    SRCSetLog(&m_Log);
    { SRCLog other; }
    // Destroying a log that was never installed must not disturb the one that is.
    EXPECT_EQ(SRCGetLog(), &m_Log);
    {
        SRCLog installed;
        SRCSetLog(&installed);
    }
    EXPECT_EQ(SRCGetLog(), nullptr);
}

TEST(RCBuildTimes, StagesAddToTheInstalledRecordOnly) {
    SRCBuildTimes times;
    // A nonzero start shows whether a timer adds to the counter or overwrites it.
    times.counters[SRC_TIME_RASTERIZE] = 7;
    SRCSetBuildTimes(&times);
    { SRCStageTimer timer(SRC_TIME_RASTERIZE); }
    // From here a timer has no record to write to and must cope with that.
    SRCSetBuildTimes(nullptr);
    { SRCStageTimer timer(SRC_TIME_RASTERIZE); }
    // The builder keeps no clock: the delta is 0, so the counter keeps its value.
    EXPECT_EQ(times.counters[SRC_TIME_RASTERIZE], 7u);
    EXPECT_EQ(SRCGetPerformanceTimer(), 0);
}

}  // namespace
