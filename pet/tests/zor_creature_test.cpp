// One pet: the store's ids, a seeded birth against the sample template worked by hand, the
// experience and level rules, the client messages and the saved record byte for byte.
#include "pet/zor_creature.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "pet/tests/zor_petworld.h"
#include "pet/zor_creatureproto.h"
#include "pet/zor_creaturetemplatecfg.h"
#include "pet/zor_creaturetransfer.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_logicrand.h"
#include "server/zor_servercore.h"

namespace {

using pettest::PetWorld;

// Pets put in the player's list are left to it, while pets that stay outside are destroyed by the
// test that made them.
class CreatureTest : public PetWorld {
protected:
    // A pet of the list, sent out as a guard (the first pet is).
    SCreature* AddOut(uint32_t templateId) {
        SCreature* pet = Pets().Add(templateId, 0, -1);
        // ASSERT_NE needs a function returning void, so a null is recorded as a failure here and
        // still returned to the caller.
        EXPECT_NE(pet, nullptr);
        return pet;
    }
};

TEST(CreatureStoreTest, IdsCountDownToTheWrapSkipZeroAndStayUniqueAcrossThreads) {
    SCreatureStore store;
    ASSERT_TRUE(store.Init(16));
    std::vector<SCreature*> made;
    std::vector<uint32_t> ids;
    // 1001 draws just cross the wrap: the first id is 2^32 - 1000, the 1000th is 2^32 - 1 and the
    // next drawn value is 0. The pets are all held at once, well past the 16 given to Init.
    for (int i = 0; i < 1001; ++i) {
        uint32_t id = 0;
        made.push_back(store.Require(id));
        ASSERT_NE(made.back(), nullptr);
        ids.push_back(id);
    }
    EXPECT_EQ(ids[0], 4294966296u);
    EXPECT_EQ(ids[999], 4294967295u);
    EXPECT_EQ(ids[1000], 1u) << "the drawn 0 is skipped";
    for (SCreature* pet : made) store.Abandon(pet);

    std::vector<std::vector<uint32_t>> drawn(8);
    std::vector<std::thread> threads;
    for (auto& mine : drawn) {
        // Each thread writes to a vector of its own, so the store is the only thing they share.
        // Pets go back at once, so ids must stay unique even after a pet is returned, not just
        // among pets in use.
        threads.emplace_back([&store, &mine] {
            for (int i = 0; i < 500; ++i) {
                uint32_t id = 0;
                store.Abandon(store.Require(id));
                mine.push_back(id);
            }
        });
    }
    for (std::thread& t : threads) t.join();
    std::set<uint32_t> unique;
    for (const auto& mine : drawn) unique.insert(mine.begin(), mine.end());
    EXPECT_EQ(unique.size(), 4000u);
    EXPECT_EQ(unique.count(0), 0u);
    store.Unit();
}

TEST_F(CreatureTest, UnknownTemplatesMakeNoPetAndTakeNoId) {
    const int32_t rows = SCreatureMgr::GetTotalNum();
    ASSERT_EQ(rows, 3);
    // From here the next id drawn is 100, so an id spent on either refused template would show in
    // the pet below.
    g_CreatureStore.ResetIds(100);
    // Template ids run from 1 to the row count: 0 and 4 are refused, 3 is the last that makes a
    // pet.
    EXPECT_EQ(SCreatureMgr::CreateCreature(0, 0), nullptr);
    EXPECT_EQ(SCreatureMgr::CreateCreature(uint32_t(rows) + 1, 0), nullptr);
    SCreature* last = SCreatureMgr::CreateCreature(uint32_t(rows), 0);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetId(), 100u) << "the refused templates drew no id";
    EXPECT_STREQ(last->GetName(), "Glimmer");
    SCreatureMgr::DestoryCreature(last);
    EXPECT_EQ(SCreatureMgr::GetCFNormalNpcTmpId(0), 4294967295u);
    EXPECT_EQ(SCreatureMgr::GetCardLvUpNeedExp(1, 0, 0), 0);
    EXPECT_EQ(SCreatureMgr::GetCardLvUpNeedExp(1, 5, 0), 0);
    EXPECT_EQ(SCreatureMgr::GetCardLvUpNeedExp(1, 4, 1), 450);
}

