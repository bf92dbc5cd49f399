// The simulated pet fight: records worked by hand (a 20-round draw with the defender first on a
// tie, a 0-life side ending round 1 both ways, d = 0), byte for byte against the record layout;
// the round values of a fight skill; a heal above the maximum; the four draws of a round.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "pet/tests/zor_petworld.h"
#include "pet/zor_crtfight.h"
#include "pet/zor_crtfightcfg.h"
#include "server/zor_logicrand.h"
#include "server/zor_servercore.h"
#include "skill/zor_skilltemplate.h"

namespace {

using pettest::PetWorld;

constexpr uint32_t kSkill = 1;  // row 1 of the sample fight skill table

SCrtFightCrtInfo Pet(const char* name, int32_t attack, int32_t defence, uint16_t level = 1) {
    SCrtFightCrtInfo pet;
    std::strcpy(pet.head.uuid, name);
    std::strcpy(pet.head.name, name);
    pet.head.templateId = 0x10002;
    pet.head.level = level;
    pet.attack = attack;
    pet.defence = defence;
    return pet;
}

SCrtFightRules Rules() {
    SCrtFightRules rules;
    rules.lifeCfg = 100;
    rules.defenseCfg = 10;
    rules.fatalPro = 200;
    return rules;  // no dodge, no fatal hit: every state is a normal hit
}

// The record's bytes laid out field by field at their offsets.
std::vector<uint8_t> Expected(const SCrtFightInfo& r) {
    std::vector<uint8_t> b(kCrtFightInfoSize, 0);
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
    b[0] = r.rounds;
    b[1] = r.selfIdx;
    for (int s = 0; s < 2; ++s) {
        std::memcpy(&b[2 + 18 * s], r.masterName[s], std::strlen(r.masterName[s]));
        b[2 + 18 * s + 17] = r.masterProf[s];
        const size_t at = 38 + 75 * size_t(s);
        std::memcpy(&b[at], r.crt[s].uuid, std::strlen(r.crt[s].uuid));
        std::memcpy(&b[at + 50], r.crt[s].name, std::strlen(r.crt[s].name));
        put32(at + 67, r.crt[s].templateId);
        std::memcpy(&b[at + 71], &r.crt[s].level, 2);
        put32(188 + 4 * size_t(s), uint32_t(r.maxLife[s]));
        for (int k = 0; k < kCrtFightRoundMax; ++k) {
            const size_t ra = 196 + 260 * size_t(s) + 13 * size_t(k);
            b[ra] = r.round[s][k].state;
            put32(ra + 1, r.round[s][k].skillId);
            put32(ra + 5, uint32_t(r.round[s][k].damage));
            put32(ra + 9, uint32_t(r.round[s][k].effect));
        }
    }
    return b;
}

std::vector<uint8_t> Written(const SCrtFightInfo& r) {
    uint8_t blob[2 + kCrtFightInfoSize];
    EXPECT_EQ(SCrtWriteFightBlob(r, blob, sizeof blob), sizeof blob);
    EXPECT_EQ(blob[0], 2);
    EXPECT_EQ(blob[1], 0);
    return std::vector<uint8_t>(blob + 2, blob + sizeof blob);
}

class CrtFightTest : public PetWorld {
protected:
    void SetUp() override {
        PetWorld::SetUp();
        if (HasFatalFailure()) return;
        SGetCurServerCore()->RandSeed() = 12345;
    }
    void TearDown() override {
        for (auto& [table, row, col, value] : m_Kept) table->SetInt(row, col, value);
        PetWorld::TearDown();
    }
    void Set(STabConfigHelper* table, int row, int col, int value) {
        m_Kept.push_back({table, row, col, table->GetInt(row, col)});
        table->SetInt(row, col, value);
    }
    // Makes kSkill a fight skill of the own list, always drawn, changing variable j by v for
    // n rounds and leaving the others untouched.
    void FightSkill(int j, int v, int n) {
        SSkillTemplateSet* skills = SGetSkillTemplateSet();
        Set(skills, kSkill - 1, skill_attr_category_0, kCrtSkillCateFight);
        Set(skills, kSkill - 1, skill_attr_category_0 + 1, kCrtSkillCateSelf);
        SCrtSkillDamageCfg* damage = SGetCrtSkillDamageCfg();
        Set(damage, 0, kCrtSkillDamageBestCharacter, 4);
        Set(damage, 0, kCrtSkillDamageWeight, 10000);
        for (int k = 0; k < kCrtFightVarNum; ++k) {
            Set(damage, 0, kCrtSkillDamageVariable0 + k, k == j ? v : 0);
            Set(damage, 0, kCrtSkillDamageRound0 + k, k == j ? n : -1);
        }
    }
    struct SKept {
        STabConfigHelper* table;
        int row, col, value;
    };
    std::vector<SKept> m_Kept;
};

// Both sides 10 attack, 100 defence: life 110 each, 1 damage a round (d = 10 + 100, damage =
// 100 x 10 x (100 - 10000 / 110) / 10000); the tie puts the defender first.
TEST_F(CrtFightTest, EqualSidesDrawAfterTwentyRoundsWithTheDefenderFirst) {
    SCrtFightInfo record;
    EXPECT_EQ(SCrtImitateFight(Rules(), Pet("mine", 10, 100), "Alice", 3, Pet("theirs", 10, 100), "Bob", 2, record),
              crt_fight_draw);
    SCrtFightInfo want;
    want.rounds = 20;
    want.selfIdx = 1;
    std::strcpy(want.masterName[0], "Bob");
    std::strcpy(want.masterName[1], "Alice");
    want.masterProf[0] = 2;
    want.masterProf[1] = 3;
    want.crt[0] = Pet("theirs", 0, 0).head;
    want.crt[1] = Pet("mine", 0, 0).head;
    want.maxLife[0] = want.maxLife[1] = 110;
    for (auto& side : want.round) {
        for (SCrtFightRoundData& d : side) d.damage = 1;
    }
    EXPECT_EQ(Written(record), Expected(want));
    SCrtFightInfo back;
    uint8_t blob[2 + kCrtFightInfoSize];
    SCrtWriteFightBlob(record, blob, sizeof blob);
    GetSaveFightInfo(blob, sizeof blob, back);
    EXPECT_EQ(Written(back), Expected(want));
}

// A side with no life ends round 1 whichever side it is: struck first, or striking second.
TEST_F(CrtFightTest, ASideWithoutLifeEndsRoundOne) {
    struct SCase {
        SCrtFightCrtInfo challenger, defender;
        SCrtFightResult result;
        uint8_t challengerSide;
        int32_t firstDamage;  // side 0's damage in round 1
    } cases[] = {
        {Pet("a", 10, 100), Pet("b", 0, 0), crt_fight_win, 0, 10},  // 100 x 10 x 100 / 10000
        {Pet("a", 0, 0), Pet("b", 10, 100), crt_fight_lose, 1, 10},
    };
    for (const SCase& c : cases) {
        SCrtFightInfo record;
        EXPECT_EQ(SCrtImitateFight(Rules(), c.challenger, "A", 1, c.defender, "B", 1, record), c.result);
        EXPECT_EQ(record.rounds, 1);
        EXPECT_EQ(record.selfIdx, c.challengerSide);
        EXPECT_EQ(record.round[0][0].damage, c.firstDamage);
        EXPECT_EQ(record.maxLife[1], 0);
    }
}

// Without defence on either side and no level term, d is 0 and nobody is hurt.
TEST_F(CrtFightTest, AZeroDivisorDealsNoDamage) {
    SCrtFightRules rules = Rules();
    rules.defenseCfg = 0;
    SCrtFightInfo record;
    EXPECT_EQ(SCrtImitateFight(rules, Pet("a", 50, 0), "A", 1, Pet("b", 40, 0), "B", 1, record), crt_fight_draw);
    EXPECT_EQ(record.rounds, 20);
    for (int k = 0; k < 20; ++k) EXPECT_EQ(record.round[0][k].damage + record.round[1][k].damage, 0);
}

// Variable 1 (+100 % damage) drawn every round: 1 round lasts the round it is drawn in, 3 rounds
// stack while they run, 0 cancels at once and -1 leaves the variable alone.
TEST_F(CrtFightTest, RoundValuesOfAFightSkill) {
    struct SCase {
        int rounds;
        int32_t damage[3];  // the challenger's damage in rounds 1..3
    } cases[] = {{1, {2, 2, 2}}, {3, {2, 3, 4}}, {0, {1, 1, 1}}, {-1, {1, 1, 1}}};
    for (const SCase& c : cases) {
        FightSkill(1, 100, c.rounds);
        SCrtFightCrtInfo own = Pet("a", 10, 100);
        own.skills[0] = kSkill;
        SCrtFightInfo record;
        SCrtImitateFight(Rules(), own, "A", 1, Pet("b", 10, 100), "B", 1, record);
        const int cs = record.selfIdx;
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(record.round[cs][k].skillId, kSkill) << c.rounds;
            EXPECT_EQ(record.round[cs][k].damage, c.damage[k]) << c.rounds << " round " << k + 1;
        }
        EXPECT_EQ(record.round[1 - cs][0].skillId, 0u);
    }
}

