// One mount and the list around it: a seeded creation against the sample template worked by
// hand, the 64-bit attribute and speed formulas, the first mount activating itself, the 'P',
// 'Q', 'R', 'S' and 'T' messages, riding with its speed bonus, the passenger seat and the
// ranking scores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actor/zor_npc.h"
#include "item/zor_inventory.h"
#include "itemlist/zor_playeritemlist.h"
#include "pet/tests/zor_rideworld.h"
#include "pet/zor_rideproto.h"
#include "player/zor_playercfg.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_servercore.h"

namespace {

using ridetest::RideWorld;

class RideTest : public RideWorld {
protected:
    int32_t MountBag() { return Player().GetItemList().GetRoom(SRideList::kMountBagRoom)->GetActiveSize(); }
};

// What the sample's Brown Horse (template 1, level 5) draws from a seed, by hand: the score
// time, the colour among 0..2 (revival count 0 caps it there), the four base and four growth
// rolls of floor 50 (attributes 4 and 5 have floor 100), the skill count and the skills of
// profession 0's group 1 (Trample 6 and Charge 7, weight 10 each).
struct SHandRoll {
    int32_t color = 0;
    int32_t base[4] = {};
    int32_t grow[4] = {};
    std::vector<uint32_t> skills;
};

SHandRoll HandRoll(uint32_t seed) {
    auto draw = [&seed](uint32_t n) { return int32_t(uint32_t(SLogicRandStep(seed)) % n); };
    SHandRoll h;
    draw(60000);
    const int32_t r = draw(85);  // weights 40, 30, 15
    h.color = r < 40 ? 0 : r < 70 ? 1 : 2;
    for (int32_t& b : h.base) b = 50 + draw(50) + 1;
    for (int32_t& g : h.grow) g = 50 + draw(50) + 1;
    const int32_t count = draw(100) < 50 ? 1 : 2;
    const uint32_t first = draw(20) < 10 ? 6 : 7;
    h.skills.push_back(first);
    if (count == 2) {
        draw(10);
        h.skills.push_back(first == 6 ? 7 : 6);
    }
    return h;
}

TEST_F(RideTest, ASeededCreationDrawsAndComputesWhatTheTemplateGivesByHand) {
    const int32_t prob[4] = {100, 80, 60, 40}, grow[4] = {20, 16, 12, 8}, colorP[3] = {100, 110, 120};
    for (uint32_t seed : {0u, 12345u, 0xFFFFFFFFu, 0x80000000u}) {
        Rides().Unit();
        Rides().Init(Player().GetIndex());
        SGetCurServerCore()->RandSeed() = seed;
        const SHandRoll h = HandRoll(seed);
        SRide* ride = Create(1);
        ASSERT_NE(ride, nullptr) << seed;
        EXPECT_EQ(ride->GetLv(), 5);
        EXPECT_STREQ(ride->GetName(), "Brown Horse");
        EXPECT_EQ(ride->GetUnaryAttr(ride_ua_color), h.color) << seed;
        EXPECT_EQ(ride->GetCompoundAttr(ride_ca_lifelimit), 1000);
        EXPECT_EQ(ride->GetUnaryAttr(ride_ua_life), 1000);
        int64_t sum = 0;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(ride->GetUnaryAttr(ride_ua_base0 + i), h.base[i]) << seed << " " << i;
            EXPECT_EQ(ride->GetUnaryAttr(ride_ua_grow0 + i), h.grow[i]) << seed << " " << i;
            const int64_t c = colorP[h.color];
            const int64_t value = prob[i] * c * h.base[i] / 10000 + (4 * c * grow[i] / 100) * h.grow[i] / 100;
            EXPECT_EQ(ride->GetCompoundAttr(ride_ca_attr0 + i), value) << seed << " " << i;
            EXPECT_EQ(ride->GetScore(i), value);
            sum += value;
        }
        EXPECT_EQ(ride->GetUnaryAttr(ride_ua_base0 + 4), 100) << "floor 100 draws nothing";
        EXPECT_EQ(ride->GetScore(6), sum);
        EXPECT_EQ(ride->GetCompoundAttr(ride_ca_speed), 500 * 10 * 4 / 100)
            << "base 500, level 5 ride speed 10";
        ASSERT_EQ(ride->GetSkillCnt(), int32_t(h.skills.size())) << seed;
        for (size_t k = 0; k < h.skills.size(); ++k)
            EXPECT_EQ(ride->GetSkillIdByIdx(int32_t(k)), h.skills[k]);
        EXPECT_EQ(std::string(ride->GetUUID()).size(), 49u);
    }
}