TEST_F(CreatureTest, RandomRangeIndexFollowsItsFourBounds) {
    // Draws 0..500 give 0, 501..800 give 1, 801..900 give 2, 901..950 give 3, the rest 4.
    uint32_t& seed = SGetCurServerCore()->RandSeed();
    for (uint32_t start : {1u, 77u, 0xFFFFFFFFu}) {
        for (int i = 0; i < 200; ++i) {
            // The function steps the core's seed itself; stepping a copy from the same start tells
            // the test which draw it will see. The sum may wrap, which unsigned arithmetic allows.
            uint32_t copy = seed = start + uint32_t(i) * 7919u;
            const int32_t r = SLogicRandStep(copy) % 1000;
            const int32_t want = r <= 500 ? 0 : r <= 800 ? 1 : r <= 900 ? 2 : r <= 950 ? 3 : 4;
            EXPECT_EQ(SCreatureMgr::GetRandomRangeIdx(500, 800, 900, 950), want) << r;
        }
    }
}

// The birth draws of template 1 in their order, mapped through its columns by hand: base
// percentages 60..100 at per-mille bounds 200..1000 (r <= bound), fit 1..5 the same, growth
// 10..50 (r < bound), genius 0..10, character 0..4, manual index among its two skills, lifetime
// 100..180, then its one passive skill (always learned at p 100).
struct SBirth {
    int32_t gender, fitp, grow, genius, character, manual, lifetime, base[6];
};

// Replays a birth from the seed, taken by value so the core's own seed is untouched. Each draw
// advances the seed, so the order below must match the creation's draws exactly: one added,
// dropped or moved shifts the values after it.
SBirth HandBirth(uint32_t seed) {
    auto draw = [&seed](int32_t n) { return SLogicRandStep(seed) % n; };
    auto pick = [](int32_t r, bool strict) {
        const int32_t bounds[5] = {200, 400, 600, 800, 1000};
        for (int32_t i = 0; i < 5; ++i) {
            // A draw of 200 gives index 0 with inclusive bounds but 1 with strict ones. Draws out
            // of 1000 end at 999, under the last bound, so they do not reach the -1.
            if (strict ? r < bounds[i] : r <= bounds[i]) return i;
        }
        return -1;
    };
    SBirth b{};
    // The value is not needed, but the draw is: without it the gender and all that follows would
    // be read one step early.
    draw(60000);  // the first score save's offset
    b.gender = draw(2);
    b.fitp = 1 + pick(draw(1000), false);
    b.grow = 10 * (1 + pick(draw(1000), true));
    b.genius = draw(11);
    b.character = draw(5);
    b.manual = draw(2);
    b.lifetime = 100 + 20 * draw(5);
    // Six draws, one per attribute in index order; a draw of 650 gives index 3 and so 90. The
    // passive skill's draw comes later and is left out, as nothing compared depends on it.
    for (int32_t& p : b.base) p = 60 + 10 * pick(draw(1000), false);
    return b;
}

TEST_F(CreatureTest, ASeededBirthDrawsWhatTheTemplateGivesByHand) {
    for (uint32_t seed : {0u, 12345u, 0xFFFFFFFFu, 0x80000000u}) {
        // Set right before the creation, since anything drawing in between would shift the birth.
        // The seeds include 0, all bits set and the top bit alone.
        SGetCurServerCore()->RandSeed() = seed;
        SCreature* pet = SCreatureMgr::CreateCreature(1, 0);
        ASSERT_NE(pet, nullptr);
        const SBirth b = HandBirth(seed);
        EXPECT_EQ(pet->GetGender(), b.gender) << seed;
        EXPECT_EQ(pet->GetFitpP(), b.fitp) << seed;
        EXPECT_EQ(pet->GetGrow(), b.grow) << seed;
        EXPECT_EQ(pet->GetGenius(), b.genius) << seed;
        EXPECT_EQ(pet->GetCharacter(), b.character) << seed;
        EXPECT_EQ(pet->GetMaunualSkillCfgIdx(0), b.manual) << seed;
        EXPECT_EQ(pet->GetLifetime(), b.lifetime) << seed;
        for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(pet->GetBaseRandomP(i), b.base[i]) << seed << " " << i;
        EXPECT_EQ(pet->GetLv(), 1);
        EXPECT_EQ(pet->GetLoyal(), 100) << "max_loyal";
        EXPECT_EQ(pet->GetDescSkillCnt(), 1);
        EXPECT_EQ(pet->GetDescSkillIdByIdx(0), 4u);
        EXPECT_EQ(pet->GetNpcTemplateID(0), 11u);
        EXPECT_EQ(std::strlen(pet->GetUUID()), kUUIDTextSize - 1);
        SCreatureMgr::DestoryCreature(pet);
    }
}

