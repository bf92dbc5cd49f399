// The login manager with a platform client: the login handed to the platform and its answers,
// recharges charged through the account database and answered by their return codes, audits,
// acknowledgements of premium-currency work, and the leave notices in batches.
#include <gtest/gtest.h>
#include <tolua++.h>

#include <algorithm>

#include "center/zor_centerrankingmgr.h"
#include "login/tests/zor_logintestkit.h"
#include "login/tests/zor_payrecorder.h"
#include "login/zor_centerplayermgr.h"
#include "login/zor_cplayer.h"
#include "runtime/zor_time.h"
#include "script/zor_scriptenv.h"

namespace {

using logintest::Bytes;
using logintest::LoginPak;
using logintest::SFakeConn;
using logintest::SFakeResult;
using logintest::SPayRecorder;

class LoginPayTest : public logintest::SLoginFixture {
protected:
    LoginPayTest() { login->SetPayment(&pay); }
    ~LoginPayTest() override { login->SetPayment(nullptr); }

    // The result of the database call of name with its context, codes and rows.
    SFakeResult Result(const std::string& name, int32_t ret, std::vector<std::vector<std::string>> rows = {},
                       int32_t exe = 0) {
        SFakeResult r;
        const int at = db.Last(name);
        EXPECT_GE(at, 0) << name;
        if (at >= 0) r.context = db.contexts[size_t(at)];
        r.ret = ret;
        r.exe = exe;
        r.rows = std::move(rows);
        return r;
    }

