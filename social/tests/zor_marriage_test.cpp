// The marriage of two loaded players, engaged and in a team of two, as their clients ask through
// the gate: the request costs, the wedding-type choice, the wedding's start (the bodies' distance,
// money only or the item bill with the discount), a guest's gift (two items at most, nothing taken
// from a bad send) and the divorce request with its status and mail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actor/zor_npc.h"
#include "actor/zor_npcset.h"
#include "actor/zor_npcstatuslist.h"
#include "item/zor_item.h"
#include "itemlist/zor_playeritemlist.h"
#include "player/zor_wplayeribagent.h"
#include "player/zor_wplayersvruistate.h"
#include "server/zor_centershrdata.h"
#include "social/tests/zor_socialworld.h"
#include "social/zor_playermarriagecooper.h"
#include "social/zor_playermarriager.h"
#include "social/zor_worldteamagentmgr.h"
#include "social/zor_wplayerfriendagent.h"
#include "social/zor_wteamregistry.h"
#include "task/zor_playertask.h"
#include "task/zor_wplayerdialogue.h"

namespace {

// Builds a couple ready to marry and drives it from both sides. The base world supplies the groom,
// m_Me, and the fixture adds the bride with her own connection and shared data, a team, the
// marriage switch and an officiant. Requests go in through the gate, and their effects are read
// from the two clients, the messages to the center, the database calls and the players' own state.
// Each of these queues is emptied by reading it, so setup drains them last and a test that checks
// one batch twice keeps it in a variable.
constexpr uint32_t kBrideId = 78;
constexpr uint32_t kTeam = 5;

class MarriageTest : public socialtest::SocialWorld {
protected:
    void SetUp() override {
        SocialWorld::SetUp();
        // A fatal failure in the base setup returns from that function alone, so without this
        // check the code below would go on with a player that may not be there.
        if (HasFatalFailure()) return;
        ASSERT_EQ(SGetPlayerSet()->Create(kBrideId, "bride", &m_BrideLink, "uuid2", &m_BrideShr), 1);
        m_BrideShr.Init();
        m_BrideShr.ChgCenterShrIData(player_shrc_data_svr, -1);
        m_Bride = SGetPlayerSet()->FindPlayer(kBrideId);
        m_Bride->SetAccount("acc2");
        ASSERT_TRUE(m_Bride->Online());
        std::vector<std::string> row = playertest::BaseRow();
        row[2] = "bride";
        // The bride is loaded by hand: first her base row under her own name, then the other
        // parts, each answered without rows. Her body is used only after CMapReady.
        AnswerBride(kDBBaseData, {row});
        for (uint8_t part : {kDBItem, kDBTask, kDBConstellaction, kDBHouse, kDBTreasureBowl})
            AnswerBride(part);
        m_Bride->CMapReady();
        ASSERT_NE(m_Bride->GetNpc(), nullptr);
        m_Me->GetNpc()->SetUnaryAttr(npc_unary_sex, 0);
        m_Bride->GetNpc()->SetUnaryAttr(npc_unary_sex, 1);
        SWorldTeamAgentMgr* teams = SGetWorldTeamAgentMgr();
        // The registry is created and each player given the team id before registering, so both
        // members join the same team.
        teams->CrtReg(kTeam);
        for (SPlayer* p : {m_Me, m_Bride}) {
            p->SetTeamId(kTeam);
            p->GetTeamAgent().RegInWorld();
        }
        teams->FindTeamRegistry(kTeam)->Update(2, 20, 0, 0, 2);
        // Each names the other as partner; "role" is the groom's name.
        m_Me->GetFriendAgent().SetCouple("bride", 0);
        m_Bride->GetFriendAgent().SetCouple("role", 0);
        SChgGlobalFuncSwitchEnable(SPlayerMarriager::kMarriageSwitch, 1);
        // The officiant stands on the couple's map, registered with the actor set.
        m_Npc = g_NpcStore.GetNpc(SGetNpcSet()->Create(11, 1, -1, 0, 0, 0));
        ASSERT_NE(m_Npc, nullptr);
        const SLogicVectorBase at = m_Me->GetNpc()->GetPos();
        ASSERT_TRUE(
            SGetNpcSet()->Add(m_Npc->GetIndex(), m_Me->GetNpc()->GetMapIdx(), {at.x + 400, at.y, at.z}));
        // Drops what the login and the team sent, so each test sees only its own traffic.
        ToClient(m_Bride, &m_BrideLink);
        ToClient(m_Me);
        ToCenter();
        m_Proc.calls.clear();
    }
    void TearDown() override {
        SChgGlobalFuncSwitchEnable(SPlayerMarriager::kMarriageSwitch, 0);
        SChgGlobalFuncSwitchEnable(SPlayerMarriager::kMarrySaleSwitch, 0);
        // The bride is still null when setup stopped early. Both members leave the team before its
        // registry is destroyed and before the base class tears down the world.
        for (SPlayer* p : {m_Me, m_Bride})
            if (p != nullptr) p->GetTeamAgent().UnRegInWorld();
        if (SWorldTeamAgentMgr* teams = SGetWorldTeamAgentMgr()) teams->DtyReg(kTeam);
        SocialWorld::TearDown();
    }
    // Hands the answer straight to the bride, with a load context that carries her id and the part
    // being answered.
    void AnswerBride(uint8_t part, std::vector<std::vector<std::string>> rows = {}) {
        playertest::SFakeResult result;
        result.rows = std::move(rows);
        result.context = playertest::Context(kDBRetLoad, kBrideId, part);
        m_Bride->ProcessDBRet(&result);
    }
    // The script calls of that name the bride's client got.
    std::vector<std::string> BrideCalls(const char* name) {
        std::vector<std::string> out;
        for (const std::string& m : ToClient(m_Bride, &m_BrideLink))
            if (IsCall(m, name)) out.push_back(m);
        return out;
    }
    std::vector<std::string> MyCalls(const char* name) {
        std::vector<std::string> calls;
        Codes(11, name, &calls);
        return calls;
    }
    // The script calls to the center since the last call, as their texts.
    std::vector<std::string> CenterCalls() { return ToCenter(); }
    // Opens the choice (the groom chooses) and moves the bride 200 units away.
    void OpenChoice() {
        // The choice is opened first and the bride moved after it. Without the 200 units between
        // them the couple would stand too close for the wedding to start.
        m_Me->GetMarriageCooper().ReqOpenWeddingChoose(m_Npc);
        SNpc* bride = m_Bride->GetNpc();
        bride->SetPos({m_Me->GetNpc()->GetPos().x + 200, m_Me->GetNpc()->GetPos().y, 0});
    }
    static bool Has(const std::vector<std::string>& msgs, const std::string& part) {
        for (const std::string& m : msgs)
            if (m.find(part) != std::string::npos) return true;
        return false;
    }

