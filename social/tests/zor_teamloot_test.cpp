// Team loot through the client's pickup and the team gates: alice (the captain) and bob on
// the channel map, carol on another map and dave outside the team. Rolls open for the
// members on the picker's map, every pass drops the item beside the picker and a seeded tie
// is drawn; in turn the members take the drops one after another; the captain's choice of a
// member on another map answers team message 4; picked-up money is split among the team; bad
// rolls and assignments change nothing and never duplicate an item. The recreate vote of a
// copy ends with team message 43 naming the member who refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "itemlist/tests/zor_equipimprove.h"
#include "map/zor_map.h"
#include "map/zor_mapset.h"
#include "map/zor_obj.h"
#include "map/zor_objset.h"
#include "map/zor_playerinstancechoicer.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_logicrand.h"
#include "social/zor_chatproto.h"
#include "social/zor_teamproto.h"
#include "social/zor_worldteamagentmgr.h"
#include "social/zor_wplayerteamagent.h"
#include "social/zor_wteamregistry.h"

namespace {

using itemtest::kIronSword;

constexpr uint32_t kTeam = 91;
constexpr uint32_t kKeep = 2;  // an instance template of type 1
// Two copies of the same template: carol starts in copy 2, and the vote test opens copy 1 and
// moves the three members there.
constexpr uint32_t kCarolsCopy = 2, kVoteCopy = 1;
constexpr uint8_t kTeamMsgNoAssign = 4, kTeamMsgRoll = 38, kTeamMsgRefuse = 39, kTeamMsgGain = 40,
                  kTeamMsgVoteRefused = 43;
// Sent as the second value of TRoll. In the seeded test a need and a greed with equal numbers go
// to the draw, so a need does not win by its kind.
constexpr int kRollNeed = 0, kRollGreed = 1, kRollPass = 2;

// The fixture puts three members into one team registry and keeps a recording link per player.
// Tests act through the client calls that Call makes, then read the packets on the links, the
// bags, the ground and the registry. m_Live follows the expected number of items, so a lost or
// doubled item shows in LiveItems even when the bags look right.
class TeamLootTest : public itemtest::EquipImprove {
protected:
    void SetUp() override {
        EquipImprove::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(SCreateObjPool(kPlayers));
        // Every map admits every player.
        ASSERT_TRUE(SGetScriptEnv()->DoString("MapEnv = {ChkEnterCond = function() return 1 end}"));
        // The copy has to be open before carol can be sent into it.
        ASSERT_GE(SGetMapSet()->OpenMap(kKeep, kCarolsCopy, 4, 4, 0), 0);
        m_C = Join(13, "carol", m_LinkC);
        m_D = Join(14, "dave", m_LinkD);
        ASSERT_TRUE(m_C != nullptr && m_D != nullptr);
        m_C->ChangeMap(kKeep, {100, 100, 0}, kCarolsCopy, 0);
        ASSERT_EQ(m_C->GetMap()->GetInstanceId(), kCarolsCopy);
        SWorldTeamAgentMgr* teams = SGetWorldTeamAgentMgr();
        teams->CrtReg(kTeam);
        m_Reg = teams->FindTeamRegistry(kTeam);
        ASSERT_NE(m_Reg, nullptr);
        // The team id is set before RegInWorld, since the agent has to know its team when it
        // registers.
        for (SPlayer* p : Members()) {
            p->SetTeamId(kTeam);
            p->GetTeamAgent().RegInWorld();
        }
        m_A->GetTeamAgent().SwitchCaptain(m_A->GetID());
        ASSERT_TRUE(m_A->GetTeamAgent().IsCaptain());
        Mode(player_team_pick_roll);
        // Counted at the end of the setup, so items that exist by then belong to the starting
        // number.
        m_Live = LiveItems();
        // Drops the packets caused by joining and registering, so that tests count their own
        // messages.
        ClearLinks();
    }
    // Runs even when SetUp stopped early, hence the null checks. The members leave the registry
    // before it is destroyed, and the object pool goes before the base fixture.
    void TearDown() override {
        for (SPlayer* p : Members())
            if (p != nullptr) p->GetTeamAgent().UnRegInWorld();
        if (SWorldTeamAgentMgr* teams = SGetWorldTeamAgentMgr()) teams->DtyReg(kTeam);
        // The item lists of carol and dave are released here because this fixture made those two
        // players.
        for (SPlayer* p : {m_C, m_D})
            if (p != nullptr) p->GetItemList().Unit();
        SReleaseObjPool();
        EquipImprove::TearDown();
    }

