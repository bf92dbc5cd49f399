// The pet list: dismissing, the trade offer and its checks, the guard slots with their statuses,
// follower and category swap, the request rate limit, maps that forbid pets, the change energy
// and a change that runs out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actor/zor_npc.h"
#include "map/zor_map.h"
#include "pet/tests/zor_petworld.h"
#include "pet/zor_creature.h"
#include "player/zor_playercfg.h"
#include "server/zor_servercore.h"

namespace {

using pettest::kGuardStatus;
using pettest::kSoulStatus;
using pettest::kSpiritStatus;
using pettest::PetWorld;

// Drives one player's pet list directly and checks what it leaves behind: each pet's state and
// lock count, the statuses and skills on the owner's body, the follower NPC, and the messages
// collected by Take(). The tests lean on one rule throughout: the first pet added goes out as the
// guard in category 0 by itself, and later ones stay in until a test switches them. Where an
// action has both a Req form and a plain one, the Req form is the client's request with its extra
// limits, so tests about state changes call the plain one to switch twice in a row.
class CreatureListTest : public PetWorld {
protected:
    bool Has(uint32_t status) { return Body().GetStatusList().IsHaveStatusByTemplateID(status); }
    // The check here is not fatal, so a null pet still reaches the caller, which has to assert
    // before using it when the add may fail.
    SCreature* Add(uint32_t templateId) {
        SCreature* pet = Pets().Add(templateId, 0, -1);
        EXPECT_NE(pet, nullptr);
        return pet;
    }
};

// The pet at index 0 is the one to dismiss in each case, and the arrangement touches either that
// pet or its siblings. Together the cases say that a dismissal needs an unlocked pet and at least
// one sibling that is neither locked nor time-limited.
TEST_F(CreatureListTest, DismissIsRefusedInItsFourCases) {
    struct SCase {
        const char* why;
        int pets;
        // A plain function pointer is enough because the lambdas capture nothing; they get the
        // list as their argument.
        void (*arrange)(SCreatureList&);
    };
    const SCase cases[] = {
        {"the only pet", 1, [](SCreatureList&) {}},
        {"a locked pet", 2, [](SCreatureList& l) { l.GetCreatureByIdx(0)->Lock(); }},
        {"every sibling time-limited", 2,
         [](SCreatureList& l) { l.GetCreatureByIdx(1)->StoreUnaryAttr(creature_ua_overdate, 1); }},
        {"every sibling locked", 3,
         [](SCreatureList& l) {
             l.GetCreatureByIdx(1)->Lock();
             l.GetCreatureByIdx(2)->Lock();
         }},
    };
    for (const SCase& c : cases) {
        // The list is torn down and set up again for each case, so locks and time limits from one
        // case cannot cause the refusal in the next.
        Pets().Unit();
        ASSERT_TRUE(Pets().Init(Player().GetIndex()));
        for (int i = 0; i < c.pets; ++i) ASSERT_NE(Add(1), nullptr);
        c.arrange(Pets());
        Pets().ReqDismiss(Pets().GetCreatureByIdx(0)->GetId(), 0);
        EXPECT_EQ(Pets().GetCreatureCnt(), c.pets) << c.why;
        EXPECT_EQ(Pets().GetCardTotalExp(1, 0), 0) << c.why << ": nothing sealed";
    }
    // Allowed: the pet goes and feeds its card.
    Pets().GetCreatureByIdx(1)->Unlock();
    // This continues from the last case: three pets, with 1 and 2 locked until the unlock above.
    // One free sibling is enough, so the count goes from 3 to 2 even though pet 2 is still locked.
    Pets().ReqDismiss(Pets().GetCreatureByIdx(0)->GetId(), 0);
    EXPECT_EQ(Pets().GetCreatureCnt(), 2);
    EXPECT_EQ(Pets().GetCardTotalExp(1, 0), 50) << "creature_attr_discard_gain_exp";
}

// AddTradeCreature reports through its return value and two out parameters: the template id on
// success, and inOffer, which tells a repeated pet (1) from the other refusals (0).
TEST_F(CreatureListTest, AnOfferHoldsFivePetsAndMountsEachLockedOnce) {
    Pets().SetExtendNum(10);
    for (int i = 0; i < 7; ++i) ASSERT_NE(Add(1), nullptr);
    // The first pet guards, so it cannot be traded; the next five fill the offer.
    int32_t tmpl = 0, inOffer = 0;
    EXPECT_EQ(Pets().AddTradeCreature(Pets().GetCreatureByIdx(0)->GetId(), tmpl, inOffer), 0);
    EXPECT_EQ(inOffer, 0);
    for (int i = 1; i <= 5; ++i) {
        ASSERT_EQ(Pets().AddTradeCreature(Pets().GetCreatureByIdx(i)->GetId(), tmpl, inOffer), 1) << i;
        EXPECT_EQ(tmpl, 1);
    }
    EXPECT_EQ(Pets().AddTradeCreature(Pets().GetCreatureByIdx(6)->GetId(), tmpl, inOffer), 0) << "a sixth";
    EXPECT_EQ(inOffer, 0);
    // The offer is already full here, yet the repeat is still reported as a repeat and not as a
    // sixth pet.
    EXPECT_EQ(Pets().AddTradeCreature(Pets().GetCreatureByIdx(1)->GetId(), tmpl, inOffer), 0);
    EXPECT_EQ(inOffer, 1) << "offered already";
    // The lock is a count. A repeat that locked again would leave 2, and a cancel releasing one
    // lock per offered pet would then leave the pet locked.
    EXPECT_EQ(Pets().GetCreatureByIdx(1)->GetUnaryAttr(creature_ua_lock), 1) << "locked once";
    Pets().CancelTrade();
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(Pets().GetCreatureByIdx(i)->GetUnaryAttr(creature_ua_lock), 0);
}

// The check looks at what the partner has offered, measured against this player's own history.
// Owning the rare pet is no obstacle: once the offer is cancelled the same partner passes.
TEST_F(CreatureListTest, APartnersPetAboveTheLevelHistoryFailsThePreCheck) {
    TestPlayer& other = AddPlayer(m_Map, {120, 100, 0});
    SCreatureList& theirs = other.player->GetCreatureList();
    // This pet takes the partner's guard slot, so the rare one added next is not guarding and can
    // be offered.
    ASSERT_NE(theirs.Add(1, 0, -1), nullptr);
    SCreature* rare = theirs.Add(3, 0, -1);  // use level 2: a history of 20 is needed
    ASSERT_NE(rare, nullptr);
    int32_t tmpl = 0, inOffer = 0;
    ASSERT_EQ(theirs.AddTradeCreature(rare->GetId(), tmpl, inOffer), 1);
    ASSERT_LT(Player().GetHistroy(), 20);
    EXPECT_FALSE(Pets().ChkPreTrade(other.player->GetIndex()));
    theirs.CancelTrade();
    EXPECT_TRUE(Pets().ChkPreTrade(other.player->GetIndex())) << "nothing offered";
}

// Follows one pet through guard, view, guard and in. The guard status holds while the pet is out
// in either state, the spirit status only in guard, and the follower NPC exists only in view.
TEST_F(CreatureListTest, GuardToViewKeepsTheStatusDropsTheSpiritAndMakesTheFollower) {
    SCreature* pet = Add(1);
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->GetUnaryAttr(creature_ua_state), creature_state_guard) << "the first pet goes out";
    EXPECT_TRUE(Has(kGuardStatus));
    EXPECT_TRUE(Has(kSpiritStatus));
    EXPECT_EQ(pet->GetSelfNpc(), nullptr);
    EXPECT_TRUE((Body().GetSkillList().FindSkill(4) != nullptr)) << "its passive skill is lent";