    SPayRecorder pay;
};

TEST_F(LoginPayTest, LoginAsksThePlatformWithThePasswordAndTakesItsAnswer) {
    struct Case {
        int32_t platform;
        int want;
    } cases[] = {{1, 1}, {-1402, 6}, {-1406, 11}, {-1201, 11}, {-1433, 16}, {-1411, 12}, {-7, 2}};
    for (const Case& c : cases) {
        SFakeConn& conn = Conn();
        SCPlayerSession* s = Open(conn);
        pay.calls.clear();
        Login(s, conn, LoginPak("alice", "secret"));
        ASSERT_EQ(pay.Of("JoinUserAuthentication").size(), 1u);
        const SPayRecorder::SCall call = pay.Of("JoinUserAuthentication")[0];
        EXPECT_EQ(call.account, "alice");
        EXPECT_EQ(call.values, (std::vector<uint64_t>{0, 1, 0, s->GetId()}));
        EXPECT_EQ(pay.lastPassword, "secret");
        EXPECT_EQ(s->GetState(), kSessWaitAuth);
        EXPECT_TRUE(conn.Results().empty());
        EXPECT_EQ(login->JoinUserAuthenticationResult(s->GetId(), "alice", c.platform, 4242, 0), 1);
        EXPECT_EQ(conn.Results(), std::vector<int>{c.want}) << c.platform;
        EXPECT_EQ(s->GetState(), c.platform == 1 ? kSessWaitQueue : kSessShutWait) << c.platform;
        login->Unreg(0, "alice");
    }
    // An answer for a session id that does not exist is not taken.
    EXPECT_EQ(login->JoinUserAuthenticationResult(12345, "alice", 1, 1, 0), 0);
}

TEST_F(LoginPayTest, UnsentAuthenticationShutsTheSession) {
    pay.refuse = true;
    SFakeConn& conn = Conn();
    SCPlayerSession* s = Open(conn);
    Login(s, conn, LoginPak("alice", "secret"));
    EXPECT_EQ(s->GetState(), kSessShutWait);
    EXPECT_EQ(login->FindReged(0, "alice"), nullptr);
}

TEST_F(LoginPayTest, ChargeIsAnsweredByTheProcedureReturnCode) {
    ASSERT_EQ(login->UserChargeNotify(77, 0x1122334455ull, 300, 0, 0, 9, 1, 55), 1);
    ASSERT_GE(db.Last("Charge"), 0);
    EXPECT_EQ(db.calls[size_t(db.Last("Charge"))].rfind("Charge(73588229205,77,300,9", 0), 0u)
        << db.calls[size_t(db.Last("Charge"))];
    struct Case {
        int32_t ret;
        std::vector<std::vector<std::string>> rows;
        int32_t exe;
        bool answered;
        int64_t code;
        uint64_t balance;
    } cases[] = {
        {1, {{"900"}}, 0, true, 1, 900},
        {0, {}, 0, true, 0, 0},
        {2, {}, 0, true, -1201, 0},
        {3, {}, 0, true, -1472, 0},
        {4, {}, 0, true, -1441, 0},
        {1, {}, 0, false, 0, 0},         // charged but no balance: logged, no answer
        {7, {}, 0, false, 0, 0},         // unknown code
        {1, {{"900"}}, 1, false, 0, 0},  // the database refused the call
    };
    for (const Case& c : cases) {
        pay.calls.clear();
        SFakeResult r = Result("Charge", c.ret, c.rows, c.exe);
        login->ProcessDbRet(&r);
        const auto answers = pay.Of("UserChargeResult");
        ASSERT_EQ(answers.size(), c.answered ? 1u : 0u) << c.ret << " " << c.exe;
        if (!c.answered) continue;
        EXPECT_EQ(answers[0].values,
                  (std::vector<uint64_t>{uint64_t(c.code), 77, 0x1122334455ull, 9, c.balance, 1, 55}))
            << c.ret;
    }
    // Kinds 3 and 4 are logged as warnings and charged all the same.
    const size_t before = db.calls.size();
    EXPECT_EQ(login->UserChargeNotify(77, 2, 10, 1, 0, 9, 3, 56), 1);
    EXPECT_EQ(db.Last("Charge"), int(db.calls.size()) - 1);
    EXPECT_GT(db.calls.size(), before + 1);  // the warning line and the charge
}

TEST_F(LoginPayTest, AuditAndAccountNoticesGoThroughTheDatabase) {
    ASSERT_EQ(login->UserChargeAuditNotify(77, 5, 100, 900, 9, 60), 1);
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < 200; ++i) rows.push_back({std::to_string(1000 + i), "5"});
    SFakeResult audit = Result("QueryChargeRecord", 200, rows);
    login->ProcessDbRet(&audit);
    ASSERT_EQ(pay.Of("UserChargeAuditResult").size(), 1u);
    EXPECT_EQ(pay.Of("UserChargeAuditResult")[0].values, (std::vector<uint64_t>{1, 77, 9, 128, 1127, 60}));

    ASSERT_EQ(login->CreateOrUpdateUserNotify(88, 9, "bob", "ignored", 61), 1);
    for (int32_t ret : {1, 0}) {
        pay.calls.clear();
        SFakeResult r = Result("CreateOrUpdateAccount", ret);
        login->ProcessDbRet(&r);
        ASSERT_EQ(pay.Of("CreateOrUpdateUserResult").size(), 1u);
        EXPECT_EQ(pay.Of("CreateOrUpdateUserResult")[0].values,
                  (std::vector<uint64_t>{uint64_t(ret), 88, 9, 61}));
    }
}