TEST_F(RideTest, AttributesAndSpeedAreWorkedInSixtyFourBits) {
    SRide* ride = Create(1);
    ASSERT_NE(ride, nullptr);
    // P 1,000,000 at colour parameter 120 and roll 100 overflows 32 bits before its division.
    Templates().SetInt(0, kRideBaseProb0, 1000000);
    Templates().SetInt(0, kRideAppendAttr0, 100000);
    ride->SetUnaryAttr(ride_ua_color, 2, 1);
    ride->SetUnaryAttr(ride_ua_base0, 100, 1);
    ride->SetUnaryAttr(ride_ua_grow0, 90, 1);
    ride->RefreshBaseAttr();
    const int64_t base = int64_t(1000000) * 120 * 100 / 10000;
    const int64_t growth = (int64_t(4) * 120 * 100000 / 100) * 90 / 100;
    EXPECT_EQ(ride->GetCompoundAttr(ride_ca_attr0), base + growth);
    // Speed: base 2,000,000 x ride speed 10 x (5 - 1) x b 1000 / a 7 / 100.
    Templates().SetInt(0, kRideBaseSpeed, 2000000);
    SGetRideCommonCfg()->SetInt(kRideComVal, kRideSpeedParamA, 7);
    SGetRideCommonCfg()->SetInt(kRideComVal, kRideSpeedParamB, 1000);
    ride->RefreshSpeed();
    EXPECT_EQ(ride->GetCompoundAttr(ride_ca_speed), int64_t(2000000) * 10 * 4 * 1000 / 7 / 100);
    // Feed level 3 adds ridefeed row 2's 10 percent; a super attribute row 0 leaves compound 8.
    ride->SetUnaryAttr(ride_ua_feedlv, 3, 1);
    ride->SetCompoundAttr(ride_ca_attr0 + 6, compound_base_idx, 77);
    ride->RefreshBaseAttr();
    EXPECT_EQ(ride->GetCompoundAttr(ride_ca_attr0), (base + growth) * 110 / 100);
    EXPECT_EQ(ride->GetCompoundAttr(ride_ca_attr0 + 6), 77);
}

TEST_F(RideTest, TheFirstMountActivatesItselfAndGrowsTheMountBagASecondDoesNot) {
    const int32_t bag = MountBag();
    Take();
    SRide* first = Create(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Rides().GetCurActivatedRide(), first);
    EXPECT_EQ(MountBag(), bag + 2);
    const std::vector<std::string> sent = Take();
    ASSERT_EQ(Letter(sent, 'R').size(), 1u);
    EXPECT_EQ(Letter(sent, 'R')[0].size(), kRideMsgWholeSize);
    EXPECT_EQ(Count(sent, "RideActive"), 1u);
    // The active mount's attributes are on the body: modifier 4 adds to the life limit.
    EXPECT_EQ(Body().GetLifeUpLimit(compound_append_idx), first->GetCompoundAttr(ride_ca_attr0));

    SRide* second = Create(2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Rides().GetCurActivatedRide(), first);
    EXPECT_EQ(MountBag(), bag + 2);
    EXPECT_EQ(Count(Take(), "RideActive"), 0u);
    // Choosing the second moves the bag room and the attributes over.
    Rides().ReqActiveRide(second->GetId());
    EXPECT_EQ(Rides().GetCurActivatedRide(), second);
    EXPECT_EQ(Body().GetLifeUpLimit(compound_append_idx), second->GetCompoundAttr(ride_ca_attr0));
    // A mount held by a trade offer cannot be chosen.
    first->SetUnaryAttr(ride_ua_tradelock, 1, 0);
    Rides().ReqActiveRide(first->GetId());
    EXPECT_EQ(Rides().GetCurActivatedRide(), second);
    // Template 0 is a mount whose every value reads -1; a template past the table is none.
    EXPECT_EQ(Rides().CreateOnly(0, 1) != nullptr, true);
    EXPECT_EQ(Rides().CreateOnly(uint32_t(Templates().GetRowNum()) + 1, 1), nullptr);
}

