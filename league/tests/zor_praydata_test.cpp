// The prayable skills of a player: groups of skills, their stored form and the stored forms that
// are refused.
#include "league/zor_praydata.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(PrayDataTest, GroupsRoundTripInGroupAndSkillOrder) {
    SPrayData data;
    data.AddPrayable(3, 40);
    data.AddPrayable(1, 7);
    data.AddPrayable(3, 12);
    EXPECT_TRUE(data.CanPray(12));
    EXPECT_FALSE(data.CanPray(13));
    EXPECT_EQ(data.GetGroupCnt(3), 2);
    std::vector<uint8_t> buf(64);
    ASSERT_EQ(data.SaveToBuff(buf.data(), int(buf.size())), 6 + 3 * 4);
    const std::vector<uint8_t> expected = {1, 0, 3, 0, 0, 0,  // version 1, three records
                                           1, 0, 7, 0, 3, 0, 12, 0, 3, 0, 40, 0};
    EXPECT_EQ(std::vector<uint8_t>(buf.begin(), buf.begin() + 18), expected);

    SPrayData back;
    back.AddPrayable(9, 9);  // loading empties the data first
    ASSERT_EQ(back.LoadFromBuff(buf.data(), 18), 18);
    EXPECT_FALSE(back.CanPray(9));
    EXPECT_EQ(back.GetGroupCnt(1), 1);
    EXPECT_EQ(back.GetGroupCnt(3), 2);
    back.RmvPrayable(3, 40);
    back.RmvPrayable(3, 12);
    EXPECT_EQ(back.GetGroupCnt(3), 0);
    EXPECT_EQ(back.SaveToBuff(buf.data(), 10), 10) << "one record left";
    EXPECT_EQ(back.SaveToBuff(buf.data(), 9), 0) << "a buffer too small for it";
    EXPECT_EQ(SPrayData().SaveToBuff(buf.data(), 5), 0) << "a buffer under the head";
}

TEST(PrayDataTest, StoredFormsThatDoNotReadWholeAreRefused) {
    const struct {
        std::vector<uint8_t> bytes;
        const char* why;
    } cases[] = {
        {{1, 0, 0, 0, 0}, "fewer bytes than the head"},
        {{2, 0, 0, 0, 0, 0}, "another version"},
        {{1, 0, 2, 0, 0, 0, 1, 0, 7, 0}, "a count the bytes do not hold"},
        {{1, 0, 0, 0, 1, 0}, "a count beyond 65535 records"},
    };
    for (const auto& c : cases) {
        SPrayData data;
        data.AddPrayable(1, 1);
        EXPECT_EQ(data.LoadFromBuff(c.bytes.data(), int(c.bytes.size())), 0) << c.why;
        EXPECT_FALSE(data.CanPray(1)) << c.why;
    }
    SPrayData empty;
    const uint8_t none[] = {1, 0, 0, 0, 0, 0};
    EXPECT_EQ(empty.LoadFromBuff(none, 6), 6) << "no skills";
}

}  // namespace
