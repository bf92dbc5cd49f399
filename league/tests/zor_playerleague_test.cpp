// The player league facet through its real roads: the center's player messages 24..39 through the
// league module's entry, the requests through the script binding ("Me:GetLeague():Rsp...") with
// their refusal order, society codes and "CLeagueMgr:" call bytes, the base events and member
// values the center sends as script calls, and the league list search's database answer.
#include <algorithm>
#include <chrono>
#include <thread>

#include "league/tests/zor_leaguemirror.h"
#include "actor/zor_npc.h"
#include "actor/zor_npcset.h"
#include "item/zor_item.h"
#include "item/zor_itemcfg.h"
#include "itemlist/zor_itempos.h"
#include "itemlist/zor_playeritemlist.h"
#include "map/zor_map.h"
#include "map/zor_mapset.h"
#include "map/zor_worldpos.h"
#include "league/zor_leaguecfg.h"
#include "league/zor_playerleague.h"
#include "player/tests/zor_periphworld.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_time.h"
#include "server/tests/zor_gatecall.h"
#include "server/zor_stringres.h"
#include "tests/support/zor_fakeresult.h"
#include "tests/support/zor_testfile.h"

namespace {

using namespace leaguetest;
using playertest::ClientCall;

template <class... Values>
std::string Rpc(const char* name, Values... values) {
    uint8_t buf[4096];
    const uint32_t len = SPackRPCCall(SW2CRPCPackHeader, buf, int32_t(sizeof buf), name, values...);
    return std::string(reinterpret_cast<const char*>(buf), len);
}

// The id of the player's league the store names for the center.
const char* LeagueId(SPlayer* player) {
    const SLeagueObj* league = player->GetLeague().GetLeagueObj();
    return league != nullptr ? league->GetUUIDString() : "";
}

// The account of the member whose premium stores the center is told of.
constexpr uint32_t kAccount = 4321;

// Member 0 leads "Lions" (all powers), member 1 is a plain member, member 2 has no league; all at
// level 40 with 200000 in the bag.
class PlayerLeagueTest : public LeagueWorld {
protected:
    void SetUp() override {
        LeagueWorld::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(g_Items.Create(int32_t(sizeof(SItem)), 300));  // room for a full bag
        m_Mirror = Registered();
        ASSERT_NE(m_Mirror, nullptr);
        for (SPlayer* member : m_Members) m_Mgr->DettachWorld(member, m_Mirror);
        Center(SCenterDriver::AllHead(kLeague, 3));
        for (int i = 0; i < kMembers; ++i) {
            m_Members[i]->GetNpc()->SetLevel(40);
            ASSERT_TRUE(m_Members[i]->Earn(200000, 0, 0, 0));
        }
        Center(SCenterDriver::PlayerInfo(m_Members[0]->GetID(), kLeague, 0));
        Center(SCenterDriver::PlayerInfo(m_Members[1]->GetID(), kLeague, 4));
        ASSERT_EQ(m_Members[0]->GetLeague().GetLeagueObj(), m_Mirror);
        Drain();
        Me(0);
    }
    void TearDown() override {
        LeagueWorld::TearDown();
        SReleaseItemPool();
    }
    void Me(int i) {
        IScriptEnv* env = SGetScriptEnv();
        ASSERT_TRUE(env->PushVal(SSCRIPTOBJARG{m_Members[i], "SPlayer"}) && env->SetGlobal("Me"));
        m_Me = i;
    }
    // Runs a request after its rate window has passed.
    void Call(const std::string& chunk) {
        std::this_thread::sleep_for(std::chrono::milliseconds(205));
        ASSERT_TRUE(SGetScriptEnv()->DoString(chunk.c_str())) << chunk;
    }
    // The society codes the player got since the last look.
    std::vector<int> Codes(int i) {
        std::vector<int> out;
        for (const std::string& m : ToClient(m_Members[i], &m_Links[i]))
            if (m.size() >= 4 && uint8_t(m[0]) == 126 && m[1] == 0 && m[2] == 11) out.push_back(uint8_t(m[3]));
        return out;
    }
    std::vector<std::string> CenterCalls() {
        std::vector<std::string> out;
        for (const std::string& m : ToCenter())
            if (m.find("CLeagueMgr:") != std::string::npos) out.push_back(m);
        return out;
    }
    SPlayerLeague& League(int i) { return m_Members[i]->GetLeague(); }
    uint32_t Id(int i) const { return m_Members[i]->GetID(); }

    SLeagueObj* m_Mirror = nullptr;
    int m_Me = 0;
};

TEST_F(PlayerLeagueTest, AttachKeepsTheLeagueAndTakesThePosition) {
    SPlayerLeague& league = League(0);
    EXPECT_EQ(league.GetPosition(), 0);
    EXPECT_STREQ(league.GetLeagueUUID(), kLeague);
    EXPECT_EQ(league.IsInLeague(), 1);
    EXPECT_STREQ(league.GetLeagueName(), "Lions");
    // Again while attached: the position byte is taken, [134][21] sent, the league stays.
    Center(SCenterDriver::PlayerInfo(Id(0), "other-league", 2));
    auto got = Got(0);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back(), std::string("\x86\x15\x02", 3));
    EXPECT_EQ(league.GetPosition(), 2);
    EXPECT_EQ(league.GetLeagueObj(), m_Mirror);
    // A short message 24 and one for a player of another world change nothing.
    std::string shortMsg = SCenterDriver::PlayerInfo(Id(0), kLeague, 3);
    shortMsg.pop_back();
    Center(shortMsg);
    Center(SCenterDriver::PlayerInfo(999, kLeague, 3));
    EXPECT_EQ(league.GetPosition(), 2);
    EXPECT_TRUE(Got(0).empty());
}

// Messages 25..39: the bytes from offset 6 behind [134][client sub], sized by the count byte.
TEST_F(PlayerLeagueTest, RepliesAreRepackedByteExactAndBadOnesDropped) {
    const struct {
        uint8_t sub, client;
        size_t head, record;
        uint8_t count;
    } cases[] = {
        {26, 22, 7, 53, 101}, {27, 23, 7, 36, 101}, {28, 26, 5, 35, 9}, {29, 27, 1, 21, 0},
        {29, 27, 1, 21, 3},   {30, 28, 3, 49, 9},   {31, 29, 3, 37, 9}, {32, 30, 3, 55, 9},
        {33, 31, 3, 53, 9},   {34, 32, 3, 38, 9},   {35, 33, 4, 34, 9}, {36, 34, 3, 17, 9},
        {37, 35, 5, 54, 8},   {38, 36, 2, 55, 10},  {39, 37, 6, 43, 8}, {28, 26, 5, 35, 0},
    };
    for (const auto& c : cases) {
        std::string m = SCenterDriver::ToPlayer(c.sub, Id(0));
        for (size_t i = 0; i < c.head + c.count * c.record; ++i) m.push_back(char(i * 7 + c.sub));
        m[6 + c.head - 1] = char(c.count);
        Center(m + "tail");
        auto got = Got(0);
        ASSERT_EQ(got.size(), 1u) << int(c.sub);
        const std::string want = std::string{char(0x86), char(c.client)} + m.substr(6);
        EXPECT_EQ(got[0], want) << int(c.sub);
        if (c.count == 0) {
            EXPECT_EQ(got[0].size(), c.sub == 29 ? 3u : 7u);
        }
        // A count past the end, and a header cut short: dropped.
        Center(m.substr(0, m.size() - 1));
        Center(m.substr(0, 6 + c.head - 1));
        EXPECT_TRUE(Got(0).empty()) << int(c.sub);
    }
    // Past the client buffer (255 core members of 21 bytes) nothing is sent.
    std::string big = SCenterDriver::ToPlayer(29, Id(0)) + char(255) + std::string(255 * 21, 'x');
    Center(big);
    EXPECT_TRUE(Got(0).empty());
    // 25 has no payload.
    Center(SCenterDriver::ToPlayer(25, Id(0)));
    EXPECT_EQ(Got(0), std::vector<std::string>{std::string("\x86\x18", 2)});
}

