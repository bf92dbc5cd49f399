/*
 * Looks up texts in a string resource and checks them against a generated file where the row for
 * id n reads s<n>, so an expected text follows directly from its id. The fixture writes 2600 such
 * rows, loads the core tables and then takes the resource pointer that its tests query. Two
 * further cases cover a file of only ten rows and a lookup with no core tables loaded.
 */
#include "server/zor_stringres.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/zor_testfile.h"
#include "zor_coretables.h"

namespace {

// A string file whose row for id n reads "s<n>".
std::string Rows(int count) {
    // These two lines take no id: s1 sits on the third line and still reads back as id 1.
    std::string t = "STRING\tAudioId\r\n1\t1\r\n";
    for (int n = 1; n <= count; ++n) t += "s" + std::to_string(n) + "\t0\r\n";
    return t;
}

std::string S(uint32_t id) {
    return "s" + std::to_string(id);
}

class StringResTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Texts can be compared up to id 2600 only; a larger id, such as the 3757 expected below,
        // is checked as a number.
        zortest::WriteFile("./settings/stringres.txt", Rows(2600));
        ASSERT_TRUE(tables.Load());
        res = SGetStringRes();
        ASSERT_NE(res, nullptr);
    }
    servertest::CoreTables tables;
    const SStringRes* res = nullptr;
};

TEST_F(StringResTest, TextsById) {
    EXPECT_EQ(res->Id2String(1), S(1));
    EXPECT_EQ(res->Id2String(2600), S(2600));
    EXPECT_STREQ(res->Id2String(0), "");
    EXPECT_STREQ(res->Id2String(2601), "");
    EXPECT_EQ(std::string(SIdToString(332)), S(332));
    EXPECT_EQ(res->GetSysMsgSenderName(), S(6));
}

TEST_F(StringResTest, LookupsThroughTheIdTables) {
    EXPECT_EQ(res->ProfName(3), S(332));
    EXPECT_STREQ(res->ProfName(4), "") << "id 0";
    EXPECT_STREQ(res->ProfName(5), "");
    EXPECT_STREQ(res->ProfName(-1), "");
    EXPECT_EQ(res->SexName(1), S(5));
    EXPECT_EQ(res->ChatRoomName(7), S(2541));
    EXPECT_STREQ(res->ChatRoomName(0), "");
    EXPECT_STREQ(res->ChatRoomName(12), "");
    EXPECT_STREQ(res->DefFriendGroupName(0), "");
    EXPECT_STRNE(res->DefFriendGroupName(3), "");
    EXPECT_STREQ(res->WeaponTypeName(9), "");
    EXPECT_EQ(res->ItemResStringID(30), 0u);
    // The ids the item, task and fight messages name.
    EXPECT_EQ(res->ItemResStringID(0), 7u);
    EXPECT_EQ(res->ItemResStringID(16), 0u);
    EXPECT_EQ(res->ItemResStringID(29), 3757u);
    EXPECT_EQ(res->TaskStringID(4), 659u);
    EXPECT_EQ(res->FightStringID(10), 2819u);
    EXPECT_EQ(res->FightStringID(11), 0u);
    EXPECT_EQ(res->SocietyStringID(162), 0u);
    EXPECT_EQ(res->SocietyStr(161), S(res->SocietyStringID(161)));
    EXPECT_EQ(res->GetNpcElemAttrTipsId(4, 4), res->GetNpcElemAttrTipsId(0, 0) + 24)
        << "entry element * 5 + kind";
    EXPECT_EQ(res->GetNpcElemAttrTipsId(5, 0), 0u);
    EXPECT_EQ(res->GetNpcDebuffAttrTipsId(1, 1), res->GetNpcDebuffAttrTipsId(0, 0) + 7)
        << "entry kind + 6 * grade";
    EXPECT_EQ(res->GetNpcDebuffAttrTipsId(0, 2), 0u);
    // An index outside the part names gives null, and so does damage type 2, whereas the name
    // lookups above answer with an empty string.
    EXPECT_EQ(res->GetItemPartName(28), nullptr);
    EXPECT_EQ(res->GetItemPartName(-1), nullptr);
    EXPECT_STRNE(res->GetItemPartName(27), "");
    EXPECT_EQ(res->DamageTypeName(2), nullptr);
    EXPECT_EQ(res->DamageTypeNegativeName(2), nullptr);
    EXPECT_STREQ(res->GetEquipMarkType(1), "") << "entries 0 and 1 are id 0";
    EXPECT_STRNE(res->GetEquipMarkType(2), "");
    EXPECT_STREQ(res->GetDefSkillUseTypename(24), "");
}

TEST_F(StringResTest, AShortFileHasNoTextForLaterIds) {
    zortest::WriteFile("./settings/stringres.txt", Rows(10));
    ASSERT_TRUE(tables.Load());
    // The pointer is fetched again after the second load, since res was taken from the first.
    const SStringRes* shortRes = SGetStringRes();
    EXPECT_EQ(shortRes->ProfName(0), S(1));
    EXPECT_STREQ(shortRes->ProfName(3), "") << "id 332 is past the last row";
    EXPECT_STREQ(shortRes->GetInstLvName(0), "");
}

TEST(StringResOffCoreTest, NothingWithoutACore) {
    EXPECT_EQ(SGetStringRes(), nullptr);
    EXPECT_STREQ(SIdToString(1), "");
}

}  // namespace
