// The battle race's plain data: the 1231-byte saved block (its golden bytes, 0xFF read as -1, a
// round trip that drops instance ids, short blocks and buffers refused), the finalist's 56-byte
// blob and setters, and the qualify matching rule over the sign-ups in role UUID order.
#include "center/zor_battleracedata.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "center/zor_battleracesigns.h"
#include "center/zor_crolebrfinals.h"

namespace {

// The multi-byte values have differing bytes and the two times differ by one, so a swapped field
// or byte order shows up in the golden bytes.
SBattleRaceSavedState Finals() {
    SBattleRaceSavedState s;
    s.state = 3;
    s.subState = 1;
    s.week = 2;
    s.weekAnchor = 0x01020304;
    s.round = 1;
    s.windowIdx = 1;
    s.gmOpenTime = 0x11223344;
    s.gmCloseTime = 0x11223345;
    return s;
}

TEST(BattleRaceSavedBlock, GoldenBytes) {
    SBattleRaceAgainstTable table;
    table.SetPositionRole(0, 0, "a-role");
    // Position 7 is the last of a round, so this name lands in the last match of the block and
    // checks its far end.
    table.SetPositionRole(2, 7, std::string(60, 'x').c_str());  // cut at 49 characters
    table.GetAgainstData(0, 0)->winGroup = 2;
    table.GetAgainstData(0, 0)->mapInstId = 77;
    // Five spare bytes of 0xAA reveal a write past the end.
    std::vector<uint8_t> block(kBRSavedBlockSize + 5, 0xAA);
    // 19 head bytes plus 3 rounds of 4 matches at 101 bytes each, two 50-byte role ids and a win
    // group: 19 + 12 * 101 = 1231.
    ASSERT_EQ(SBRSaveToBuff(Finals(), table, block.data(), uint32_t(block.size())), 1231u);
    // Two zero bytes, then state, sub state, week, the week anchor in little-endian, round, window
    // index, and the two times in little-endian.
    const uint8_t head[] = {0, 0, 3, 1, 2, 4, 3, 2, 1, 1, 1, 0x44, 0x33, 0x22, 0x11, 0x45, 0x33, 0x22, 0x11};
    EXPECT_EQ(0, std::memcmp(block.data(), head, sizeof head));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&block[19])), "a-role");
    EXPECT_EQ(block[19 + 100], 2);           // win group; the instance id is not saved
    // Match 11 counted over all rounds is 2 * 4 + 3, and the extra 50 skips the id of group 1.
    const size_t last = 19 + 11 * 101 + 50;  // round 2, match 3, group 2
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&block[last])), std::string(49, 'x'));
    EXPECT_EQ(block[last + 49], 0);
    EXPECT_EQ(block[1231], 0xAA);  // nothing written past the block
    // One byte too little is refused as a whole and reported as 0 bytes.
    EXPECT_EQ(SBRSaveToBuff(Finals(), table, block.data(), 1230), 0u);
}

TEST(BattleRaceSavedBlock, RoundTripAndBadLengths) {
    SBattleRaceAgainstTable table;
    for (int32_t p = 0; p < 8; ++p) table.SetPositionRole(1, p, ("role" + std::to_string(p)).c_str());
    table.GetAgainstData(1, 2)->winGroup = 1;
    table.GetAgainstData(1, 2)->mapInstId = 9;
    uint8_t block[kBRSavedBlockSize];
    ASSERT_EQ(SBRSaveToBuff(Finals(), table, block, sizeof block), kBRSavedBlockSize);

    SBattleRaceSavedState s;
    SBattleRaceAgainstTable back;
    // A leftover entry in a round the block holds as blank: refused loads must keep it, and the
    // good load must wipe it.
    back.SetPositionRole(2, 0, "stale");
    EXPECT_EQ(SBRLoadFromBuff(block, 1230, s, back), 0u);
    EXPECT_STREQ(back.GetPositionRole(2, 0), "stale");  // a short block changes nothing
    // The length of 2000 would be enough, so it is the null pointer alone that is refused.
    EXPECT_EQ(SBRLoadFromBuff(nullptr, 2000, s, back), 0u);
    ASSERT_EQ(SBRLoadFromBuff(block, sizeof block, s, back), kBRSavedBlockSize);
    EXPECT_EQ(s.state, 3);
    EXPECT_EQ(s.round, 1);
    EXPECT_EQ(s.weekAnchor, 0x01020304u);
    EXPECT_STREQ(back.GetPositionRole(2, 0), "");
    for (int32_t p = 0; p < 8; ++p) EXPECT_EQ(back.GetPositionRole(1, p), "role" + std::to_string(p));
    EXPECT_EQ(back.GetAgainstWinGrpID(1, 2), 1);
    // The 9 set before saving is not in the block, so a loaded match starts with instance id 0.
    EXPECT_EQ(back.GetAgainstMapInstID(1, 2), 0);

    // Bytes 9 and 10 are the round and the window index. They are read as signed, so 0xFF becomes
    // -1.
    block[9] = 0xFF;
    block[10] = 0xFF;
    ASSERT_EQ(SBRLoadFromBuff(block, sizeof block, s, back), kBRSavedBlockSize);
    EXPECT_EQ(s.round, -1);
    EXPECT_EQ(s.windowIdx, -1);
}