// Each request in the order of its checks: the society codes shown and the call sent.
TEST_F(PlayerLeagueTest, RequestsRefuseInOrderAndSendOneCall) {
    const uint32_t a = Id(0), b = Id(1), c = Id(2);
    const std::string key = kLeague;
    const struct {
        int who;
        std::string call;
        std::vector<int> codes;
        std::string rpc;  // empty: nothing sent
    } cases[] = {
        {2, "RspApply('Lions', 'hi')", {}, Rpc("CLeagueMgr:RspApply", c, "Lions", "hi")},
        {2, "RspApply('', 'hi')", {9}, ""},
        {2, "RspApply('Lions', '')", {28}, ""},
        {0, "RspApply('Lions', 'hi')", {8}, ""},
        {2, "RspRespond('Lions')", {}, Rpc("CLeagueMgr:RspRespond", c, "Lions")},
        {1, "RspCancelResp()", {47}, ""},
        {0, "RspInvite('x', 'Lions')", {}, Rpc("CLeagueMgr:RspInvite", a, "x", key.c_str())},
        {0, "RspInvite('x', 'Tigers')", {9}, ""},
        {2, "RspInvite('x', 'Lions')", {10}, ""},
        {2, "RspInvite('', 'Lions')", {1}, ""},
        {0, "RspInviteRespond('x')", {1}, ""},
        {2, "RspReplyInvite(1, 'x', 'Lions')", {}, Rpc("CLeagueMgr:RspReplyInvite", c, "Lions", "")},
        {2, "RspReplyInvite(0, 'x', 'Lions')", {}, Rpc("CLeagueMgr:RspReplyInvite", c, "Lions", "x")},
        {1, "RspQuit('bye')", {}, Rpc("CLeagueMgr:RspQuit", b, "bye")},
        {0, "RspQuit('bye')", {48}, ""},
        {1, "RspQuit('')", {30}, ""},
        {0, "RspKick('member1', 5)", {}, Rpc("CLeagueMgr:RspKick", a, "member1", 5)},
        {0, "RspKick('member0', 5)", {1}, ""},
        {1, "RspKick('member0', 5)", {31}, ""},
        {0, "RspPromotMem('member1', 2)", {}, Rpc("CLeagueMgr:RspPromotMem", a, "member1", 2)},
        {1, "RspDemotMem('member0', 2)", {31}, ""},
        {1, "RspTrfLeader('member0', 4)", {31}, ""},
        {0, "RspTrfLeader('member1', 4)", {}, Rpc("CLeagueMgr:RspTrfLeader", a, "member1", 4)},
        {1, "RspResign(0)", {37}, ""},
        {0, "RspResign(0)", {48}, ""},
        {2, "RspResign(0)", {45}, ""},
        {0, "RspApplyLeader()", {1}, ""},
        {0, "RspModPosPower(-1, 3)", {1}, ""},
        {0, "RspModPosPower(4, 3)", {}, Rpc("CLeagueMgr:RspModPosPower", a, 4, uint32_t(3))},
        {0, "RspChgLeagueName('Bears')", {}, Rpc("CLeagueMgr:RspModLgName", a, key.c_str(), "Bears")},
        {0, "RspChgLeagueName('')", {9}, ""},
        {0, "RspChgPosName('a', 'b', 'c', 'd', 'd')", {34}, ""},
        {0, "RspChgPosName('a', 'b', 'c', 'd', 'e')", {},
         Rpc("CLeagueMgr:RspModPosName", a, key.c_str(), "a", "b", "c", "d", "e")},
        {1, "RspChgPosName('a', 'b', 'c', 'd', 'e')", {31}, ""},
        {0, "RspModBulletin('news')", {}, Rpc("CLeagueMgr:RspModBulletin", a, key.c_str(), "news")},
        {1, "RspModBulletin('news')", {31}, ""},
        {0, "RspSetTax(1, 2, 3)", {}, Rpc("CLeagueMgr:RspSetTax", a, 1, 2, 3)},
        {1, "RspSetTax(1, 2, 3)", {1}, ""},
        {0, "RspReplyApplyIn(9, 1, 'x')", {}, Rpc("CLeagueMgr:RspReplyApplyIn", a, uint32_t(1), 9, "x")},
        {1, "RspReplyApplyLand(9, 1, 'x')", {31}, ""},
        {1, "RspCleanAppIn()", {31}, ""},
        {0, "RspSrhMem(0, 1, 2, 1)",
         {},
         Rpc("CLeagueMgr:RspSrhMem", a, "Lions", uint32_t(1), uint32_t(1), 9, 0, 2, 1)},
        {2, "RspSrhCoreMem('Lions')",
         {},
         Rpc("CLeagueMgr:RspSrhMem", c, "Lions", uint32_t(0), uint32_t(1), 9, -1, -1, -1)},
        {0, "RspSrhCourse(3)", {}, Rpc("CLeagueMgr:RspSrhCourse", a, key.c_str(), 9, 3)},
        {1, "RspSrhAppIn(0, 0, 0)", {31}, ""},
        {0, "RspSrhLandApplyPly(1, 7)", {}, Rpc("CLeagueMgr:RspSrhLandAppPly", a, key.c_str(), 7, 1)},
        {0, "RspApplyLand(2, 5)", {46}, ""},
        {2, "RspStoreGold(20000)", {45}, ""},
        {0, "RspStoreGold(9999)", {60}, ""},
        {0, "RspStoreGold(60000)", {1}, ""},  // 600,000 funds: past the coffers' limit
        {0, "RspStoreGold(40000)", {21}, ""},
        {0, "RspBuild(6)", {1}, ""},
        {1, "RspBuild(1)", {31}, ""},
        {0, "RspCancelDiscussSkill()", {}, Rpc("CLeagueMgr:RspCalDisSkill", a)},
        {1, "RspCancelDiscussSkill()", {31}, ""},
        {0, "RspExchange()", {66}, ""},
        {0, "RspReceiveExchgItem()", {67}, ""},
        {1, "RspWarLimit(1, 0, 1)", {31}, ""},
        {0, "RspWarLimit(4, 0, 1)", {1}, ""},
        {0, "RspWarLimit(2, 10, 30)", {}, Rpc("CLeagueMgr:RspWarLimit", a, 2, 10, 30)},
        {0, "RspWarLimit(5, 10, 30)", {}, ""},
        {0, "RspSrhWarLgSignup(2)", {}, Rpc("CLeagueMgr:RspSrhWarSign", a, 8, 2)},
        {0, "RspToLgMap('Lions')", {}, Rpc("CLeagueMgr:RspToLgMap", a, "Lions", 0, uint32_t(1))},
        {2, "RspToSelfLgMap(1)", {45}, ""},
        {0, "ModLgMoney(-5)", {}, Rpc("CLeagueMgr:ModLgUnaryAttr", key.c_str(), 2, -5)},
        {2, "ModLgMoney(-5)", {}, ""},
        {0, "ModMaintainStatistic(7)", {}, Rpc("CLeagueMgr:ModStatistic", a, 1, 7)},
        {0, "ChgWarFlagenState(2)", {}, Rpc("CLeagueMgr:SetLgUnaryAttr", key.c_str(), 21, 2)},
    };
    // Coffers of level 5 (a limit of 500,000 in the sample); 30,000 gold in the first's purse.
    Center(SCenterDriver::Attrs(kC2WSyncInfoUnary, kLeague, {{league_unary_coffers_level, 5}}));
    m_Members[0]->GetItemList().SetRoomMoney(room_itembox, 30000);
    for (int who : {0, 1, 2}) Codes(who);  // the members are told the change
    for (const auto& row : cases) {
        Me(row.who);
        Call("Me:GetLeague():" + row.call);
        EXPECT_EQ(Codes(row.who), row.codes) << row.call;
        const auto calls = CenterCalls();
        if (row.rpc.empty()) {
            EXPECT_TRUE(calls.empty()) << row.call;
        } else {
            ASSERT_EQ(calls.size(), 1u) << row.call;
            EXPECT_EQ(calls[0], row.rpc) << row.call;
        }
    }
}

