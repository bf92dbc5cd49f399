// The mount list's requests: the trade offer and its checks, feeding, experience, revival,
// release, skill study with its replacement, evolution with its material and kept copy, the
// special skill re-roll and the chosen look.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actor/zor_npc.h"
#include "item/zor_item.h"
#include "itemlist/zor_playeritemlist.h"
#include "pet/tests/zor_rideworld.h"
#include "player/zor_playercfg.h"
#include "server/zor_servercore.h"
#include "server/zor_stringres.h"
#include "skill/zor_skill.h"
#include "skill/zor_skillmgr.h"
#include "skill/zor_skilltemplate.h"

namespace {

using ridetest::RideWorld;

constexpr SItemTemplateId kHay{1, 8, 1, 1};
constexpr SItemTemplateId kToken{1, 9, 1, 1};
constexpr SItemTemplateId kSpiritStone{1, 11, 1, 1};
constexpr SItemTemplateId kRebirthHerb{1, 12, 1, 1};
constexpr SItemTemplateId kManual{2, 10, 10, 1};
constexpr SItemTemplateId kSword{0, 12, 1, 1};

class RideListTest : public RideWorld {
protected:
    void Give(const SItemTemplateId& id, int32_t count) {
        ASSERT_TRUE(Player().SysAddItem(id.genre, id.detailType, id.particular, id.level, count, 12, 12, 0, 0,
                                        0, 0, -1, -1, -1));
    }
    int32_t Held(const SItemTemplateId& id) {
        return Player().GetItemList().CountItemInBox(id.genre, id.detailType, id.particular, id.level);
    }
    int32_t Money() { return Player().GetItemList().GetItemboxMoney(); }
    void SetMoney(int32_t m) { Player().GetItemList().SetRoomMoney(0, m); }
    uint32_t ItemId(const SItemTemplateId& id) {
        const SItem* item =
            Player().GetItemList().FindInItemBox(id.genre, id.detailType, id.particular, id.level);
        return item != nullptr ? item->GetID() : 0;
    }
    // A string id as the 4 bytes a message carries it in.
    static std::string IdBytes(uint32_t id) { return std::string(reinterpret_cast<const char*>(&id), 4); }
    // A seed whose next draw of SLogicRand(n) is value.
    static uint32_t SeedDrawing(uint32_t n, uint32_t value) {
        for (uint32_t seed = 1;; ++seed) {
            uint32_t copy = seed;
            if (uint32_t(SLogicRandStep(copy)) % n == value) return seed;
        }
    }
};

// ---- trade

TEST_F(RideListTest, ThreePetsAndTwoMountsFillAnOfferAndEachMountIsLockedOnce) {
    Pets().SetExtendNum(10);
    for (int i = 0; i < 5; ++i) ASSERT_NE(Pets().Add(1, 0, -1), nullptr);  // pet 0 guards
    SRide* active = Create(1);
    SRide* a = Create(1);
    SRide* b = Create(1);
    ASSERT_NE(b, nullptr);
    int32_t tmpl = 0, inOffer = 0;
    for (int i = 1; i <= 3; ++i)
        ASSERT_EQ(Pets().AddTradeCreature(Pets().GetCreatureByIdx(i)->GetId(), tmpl, inOffer), 1);
    EXPECT_EQ(Rides().AddTradeRide(active->GetId(), tmpl, inOffer), 0) << "the active mount";
    EXPECT_EQ(inOffer, 0);
    ASSERT_EQ(Rides().AddTradeRide(a->GetId(), tmpl, inOffer), 1);
    EXPECT_EQ(tmpl, 1);
    EXPECT_EQ(inOffer, 1);
    EXPECT_EQ(Rides().AddTradeRide(a->GetId(), tmpl, inOffer), 0);
    EXPECT_EQ(inOffer, 1) << "offered already";
    EXPECT_EQ(a->GetUnaryAttr(ride_ua_tradelock), 1) << "locked once";
    ASSERT_EQ(Rides().AddTradeRide(b->GetId(), tmpl, inOffer), 1);
    EXPECT_EQ(Pets().AddTradeCreature(Pets().GetCreatureByIdx(4)->GetId(), tmpl, inOffer), 0)
        << "a sixth pet";
    // Four pets and one mount: a sixth mount is refused, and both players are told.
    Rides().RmvTradeRide(b->GetId(), tmpl, inOffer);
    EXPECT_EQ(inOffer, 0);
    EXPECT_EQ(b->GetUnaryAttr(ride_ua_tradelock), 0);
    ASSERT_EQ(Pets().AddTradeCreature(Pets().GetCreatureByIdx(4)->GetId(), tmpl, inOffer), 1);
    Take();
    Rides().ChgTradeRide(Player().GetIndex(), b->GetId(), 1);
    EXPECT_EQ(b->GetUnaryAttr(ride_ua_tradelock), 0) << "a sixth mount";
    const std::vector<std::string> sent = Take();
    EXPECT_EQ(Count(sent, "ChgSRide"), 1u);
    EXPECT_EQ(Count(sent, "ChgTRide"), 1u);
    Rides().CancelTrade();
    EXPECT_EQ(a->GetUnaryAttr(ride_ua_tradelock), 0);
    EXPECT_EQ(Rides().GetTradeRideCnt(), 0);
    Pets().CancelTrade();
    // A traded mount never goes into an offer again.
    b->SetUnaryAttr(ride_ua_traded, 1, 1);
    EXPECT_EQ(Rides().AddTradeRide(b->GetId(), tmpl, inOffer), 0);
    EXPECT_EQ(inOffer, 0);
}

TEST_F(RideListTest, ThePreCheckRefusesAMountAboveTheLevelsAndAListWithoutRoom) {
    TestPlayer& other = AddPlayer(m_Map, {120, 100, 0});
    other.body->GetSkillList().AddSkill(ridetest::kRidingSkill, 2);
    SRideList& theirs = other.player->GetRideList();
    theirs.Init(other.player->GetIndex());
    ASSERT_EQ(theirs.Create(1, 1), 1);
    ASSERT_EQ(theirs.Create(4, 1), 1);  // the Sky Horse needs level 5
    SRide* sky = nullptr;
    for (SRide* r = theirs.BeginIterRides(); r != nullptr; r = theirs.IterNextRides()) sky = r;
    int32_t tmpl = 0, inOffer = 0;
    ASSERT_EQ(theirs.AddTradeRide(sky->GetId(), tmpl, inOffer), 1);
    Body().SetLevel(4, 0);
    const SStringRes* res = SGetStringRes();
    Take();
    other.connection.sent.clear();
    EXPECT_FALSE(Rides().ChkPreTrade(other.player->GetIndex()));
    // String 37 with the receiver's role name and the mount's name, to both players.
    const std::string id37 = IdBytes(res->PlayerResStringID(37));
    EXPECT_EQ(Count(Take(), id37), 1u);
    EXPECT_EQ(Count(other.connection.sent, id37), 1u);
    EXPECT_EQ(Count(other.connection.sent, "Sky Horse"), 1u);
    Body().SetLevel(10, 0);
    EXPECT_TRUE(Rides().ChkPreTrade(other.player->GetIndex()));
    // Three mounts held and one coming: one more than the riding skill allows; the receiver
    // is told 58, the giver 59.
    for (int i = 0; i < ridetest::kCapacity; ++i) ASSERT_NE(Create(1, 1), nullptr);
    Take();
    other.connection.sent.clear();
    EXPECT_FALSE(Rides().ChkPreTrade(other.player->GetIndex()));
    EXPECT_EQ(Count(Take(), IdBytes(res->PlayerResStringID(58))), 1u);
    EXPECT_EQ(Count(other.connection.sent, IdBytes(res->PlayerResStringID(59))), 1u);
    theirs.CancelTrade();
    EXPECT_TRUE(Rides().ChkPreTrade(other.player->GetIndex()));
    theirs.Unit();
}

// ---- growth

TEST_F(RideListTest, FeedingCostsMoneyAndFoodAndItsChanceGrowsWithFailures) {
    SRide* ride = Create(1);
    ASSERT_NE(ride, nullptr);
    Give(kHay, 5);
    SetMoney(1000);
    // Rows 0..2 always succeed: three feedings reach feed level 3.
    for (int i = 0; i < 3; ++i) Rides().ReqFeed(0);
    EXPECT_EQ(ride->GetUnaryAttr(ride_ua_feedlv), 3);
    EXPECT_EQ(ride->GetUnaryAttr(ride_ua_maxfeedlv), 3);
    EXPECT_EQ(Money(), 1000 - 10 - 20 - 30);
    EXPECT_EQ(Held(kHay), 2);
    // Row 3: rate 30, at most 5 failures; 3 failures give 30 + 3 x 10 / 5 = 36.
    ride->SetUnaryAttr(ride_ua_feedfail, 3, 1);
    EXPECT_EQ(ride->GetFeedSucRate(), 36);
    SGetCurServerCore()->RandSeed() = SeedDrawing(100, 37);
    Take();
    Rides().ReqFeed(0);
    EXPECT_EQ(ride->GetUnaryAttr(ride_ua_feedlv), 3) << "37 fails";
    EXPECT_EQ(ride->GetUnaryAttr(ride_ua_feedfail), 4);
    EXPECT_EQ(Count(Take(), "OnRideFeed"), 1u);
    ride->SetUnaryAttr(ride_ua_feedfail, 5, 1);
    SGetCurServerCore()->RandSeed() = SeedDrawing(100, 99);
    Rides().ReqFeed(0);
    EXPECT_EQ(ride->GetUnaryAttr(ride_ua_feedfail), 5) << "never above the cap";
    ride->SetUnaryAttr(ride_ua_feedfail, 3, 1);
    SGetCurServerCore()->RandSeed() = SeedDrawing(100, 36);
    Give(kHay, 1);
    Rides().ReqFeed(0);
    EXPECT_EQ(ride->GetUnaryAttr(ride_ua_feedlv), 4) << "36 succeeds";
    EXPECT_EQ(ride->GetUnaryAttr(ride_ua_feedfail), 0);
    // At the limit of evolution number 0 (feed level 5) nothing happens and nothing is paid.
    ride->SetUnaryAttr(ride_ua_feedlv, 5, 1);
    const int32_t money = Money(), hay = Held(kHay);
    Rides().ReqFeed(0);
    EXPECT_EQ(ride->GetUnaryAttr(ride_ua_feedlv), 5);
    EXPECT_EQ(Money(), money);
    EXPECT_EQ(Held(kHay), hay);
}

TEST_F(RideListTest, ExperienceLevelsUpToTheOwnersLevelAndALevelledMountBecomesActive) {
    SRide* active = Create(1);
    SRide* other = Create(2);
    ASSERT_NE(other, nullptr);
    // Level 5 needs 250: 300 makes level 6 with 50 left.
    Rides().AddCurExp(300);
    EXPECT_EQ(active->GetLv(), 6);
    EXPECT_EQ(active->GetExp(), 50);
    // At the owner's level experience is kept but gives no level; above it, it is ignored.
    Body().SetLevel(6, 0);
    Rides().AddCurExp(1000);
    EXPECT_EQ(active->GetLv(), 6);
    EXPECT_EQ(active->GetExp(), 1050);
    Body().SetLevel(5, 0);
    Rides().AddCurExp(1000);
    EXPECT_EQ(active->GetExp(), 1050);
    // A player level-up levels the other mount too, which then becomes the active one.
    other->SetExp(260);
    Body().SetLevel(10, 0);
    Rides().OnPlayerLvUp();
    EXPECT_EQ(other->GetLv(), 6);
    EXPECT_EQ(Rides().GetCurActivatedRide(), other);
}

TEST_F(RideListTest, RevivalPaysFirstOnlyWhenEveryItemIsThere) {
    SRide* ride = Create(1);
    ASSERT_NE(ride, nullptr);
    SetMoney(1000);
    Give(kRebirthHerb, 2);
    // Mode 2 keeps the colour and needs the Colour Lock too: refused before anything is paid.
    Rides().ReqRevive(0, 1);
    EXPECT_EQ(Money(), 1000);
    EXPECT_EQ(Held(kRebirthHerb), 2);
    EXPECT_EQ(ride->GetUnaryAttr(ride_ua_revive), 0);
    // Group 1 weighs the Brown Horse 50, the Grey Horse 30 and the Pony 20; a draw of 90
    // picks the Pony, whose mount bag of 4 is not 2: the template stays.
    SGetCurServerCore()->RandSeed() = SeedDrawing(100, 90);
    Take();
    Rides().ReqRevive(0, 0);
    EXPECT_EQ(Money(), 900);
    EXPECT_EQ(Held(kRebirthHerb), 1);
    EXPECT_EQ(ride->GetUnaryAttr(ride_ua_revive), 1);
    EXPECT_EQ(ride->GetTemplateId(), 1u);
    EXPECT_EQ(Count(Take(), "OnRideRevive"), 1u);
    // A draw of 60 picks the Grey Horse: the mount becomes one.
    SGetCurServerCore()->RandSeed() = SeedDrawing(100, 60);
    Rides().ReqRevive(0, 0);
    EXPECT_EQ(ride->GetTemplateId(), 2u);
}

TEST_F(RideListTest, ReleaseGivesTheRewardOfItsNumberAndColourButNotIntoAFullBag) {
    Create(1);
    SRide* ride = Create(1);
    ASSERT_NE(ride, nullptr);
    ride->SetUnaryAttr(ride_ua_color, 2, 1);
    Rides().ReqDropRide(ride->GetId());
    EXPECT_EQ(Rides().GetRideCnt(), 1);
    EXPECT_EQ(Held(kToken), 3) << "row 0, colour 2: three tokens";
    // A bag without a free cell keeps the mount.
    SRide* next = Create(1);
    for (int i = 0; i < 100 && Player().GetItemList().GetRoomSize(0, 3) > 0; ++i)
        Player().SysAddItem(kSword.genre, kSword.detailType, kSword.particular, kSword.level, 1, 12, 12, 0, 0,
                            0, 0, -1, -1, -1);
    ASSERT_EQ(Player().GetItemList().GetRoomSize(0, 3), 0);
    Rides().ReqDropRide(next->GetId());
    EXPECT_EQ(Rides().GetRideCnt(), 2);
}

TEST_F(RideListTest, ARenameGoesThroughTheRoleNameFilter) {
    SRide* ride = Create(1);
    ASSERT_NE(ride, nullptr);
    Take();
    Rides().ReqRenameRide(ride->GetId(), "Dobbin");
    EXPECT_STREQ(ride->GetName(), "Dobbin");
    EXPECT_EQ(Count(Take(), "RideRename"), 2u) << "the mount's and the list's";
    Rides().ReqRenameRide(ride->GetId(), "");
    EXPECT_STREQ(ride->GetName(), "Dobbin");
}

// ---- skills

TEST_F(RideListTest, StudyingABookOpensASlotOrReplacesOneAfterTheAnswer) {
    SRide* ride = Create(1);
    ASSERT_NE(ride, nullptr);
    ride->ClearSkillList();
    Give(kManual, 3);
    // No skill yet: skill_cnt_0 is 100 percent, the book opens slot 0.
    Take();
    Rides().ReqStudySkill(ride->GetId(), ItemId(kManual), 0, 0, 1);
    ASSERT_EQ(ride->GetSkillCnt(), 1);
    EXPECT_EQ(ride->GetSkillIdByIdx(0), 8u);
    EXPECT_EQ(Held(kManual), 2);
    const std::vector<std::string> sent = Take();
    EXPECT_EQ(Count(sent, "RSStudy"), 1u);
    ASSERT_EQ(Letter(sent, 'S').size(), 1u);
    EXPECT_EQ(Letter(sent, 'S')[0].size(), 10u);
    // Ten skills never open an eleventh; without replaceNow the book goes and the replacement
    // waits for the answer, and answering 0 changes nothing.
    for (uint32_t s : {6u, 7u, 9u, 10u, 11u, 6u, 7u, 9u, 10u}) ride->AppendSkill(s);
    ASSERT_EQ(ride->GetSkillCnt(), 10);
    SGetRideCommonCfg()->SetInt(kRideOpenGrid, kRideOpenGridSkillCnt0 + 10, 100);
    Rides().ReqStudySkill(ride->GetId(), ItemId(kManual), 0, 0, 0);
    EXPECT_EQ(ride->GetSkillCnt(), 10);
    EXPECT_EQ(Held(kManual), 1);
    ASSERT_EQ(Rides().GetPendingSkill().mount, ride->GetId());
    EXPECT_EQ(Rides().GetPendingSkill().skill, 8u);
    EXPECT_EQ(Count(Take(), "RefRideSSI"), 1u);
    std::vector<uint32_t> skills;
    for (int32_t k = 0; k < ride->GetSkillCnt(); ++k) skills.push_back(ride->GetSkillIdByIdx(k));
    Rides().ReqReplaceSkill(0);
    EXPECT_EQ(Rides().GetPendingSkill().slot, -1);
    for (int32_t k = 0; k < ride->GetSkillCnt(); ++k) EXPECT_EQ(ride->GetSkillIdByIdx(k), skills[size_t(k)]);
    // A required level above the template's use level is refused with NPC string 5 before the
    // book is taken.
    SSkill* book = SGetSkillMgr()->GetDescSkill(8);
    ASSERT_NE(book, nullptr);
    SGetSkillTemplateSet()->SetInt(7, skill_special_userdata_0, 2);
    Rides().ReqStudySkill(ride->GetId(), ItemId(kManual), 0, 0, 1);
    EXPECT_EQ(Held(kManual), 1);
}

TEST_F(RideListTest, AProtectedSkillLooksOneRowLowerAndIsNeverReplaced) {
    SRide* ride = Create(1);
    ASSERT_NE(ride, nullptr);
    ride->ClearSkillList();
    ride->AppendSkill(6);
    ride->AppendSkill(7);
    // skill_cnt_1 (n - 1 with a lock) at 100 percent opens a slot; skill_cnt_2 at 0 would not.
    SGetRideCommonCfg()->SetInt(kRideOpenGrid, kRideOpenGridSkillCnt0 + 1, 100);
    SGetRideCommonCfg()->SetInt(kRideOpenGrid, kRideOpenGridSkillCnt0 + 2, 0);
    ride->StudySkill(8, 6, 1);
    ASSERT_EQ(ride->GetSkillCnt(), 3);
    SGetRideCommonCfg()->SetInt(kRideOpenGrid, kRideOpenGridSkillCnt0 + 2, 0);
    SGetRideCommonCfg()->SetInt(kRideOpenGrid, kRideOpenGridSkillCnt0 + 3, 0);
    for (uint32_t seed = 0; seed < 40; ++seed) {
        SGetCurServerCore()->RandSeed() = seed;
        ride->StudySkill(9, 6, 1);
        EXPECT_EQ(ride->GetSkillIdByIdx(0), 6u) << seed;
    }
    // Switched off at slot 6666: nothing is learned.
    SChgCenterComShrData(ridetest::kSkillSwitchSlot, 0);
    ride->StudySkill(11, 0, 1);
    EXPECT_FALSE(ride->ChkIsSelfSkill(11));
    EXPECT_EQ(Create(1)->GetSkillCnt(), 0) << "a new mount rolls none";
}

// ---- evolution

TEST_F(RideListTest, EvolutionRefusalsAsTheirCases) {
    SRide* ride = Create(1);
    SRide* material = Create(2);
    ASSERT_NE(material, nullptr);
    Give(kToken, 1);
    struct SCase {
        const char* why;
        void (*arrange)(SRide&);
        uint32_t material;
        SItemTemplateId item;
    };
    auto ready = [](SRide& r) {
        r.SetUnaryAttr(ride_ua_feedlv, 3, 1);
        r.SetLv(5, 0);
    };
    const SCase cases[] = {
        {"no material at all", ready, 0, {}},
        {"the active mount as its own material", ready, 0, {}},
        {"feed level 2 below 3", [](SRide& r) { r.SetUnaryAttr(ride_ua_feedlv, 2, 1); }, 1, {}},
        {"one token, two needed", ready, 0, kToken},
        {"another item of enough count", ready, 0, kHay},
        {"a step without a template for the series (the Pony)",
         [](SRide& r) {
             r.SetUnaryAttr(ride_ua_template, 5, 1);
             r.RefreshEvolSeries();
             r.SetUnaryAttr(ride_ua_feedlv, 3, 1);
         },
         1,
         {}},
    };
    Give(kHay, 5);
    for (const SCase& c : cases) {
        c.arrange(*ride);
        const uint32_t id = c.material == 1 ? material->GetId() : c.why[4] == 'a' ? ride->GetId() : 0;
        EXPECT_EQ(Rides().CanEvolution(id, c.item.genre, c.item.detailType, c.item.particular, c.item.level),
                  0)
            << c.why;
    }
    ride->SetUnaryAttr(ride_ua_template, 1, 1);
    ride->RefreshEvolSeries();
    EXPECT_EQ(Rides().CanEvolution(material->GetId(), 0, 0, 0, 0), 1);
    // The last step cannot evolve, and the game-master shortcut leaves it too.
    ride->SetUnaryAttr(ride_ua_template, 4, 1);
    ride->SetLv(7, 0);
    EXPECT_EQ(Rides().CanEvolution(material->GetId(), 0, 0, 0, 0), 0);
    Rides().GMSetEvolutionRide();
    EXPECT_EQ(ride->GetLv(), 7);
}

TEST_F(RideListTest, AnEvolutionTakesTheMaterialKeepsACopyAndGivesItsTalent) {
    SRide* ride = Create(1);
    ASSERT_NE(ride, nullptr);
    ride->SetUnaryAttr(ride_ua_feedlv, 4, 1);
    ride->SetUnaryAttr(ride_ua_restemplate, 2, 1);
    const std::string uuid = ride->GetUUID();
    const int32_t before = ride->GetCompoundAttr(ride_ca_attr0);
    Give(kToken, 2);
    Take();
    Rides().ReqEvolution(0, kToken.genre, kToken.detailType, kToken.particular, kToken.level);
    EXPECT_EQ(Held(kToken), 0) << "the exact item, two of them";
    EXPECT_EQ(ride->GetTemplateId(), 3u) << "row 1, series 0";
    EXPECT_EQ(ride->GetLv(), 3) << "5 less 2";
    EXPECT_EQ(ride->GetUnaryAttr(ride_ua_feedlv), 3) << "4 less 1";
    EXPECT_EQ(ride->GetUnaryAttr(ride_ua_restemplate), 0) << "its own look";
    EXPECT_NE(ride->GetUnaryAttr(ride_ua_superattr), 0) << "talent 1: a super attribute";
    EXPECT_GT(ride->GetCompoundAttr(ride_ca_attr0), 0);
    (void)before;
    EXPECT_EQ(Count(Take(), "OnRideEvol"), 1u);
    SRide* copy = Rides().GetPreEvolution();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTemplateId(), 1u);
    EXPECT_EQ(copy->GetUUID(), uuid);
    Rides().ReturnPreEvolRide();
    EXPECT_EQ(Rides().GetRideCnt(), 2);
    EXPECT_EQ(Rides().GetPreEvolution(), nullptr);
    // The look of step 0 at stage 1 needs feed level 3 of the highest reached (4); stage 0 of
    // an earlier step always.
    EXPECT_EQ(Rides().CanChgRes(0, 0), 1);
    EXPECT_EQ(Rides().CanChgRes(0, 1), 1);
    EXPECT_EQ(Rides().CanChgRes(1, 2), 0) << "stage 2 of the current step needs feed level 6";
    Rides().ReqChgRes(0, 1);
    EXPECT_EQ(ride->GetUnaryAttr(ride_ua_restemplate), 1);
    EXPECT_EQ(ride->GetResId(), 102);
}

