// The friend list model and the FriendsList record: group ids, the limits of groups and
// friends, moving in and out of the blacklist, blocking strangers, the round-robin cursor, the
// record of every version, damaged records, and role names as Lua literals.
#include "social/zor_friend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/zor_bytecodec.h"
#include "social/zor_friendrecord.h"

using namespace frdproto;

namespace {

// A list with the three fixed groups.
class FriendListTest : public ::testing::Test {
protected:
    void SetUp() override {
        uint32_t id = 0;
        ASSERT_EQ(list.CreateGroup("Friends", id, kGroupDefault), kFrdOk);
        ASSERT_EQ(list.CreateGroup("Black", id, kGroupBlack), kFrdOk);
        ASSERT_EQ(list.CreateGroup("Contacts", id, kGroupContact), kFrdOk);
    }
    int32_t Add(const std::string& name, uint32_t group) {
        uint32_t existed = 0;
        return list.AddFriend(name.c_str(), group, existed, nullptr);
    }
    SPlayerFriends list;
};

TEST(FriendGroupIdTest, StartsAt4294966297AndSkipsTheFixedIds) {
    SPlayerFriends list;
    EXPECT_EQ(list.GenGroupID(), 4294966297u);
    std::vector<uint32_t> ids;
    for (int i = 0; i < 1003; ++i) ids.push_back(list.GenGroupID());
    // ... 4294967295, then the wrap gives 5 and the counting goes on from there.
    EXPECT_EQ(ids[997], 4294967295u);
    EXPECT_EQ(ids[998], 5u);
    EXPECT_EQ(ids[999], 6u);
    for (uint32_t id : ids) EXPECT_GT(id, 3u);
}

TEST_F(FriendListTest, LimitsOfGroupsAndFriends) {
    for (int i = 0; i < 150; ++i) ASSERT_EQ(Add("f" + std::to_string(i), kGroupDefault), kFrdOk);
    EXPECT_EQ(Add("f150", kGroupDefault), kFrdDefaultFull);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(Add("b" + std::to_string(i), kGroupBlack), kFrdOk);
    EXPECT_EQ(Add("b50", kGroupBlack), kFrdBlackFull);
    uint32_t id = 0;
    EXPECT_EQ(list.CreateGroup("Mine", id, 0), kFrdOk);
    EXPECT_EQ(list.CreateGroup("Mine", id, 0), kFrdGroupExists);
    EXPECT_EQ(list.CreateGroup("Two", id, 0), kFrdOk);
    EXPECT_EQ(list.CreateGroup("Three", id, 0), kFrdOk);
    EXPECT_EQ(list.CreateGroup("Seventh", id, 0), kFrdGroupMax);
    EXPECT_EQ(list.CreateGroup("", id, 0), kFrdGroupNameRule);
    EXPECT_EQ(list.CreateGroup(std::string(31, 'g').c_str(), id, 0), kFrdGroupNameRule);
    EXPECT_EQ(list.GetFriendCnt(), 150);
}

TEST_F(FriendListTest, ARecordHoldsAtMost255FriendsOutsideTheContacts) {
    uint32_t mine = 0;
    ASSERT_EQ(list.CreateGroup("Mine", mine, 0), kFrdOk);
    for (int i = 0; i < 255; ++i) ASSERT_EQ(Add("m" + std::to_string(i), mine), kFrdOk);
    EXPECT_EQ(Add("m255", mine), kFrdDefaultFull);
    // Contacts are never saved, so they still come in; one may not leave for a saved group.
    EXPECT_EQ(Add("c0", kGroupContact), kFrdOk);
    EXPECT_EQ(list.ChgGroup("c0", mine), kFrdDefaultFull);
}

TEST_F(FriendListTest, FixedGroupsAndBlocking) {
    EXPECT_EQ(list.RenameGroup(kGroupDefault, "x"), kFrdFailed);
    EXPECT_EQ(list.DestroyGroup(kGroupContact), kFrdFailed);
    ASSERT_EQ(Add("pal", kGroupDefault), kFrdOk);
    EXPECT_EQ(list.DestroyGroup(kGroupDefault), kFrdGroupNotEmpty);
    // Into the blacklist and out again.
    ASSERT_EQ(list.ChgGroup("pal", kGroupBlack), kFrdOk);
    EXPECT_EQ(list.FindFriend("pal")->blocked, 1u);
    EXPECT_TRUE(list.IsMsgPrevent("pal"));
    ASSERT_EQ(list.ChgGroup("pal", kGroupDefault), kFrdOk);
    EXPECT_EQ(list.FindFriend("pal")->blocked, 0u);
    // Blocking strangers refuses a contact but not a friend of group 1.
    ASSERT_EQ(Add("met", kGroupContact), kFrdOk);
    EXPECT_FALSE(list.IsMsgPrevent("stranger"));
    list.SetPreventUnFam(1);
    EXPECT_TRUE(list.IsMsgPrevent("stranger"));
    EXPECT_TRUE(list.IsMsgPrevent("met"));
    EXPECT_FALSE(list.IsMsgPrevent("pal"));
    // Adding again: a blacklisted name answers 24, a one-sided friend of group 1 may be added again.
    ASSERT_EQ(list.ChgGroup("met", kGroupBlack), kFrdOk);
    EXPECT_EQ(Add("met", kGroupBlack), kFrdBlackAlready);
    EXPECT_EQ(Add("pal", kGroupDefault), kFrdOk);
    EXPECT_EQ(list.RemoveFriend("nobody"), kFrdNotAdded);
}

TEST_F(FriendListTest, CircleIterEndsEachRoundAndSurvivesRemoval) {
    for (const char* n : {"a", "b", "c"}) ASSERT_EQ(Add(n, kGroupDefault), kFrdOk);
    SFriendInfo* info = nullptr;
    EXPECT_STREQ(list.CircleIter(info), "a");
    EXPECT_STREQ(list.CircleIter(info), "b");
    ASSERT_EQ(list.RemoveFriend("b"), kFrdOk);  // the cursor moves on to c
    EXPECT_EQ(list.CircleIter(info), nullptr);
    EXPECT_EQ(info, nullptr);
    EXPECT_STREQ(list.CircleIter(info), "a");
}

// A record of a version with groups (name, id) and friends (name, group).
std::vector<uint8_t> Record(uint8_t version, const std::vector<std::pair<std::string, uint32_t>>& groups,
                            const std::vector<std::pair<std::string, uint32_t>>& friends) {
    const size_t groupLen = version >= 3 ? kRecordGroup : kRecordGroupOld;
    const size_t friendLen = version >= 2 ? kRecordFriend : kRecordFriendOld;
    std::vector<uint8_t> bytes(kRecordHead + groupLen * groups.size() + friendLen * friends.size());
    SByteWriter out(bytes.data(), bytes.size());
    out.U8(version).Text("calm", kMoodField).U8(uint8_t(groups.size())).U8(uint8_t(friends.size()));
    for (const auto& [name, id] : groups) out.Text(name.c_str(), groupLen - 4).U32(id);
    for (const auto& [name, group] : friends) {
        out.Text(name.c_str(), kNameField).U8(1).U8(3).U8(40).U8(9).U32(group).Zero(kRecordIdField);
        if (version >= 2) out.U8(7).U32(0);
    }
    return bytes;
}

TEST(FriendRecordTest, ReadsEveryVersion) {
    for (uint8_t version : {1, 2, 3}) {
        SCOPED_TRACE(int(version));
        const auto bytes = Record(version, {{"Friends", 1}, {"Mine", 77}}, {{"pal", 1}, {"mate", 77}});
        SFrdRecord record;
        ASSERT_TRUE(SReadFrdRecord(bytes.data(), bytes.size(), record));
        EXPECT_STREQ(record.mood, "calm");
        ASSERT_EQ(record.groups.size(), 2u);
        EXPECT_EQ(record.groups[1].id, 77u);
        EXPECT_STREQ(record.groups[1].name, "Mine");
        ASSERT_EQ(record.friends.size(), 2u);
        EXPECT_STREQ(record.friends[1].name, "mate");
        EXPECT_EQ(record.friends[1].profession, 3);
        EXPECT_EQ(record.friends[1].level, 40);
        EXPECT_EQ(record.friends[1].tbowlCnt, version >= 2 ? 7 : 0);
    }
}

TEST(FriendRecordTest, DamagedRecordsAndCutFriends) {
    const auto bytes = Record(3, {{"Friends", 1}}, {{"pal", 1}, {"mate", 1}});
    SFrdRecord record;
    // Shorter than the header, or than the groups it declares: damaged.
    EXPECT_FALSE(SReadFrdRecord(bytes.data(), kRecordHead - 1, record));
    EXPECT_FALSE(SReadFrdRecord(bytes.data(), kRecordHead + kRecordGroup - 1, record));
    // A friend record that does not fit is dropped; an over-counted list keeps what is there.
    ASSERT_TRUE(SReadFrdRecord(bytes.data(), bytes.size() - 1, record));
    EXPECT_EQ(record.friends.size(), 1u);
    auto over = bytes;
    over[35] = 9;
    ASSERT_TRUE(SReadFrdRecord(over.data(), over.size(), record));
    EXPECT_EQ(record.friends.size(), 2u);
}

TEST_F(FriendListTest, WritesVersion3WithoutTheContacts) {
    ASSERT_EQ(Add("pal", kGroupDefault), kFrdOk);
    ASSERT_EQ(Add("met", kGroupContact), kFrdOk);
    ASSERT_EQ(Add("foe", kGroupBlack), kFrdOk);
    uint8_t buf[kRecordRoom];
    const size_t n = SWriteFrdRecord(list, "calm", buf, sizeof buf);
    EXPECT_EQ(n, kRecordHead + 3 * kRecordGroup + 2 * kRecordFriend);
    SFrdRecord record;
    ASSERT_TRUE(SReadFrdRecord(buf, n, record));
    EXPECT_EQ(record.version, kRecordVersion);
    ASSERT_EQ(record.friends.size(), 2u);
    EXPECT_STREQ(record.friends[0].name, "foe");
    EXPECT_STREQ(record.friends[1].name, "pal");
}

TEST(FriendLuaLiteralTest, NamesStayValues) {
    EXPECT_EQ(SFrdLuaLiteral("plain"), "\"plain\"");
    EXPECT_EQ(SFrdLuaLiteral("a\"b\\c"), "\"a\\\"b\\\\c\"");
    EXPECT_EQ(SFrdLuaLiteral("x\ny"), "\"x\\010y\"");
    EXPECT_EQ(SFrdLuaLiteral(nullptr), "\"\"");
}

}  // namespace