TEST_F(PlayerLeagueTest, RateChecksAndTheirOrder) {
    Me(2);
    // Founding with the league window closed gives 1 before the rate check.
    Call("Me:GetLeague():RspCrt('Wolves', 'ours')");
    ASSERT_TRUE(SGetScriptEnv()->DoString("Me:GetLeague():RspApply('Lions', 'hi')"));
    EXPECT_EQ(Codes(2), (std::vector<int>{1})) << "the window; the apply passes the rate check";
    EXPECT_EQ(CenterCalls().size(), 1u);
    // A second operation within 200 ms gets 2; a search in the same window passes.
    ASSERT_TRUE(SGetScriptEnv()->DoString("Me:GetLeague():RspApply('Lions', 'hi')"));
    ASSERT_TRUE(SGetScriptEnv()->DoString("Me:GetLeague():RspSrhCoreMem('Lions')"));
    EXPECT_EQ(Codes(2), (std::vector<int>{2}));
    EXPECT_EQ(CenterCalls().size(), 1u);
    // The same declaration: 96 and no base event.
    Me(0);
    Center(SCenterDriver::Head(kC2WSyncInfoDeclaration, kLeague) + "Ours");
    Got(0);
    Call("Me:GetLeague():RspModDeclaration('Ours')");
    EXPECT_EQ(Codes(0), (std::vector<int>{96}));
    const auto told = ToClient(m_Members[0], &m_Links[0]);
    EXPECT_TRUE(told.empty());
    // Accepted, then refused by the rate check: base event 9 then code 2.
    Call("Me:GetLeague():RspModDeclaration('New')");
    ASSERT_TRUE(SGetScriptEnv()->DoString("Me:GetLeague():RspModDeclaration('Newer')"));
    const auto refused = ToClient(m_Members[0], &m_Links[0]);
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(refused[0], ClientCall("LgNtyBaseEvent", 9, 0));
    EXPECT_EQ(refused[1].substr(0, 4), std::string("\x7e\x00\x0b\x02", 4));
    EXPECT_EQ(CenterCalls(), std::vector<std::string>{Rpc("CLeagueMgr:RspModDeclaration", Id(0), kLeague, "New")});
}

// A land actor's application through the league mirror: the land id goes first, in area 0.
TEST_F(PlayerLeagueTest, RequireLandSendsTheLandIdInAreaZero) {
    m_Mirror->RequireLand(nullptr, 7);
    EXPECT_TRUE(CenterCalls().empty());
    std::this_thread::sleep_for(std::chrono::milliseconds(205));
    m_Mirror->RequireLand(m_Members[1], 7);
    EXPECT_EQ(Codes(1), (std::vector<int>{46})) << "below the land contribution";
    EXPECT_TRUE(CenterCalls().empty());
    League(1).SetAllContribute(500);
    std::this_thread::sleep_for(std::chrono::milliseconds(205));
    m_Mirror->RequireLand(m_Members[1], 7);
    EXPECT_TRUE(Codes(1).empty());
    EXPECT_EQ(CenterCalls(), std::vector<std::string>{Rpc("CLeagueMgr:RspApplyLand", Id(1), uint32_t(7), 0)});
}

TEST_F(PlayerLeagueTest, BaseEventsAndMemberValuesFromTheCenter) {
    const struct {
        int32_t contribution, left;
    } halves[] = {{7, 3}, {-7, -3}};
    for (const auto& h : halves) {
        Center(SCenterDriver::PlayerInfo(Id(1), kLeague, 4));
        League(1).SetContribute(h.contribution);
        ToClient(m_Members[1], &m_Links[1]);
        ASSERT_TRUE(CenterCall("LeagueMgr:NtyBaseEvent", Id(1), 7, 0));
        EXPECT_EQ(League(1).GetCurContribute(), h.left);
        EXPECT_EQ(League(1).GetLeagueObj(), nullptr);
        EXPECT_EQ(League(1).GetPosition(), -1);
        EXPECT_FALSE(m_Mirror->HaveMemb(m_Members[1]->GetIndex()));
    }
    ASSERT_TRUE(CenterCall("LeagueMgr:SyncAttr", Id(0), 2, 1));
    ASSERT_TRUE(CenterCall("LeagueMgr:SyncAttr", Id(0), 3, 9));
    EXPECT_EQ(League(0).GetLandArea(), 1);
    EXPECT_EQ(League(0).GetSyncAttr(3), 0);
    ASSERT_TRUE(CenterCall("LeagueMgr:NtyBaseEvent", Id(0), 2, 3));
    EXPECT_EQ(League(0).GetPosition(), 3);
    const auto told = ToClient(m_Members[0], &m_Links[0]);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0], ClientCall("LgSyncA", 2, 1));
    EXPECT_EQ(told[1], ClientCall("LgNtyBaseEvent", 2, 3));
    // Refunded contribution of kind 0 only.
    League(0).SetContribute(10);
    ASSERT_TRUE(CenterCall("LeagueMgr:RevertPlyContrib", Id(0), 5, 0));
    ASSERT_TRUE(CenterCall("LeagueMgr:RevertPlyContrib", Id(0), 5, 1));
    EXPECT_EQ(League(0).GetCurContribute(), 15);
}

