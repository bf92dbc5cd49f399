// The test client's reading of 'V' (all skills) and 'a' (all talents) by their layouts, and
// its refusal of cut messages and counts past their blocks.
#include "tools/bot/zor_botskillsave.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

namespace {

// Wraps raw bytes as a world message, so that the tests can feed hand-laid 'V' and 'a' bodies to
// the two readers. Each test first reads a good body field by field, then breaks a copy by cutting
// it or raising a count, and expects a refusal.
bot::SServerMsg World(bot::Bytes body) {
    bot::SServerMsg m;
    m.kind = bot::SMsgKind::kWorld;
    m.body = std::move(body);
    return m;
}

TEST(BotSkillSave, AllSkillsReadsThePointsAndEachSkill) {
    // Four bytes of points, then nine bytes a skill: number (2), level, status, enhance and
    // remaining cooldown (4). 0x88, 0x13 is 0x1388 = 5000. There is no count, so 23 bytes mean (23
    // - 5) / 9 = 2 skills.
    const bot::Bytes v = {'V', 7, 0, 0, 0, 1, 0, 3, 2, 5, 0x88, 0x13, 0, 0, 4, 0, 1, 2, 0, 0, 0, 0, 0};
    bot::SAllSkills all;
    ASSERT_TRUE(bot::ReadAllSkills(World(v), all));
    EXPECT_EQ(all.points, 7u);
    ASSERT_EQ(all.skills.size(), 2u);
    EXPECT_EQ(all.skills[0].skill, 1);
    EXPECT_EQ(all.skills[0].level, 3);
    EXPECT_EQ(all.skills[0].status, 2);
    EXPECT_EQ(all.skills[0].enhance, 5);
    EXPECT_EQ(all.skills[0].cdLeft, 5000u);
    EXPECT_EQ(all.skills[1].skill, 4);
    EXPECT_FALSE(bot::ReadAllSkills(World(bot::Bytes(v.begin(), v.end() - 1)), all)) << "cut";
    EXPECT_FALSE(bot::ReadAllSkills(World({'V', 0, 0}), all));
}

TEST(BotSkillSave, AllTalentsReadsStylesGroupsAndTalents) {
    // The message has one fixed size whatever it holds; unused styles, groups and talents stay
    // zero.
    bot::Bytes a(bot::kAllTalentSize, 0);
    a[0] = 'a';
    a[1] = 1;
    a[2] = 0;
    const int32_t left = 3, suit = -1;
    a[3] = 1;
    std::memcpy(&a[4], &left, 4);
    std::memcpy(&a[8], &suit, 4);
    a[12] = 2;
    a[13] = 1;  // group 1: talent 1 with 2 points, talent 44 with 1
    a[15] = 2;
    a[16] = 1, a[17] = 2, a[18] = 44, a[19] = 1;
    // A group block takes 99 bytes: three in front, the count being the third, and room for 48
    // pairs of talent and points. The next group therefore starts at 13 + 99 = 112, and a count of
    // 49 would run past its block.
    a[13 + 99] = 2;  // group 2, empty
    bot::SAllTalents all;
    ASSERT_TRUE(bot::ReadAllTalents(World(a), all));
    EXPECT_EQ(all.current, 0);
    ASSERT_EQ(all.styles.size(), 1u);
    EXPECT_EQ(all.styles[0].mainTalent, 1);
    EXPECT_EQ(all.styles[0].leftPoints, 3);
    EXPECT_EQ(all.styles[0].suit, -1);
    EXPECT_EQ(all.styles[0].groups.at(1), (std::map<uint8_t, uint8_t>{{1, 2}, {44, 1}}));
    EXPECT_TRUE(all.styles[0].groups.at(2).empty());

    const struct {
        const char* what;
        size_t at;
        uint8_t value;
    } bad[] = {{"three styles", 1, 3}, {"four groups", 12, 4}, {"49 talents", 15, 49}};
    for (const auto& c : bad) {
        // Each case breaks a fresh copy, so only the one changed byte can cause the refusal.
        bot::Bytes b = a;
        b[c.at] = c.value;
        EXPECT_FALSE(bot::ReadAllTalents(World(b), all)) << c.what;
    }
    EXPECT_FALSE(bot::ReadAllTalents(World(bot::Bytes(a.begin(), a.end() - 1)), all)) << "cut";
}

}  // namespace
