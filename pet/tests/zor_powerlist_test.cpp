// The power list through its callers: the drop tables registered up to the first missing file
// and their half-open draws, attributes applied and taken away exactly as powers move through
// the client gate, levels from devoured experience, the id counter's wrap, the wing rising
// with the score, stamina restored on the player's second and spent by a skill, and the
// "PowerInfo" record byte by byte with its load's failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "actor/zor_npc.h"
#include "actor/zor_npcstatuslist.h"
#include "pet/tests/zor_powerworld.h"
#include "pet/zor_powercfg.h"
#include "pet/zor_powerdropmgr.h"
#include "pet/zor_powermgr.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_scriptapi.h"
#include "server/zor_servercore.h"
#include "tests/support/zor_sampletree.h"

namespace {

using namespace powertest;
using namespace Powerdef;

// Drives a player's power list mostly as a client would, by requests passed to Send, and then
// reads back the list's state, the body's attributes and the messages sent. The live tests cover
// moving, devouring, ids, wing levels and stamina; the record tests save the list to bytes, edit
// or spoil them and load them into a list initialised again. Many tests first change the settings
// tables in place, so the order of setting, placing and acting matters. Take empties the collected
// messages, which is why it is called just before a step whose own messages are to be examined.
constexpr uint32_t kLifeAttr = 0;     // compound attribute 0, where modifier 4 adds
constexpr uint32_t kEchoStatus = 15;  // the sample's status that hears every event

class PowerListTest : public PowerWorld {
protected:
    // Compared as a difference from an earlier reading, so the tests do not depend on what the
    // body already has.
    int32_t LifeAppend() { return Body().GetCompoundAttr(kLifeAttr, compound_append_idx); }
    // A target position of -1 asks for the first free one and travels as the byte 255. A failed
    // ASSERT leaves only this helper, not the calling test, so the caller's own expectations still
    // run.
    void Move(uint8_t fromRoom, uint8_t fromPos, uint8_t toRoom, int8_t toPos) {
        ASSERT_TRUE(Send(power_req_move, {fromRoom, fromPos, toRoom, uint8_t(toPos)}));
    }
    // Looks up by template, since the id of the status instance is not known to the tests.
    bool HasStatus(uint32_t templateId) {
        return Body().GetStatusList().FindStatusByTpltID(templateId) != nullptr;
    }
};

TEST(PowerTablesTest, DropTablesStopAtTheFirstMissingFile) {
    zortest::SSampleTables tree;
    // The sample holds drop tables 1 and 2; a fourth behind the missing third is never seen.
    zortest::WriteFile("./settings/npc/powerdrop4.txt", "powerdrop_power_id\n1\n1\n");
    // The extra file has to be written before this call, which is what reads the tables and
    // registers them. Numbers 1 and 2 are found, 3 is not, so the search ends without reaching 4.
    ASSERT_EQ(SInitGlobalCfg(), 1) << zortest::SSampleTables::Log();
    for (const char* name : {"powerdrop1", "powerdrop2"}) EXPECT_TRUE(cfgtest::IsRegistered(name)) << name;
    for (const char* name : {"powerdrop3", "powerdrop4", "powerdrop5"})
        EXPECT_FALSE(cfgtest::IsRegistered(name)) << name;
}

TEST_F(PowerListTest, DrawsUseHalfOpenRangesAndPaidWinsOverFirst) {
    SPowerDropMgr* drops = SGetPowerDropMgr();
    ASSERT_NE(drops, nullptr);
    ASSERT_NE(drops->GetPowerDropRule(1), nullptr);
    ASSERT_NE(drops->GetPowerDropRule(2), nullptr);
    // Rules are numbered from 1 like their files, so 0 has no rule and neither has the first
    // number after the last table.
    EXPECT_EQ(drops->GetPowerDropRule(3), nullptr);
    EXPECT_EQ(drops->GetPowerDropRule(0), nullptr);
    const SPowerDropRule& rule = *drops->GetPowerDropRule(1);
    // The roll is passed in rather than drawn, so each boundary can be hit exactly: 3999 is still
    // Ember and 4000 already Frost. Rolls outside 0 to 9999 give template 0, meaning no power.
    struct SCase {
        int32_t roll;
        uint32_t paid, first, templateId;
    } const cases[] = {
        {0, 0, 0, kEmber},    {3999, 0, 0, kEmber}, {4000, 0, 0, kFrost}, {9999, 0, 0, kShard},
        {10000, 0, 0, 0},     {-1, 0, 0, 0},        {1999, 1, 0, kEmber}, {2000, 1, 0, kFrost},
        {2000, 1, 1, kFrost}, {9999, 0, 1, kEmber}, {8000, 1, 1, kShard},
    };
    // A paid draw has boundaries of its own, with Frost from 2000 on. A first draw gives Ember
    // even at 9999, but with both flags set 8000 gives Shard, so the paid ranges decide.
    for (const SCase& c : cases)
        EXPECT_EQ(rule.RandomPower(c.roll, c.paid, c.first), c.templateId)
            << c.roll << " " << c.paid << c.first;
}

TEST_F(PowerListTest, EquippedAttributesComeOnAndOffExactly) {
    const uint32_t id = Place(kEmber, 0, 0);
    ASSERT_NE(id, 0u);
    const int32_t before = LifeAppend();
    // Room 0 is the store and room 1 is worn, so this move is what applies the attribute and the
    // equip status.
    Move(0, 0, 1, 0);
    EXPECT_EQ(LifeAppend(), before + 4) << "level 1 x rate 100 x 4 / 100";
    EXPECT_TRUE(HasStatus(uint32_t(Common().GetInt(0, kPowerEquipBuff))));
    // Room 2 (rate 110) opened by hand; level 3 there gives 3 x 110 x 4 / 100 = 13.
    ASSERT_TRUE(Powers().GetRoom(2)->AddSize(2));
    Move(1, 0, 2, 1);
    // In integers 1 x 110 x 4 / 100 is 440 / 100 = 4, the same as in room 1. The rate of room 2
    // only becomes visible at level 3, where rate 100 would give 12 and not 13.
    EXPECT_EQ(LifeAppend(), before + 4 * 110 / 100);
    SPower* power = Powers().SearchID(id);
    // Raising a worn power must replace its amount, not add to it: keeping the old 4 would give 17
    // in place of 13.
    power->SetLevel(3);
    EXPECT_EQ(LifeAppend(), before + 13);
    Take();
    Move(2, 1, 0, -1);
    EXPECT_EQ(LifeAppend(), before) << "the amount taken away is the one applied";
    const auto moves = Sub(Take(), power_msg_move);
    ASSERT_EQ(moves.size(), 1u);
    // The message names the old room and position, 2 and 1, then the new ones, 0 and 0. It carries
    // the position chosen, not the -1 requested.
    EXPECT_EQ(moves[0], std::string("\x8e\x02\x02\x01\x00\x00", 6)) << "the first free position taken";
    EXPECT_EQ(power->GetRoom(), 0u);
    EXPECT_EQ(power->GetPos(), 0u);
}

TEST_F(PowerListTest, DevouredExperienceCrossesSeveralThresholdsUpToTheMaximum) {
    // Ember's thresholds with base 100: level L from (2^(L-1) - 1) x 100.
    struct SCase {
        int32_t gain, maxLv;
        uint32_t level;
    } const cases[] = {{50, 10, 1},  {100, 10, 2}, {699, 10, 3}, {700, 10, 4},
                       {5000, 3, 3}, {5000, 0, 1}, {5000, -2, 1}};
    // With base 100, levels 2, 3 and 4 start at 100, 300 and 700, so 699 stays at level 3 and 700
    // reaches 4 in one step.
    for (const SCase& c : cases) {
        // Both powers are placed under a usable maximum and the case's own value is set
        // afterwards, so a maximum of 0 or -2 is met by the devouring and not by the placing.
        Common().SetInt(0, kPowerMaxLv, c.maxLv > 0 ? c.maxLv : 10);
        const uint32_t eater = Place(kEmber, 0, 0), food = Place(kFrost, 0, 1);
        ASSERT_TRUE(eater != 0 && food != 0);
        // Template ids start at 1 and table rows at 0, hence the minus one.
        Templates().SetInt(int(kFrost - 1), kPowerTplSwallowExp, c.gain);
        Common().SetInt(0, kPowerMaxLv, c.maxLv);
        // Send succeeds for the refused cases too; a refusal shows only in the power message and
        // in the food still being there.
        ASSERT_TRUE(Send(power_req_devour, Cat(U32(eater), U32(food))));
        const SPower* power = Powers().SearchID(eater);
        if (c.maxLv < 1) {
            EXPECT_EQ(Codes(Take()), std::vector<int32_t>{17}) << "at the maximum already";
            EXPECT_NE(Powers().SearchID(food), nullptr);
        } else {
            ASSERT_NE(power, nullptr);
            EXPECT_EQ(power->GetLevel(), c.level) << c.gain;
            // The maximum caps the level, not the experience: a gain of 5000 under maximum 3
            // leaves level 3 with all 5000 kept.
            EXPECT_EQ(power->GetExp(), uint32_t(c.gain));
            EXPECT_EQ(Powers().SearchID(food), nullptr);
        }
        // Frees positions 0 and 1 for the next case. The food may be gone already, so the results
        // are not checked.
        Powers().Remove(eater, 3);
        Powers().Remove(food, 3);
        Take();
    }
}

TEST_F(PowerListTest, IdsStartBelowTheTopAndWrapToOne) {
    // This is 2^32 - 1000, so a thousand ids are handed out before the counter wraps.
    EXPECT_EQ(Place(kEmber, 0, 0), 4294966296u);
    // The value given is the next id handed out. After the highest 32-bit number the counter must
    // skip 0, because Place returns 0 for failure.
    g_PowerStore.ResetIds(4294967295u);
    EXPECT_EQ(Place(kEmber, 0, 1), 4294967295u);
    EXPECT_EQ(Place(kEmber, 0, 2), 1u) << "0 is never an id";
}

TEST_F(PowerListTest, TheWingRisesOnlyAboveTheLimit) {
    // Ember's score in room 1: (0 + 50) x 1000 / 1000 = 50.
    Common().SetInt(2, kPowerActiveScoreLimit, 50);
    // Puts the limit of level 3 out of reach, so that only the limit of level 2 decides in this
    // test.
    Common().SetInt(3, kPowerActiveScoreLimit, 1000);
    ASSERT_NE(Place(kEmber, 0, 0), 0u);
    Move(0, 0, 1, 0);
    EXPECT_EQ(Powers().GetWingerLevel(), 1) << "a score equal to the limit";
    EXPECT_EQ(Powers().GetPowerTotalScore(), 50);
    Move(1, 0, 0, 0);
    Common().SetInt(2, kPowerActiveScoreLimit, 49);
    // The first move back to the store let the power be worn again under the lower limit; a score
    // of 50 is now above 49.
    Move(0, 0, 1, 0);
    EXPECT_EQ(Powers().GetWingerLevel(), 2);
    EXPECT_EQ(Powers().GetRoomValidSize(2), 2);
    EXPECT_EQ(Powers().GetRoomValidSize(3), 0);
}

TEST_F(PowerListTest, TwoGradesAtOnceOpenBothRoomsWithTheSecondModel) {
    Common().SetInt(2, kPowerActiveScoreLimit, 10);
    Common().SetInt(3, kPowerActiveScoreLimit, 20);
    ASSERT_NE(Place(kEmber, 0, 0), 0u);
    Take();
    // The score of 50 passes both limits, 10 and 20, so this single move takes the wing from level
    // 1 to 3.
    Move(0, 0, 1, 0);
    EXPECT_EQ(Powers().GetWingerLevel(), 3);
    EXPECT_EQ(Powers().GetRoomValidSize(2), 2);
    EXPECT_EQ(Powers().GetRoomValidSize(3), 2);
    EXPECT_TRUE(HasStatus(40));
    EXPECT_TRUE(HasStatus(41));
    EXPECT_EQ(Powers().GetWingerModelID(), Common().GetInt(2, kPowerWingModel))
        << "each rise compares with the model of the level held on entry";
    const auto sizes = Sub(Take(), power_msg_room_size);
    // One message comes for each room opened, room 2 before room 3. The count is asserted first
    // because the entries are indexed next.
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes[0], std::string("\x8e\x05\x02\x01", 4));
    EXPECT_EQ(sizes[1], std::string("\x8e\x05\x03\x01", 4));
}