TEST(BattleRaceAgainstTable, OutOfRangeAccessFindsNothing) {
    SBattleRaceAgainstTable table;
    // Position 3 is match 1, group 2, because each match takes two positions: 3 = 1 * 2 + 1.
    // Groups count from 1, rounds, matches and positions from 0.
    table.SetPositionRole(0, 3, "b");
    EXPECT_EQ(table.GetAgainstData(3, 0), nullptr);
    EXPECT_EQ(table.GetAgainstData(0, 4), nullptr);
    EXPECT_STREQ(table.GetAgainstRoleUUID(0, 1, 2), "b");
    EXPECT_STREQ(table.GetAgainstRoleUUID(0, 1, 3), "");
    EXPECT_STREQ(table.GetAgainstWinRoleUUID(0, 1), "");  // undecided
    table.GetAgainstData(0, 1)->winGroup = 2;
    EXPECT_STREQ(table.GetAgainstWinRoleUUID(0, 1), "b");
    // Position 8 is past the last one, 7. The write is dropped and reading it gives an empty text
    // instead of null.
    table.SetPositionRole(0, 8, "nowhere");
    EXPECT_STREQ(table.GetPositionRole(0, 8), "");
}

TEST(BattleRaceFinalistRecord, BlobAndSetters) {
    SCRoleBRFinals qualifier;
    ASSERT_TRUE(qualifier.Init(SCRoleBRFinals::kQualifier, "q-role", "Quincy", 1, 0, 20, 3, 500));
    // A qualifier has no finals counters: the call is ignored and the blob below stays zero except
    // for the index.
    qualifier.SetFlowerNum(0, 4);
    EXPECT_EQ(qualifier.GetFlowerNum(0), 0);
    uint8_t blob[SCRoleBRFinals::kBlobSize];
    qualifier.BuildFinalsData(blob);
    uint8_t expect[SCRoleBRFinals::kBlobSize] = {};
    // The unset match index of -1 is stored in one byte, as 255.
    expect[2] = 255;
    EXPECT_EQ(0, std::memcmp(blob, expect, sizeof blob));

    SCRoleBRFinals r;
    EXPECT_FALSE(r.Init(SCRoleBRFinals::kFinalist, "", "Name", 0, 0, 0, 0, 0));
    EXPECT_FALSE(r.Init(SCRoleBRFinals::kFinalist, "id", nullptr, 0, 0, 0, 0, 0));
    ASSERT_TRUE(r.Init(SCRoleBRFinals::kFinalist, "f-role", "AVeryLongNameIndeed", 2, 1, 30, 4, 900));
    // The name is cut to 16 characters.
    EXPECT_STREQ(r.GetName(), "AVeryLongNameInd");
    EXPECT_EQ(r.GetCurAgainstIdx(), -1);
    // The order of the cases matters: "unchanged" needs the 5 that the case before it stored.
    const struct {
        const char* why;
        int32_t round, value;
        uint32_t dirty;
    } cases[] = {{"round above 2", 3, 5, 0},
                 {"negative value", 1, -1, 0},
                 {"a real change", 1, 5, 1},
                 {"unchanged", 1, 5, 0}};
    for (const auto& c : cases) {
        r.SaveStrategy();  // no save strategy runs without the center; the flag is cleared
        r.SetFlowerNum(c.round, c.value);
        EXPECT_EQ(r.GetSaveDirty(), c.dirty) << c.why;
    }
    r.SetCurAgainstGrpID(0);
    // Group ids go from 0 to 2, so 3 is refused and the earlier 0 stays.
    r.SetCurAgainstGrpID(3);
    EXPECT_EQ(r.GetCurAgainstGrpID(), 0);
    r.SetCurAgainstIdx(2);
    r.SetCurAgainstGrpID(2);
    r.SetDrawLotsEnable(1);
    r.SetEggNum(2, 0x01020304);
    r.SetSubWinTimes(2, 3);
    r.BuildFinalsData(blob);
    EXPECT_EQ(blob[2], 2);
    EXPECT_EQ(blob[3], 2);
    EXPECT_EQ(blob[4], 1);
    // After 5 head bytes each round takes 17: flowers at 0, eggs at 4, sub wins at 16. Round 2
    // starts at 5 + 34 = 39, and its sub wins fill byte 55, the last of the 56.
    EXPECT_EQ(blob[5 + 17], 5);  // round 1 flowers
    EXPECT_EQ(blob[9 + 34], 4);  // round 2 eggs, little-endian
    EXPECT_EQ(blob[21 + 34], 3);

    SCRoleBRFinals back;
    ASSERT_TRUE(back.Init(SCRoleBRFinals::kFinalist, "f-role", "F", 0, 0, 0, 0, 0));
    // One byte short of the blob size, so nothing is taken over.
    back.OnLoadFinalsData(blob, 55);
    EXPECT_EQ(back.GetFlowerNum(1), 0);
    back.OnLoadFinalsData(blob, 56);
    EXPECT_EQ(back.GetFlowerNum(1), 5);
    EXPECT_EQ(back.GetEggNum(2), 0x01020304);
    EXPECT_EQ(back.GetCurAgainstIdx(), 2);
    EXPECT_EQ(back.GetSaveDirty(), 0u);  // loading is not a change to save
    blob[2] = 255;
    back.OnLoadFinalsData(blob, 56);
    // The index byte is read back unsigned: a stored -1 returns as 255, not as -1.
    EXPECT_EQ(back.GetCurAgainstIdx(), 255);
}

