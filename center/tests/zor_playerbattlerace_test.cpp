// The player's battle race facet through its real callers: the client's gate calls of the sample
// (C2SGate.BR*) for the requests, the center's script calls ("BRMgr:...") for the cost orders and
// results. Refusals show their society codes; a request that passes sends its "CBRMgr" call.
#include "center/zor_playerbattlerace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "actor/zor_npc.h"
#include "center/zor_battleracecfg.h"
#include "center/zor_battleracemgr.h"
#include "map/zor_map.h"
#include "map/zor_mapset.h"
#include "server/zor_centershrdata.h"
#include "server/zor_rpcpack.h"
#include "server/zor_svrglobal.h"
#include "script/zor_scriptvalpacker.h"
#include "social/tests/zor_socialworld.h"
#include "tests/support/zor_fakeresult.h"

namespace {

using Mgr = SBattleRaceMgr;

class PlayerBattleRaceTest : public socialtest::SocialWorld {
protected:
    void SetUp() override {
        SocialWorld::SetUp();
        if (HasFatalFailure()) return;
        // Published again now that the script package knows the module's class.
        ASSERT_TRUE(SGetBattleRaceMgr()->Init());
        Cfg("[BattleRaceCommonVar]\ncom_continue_weeks=2\ncom_need_level=5\ncom_flower_costib=0\n"
            "com_egg_costib=10\n[BattleRaceFinalsVar]\nfinalsrace_mapid=8\nfinalswatch_costnum0=100\n"
            "finalswatch_costnum1=7\n");
        State(Mgr::kFinals, 2, 1);
    }
    void TearDown() override {
        State(0, 0, 0);
        SocialWorld::TearDown();
    }
    static void Cfg(const std::string& text) {
        ASSERT_NE(SGetBattleRaceCfg(), nullptr);
        std::string crlf;
        for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        ASSERT_TRUE(SGetBattleRaceCfg()->ReloadMem(crlf.c_str(), nullptr));
    }
    static void State(int32_t state, int32_t sub, int32_t round) {
        SChgCenterComShrData(Mgr::kSlotState, state);
        SChgCenterComShrData(Mgr::kSlotSubState, sub);
        SChgCenterComShrData(Mgr::kSlotRound, round);
    }
    // A gate call of the client, the clock moved on past the rate limit first.
    void Req(const std::string& name, const std::vector<int>& values = {}) {
        socialtest::g_Ms += 1000;
        ASSERT_TRUE(Gate(name, values));
    }
    // The names of the "CBRMgr" calls the world sent the center since the last call.
    std::vector<std::string> Calls() {
        std::vector<std::string> names;
        for (const std::string& m : ToCenter()) {
            const size_t at = m.find("CBRMgr:");
            if (at != std::string::npos) names.emplace_back(m.c_str() + at);
        }
        return names;
    }
    // A center script call to this world.
    template <class... V>
    bool CenterCall(const char* name, V... values) {
        uint8_t buf[1024];
        const uint32_t len = SPackRPCCall(SC2WRPCPackHeader, buf, int32_t(sizeof buf), name, values...);
        return SProcessScriptRPC(SGetScriptEnv(), buf, len, 1);
    }
};

TEST_F(PlayerBattleRaceTest, RequestsAreCheckedInTheirOrderAndPassedToTheCenter) {
    const struct {
        const char* why;
        int32_t state, sub, round;
        std::string gate;
        std::vector<int> values;
        int code;  // 0: the call goes to the center
        const char* call;
    } cases[] = {
        {"no flowers of none", 3, 2, 1, "BRPlayerOp", {0, 0, 0, 0, 0}, 1, nullptr},
        {"a flower of the current round", 3, 2, 1, "BRPlayerOp", {1, 0, 0, 0, 3}, 0, "CBRMgr:RspChkPlyOp"},
        {"not running", 0, 0, 0, "BRPlayerOp", {1, 0, 0, 0, 3}, 139, nullptr},
        {"not the finals", 1, 1, 0, "BRPlayerOp", {1, 0, 0, 0, 3}, 153, nullptr},
        {"eggs cost premium currency", 3, 2, 1, "BRPlayerOp", {1, 0, 0, 1, 3}, 160, nullptr},
        {"during a running round", 3, 1, 1, "BRPlayerOp", {1, 0, 0, 0, 3}, 146, nullptr},
        {"another round", 3, 2, 1, "BRPlayerOp", {2, 0, 0, 0, 3}, 146, nullptr},
        {"bound money above the bag's", 3, 2, 1, "BRWager", {1, 0, 0, 1, 100}, 161, nullptr},
        {"premium above the balance", 3, 2, 1, "BRWager", {1, 0, 0, 0, 100}, 160, nullptr},
        {"an award of a round not reached", 3, 2, 1, "BRRecWAward", {2, 0}, 149, nullptr},
        {"out of the finals the center decides", 0, 0, 1, "BRRecWAward", {2, 0}, 0, "CBRMgr:RspRecWAward"},
        {"watching costs game money", 3, 2, 1, "BREnterWatch", {0, 0}, 159, nullptr},
        {"a match only while the round runs", 3, 2, 1, "BREnterMatch", {}, 145, nullptr},
        {"a match of the running round", 3, 1, 1, "BREnterMatch", {}, 0, "CBRMgr:RspEnterM"},
        {"signing up in the finals", 3, 2, 1, "BRSignup", {}, 142, nullptr},
        {"signing up in a closed window", 1, 2, 0, "BRSignup", {}, 142, nullptr},
        {"signing up", 1, 1, 0, "BRSignup", {}, 0, "CBRMgr:RspSignQulify"},
        {"drawing lots outside the draw", 3, 2, 1, "BRDrawLots", {1}, 155, nullptr},
        {"the bracket", 3, 2, 1, "BRSrhFinalsAgainst", {}, 0, "CBRMgr:RspSrhFA"},
        {"a match's details", 3, 2, 1, "BRSrhFinalsRaceInfo", {1, 2}, 0, "CBRMgr:RspSrhFRI"},
    };
    for (const auto& c : cases) {
        State(c.state, c.sub, c.round);
        Req(c.gate, c.values);
        const std::vector<int> codes = Codes(11);
        const std::vector<std::string> calls = Calls();
        if (c.code != 0) {
            EXPECT_EQ(codes, std::vector<int>{c.code}) << c.why;
            EXPECT_TRUE(calls.empty()) << c.why;
        } else {
            EXPECT_TRUE(codes.empty()) << c.why;
            ASSERT_EQ(calls.size(), 1u) << c.why;
            EXPECT_EQ(calls[0], c.call) << c.why;
        }
    }
}

TEST_F(PlayerBattleRaceTest, RequestsWithin200MsOfTheLastAreRefused) {
    const struct {
        uint32_t after;
        std::vector<int> codes;
        size_t calls;
    } cases[] = {{150, {2}, 0}, {201, {}, 1}};
    for (const auto& c : cases) {
        Req("BRSrhFinalsAgainst");
        Calls();
        socialtest::g_Ms += c.after;
        ASSERT_TRUE(Gate("BRSrhFinalsAgainst"));
        EXPECT_EQ(Codes(11), c.codes) << c.after;
        EXPECT_EQ(Calls().size(), c.calls) << c.after;
    }
}

TEST_F(PlayerBattleRaceTest, CostOrdersArePaidAndConfirmed) {
    // Flowers cost nothing here: the payment completes at once and the center hears of it.
    ASSERT_TRUE(CenterCall("BRMgr:ProcPlyOpCost", m_Me->GetID(), 1, 2, 1, 0, 3));
    EXPECT_EQ(Calls(), std::vector<std::string>{"CBRMgr:RspDoPlyOp"});
    // A bound-money wager is taken from the bag before the center is told.
    ASSERT_TRUE(m_Me->BindEarn(500, 66, 0, 1));
    ASSERT_TRUE(CenterCall("BRMgr:ProcWagerCost", m_Me->GetID(), 1, 2, 1, 1, 300));
    EXPECT_EQ(m_Me->GetBindMoneyInBox(), 200);
    EXPECT_EQ(Calls(), std::vector<std::string>{"CBRMgr:RspDoWager"});
    ASSERT_TRUE(CenterCall("BRMgr:ProcWagerCost", m_Me->GetID(), 1, 2, 1, 1, 300));
    EXPECT_EQ(m_Me->GetBindMoneyInBox(), 200) << "short of the amount";
    EXPECT_TRUE(Calls().empty());
    // A game-money entry of a spectator.
    ASSERT_TRUE(m_Me->GMEarn(150));
    ASSERT_TRUE(CenterCall("BRMgr:ProcEnterWCost", m_Me->GetID(), 2, 0));
    EXPECT_EQ(m_Me->GetMoneyInBox(), 50);
    EXPECT_EQ(Calls(), std::vector<std::string>{"CBRMgr:RspDoEnterW"});
    // The wager award: vouchers and bound money.
    ASSERT_TRUE(CenterCall("BRMgr:ProcRecWAward", m_Me->GetID(), 0, 45));
    EXPECT_EQ(m_Me->GetBindMoneyInBox(), 245);
    // A call for a player not on this world changes nothing.
    ASSERT_TRUE(CenterCall("BRMgr:ProcWagerCost", m_Me->GetID() + 1, 1, 2, 1, 1, 100));
    EXPECT_EQ(m_Me->GetBindMoneyInBox(), 245);
    EXPECT_TRUE(Calls().empty());
}

// Mend: each confirmation says what was taken, and the center's give-back of a failed booking
// returns it in its own money; premium currency in the plain and bound parts it was paid with.
// One the world cannot give goes back to the center.
TEST_F(PlayerBattleRaceTest, ConfirmationsSayWhatWasTakenAndTheGiveBackReturnsIt) {
    const uint32_t id = m_Me->GetID();
    ASSERT_TRUE(m_Me->BindEarn(500, 66, 0, 1));
    ASSERT_TRUE(m_Me->GMEarn(150));
    m_Me->SetSyncAttr(kSyncIB, 100, 0);
    m_Me->SetSyncAttr(kSyncBindIB, 4, 0);
    ToCenter();
    const auto packed = [](const char* name, auto... values) {
        uint8_t buf[256];
        const uint32_t n = SPackRPCCall(SW2CRPCPackHeader, buf, int32_t(sizeof buf), name, values...);
        return std::string(reinterpret_cast<const char*>(buf), n);
    };
    const auto balances = [this] {
        std::vector<std::string> out;
        for (const std::string& call : m_Proc.calls)
            if (call.rfind("AddAccBalance(", 0) == 0) out.push_back(call.substr(call.find(',')));
        m_Proc.calls.clear();
        return out;
    };
    const struct {
        const char* why;
        const char* order;
        std::vector<int> values;
        int32_t ibPaid;  // the payment's answer (4: plain and bound), 0 when none is queued
        std::string confirmation;
        std::vector<int> back;  // kind, amount, bound part
        int32_t money, bindMoney;
        std::vector<std::string> accountWrites;
    } cases[] = {
        {"a bound-money wager", "BRMgr:ProcWagerCost", {1, 2, 1, 1, 300}, 0,
         packed("CBRMgr:RspDoWager", id, 1, 2, 1, 1, 300, 300, 0, ""), {1, 300, 0}, 150, 500, {}},
        {"a spectator entry in game money", "BRMgr:ProcEnterWCost", {2, 0}, 0,
         packed("CBRMgr:RspDoEnterW", id, 2, 0, 100, 0, ""), {0, 100, 0}, 150, 500, {}},
        {"three eggs in premium currency", "BRMgr:ProcPlyOpCost", {1, 2, 1, 1, 3}, 4,
         packed("CBRMgr:RspDoPlyOp", id, 1, 2, 1, 1, 3, 30, 4, ""), {2, 30, 4}, 150, 500, {",26,4,0)"}},
        {"a premium wager", "BRMgr:ProcWagerCost", {1, 2, 0, 0, 50}, 4,
         packed("CBRMgr:RspDoWager", id, 1, 2, 0, 0, 50, 50, 4, ""), {2, 50, 4}, 150, 500, {",46,4,0)"}},
        {"a spectator entry in premium currency", "BRMgr:ProcEnterWCost", {3, 1}, 4,
         packed("CBRMgr:RspDoEnterW", id, 3, 1, 7, 4, ""), {2, 7, 4}, 150, 500, {",3,4,0)"}},
    };
    for (const auto& c : cases) {
        m_Proc.calls.clear();
        m_Proc.contexts.clear();
        uint8_t buf[256];
        uint32_t n = SPackRPCCall(SC2WRPCPackHeader, buf, int32_t(sizeof buf), c.order, id);
        SScriptValPacker more(buf + n, int32_t(sizeof buf) - int32_t(n));
        for (int v : c.values) ASSERT_TRUE(more.PushVal(v)) << c.why;
        ASSERT_TRUE(SProcessScriptRPC(SGetScriptEnv(), buf, n + more.GetPackedSize(), 1)) << c.why;
        if (c.ibPaid != 0) {
            ASSERT_FALSE(m_Proc.contexts.empty()) << c.why;
            playertest::SFakeResult paid;
            paid.retCode = c.ibPaid;
            paid.context = m_Proc.contexts.back();
            m_Me->GetIBAgent().ProcessIBPay(&paid);
        }
        const std::vector<std::string> sent = ToCenter();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), c.confirmation), 1) << c.why;
        balances();
        ASSERT_TRUE(CenterCall("BRMgr:ProcPayBack", id, c.back[0], c.back[1], c.back[2], m_Me->GetUUIDStr(),
                               m_Me->GetRoleName()))
            << c.why;
        EXPECT_EQ(m_Me->GetMoneyInBox(), c.money) << c.why;
        EXPECT_EQ(m_Me->GetBindMoneyInBox(), c.bindMoney) << c.why;
        EXPECT_EQ(balances(), c.accountWrites) << c.why;
        EXPECT_TRUE(Calls().empty()) << c.why << ": given, nothing goes back";
    }
    // A give-back the world cannot give changes nothing here and goes back to the center, which
    // stores it for the role's next login.
    const struct {
        const char* why;
        uint32_t player;
        std::string role;
    } gone[] = {
        {"the player left this world", id + 1, m_Me->GetUUIDStr()},
        {"the id is another role's by now", id, "another-role"},
    };
    for (const auto& c : gone) {
        ASSERT_TRUE(CenterCall("BRMgr:ProcPayBack", c.player, 1, 300, 0, c.role.c_str(), "Leaver")) << c.why;
        EXPECT_EQ(m_Me->GetMoneyInBox(), 150) << c.why;
        EXPECT_EQ(m_Me->GetBindMoneyInBox(), 500) << c.why;
        const std::vector<std::string> sent = ToCenter();
        EXPECT_EQ(std::count(sent.begin(), sent.end(),
                             packed("CBRMgr:RspPayBackFailed", c.role.c_str(), "Leaver", 1, 300, 0)),
                  1)
            << c.why;
    }
}