TEST_F(PowerListTest, StaminaRefillsEachSecondAndNeverGoesBelowZero) {
    Powers().SetSystemEnable(1);
    // A change far beyond the range stops at 0, so the refill below starts from a known value.
    Powers().ModWingerPhysical(-1000000);
    EXPECT_EQ(Powers().GetCurWingerPhysical(), 0);
    // The second's tick is called by hand, so no real time passes.
    Player().TimeTrigger1FPS();
    EXPECT_EQ(Powers().GetCurWingerPhysical(), 2) << "grade 1 restores 2 a second";
    SChgGlobalFuncSwitchEnable(kSwitch, 0);
    Player().TimeTrigger1FPS();
    EXPECT_EQ(Powers().GetCurWingerPhysical(), 2) << "switch 9 off";
    SChgGlobalFuncSwitchEnable(kSwitch, 1);
    // The restore passes the body's status filter: a status tripling kind 4 gives 6.
    ASSERT_TRUE(m_Core.UseCompressorAndScript("World1"));
    IScriptEnv* env = m_Core.GetScriptEnv();
    ASSERT_EQ(tolua_zor_world_all_open(env->GetState()), 1);
    ASSERT_TRUE(
        env->DoString("StatusEnv = {OnFilter = function(self, t, s, k, v, p) if k == 4 then return v * 3 end "
                      "return v end}"));
    ASSERT_NE(Body().GetStatusList().AddStatus(Body().GetIndex(), kEchoStatus, 0, 0, 0, 0, nullptr, 0, 0,
                                               kStatusPersistKeep),
              0u);
    // The restore of 2 becomes 6 through the filter, and 2 + 6 gives 8.
    Player().TimeTrigger1FPS();
    EXPECT_EQ(Powers().GetCurWingerPhysical(), 8);
    Powers().ModWingerPhysical(1000000);
    EXPECT_EQ(Powers().GetCurWingerPhysical(), 100);
    Player().TimeTrigger1FPS();
    EXPECT_EQ(Powers().GetCurWingerPhysical(), 100);
    Powers().ModWingerLimitPhysical(-1000);
    // The addition to the maximum stops at 0. If -1000 were remembered, the 50 added next would
    // not give 150.
    EXPECT_EQ(Powers().GetSyncAttr(powerlist_maxphysical_addex), 0u);
    Powers().ModWingerLimitPhysical(50);
    EXPECT_EQ(Powers().GetMaxWingerPhysical(), 150);
    // A higher maximum gives room for more stamina but does not fill it.
    EXPECT_EQ(Powers().GetCurWingerPhysical(), 100);
    Powers().SetSystemEnable(0);
    EXPECT_EQ(Powers().GetCurWingerPhysical(), 0) << "none while the system is off";
}

