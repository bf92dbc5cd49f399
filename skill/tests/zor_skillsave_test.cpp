// The saved record "SkillList": record fixtures of versions 1 and 2 written byte by byte,
// the length and version checks, an unknown skill, the cooldowns less the time away (in 64
// bits), a skill that cannot be added, what is written (version 2, savable skills only, at most 255) and a
// round trip.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "skill/zor_npcskilllist.h"
#include "skill/zor_skilldbdata.h"
#include "zor_skilllistworld.h"

namespace {

using Bytes = std::vector<uint8_t>;
using skilltest::Append;

struct Rec {
    uint8_t enhance;
    int16_t id;
    uint32_t coolDown;
    uint8_t level;
    int32_t proficiency;
};

// A record by the layout: head, then 8-byte (version 1) or 12-byte records.
Bytes Record(int16_t version, int32_t points, const std::vector<Rec>& recs) {
    Bytes out;
    Append(out, version);
    Append(out, uint8_t(recs.size()));
    Append(out, points);
    for (const Rec& r : recs) {
        Append(out, r.enhance);
        Append(out, r.id);
        Append(out, r.coolDown);
        Append(out, r.level);
        if (version != 1) Append(out, r.proficiency);
    }
    return out;
}

class SkillSaveTest : public skilltest::SkillListWorld {
protected:
    // One skill that is never saved.
    SkillSaveTest() {
        SetCell("settings/skill/skilltemplate.txt", skilltest::kGroupA, "skill_attr_save", "0");
    }
    bool Load(const Bytes& b, uint32_t nowSeconds = 0, uint32_t nowMs = 1000) {
        return List().LoadFromBuffAt(b.data(), int(b.size()), nowSeconds, nowMs);
    }
    Bytes Saved() {
        Bytes out(kSkillRecordHeadSize + 256 * sizeof(SSkillDBData));
        const int32_t n = List().PackSaveRecord(out.data(), int32_t(out.size()));
        out.resize(n < 0 ? 0 : size_t(n));
        return out;
    }
};

TEST_F(SkillSaveTest, LengthsAndVersionsAreCheckedBeforeAnyRecordIsRead) {
    const Rec two[] = {{0, int16_t(skilltest::kSlash), 0, 3, 0}, {0, int16_t(skilltest::kMend), 0, 2, 0}};
    Bytes v1 = Record(1, 5, {two[0], two[1]});
    Bytes v2 = Record(2, 5, {two[0], two[1]});
    ASSERT_EQ(v1.size(), 23u);
    ASSERT_EQ(v2.size(), 31u);
    Bytes v1Long = v1, v2Short = v2;
    v1Long.push_back(0);
    v2Short.pop_back();
    Bytes v3 = Record(3, 5, {two[0]});
    const struct {
        const char* what;
        Bytes bytes;
        bool ok;
        uint32_t skills;
    } cases[] = {
        {"empty: a role without skills", {}, true, 0},
        {"6 bytes", Bytes(6, 0), false, 0},
        {"7 bytes, no skills", Record(2, 9, {}), true, 0},
        {"version 1 of two skills, 23 bytes", v1, true, 2},
        {"version 1 of two skills, 24 bytes", v1Long, false, 0},
        {"version 2 of two skills, 31 bytes", v2, true, 2},
        {"version 2 of two skills, 30 bytes", v2Short, false, 0},
        {"version 3 holding a skill", v3, false, 0},
        {"version 3 without skills", Record(3, 9, {}), true, 0},
    };
    for (const auto& c : cases) {
        List().Unit();
        List().Init(Body().GetIndex());
        EXPECT_EQ(Load(c.bytes), c.ok) << c.what;
        EXPECT_EQ(List().GetSkillCount(), c.skills) << c.what;
    }
    // The skill points are replaced by the head's; the records give level and proficiency.
    List().Unit();
    List().Init(Body().GetIndex());
    ASSERT_TRUE(Load(Record(2, 7, {{0, int16_t(skilltest::kSlash), 0, 4, 33}})));
    EXPECT_EQ(List().GetSkillPoint(), 7);
    ASSERT_NE(List().FindSkill(skilltest::kSlash), nullptr);
    EXPECT_EQ(List().FindSkill(skilltest::kSlash)->GetBaseLevel(), 4);
    EXPECT_EQ(List().FindSkill(skilltest::kSlash)->GetPrficiency(), 33);
    ASSERT_TRUE(Load(Record(1, 7, {{0, int16_t(skilltest::kMend), 0, 2, 0}})));
    EXPECT_EQ(List().FindSkill(skilltest::kMend)->GetPrficiency(), 0) << "version 1 has none";
}

TEST_F(SkillSaveTest, AnUnknownSkillFailsTheLoadAndKeepsTheSkillsBeforeIt) {
    const Bytes b = Record(2, 0,
                           {{0, int16_t(skilltest::kSlash), 0, 1, 0},
                            {0, int16_t(skilltest::kTemplateRows + 1), 0, 1, 0},
                            {0, int16_t(skilltest::kMend), 0, 1, 0}});
    Sent().clear();
    EXPECT_FALSE(Load(b));
    EXPECT_NE(List().FindSkill(skilltest::kSlash), nullptr);
    EXPECT_EQ(List().FindSkill(skilltest::kMend), nullptr);
    EXPECT_TRUE(SentOf('V').empty()) << "a failed load shows nothing";

    // A skill the pool has no room for fails the load as well: no save may drop it.
    List().Unit();
    g_SkillStore.Unit();
    ASSERT_TRUE(g_SkillStore.InitCapacity(1));
    std::vector<Rec> recs;
    for (int32_t i = 0; i <= g_SkillStore.GetCapacity(); ++i) recs.push_back({0, int16_t(30 + i), 0, 1, 0});
    ASSERT_LE(recs.size(), kSkillRecordMaxSkills);
    List().Init(Body().GetIndex());
    EXPECT_FALSE(Load(Record(2, 0, recs)));
    EXPECT_EQ(List().GetSkillCount(), uint32_t(g_SkillStore.GetCapacity()));
}

TEST_F(SkillSaveTest, CooldownsRunOnLessTheTimeAwayCountedIn64Bits) {
    const struct {
        const char* what;
        uint32_t away;  // seconds offline
        uint32_t left;  // ms of cooldown expected after the load, 0 for ready
    } cases[] = {
        {"3 seconds away", 3, 2000},
        {"6 seconds away", 6, 0},
        {"5 seconds away", 5, 0},
        // 4294968 s is 704 ms past 2^32 ms: 32 bits would leave 4296 ms of cooldown.
        {"fifty days away", 4294968, 0},
    };
    const uint32_t nowMs = 50000;
    for (const auto& c : cases) {
        List().Unit();
        List().Init(Body().GetIndex());
        ASSERT_TRUE(Load(Record(2, 0, {{0, int16_t(skilltest::kMend), 5000, 1, 0}}), c.away, nowMs))
            << c.what;
        const SSkill* s = List().FindSkill(skilltest::kMend);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->GetNextCastTime(), c.left == 0 ? 0u : nowMs + c.left) << c.what;
    }
}