TEST_F(LoginPayTest, TakenPaymentsAreAcknowledgedOthersStayForTheNextQuery) {
    struct Case {
        int32_t code;
        int32_t bound;
        const char* ack;  // the procedure called, or null
    } cases[] = {
        {1, 0, "AckIBPay"},     {-1282, 0, "AckIBPay"}, {-1460, 1, "AckBindIBPay"},
        {-1458, 0, "AckIBPay"}, {-5, 0, nullptr},
    };
    // The acknowledgements among the calls (failures also write a system log line).
    const auto acks = [&] {
        std::vector<std::string> out;
        for (const std::string& call : db.calls)
            if (call.rfind("Ack", 0) == 0) out.push_back(call);
        db.calls.clear();
        db.contexts.clear();
        return out;
    };
    for (const Case& c : cases) {
        login->UserIBPayResult(1, "alice", c.code, 0xABCDull, 0, c.bound);
        const std::vector<std::string> want = c.ack != nullptr
                                                  ? std::vector<std::string>{std::string(c.ack) + "(43981)"}
                                                  : std::vector<std::string>{};
        EXPECT_EQ(acks(), want) << c.code;
    }
    login->UserIBUseResult(1, "alice", 1, 7);
    login->CashExchangeResult(1, "alice", 1, 8, 0);
    login->UserIBUseResult(1, "alice", -3, 9);
    EXPECT_EQ(acks(), (std::vector<std::string>{"AckIBUse(7)", "AckCashExchange(8)"}));

    // The unacknowledged rows are sent again with their address and joined text.
    login->QueryUnAckIBPay();
    SFakeResult r =
        Result("GetUnAckIBPayRecord", 1,
               {{"alice", "1", "2", "99", "4", "5", "16777343", "7", "txt", "9", "10", "11", "12", "1"}});
    login->ProcessDbRet(&r);
    ASSERT_EQ(pay.Of("UserIBPay").size(), 1u);
    EXPECT_EQ(pay.Of("UserIBPay")[0].values, (std::vector<uint64_t>{99, 1, 0}));
    EXPECT_EQ(pay.lastText, "127.0.0.1 7-txt");
}

TEST_F(LoginPayTest, LeaveNoticesLeaveInBatchesOfFiftyOne) {
    SRoleInfo role{};
    role.roleId = 5;
    role.level = 30;
    role.profession = 2;
    role.money = 100;
    role.bindMoney = 20;
    role.exp = 1ull << 33;
    for (uint32_t id = 1; id <= 60; ++id) login->PayLogout("alice", 9, id, role);
    login->PayLogout("alice", 9, 60, role);  // the same account replaces its notice
    EXPECT_EQ(login->GetLogoutCacheSize(), 60u);
    login->ProcessLogutCache();
    EXPECT_EQ(pay.Of("LeaveGame").size(), 51u);
    EXPECT_EQ(pay.Of("LeaveGame")[0].values, (std::vector<uint64_t>{1, 5, 30, 3, 100, 20, 1ull << 33, 9, 1}));
    login->ProcessLogutCache();
    EXPECT_EQ(pay.Of("LeaveGame").size(), 60u);
    EXPECT_EQ(login->GetLogoutCacheSize(), 0u);
}

// The center's one-second pass: the online count every 30 s to the database and the platform
// (the total of the sessions, under the smallest game id online), and every 2 minutes the
// cash-sale check, whose listed roles that are online refresh their premium currency.
TEST_F(LoginPayTest, TheOneSecondPassReportsTheOnlineCountAndChecksCashSales) {
    logintest::SOnlinePlayers online(core);
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    const uint32_t start = SGetMilliSecondes();
    SCPlayer* alice = online.Add(501, "alice", 9, 77, &Conn());
    ASSERT_NE(alice, nullptr);
    ASSERT_NE(online.Add(502, "bob", 4, 78, &Conn(), 0, "bow"), nullptr);
    db.calls.clear();
    const auto reports = [&] { return pay.Of("SendOnlineCount").size(); };
    players->TimeTrigger1FPS(start + 30000);
    ASSERT_EQ(reports(), 1u);
    EXPECT_EQ(pay.Of("SendOnlineCount")[0].values, (std::vector<uint64_t>{login->GetTotalOnlineCount(), 4}));
    const int stored = db.Last("UpdateUMSOnline");
    ASSERT_GE(stored, 0);
    EXPECT_EQ(db.calls[size_t(stored)].rfind("UpdateUMSOnline(1,2,", 0), 0u) << db.calls[size_t(stored)];
    players->TimeTrigger1FPS(start + 59999);
    EXPECT_EQ(reports(), 1u) << "not before 30 s have passed";
    players->TimeTrigger1FPS(start + 150000);
    EXPECT_EQ(reports(), 2u);

    ASSERT_GE(db.Last("CheckDiamondSale"), 0);
    const uint32_t cached = alice->GetCacheLength();
    SFakeResult r = Result("CheckDiamondSale", 1, {{"nobody"}, {"hero"}});
    players->ProcessDbRet(&r);
    EXPECT_GT(alice->GetCacheLength(), cached) << "the online role refreshes its premium currency";
    SGetCenterPlayerMgr()->Remove(501);
    SGetCenterPlayerMgr()->Remove(502);
}