// ---- the saved record

class PowerRecordTest : public PowerListTest {
protected:
    std::vector<uint8_t> Saved() {
        std::vector<uint8_t> out(kPowerRecBuffer);
        // The buffer has the largest size a record may need and is cut to the length SaveToBuff
        // reports.
        out.resize(Powers().SaveToBuff(out.data()));
        return out;
    }
    // Loads a record into a fresh list; its result.
    bool Reload(const std::vector<uint8_t>& record) {
        // The list is torn down and initialised before loading, and messages from that are
        // dropped, so a later Take shows only what the load sent.
        Powers().Unit();
        Powers().Init(Player().GetIndex());
        Take();
        return Powers().LoadFromBuff(record.data(), int32_t(record.size()));
    }
};

TEST_F(PowerRecordTest, TheRecordIsByteExactAndItsLoadSendsTheListWithNewIds) {
    Powers().SetSystemEnable(1);
    Powers().ModWingerPhysical(-30);
    ASSERT_TRUE(Powers().AddToExStore(kGale));
    ASSERT_TRUE(Powers().AddToExStore(kShard));
    const uint32_t a = Place(kEmber, 1, 1), b = Place(kFrost, 0, 3);
    ASSERT_TRUE(a != 0 && b != 0);
    // 120 lies between the thresholds 100 and 300, so the power is saved at level 2.
    Powers().SearchID(a)->GainExp(120);
    const std::vector<uint8_t> record = Saved();
    // A 50-byte head, 4 bytes for each extra-store entry and 15 for each power make 88 bytes.
    ASSERT_EQ(record.size(), 50u + 4 * 2 + 15 * 2);
    std::vector<uint8_t> want(50 + 8 + 30, 0);
    SByteWriter w(want.data(), want.size());
    // After the reserved byte come the numbers of extra-store entries and powers, then the wing
    // level. The last four bytes are the open sizes of rooms 0 to 3.
    w.U8(0).U8(2).U8(2).U8(1).U8(0).U8(1).U8(5).U8(2).U8(0).U8(0);
    w.U8(1).U8(0).U8(1).U8(0);  // NPC 0 awake, first offer
    for (int k = 1; k < 5; ++k) w.U8(0).U8(0).U8(1).U8(0);
    // The first number is the stamina, 100 - 30 = 70. It starts at byte 30, after 10 single bytes
    // and five groups of four.
    w.U32(70).U32(0).U32(0).U32(0).U32(1);
    w.U32(kGale).U32(kShard);
    // The four bytes after the level, where the list message carries the id, are saved as 0,
    // because a load hands out new ids.
    w.U8(1).U8(1).U8(2).U32(0).U32(kEmber).U32(120);  // the lower id first
    w.U8(0).U8(3).U8(1).U32(0).U32(kFrost).U32(0);
    EXPECT_EQ(record, want);

    ASSERT_TRUE(Reload(record));
    const auto sent = Take();
    const auto lists = Sub(sent, power_msg_list);
    ASSERT_EQ(lists.size(), 1u);
    ASSERT_EQ(lists[0].size(), 2u + record.size());
    std::string expect = std::string("\x8e\x06", 2) + std::string(record.begin(), record.end());
    const SPower* ember = Powers().FindPowerByPos(1, 1);
    const SPower* frost = Powers().FindPowerByPos(0, 3);
    ASSERT_TRUE(ember != nullptr && frost != nullptr);
    EXPECT_GT(ember->GetID(), b) << "fresh ids";
    // The list message is 2 bytes and then the record with ids filled in. The first power starts
    // at 50 + 8 = 58, the second at 73, and the id follows room, position and level.
    SByteWriter(reinterpret_cast<uint8_t*>(expect.data()) + 2 + 58 + 3, 4).U32(ember->GetID());
    SByteWriter(reinterpret_cast<uint8_t*>(expect.data()) + 2 + 73 + 3, 4).U32(frost->GetID());
    EXPECT_EQ(lists[0], expect);
    EXPECT_EQ(ember->GetLevel(), 2u);
    EXPECT_EQ(ember->GetExp(), 120u);
    EXPECT_EQ(Powers().GetExStore(), (std::vector<uint32_t>{kGale, kShard}));
    EXPECT_EQ(Saved(), record) << "saved again unchanged";
}