TEST_F(CreatureTest, ExperienceIsRefusedWhileInRaisesLevelsAndStopsAtTheCap) {
    SCreature* pet = SCreatureMgr::CreateCreature(1, 0);
    ASSERT_NE(pet, nullptr);
    ASSERT_EQ(Pets().Add(pet, 0, -1, 1), 1) << "added without going out";
    pet->ModExp(50);
    EXPECT_EQ(pet->GetUnaryAttr(creature_ua_exp), 0) << "refused while the pet is in";
    // Going out as a guard lifts the refusal. Had the refused 50 been kept, the 350 below would
    // leave 100 instead of 50.
    ASSERT_EQ(Pets().SwitchGuardState(pet->GetId(), creature_state_guard, 0), 1);
    // Level 1 needs 100, level 2 needs 200: 350 makes level 3 with 50 left.
    pet->ModExp(350);
    EXPECT_EQ(pet->GetLv(), 3);
    EXPECT_EQ(pet->GetUnaryAttr(creature_ua_exp), 50);
    // The level cap is the owner's level 10; there the experience stays 0.
    pet->SetLv(40);
    EXPECT_EQ(pet->GetLv(), 10);
    pet->ModExp(5000);
    EXPECT_EQ(pet->GetUnaryAttr(creature_ua_exp), 0);
}

TEST_F(CreatureTest, MessagesHaveTheirFixedSizes) {
    // Drops what the set-up already sent, so the messages read below come from adding the pet.
    Take();
    SCreature* pet = AddOut(1);
    std::vector<std::string> sent = Take();
    const auto whole = Family(sent, creature_msg_whole);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole[0].size(), 98u);
    SByteReader r(reinterpret_cast<const uint8_t*>(whole[0].data()), whole[0].size());
    // Two leading bytes are skipped, so the pet's id lies at offset 2 and the 16-bit field at 6.
    EXPECT_EQ(r.Skip(2).U32(), pet->GetId());
    EXPECT_EQ(r.U16(), 1u);
    EXPECT_EQ(std::string(whole[0].data() + 72, 4), "Fang");
    ASSERT_FALSE(Family(sent, creature_msg_skills).empty());
    EXPECT_EQ(Family(sent, creature_msg_skills)[0].size(), 42u);

    // Three changed unary attributes: one 21-byte message; none changed: nothing.
    pet->Active();
    // The Active above sends what is still pending from the birth; dropping it here leaves just
    // the three changes made next.
    Take();
    pet->ChgBind(1);
    pet->SetUnaryAttr(creature_ua_unbindcnt, 2);
    pet->SetUnaryAttr(creature_ua_fit, 1);
    pet->Active();
    sent = Take();
    const auto unary = Family(sent, creature_msg_unary);
    ASSERT_EQ(unary.size(), 1u);
    EXPECT_EQ(unary[0].size(), 21u);
    EXPECT_EQ(Family(sent, creature_msg_compound).size(), 1u) << "the fit changed the attributes";
    // Sending clears the pending changes, so a second run with nothing new stays silent.
    pet->Active();
    EXPECT_TRUE(Family(Take(), creature_msg_unary).empty());

    // The view of a pet: 1854 bytes, its record after the owner's and the pet's ids.
    SCreatureTransferDataV4 record;
    pet->GetCreatureTransfersData(record);
    EXPECT_EQ(kCrtMsgViewSize, 10 + sizeof record.bytes);
}

TEST_F(CreatureTest, ANewPetSavesNoScoreInItsFirstMinute) {
    SCreature* pet = AddOut(1);
    ASSERT_NE(pet, nullptr);
    pet->SetLv(10);
    ASSERT_GT(pet->GetScore(0), 0) << "its scores are set and wait to be saved";
    m_Proc.calls.clear();
    for (int i = 0; i < 3; ++i) pet->Active();
    // A score save would show as a call with SetPoint in it; the three runs end long before a
    // minute is over, so none is due.
    for (const std::string& call : m_Proc.calls) EXPECT_EQ(call.find("SetPoint"), std::string::npos) << call;
}

