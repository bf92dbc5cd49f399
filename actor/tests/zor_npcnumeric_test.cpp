// The attribute algebra: the slots of the getter and modifier tables, the stamps, the
// calculators and the level and kill-experience formulas; refused ids change nothing.
#include "actor/zor_npcnumeric.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "actor/tests/zor_actorworld.h"

namespace {

using actortest::ActorWorld;

class NpcNumericTest : public ActorWorld {};

// The sixth argument acts as a divisor. From the low to the high bound the share is exp * (10 + d)
// / 10, so d = -5 gives 50 and d = 5 gives 150. Past the high bound it starts again from the full
// amount and falls with the excess: d = 8 is 3 over, so 100 * (10 - 3) / 10 = 70. It reaches 0 at
// d = 15 and stays there instead of going negative. Below the low bound nothing is given, though
// the first formula would still yield 40 at d = -6.
TEST(NpcNumericFormulaTest, KillExperienceGrowsToHiAndFallsBeyond) {
    struct Case {
        int d;
        int64_t share;
    };
    for (const Case& c :
         {Case{-6, 0}, Case{-5, 50}, Case{0, 100}, Case{5, 150}, Case{8, 70}, Case{15, 0}, Case{30, 0}}) {
        EXPECT_EQ(SNpcNumeric::KillExpCalc(50 + c.d, 50, 100, -5, 5, 10), c.share) << c.d;
    }
    // With d = 10 and a divisor of 1 the factor is 11, and 11 * 2^62 does not fit in 64 bits.
    EXPECT_EQ(SNpcNumeric::KillExpCalc(60, 50, int64_t{1} << 62, -5, 20, 1),
              INT64_MAX);  // clamped, not wrapped
    // A divisor of 0 yields no experience instead of a division by zero.
    EXPECT_EQ(SNpcNumeric::KillExpCalc(50, 50, 100, -5, 5, 0), 0);
}

TEST(NpcNumericFormulaTest, LevelFormulasClampToNonNegative32Bits) {
    struct Case {
        int32_t got, expect;
    };
    const Case cases[] = {
        {SNpcNumeric::LevelComput(10, 100, 1, 2, 3), 123},
        {SNpcNumeric::LevelComput(10, 0, 1, 2, 3), 0},
        {SNpcNumeric::LevelComput(10, 50, -1, 0, 0), 0},
        {SNpcNumeric::LevelComput(255, 100000, 2147483647, 0, 0), 2147483647},
        {SNpcNumeric::LevelComputLine(7, 0, 5), 5},
        {SNpcNumeric::LevelComputLine(7, 3, 1), 22},
        {SNpcNumeric::LevelComputLine2(10, 50, 2, 10), 15},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expect);
}

TEST_F(NpcNumericTest, ModifierSlotsReachTheirAttributes) {
    SNpc* npc = Make(11, 10);
    ASSERT_NE(npc, nullptr);
    SNpcNumeric num;
    num.Init(npc->GetIndex());
    ASSERT_EQ(num.GetNpc(), npc);
    struct Case {
        int modifier;
        // Kinds 1 and 2 are the range index plus one, and end is read only for them.
        int kind;  // 0 compound, 1 range 0, 2 range 1
        uint32_t id, end, member;
    };
    const Case cases[] = {
        {0, 0, 2, 0, compound_append_idx},
        {1, 0, 2, 0, compound_percent_idx},
        {3, 0, 4, 0, compound_percent_idx},
        {4, 0, 0, 0, compound_append_idx},
        {8, 0, 5, 0, compound_append_idx},
        {10, 0, 6, 0, compound_append_idx},
        {16, 1, 0, range_low_idx, compound_append_idx},
        {19, 1, 0, range_high_idx, compound_percent_idx},
        {20, 0, 12, 0, compound_append_idx},
        {22, 2, 0, range_low_idx, compound_append_idx},
        {26, 0, 13, 0, compound_append_idx},
        {40, 0, 20, 0, compound_append_idx},
        {89, 0, 44, 0, compound_percent_idx},
        {113, 0, 56, 0, compound_percent_idx},
        {117, 0, 58, 0, compound_percent_idx},
    };
    for (const Case& c : cases) {
        ASSERT_LT(c.modifier, item_append_attr_num);
        auto read = [&] {
            return c.kind == 0 ? npc->GetCompoundAttr(c.id, c.member)
                               : npc->GetRangeAttr(uint32_t(c.kind - 1), c.end, c.member);
        };
        const int32_t before = read();
        // Modifiers add to the member, so the opposite amount undoes them. For example, modifier
        // 19 is attribute 9 with an odd id: the percent of the high end of range 0.
        SNpcNumeric::m_Modifiers[size_t(c.modifier)](*npc, 7);
        EXPECT_EQ(read(), before + 7) << c.modifier;
        SNpcNumeric::m_Modifiers[size_t(c.modifier)](*npc, -7);
        EXPECT_EQ(read(), before) << c.modifier;
    }
    // Getters: slot 2 is maximum life, slot 20 the ice attack, slot 8 the physical low end.
    EXPECT_EQ(SNpcNumeric::m_GetAttr[2](*npc, compound_current_idx),
              npc->GetCompoundAttr(0, compound_current_idx));
    npc->ModElemAttr(0, 0, compound_base_idx, 9);
    EXPECT_EQ(SNpcNumeric::m_GetAttr[20](*npc, compound_base_idx), 9);
    EXPECT_EQ(SNpcNumeric::m_GetAttr[8](*npc, compound_base_idx), npc->GetRangeAttr(0, 0, compound_base_idx));
    // Raising maximum life keeps life; lowering it below life clamps life.
    npc->SetLife(250);
    // Modifier 4 is the append of maximum life, so the maximum falls to 50 and the stored 250 has
    // to follow.
    SNpcNumeric::m_Modifiers[4](*npc, -200);
    EXPECT_EQ(npc->GetStoredLife(), 50);
    // Stamps: 0 adds to the append of all four damage ends, 14 to the five element attacks.
    SNpcNumeric::m_StampModifiers[0](*npc, 3);
    // The totals are compared with 3 itself, not with a difference, so this relies on the loop
    // above having undone every change to these appends.
    for (uint32_t kind : {0u, 1u}) {
        for (uint32_t end : {0u, 1u}) EXPECT_EQ(npc->GetRangeAttr(kind, end, compound_append_idx), 3);
    }
    SNpcNumeric::m_StampModifiers[14](*npc, 4);
    for (uint32_t e = 0; e < 5; ++e) EXPECT_EQ(npc->GetCompoundAttr(20 + 5 * e, compound_append_idx), 4);
}

// Every member of every compound and range attribute, to see which ones a table entry touched.
struct AttrSnapshot {
    explicit AttrSnapshot(const SNpc& npc) {
        // The push order fixes the index of each value: compounds by id, then ranges by kind and
        // end, with the members innermost. CompoundSlot and RangeSlot compute the same layout and
        // must change together with these loops.
        for (uint32_t id = 0; id < kNpcCompoundNum; ++id)
            for (uint32_t m = 0; m < compound_memnum; ++m) v.push_back(npc.GetCompoundAttr(id, m));
        for (uint32_t kind = 0; kind < kNpcRangeNum; ++kind)
            for (uint32_t end = 0; end < range_mem_num; ++end)
                for (uint32_t m = 0; m < compound_memnum; ++m) v.push_back(npc.GetRangeAttr(kind, end, m));
    }
    // The slots that differ from another snapshot's, skipping the current members (derived).
    std::vector<size_t> Changed(const AttrSnapshot& other) const {
        // Indices come out in ascending order, so an expected list must be sorted the same way.
        std::vector<size_t> out;
        for (size_t i = 0; i < v.size(); ++i)
            if (i % compound_memnum != compound_current_idx && v[i] != other.v[i]) out.push_back(i);
        return out;
    }
    std::vector<int32_t> v;
};
size_t CompoundSlot(uint32_t id, uint32_t member) {
    return id * compound_memnum + member;
}
// Range ends follow the compounds as if they were further attributes, numbered kind *
// range_mem_num + end.
size_t RangeSlot(uint32_t kind, uint32_t end, uint32_t member) {
    return (kNpcCompoundNum + kind * range_mem_num + end) * compound_memnum + member;
}
// The attribute of attribute id a: its compound or range slot for a member.
size_t AttrSlot(int a, uint32_t member) {
    // Ids 0 to 13 follow no formula, so they are spelled out; compounds 3 and 9 to 11 belong to no
    // attribute id.
    switch (a) {
        case 0:
            return CompoundSlot(2, member);
        case 1:
            return CompoundSlot(4, member);
        case 2:
            return CompoundSlot(0, member);
        case 3:
            return CompoundSlot(1, member);
        case 4:
            return CompoundSlot(5, member);
        case 5:
            return CompoundSlot(6, member);
        case 6:
            return CompoundSlot(7, member);
        case 7:
            return CompoundSlot(8, member);
        case 8:
            return RangeSlot(0, range_low_idx, member);
        case 9:
            return RangeSlot(0, range_high_idx, member);
        case 10:
            return CompoundSlot(12, member);
        case 11:
            return RangeSlot(1, range_low_idx, member);
        case 12:
            return RangeSlot(1, range_high_idx, member);
        case 13:
            return CompoundSlot(13, member);
        default:
            return CompoundSlot(uint32_t(a), member);  // 14..58: the compound of that id
    }
}

// Each of the 118 modifiers changes exactly the member its id names (2a + 0 append, 2a + 1
// percent) of attribute a, and getter slot a reads that attribute.
TEST_F(NpcNumericTest, EveryModifierAndGetterSlotMatchesItsAttributeId) {
    SNpc* npc = Make(11, 10);
    ASSERT_NE(npc, nullptr);
    // Every round compares with this one snapshot, so each change must be undone before the next
    // round starts.
    const AttrSnapshot clean(*npc);
    for (int m = 0; m < item_append_attr_num; ++m) {
        const int a = m / 2;
        const uint32_t member = m % 2 == 0 ? compound_append_idx : compound_percent_idx;
        SNpcNumeric::m_Modifiers[size_t(m)](*npc, 7);
        const AttrSnapshot after(*npc);
        // The whole list is compared, so a modifier that also touched a second attribute would
        // fail here.
        EXPECT_EQ(after.Changed(clean), std::vector<size_t>{AttrSlot(a, member)}) << "modifier " << m;
        const int32_t read = SNpcNumeric::m_GetAttr[size_t(a)](*npc, member);
        // Ids 20 to 44 are five groups of five, read through the element accessor: a = 33 is group
        // 13 / 5 = 2, entry 13 % 5 = 3. This checks that the getter table and that accessor agree.
        const int32_t want = a >= 20 && a < 45
                                 ? npc->GetElemAttr(uint32_t(a - 20) / 5, uint32_t(a - 20) % 5, member)
                                 : after.v[AttrSlot(a, member)];
        EXPECT_EQ(read, want) << "getter " << a;
        // The list above shows only which slot changed; this checks the amount.
        EXPECT_EQ(after.v[AttrSlot(a, member)], clean.v[AttrSlot(a, member)] + 7) << "modifier " << m;
        SNpcNumeric::m_Modifiers[size_t(m)](*npc, -7);
        EXPECT_TRUE(AttrSnapshot(*npc).Changed(clean).empty()) << "modifier " << m;
    }
}

// The 16 stamps: even ids add to the append, odd ids to the percent of their attributes.
TEST_F(NpcNumericTest, EveryStampSlotChangesItsAttributes) {
    SNpc* npc = Make(11, 10);
    ASSERT_NE(npc, nullptr);
    const AttrSnapshot clean(*npc);
    // Entry stamp / 2 lists attribute ids, not compound ids. Stamp 5, for instance, takes entry 2,
    // attribute 4, which AttrSlot turns into the percent of compound 5.
    const std::vector<std::vector<int>> attrs = {
        {8, 9, 11, 12}, {5}, {4}, {10}, {13}, {2}, {3}, {20, 25, 30, 35, 40},
    };
    for (int stamp = 0; stamp < constell_stamp_attr_num; ++stamp) {
        const uint32_t member = stamp % 2 == 0 ? compound_append_idx : compound_percent_idx;
        std::vector<size_t> want;
        for (int a : attrs[size_t(stamp / 2)]) want.push_back(AttrSlot(a, member));
        // Id order need not be slot order: attribute 0 is compound 2 while attribute 2 is compound
        // 0.
        std::sort(want.begin(), want.end());
        SNpcNumeric::m_StampModifiers[size_t(stamp)](*npc, 5);
        EXPECT_EQ(AttrSnapshot(*npc).Changed(clean), want) << "stamp " << stamp;
        SNpcNumeric::m_StampModifiers[size_t(stamp)](*npc, -5);
        EXPECT_TRUE(AttrSnapshot(*npc).Changed(clean).empty()) << "stamp " << stamp;
    }
}

TEST_F(NpcNumericTest, OutOfRangeIdsChangeNothing) {
    SNpc* npc = Make(11, 10);
    ASSERT_NE(npc, nullptr);
    // A byte image of the object shows a stray write to any of its own fields, including ones
    // without a getter. Memory it only points to is not covered.
    unsigned char before[sizeof(SNpc)];
    memcpy(before, static_cast<void*>(npc), sizeof(SNpc));
    npc->SetCompoundAttr(60, 0, 5);
    npc->ModCompoundAttr(0, 4, 5);
    // The id is valid here, but an amount of 0 must leave every byte as it was.
    npc->ModCompoundAttr(0, 0, 0);
    npc->SetRangeAttr(2, 0, 0, 5);
    npc->ModRangeAttr(0, 2, 0, 5);
    npc->SetUnaryAttr(npc_unary_num, 5);
    npc->ModUnaryAttr(SNpcUnaryAttr(99), 5);
    npc->SetElemAttr(5, 0, 0, 1);
    npc->ModDebuffAttr(6, 0, 0, 1);
    npc->ModDotDefense(2, 0, 1);
    npc->SetValueBuffVal(6, 1, 0);
    npc->SetUnValueBuffVal(2, 1);
    EXPECT_EQ(memcmp(before, static_cast<void*>(npc), sizeof(SNpc)), 0);
    // Reads with refused ids return a fixed value: 0, except for GetValueBuffVal, which returns
    // -1.
    EXPECT_EQ(npc->GetCompoundAttr(60, 0), 0);
    EXPECT_EQ(npc->GetRangeAttr(2), 0);
    EXPECT_EQ(npc->GetValueBuffVal(6), -1);
    EXPECT_EQ(npc->GetUnValueBuffVal(2), 0);
    EXPECT_EQ(npc->GetDebuffAttr(6, 0, 0), 0);
    // Without an Init there is no actor to read, and the calculators answer 0.
    SNpcNumeric unbound;
    EXPECT_EQ(unbound.CalcCombatVal(), 0);
    EXPECT_EQ(unbound.CalcOneAttrVal(100, 0), 0);
    unbound.Init(-1);
    EXPECT_EQ(unbound.GetNpc(), nullptr);
}

TEST_F(NpcNumericTest, CombatValueSumsTheCalculatorsByTheirSettings) {
    SNpc* npc = Make(11, 10);
    ASSERT_NE(npc, nullptr);
    SNpcNumeric& num = npc->GetNumeric();
    // Sample settings: every calculator type 0, value 100, except calculator 1 of type 1.
    struct Case {
        int32_t value;
        int k;
        int32_t points;
    };
    // The same 50 counts ten times as much under type 1 as under type 0. Indices 15 and -1 give 0,
    // and the last row is held at the 32-bit maximum instead of wrapping.
    for (const Case& c : {Case{50, 0, 50}, Case{50, 1, 500}, Case{50, 15, 0}, Case{50, -1, 0},
                          Case{2147483647, 1, 2147483647}}) {
        EXPECT_EQ(num.CalcOneAttrVal(c.value, c.k), c.points) << c.value << " " << c.k;
    }
    // The total is kept in 64 bits and divided once at the end, so neither overflow nor rounding
    // of single terms can blur the comparison.
    int64_t sum = 0;
    for (auto calc : SNpcNumeric::m_CalcNpcVal) sum += (num.*calc)();
    EXPECT_EQ(num.CalcCombatVal(), int32_t(sum / 10));  // "npc_value_param" 10
    EXPECT_EQ(num.CalcLifeLimitVal(), npc->GetCompoundAttr(0, compound_current_idx));
    EXPECT_EQ(num.CalcDamageVal(), 0);
    EXPECT_EQ(SNpcNumeric::CalcDamageLvFunc(10), 30);  // 2 * 10 + 10
}

}  // namespace