TEST_F(PowerRecordTest, StaminaAboveTheMaximumLoadsAndShowsAsTheMaximum) {
    std::vector<uint8_t> record = Saved();
    SByteWriter(record.data() + power_rec_physical, 4).U32(5000);
    record[power_rec_model] = 77;  // written, never read
    record[0] = 9;                 // reserved
    ASSERT_TRUE(Reload(record));
    EXPECT_EQ(Powers().GetSyncAttr(powerlist_winger_physical), 100u);
    EXPECT_EQ(Powers().GetWingerModelID(), Common().GetInt(1, kPowerWingModel));
    const auto lists = Sub(Take(), power_msg_list);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(
        SByteReader(reinterpret_cast<const uint8_t*>(lists[0].data()), lists[0].size()).At<uint32_t>(2 + 30),
        100u);
}

TEST_F(PowerRecordTest, AnEquippedLevelThreePowerIsAppliedOnceAtLevelThree) {
    const uint32_t a = Place(kEmber, 1, 0);
    Powers().SearchID(a)->GainExp(300);
    const std::vector<uint8_t> record = Saved();
    // Taken while the power is worn, so it already includes the 12. Applying the power twice on
    // loading would end 12 above it.
    const int32_t before = LifeAppend();
    Powers().Remove(a, 3);
    EXPECT_EQ(LifeAppend(), before - 12);
    ASSERT_TRUE(Reload(record));
    EXPECT_EQ(LifeAppend(), before) << "3 x 100 x 4 / 100 once";
    EXPECT_EQ(Powers().FindPowerByPos(1, 0)->GetLevel(), 3u);
}