TEST_F(CreatureTest, TheSavedRecordIsByteExactAndReadsBackWhole) {
    SCreature* pet = AddOut(2);
    ASSERT_NE(pet, nullptr);
    // At 24 bytes the name is longer than its field: the record keeps 16 from offset 141 and a
    // zero at 157.
    pet->SetName("Ember the Brave and Bold");
    pet->ChgSpecialFlag(creature_sflag_playerlock | creature_sflag_fightdirty | creature_sflag_recordlog, 1);
    pet->SetUnaryAttr(creature_ua_level, 7);
    pet->StoreUnaryAttr(creature_ua_overdate, 0x01020304);
    SCreatureTransferDataV4 record;
    pet->GetCreatureTransfersData(record);
    const uint8_t* b = record.bytes;
    SByteReader r(b, sizeof record.bytes);
    EXPECT_EQ(r.At<uint16_t>(0), 4u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 2)), pet->GetUUID());
    EXPECT_EQ(r.At<uint16_t>(52), 2u);
    EXPECT_EQ(r.At<uint8_t>(54), uint8_t(pet->GetType()));
    EXPECT_EQ(r.At<uint16_t>(75), 7u);
    EXPECT_EQ(r.At<uint32_t>(95), pet->GetDescSkillIdByIdx(0));
    EXPECT_EQ(r.At<uint32_t>(131), pet->GetNpcTemplateID(0));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 141)), "Ember the Brave ") << "16 bytes kept";
    EXPECT_EQ(b[157], 0);
    EXPECT_EQ(r.At<uint32_t>(158), 0x01020304u);
    // Three flags were set but two are saved: creature_sflag_fightdirty stays out of the record.
    EXPECT_EQ(r.At<uint32_t>(167), uint32_t(creature_sflag_recordlog | creature_sflag_playerlock));
    EXPECT_EQ(r.At<int8_t>(1839), -1);
    for (size_t at : {71u, 72u, 73u, 74u, 89u, 90u, 91u, 92u, 173u, 174u}) EXPECT_EQ(b[at], 0) << at;
    EXPECT_TRUE(std::all_of(b + 175, b + 1835, [](uint8_t c) { return c == 0; })) << "no equipment";

    // The copy is born with its own draws and UUID, so equal bytes after loading and saving show
    // that the record replaced them.
    SCreature* copy = SCreatureMgr::CreateCreature(2, 0);
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(copy->SetCreatureTransfersData(record, Player().GetIndex()));
    SCreatureTransferDataV4 again;
    copy->GetCreatureTransfersData(again);
    EXPECT_EQ(std::memcmp(record.bytes, again.bytes, sizeof record.bytes), 0);
    EXPECT_EQ(copy->GetPhyAtk(), pet->GetPhyAtk());
    SCreatureMgr::DestoryCreature(copy);
}

TEST_F(CreatureTest, LifeValueIsThreeTimesTheCurrentsSumAndSaturatesAtThe32BitBounds) {
    // The sample's life setting is 300 (per cent of the six currents' sum).
    ASSERT_EQ(SCreatureCfgInt(kCrtFight, kCrtLiftCfg), 300);
    // The lower limit is -kMax, not the smallest 32-bit value, so both ends are symmetric.
    constexpr int32_t kMax = 2147483647;
    struct Case {
        int32_t first, others;  // current of the first attribute, of each of the other five
        int32_t want;
    } cases[] = {
        {0, 0, 0},
        {715827882, 0, 2147483646},  // just under the bound
        {715827883, 0, kMax},        // 2147483649 saturates
        {kMax, 0, kMax},
        {kMax, kMax, kMax},  // the sum times 300 passes 64 bits
        {-715827882, 0, -2147483646},
        {-kMax, -kMax, -kMax},
        {kMax, -kMax, -kMax},  // the sum of 6 is -4 * kMax
    };
    SCreature* pet = SCreatureMgr::CreateCreature(1, 0);
    ASSERT_NE(pet, nullptr);
    for (const Case& c : cases) {
        // All six currents are written for each case, so none is left over from the case before.
        for (int32_t i = 0; i < creature_ca_num; ++i)
            pet->SetCompoundAttr(i, compound_current_idx, i == 0 ? c.first : c.others);
        EXPECT_EQ(pet->CalcLifeVal(), c.want) << c.first << " " << c.others;
    }
    SCreatureMgr::DestoryCreature(pet);
}

}  // namespace