TEST_F(PlayerLeagueTest, StoringGoldGivesContributionPerThousand) {
    SLeagueCfg* cfg = SGetLeagueCfg();
    ASSERT_NE(cfg, nullptr);
    const std::string sample = zortest::ReadFile(zortest::SourcePath("sample/settings/task/leaguecfg.ini"));
    std::string text = sample;
    text.replace(text.find("league_gold_min_convert_num=10000"), 33, "league_gold_min_convert_num=900");
    text.replace(text.find("league_gold_convert_conb_num=1\r"), 31, "league_gold_convert_conb_num=5\r");
    ASSERT_TRUE(cfg->ReloadMem(text.c_str(), nullptr));
    const struct {
        int32_t amount, gained;
    } cases[] = {{1999, 5}, {999, 0}};
    for (const auto& c : cases) {
        const int32_t before = League(0).GetCurContribute(), money = m_Members[0]->GetMoneyInBox();
        Call("Me:GetLeague():RspStoreGold(" + std::to_string(c.amount) + ")");
        EXPECT_EQ(League(0).GetCurContribute() - before, c.gained) << c.amount;
        EXPECT_EQ(money - m_Members[0]->GetMoneyInBox(), c.amount);
        EXPECT_EQ(CenterCalls(),
                  std::vector<std::string>{Rpc("CLeagueMgr:RspStoreGold", Id(0), c.amount,
                                               LeagueId(m_Members[0]), m_Members[0]->GetName())});
    }
    ASSERT_TRUE(cfg->ReloadMem(sample.c_str(), nullptr));
}

// The center's refund of a gold store it refused (type 2) takes back the contribution the store
// gave; the other refunds give the money alone.
TEST_F(PlayerLeagueTest, ARefusedGoldStoreTakesItsContributionBack) {
    const struct {
        int32_t type, kept;  // contribution the store leaves after the refund
    } cases[] = {{2, 0}, {0, 12}, {1, 12}, {3, 12}};
    for (const auto& c : cases) {
        const int32_t current = League(0).GetCurContribute(), total = League(0).GetAllContribute();
        const int32_t money = m_Members[0]->GetMoneyInBox();
        Call("Me:GetLeague():RspStoreGold(12500)");
        ASSERT_EQ(League(0).GetCurContribute(), current + 12) << c.type;
        ASSERT_TRUE(CenterCall("LeagueMgr:RevertPlyGold", Id(0), 12500, c.type));
        EXPECT_EQ(m_Members[0]->GetMoneyInBox(), money) << c.type;
        EXPECT_EQ(League(0).GetCurContribute(), current + c.kept) << c.type;
        EXPECT_EQ(League(0).GetAllContribute(), total + c.kept) << c.type;
    }
}

// The center unregisters the league while members play here: every member's link ends before the
// mirror goes back to the pool, so none keeps it when another league takes the slot.
TEST_F(PlayerLeagueTest, UnregistrationEndsTheLinksOfTheMembersHere) {
    Center(SCenterDriver::UnReg(kLeague));
    for (int i : {0, 1}) {
        EXPECT_EQ(League(i).GetLeagueObj(), nullptr) << i;
        EXPECT_STREQ(League(i).GetLeagueUUID(), "") << i;
        EXPECT_EQ(League(i).GetPosition(), -1) << i;
        EXPECT_STREQ(League(i).GetLeagueName(), "") << i;
    }
    const char* next = "league-0002";
    Center(SCenterDriver::Reg(next, &m_Block));
    Center(SCenterDriver::AllHead(next, 2));
    SLeagueObj* mirror = m_Mgr->FindLeague(next);
    ASSERT_NE(mirror, nullptr);
    Center(SCenterDriver::PlayerInfo(Id(2), next, 4));
    ASSERT_EQ(League(2).GetLeagueObj(), mirror);
    for (int i : {0, 1}) EXPECT_NE(League(i).GetLeagueObj(), mirror) << i;
    // The former members leave the world; the new league keeps its member.
    for (int i : {0, 1}) m_Members[i]->DettachWorld();
    EXPECT_TRUE(mirror->HaveMemb(m_Members[2]->GetIndex()));
    EXPECT_EQ(mirror->GetMembCnt(), 1);
}

TEST_F(PlayerLeagueTest, BuildingRules) {
    // No building under way (-1) passes.
    Center(SCenterDriver::Attrs(kC2WSyncInfoUnary, kLeague,
                                {{league_unary_cur_build, -1}, {league_unary_gold, 900000000},
                                 {league_unary_popularity, 100000}, {league_unary_prosperity, 100000}}));
    Call("Me:GetLeague():RspBuild(1)");
    EXPECT_TRUE(Codes(0).empty());
    EXPECT_EQ(CenterCalls(), std::vector<std::string>{Rpc("CLeagueMgr:RspBuild", Id(0), 1)});
    // Building 0 under way.
    Center(SCenterDriver::Attrs(kC2WSyncInfoUnary, kLeague, {{league_unary_cur_build, 0}}));
    Call("Me:GetLeague():RspBuild(1)");
    EXPECT_EQ(Codes(0), std::vector<int>{38});
    // House level 4 in a level-2 league: 41.
    Center(SCenterDriver::Attrs(kC2WSyncInfoUnary, kLeague,
                                {{league_unary_cur_build, -1}, {league_unary_level, 2}, {league_unary_house_level, 4}}));
    EXPECT_EQ(League(0).ChkBuild(3), 41);
    Call("Me:GetLeague():RspBuild(3)");
    EXPECT_EQ(Codes(0), std::vector<int>{41});
    EXPECT_TRUE(CenterCalls().empty());
}