// On a child server a premium payment writes the step's charge with it, under the role, and the
// confirmation names the payment's operation id, whose charge the center keeps or gives back; a
// payment that cannot be confirmed leaves that charge to the center.
TEST_F(PlayerBattleRaceTest, AChildsPremiumPaymentWritesItsChargeAndTheConfirmationNamesIt) {
    const uint32_t id = m_Me->GetID();
    const uint32_t savedCross = g_CrossSvrEnabled;
    g_CrossSvrEnabled = 1;
    m_Me->SetSyncAttr(kSyncIB, 100, 0);
    m_Me->SetSyncAttr(kSyncBindIB, 4, 0);
    ToCenter();
    m_Proc.calls.clear();
    m_Proc.contexts.clear();
    ASSERT_TRUE(CenterCall("BRMgr:ProcPlyOpCost", id, 1, 2, 1, 1, 3));
    ASSERT_FALSE(m_Proc.calls.empty());
    const std::string& pay = m_Proc.calls.back();
    EXPECT_EQ(pay.rfind("IBPay(", 0), 0u) << pay;
    EXPECT_NE(pay.find(std::string(",'") + m_Me->GetUUIDStr() + "')"), std::string::npos) << pay;
    ASSERT_FALSE(m_Proc.contexts.empty());
    playertest::SFakeResult paid;
    paid.retCode = 4;
    paid.context = m_Proc.contexts.back();
    const std::string op(paid.context.c_str() + 6);
    ASSERT_FALSE(op.empty());
    m_Me->GetIBAgent().ProcessIBPay(&paid);
    uint8_t buf[256];
    const uint32_t n = SPackRPCCall(SW2CRPCPackHeader, buf, int32_t(sizeof buf), "CBRMgr:RspDoPlyOp", id, 1,
                                    2, 1, 1, 3, 30, 4, op.c_str());
    const std::vector<std::string> sent = ToCenter();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), std::string(reinterpret_cast<const char*>(buf), n)), 1);
    g_CrossSvrEnabled = savedCross;
}

