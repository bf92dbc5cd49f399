// Pets in the trade between two players: what each side offered moves to the other at the
// exchange, the same pet (unique id, level) now bound and unlocked, while the guard that was not
// offered stays; a receiver whose list cannot take the offer refuses the exchange before
// anything moves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "item/zor_playertrade.h"
#include "pet/tests/zor_pettwoplayers.h"
#include "pet/zor_creature.h"
#include "server/zor_centershrdata.h"

namespace {

// Runs a whole pet trade between two players and compares both pet lists by unique id afterwards.
// A test hands out the pets first, then calls Open, marks offers with ChgSelfTradeCrt and finishes
// with Confirm. The shared trade switch is on only from SetUp to TearDown.
class CreatureTradeTest : public pettest::PetTwoPlayers {
protected:
    void SetUp() override {
        PetTwoPlayers::SetUp();
        if (HasFatalFailure()) return;
        SChgCenterComShrData(kCShrTradeSwitch, 1);
    }
    // The switch is set through a free function, not held by the fixture, so it is put back to 0
    // here, before the players go.
    void TearDown() override {
        SChgCenterComShrData(kCShrTradeSwitch, 0);
        PetTwoPlayers::TearDown();
    }
    // Copies the ids into strings in list order, so a result taken before the exchange can be
    // compared after pets have moved.
    static std::vector<std::string> UUIDs(SPlayer& p) {
        std::vector<std::string> ids;
        SCreatureList& list = p.GetCreatureList();
        for (int32_t i = 0; i < list.GetCreatureCnt(); ++i)
            ids.emplace_back(list.GetCreatureByIdx(i)->GetUUID());
        return ids;
    }
    // A asks and B answers with A's id. A failed assertion here leaves only this helper, not the
    // test that called it.
    void Open() {
        m_A->GetTrade().Request(m_B->GetID());
        m_B->GetTrade().Respons(m_A->GetID(), 1, 2);
        ASSERT_EQ(m_A->GetTrade().GetState(), SPlayerTrade::kOpen);
    }
    // Both sides lock before either decides.
    void Confirm() {
        m_A->GetTrade().Lock();
        m_B->GetTrade().Lock();
        m_A->GetTrade().Decide();
        m_B->GetTrade().Decide();
    }
};

TEST_F(CreatureTradeTest, OfferedPetsChangeHandsWholeAndTheGuardsStay) {
    // The order matters: the first pet a player gets goes out as the guard, which leaves the
    // second free to be offered.
    SCreature* guardA = Give(*m_A, 1);
    SCreature* offerA = Give(*m_A, 1);  // use level 0: any partner may take it
    SCreature* guardB = Give(*m_B, 1);
    SCreature* offerB = Give(*m_B, 1);
    ASSERT_NE(offerB, nullptr);
    ASSERT_NE(offerA, nullptr);
    offerA->SetLv(5);
    // Ids are copied before the exchange because the pets are looked up by them afterwards, not
    // through the old pointers.
    const std::string guardAId = guardA->GetUUID(), offerAId = offerA->GetUUID();
    const std::string guardBId = guardB->GetUUID(), offerBId = offerB->GetUUID();
    Open();
    m_A->GetTrade().ChgSelfTradeCrt(offerA->GetId(), 1);
    m_B->GetTrade().ChgSelfTradeCrt(offerB->GetId(), 1);
    m_A->GetTrade().ChgSelfTradeCrt(guardA->GetId(), 1);  // a guard cannot be offered
    ASSERT_EQ(m_A->GetCreatureList().GetTradeCrtCnt(), 1);
    ASSERT_EQ(m_B->GetCreatureList().GetTradeCrtCnt(), 1);
    Confirm();

    // Comparing whole vectors checks three things at once: the offered pet left, the other
    // arrived, and it stands behind the guard.
    EXPECT_EQ(UUIDs(*m_A), (std::vector<std::string>{guardAId, offerBId}));
    EXPECT_EQ(UUIDs(*m_B), (std::vector<std::string>{guardBId, offerAId}));
    const SCreature* got = m_B->GetCreatureList().FindCrtByUUID(offerAId.c_str());
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->GetLv(), 5);
    EXPECT_EQ(got->IsBind(), 1) << "a traded pet is bound";
    EXPECT_EQ(got->GetUnaryAttr(creature_ua_lock), 0) << "the offer's lock is gone";
    EXPECT_EQ(got->GetPlayerIdx(), m_B->GetIndex());
    EXPECT_EQ(got->GetUnaryAttr(creature_ua_state), creature_state_null) << "the receiver's guard stays out";
    EXPECT_EQ(m_A->GetCreatureList().GetActiveCreatureId(0), guardA->GetId());
    EXPECT_EQ(m_A->GetCreatureList().GetTradeCrtCnt(), 0);
}

TEST_F(CreatureTradeTest, AReceiverWithoutRoomRefusesTheExchangeBeforeAnythingMoves) {
    SCreatureList& theirs = m_B->GetCreatureList();
    while (theirs.GetCreatureCnt() < theirs.GetCreatureMaxCnt()) ASSERT_NE(Give(*m_B, 1), nullptr);
    // This one becomes A's guard and so cannot be offered; the next one is the offer.
    Give(*m_A, 1);
    SCreature* offer = Give(*m_A, 1);
    ASSERT_NE(offer, nullptr);
    const std::vector<std::string> before = UUIDs(*m_B);
    Open();
    m_A->GetTrade().ChgSelfTradeCrt(offer->GetId(), 1);
    Confirm();
    EXPECT_EQ(UUIDs(*m_B), before);
    EXPECT_EQ(m_A->GetCreatureList().GetCreatureCnt(), 2);
    EXPECT_NE(m_A->GetCreatureList().SearchID(offer->GetId()), nullptr);
}

}  // namespace
