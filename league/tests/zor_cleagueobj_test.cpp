// A center league loaded through the module on a center of two worlds: its attribute write
// rules and their effects, the one-second pass (dirty values saved in entry order, then the
// attribute, compound and shared-value messages; only the arms goods on a war server), the data blob, the league row, the hourly
// upkeep and the catch-up of hours spent unloaded, war scores, arms goods, and the layouts of
// the league messages against fixed bytes.
#include <gtest/gtest.h>

#include <string>

#include "league/tests/zor_cleaguegold.h"
#include "league/tests/zor_cleaguerig.h"

namespace {

using cleaguetest::Bytes;
using cleaguetest::CLeagueRig;
using cleaguetest::kNow;
using cleaguetest::SGold;

// Seconds since 1970, read as UTC. The next Sunday at 21:00 is 606600 s after 20:30 (seven days
// and half an hour) and 601200 s after 22:00 (an hour short of seven days).
constexpr uint32_t kSunday2030 = 1798403400, kSunday2200 = 1798408800, kNextSunday21 = 1799010000;
// Saturday and Sunday at 12:00 and Monday at 08:00, around the change of week at which the arms
// goods are cleared.
constexpr uint32_t kSaturday = 1798286400, kSunday = 1798372800, kMonday = 1798444800;

// Fixture for one member and the leagues loaded through her. Pass and Hour drive the module, so
// they act on all leagues loaded so far, not just the latest.
class CLeagueObjTest : public CLeagueRig {
protected:
    void SetUp() override {
        // The rig has to be set up before a player can come online. A failed assertion here keeps
        // the test body from running.
        CLeagueRig::SetUp();
        ann = Online(1, "u1", "Ann");
        ASSERT_NE(ann, nullptr);
    }
    // A league of the rig's row with some columns replaced, loaded and its first two passes run
    // (the first resets the week's activities, the second saves and sends that).
    SCLeagueObj* League(const std::string& id, std::initializer_list<std::pair<int, std::string>> cols = {}) {
        std::vector<std::string> row = Row(id, "N" + id);
        for (const auto& [c, v] : cols) row[size_t(c)] = v;
        SCLeagueObj* league = Loaded(ann, id, row);
        Pass();
        Pass();
        return league;
    }
    // One pass of the module; what it queued and sent.
    void Pass() {
        // Cleared before the pass, so calls a setter made directly are forgotten and the list
        // holds this pass alone.
        db.calls.clear();
        Leagues().LeagueCircleHandle();
        sent = LeagueMsgs();
    }
    // An hour is 3600 passes with no clock moved, so the upkeep goes by the number of passes. The
    // messages are dropped to keep them out of the next check.
    void Hour() {
        for (int s = 0; s < 3600; ++s) Leagues().LeagueCircleHandle();
        LeagueMsgs();
    }