// Without a platform the one-second pass still stores the online count once per 30 s.
TEST_F(LoginPayTest, WithoutAPlatformTheOnlineCountIsStoredOncePerInterval) {
    login->SetPayment(nullptr);
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    const uint32_t start = SGetMilliSecondes();
    const auto stored = [&] {
        return std::count_if(db.calls.begin(), db.calls.end(),
                             [](const std::string& call) { return call.rfind("UpdateUMSOnline(", 0) == 0; });
    };
    db.calls.clear();
    const struct {
        uint32_t after;
        long stored;
    } passes[] = {{30000, 1}, {31000, 1}, {59999, 1}, {60001, 2}, {61001, 2}};
    for (const auto& pass : passes) {
        players->TimeTrigger1FPS(start + pass.after);
        EXPECT_EQ(stored(), pass.stored) << pass.after;
    }
    EXPECT_TRUE(pay.Of("SendOnlineCount").empty());
    login->SetPayment(&pay);
}

// The center scripts reach online players through "CPlayerMgr": commands and notices go to the
// player's world, the activities and item use to the platform; an unknown player gets nothing.
TEST_F(LoginPayTest, CenterScriptsReachOnlinePlayersThroughTheManager) {
    logintest::SOnlinePlayers online(core);
    SCPlayer* alice = online.Add(501, "alice", 9, 77, &Conn());
    ASSERT_NE(alice, nullptr);
    IScriptEnv* env = core.GetScriptEnv();
    struct Case {
        const char* script;
        bool toWorld;
        const char* platform;  // the platform call it makes, "" none
    };
    const Case cases[] = {
        {"CPlayerMgr:GlobalExc('Me:UpdIB()')", true, ""},
        {"CPlayerMgr:GlobalExc('')", false, ""},
        {"CPlayerMgr:PlayerExc('hero', 'Me:UpdIB()')", true, ""},
        {"CPlayerMgr:PlayerExc('nobody', 'Me:UpdIB()')", false, ""},
        {"CPlayerMgr:PlayerExcByUUID('uuid', 'Me:UpdIB()')", true, ""},
        {"CPlayerMgr:UpdateIB('hero')", true, ""},
        {"CPlayerMgr:NotiTwinTask(501, 1, 2, 3)", true, ""},
        {"CPlayerMgr:NotiTwinTask(999, 1, 2, 3)", false, ""},
        {"CPlayerMgr:AcptActivity(501, 4, 'gift', 2)", false, "DrawActivity"},
        {"CPlayerMgr:ReqActivityLs(501, 1)", false, "GetActivityList"},
        {"CPlayerMgr:PaymentUseItem(501, 'card', 1)", false, "UserUseItem"},
        {"CPlayerMgr:PaymentUseItem(999, 'card', 1)", false, ""},
        // The named player's mood, level and profession, or an offline answer; the asker's world.
        {"CPlayerMgr:Rp(501, 'hero')", true, ""},
        {"CPlayerMgr:Rp(501, 'nobody')", true, ""},
        {"CPlayerMgr:Rp(999, 'hero')", false, ""},
        // Views by name reach only a record that has a world (this one is still entering it);
        // the war server's hand-over runs only for a call that came on a child's link.
        {"CPlayerMgr:ViewEquipName(7, 'hero', 0, 1, 2, 3)", false, ""},
        {"CPlayerMgr:ProcWarViewEquipName(7, 3, 'hero', 1, 2, 3)", false, ""},
        {"CPlayerMgr:RmtViewEquipName(7, 3, 'hero', 1, 1, 2, 3)", false, ""},
        // A test recharge tells the account's online player to read its balance again.
        {"CPlayerMgr:TestCharge('alice', 9, 100)", true, ""},
        {"CPlayerMgr:TestCharge('alice', 8, 100)", false, ""},
        {"CPlayerMgr:DumpSys()", false, ""},
    };
    for (const Case& c : cases) {
        const uint32_t cached = alice->GetCacheLength();
        pay.calls.clear();
        ASSERT_TRUE(env->DoString(c.script)) << c.script;
        EXPECT_EQ(alice->GetCacheLength() > cached, c.toWorld) << c.script;
        EXPECT_EQ(pay.calls.empty() ? std::string() : pay.calls[0].name, c.platform) << c.script;
    }
    // A player record handed to a script: its world's battle score, and a command for its world.
    alice->GetShrData()->ChgWorldShrIData(player_shrw_battle_score, 4321);
    tolua_pushusertype(env->GetState(), alice, "SCPlayer");
    lua_setglobal(env->GetState(), "P");
    EXPECT_TRUE(env->DoString("assert(P:GetBattleScore() == 4321 and P:GetBattleScore(1) == 0)"));
    const uint32_t cached = alice->GetCacheLength();
    ASSERT_TRUE(env->DoString("P:WorldExcScript('Me:UpdIB()')"));
    EXPECT_GT(alice->GetCacheLength(), cached);
    db.calls.clear();
    ASSERT_TRUE(env->DoString("CPlayerMgr:ChgRename('hero')"));
    EXPECT_EQ(db.Last("SetRenameRole"), 0) << "the role may rename itself";
    SGetCenterPlayerMgr()->Remove(501);
}

}  // namespace