TEST_F(PowerRecordTest, BadRecordsFailTheLoad) {
    ASSERT_NE(Place(kEmber, 0, 0), 0u);
    ASSERT_NE(Place(kFrost, 0, 1), 0u);
    // Two stored powers give 80 bytes, with entries at 50 and 65; the cases edit the record by
    // these offsets.
    const std::vector<uint8_t> good = Saved();
    struct SCase {
        const char* why;
        void (*spoil)(std::vector<uint8_t>&);
    } const cases[] = {
        {"shorter than the head", [](std::vector<uint8_t>& r) { r.resize(49); }},
        {"shorter than its counts", [](std::vector<uint8_t>& r) { r.pop_back(); }},
        {"17 extra-store entries",
         [](std::vector<uint8_t>& r) {
             // The length is made to fit the counts, 17 x 4 + 30 bytes after the head, so the
             // failure comes from the count and not from a short record.
             r[1] = 17;
             r.resize(50 + 68 + 30);
         }},
        {"45 records",
         [](std::vector<uint8_t>& r) {
             // Here too the length agrees with the count, leaving the number of powers as the
             // cause.
             r[2] = 45;
             r.resize(50 + 15 * 45);
         }},
        {"wing level 0", [](std::vector<uint8_t>& r) { r[3] = 0; }},
        {"wing level 4", [](std::vector<uint8_t>& r) { r[3] = 4; }},
        {"a gone template", [](std::vector<uint8_t>& r) { r[50 + 15 + 7] = 99; }},
        {"two records on one slot", [](std::vector<uint8_t>& r) { r[50 + 15 + 1] = r[50 + 1]; }},
        {"a slot past the open size", [](std::vector<uint8_t>& r) { r[50 + 1] = 5; }},
    };
    for (const SCase& c : cases) {
        // Each case spoils a fresh copy, so only one fault is present at a time.
        std::vector<uint8_t> record = good;
        c.spoil(record);
        EXPECT_FALSE(Reload(record)) << c.why;
        EXPECT_TRUE(Sub(Take(), power_msg_list).empty()) << c.why;
    }
    EXPECT_TRUE(Reload({})) << "a new role";
    EXPECT_TRUE(Powers().IsLoaded());
    // A good record still loads after all the failed ones.
    EXPECT_TRUE(Reload(good));
}