// A member loaded in full (whose bag takes items and whose database answers come back), at
// position 4 in "Lions", as "Me" of the scripts; the sample's gate is loaded.
class MemberTest : public PlayerLeagueTest {
protected:
    void SetUp() override {
        PlayerLeagueTest::SetUp();
        if (HasFatalFailure()) return;
        me = Loaded();
        ASSERT_NE(me, nullptr);
        Center(SCenterDriver::PlayerInfo(me->GetID(), kLeague, 4));
        IScriptEnv* env = SGetScriptEnv();
        ASSERT_TRUE(env->PushVal(SSCRIPTOBJARG{me, "SPlayer"}) && env->SetGlobal("Me"));
        ASSERT_TRUE(
            env->DoString(zortest::ReadFile(zortest::SourcePath("sample/scripts/c2srpc.lua")).c_str()));
        ToClient(me);
        ToCenter();
    }
    // A request of the member's client after its rate window has passed.
    void Gate(const std::string& name, const std::vector<int>& values) {
        std::this_thread::sleep_for(std::chrono::milliseconds(205));
        ASSERT_TRUE(zortest::SGateCall(me->GetIndex(), name, values)) << name;
    }
    std::vector<int> MyCodes() {
        std::vector<int> out;
        for (const std::string& m : ToClient(me))
            if (m.size() >= 4 && uint8_t(m[0]) == 126 && m[1] == 0 && m[2] == 11)
                out.push_back(uint8_t(m[3]));
        return out;
    }

    SPlayer* me = nullptr;
};

// Prayers that always draw item 0, the sample's token, for the member with 100 contribution and
// three draws; the sample's settings come back after.
class PrayerTest : public MemberTest {
protected:
    void SetUp() override {
        MemberTest::SetUp();
        if (HasFatalFailure()) return;
        std::string text = m_Sample;
        for (const char* w : {"pray_item_weight1=25", "pray_item_weight2=20", "pray_item_weight3=10",
                              "pray_item_weight4=5"})
            text.replace(text.find(w), std::strlen(w), std::string(w, 17) + "=0");
        text.replace(text.find("pray_item_weight0=40"), 20, "pray_item_weight0=10");
        text.replace(text.find("pray_item0=1,3,20,1"), 19, "pray_item0=1,1,1,1");
        ASSERT_TRUE(SGetLeagueCfg()->ReloadMem(text.c_str(), nullptr));
        me->GetLeague().SetContribute(100);
        ASSERT_TRUE(CenterCall("LeagueMgr:SyncAttr", me->GetID(), 0, 3));
    }
    void TearDown() override {
        EXPECT_TRUE(SGetLeagueCfg()->ReloadMem(m_Sample.c_str(), nullptr));
        MemberTest::TearDown();
    }

    const std::string m_Sample = zortest::ReadFile(zortest::SourcePath("sample/settings/task/leaguecfg.ini"));
};

TEST_F(PrayerTest, DrawAndCollection) {
    SPlayerLeague& league = me->GetLeague();
    const auto codes = [&](const std::vector<std::string>& told) {
        std::vector<int> out;
        for (const std::string& m : told)
            if (m.size() >= 4 && uint8_t(m[0]) == 126 && m[1] == 0 && m[2] == 11) out.push_back(uint8_t(m[3]));
        return out;
    };
    for (int draw = 0; draw < 2; ++draw) {
        ToClient(me);
        ToCenter();
        Call("Me:GetLeague():RspExchange()");
        EXPECT_EQ(league.GetExchangeItem(), 0);
        EXPECT_EQ(CenterCalls(), std::vector<std::string>{
                                     Rpc("CLeagueMgr:ChgSyncAttr", me->GetID(), 0, 2 - draw, uint32_t(0))});
        const auto told = ToClient(me);
        EXPECT_NE(std::find(told.begin(), told.end(), ClientCall("LgSyncA", 0, 2 - draw)), told.end());
        EXPECT_NE(std::find(told.begin(), told.end(), ClientCall("ExchgItemSuc", 0, 2 - draw)), told.end());
        if (draw == 0) {
            // A second draw while one is held: 68.
            Call("Me:GetLeague():RspExchange()");
            EXPECT_EQ(codes(ToClient(me)), std::vector<int>{68});
            // Collected into the bag.
            const size_t items = me->GetItemList().GetItems().size();
            Call("Me:GetLeague():RspReceiveExchgItem()");
            const auto collected = ToClient(me);
            EXPECT_TRUE(codes(collected).empty());
            EXPECT_NE(std::find(collected.begin(), collected.end(), ClientCall("ExchgItemSuc", -1, 2)),
                      collected.end());
            EXPECT_EQ(me->GetItemList().GetItems().size(), items + 1);
            EXPECT_EQ(league.GetExchangeItem(), -1);
        }
    }
    EXPECT_EQ(league.GetCurContribute(), 80);
    // Leaving the league mails the item still held.
    ToCenter();
    ASSERT_TRUE(CenterCall("LeagueMgr:NtyBaseEvent", me->GetID(), 12, 0));
    EXPECT_EQ(league.GetExchangeItem(), -1);
    EXPECT_EQ(league.GetLeagueObj(), nullptr);
    EXPECT_FALSE(ToCenter().empty()) << "the mail of the held item";
}

TEST_F(PrayerTest, AFullBagMailsTheItem) {
    while (me->GetItemList().GetRoomSize(room_itembox, item_roomsize_emptysize) > 0)
        ASSERT_TRUE(me->SysAddItem(0, 12, 1, 1, 1, 2, 37, 0, 0, 0, 0, -1, -1, -1));
    const size_t items = me->GetItemList().GetItems().size();
    Call("Me:GetLeague():RspExchange()");
    ASSERT_EQ(me->GetLeague().GetExchangeItem(), 0);
    ToCenter();
    ToClient(me);
    Call("Me:GetLeague():RspReceiveExchgItem()");
    const auto told = ToClient(me);
    EXPECT_NE(std::find(told.begin(), told.end(), ClientCall("ExchgItemSuc", -1, 2)), told.end());
    EXPECT_EQ(me->GetLeague().GetExchangeItem(), -1);
    EXPECT_EQ(me->GetItemList().GetItems().size(), items);
    const auto sent = ToCenter();
    EXPECT_NE(std::find_if(sent.begin(), sent.end(),
                           [&](const std::string& m) { return m.find(me->GetRoleName()) != std::string::npos; }),
              sent.end())
        << "the mail to the player";
}

// Item-bill currency stored through the member's gate: the agent's payment answered by the
// database; contribution, the center's call and no refusal only when it was paid.
TEST_F(MemberTest, StoringPremiumCurrencyCreditsOnlyWhenPaid) {
    me->SetSyncAttr(kSyncIB, 1000, 0);
    me->GetShrData()->ChgCenterShrIData(player_shrc_acc_id, int32_t(kAccount));
    const struct {
        int32_t retCode;
        bool paid;
    } cases[] = {{1, true}, {2, false}, {0, false}};
    for (const auto& c : cases) {
        const int32_t before = me->GetLeague().GetCurContribute();
        m_Proc.calls.clear();
        Gate("LgStoreIB", {10});
        ASSERT_FALSE(m_Proc.calls.empty()) << c.retCode;
        ASSERT_EQ(m_Proc.calls.back().rfind("IBPay(", 0), 0u) << m_Proc.calls.back();
        EXPECT_TRUE(CenterCalls().empty()) << "nothing before the payment's answer";
        EXPECT_EQ(me->GetLeague().GetCurContribute(), before);
        playertest::SFakeResult answer;
        answer.retCode = c.retCode;
        answer.context = m_Proc.contexts.back();
        me->ProcessDBRet(&answer);
        EXPECT_EQ(me->GetLeague().GetCurContribute() - before, c.paid ? 10 : 0) << c.retCode;
        EXPECT_EQ(MyCodes(), c.paid ? std::vector<int>{} : std::vector<int>{21}) << c.retCode;
        const auto calls = CenterCalls();
        if (c.paid)
            EXPECT_EQ(calls, std::vector<std::string>{Rpc("CLeagueMgr:RspStoreIB", me->GetID(), 10,
                                                          LeagueId(me), me->GetName(), kAccount)});
        else
            EXPECT_TRUE(calls.empty()) << c.retCode;
    }
}