    // Create gets the addresses of the connection and the shared data, so they are members of the
    // fixture and outlive the test body.
    coretest::SConnectionDouble m_BrideLink;
    SCWPlayerShrData m_BrideShr;
    SPlayer* m_Bride = nullptr;
    SNpc* m_Npc = nullptr;
};

TEST_F(MarriageTest, RequestCostsComeFromTheSettings) {
    SPlayerMarriager& m = m_Me->GetMarriager();
    // Request kinds end at 3. Kind 4 costs the largest 32-bit signed value, more than a balance
    // can exceed, instead of coming out as free.
    EXPECT_EQ(m.GetReqCostIB(4), 0x7FFFFFFF);
    EXPECT_EQ(m.GetReqCostMoney(4), 0x7FFFFFFF);
    EXPECT_EQ(m.GetReqCostIB(3), 30) << "section 0 key 7";
    EXPECT_EQ(m.GetReqCostMoney(3), 4000);
    EXPECT_EQ(m.GetWeddingIBCost(1), 1000);
    EXPECT_EQ(m.GetScreenEfCostMoney(1), 500);
    EXPECT_EQ(m.GetWeddingInstanceExp(1), 20);
}

TEST_F(MarriageTest, TheFirstToOpenChoosesAndThePartnerSeesTheType) {
    m_Me->GetMarriageCooper().ReqOpenWeddingChoose(m_Npc);
    // The argument tells the roles apart: 1 for the one who chooses, 0 for the partner who
    // watches.
    EXPECT_EQ(MyCalls("OpWed"), std::vector<std::string>{playertest::ClientCall("OpWed", 1u)});
    EXPECT_EQ(BrideCalls("OpWed"), std::vector<std::string>{playertest::ClientCall("OpWed", 0u)});
    ASSERT_TRUE(Gate("RspSwitchWedType", {1}));
    EXPECT_EQ(BrideCalls("WedSetSuc"), std::vector<std::string>{playertest::ClientCall("WedSetSuc", 1u)});
    // Gate speaks for the groom, so the bride's request goes in under her own index. The gate
    // takes it, and the refusal shows only in the groom getting no message.
    ASSERT_TRUE(zortest::SGateCall(m_Bride->GetIndex(), "RspSwitchWedType", {0}));
    EXPECT_TRUE(MyCalls("WedSetSuc").empty()) << "the viewer switches nothing";
}

TEST_F(MarriageTest, AWeddingWithMoneyOnlyMarriesAtOnce) {
    ASSERT_TRUE(m_Me->Earn(5000, -1, 0, 1));
    // Opened without the helper, so the bride has not been moved and the distance check refuses
    // the first start. The money is untouched, which shows that the check comes before the
    // payment.
    m_Me->GetMarriageCooper().ReqOpenWeddingChoose(m_Npc);
    Gate("ReqStartWedding", {0});
    EXPECT_TRUE(CenterCalls().empty()) << "the bodies stand within 10 units: nothing happens";
    EXPECT_EQ(m_Me->GetItemList().GetItemboxMoney(), 5000);
    OpenChoice();
    Gate("ReqStartWedding", {0});
    EXPECT_TRUE(Has(CenterCalls(), "CFrdMgr:ChgAppellation")) << "appellation 5 for the pair";
    // 5000 less the 1000 of wedding type 0. The earlier refused start cost nothing.
    EXPECT_EQ(m_Me->GetItemList().GetItemboxMoney(), 4000);
    EXPECT_EQ(m_Me->GetMarriager().ChkIsLuxuryWedding(), 0);
    EXPECT_EQ(m_Me->GetMarriageCooper().GetMarriageNPCId(), 0u) << "the NPC's id is used up";
    EXPECT_EQ(m_Npc->GetAICtrl().GetAINpcData(0), m_Me->GetNpc()) << "the groom in the officiant's slot 0";
    EXPECT_EQ(m_Npc->GetAICtrl().GetAINpcData(1), m_Bride->GetNpc());
    bool film = false;
    // The film message is 14 bytes long and starts with 129 and 5. The whole batch is searched
    // because other messages may stand around it.
    for (const std::string& m : ToClient(m_Me)) film |= m.size() == 14 && uint8_t(m[0]) == 129 && m[1] == 5;
    EXPECT_TRUE(film) << "129/5 to the zone";
}

TEST_F(MarriageTest, TheDiscountCutsTheItemBill) {
    ASSERT_TRUE(m_Me->Earn(5000, -1, 0, 1));
    // Covers the full price of 1000 as well as the discounted one, so the balance does not decide
    // the outcome.
    m_Me->SetSyncAttr(kSyncIB, 2000, 0);
    SChgGlobalFuncSwitchEnable(SPlayerMarriager::kMarrySaleSwitch, 1);
    OpenChoice();
    Gate("ReqStartWedding", {1});
    EXPECT_EQ(m_Me->GetIBAgent().GetOpKind(), uint32_t(kIBOpWedding));
    bool paid = false;
    // The commas around 800 make it match a whole argument; a plain 800 would also be found inside
    // 1800 or 8000.
    for (const std::string& call : m_Proc.calls)
        paid |= call.rfind("IBPay(", 0) == 0 && call.find(",800,") != std::string::npos;
    EXPECT_TRUE(paid) << "discount 80 on 1000 charges 800";
}

TEST_F(MarriageTest, ADivorceRequestMarksTheBodyAndMailsThePartner) {
    Gate("ReqDivorce");
    EXPECT_NE(m_Me->GetNpc()->GetStatusList().FindStatusByTpltID(SPlayerMarriager::kDivorceStatus), nullptr);
    // One batch holds both the mail and the call that changes the divorce time, so it is read once
    // and searched twice.
    const std::vector<std::string> sent = CenterCalls();
    EXPECT_TRUE(Has(sent, "bride")) << "the mail to the partner";
    EXPECT_TRUE(Has(sent, "CFrdMgr:ChgDivorceTime"));
    Gate("ReqDivorce");
    EXPECT_TRUE(CenterCalls().empty()) << "a second request while the status lasts";
    // The marriage state is written by hand to try both sides of a request: with 3 the cancel does
    // nothing, with 5 it reaches the center.
    m_Shr.ChgCenterShrIData(player_shrc_marriage, 3);
    Gate("ReqCancelDivorce");
    EXPECT_TRUE(CenterCalls().empty()) << "state 3 (the partner asked): nothing";
    m_Shr.ChgCenterShrIData(player_shrc_marriage, 5);
    Gate("ReqCancelDivorce");
    EXPECT_TRUE(Has(CenterCalls(), "CFrdMgr:ChgDivorceTime")) << "state 5: this player asked";
}

// A guest at the officiant, whose AI holds the couple's names (the bride's first), with three
// swords and money, the gift window open.
class WeddingGiftTest : public MarriageTest {
protected:
    void SetUp() override {
        // The item pool has to exist before the swords are made, and TearDown releases it after
        // the world and its players are gone.
        ASSERT_TRUE(g_Items.Create(int32_t(sizeof(SItem)), 64));
        MarriageTest::SetUp();
        if (HasFatalFailure()) return;
        // The gift's mail goes to a name held here by the officiant's AI, not to one taken from
        // the guest's own couple data.
        m_Npc->GetAICtrl().SetAIStrData(0, "bride");
        m_Npc->GetAICtrl().SetAIStrData(1, "role");
        ASSERT_TRUE(m_Me->Earn(1000, -1, 0, 1));
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(m_Me->TaskAddItem(0, 12, 1, 1, 1, 0, 0, 0, -1));
        // The ids are taken from the bag in its own order; the tests need three distinct items,
        // not a particular one.
        for (const auto& [id, item] : m_Me->GetItemList().GetItems()) m_Swords.push_back(id);
        ASSERT_EQ(m_Swords.size(), 3u);
        // The officiant is registered as the guest's dialogue partner before the gift window is
        // opened.
        m_Me->GetDialogue().RegDialogueNpc(m_Npc->GetIndex());
        ASSERT_EQ(m_Me->GetMarriager().OpenWeddingGiftChoice(), 1);
        CenterCalls();
    }
    void TearDown() override {
        MarriageTest::TearDown();
        SReleaseItemPool();
    }
    int32_t Money() { return m_Me->GetItemList().GetItemboxMoney(); }
    size_t Held() { return m_Me->GetItemList().GetItems().size(); }