TEST_F(SkillSaveTest, WritesVersionTwoOfTheSavableSkillsAndReadsItBack) {
    ASSERT_TRUE(Load(
        Record(1, 12, {{0, int16_t(skilltest::kSlash), 0, 3, 0}, {0, int16_t(skilltest::kMend), 0, 2, 0}})));
    ASSERT_EQ(List().AddSkill(skilltest::kGroupA, 2), 1);
    List().FindSkill(skilltest::kMend)->ModProfecency(9);
    List().FindSkill(skilltest::kMend)->CoolDown(60000);
    const Bytes saved = Saved();
    ASSERT_EQ(saved.size(), 7u + 2 * 12);
    EXPECT_EQ(saved[0] | saved[1] << 8, 2) << "always written as version 2";
    EXPECT_EQ(saved[2], 2) << "the unsaved skill is left out";
    int32_t points = 0;
    std::memcpy(&points, saved.data() + 3, 4);
    EXPECT_EQ(points, 12);
    SSkillDBData mend;
    ASSERT_TRUE(SParseSkillData(saved.data() + 7 + 12, mend, 2));
    // The packed fields are compared as copies: an assertion binds a reference, which a packed
    // field's address may not suit.
    EXPECT_EQ(int16_t{mend.id}, int16_t(skilltest::kMend));
    EXPECT_EQ(mend.level, 2);
    EXPECT_EQ(int32_t{mend.proficiency}, 9);
    EXPECT_GT(uint32_t{mend.coolDown}, 50000u);
    EXPECT_LE(uint32_t{mend.coolDown}, 60000u);

    // Read back after 10 s: the same skills and values, the cooldown 10 s shorter.
    List().Unit();
    List().Init(Body().GetIndex());
    Sent().clear();
    ASSERT_TRUE(Load(saved, 10, 1000));
    EXPECT_EQ(List().GetSkillCount(), 2u);
    EXPECT_EQ(List().FindSkill(skilltest::kGroupA), nullptr);
    EXPECT_EQ(List().FindSkill(skilltest::kSlash)->GetBaseLevel(), 3);
    EXPECT_EQ(List().FindSkill(skilltest::kMend)->GetPrficiency(), 9);
    EXPECT_EQ(List().FindSkill(skilltest::kMend)->GetNextCastTime(), 1000 + mend.coolDown - 10000);
    EXPECT_EQ(SentOf('V').size(), 1u) << "the loaded list is shown";
}

TEST_F(SkillSaveTest, AFullListSavesItsFirst255Skills) {
    for (unsigned id = 30; List().GetSkillCount() < kNpcSkillMax; ++id) ASSERT_EQ(List().AddSkill(id, 2), 1);
    const Bytes saved = Saved();
    EXPECT_EQ(saved[2], 255);
    EXPECT_EQ(saved.size(), 7u + 255 * 12);
    List().Unit();
    List().Init(Body().GetIndex());
    ASSERT_TRUE(Load(saved));
    EXPECT_EQ(List().GetSkillCount(), 255u);
}

TEST(SkillDBData, ParsersTakeVersionsOneAndTwoOnly) {
    const uint8_t bytes[12] = {5, 7, 0, 0x88, 0x13, 0, 0, 4, 9, 0, 0, 0};
    SSkillDBData out;
    ASSERT_TRUE(SParseSkillData(bytes, out, 2));
    EXPECT_EQ(out.enhance, 5);
    EXPECT_EQ(int16_t{out.id}, 7);  // packed fields as copies, as above
    EXPECT_EQ(uint32_t{out.coolDown}, 5000u);
    EXPECT_EQ(out.level, 4);
    EXPECT_EQ(int32_t{out.proficiency}, 9);
    ASSERT_TRUE(SParseSkillData(bytes, out, 1));
    EXPECT_EQ(int32_t{out.proficiency}, 0);
    out.id = 99;
    EXPECT_FALSE(SParseSkillData(bytes, out, 3));
    EXPECT_EQ(int16_t{out.id}, 99) << "left unchanged";
    EXPECT_EQ(SSkillVersionSize(1), 8);
    EXPECT_EQ(SSkillVersionSize(2), 12);
    EXPECT_EQ(SSkillVersionSize(0), 12);
}

}  // namespace