TEST_F(LoginPayTest, ModuleRequestsForwardTheirArgumentsInThePlatformsOrder) {
    EXPECT_EQ(login->ReqSocialDestroy(11, 22, 33, "guild"), 1);
    EXPECT_EQ(login->ReqSocialExchangeDir("alice", 2, 3, 4, "unused"), 1);
    EXPECT_EQ(login->PaymentUseItem("alice", 2, 3, 4, 5, "item", 7, 8, 9), 1);
    EXPECT_EQ(login->GetPaymentActivityLs("alice", 2, 3, 4, 5, 6, 7), 1);
    ASSERT_EQ(pay.Of("NSGroupDelete").size(), 1u);
    EXPECT_EQ(pay.Of("NSGroupDelete")[0].account, "guild");
    EXPECT_EQ(pay.Of("NSGroupDelete")[0].values, (std::vector<uint64_t>{22, 11, 33, 0}));
    EXPECT_EQ(pay.Of("NSGroupTransfer")[0].values, (std::vector<uint64_t>{2, 4, 3, 0, 0}));
    EXPECT_EQ(pay.Of("UserUseItem")[0].values, (std::vector<uint64_t>{9}));
    EXPECT_EQ(pay.Of("GetActivityList")[0].values, (std::vector<uint64_t>{7}));
    // Without a platform nothing is sent and the fixed values come back.
    login->SetPayment(nullptr);
    pay.calls.clear();
    EXPECT_EQ(login->ReqSocialDestroy(11, 22, 33, "guild"), 1);
    EXPECT_EQ(login->ReqSocialExchangeDir("alice", 2, 3, 4, "unused"), 1);
    EXPECT_EQ(login->PaymentUseItem("alice", 2, 3, 4, 5, "item", 7, 8, 9), 0);
    EXPECT_EQ(login->GetPaymentActivityLs("alice", 2, 3, 4, 5, 6, 7), 0);
    EXPECT_EQ(login->DrawPaymentActivity("alice", 2, 3, 4, "t", 6, 7, 8), 0);
    EXPECT_TRUE(pay.calls.empty());
}