    SCPlayer* ann = nullptr;
    std::vector<Bytes> sent;
};

TEST_F(CLeagueObjTest, UnaryWriteRulesAndTheirEffects) {
    SCLeagueObj* l = League("lg-1");
    ASSERT_NE(l, nullptr);
    struct Case {
        int32_t index, value, expect;
    };
    // The rows run in order on one league. Curbuild is -1 by the time progress 5 is written, and
    // with no building chosen the progress stays 0. Level 0 becomes 1 while a negative level
    // becomes 0, and prosperity is cut to 5000. Index 22 is one past the last attribute: the write
    // is ignored and reading gives 0.
    const Case cases[] = {
        {league_unary_level, 0, 1},
        {league_unary_level, -3, 0},
        {league_unary_curbuild, -1, -1},
        {league_unary_discussskill, -1, -1},
        {league_unary_buildprogress, 5, 0},
        {league_unary_buildprogress, -2, 0},
        {league_unary_prosperity, 9000, 5000},
        {league_unary_popularity, -4, 0},
        {22, 7, 0},
    };
    for (const Case& c : cases) {
        l->SetUnaryAttr(c.index, c.value);
        EXPECT_EQ(l->GetUnaryAttr(c.index), c.expect) << c.index << " " << c.value;
    }
    // The table left the level at 0, so this is a real change, and the pass flushes it with the
    // other leftovers. The same value written again must then produce neither a call nor a
    // message.
    l->SetUnaryAttr(league_unary_level, 3);
    Pass();
    l->SetUnaryAttr(league_unary_level, 3);
    Pass();
    EXPECT_TRUE(db.calls.empty()) << "an unchanged value marks nothing";
    EXPECT_TRUE(sent.empty());
    l->SetUnaryAttr(league_unary_gold, 999999);
    EXPECT_EQ(l->GetUnaryAttr(league_unary_gold), 2000) << "coffers level 2 holds 2000";
    EXPECT_EQ(l->GetScore(1), 2000);
    // Compound indices outside the table read as 0, whichever of the two is too large.
    EXPECT_EQ(l->GetCompound(4, 0), 0);
    EXPECT_EQ(l->GetCompound(0, 4), 0);
    EXPECT_TRUE(l->ChkCostMoney(0));
    // The check compares without spending: one more than the 2000 in store is refused and the gold
    // is unchanged afterwards.
    EXPECT_FALSE(l->ChkCostMoney(2001));
    EXPECT_EQ(l->GetUnaryAttr(league_unary_gold), 2000);

    // Progress reaching the need of the coffers' level 2 (80) raises them.
    l->SetUnaryAttr(league_unary_curbuild, league_build_coffers);
    l->SetUnaryAttr(league_unary_buildprogress, 79);
    EXPECT_EQ(l->GetBuildLevel(league_build_coffers), 2);
    l->SetUnaryAttr(league_unary_buildprogress, 80);
    EXPECT_EQ(l->GetBuildLevel(league_build_coffers), 3);
    EXPECT_EQ(l->GetUnaryAttr(league_unary_buildprogress), 0);
    EXPECT_EQ(l->GetUnaryAttr(league_unary_curbuild), -1);
    // 30 + 60 + 180 = 270, with the raised coffers counted at their new level at once.
    EXPECT_EQ(l->CalScoreValue(), 3 * 10 + 3 * 20 + 30 + 40 + 50 + 60);

    // War flags: a change at Sunday 20:30 resets a week later, one at 22:00 the next Sunday.
    g_SysTime = kSunday2030;
    l->SetUnaryAttr(league_unary_warflag, 1);
    // At 20:30 the same day's 21:00 is just half an hour away, and that one is skipped in favour
    // of the following week's.
    EXPECT_EQ(l->GetWarFlagResetTime(), kNextSunday21);
    SCLeagueObj* late = League("lg-2");
    g_SysTime = kSunday2200;
    late->SetUnaryAttr(league_unary_warflag, 1);
    EXPECT_EQ(late->GetWarFlagResetTime(), kNextSunday21);
    // The clock stands exactly on the reset time, so reaching it is enough to clear the flags.
    g_SysTime = kNextSunday21;
    Pass();
    EXPECT_EQ(l->GetUnaryAttr(league_unary_warflag), 0);
    EXPECT_EQ(late->GetUnaryAttr(league_unary_warflag), 0);
}

TEST_F(CLeagueObjTest, PassSavesDirtyValuesInEntryOrderThenSendsTheChanges) {
    SCLeagueObj* l = League("lg-1");
    ASSERT_NE(l, nullptr);
    // The writes are made in a different order from the one expected in the database, so the
    // result shows the order of the entries and not of the calls.
    l->SetUnaryAttr(league_unary_popularity, 30);
    l->SetUnaryAttr(league_unary_level, 4);
    l->SetUnaryAttr(league_unary_gold, 1700);
    l->SetCompoundAttr(league_compound_rate0, compound_base_idx, 10);
    l->GetShrData().ChgCWShrIData(league_shrcw_arms_goods, 7);  // a world sold goods
    // Bit 16 is 1 << 4, and 4 is the index the shared-value message carries below. The pass clears
    // the bits once it has handled them.
    l->GetShrData().SetCWChgBits(16);
    Pass();
    // Some entries save more than the value that changed: the rate call repeats the gold of 1700,
    // and popularity 30 goes out together with prosperity 0.
    EXPECT_EQ(db.calls, (std::vector<std::string>{
                            "SetSocietyLevel('lg-1',4)", "SetSocietyRate('lg-1',10,0,1700,0,0,0,0,0,0,0)",
                            "SetSocietyGold('lg-1',1700)", "SetSocietyProsperity('lg-1',0,30)"}));
    ASSERT_EQ(sent.size(), 3u);
    // Each changed attribute is an index byte and a 32-bit value, in rising index: 52 + 3 * 5 = 67
    // bytes.
    EXPECT_EQ(
        sent[0],
        SGold::League(67, 6, "lg-1").U8(52, 0).I32(53, 4).U8(57, 2).I32(58, 1700).U8(62, 11).I32(63, 30).b);
    EXPECT_EQ(sent[1], SGold::League(57, 7, "lg-1").U8(52, 0).I32(53, 10).b);
    // The message names the changed value by its index alone; the 7 itself is not in it.
    EXPECT_EQ(sent[2], SGold::League(53, 8, "lg-1").U8(52, 4).b);
    EXPECT_EQ(l->GetShrData().GetCWShrIData(league_shrcw_chg_bits), 0);
    Pass();
    // The goods are saved a pass late: the first pass saves before it looks at the worlds'
    // changes, so it can do no more than mark them for the next.
    EXPECT_EQ(db.calls, std::vector<std::string>{"SetSocietyArmsGoods('lg-1',7)"});
    EXPECT_TRUE(sent.empty()) << "a second without changes sends nothing";

    // All 22 attributes changed: one message of 162 bytes.
    for (int32_t i = 0; i < league_unary_num; ++i) l->SetUnaryAttr(i, l->GetUnaryAttr(i) == 1 ? 2 : 1);
    // An attribute can refuse its first write, as progress does while no building is chosen, so
    // whatever ended at 0 is written once more.
    for (int32_t i = 0; i < league_unary_num; ++i)
        if (l->GetUnaryAttr(i) == 0) l->SetUnaryAttr(i, 1);
    uint8_t entries[200];
    // The result is the number of entries, not of bytes. 22 entries of 5 bytes take 110 of the
    // buffer's 200.
    const uint32_t n = l->PackUnary(entries);
    EXPECT_EQ(n, uint32_t(league_unary_num));
    EXPECT_EQ(52 + 5 * n, 162u);
}

TEST_F(CLeagueObjTest, OnAWarServerThePassSavesOnlyTheArmsGoods) {
    SCLeagueObj* l = League("lg-1");
    ASSERT_NE(l, nullptr);
    l->SetUnaryAttr(league_unary_level, 4);
    l->SetUnaryAttr(league_unary_gold, 1700);
    l->GetShrData().ChgCWShrIData(league_shrcw_arms_goods, 7);
    l->GetShrData().SetCWChgBits(16);
    // Marks the data blob as well, so that its absence from the calls below means it was skipped
    // and not that it was unchanged.
    l->MakeSaveDirtyFlag(SCLeagueObj::kSaveData);
    const uint32_t type = SGetSvrType();
    // Copied into a string, so the name can be put back whatever happens to the source when the
    // server info is set.
    const std::string name = SGetSvrName();
    SSetSvrInfo(1, SGetSvrId(), name.c_str());
    Pass();  // the level, gold and data are skipped; the arms goods are marked
    // The calls of two passes are joined, because the goods are noticed in the first and saved in
    // the second, and Pass clears the list in between.
    std::vector<std::string> calls = db.calls;
    Pass();
    calls.insert(calls.end(), db.calls.begin(), db.calls.end());
    // The server info outlives this league, so it is restored before the check.
    SSetSvrInfo(type, SGetSvrId(), name.c_str());
    EXPECT_EQ(calls, std::vector<std::string>{"SetSocietyArmsGoods('lg-1',7)"});
}

TEST_F(CLeagueObjTest, DataBlobIsWrittenAndReadBack) {
    SCLeagueObj* l = League("lg-1");
    ASSERT_NE(l, nullptr);
    l->SetSkillLevel(1001, 2);
    l->SetSkillLevel(2086, 1);
    ASSERT_TRUE(l->AddPrayable(3, 1001));
    EXPECT_EQ(l->GetUnaryAttr(league_unary_gold), 1490) << "a prayer setting costs 10";
    l->SetUnaryAttr(league_unary_discussskill, 1001);
    l->SetUnaryAttr(league_unary_discussexp, 12);
    l->DoWarAwardScore(7);
    Pass();
    // The blob is a head of 14 bytes, then lists that each start with a 16-bit count: skill 1001
    // at level 2, skill 2086 at level 1, and the prayer setting in bytes 34 to 43. The 46 at
    // offset 44 is the length of the tail, which starts at 48 and ends at 94. The tail holds the
    // time and, at offset 53, the war award score.
    SGold blob(94);
    blob.U16(0, 2).I32(2, 12).I32(6, 1001).U32(10, 0x80000002u);
    blob.U16(14, 1).U32(16, 1001).I32(20, 2).U16(24, 1).U32(26, 2086).I32(30, 1);
    blob.U16(34, 1).U32(36, 1).U16(40, 3).U16(42, 1001).U32(44, 46);
    blob.U32(48, kNow).U8(52, 2).I32(53, 7);
    // Built from a range and not from a C string, since the blob is full of zero bytes.
    const std::string bytes(blob.b.begin(), blob.b.end());
    ASSERT_FALSE(db.calls.empty());
    EXPECT_EQ(db.calls[0], "SetSocietyData('lg-1','" + bytes + "')");
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(
        sent.back(),
        SGold::League(56 + 10, 13, "lg-1").U32(52, 10).U16(56, 1).U32(58, 1).U16(62, 3).U16(64, 1001).b);

    // Read back: every value, and a version 1 blob without its tail.
    SCLeagueObj* back = League("lg-2", {{18, bytes}});
    EXPECT_EQ(back->GetRealySkillLv(1001), 2);
    EXPECT_EQ(back->GetRealySkillLv(2086), 1);
    EXPECT_EQ(back->GetRealySkillLv(1002), 0);
    EXPECT_TRUE(back->GetPrayData().CanPray(1001));
    EXPECT_EQ(back->GetUnaryAttr(league_unary_discussexp), 12);
    EXPECT_EQ(back->GetWarAwardScore(), 7);
    std::string v1 = bytes;
    // Byte 0 is the low byte of the version. With version 1 the tail is not read, so the score of
    // 7 is lost and reads 0.
    v1[0] = 1;
    EXPECT_EQ(League("lg-3", {{18, v1}})->GetWarAwardScore(), 0);

    // An upkeep skill stored above the league level: kept with bit 31 set, lowered without.
    std::string high = bytes;
    // Byte 30 is the low byte of skill 2086's level, here raised to 9 in a league of level 3.
    high[30] = 9;
    EXPECT_EQ(League("lg-4", {{18, high}})->GetRealySkillLv(2086), 9);
    // Byte 13 is the top byte of the word at offset 10, so zeroing it clears bit 31, and the level
    // of 9 comes down to the league's 3.
    high[13] = 0;
    EXPECT_EQ(League("lg-5", {{18, high}})->GetRealySkillLv(2086), 3);
    // A tail of 30 bytes reads those and leaves the rest.
    std::string shortTail = bytes.substr(0, 48 + 30);
    // The stated length is lowered along with the data. The tail now covers bytes 48 to 77, and
    // the score in bytes 53 to 56 is still inside.
    shortTail[44] = 30;
    SCLeagueObj* partial = League("lg-6", {{18, shortTail}});
    EXPECT_EQ(partial->GetWarAwardScore(), 7);
}

TEST_F(CLeagueObjTest, RowGivesLandsAndKeepsOnlyAUsableLeaguesDeletion) {
    // Columns 27 to 29 are the lands taken in three areas of 50: 50 - 12 = 38, 50 - 0 = 50 and 50
    // - 50 = 0. Area 3 does not exist and gives 0.
    SCLeagueObj* l = League("lg-1", {{27, "12"}, {28, "0"}, {29, "50"}, {19, std::to_string(kNow + 99)}});
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->GetFreeLandCntByArea(0), 38);
    EXPECT_EQ(l->GetFreeLandCntByArea(1), 50);
    EXPECT_EQ(l->GetFreeLandCntByArea(2), 0);
    EXPECT_EQ(l->GetFreeLandCntByArea(3), 0);
    EXPECT_EQ(l->GetDeleteTime(), SCLeagueObj::kNever) << "a usable league is not deleted";
    // A league being founded may have a deletion time, but a stored 0 counts as none.
    SCLeagueObj* founding = League("lg-2", {{3, "0"}, {19, "0"}});
    EXPECT_EQ(founding->GetDeleteTime(), SCLeagueObj::kNever);
    db.calls.clear();
    // The time is written to the database at once, without waiting for a pass.
    founding->SetDeleteTime(kNow);
    EXPECT_EQ(db.calls,
              std::vector<std::string>{"SetSocietyRecycleTime('lg-2'," + std::to_string(kNow) + ")"});
    db.calls.clear();
    // A usable league refuses a deletion time but accepts its removal, which is stored as -1.
    l->SetDeleteTime(kNow);
    EXPECT_TRUE(db.calls.empty());
    l->SetDeleteTime(SCLeagueObj::kNever);
    EXPECT_EQ(db.calls, std::vector<std::string>{"SetSocietyRecycleTime('lg-1',-1)"});
}