    std::vector<uint32_t> m_Swords;
};

TEST_F(WeddingGiftTest, TwoItemsAtMostAndABadSendTakesNothing) {
    // The gate takes all three pushes, so the limit of two is visible only in the list itself.
    for (uint32_t id : m_Swords) ASSERT_TRUE(Gate("PushWedGift", {int(id)}));
    EXPECT_EQ(m_Me->GetMarriager().GetGiftItems(), (std::vector<uint32_t>{m_Swords[0], m_Swords[1]}))
        << "a third gift is ignored";
    Gate("RspSendGift", {100}, std::string(512, 'x').c_str());
    EXPECT_TRUE(CenterCalls().empty()) << "a 512-byte text";
    // The second sword leaves the bag before the gift goes: both stay, nothing is sent.
    ASSERT_TRUE(m_Me->GetItemList().Remove(m_Swords[1], 0));
    // The first sword and the money would have been available, but one missing item stops the
    // whole gift. Everything is checked before anything is taken, so there is nothing to give
    // back.
    Gate("RspSendGift", {100}, "joy");
    EXPECT_TRUE(CenterCalls().empty());
    EXPECT_EQ(Money(), 1000);
    EXPECT_NE(m_Me->GetItemList().SearchID(m_Swords[0]), nullptr);
    EXPECT_EQ(m_Me->GetMarriager().GetGiftItems().size(), 2u) << "the list is kept";

    // The list still holds the id of the sword that left the bag. Popping it frees the second
    // place; otherwise the push of the third sword would be ignored as before.
    Gate("PopWedGift", {int(m_Swords[1])});
    Gate("PushWedGift", {int(m_Swords[2])});
    Gate("RspSendGift", {100}, "joy");
    EXPECT_TRUE(Has(CenterCalls(), "bride")) << "the mail to the name the counter picks";
    // 1000 less the 100 sent, taken once: neither of the two refused sends cost anything.
    EXPECT_EQ(Money(), 900);
    EXPECT_EQ(m_Me->GetItemList().SearchID(m_Swords[0]), nullptr);
    EXPECT_EQ(m_Me->GetItemList().SearchID(m_Swords[2]), nullptr);
    EXPECT_TRUE(m_Me->GetMarriager().GetGiftItems().empty());
}

}  // namespace