// On a child server a take of bound or game money goes with the role's money write as the step's
// charge under an operation id, and the center hears of it only once the last write of the money
// has landed: an older write landing first, or the take's write failing, sends nothing, and the
// next write carries the same take. While a take waits, another is refused and takes nothing.
TEST_F(PlayerBattleRaceTest, AChildsMoneyTakeIsConfirmedOnlyOnceItsWriteWithItsChargeLanded) {
    const uint32_t id = m_Me->GetID();
    const uint32_t savedCross = g_CrossSvrEnabled;
    g_CrossSvrEnabled = 1;
    ASSERT_TRUE(m_Me->BindEarn(500, 66, 0, 1));
    ASSERT_TRUE(m_Me->GMEarn(300));
    const auto packed = [](const char* name, auto... values) {
        uint8_t buf[256];
        const uint32_t n = SPackRPCCall(SW2CRPCPackHeader, buf, int32_t(sizeof buf), name, values...);
        return std::string(reinterpret_cast<const char*>(buf), n);
    };
    // The contexts of the money writes queued, oldest first.
    const auto moneyWrites = [this] {
        std::vector<std::string> out;
        for (const std::string& ctx : m_Proc.contexts)
            if (ctx.size() >= kDBPartContextLength && uint8_t(ctx[1]) == kDBRetSave &&
                ctx[6] == kDBCommonData)
                out.push_back(ctx);
        return out;
    };
    // The database's answer to a write (exe 0: landed).
    const auto answer = [this](const std::string& ctx, int32_t exe) {
        playertest::SFakeResult result;
        result.retCode = exe == 0 ? 0 : -1;
        result.exeCode = exe;
        result.context = ctx;
        m_Me->ProcessDBRet(&result);
    };
    // A money write queued now, the role's money marked changed first.
    const auto save = [this] {
        m_Me->GetDBMgr().SetDirtyFlag(kDBCommonData, 1);
        return m_Me->GetDBMgr().SaveAll(0);
    };
    const struct {
        const char* why;
        const char* order;
        std::vector<int> values;
        int32_t kind, amount, bindMoney, money;  // the take, and the bag after it
    } cases[] = {
        {"a bound-money wager", "BRMgr:ProcWagerCost", {1, 2, 1, 1, 200}, 1, 200, 300, 300},
        {"a spectator entry in game money", "BRMgr:ProcEnterWCost", {2, 0}, 0, 100, 300, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const auto order = [&] {
            uint8_t buf[256];
            const uint32_t n = SPackRPCCall(SC2WRPCPackHeader, buf, int32_t(sizeof buf), c.order, id);
            SScriptValPacker more(buf + n, int32_t(sizeof buf) - int32_t(n));
            for (int v : c.values) EXPECT_TRUE(more.PushVal(v));
            EXPECT_TRUE(SProcessScriptRPC(SGetScriptEnv(), buf, n + more.GetPackedSize(), 1));
        };
        m_Proc.contexts.clear();
        ASSERT_TRUE(save()) << "a money write of before the take is on its way";
        m_Proc.calls.clear();
        order();
        EXPECT_EQ(m_Me->GetBindMoneyInBox(), c.bindMoney);
        EXPECT_EQ(m_Me->GetMoneyInBox(), c.money);
        ASSERT_EQ(m_Proc.calls.size(), 1u);
        const std::string write = m_Proc.calls[0];
        EXPECT_EQ(write.rfind("SetRoleTopData(", 0), 0u) << write;
        const std::string tail = "','" + std::string(m_Me->GetUUIDStr()) + "'," + std::to_string(c.kind) +
                                 "," + std::to_string(c.amount) + ")";
        const size_t opEnd = write.find(tail);
        ASSERT_NE(opEnd, std::string::npos) << write;
        const size_t opStart = write.rfind('\'', opEnd - 1) + 1;
        const std::string op = write.substr(opStart, opEnd - opStart);
        ASSERT_FALSE(op.empty()) << write;
        EXPECT_TRUE(Calls().empty()) << "nothing reaches the center before the write";
        m_Proc.calls.clear();

        order();
        EXPECT_EQ(Codes(11), std::vector<int>{SPlayerBattleRace::kResTooFast}) << "one take at a time";
        EXPECT_EQ(m_Me->GetBindMoneyInBox(), c.bindMoney);
        EXPECT_EQ(m_Me->GetMoneyInBox(), c.money);
        EXPECT_TRUE(m_Proc.calls.empty());

        ASSERT_EQ(moneyWrites().size(), 2u);
        answer(moneyWrites()[0], 0);
        EXPECT_TRUE(Calls().empty()) << "the older write landed, the take's is on its way";
        answer(moneyWrites()[1], 1);
        EXPECT_TRUE(Calls().empty()) << "the take's write failed";
        ASSERT_TRUE(save());
        ASSERT_EQ(m_Proc.calls, std::vector<std::string>{write}) << "the next write carries the same take";
        m_Proc.calls.clear();
        answer(moneyWrites().back(), 0);
        const std::vector<std::string> sent = ToCenter();
        const std::string confirmation =
            c.kind == 1 ? packed("CBRMgr:RspDoWager", id, 1, 2, 1, 1, c.amount, c.amount, 0, op.c_str())
                        : packed("CBRMgr:RspDoEnterW", id, 2, 0, c.amount, 0, op.c_str());
        EXPECT_EQ(std::count(sent.begin(), sent.end(), confirmation), 1);

        ASSERT_TRUE(save());
        ASSERT_EQ(m_Proc.calls.size(), 1u);
        EXPECT_NE(m_Proc.calls[0].find(",'','',0,0)"), std::string::npos) << "the take went with its write";
        answer(moneyWrites().back(), 0);
        EXPECT_TRUE(Calls().empty());
        m_Proc.calls.clear();
    }
    g_CrossSvrEnabled = savedCross;
}

TEST_F(PlayerBattleRaceTest, TheCentersResultsReachTheClient) {
    const uint32_t id = m_Me->GetID();
    const struct {
        bool sent;
        const char* client;
    } cases[] = {
        {CenterCall("BRMgr:ProcBdState", 3), "BRSyncState"},
        {CenterCall("BRMgr:ProcPlyOpSuc", id, 1, 2, 0, 0, 5), "BRPlyOpSuc"},
        {CenterCall("BRMgr:ProcWagerSuc", id, 1, 2, 0, 1, 500), "BRWagerSuc"},
        {CenterCall("BRMgr:NtyFinalsEnter", id, 30), "BRNtyEnter"},
        {CenterCall("BRMgr:ProcDLResult", id, 1u, 4), "BRDLResult"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(c.sent) << c.client;
    }
    const std::vector<std::string> got = ToClient(m_Me);
    for (const auto& c : cases) {
        size_t n = 0;
        for (const std::string& m : got) n += IsCall(m, c.client) ? 1 : 0;
        EXPECT_EQ(n, 1u) << c.client;
    }
    ASSERT_TRUE(CenterCall("BRMgr:ProcSignSuc", m_Me->GetID(), 4));
    EXPECT_EQ(m_Me->GetTask().GetTaskVal(SPlayerBattleRace::kSignedRacesTask), 4u);
}

TEST_F(PlayerBattleRaceTest, AFinalsMatchOpensOnTheWorldHostingIt) {
    IScriptEnv* env = SGetScriptEnv();
    ASSERT_TRUE(
        env->DoString(zortest::ReadFile(zortest::SourcePath("sample/scripts/utility/world.lua")).c_str()));
    const auto group = [env](int g) {
        const std::string chunk =
            "rawset(_G, 'r', (ActivityEnv.MapGroups[4242] or {})[" + std::to_string(g) + "] or '')";
        EXPECT_TRUE(env->DoString(chunk.c_str()));
        lua_getglobal(env->GetState(), "r");
        const char* value = lua_tostring(env->GetState(), -1);
        const std::string text = value != nullptr ? value : "";
        lua_pop(env->GetState(), 1);
        return text;
    };
    ASSERT_GE(SGetMapSet()->OpenMap(8, 4242, 4, 4), 0);
    SMap* map = SGetMapSet()->FindMap(8, 4242);
    ASSERT_NE(map, nullptr);
    map->OnMapOpen();  // as the center's order opens it
    SNpc* director = map->GetDirector();
    ASSERT_NE(director, nullptr) << "the finals ring's director";
    ASSERT_TRUE(CenterCall("BRMgr:RecvOpenBRMap", 4242u, 1, 2, "uuid-a", "uuid-b"));
    EXPECT_EQ(director->GetAICtrl().GetAIIntData(14), 1);
    EXPECT_EQ(director->GetAICtrl().GetAIIntData(15), 2);
    EXPECT_EQ(group(1), "uuid-a");
    EXPECT_EQ(group(2), "uuid-b");
    // A group text that is no role UUID does not stand in the script line.
    ASSERT_TRUE(CenterCall("BRMgr:RecvOpenBRMap", 4242u, 1, 3, "a') os.exit() --", "uuid-c"));
    EXPECT_EQ(director->GetAICtrl().GetAIIntData(15), 3);
    EXPECT_EQ(group(1), "uuid-a");
    EXPECT_EQ(group(2), "uuid-c");
    // A copy this world does not host changes nothing.
    ASSERT_TRUE(CenterCall("BRMgr:RecvOpenBRMap", 4243u, 0, 0, "uuid-d", "uuid-e"));
    EXPECT_EQ(director->GetAICtrl().GetAIIntData(15), 3);
    EXPECT_EQ(group(1), "uuid-a");
}

}  // namespace