    ASSERT_EQ(Pets().SwitchGuardState(pet->GetId(), creature_state_view, 0), 1);
    EXPECT_TRUE(Has(kGuardStatus));
    EXPECT_FALSE(Has(kSpiritStatus));
    SNpc* follower = pet->GetSelfNpc();
    ASSERT_NE(follower, nullptr);
    EXPECT_EQ(follower->GetType(), npc_type_creature);
    EXPECT_EQ(follower->GetTemplateId(), 11u);
    EXPECT_STREQ(follower->GetAppendName(), "Fang");

    // Going back to guard takes the follower away, so the follower pointer above must not be used
    // past this call.
    ASSERT_EQ(Pets().SwitchGuardState(pet->GetId(), creature_state_guard, 0), 1);
    EXPECT_EQ(pet->GetSelfNpc(), nullptr);
    EXPECT_TRUE(Has(kSpiritStatus));
    Pets().SetCurCrtNotGuardState(0, 0);
    EXPECT_FALSE(Has(kGuardStatus));
    EXPECT_FALSE((Body().GetSkillList().FindSkill(4) != nullptr));
    EXPECT_EQ(Pets().GetActiveCreatureId(0), pet->GetId()) << "remembered while in";
}

// Category 0 holds the guard or view pet and category 1 the soul pet. Moving the soul pet into
// category 0 does not empty category 1: the former guard takes its place there as the new soul
// pet.
TEST_F(CreatureListTest, MovingTheSoulPetToTheGuardSwapsTheCategories) {
    SCreature* guard = Add(1);
    SCreature* soul = Add(2);
    ASSERT_NE(soul, nullptr);
    EXPECT_EQ(Pets().SwitchGuardState(soul->GetId(), creature_state_soul, 1), 0) << "level tier 0";
    Body().SetLevel(61);
    // Tried only after the level is raised, so that the level tier cannot be what refuses it.
    EXPECT_EQ(Pets().SwitchGuardState(guard->GetId(), creature_state_soul, 1), 0) << "the guard pet";
    EXPECT_EQ(Pets().SwitchGuardState(soul->GetId(), creature_state_view, 1), 0) << "view is category 0's";
    ASSERT_EQ(Pets().SwitchGuardState(soul->GetId(), creature_state_soul, 1), 1);
    EXPECT_TRUE(Has(kSoulStatus));
    ASSERT_EQ(Pets().SwitchGuardState(soul->GetId(), creature_state_guard, 0), 1);
    EXPECT_EQ(Pets().GetActiveCreatureId(0), soul->GetId());
    EXPECT_EQ(Pets().GetActiveCreatureId(1), guard->GetId());
    EXPECT_EQ(guard->GetUnaryAttr(creature_ua_state), creature_state_soul);
    EXPECT_EQ(soul->GetUnaryAttr(creature_ua_state), creature_state_guard);
}