TEST_F(CLeagueObjTest, HourlyUpkeepByOnlineRatioGoldAndPopularity) {
    // Level 3, coffers 3 (gold limit 3000), buildings summing 10: base upkeep 35, normal 47.
    SCLeagueObj* l = League("lg-1", {{13, "3"}, {12, "2256"}, {21, "100"}, {20, "100"}});
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->GetBaseMaintainGold(), 35);
    EXPECT_EQ(l->GetNormalMaintainGold(), 47);
    SCPlayer* online[3];
    for (uint32_t i = 0; i < 3; ++i) {
        online[i] = Online(10 + i, ("o" + std::to_string(i)).c_str(), ("On" + std::to_string(i)).c_str());
        // Being online is not enough: the player must be registered with the league to count in
        // its online ratio.
        l->RegMemb(online[i]);
    }
    Hour();
    EXPECT_EQ(l->GetUnaryAttr(league_unary_popularity), 98) << "3 of 10 online: the band up to 50";
    EXPECT_EQ(l->GetUnaryAttr(league_unary_gold), 2256 - 35) << "exactly 48 normal upkeeps pays the base";
    EXPECT_EQ(l->GetUnaryAttr(league_unary_prosperity), 100 - 3);
    // One gold more than 48 normal upkeeps, and the hour charges 47 instead of 35.
    l->SetUnaryAttr(league_unary_gold, 2257);
    Hour();
    EXPECT_EQ(l->GetUnaryAttr(league_unary_gold), 2257 - 47);
    EXPECT_EQ(l->GetUnaryAttr(league_unary_resource), 100) << "the store's limit";
    // Popularity spent: the level drops even with gold to spare.
    l->SetUnaryAttr(league_unary_popularity, 1);
    Hour();
    EXPECT_EQ(l->GetUnaryAttr(league_unary_level), 2);
    EXPECT_EQ(l->GetUnaryAttr(league_unary_popularity), 50);
    // A league without members keeps its popularity.
    SCLeagueObj* empty = League("lg-2", {{6, "0"}, {21, "40"}, {12, "100"}});
    empty->SetUnaryAttr(league_unary_level, 1);
    Hour();
    EXPECT_EQ(empty->GetUnaryAttr(league_unary_popularity), 40);
}