// Sign-ups in role UUID order with (wins, losses).
SBattleRaceSignTable Signs(const std::vector<std::pair<std::string, std::pair<int, int>>>& rows) {
    SBattleRaceSignTable t;
    // The first field is the server id and the last two numbers before the end are wins and
    // losses. Set places each row by role id, whatever the input order.
    for (const auto& [id, wl] : rows) t.Set(id.c_str(), SBattleRaceSignData{1, wl.first, wl.second, 0});
    return t;
}

// The score is wins minus losses. In the first case b (3) and c (5) are both 1 away from n's 4, so
// the earlier id wins. With a maxMate of 5, a score gap of 6 still pairs when the wins are 10
// apart, but not when they are 11 apart.
TEST(BattleRaceSignTable, MatchingRule) {
    const struct {
        const char* why;
        std::vector<std::pair<std::string, std::pair<int, int>>> rows;
        const char* self;
        uint32_t maxMate;
        const char* partner;  // null: stays waiting
    } cases[] = {
        {"scores 0, 3, 5: the 3 comes first",
         {{"a", {0, 0}}, {"b", {3, 0}}, {"c", {5, 0}}, {"n", {4, 0}}},
         "n",
         1,
         "b"},
        {"scores 0, 5, 3: the 5 comes first",
         {{"a", {0, 0}}, {"b", {5, 0}}, {"c", {3, 0}}, {"n", {4, 0}}},
         "n",
         1,
         "b"},
        {"a distance of 0 wins over order", {{"a", {3, 0}}, {"b", {4, 0}}, {"n", {4, 0}}}, "n", 1, "b"},
        {"score 6 away, wins 11 away", {{"a", {11, 5}}, {"n", {0, 0}}}, "n", 5, nullptr},
        {"score 6 away, wins 10 away", {{"a", {10, 4}}, {"n", {0, 0}}}, "n", 5, "a"},
        {"alone", {{"n", {0, 0}}}, "n", 5, nullptr},
        {"not signed up", {{"a", {0, 0}}}, "z", 5, nullptr},
        {"negative scores", {{"a", {0, 7}}, {"b", {0, 2}}, {"n", {0, 3}}}, "n", 1, "b"},
    };
    for (const auto& c : cases) {
        const SBattleRaceSignTable t = Signs(c.rows);
        const size_t at = t.Match(c.self, c.maxMate);
        if (c.partner == nullptr) {
            EXPECT_EQ(at, SBattleRaceSignTable::kNone) << c.why;
        } else {
            // Must stop the test here, since kNone is not a row that RoleAt could look up.
            ASSERT_NE(at, SBattleRaceSignTable::kNone) << c.why;
            EXPECT_STREQ(t.RoleAt(at), c.partner) << c.why;
        }
    }
}

TEST(BattleRaceSignTable, KeptInByteOrder) {
    SBattleRaceSignTable t = Signs({{"b", {0, 0}}, {"B", {0, 0}}, {"a", {0, 0}}});
    // Setting a known id replaces its row: the size stays 3 and the server id becomes 2.
    t.Set("b", SBattleRaceSignData{2, 1, 1, 1});
    EXPECT_FALSE(t.Set("", SBattleRaceSignData{}));
    ASSERT_EQ(t.Size(), 3u);
    // Upper case sorts before lower case in byte order, so the rows are B, a, b.
    EXPECT_STREQ(t.RoleAt(0), "B");
    EXPECT_STREQ(t.RoleAt(2), "b");
    EXPECT_EQ(t.Find("b")->svrId, 2u);
    t.Remove("B");
    EXPECT_EQ(t.Find("B"), nullptr);
    EXPECT_EQ(t.Find(nullptr), nullptr);
}

}  // namespace