TEST_F(PowerRecordTest, DamagedExperienceScoresWithoutWrapping) {
    ASSERT_NE(Place(kEmber, 1, 0), 0u);
    ASSERT_NE(Place(kFrost, 1, 1), 0u);
    const std::vector<uint8_t> good = Saved();
    const SPowerTables& tables = SPowerTables::Current();
    // Summed in 64 bits, like the expected score, so the check itself cannot wrap.
    const int64_t swallow = int64_t(tables.Info(kEmber)->swallowExp) + tables.Info(kFrost)->swallowExp;
    const int64_t param = tables.Common(0, kPowerScoreParam);
    ASSERT_GT(param, 0);
    const struct {
        const char* why;
        uint32_t ember, frost;
    } cases[] = {
        {"both at the top", UINT32_MAX, UINT32_MAX},
        {"one at the top", UINT32_MAX, 0},
        {"their sum just past 32 bits", 0x80000000u, 0x80000000u},
        {"their sum just within 32 bits", 0x7FFFFFFFu, 0x10000u},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> record = good;
        // Each record entry: room, slot, level, 4 reserved bytes, template, experience.
        SByteWriter(record.data() + 50 + 11, 4).U32(c.ember);
        SByteWriter(record.data() + 50 + 15 + 11, 4).U32(c.frost);
        ASSERT_TRUE(Reload(record)) << c.why;
        // In the third case the experience sums to 2^32, which 32 bits would hold as 0, leaving a
        // tiny score. In 64 bits it stays large, and the score shown is capped at INT32_MAX.
        const int64_t score = param * (int64_t(c.ember) + c.frost + swallow) / 1000;
        EXPECT_EQ(Powers().GetPowerTotalScore(), std::min<int64_t>(score, INT32_MAX)) << c.why;
    }
}

}  // namespace