TEST_F(CLeagueObjTest, HoursSpentUnloadedAreCaughtUpInWholeHours) {
    const std::vector<std::pair<int, std::string>> common = {
        {13, "3"}, {12, "2000"}, {21, "100"}, {20, "100"}};
    // 59 minutes hold no whole hour, so nothing is charged.
    SCLeagueObj* soon = League(
        "lg-1", {{13, "3"}, {12, "2000"}, {21, "100"}, {20, "100"}, {26, std::to_string(kNow - 59 * 60)}});
    EXPECT_EQ(soon->GetUnaryAttr(league_unary_gold), 2000);
    EXPECT_EQ(soon->GetUnaryAttr(league_unary_prosperity), 100);
    db.calls.clear();
    std::vector<std::string> row = Row("lg-2", "Late");
    for (const auto& [c, v] : common) row[size_t(c)] = v;
    row[26] = std::to_string(kNow - 5 * 3600);
    // Loaded without a pass, so the values below show that the catch-up is part of the load.
    SCLeagueObj* late = Loaded(ann, "lg-2", row);
    ASSERT_NE(late, nullptr);
    // 5 * 47 = 235 leaves 1765. The missed hours cost the normal upkeep even at this stock, while
    // a live hour with 2256 gold charges the base 35.
    EXPECT_EQ(late->GetUnaryAttr(league_unary_gold), 2000 - 5 * 47);
    EXPECT_EQ(late->GetUnaryAttr(league_unary_prosperity), 100 - 5 * 3);
    EXPECT_EQ(late->GetUnaryAttr(league_unary_popularity), 100 - 5 * 3);
    EXPECT_EQ(late->GetUnaryAttr(league_unary_resource), 100);
    EXPECT_EQ(late->GetUnaryAttr(league_unary_level), 3);
    // Its upkeep estimate: hours of normal then base upkeep, bounded by popularity.
    EXPECT_GT(late->CalDeleteTimeByMaintain(), kNow);
}

