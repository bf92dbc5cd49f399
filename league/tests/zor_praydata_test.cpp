// Prayable skills by group: their byte form, the forms that are refused and what a refusal leaves.
#include "league/zor_praydata.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(PrayDataTest, GroupsSaveInGroupAndIdOrderAndLoadBack) {
    SPrayData data;
    data.AddPrayable(7, 2002);
    data.AddPrayable(3, 1205);
    data.AddPrayable(3, 1201);
    data.AddPrayable(3, 1201);  // already there
    EXPECT_TRUE(data.CanPray(2002));
    EXPECT_FALSE(data.CanPray(2003));
    ASSERT_NE(data.FindGroup(3), nullptr);
    EXPECT_EQ(*data.FindGroup(3), (SPrayData::SIdSet{1201, 1205}));
    EXPECT_EQ(data.FindGroup(4), nullptr);
    std::vector<uint8_t> buf(64);
    ASSERT_EQ(data.SaveToBuff(buf.data(), int(buf.size())), 18);
    const std::vector<uint8_t> expected = {1, 0, 3,    0, 0, 0,  // version 1, three records
                                           3, 0, 0xB1, 4, 3, 0, 0xB5, 4, 7, 0, 0xD2, 7};
    EXPECT_EQ(std::vector<uint8_t>(buf.begin(), buf.begin() + 18), expected);

    SPrayData back;
    back.AddPrayable(9, 9);  // a good load replaces what was there
    ASSERT_EQ(back.LoadFromBuff(buf.data(), 18), 18);
    EXPECT_FALSE(back.CanPray(9));
    EXPECT_EQ(back.GetGroupCnt(3), 2);
    EXPECT_EQ(back.GetGroupCnt(7), 1);

    // An emptied group stays, saves nothing and does not come back from the bytes.
    back.ChgPrayable(7, 2002, 0);
    back.RmvPrayable(5, 1);
    ASSERT_NE(back.FindGroup(7), nullptr);
    ASSERT_NE(back.FindGroup(5), nullptr);
    back.RmvPrayable(3, 1205);
    EXPECT_EQ(back.SaveToBuff(buf.data(), 9), 0) << "one record does not fit";
    EXPECT_EQ(back.SaveToBuff(buf.data(), 10), 10) << "one record fits";
    SPrayData again;
    ASSERT_EQ(again.LoadFromBuff(buf.data(), 10), 10);
    EXPECT_EQ(again.FindGroup(7), nullptr);
    EXPECT_TRUE(again.CanPray(1201));

    // Empty data is the six head bytes; ids keep their low 16 bits.
    SPrayData wide;
    EXPECT_EQ(wide.SaveToBuff(buf.data(), 6), 6);
    EXPECT_EQ(std::vector<uint8_t>(buf.begin(), buf.begin() + 6), (std::vector<uint8_t>{1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(wide.SaveToBuff(buf.data(), 5), 0) << "under the head";
    wide.AddPrayable(1, 65536 + 5);
    ASSERT_EQ(wide.SaveToBuff(buf.data(), 10), 10);
    EXPECT_EQ(buf[8], 5);
    EXPECT_EQ(buf[9], 0);
}

TEST(PrayDataTest, RefusedFormsLeaveTheDataAsTheyShould) {
    const struct {
        std::vector<uint8_t> bytes;
        bool keeps;  // the data held before stays
        const char* why;
    } cases[] = {
        {{1, 0, 0, 0, 0}, true, "fewer bytes than the head"},
        {{2, 0, 0, 0, 0, 0}, true, "version 2"},
        {{1, 0, 2, 0, 0, 0, 1, 0, 7, 0}, false, "a count the bytes do not hold"},
        {{1, 0, 0, 0, 1, 0}, false, "a count of 65536 records"},
    };
    for (const auto& c : cases) {
        SPrayData data;
        data.AddPrayable(1, 1);
        EXPECT_EQ(data.LoadFromBuff(c.bytes.data(), int(c.bytes.size())), 0) << c.why;
        EXPECT_EQ(data.CanPray(1), c.keeps) << c.why;
    }
    SPrayData data;
    const uint8_t negative[] = {1, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(data.LoadFromBuff(negative, 6), 6) << "a negative count reads as none";
}

}  // namespace