TEST_F(RideTest, TheFirstEntryOfARoleFillsTheActiveMountsLifeOnce) {
    SRide* mount = Create(1);
    ASSERT_NE(mount, nullptr);
    const int32_t limit = mount->GetCompoundAttr(ride_ca_lifelimit);
    ASSERT_GT(limit, 10);
    mount->ModLife(-limit + 10);
    ASSERT_EQ(mount->GetUnaryAttr(ride_ua_life), 10);
    Player().OnEnterGame();
    EXPECT_EQ(mount->GetUnaryAttr(ride_ua_life), limit);
    EXPECT_TRUE(Player().GetTask().GetTaskValBit(1, 22));
    mount->ModLife(-limit + 10);
    Player().OnEnterGame();
    EXPECT_EQ(mount->GetUnaryAttr(ride_ua_life), 10) << "the fix runs once per role";
}

TEST_F(RideTest, TheListIsFullAtTheRidingSkillsCapacity) {
    for (int i = 0; i < ridetest::kCapacity; ++i) ASSERT_NE(Create(1), nullptr);
    EXPECT_EQ(Rides().IsFull(), 1);
    EXPECT_EQ(Create(1), nullptr);
    // Without the riding skill the list holds nothing.
    Body().GetSkillList().RemoveSkill(ridetest::kRidingSkill);
    EXPECT_EQ(Rides().GetMaxRideCnt(), 0);
}

TEST_F(RideTest, ChangesAreSentOnceASecondAsTheirOwnEntries) {
    SRide* ride = Create(1);
    ASSERT_NE(ride, nullptr);
    ride->Active();
    Take();
    ride->Active();
    EXPECT_TRUE(Take().empty()) << "nothing changed: nothing sent";
    ride->SetUnaryAttr(ride_ua_feedlv, 2, 1);
    ride->SetUnaryAttr(ride_ua_revive, 3, 1);
    ride->SetUnaryAttr(ride_ua_maxfeedlv, 9, 0);  // stored without a mark
    ride->SetCompoundAttr(ride_ca_speed, compound_base_idx, 250);
    ride->Active();
    const std::vector<std::string> sent = Take();
    const std::vector<std::string> p = Letter(sent, 'P'), q = Letter(sent, 'Q');
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].size(), 5u + 5 * 2);
    SByteReader pr(reinterpret_cast<const uint8_t*>(p[0].data()), p[0].size());
    EXPECT_EQ(pr.At<uint32_t>(1), ride->GetId());
    EXPECT_EQ(pr.At<uint8_t>(5), ride_ua_revive);
    EXPECT_EQ(pr.At<int32_t>(6), 3);
    EXPECT_EQ(pr.At<uint8_t>(10), ride_ua_feedlv);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].size(), 5u + 6 * 1);
    SByteReader qr(reinterpret_cast<const uint8_t*>(q[0].data()), q[0].size());
    EXPECT_EQ(qr.At<uint8_t>(5), ride_ca_speed);
    EXPECT_EQ(qr.At<uint8_t>(6), 8);
    EXPECT_EQ(qr.At<int32_t>(7), 250);
    // 'S' of a mount without skills is 6 bytes; 'T' is 'R' with the viewer after it.
    ride->ClearSkillList();
    ride->SyncSkillList();
    const std::vector<std::string> s = Letter(Take(), 'S');
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].size(), 6u) << "count 0";
    uint8_t whole[kRideMsgViewSize];
    EXPECT_EQ(ride->PackWhole(ride_msg_whole, 0, whole), kRideMsgWholeSize);
    const std::string r(reinterpret_cast<char*>(whole), kRideMsgWholeSize);
    EXPECT_EQ(ride->PackWhole(ride_msg_view, 4321, whole), kRideMsgViewSize);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(whole) + 1, kRideMsgWholeSize - 1), r.substr(1));
    EXPECT_EQ(SByteReader(whole, sizeof whole).At<uint32_t>(ride_whole_viewer), 4321u);
    EXPECT_EQ(SByteReader(whole, sizeof whole).At<uint8_t>(ride_whole_feedlv), 2u);
}