TEST_F(LoginPayTest, AnswersReachTheOnlinePlayersWorld) {
    // A player on its way into a world: what goes to its world waits in the transfer cache.
    logintest::SOnlinePlayers online(core);
    SCPlayer* player = online.Add(501, "alice", 9, 77, &Conn());
    ASSERT_NE(player, nullptr);
    uint32_t cached = 0;
    const auto grew = [&] {
        const uint32_t now = player->GetCacheLength(), by = now - cached;
        cached = now;
        return by;
    };
    // A charge of another account only answers; the player's own also runs its recharge script.
    for (uint32_t accountId : {78u, 77u}) {
        login->UserChargeNotify(accountId, 5, 100, 0, 0, 9, 1, 1);
        SFakeResult r = Result("Charge", 1, {{"100"}});
        login->ProcessDbRet(&r);
        EXPECT_EQ(grew() > 0, accountId == 77u) << accountId;
    }
    // An activity list of 70 items forwards 64; a refused draw still reaches the world script.
    std::vector<_ZOR_PaymentActivityItem> items(70);
    EXPECT_EQ(login->GetActivityListResult(501, "alice", 1, items.data(), 70), 1);
    EXPECT_EQ(grew(), 2u + 7 + 48 * 64);
    EXPECT_EQ(login->DrawActivityResult(501, "alice", -3), 1);
    EXPECT_GT(grew(), 0u);
    EXPECT_EQ(login->DrawActivityResult(999, "alice", 1), 0);  // nobody online with that id
    // The purchase ranking goes to the world in the ranking's 156 bytes, its names converted.
    std::vector<_ZOR_PaymentRoleRankData> ranks(7);
    std::snprintf(ranks[0].name, sizeof ranks[0].name, "%s", "first");
    EXPECT_EQ(login->RolePurchaseRankResult(501, "alice", 1, "hero", 3, ranks.data(), 7), 1);
    EXPECT_EQ(grew(), 2u + SCenterRankingMgr::kCostRankMsgLen);
    EXPECT_STREQ(ranks[0].name, "first");
    EXPECT_EQ(login->RolePurchaseRankResult(501, "alice", 1, "hero", 3, nullptr, 2), 1);
    EXPECT_EQ(grew(), 0u);  // records promised but missing
    // The query without a platform answers itself with no records.
    login->SetPayment(nullptr);
    SGetCenterRankingMgr()->RspSrhCostRank(501);
    EXPECT_EQ(grew(), 2u + SCenterRankingMgr::kCostRankMsgLen);
    // League founding: the platform's group id, or without a platform the CRC-32 of the name,
    // reaches the league's creation; an answer to no pending founding founds nothing.
    auto founded = [&](uint32_t group) {
        const int at = db.Last("CreateSociety");
        const bool hit = at >= 0 && db.calls[size_t(at)].find("," + std::to_string(group) + ")") != std::string::npos;
        db.calls.clear();
        return hit;
    };
    db.calls.clear();
    player->GetLeague().GMRspCrt("guild");
    EXPECT_TRUE(founded(SCenterLoginMgr::GenAccID("guild")));
    login->SetPayment(&pay);
    player->GetLeague().GMRspCrt("guild");
    EXPECT_EQ(login->NSGroupCreateResult(501, "alice", 1, 1234), 1);
    EXPECT_TRUE(founded(1234));
    EXPECT_EQ(login->NSGroupCreateResult(501, "alice", 1, 1234), 1);
    EXPECT_FALSE(founded(1234)) << "no founding pending";
    EXPECT_EQ(login->NSGroupCreateResult(999, "alice", 1, 1234), 1);  // gone: still taken
    SGetCenterPlayerMgr()->Remove(501);
}