    // Dave is left out on purpose: he is the outsider in the refusal cases.
    std::vector<SPlayer*> Members() const { return {m_A, m_B, m_C}; }
    // Rewrites the registry's team data with three members, a level sum of 30 and team mode 0, so
    // that the pick mode is what changes between tests.
    void Mode(uint32_t pickMode) { m_Reg->Update(3, 30, 0, pickMode, 2); }
    void ClearLinks() {
        for (coretest::SConnectionDouble* link : {&m_LinkA, &m_LinkB, &m_LinkC, &m_LinkD}) link->sent.clear();
    }
    // A player who is none of the first three falls through to dave's link.
    coretest::SConnectionDouble& Link(const SPlayer* p) {
        return p == m_A ? m_LinkA : p == m_B ? m_LinkB : p == m_C ? m_LinkC : m_LinkD;
    }
    // True means that the call was made, not that the game accepted it: refused rolls and
    // assignments return true as well.
    static bool Call(SPlayer* p, const std::string& name, const std::vector<int>& values) {
        return zortest::SGateCall(p->GetIndex(), name, values);
    }
    // An item lying at the player's feet; the ground object's id.
    uint32_t DropAt(SPlayer* p, const SItemTemplateId& id) {
        // Makes one item and lays it on the ground. The result is the ground object's id, which
        // differs from the item's own id in the team packets; 0 means that no object could be
        // made.
        const int32_t item = SItemMgr::CreateItem(id, 1, 0, "");
        const int32_t obj =
            SGetObjSet()->CreateItemObj(item, p->GetNpc()->GetMapIdx(), p->GetNpc()->GetPos(), 0, 0, 0, -1);
        // The new item is added to the expected number, so LiveItems() == m_Live holds as long as
        // nothing is lost or doubled.
        ++m_Live;
        return obj >= 0 ? SGetObj(obj)->m_Id : 0;
    }
    // The player's client picks the ground object up.
    static bool PickUp(SPlayer* p, uint32_t objectId) { return Call(p, "Pickup", {int(objectId)}); }
    static int32_t Swords(SPlayer* p) {
        return p->GetItemList().CountItemInBox(kIronSword.genre, kIronSword.detailType, kIronSword.particular,
                                               kIronSword.level);
    }
    // The item objects lying on the player's map.
    static std::vector<int32_t> ItemsOnGround(SPlayer* p) {
        std::vector<int32_t> items;
        // The map holds its objects by zone, so the whole map is walked, and objects that are not
        // items are skipped.
        SMap* map = p->GetMap();
        for (int32_t z = 0; z < map->GetTotalZone(); ++z)
            for (int32_t obj : map->GetZone(z)->GetObjs())
                if (SObj* o = SGetObj(obj); o != nullptr && o->m_Kind == objtype_item)
                    items.push_back(o->m_ItemIdx);
        return items;
    }
    static int32_t LiveItems() {
        int32_t n = 0;
        // Looks at the whole item pool, so an item counts wherever it is: in a bag, on the ground
        // or held for a roll.
        for (int32_t i = 0; i < g_Items.GetCapacity(); ++i) n += SGetLiveItem(i) != nullptr ? 1 : 0;
        return n;
    }
    // The item ids of the team packets 128/sub the player got.
    std::vector<uint32_t> Offers(SPlayer* p, uint8_t sub) {
        // Byte 0 is the family, byte 1 the sub number and bytes 2 to 5 the item id, so a packet
        // shorter than 6 bytes cannot hold one and is passed over.
        std::vector<uint32_t> ids;
        for (const std::string& m : Link(p).sent)
            if (m.size() >= 6 && uint8_t(m[0]) == teamproto::kFamily && uint8_t(m[1]) == sub)
                ids.push_back(SByteReader(reinterpret_cast<const uint8_t*>(m.data()) + 2, 4).U32());
        return ids;
    }
    // The texts of the team system messages (type 9) of that code the player got; an id
    // message reads as an empty text.
    std::vector<std::string> TeamMsgs(SPlayer* p, uint8_t code) {
        // Byte 1 tells text messages from id messages, byte 2 is the type, byte 3 the code, and a
        // text begins at byte 6. An id message still adds an entry, so the size of the result is
        // the number of messages.
        std::vector<std::string> texts;
        for (const std::string& m : Link(p).sent)
            if (m.size() > 4 && uint8_t(m[0]) == chatproto::kFamily && uint8_t(m[2]) == 9 &&
                uint8_t(m[3]) == code)
                texts.push_back(uint8_t(m[1]) == chatproto::kPackSysMsg && m.size() > 6 ? m.c_str() + 6 : "");
        return texts;
    }
    // The values of the "TeamCode" calls the player got.
    std::vector<int> TeamCodes(SPlayer* p) {
        std::vector<int> codes;
        for (const std::vector<double>& values : Received("TeamCode", Link(p)))
            if (!values.empty()) codes.push_back(int(values[0]));
        return codes;
    }
    // A sword picked up by alice in roll mode: its item id, from the offer bob got.
    uint32_t OpenRoll() {
        // EXPECT is used since ASSERT needs a void function; a caller learns of a failure from the
        // result 0. The newest offer is taken because the link may still hold older ones.
        const uint32_t obj = DropAt(m_A, kIronSword);
        EXPECT_TRUE(PickUp(m_A, obj));
        const std::vector<uint32_t> offers = Offers(m_B, teamproto::kPackGamble);
        return offers.empty() ? 0 : offers.back();
    }