TEST_F(RideTest, RidingAddsAHundredthOfTheSpeedAndTakesExactlyThatOff) {
    SRide* ride = Create(1);
    ASSERT_NE(ride, nullptr);
    ride->SetCompoundAttr(ride_ca_speed, compound_base_idx, 250);
    const int32_t before = Body().GetRunSpeed(compound_append_idx);
    Rides().SummonRide(1);
    EXPECT_EQ(Rides().GetSummonStatus(), 37u);
    EXPECT_TRUE(Body().GetStatusList().IsHaveStatusByTemplateID(37));
    EXPECT_EQ(Body().GetRunSpeed(compound_append_idx), before + 2);
    Rides().SummonRide(1);  // a second summon replaces the first
    EXPECT_EQ(Body().GetRunSpeed(compound_append_idx), before + 2);
    Rides().SummonRide(0);
    EXPECT_EQ(Body().GetRunSpeed(compound_append_idx), before);
    EXPECT_FALSE(Body().GetStatusList().IsHaveStatusByTemplateID(37));
    // Speed granted by others adds at the next summon.
    Rides().ModRideSpeedApp(150);
    Rides().SummonRide(1);
    EXPECT_EQ(Body().GetRunSpeed(compound_append_idx), before + 4);
    Rides().OnRideStateChg();
    EXPECT_EQ(Rides().GetSummonStatus(), 0u);
    // Feed level 3 is the first figure stage: figure 102 and riding status 38; a chosen look
    // decides before it.
    ride->SetUnaryAttr(ride_ua_feedlv, 3, 1);
    EXPECT_EQ(ride->GetResId(), 102);
    EXPECT_EQ(ride->GetStatusId(), 38);
    EXPECT_EQ(ride->GetFigureId(2, 0), 101);
    ride->SetUnaryAttr(ride_ua_restemplate, 2, 1);
    EXPECT_EQ(ride->GetResId(), 104);
    EXPECT_EQ(ride->GetFigureId(-1, 1), 102);
    // A riding status of 0 leaves the player on foot.
    ride->SetUnaryAttr(ride_ua_restemplate, 0, 1);
    ride->SetUnaryAttr(ride_ua_feedlv, 0, 1);
    Templates().SetInt(0, kRideStatusId, 0);
    Rides().SummonRide(1);
    EXPECT_EQ(Rides().GetSummonStatus(), 0u);
}

TEST_F(RideTest, APassengerIsPutDownAfterTheFifthFailedSeatCheck) {
    SRide* ride = Create(1);
    ASSERT_NE(ride, nullptr);
    EXPECT_FALSE(Rides().ChkCanSeet()) << "not summoned";
    Rides().SummonRide(1);
    ASSERT_TRUE(Rides().ChkCanSeet());
    TestPlayer& other = AddPlayer(m_Map, {110, 100, 0});
    Rides().Seet(other.body);
    ASSERT_EQ(ride->GetPassenger().GetId(), other.body->GetId());
    EXPECT_EQ(other.body->GetCatcher(), &Body());
    EXPECT_FALSE(ride->CanSeet());
    // Caught by the owner: the checks count nothing. Released behind the seat's back, every
    // check fails, and the fifth clears the seat.
    ride->SeetChkValid();
    EXPECT_EQ(ride->GetPassengerMisses(), 0u);
    other.body->CancelCatched(0);
    for (int i = 1; i <= 4; ++i) {
        ride->SeetChkValid();
        EXPECT_EQ(ride->GetPassengerMisses(), uint32_t(i));
    }
    ride->SeetChkValid();
    EXPECT_TRUE(ride->CanSeet());
    EXPECT_EQ(ride->GetPassengerMisses(), 0u);
}

TEST_F(RideTest, SevenDirtyScoresTakeSevenMinutesToSave) {
    Templates().SetInt(0, kRideBaseProb0 + 4, 10);
    Templates().SetInt(0, kRideBaseProb0 + 5, 10);
    SRide* ride = Create(1);
    ASSERT_NE(ride, nullptr);
    for (int i = 0; i < kRideScoreNum; ++i) ASSERT_TRUE(ride->IsScoreDirty(i)) << i;
    m_Proc.calls.clear();
    for (int minute = 1; minute <= kRideScoreNum; ++minute) {
        ride->SetScoreSaveTime(SGetCoarseMilliSecondes() - 2 * kRideScoreIntervalMs);
        ride->Active();
        int dirty = 0;
        for (int i = 0; i < kRideScoreNum; ++i) dirty += ride->IsScoreDirty(i);
        EXPECT_EQ(dirty, kRideScoreNum - minute) << minute;
    }
    EXPECT_EQ(SRide::GetScoreIdByScoreIdx(0), 50);
    EXPECT_EQ(SRide::GetScoreIdByScoreIdx(5), 55);
    EXPECT_EQ(SRide::GetScoreIdByScoreIdx(6), 58);
    EXPECT_EQ(SRide::GetScoreIdByScoreIdx(7), -1);
}

}  // namespace