// A negative self effect heals: the side ends above the maximum its record shows.
TEST_F(CrtFightTest, ANegativeEffectHealsPastTheMaximum) {
    FightSkill(4, -10, 1);
    SCrtFightCrtInfo own = Pet("a", 10, 100);
    own.skills[0] = kSkill;
    SCrtFightInfo record;
    EXPECT_EQ(SCrtImitateFight(Rules(), own, "A", 1, Pet("b", 10, 100), "B", 1, record), crt_fight_draw);
    const int cs = record.selfIdx;
    int64_t life = record.maxLife[cs];
    for (int k = 0; k < record.rounds; ++k) {
        EXPECT_EQ(record.round[cs][k].effect, -11);  // -10 % of 110
        life -= record.round[cs][k].effect + record.round[1 - cs][k].damage;
    }
    EXPECT_GT(life, record.maxLife[cs]);
}

// Every round draws four numbers, whether or not a side has a skill to draw.
TEST_F(CrtFightTest, EachRoundTakesFourDraws) {
    SCrtFightInfo record;
    SCrtImitateFight(Rules(), Pet("a", 10, 100), "A", 1, Pet("b", 10, 100), "B", 1, record);
    uint32_t state = 12345;
    for (int i = 0; i < 4 * 20; ++i) SLogicRandStep(state);
    EXPECT_EQ(SGetCurServerCore()->RandSeed(), state);
}

}  // namespace
