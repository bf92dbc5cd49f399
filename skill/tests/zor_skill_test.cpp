// The skill instance on the sample's skill tables: initial state, cooldown, levels and their
// bounds, per-level costs (clamped in 64 bits), damage and threat, enhancement of the skill
// itself and the 'X' message of changed attributes.
#include "skill/zor_skill.h"

#include <gtest/gtest.h>

#include "zor_skilltabletest.h"
#include "zor_skillworld.h"

namespace {

using skilltest::SRow;

// The sample's skills.
constexpr unsigned kSlash = 1;   // melee: cooldown 1000, 20 less per level; two enhancement slots
constexpr unsigned kVolley = 2;  // direction skill with missiles
constexpr unsigned kQuake = 3;   // position skill

// Each test gets freshly loaded tables. A failed Load is a fatal failure in SetUp, so gtest skips
// the test body instead of running it on missing rows.
class SkillTest : public skilltest::SkillWorld {
protected:
    void SetUp() override { ASSERT_TRUE(Load()); }
    // Builds a skill that stands outside any actor's list: only the id and status are given, so
    // the owner stays -1. An id without a row, such as 99, can be made too.
    SSkill Make(unsigned id, SSkillStatus status = skill_status_usable) {
        SSkill s;
        s.Init(id, status);
        return s;
    }
};

TEST_F(SkillTest, InitReadsTheTemplate) {
    // Active is not the default of Make, so the status read back must come from the argument.
    SSkill s = Make(kSlash, skill_status_active);
    EXPECT_EQ(s.GetSkillId(), kSlash);
    EXPECT_EQ(s.GetStatus(), skill_status_active);
    EXPECT_EQ(s.GetBaseLevel(), 1);
    EXPECT_EQ(s.GetLevel(), 1);
    EXPECT_EQ(s.GetOwner(), -1);
    EXPECT_STREQ(s.GetName(), "Slash");
    EXPECT_TRUE(s.NeedTarget());
    EXPECT_FALSE(s.NeedDir());
    EXPECT_TRUE(Make(kVolley).NeedDir());
    EXPECT_TRUE(Make(kQuake).NeedPos());
    EXPECT_EQ(Make(kQuake).GetDoSkillRadius(), 1200) << "a position skill reaches its cast radius";
    EXPECT_EQ(s.GetActionId(), 3);
    EXPECT_EQ(s.GetCDGroup(), 0xFFFFFFFFu) << "-1: no group";
    // Init leaves no attribute marked, otherwise the first 'X' message of a new skill would carry
    // values that nobody changed.
    for (uint32_t a = 0; a < skill_sync_num; ++a) EXPECT_FALSE(s.IsSyncAttrDirty(a)) << a;
    // A skill without a row answers its defaults.
    SSkill none = Make(99);
    // EXPECT_STREQ tells null from an empty string, so this also holds that the name of a skill
    // without a row is never null.
    EXPECT_STREQ(none.GetName(), "");
    EXPECT_EQ(none.GetCDGroup(), 0xFFFFFFFFu);
    EXPECT_EQ(none.GetCostStrength(), 0);
    EXPECT_EQ(none.GetLvUpReq(3), 0);
    EXPECT_EQ(none.GetThreat(), 0);
    EXPECT_FALSE(none.CanRunCast());
    EXPECT_EQ(none.GetMaxEnhanceCount(), 0);
}

TEST_F(SkillTest, CooldownByLevel) {
    // cd = 1000 + extra - 20 x (level - 1), at least 0; level 0 takes nothing off.
    struct Case {
        int extraLevel;
        int extraCd;
        int cd;
    };
    // Extra level 4 on base level 1 makes level 5: 1000 - 20 x 4 = 920. Extra level -1 makes level
    // 0, where the bare formula would give 1020 but the result stays 1000. An extra of -5000 would
    // go below zero and ends at 0.
    for (const Case& c :
         {Case{0, 0, 1000}, Case{4, 0, 920}, Case{-1, 0, 1000}, Case{-1, 300, 1300}, Case{0, -5000, 0}}) {
        SSkill s = Make(kSlash);
        s.SetSyncAttr(skill_sync_extra_level, c.extraLevel);
        s.ChgCoolDown(c.extraCd);
        EXPECT_EQ(s.GetCoolDown(), c.cd) << c.extraLevel << " " << c.extraCd;
    }
    SSkill s = Make(kSlash);
    EXPECT_EQ(s.IsCooling(), 0);
    s.CoolDown(0);
    EXPECT_EQ(s.IsCooling(), 0) << "0 ms starts nothing";
    s.CoolDown(100000);
    EXPECT_EQ(s.IsCooling(), 1);
    // Up to a second may pass between the start and this read before the test fails, so a slow run
    // does not matter.
    EXPECT_GT(s.GetLeftCDTime(), 99000u);
    s.ClearCoolDown();
    EXPECT_EQ(s.IsCooling(), 0);
    s.SetCoolDown(-1);
    EXPECT_EQ(s.GetSyncAttr(skill_sync_extra_cooldown), 0) << "negative values are ignored";
    // The two add up to 2147485000, which is 1353 more than an int holds. The sum has to stop at
    // the maximum, as wrapping round would turn a long cooldown into a negative one.
    s.ChgCoolDown(2147483000);
    s.ChgCoolDown(2000);
    EXPECT_EQ(s.GetSyncAttr(skill_sync_extra_cooldown), 2147483647);
}

TEST_F(SkillTest, ModLevelStaysWithinItsBounds) {
    // Slash: base level 1, level cap 10.
    struct Case {
        int delta;
        int level;
    };
    SSkill s = Make(kSlash);
    // The steps build on one another, each starting from the level the last one left. A step that
    // would leave 0 to 10 is dropped whole, not cut to the bound: 10 - 11 would be -1, and the
    // level stays 10 instead of falling to 0.
    for (const Case& c : {Case{9, 10}, Case{1, 10} /* above the cap */, Case{-11, 10} /* below 0 */,
                          Case{-10, 0}, Case{-1, 0}, Case{3, 3}}) {
        s.ModLevel(c.delta);
        EXPECT_EQ(s.GetLevel(), c.level) << c.delta;
    }
    SSkill none = Make(99);
    none.ModLevel(1);
    EXPECT_EQ(none.GetSyncAttr(skill_sync_extra_level), 0) << "no row: nothing changes";
}

TEST_F(SkillTest, PerLevelValuesAndLevelUpCosts) {
    SSkill s = Make(kSlash);
    // Sample per-level table: damage 100 + 10 (L - 1) percent, mana 100 + 5 (L - 1), 10 rows.
    struct Case {
        int level;
        int damage;
        int cost;
        int exp;
    };
    // Level 5 has damage 140 percent of 120 = 168 and mana 120 percent of 10 = 12. At level 10 the
    // mana is 145 percent of 10 = 14.5, cut to 14. Level 30 repeats the values of level 10.
    for (const Case& c : {Case{1, 120, 10, 200}, Case{5, 168, 12, 1000}, Case{10, 228, 14, 2000},
                          Case{30, 228, 14, 2000} /* above the table: its last row */}) {
        // Writing the attribute directly goes round the level cap that ModLevel keeps, which is
        // how level 30 is reached here. Damage and mana cost follow this level, while the level-up
        // cost takes its level as an argument.
        s.SetSyncAttr(skill_sync_extra_level, c.level - 1);
        EXPECT_EQ(s.GetDamageVal(0), c.damage) << c.level;
        EXPECT_EQ(s.GetCostVal(), c.cost) << c.level;
        EXPECT_EQ(s.GetLvUpCostExp(c.level), c.exp) << c.level;
    }
    EXPECT_EQ(s.GetDamageVal(18), 0);
    EXPECT_EQ(s.GetLvUpReq(4), 9);
    s.SetSyncAttr(skill_sync_extra_level, -1);
    EXPECT_EQ(s.GetCostVal(), 0) << "level 0 costs nothing";

    // A level-up cost beyond 32 bits is worked out in 64 and clamped.
    std::vector<std::string> cols;
    // The column names come from the template set's own declaration, so the written table stays
    // complete when columns are added. Those the test does not care about are filled with 0.
    for (const STabConfigCol& c : SSkillTemplateSet::m_Creator.GetDecleration().cols) cols.push_back(c.name);
    SRow row;
    for (const std::string& c : cols) row[c] = "0";
    row["skill_attr_id"] = "1";
    row["skill_attr_lv"] = "1";
    row["skill_attr_max_lv"] = "5";
    row["skill_attr_lv_exp"] = "2000000000";
    row["skill_attr_lv_money"] = "-2000000000";
    const std::string path = "./settings/skill/skilltemplate.txt";
    zortest::WriteFile(path, skilltest::TabText(cols, {row}));
    ASSERT_TRUE(Load());
    // Made after the second Load, so that it reads the row just written.
    SSkill rich = Make(1);
    EXPECT_EQ(rich.GetLvUpCostExp(10), 2147483647) << "2e9 x 2000 / 100";
    EXPECT_EQ(rich.GetLvUpCostMoney(10), 0) << "a negative cost is 0";
}

TEST_F(SkillTest, EnhanceSlots) {
    // Slash: slot 0 adds 20 cast speed; slot 1 needs slot 0, role level 10 and is hidden.
    SSkill s = Make(kSlash);
    EXPECT_EQ(s.GetMaxEnhanceCount(), 2);
    EXPECT_EQ(s.Enhance(-1, 7, false), 0) << "slot 7";
    EXPECT_EQ(s.Enhance(-1, 2, false), 0) << "beyond the skill's slots";
    EXPECT_EQ(s.Enhance(-1, 1, true), 0) << "requirements unmet";
    EXPECT_EQ(s.GetEnhanceState(), 0);
    // The state has one bit per slot: slot 0 is 1, slot 1 is 2, both together are 3. The last
    // argument turns the requirement checks on.
    EXPECT_EQ(s.Enhance(-1, 0, true), 1);
    EXPECT_EQ(s.CalcTotalCastSpeed(), 20);
    EXPECT_EQ(s.Enhance(-1, 0, true), 0) << "twice";
    EXPECT_EQ(s.CalcTotalCastSpeed(), 20);
    EXPECT_EQ(s.Enhance(-1, 1, false), 1) << "without the requirement checks";
    EXPECT_EQ(s.GetEnhanceState(), 3);
    EXPECT_EQ(s.GetEnhancedCount(), 2);
    // Hidden slots are left out of what is saved: state 3 without the bit of slot 1 is 1.
    EXPECT_EQ(s.CalcSavableEnhanceState(), 1) << "slot 1 is hidden";
    SSkillMissleEnhanceData d;
    s.FetchMissleEnhanceData(d, 1);
    EXPECT_EQ(d.lifeTime, 10) << "slot 1's row lengthens every missile";
    EXPECT_STREQ(s.GetEnahnceName(0), "Quick Blade");
    EXPECT_EQ(s.GetEnhanceCost(1), 2);
    // The argument is a whole state, not a slot number. Going from 3 to 2 undoes slot 0 and takes
    // its 20 cast speed back, while slot 1 stays although it needs slot 0.
    s.ChgEnhance(-1, 2);
    EXPECT_EQ(s.GetEnhanceState(), 2);
    EXPECT_EQ(s.CalcTotalCastSpeed(), 0) << "undone";
    s.Dehance(-1, 0);
    EXPECT_EQ(s.GetEnhanceState(), 2);
}

TEST_F(SkillTest, ChangedAttributesMessage) {
    SSkill s = Make(kVolley);
    // PackSyncAttr is given no length, so the buffer must have room for the longest message.
    uint8_t buf[kSkillSyncMsgMax];
    EXPECT_EQ(s.PackSyncAttr(buf), 0u) << "nothing changed";
    s.SetSyncAttr(skill_sync_status, skill_status_usable);  // the same value: no mark
    s.ChgCostValExtra(-5);                                  // clamped at 0: no change
    s.ChgExtraDamageV(0, 40);                               // changes without a mark
    s.ChgExtraDamageV(2, 40);                               // only kinds 0 and 1
    EXPECT_EQ(s.GetSyncAttr(skill_sync_extra_damage_val_0), 40);
    EXPECT_EQ(s.GetSyncAttr(skill_sync_extra_damage_val_0 + 4), 0);
    EXPECT_EQ(s.PackSyncAttr(buf), 0u);
    s.ChgCostValExtra(300);
    s.ModLevel(2);
    s.SetSyncAttr(50, 1);  // no such attribute
    const uint32_t len = s.PackSyncAttr(buf);
    // After 'X' come the skill id in two bytes, low byte first, and five bytes for each changed
    // attribute: its number and a four-byte value. 0x2C, 0x01 is 300, and attribute 47 holds the
    // extra level 2.
    const uint8_t want[] = {'X', 2, 0, 2, 0x2C, 0x01, 0, 0, 47, 2, 0, 0, 0};
    ASSERT_EQ(len, sizeof(want));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), len),
              std::string(reinterpret_cast<const char*>(want), len));
    EXPECT_EQ(s.PackSyncAttr(buf), 0u) << "the marks are cleared";
    // Every attribute changed: the longest message.
    for (uint32_t a = 0; a < skill_sync_num; ++a) s.SetSyncAttr(a, 1000 + int(a));
    // 3 bytes of head and 50 attributes of 5 bytes make 253.
    EXPECT_EQ(s.PackSyncAttr(buf), 253u);
}

TEST_F(SkillTest, ParameterHelpers) {
    struct Case {
        int p1, p3, want3;
    };
    // The first parameter decides what the third one means. With -2 it is the pitch alone and
    // becomes 0; with -1 the pitch is the low 16 bits, and the direction above them is kept; from
    // 0 up it is a coordinate and must not be touched.
    for (const Case& c : {Case{-2, 77, 0}, Case{-1, 0x12345678, 0x12340000}, Case{100, 77, 77}}) {
        int p1 = c.p1, p2 = 5, p3 = c.p3;
        EXPECT_EQ(SSkill::ZeroExtraPitch(p1, p2, p3), 1);
        EXPECT_EQ(p3, c.want3) << c.p1;
        EXPECT_EQ(p2, 5);
    }
    SSkill s = Make(kSlash);
    float ratio = 0.5f;
    s.CalcCastAct(nullptr, ratio);
    EXPECT_EQ(ratio, 0.5f) << "no actor: unchanged";
    // Angles are kept in 65536 parts of a circle, so 90 degrees are 16384.
    s.ModExtraAtkAngle(90);
    EXPECT_EQ(s.GetSyncAttr(skill_sync_extra_atk_angle), 16384);
}

}  // namespace