TEST_F(CLeagueObjTest, WarScoresAndWeeklyArmsGoods) {
    SCLeagueObj* l = League("lg-1");
    ASSERT_NE(l, nullptr);
    // Taken before any war score is added, so that the sum below separates the two parts.
    const int32_t building = l->CalScoreValue();
    // An argument of 8 is out of range in either place and adds nothing.
    l->WarAwardScore(8, 0);
    l->WarAwardScore(0, 8);
    EXPECT_EQ(l->GetWarAwardScore(), 0);
    l->WarAwardScore(1, 3);
    // The division drops the remainder, so 2.5 becomes 2.
    EXPECT_EQ(l->GetWarAwardScore(), 2) << "250 / 100";
    EXPECT_EQ(l->GetScore(0), building + 2);

    // Taking from an empty stock leaves it at 0, not below.
    l->ChgLeagueGoodsLeftCnt(-5);
    EXPECT_EQ(l->GetShrData().GetCWShrIData(league_shrcw_arms_goods), 0);
    g_SysTime = kSaturday;
    l->ChgLeagueGoodsLeftCnt(99);
    EXPECT_EQ(l->GetShrData().GetCWShrIData(league_shrcw_arms_goods), 30) << "the weekly limit";
    // A change made through the league itself is saved in the very next pass, without the extra
    // pass a world's sale needs.
    Pass();
    ASSERT_FALSE(db.calls.empty());
    EXPECT_EQ(db.calls.back(), "SetSocietyArmsGoods('lg-1',30)");
    g_SysTime = kSunday;
    Pass();
    EXPECT_EQ(l->GetShrData().GetCWShrIData(league_shrcw_arms_goods), 30);
    g_SysTime = kMonday;
    Pass();
    EXPECT_EQ(l->GetShrData().GetCWShrIData(league_shrcw_arms_goods), 0) << "cleared on Monday";
    // Monday's first pass clears the goods; the save and the message are looked for after this
    // second one.
    Pass();
    EXPECT_EQ(db.calls.back(), "SetSocietyArmsGoods('lg-1',0)");
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), SGold::League(53, 8, "lg-1").U8(52, 4).b);
}