TEST_F(CreatureListTest, ASecondRequestWithinHalfASecondIsRefused) {
    SCreature* pet = Add(1);
    Take();
    Pets().ReqSwitchGuardState(pet->GetId(), creature_state_view, 0);
    EXPECT_EQ(pet->GetUnaryAttr(creature_ua_state), creature_state_view);
    // Empties the messages of the accepted switch, so the single "ChgSelCrt" counted below belongs
    // to the refused one.
    Take();
    Pets().ReqSwitchGuardState(pet->GetId(), creature_state_guard, 0);
    EXPECT_EQ(pet->GetUnaryAttr(creature_ua_state), creature_state_view) << "too soon";
    EXPECT_EQ(Count(Take(), "ChgSelCrt"), 1u) << "the slot is sent again";
}

// The pet is put in view first because guard is the state a new pet gets anyway; coming back in
// view shows that the former state was remembered.
TEST_F(CreatureListTest, AMapThatForbidsPetsTakesThemInUntilTheNextMap) {
    SCreature* pet = Add(1);
    ASSERT_EQ(Pets().SwitchGuardState(pet->GetId(), creature_state_view, 0), 1);
    m_Map->SetSpecialFlagBit(1024, 1);
    // EnterMap is what applies the map's flag; setting the bit alone is not expected to move the
    // pet.
    Pets().EnterMap();
    EXPECT_EQ(pet->GetUnaryAttr(creature_ua_state), creature_state_null);
    EXPECT_EQ(pet->GetSelfNpc(), nullptr);
    m_Map->SetSpecialFlagBit(1024, 0);
    Pets().EnterMap();
    EXPECT_EQ(pet->GetUnaryAttr(creature_ua_state), creature_state_view) << "out again in its former state";
    EXPECT_NE(pet->GetSelfNpc(), nullptr);
}

// ChgChangeEnergy returns the amount really added, not the amount asked for. With 90 of the weekly
// 100 used, asking for 50 adds 10.
TEST_F(CreatureListTest, ChangeEnergyKeepsToTheWeeklyAndTotalLimits) {
    ASSERT_EQ(Pets().GetChangeEnergyWeekLmt(), 100);
    Pets().SetCurWeekEnergy(90);
    EXPECT_EQ(Pets().ChgChangeEnergy(50, 1, 0), 10);
    EXPECT_EQ(Pets().GetCurWeekEnergy(), 100);
    EXPECT_EQ(Pets().GetChangeEnergy(), 10);
    Pets().SetChangeEnergy(990);
    // The week's count already stands at its limit of 100, so the 10 added here show that a second
    // argument of 0 leaves the weekly limit out. Only the total counts: 990 + 50 is cut to 1000.
    EXPECT_EQ(Pets().ChgChangeEnergy(50, 0, 0), 10) << "up to the total limit of 1000";
    EXPECT_EQ(Pets().GetChangeEnergy(), 1000);
}

TEST_F(CreatureListTest, AChangeRunsOutAtItsEndTime) {
    SCreature* pet = Add(1);
    // Two seals of template 1 give its normal card 100: change level 1.
    Pets().Seal(1, creature_original, 0);
    // Each seal gives 50 experience, the same amount a dismissal gives, so the second one brings
    // the card to 100.
    Pets().Seal(1, creature_original, 0);
    ASSERT_EQ(Pets().GetCardLv(1, 0), 1);
    Pets().SetChangeEnergy(100);
    Take();
    Pets().ChangeCreature(pet->GetId(), 1, 0, 0, 0);
    ASSERT_TRUE(pet->IsChanged());
    EXPECT_EQ(Pets().GetChangeEnergy(), 80) << "creature_attr_change_cost_energy 20";
    EXPECT_EQ(pet->GetChangeResidueTime(), 600);
    EXPECT_EQ(Count(Take(), "ChangeCrtDone"), 1u);
    // The clock is moved to exactly the end time, which must already count as run out. It is
    // global, so it is put back right after the pass and before any check.
    const uint32_t saved = g_SysTime.exchange(pet->GetChangeEndTime());
    Pets().Active1FPS();
    g_SysTime = saved;
    EXPECT_FALSE(pet->IsChanged());
    // The message is sent at the start of a change and again at its end. The Take() after the
    // start removed the first, so this one comes from the running out.
    EXPECT_EQ(Count(Take(), "ChangeCrtDone"), 1u);
}

}  // namespace