// A premium store the center gave back to the account: the member's balance is asked for again
// and the contribution the store gave (one per unit in the sample) is taken back.
TEST_F(MemberTest, APremiumStoreGivenBackTakesItsContributionBack) {
    me->GetLeague().SetContribute(25);
    m_Proc.calls.clear();
    ASSERT_TRUE(CenterCall("LeagueMgr:RevertPlyIB", me->GetID(), 10));
    EXPECT_EQ(me->GetLeague().GetCurContribute(), 15);
    ASSERT_EQ(m_Proc.calls.size(), 1u);
    EXPECT_EQ(m_Proc.calls[0].rfind("GetAccBalance(", 0), 0u) << m_Proc.calls[0];
    ASSERT_TRUE(CenterCall("LeagueMgr:RevertPlyIB", me->GetID() + 1000, 10));
    EXPECT_EQ(me->GetLeague().GetCurContribute(), 15) << "another player's give-back";
}

// A store that would carry the league's funds (as the center last told this world) past its
// coffers' limit (100,000 at level 1 and 500,000 at level 5 in the sample) is refused with code 1
// before the gold or the premium currency is taken, and the center is not asked; one that fills
// them to the limit goes on. The sample converts 1,000 gold into 10,000 funds and one premium
// unit into 10.
TEST_F(MemberTest, AStoreThatWouldOverflowTheFundsIsRefusedBeforeAnythingIsTaken) {
    me->SetSyncAttr(kSyncIB, 1000, 0);
    me->GetShrData()->ChgCenterShrIData(player_shrc_acc_id, int32_t(kAccount));
    ASSERT_TRUE(me->GMEarn(1000000));
    const struct {
        const char* gate;
        int32_t amount, coffers, funds;
        bool refused;
    } cases[] = {
        {"LgStoreGold", 10000, 1, 1, true},        // 100,000 more: one past the limit
        {"LgStoreGold", 10000, 1, 0, false},       // to the limit
        {"LgStoreGold", 10000, 5, 400000, false},  // a higher level holds more
        {"LgStoreGold", 10000, 1, INT32_MAX, true},
        {"LgStoreIB", 10, 1, 100000 - 99, true},  // 100 more
        {"LgStoreIB", 10, 1, 100000 - 100, false},
    };
    for (const auto& c : cases) {
        Center(SCenterDriver::Attrs(kC2WSyncInfoUnary, kLeague,
                                    {{league_unary_coffers_level, c.coffers}, {league_unary_gold, c.funds}}));
        const int32_t money = me->GetMoneyInBox();
        const std::string gold = std::string(c.gate) == "LgStoreGold" ? "gold" : "premium";
        m_Proc.calls.clear();
        ToClient(me);
        Gate(c.gate, {c.amount});
        if (c.refused) {
            EXPECT_EQ(MyCodes(), std::vector<int>{1}) << gold << " " << c.funds;
            EXPECT_EQ(me->GetMoneyInBox(), money) << gold << " " << c.funds;
            EXPECT_TRUE(m_Proc.calls.empty()) << "no payment: " << gold << " " << c.funds;
            EXPECT_TRUE(CenterCalls().empty()) << gold << " " << c.funds;
        } else if (gold == "gold") {
            EXPECT_EQ(money - me->GetMoneyInBox(), c.amount);
            EXPECT_EQ(CenterCalls(), std::vector<std::string>{Rpc("CLeagueMgr:RspStoreGold", me->GetID(),
                                                                  c.amount, LeagueId(me), me->GetName())});
        } else {
            // Paid: the store goes to the center.
            ASSERT_FALSE(m_Proc.calls.empty());
            ASSERT_EQ(m_Proc.calls.back().rfind("IBPay(", 0), 0u) << m_Proc.calls.back();
            playertest::SFakeResult answer;
            answer.retCode = 1;
            answer.context = m_Proc.contexts.back();
            me->ProcessDBRet(&answer);
            EXPECT_EQ(CenterCalls(),
                      std::vector<std::string>{Rpc("CLeagueMgr:RspStoreIB", me->GetID(), c.amount,
                                                   LeagueId(me), me->GetName(), kAccount)});
        }
    }
}

// The war award of a script from task reward table 1 (both rows an item): the item is added and
// its game-event row 194 written.
TEST_F(MemberTest, TheWarAwardIsAddedAndLogged) {
    SItemCfg* items = SGetItemCfg();
    ASSERT_NE(items, nullptr);
    const int32_t logLv = items->GetInt(kItemCommonVar, kItemLogLvMinKey);
    items->SetInt(kItemCommonVar, kItemLogLvMinKey, 0);
    const size_t held = me->GetItemList().GetItems().size();
    m_Log.calls.clear();
    ASSERT_TRUE(SGetScriptEnv()->DoString("Me:GetLeague():WarAwardItem(1, 1)"));
    EXPECT_EQ(me->GetItemList().GetItems().size(), held + 1);
    EXPECT_EQ(std::count_if(m_Log.calls.begin(), m_Log.calls.end(),
                            [](const std::string& c) { return c.rfind("WriteLog(194,", 0) == 0; }),
              1)
        << (m_Log.calls.empty() ? "" : m_Log.calls.back());
    // A table that does not exist gives nothing.
    ASSERT_TRUE(SGetScriptEnv()->DoString("Me:GetLeague():WarAwardItem(2, 1)"));
    EXPECT_EQ(me->GetItemList().GetItems().size(), held + 1);
    items->SetInt(kItemCommonVar, kItemLogLvMinKey, logLv);
}