    coretest::SConnectionDouble m_LinkC, m_LinkD;
    SPlayer* m_C = nullptr;
    SPlayer* m_D = nullptr;
    SWorldTeamRegestry* m_Reg = nullptr;
    int32_t m_Live = 0;  // the live items the test expects
};

TEST_F(TeamLootTest, ARollOpensOnThePickersMapAndEveryPassDropsTheItemByThePicker) {
    const uint32_t item = OpenRoll();
    ASSERT_NE(item, 0u);
    EXPECT_EQ(Offers(m_A, teamproto::kPackGamble), std::vector<uint32_t>{item});
    EXPECT_TRUE(Offers(m_C, teamproto::kPackGamble).empty()) << "carol's map passes at once";
    EXPECT_EQ(m_Reg->GetGambleNum(), 1u);
    EXPECT_TRUE(ItemsOnGround(m_A).empty()) << "the item left the ground";

    // Bad rolls: an unknown item, a player outside the team, a second roll.
    ASSERT_TRUE(Call(m_A, "TRoll", {int(item) + 999, kRollNeed}));
    // Dave's refused roll answers him with a code and leaves the roll open.
    ASSERT_TRUE(Call(m_D, "TRoll", {int(item), kRollNeed}));
    EXPECT_EQ(TeamCodes(m_D), std::vector<int>{kTeamOpFailed});
    ASSERT_TRUE(Call(m_A, "TRoll", {int(item), kRollPass}));
    // Alice has passed already, and her first answer stands: bob sees one refusal from her and no
    // rolled number.
    ASSERT_TRUE(Call(m_A, "TRoll", {int(item), kRollNeed}));
    EXPECT_EQ(TeamMsgs(m_B, kTeamMsgRefuse).size(), 1u);
    EXPECT_TRUE(TeamMsgs(m_B, kTeamMsgRoll).empty()) << "the second roll is not taken";
    EXPECT_EQ(m_Reg->GetGambleNum(), 1u);

    // Bob's is the last answer missing, because carol counted as passed when the roll opened, so
    // the roll closes here.
    ASSERT_TRUE(Call(m_B, "TRoll", {int(item), kRollPass}));
    EXPECT_EQ(m_Reg->GetGambleNum(), 0u);
    EXPECT_EQ(Swords(m_A) + Swords(m_B) + Swords(m_C), 0);
    const std::vector<int32_t> ground = ItemsOnGround(m_A);
    ASSERT_EQ(ground.size(), 1u) << "everybody passed: beside the picker";
    // The same item id shows that the original item came back and not a new one.
    EXPECT_EQ(SGetLiveItem(ground[0])->GetID(), item);
    EXPECT_TRUE(TeamMsgs(m_A, kTeamMsgGain).empty());
    EXPECT_EQ(LiveItems(), m_Live) << "no item made or lost";
}

TEST_F(TeamLootTest, TwoRollsOf57AreDecidedByTheSeededDraw) {
    // Seeds whose next two rolls are both 57; the third draw (of two) picks the winner.
    struct Case {
        uint32_t seed = 0;
        SPlayer* winner = nullptr;
    };
    std::vector<Case> cases;
    // A fitting seed needs two draws of 1 in 100 each, about one seed in 10,000. The upper bound
    // turns a changed generator into a failed test and not an endless loop.
    for (uint32_t seed = 1; cases.size() < 2 && seed < 50000000; ++seed) {
        uint32_t s = seed;
        // A draw of 56 is a roll of 57, since rolls start at 1. The || stops after a wrong first
        // draw; when both fit, s has moved exactly two steps and stands before the deciding draw.
        if (SLogicRandStep(s) % 100 != 56 || SLogicRandStep(s) % 100 != 56) continue;
        // The remainder picks from the tied members in order: 0 is alice, 1 is bob.
        SPlayer* winner = SLogicRandStep(s) % 2 == 0 ? m_A : m_B;
        // Keeps the first seed found and then the first one with the other winner, so both
        // outcomes are played.
        if (cases.empty() || cases[0].winner != winner) cases.push_back({seed, winner});
    }
    ASSERT_EQ(cases.size(), 2u);
    for (const Case& c : cases) {
        // The second case starts with a sword left from the first, so gains are measured as
        // differences.
        const int32_t a = Swords(m_A), b = Swords(m_B);
        ClearLinks();
        const uint32_t item = OpenRoll();
        ASSERT_NE(item, 0u);
        // Seeded after the roll has opened, so draws made while dropping and picking up cannot
        // shift the three that count. Alice has to roll before bob for the same reason.
        m_Core.RandSeed() = c.seed;
        ASSERT_TRUE(Call(m_A, "TRoll", {int(item), kRollNeed}));
        ASSERT_TRUE(Call(m_B, "TRoll", {int(item), kRollGreed}));
        // Read from carol's link: she takes no part in the roll but is told of the numbers and the
        // winner.
        const std::vector<std::string> rolls = TeamMsgs(m_C, kTeamMsgRoll);
        ASSERT_EQ(rolls.size(), 2u);
        for (const std::string& text : rolls) EXPECT_NE(text.find("57"), std::string::npos) << text;
        const bool aWins = c.winner == m_A;
        EXPECT_EQ(Swords(m_A) - a, aWins ? 1 : 0) << c.seed;
        EXPECT_EQ(Swords(m_B) - b, aWins ? 0 : 1) << c.seed;
        const std::vector<std::string> gains = TeamMsgs(m_C, kTeamMsgGain);
        ASSERT_EQ(gains.size(), 1u);
        EXPECT_NE(gains[0].find(aWins ? "alice" : "bob"), std::string::npos) << gains[0];
    }
    EXPECT_EQ(LiveItems(), m_Live);
}

TEST_F(TeamLootTest, InTurnTheMembersTakeTheDropsOneAfterAnother) {
    Mode(player_team_pick_circle);
    std::vector<int32_t> held;
    for (int i = 0; i < 4; ++i) {
        // Alice picks up all four, so who picks does not decide who receives.
        ASSERT_TRUE(PickUp(m_A, DropAt(m_A, kIronSword)));
        // Packs the three bags into one number, alice in the hundreds, bob in the tens and carol
        // in the units: 111 is one each. Unlike in a roll, being on another map does not cost
        // carol her turn.
        held.push_back(Swords(m_A) * 100 + Swords(m_B) * 10 + Swords(m_C));
    }
    EXPECT_EQ(held, (std::vector<int32_t>{100, 110, 111, 211})) << "alice, bob, carol on her map, alice";
    EXPECT_EQ(LiveItems(), m_Live);
}

TEST_F(TeamLootTest, TheCaptainsChoiceOfAMemberElsewhereAnswersFourAndMayBeMadeAgain) {
    Mode(player_team_pick_assign);
    ASSERT_TRUE(PickUp(m_B, DropAt(m_B, kIronSword)));
    const std::vector<uint32_t> offers = Offers(m_A, teamproto::kPackAssign);
    ASSERT_EQ(offers.size(), 1u) << "the captain is asked";
    const int item = int(offers[0]);
    // Bob picked the sword up but does not hold it; it is kept back until the captain decides.
    EXPECT_EQ(Swords(m_B), 0);

    struct Bad {
        const char* what;
        SPlayer* who;
        std::vector<int> args;
        // A bad choice by the captain is answered with team message 4, while somebody who may not
        // choose gets a TeamCode; the rows expect one or the other.
        bool message4;
        std::vector<int> codes;
    };
    const Bad bad[] = {
        {"a member on another map", m_A, {item, int(m_C->GetID())}, true, {}},
        {"a player outside the team", m_A, {item, int(m_D->GetID())}, true, {}},
        {"an unknown item", m_A, {item + 999, int(m_B->GetID())}, true, {}},
        {"a member who is not the captain", m_B, {item, int(m_B->GetID())}, false, {kTeamOpPrivilege}},
        {"a player outside the team", m_D, {item, int(m_D->GetID())}, false, {kTeamOpFailed}},
    };
    for (const Bad& b : bad) {
        ClearLinks();
        ASSERT_TRUE(Call(b.who, "TAssign", b.args)) << b.what;
        EXPECT_EQ(TeamMsgs(b.who, kTeamMsgNoAssign).size(), b.message4 ? 1u : 0u) << b.what;
        EXPECT_EQ(TeamCodes(b.who), b.codes) << b.what;
        // A refused choice must leave the item open, or the captain could not choose again below.
        EXPECT_EQ(m_Reg->GetAssignNum(), 1u) << b.what << ": still pending";
        EXPECT_EQ(Swords(m_B) + Swords(m_C) + Swords(m_D), 0) << b.what;
    }
    ClearLinks();
    ASSERT_TRUE(Call(m_A, "TAssign", {item, int(m_B->GetID())}));
    EXPECT_EQ(Swords(m_B), 1);
    EXPECT_EQ(m_Reg->GetAssignNum(), 0u);
    EXPECT_EQ(TeamMsgs(m_C, kTeamMsgGain).size(), 1u);
    // The same choice once more must not hand out a second sword: the entry is gone, so it is
    // answered like an unknown item.
    ASSERT_TRUE(Call(m_A, "TAssign", {item, int(m_B->GetID())}));
    EXPECT_EQ(TeamMsgs(m_A, kTeamMsgNoAssign).size(), 1u) << "decided already";
    EXPECT_EQ(Swords(m_B), 1);
    EXPECT_EQ(LiveItems(), m_Live);
}

TEST_F(TeamLootTest, MoneyForThreeWithTwoOnTheMapGivesThirtyThreeEach) {
    // Starting from 0, the amounts below are the shares themselves.
    for (SPlayer* p : {m_A, m_B, m_C}) SetMoney(*p, 0);
    const int32_t obj =
        SGetObjSet()->CreateMoneyObj(100, m_A->GetNpc()->GetMapIdx(), m_A->GetNpc()->GetPos(), 0, 0, 1);
    ASSERT_GE(obj, 0);
    ASSERT_TRUE(PickUp(m_A, SGetObj(obj)->m_Id));
    // 100 / 3 is 33 in whole numbers. The divisor is the team's three members and not the two on
    // the map, so 66 of the 100 are paid out.
    EXPECT_EQ(Money(*m_A), 33);
    EXPECT_EQ(Money(*m_B), 33);
    EXPECT_EQ(Money(*m_C), 0) << "on another map";
    EXPECT_EQ(SGetObj(obj), nullptr) << "the money left the ground";
}

TEST_F(TeamLootTest, ARefusedRecreateVoteNamesTheRefuser) {
    const int32_t keep = SGetMapSet()->OpenMap(kKeep, kVoteCopy, 4, 4, 0);
    ASSERT_GE(keep, 0);
    for (SPlayer* p : Members()) p->ChangeMap(kKeep, {100, 100, 0}, kVoteCopy, 0);
    SMap* map = m_A->GetMap();
    // Makes sure that the members stand in the copy just opened, and that it counts as an instance
    // in play, before the vote is started.
    ASSERT_TRUE(map != nullptr && map->GetIndex() == keep && map->IsGamingInstance());
    map->SetSpecialFlags(0x100);  // the copy may be played again
    ClearLinks();
    m_A->GetInstanceChoicer().ReCreateInst();
    ASSERT_NE(m_B->GetTeamAgent().GetVoteInviteId(), 0u) << "bob is asked";
    ASSERT_NE(m_C->GetTeamAgent().GetVoteInviteId(), 0u) << "carol is asked";
    // Carol agrees first, so the failed vote can come from bob's answer alone. The invitation id
    // has to be sent back with the answer, 1 for yes and 0 for no.
    ASSERT_TRUE(Call(m_C, "TVote", {int(m_C->GetTeamAgent().GetVoteInviteId()), 1}));
    ASSERT_TRUE(Call(m_B, "TVote", {int(m_B->GetTeamAgent().GetVoteInviteId()), 0}));
    // The result is worked out in the manager's regular turn, so it has to run before the messages
    // are read.
    SGetWorldTeamAgentMgr()->Active();
    for (SPlayer* p : Members()) {
        const std::vector<std::string> refused = TeamMsgs(p, kTeamMsgVoteRefused);
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_NE(refused[0].find("bob"), std::string::npos) << refused[0];
    }
    EXPECT_EQ(m_Reg->GetVoteType(), kTeamVoteNone);
    // The invitation is cleared together with the vote, so bob has no open question left.
    EXPECT_EQ(m_B->GetTeamAgent().GetVoteInviteId(), 0u);
}

}  // namespace