TEST_F(CLeagueObjTest, MessageLayouts) {
    SCLeagueObj* l = League("lg-1");
    ASSERT_NE(l, nullptr);
    const char* names[5] = {"Head", "Vice", "Officer", "Elite", "Member123"};
    l->SyncBulletin("Hi", 0);
    // The text is cut to 255 characters and a closing zero, 256 bytes after the header.
    l->SyncDeclaration(std::string(300, 'd').c_str(), 0);
    l->SyncInfoBase();
    l->SyncLeagueName("Alpha", 0);
    // Each name has nine bytes with its closing zero, so "Member123" loses its last character; 52
    // + 5 * 9 = 97.
    l->SyncPositionName(names, 0);
    l->SyncPositionPower(2, 0x1234, 0);
    l->SyncLeagusSkill(1001, 3, 0);
    l->SyncWarLimit(4, 5, 6, 0);
    l->SyncApplyLeaderState();
    // The third argument travels between the other two, as a single byte at offset 56.
    l->SendOflResult(-1, -1, 2);
    l->BroadcastPower(7, 2, 99, -8);
    // Positions run from 0 to 4. Position 5 is refused and sends nothing, so eleven messages are
    // expected.
    EXPECT_FALSE(l->SyncPositionPower(5, 1, 0));
    const std::vector<Bytes> msgs = LeagueMsgs();
    SGold decl = SGold::League(52 + 256, 4, "lg-1");
    decl.Text(52, std::string(255, 'd'));
    SGold pos = SGold::League(97, 10, "lg-1");
    for (int p = 0; p < 5; ++p) pos.Text(52 + 9 * size_t(p), std::string(names[p]).substr(0, 8));
    const std::vector<Bytes> expect = {
        SGold::League(55, 3, "lg-1").Text(52, "Hi").b,
        decl.b,
        SGold::League(137, 5, "lg-1")
            .Text(52, "leader-uuid")
            .Text(102, "Nlg-1")
            .Text(119, "Boss")
            .U8(136, 2)
            .b,
        SGold::League(58, 9, "lg-1").Text(52, "Alpha").b,
        pos.b,
        SGold::League(57, 11, "lg-1").U8(52, 2).U32(53, 0x1234).b,
        SGold::League(60, 12, "lg-1").U32(52, 1001).I32(56, 3).b,
        SGold::League(64, 22, "lg-1").I32(52, 4).I32(56, 5).I32(60, 6).b,
        SGold::League(56, 23, "lg-1").b,
        SGold::League(61, 16, "lg-1").I32(52, -1).U8(56, 2).I32(57, -1).b,
        SGold::League(68, 17, "lg-1").I32(52, 7).U32(56, 2).U32(60, 99).I32(64, -8).b,
    };
    // The whole list is compared, so the order of the messages counts as well as their bytes.
    EXPECT_EQ(msgs, expect);
    // Sending a position's power also stores it in the league.
    EXPECT_EQ(l->GetPositionPower(2), 0x1234u);
    // Position powers as saved: the mask of the position among the others, framed by 0xFF.
    db.calls.clear();
    // Saves at once, with the given 77 for position 2 in place of the 0x1234 the league holds; the
    // other masks come from the league.
    EXPECT_EQ(l->SavePosPower(2, 77), 1);
    SGold powers(26);
    for (size_t i = 0; i < 26; ++i) powers.U8(i, 0xFF);
    // Position p has its mask at 2 + 4 * p, so position 2 is at 10. Two 0xFF bytes remain before
    // the masks and four after them.
    powers.U32(2, 4094).U32(6, 766).U32(10, 77).U32(14, 0).U32(18, 0);
    EXPECT_EQ(db.calls, std::vector<std::string>{"SetSocietyPositionPower('lg-1','" +
                                                 std::string(powers.b.begin(), powers.b.end()) + "')"});
}

}  // namespace