// The member's own transfers through the sample's gate. The arena (360) enters at its point 2
// from level 30; the land maps go through the league; the free transfer costs one use of a
// free-move item (the red potions' category here). A porter (template 15, a copy of the elder)
// is a transfer actor whose automatic path leads to (4000, 4000) of the arena.
class TransTest : public MemberTest {
protected:
    static constexpr uint32_t kArena = 360, kKeep = 2, kCedar = 146, kPorter = 15;
    static constexpr int32_t kPotionCate = 6;
    void SetUp() override {
        AddTemplateCells(kArena, {{"map_def_enterpos", "2"}, {"map_rec_lvmin", "30"}});
        const std::string npcs = "./settings/npc/npctemplate.txt";
        ASSERT_TRUE(zortest::GrowIdTable(npcs, "14", kPorter));
        ASSERT_TRUE(zortest::SetTabCells(npcs, std::to_string(kPorter),
                                         {{"npcta_function", "8"}, {"npcta_npc_autopath", "360,4000,4000,0"}}));
        MemberTest::SetUp();
        if (HasFatalFailure()) return;
        Center(SCenterDriver::Attrs(kC2WSyncInfoUnary, kLeague, {{league_unary_state, 1}}));
        me->GetNpc()->SetLevel(40);
        SItemCfg* items = SGetItemCfg();
        ASSERT_NE(items, nullptr);
        m_Cate = items->GetInt(kItemCommonVar, kItemFreeMoveCate);
        items->SetInt(kItemCommonVar, kItemFreeMoveCate, kPotionCate);
        ToClient(me);
    }
    void TearDown() override {
        if (SItemCfg* items = SGetItemCfg()) items->SetInt(kItemCommonVar, kItemFreeMoveCate, m_Cate);
        MemberTest::TearDown();
    }
    int32_t Potions() { return me->CountItemInBox(1, 1, 1, 1); }
    // The text the player is shown for a player string.
    std::vector<std::string> Banner(int32_t id) {
        ToClient(me);
        me->ShowBanner(SGetStringRes()->PlayerResStringID(id), 2000, 0, "", "", "", "", 1, 1, 0, 0);
        return ToClient(me);
    }

    int32_t m_Cate = 0;
};

TEST_F(TransTest, ThroughATransferToTheArenaOrTheLeagueLand) {
    const struct {
        uint32_t cards;  // value-card functions
        uint32_t map;
        int32_t level;
        std::string rpc;   // the center's call, empty for none
        bool entered;      // the arena's point 2 is the destination
        int32_t bannerId;  // a player string shown, 0 for none
    } cases[] = {
        {0, kCedar, 40, "", false, 0},  // no transfer actor and no card
        {1, kCedar, 40, "", false, 0},  // the land needs card 32 too
        {33, kCedar, 40, Rpc("CLeagueMgr:RspToLgMap", me->GetID(), "Lions", 0, uint32_t(1)), false, 0},
        {33, 432, 40, Rpc("CLeagueMgr:RspToLgMap", me->GetID(), "Lions", 1, uint32_t(1)), false, 0},
        {33, kKeep, 40, "", false, 0},                   // an instance that is no land
        {1, playertest::kChannelMap, 40, "", false, 0},  // the map he stands on
        {1, kArena, 20, "", false, 34},                  // below the arena's level
        {1, kArena, 40, "", true, 0},
    };
    for (const auto& c : cases) {
        me->EnableVCardFunc(~0u, 0);
        me->EnableVCardFunc(c.cards, 1);
        me->GetNpc()->SetLevel(c.level);
        ToClient(me);
        ToCenter();
        Gate("ReqTrans", {int(c.map)});
        const auto told = ToClient(me);
        const auto calls = CenterCalls();
        if (c.rpc.empty())
            EXPECT_TRUE(calls.empty()) << c.map << " " << c.cards;
        else
            EXPECT_EQ(calls, std::vector<std::string>{c.rpc}) << c.map;
        const SWorldPos& to = me->GetChgToPos();
        EXPECT_EQ(to.mapTemplateId == kArena && to.x == 8000 && to.y == 8000, c.entered)
            << c.map << " " << c.level;
        if (c.bannerId != 0) {
            const auto banner = Banner(c.bannerId);
            ASSERT_EQ(banner.size(), 1u);
            EXPECT_NE(std::find(told.begin(), told.end(), banner[0]), told.end()) << c.map;
        }
    }
    // A transfer actor by him stands for the first card.
    me->EnableVCardFunc(~0u, 0);
    me->EnableVCardFunc(32, 1);
    ASSERT_NE(SGetNpcSet()->CreateMapNpc(playertest::kChannelMap, kPorter, 1, 300, 300, 0), nullptr);
    ToCenter();
    Gate("ReqTrans", {int(kCedar)});
    EXPECT_EQ(CenterCalls(),
              std::vector<std::string>{Rpc("CLeagueMgr:RspToLgMap", me->GetID(), "Lions", 0, uint32_t(1))});
    // Without a league: society code 45 for the land.
    ASSERT_TRUE(CenterCall("LeagueMgr:NtyBaseEvent", me->GetID(), 7, 0));
    me->EnableVCardFunc(33, 1);
    ToClient(me);
    ToCenter();
    Gate("ReqTrans", {int(kCedar)});
    EXPECT_EQ(MyCodes(), std::vector<int>{45});
    EXPECT_TRUE(CenterCalls().empty());
}

TEST_F(TransTest, AFreeTransferCostsOneUseAndKeepsItsChecks) {
    ASSERT_TRUE(me->SysAddItem(1, 1, 1, 1, 5, 2, 37, 0, 0, 0, 0, -1, -1, -1));
    ASSERT_EQ(Potions(), 5);
    const struct {
        std::vector<int> args;  // kind, a, b
        int32_t level;
        int32_t used;  // potions spent
        std::string rpc;
        SWorldPos to;  // the change-to position afterwards (map 0: unchanged)
        int32_t bannerId;
    } cases[] = {
        {{3, int(kArena), 1}, 40, 0, "", {}, 0},   // no such kind
        {{2, int(kKeep), 1}, 40, 0, "", {}, 55},   // an instance map
        {{2, int(kArena), 1}, 20, 0, "", {}, 34},  // below the arena's level
        {{1, 9999, 0}, 40, 0, "", {}, 0},          // no actor template to go to
        {{2, int(kArena), 1}, 40, 1, "", {kArena, 0, 2000, 2000, 0}, 0},
        {{1, int(kPorter), 0}, 40, 1, "", {kArena, 0, 4000, 4000, 0}, 0},  // to the porter's path
        {{2, int(kCedar), 1},
         40,
         1,
         Rpc("CLeagueMgr:RspToLgMap", me->GetID(), "Lions", 0, uint32_t(1)),
         {},
         0},
    };
    for (const auto& c : cases) {
        me->EndScheduleTrans();  // a transfer handed to another world ends there
        me->GetNpc()->SetLevel(c.level);
        const int32_t before = Potions();
        const SWorldPos was = me->GetChgToPos();
        ToClient(me);
        ToCenter();
        Gate("ReqFreeTrans", c.args);
        const auto told = ToClient(me);
        EXPECT_EQ(before - Potions(), c.used) << c.args[0] << " " << c.args[1];
        const auto calls = CenterCalls();
        if (c.rpc.empty())
            EXPECT_TRUE(calls.empty()) << c.args[1];
        else
            EXPECT_EQ(calls, std::vector<std::string>{c.rpc}) << c.args[1];
        const SWorldPos& to = me->GetChgToPos();
        const SWorldPos& want = c.to.mapTemplateId != 0 ? c.to : was;
        EXPECT_TRUE(to.mapTemplateId == want.mapTemplateId && to.x == want.x && to.y == want.y)
            << c.args[1] << ": " << to.mapTemplateId << " " << to.x;
        if (c.bannerId != 0) {
            const auto banner = Banner(c.bannerId);
            ASSERT_EQ(banner.size(), 1u);
            EXPECT_NE(std::find(told.begin(), told.end(), banner[0]), told.end()) << c.args[1];
        }
    }
    // On his own map the body jumps to the point; without the item nothing happens.
    Gate("ReqFreeTrans", {2, int(playertest::kChannelMap), 2});
    EXPECT_EQ(me->GetNpc()->GetPos().x, 12000);
    EXPECT_EQ(me->GetNpc()->GetPos().y, 6000);
    for (int i = 0; i < 5 && Potions() > 0; ++i) Gate("ReqFreeTrans", {2, int(playertest::kChannelMap), 1});
    ASSERT_EQ(Potions(), 0);
    Gate("ReqFreeTrans", {2, int(playertest::kChannelMap), 2});
    EXPECT_EQ(me->GetNpc()->GetPos().x, 6000) << "the last potion's jump";
}