TEST_F(RideListTest, TheSpecialSkillReRollNeedsItsItemAndKeepsAnEnhancedSkillEnhanced) {
    SRide* ride = Create(1);
    ASSERT_NE(ride, nullptr);
    ride->SetUnaryAttr(ride_ua_spskill, 10, 1);  // the enhanced form of 9
    ASSERT_TRUE(ride->ChkSpSkillIsEnhance());
    Rides().ReqChgSpSkill(ride->GetId(), 1);
    EXPECT_EQ(Rides().GetPendingSpecialSkill().mount, 0u) << "no Spirit Stone: nothing drawn";
    EXPECT_EQ(ride->GetUnaryAttr(ride_ua_spskill), 10);
    Give(kSpiritStone, 4);
    for (int i = 0; i < 4; ++i) {
        Rides().ReqChgSpSkill(ride->GetId(), 1);
        const int32_t s = ride->GetUnaryAttr(ride_ua_spskill);
        EXPECT_TRUE(s == 10 || s == 0) << "9 enhances to 10, 11 has no enhanced form: " << s;
        ride->SetUnaryAttr(ride_ua_spskill, 10, 1);
    }
    EXPECT_EQ(Held(kSpiritStone), 0);
    // Without acceptNow the player is asked; answering 0 clears the question.
    Give(kSpiritStone, 1);
    ride->SetUnaryAttr(ride_ua_spskill, 9, 1);
    Take();
    Rides().ReqChgSpSkill(ride->GetId(), 0);
    EXPECT_EQ(Count(Take(), "RefRideChgSS"), 1u);
    EXPECT_EQ(Rides().GetPendingSpecialSkill().mount, ride->GetId());
    Rides().ReqReplaceSpSkill(0);
    EXPECT_EQ(Rides().GetPendingSpecialSkill().mount, 0u);
    EXPECT_EQ(ride->GetUnaryAttr(ride_ua_spskill), 9);
}

}  // namespace