TEST_F(PlayerLeagueTest, LeagueListSearchAnswer) {
    const struct {
        int32_t ret;
        size_t rows, size;
    } cases[] = {{3, 0, 6}, {2, 2, 6 + 2 * 298}, {-1, 1, 0}};
    for (const auto& c : cases) {
        playertest::SFakeResult result;
        result.retCode = c.ret;
        for (size_t r = 0; r < c.rows; ++r)
            result.rows.push_back({"Lions", "Leo", "3", "1", "12", "Ours", "700"});
        result.context = std::string{char(kDbId), char(kDbSrhLgLs)};
        const uint32_t id = Id(0), start = 12;
        result.context.append(reinterpret_cast<const char*>(&id), 4);
        result.context.append(reinterpret_cast<const char*>(&start), 4);
        result.context.push_back(char(1));
        m_Mgr->ProcessDbRet(&result);
        const auto got = Got(0);
        if (c.size == 0) {
            EXPECT_TRUE(got.empty());
            continue;
        }
        ASSERT_EQ(got.size(), 1u);
        ASSERT_EQ(got[0].size(), c.size);
        const std::string head{char(0x86), 25, char(c.ret), 12, 1, char(c.rows)};
        EXPECT_EQ(got[0].substr(0, 6), head);
        if (c.rows > 0) {
            SByteReader in(reinterpret_cast<const uint8_t*>(got[0].data()) + 6, 298);
            EXPECT_EQ(in.TextAt(0, 17), "Lions");
            EXPECT_EQ(in.TextAt(17, 17), "Leo");
            EXPECT_EQ(in.At<int16_t>(34), 3);
            EXPECT_EQ(in.At<int16_t>(36), 12);
            EXPECT_EQ(in.At<int32_t>(38), 700);
            EXPECT_EQ(in.TextAt(42, 256), "Ours");
        }
    }
}

}  // namespace

namespace {

using namespace leaguetest;

// The land map arranger through its callers: the house rows of the database through the league
// module's answer, and the map's destruction of an owner's land.
class LeagueLandTest : public PlayerLeagueTest {
protected:
    SMap* Map() const { return g_Maps.Get(m_MapIdx); }
    int32_t LiveActors() {
        int32_t n = 0;
        Map()->RestartIterNpc();
        while (SNpc* npc = Map()->IterNpc(nullptr)) n += npc->IsAlive() && !npc->IsDestroyPending() ? 1 : 0;
        return n;
    }
};

TEST_F(LeagueLandTest, ARowWithoutItsSpotPlacesNoHouse) {
    Map()->SetOwnLeague(m_Mirror);
    const int32_t before = LiveActors();
    playertest::SFakeResult result;
    std::vector<std::string> row(17, "0");
    row[0] = "house-1";
    row[1] = "owner-1";
    row[3] = "11";
    row[16] = "7";  // no "l7" on the channel map
    result.rows.push_back(row);
    result.context = std::string{char(kDbId), char(kDbLoadMembNpcs)};
    result.context.append(kLeague);
    result.context.resize(kDbCtxMapAt, '\0');
    const uint32_t tpl = SGetMapSet()->FindMap(1, 0) != nullptr ? 1 : 0, inst = 0;
    result.context.append(reinterpret_cast<const char*>(&tpl), 4);
    result.context.append(reinterpret_cast<const char*>(&inst), 4);
    m_Mgr->ProcessDbRet(&result);
    EXPECT_EQ(LiveActors(), before);
    Map()->SetOwnLeague(nullptr);
}

// Leaving the league while standing on a land map sends the player out of it; elsewhere he stays.
TEST_F(LeagueLandTest, ADetachOnALandMapSendsThePlayerOut) {
    const int32_t land = SGetMapSet()->OpenMap(146, 3, 4, 4);
    ASSERT_GE(land, 0);
    SNpc* body = m_Members[1]->GetNpc();
    Map()->RemoveNpc(body->GetIndex(), body->GetZoneIdx());
    Place(body, g_Maps.Get(land), {2000, 2000, 0});
    ASSERT_EQ(m_Members[1]->GetMap()->GetTemplateId(), 146u);
    for (int i : {0, 1}) {
        ASSERT_EQ(m_Members[i]->GetTransSchedule(), uint32_t(kTransNone));
        ASSERT_TRUE(CenterCall("LeagueMgr:NtyBaseEvent", Id(i), 7, 0));
        EXPECT_EQ(League(i).GetLeagueObj(), nullptr);
    }
    EXPECT_EQ(m_Members[0]->GetTransSchedule(), uint32_t(kTransNone)) << "on the channel map";
    EXPECT_NE(m_Members[1]->GetTransSchedule(), uint32_t(kTransNone)) << "on the land map";
}

TEST_F(LeagueLandTest, UnloadingKillsTheOwnersOtherActors) {
    SNpcSet* npcs = SGetNpcSet();
    SNpc* mine = npcs->CreateMapNpc(1, 11, 1, 120, 120, 0);
    SNpc* theirs = npcs->CreateMapNpc(1, 11, 1, 130, 130, 0);
    ASSERT_TRUE(mine != nullptr && theirs != nullptr);
    mine->SetMasterUUID("owner-1");
    theirs->SetMasterUUID("owner-2");
    EXPECT_EQ(mine->GetLeagueLandPos(), 0) << "not a house";
    EXPECT_EQ(mine->IsLeagueMasterHouse(), 0);
    Map()->DestroyLeagueLand("owner-1", 0);
    EXPECT_FALSE(mine->IsValid() && mine->IsAlive() && !mine->IsDestroyPending());
    EXPECT_TRUE(theirs->IsAlive());
}

}  // namespace
