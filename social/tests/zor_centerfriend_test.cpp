// The center friend manager with players on three worlds, driven the way worlds drive it: the
// worlds' "CFrdMgr:..." script calls over the channel and the answers of the friend procedures.
// A request and its acceptance make both friends and one intimacy record; the list's limits;
// loading damaged and oversized records; intimacy, engagement, marriage and break-up with their
// couple states, statuses and mails; the divorce timer behind switch 10; summons; waiting private
// messages delivered 8 a second; stored commands run once; intimacy rows attached at login;
// private chat keeping recent contacts and refused by a player who blocks strangers; a message
// to all friends, ten a second behind switch 10.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <lua.hpp>
#include <string>
#include <vector>

#include "center/zor_centergmcmd.h"
#include "login/zor_cplayer.h"
#include "map/tests/zor_centermaprig.h"
#include "runtime/zor_bytecodec.h"
#include "script/zor_scriptvalpacker.h"
#include "server/zor_centershrdata.h"
#include "server/zor_rpcpack.h"
#include "server/zor_scriptrpc.h"
#include "social/zor_centerchatmgr.h"
#include "social/zor_centerfriendmgr.h"
#include "social/zor_chatproto.h"
#include "social/zor_friendproto.h"
#include "social/zor_worldfriendagentmgr.h"
#include "tests/support/zor_fakeresult.h"

using namespace frdproto;

namespace {

using maptest::Bytes;

class CenterFriendTest : public maptest::CenterMapRig {
protected:
    void SetUp() override {
        CenterMapRig::SetUp();
        if (HasFatalFailure()) return;
        m_Mgr = SGetCenterFriendMgr();
        ASSERT_NE(m_Mgr, nullptr);
        ASSERT_TRUE(m_Mgr->Init());
        ASSERT_TRUE(SGetCenterGMCmd()->Init());
        for (uint32_t id = 1; id <= 3; ++id) {
            SCPlayer* p = Online(id, ("u" + std::to_string(id)).c_str(), id);
            ASSERT_NE(p, nullptr);
            p->GetShrData()->ChgWorldShrIData(player_shrw_friend_limit, 100);
            p->GetShrData()->ChgWorldShrIData(player_shrw_sex, int32_t(id % 2));
            LoadList(id, {});
            ASSERT_EQ(p->GetFriends().IsLoaded(), 1u);
        }
        Drain();
        db.calls.clear();
    }
    void TearDown() override {
        if (m_Mgr != nullptr) m_Mgr->Unit();
        // The players still online go as at a logout, with the friend lists their facets hold.
        std::vector<uint32_t> ids;
        Players().RestartIterPlayer();
        while (SCPlayer* p = Players().NextIterPlayer()) ids.push_back(p->GetID());
        for (uint32_t id : ids) Players().Remove(id);
        CenterMapRig::TearDown();
    }
    SCPlayer* P(uint32_t id) { return Players().FindPlayer(id); }
    SCPlayerFriends& F(uint32_t id) { return P(id)->GetFriends(); }
    // The answer to a player's FriendsList read: one row with the record, none for an empty one.
    void LoadList(uint32_t id, const std::vector<uint8_t>& record, int32_t ret = 1) {
        playertest::SFakeResult r;
        r.retCode = ret;
        if (!record.empty()) r.rows = {{std::string(record.begin(), record.end())}};
        uint8_t ctx[7];
        SByteWriter(ctx, sizeof ctx).U8(2).U8(0).U8(0).U32(id);
        r.context.assign(reinterpret_cast<char*>(ctx), sizeof ctx);
        Players().ProcessDbRet(&r);
    }
    // A world's script call to the center, through the channel.
    template <class... Values>
    void FromWorld(const char* name, Values... values) {
        uint8_t buf[10240];
        const uint32_t len = SPackRPCCall(SW2CRPCPackHeader, buf, sizeof buf, name, values...);
        ASSERT_NE(len, 0u);
        core.GetCommunication().ProcessWorldProtocol(0, buf, len);
    }
    // The result of a center script chunk's global "r".
    int32_t Script(const std::string& chunk) {
        IScriptEnv* env = core.GetScriptEnv();
        EXPECT_TRUE(env->DoString(("r = " + chunk).c_str())) << chunk;
        lua_State* L = env->GetState();
        lua_getglobal(L, "r");
        const int32_t value = int32_t(lua_tonumber(L, -1));
        lua_pop(L, 1);
        return value;
    }
    // The names of the script calls the center sent to world w since the last drain, and the
    // binary friend messages (7/sub) in binary.
    std::vector<std::string> CallsTo(const std::vector<std::vector<Bytes>>& sent, uint32_t w,
                                     std::vector<Bytes>* binary = nullptr) {
        std::vector<std::string> names;
        for (const Bytes& m : sent[w - 1]) {
            const char* name = nullptr;
            SSCRIPTPAKARG args{};
            if (!m.empty() && m[0] == SWorldFriendAgentMgr::kIds.centerId && binary != nullptr)
                binary->push_back(m);
            if (SReadRPCHeader(m.data(), uint32_t(m.size()), 1, name, args)) names.emplace_back(name);
        }
        return names;
    }
    static bool Has(const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    }
    std::vector<std::string> Db() {
        std::vector<std::string> out = db.calls;
        db.calls.clear();
        return out;
    }
    static bool HasCall(const std::vector<std::string>& calls, const std::string& prefix) {
        for (const std::string& c : calls)
            if (c.rfind(prefix, 0) == 0) return true;
        return false;
    }
    // Makes 1 and 2 friends through a request and its acceptance.
    void Befriend(uint32_t a, uint32_t b) {
        FromWorld("CFrdMgr:ReqAddFrd", a, P(b)->GetRoleName(), 1u, 1u);
        FromWorld("CFrdMgr:ReplyReqAddFrd", b, 1u, P(a)->GetRoleName(), 1u, 1u);
    }
    SFrdIntimityInfo* Record(uint32_t a, uint32_t b) {
        const SFriendInfo* info = F(a).FindFriend(P(b)->GetRoleName());
        return info != nullptr ? info->record : nullptr;
    }
    int32_t CoupleState(uint32_t id) { return P(id)->GetShrData()->GetCenterShrIData(player_shrc_marriage); }

    SCenterFriendMgr* m_Mgr = nullptr;
};

TEST_F(CenterFriendTest, RequestAndAcceptanceMakeFriendsAndOneRecord) {
    FromWorld("CFrdMgr:ReqAddFrd", 1u, "role2", 1u, 1u);
    auto sent = Drain();
    std::vector<Bytes> toOne;
    EXPECT_TRUE(Has(CallsTo(sent, 2), "FrdMgr:OnReqAddFrd"));
    CallsTo(sent, 1, &toOne);
    ASSERT_EQ(toOne.size(), 1u);  // the one-sided friend, 7/1
    EXPECT_EQ(toOne[0].size(), kAddFriendLen);
    EXPECT_EQ(F(1).FindFriend("role2")->rt.appellation, 0u);

    FromWorld("CFrdMgr:ReplyReqAddFrd", 2u, 1u, "role1", 1u, 1u);
    sent = Drain();
    ASSERT_NE(F(1).FindFriend("role2"), nullptr);
    ASSERT_NE(F(2).FindFriend("role1"), nullptr);
    EXPECT_EQ(F(2).FindFriend("role1")->group, kGroupDefault);
    SFrdIntimityInfo* r = Record(1, 2);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r, Record(2, 1));
    EXPECT_STREQ(r->first, "role1");
    EXPECT_EQ(r->appellation, kAppRelated);
    EXPECT_TRUE(HasCall(Db(), "SetFrdIntimity("));
    EXPECT_EQ(P(2)->GetShrData()->GetCenterShrIData(player_shrc_friend_cnt), 1);

    // The full list: 41 + 35 per group + 34 per friend, the friend online with its profession.
    P(2)->GetShrData()->ChgWorldShrIData(player_shrw_job, 3);
    P(1)->TimeTrigger1FPS();
    Drain();
    FromWorld("CFrdMgr:GainDta", 1u);
    std::vector<Bytes> full;
    CallsTo(Drain(), 1, &full);
    ASSERT_EQ(full.size(), 1u);
    ASSERT_EQ(full[0].size(), kSyncAllHead + 3 * kGroupEntry + kFriendEntry);
    EXPECT_EQ(full[0][kSyncAllHead + 3 * kGroupEntry + 21], 0x13);

    // Removing the friend removes the record from both and from the database.
    FromWorld("CFrdMgr:RmvFrd", 1u, "role2");
    EXPECT_EQ(F(1).FindFriend("role2"), nullptr);
    EXPECT_EQ(Record(2, 1), nullptr);
    EXPECT_TRUE(HasCall(Db(), "DeleteFrdIntimity("));
    EXPECT_EQ(m_Mgr->GetIntimityCnt(), 0u);
}

TEST_F(CenterFriendTest, LimitsAndContacts) {
    // A friend limit of 1 refuses a second online friend of group 1 with 28.
    P(1)->GetShrData()->ChgWorldShrIData(player_shrw_friend_limit, 1);
    EXPECT_EQ(F(1).AddFriend("role2", kGroupDefault, kAppNone), kFrdOk);
    EXPECT_EQ(F(1).AddFriend("role3", kGroupDefault, kAppNone), kFrdDefaultFull);
    // An offline role is looked up first; the answer adds it.
    EXPECT_EQ(F(1).AddFriend("far0", kGroupContact, kAppNone), kFrdWait);
    Db();
    for (int i = 0; i < 51; ++i) {
        const std::string name = "far" + std::to_string(i);
        if (i > 0) {
            ASSERT_EQ(F(1).ReqAddContacter(name.c_str()), kFrdWait);
        }
        playertest::SFakeResult r;
        r.rows = {{name, "acc", "0", "2", "30"}};
        r.context = db.contexts.back();
        m_Mgr->ProcessDbRet(&r);
    }
    // The 51st contact pushed out the oldest, and the world heard of it.
    EXPECT_EQ(F(1).FindGroup(kGroupContact)->members.size(), kMaxContacts);
    EXPECT_EQ(F(1).FindFriend("far0"), nullptr);
    EXPECT_TRUE(Has(CallsTo(Drain(), 1), "FrdMgr:RmvFrd"));
    EXPECT_EQ(F(1).FindFriend("far50")->rt.profession, 2u);
}

TEST_F(CenterFriendTest, RecordsLoadedTheirWay) {
    // A record whose blacklist holds 60 names loads 50 of them; friends of group 3 are not saved.
    std::vector<uint8_t> rec(kRecordHead + 2 * kRecordGroup + 61 * kRecordFriend);
    SByteWriter out(rec.data(), rec.size());
    out.U8(3).Text("", kMoodField).U8(2).U8(61);
    out.Text("Friends", kGroupNameField).U32(1).Text("Blacklist", kGroupNameField).U32(2);
    for (int i = 0; i < 60; ++i)
        out.Text(("b" + std::to_string(100 + i)).c_str(), kNameField).Zero(4).U32(2).Zero(55);
    out.Text("pal", kNameField).Zero(4).U32(1).Zero(55);
    SCPlayer* p = Online(5, "u5", 1);
    ASSERT_NE(p, nullptr);
    LoadList(5, rec);
    EXPECT_EQ(p->GetFriends().FindGroup(kGroupBlack)->members.size(), kMaxBlack);
    EXPECT_NE(p->GetFriends().FindGroup(kGroupContact), nullptr);
    EXPECT_EQ(p->GetShrData()->GetCenterShrIData(player_shrc_friend_cnt), 1);

    // A damaged record (shorter than its groups) stays unloaded: requests answer 13 and a save
    // writes nothing over it.
    SCPlayer* q = Online(6, "u6", 1);
    ASSERT_NE(q, nullptr);
    LoadList(6, std::vector<uint8_t>(rec.begin(), rec.begin() + kRecordHead + kRecordGroup + 3));
    EXPECT_EQ(q->GetFriends().IsLoaded(), 0u);
    EXPECT_EQ(q->GetFriends().CreateGroup("Mine"), kFrdBusy);
    Db();
    q->Save(1);
    EXPECT_FALSE(HasCall(Db(), "SetRoleData('role6','FriendsList'"));
    // A failed read leaves it unloaded too.
    SCPlayer* s = Online(7, "u7", 1);
    LoadList(7, {}, 0);
    EXPECT_EQ(s->GetFriends().IsLoaded(), 0u);
}

TEST_F(CenterFriendTest, IntimacyEngagementMarriageAndBreakUp) {
    Befriend(1, 2);
    Befriend(1, 3);
    SFrdIntimityInfo* r = Record(1, 2);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(Script("CFrdMgr:AddIntimity('role1', 'role2', 900)"), 1);
    EXPECT_EQ(Script("CFrdMgr:AddIntimity('role2', 'role1', 300)"), 1);
    EXPECT_EQ(r->intimity, 1000u);
    EXPECT_EQ(r->appellation, kAppClose);
    EXPECT_EQ(Script("CFrdMgr:AddIntimity('role1', 'role2', -1950)"), 1);
    EXPECT_EQ(r->intimity, 0u);
    EXPECT_EQ(r->appellation, kAppRelated);
    // role1 and role3 are both of sex 1: no engagement.
    EXPECT_EQ(Script("CFrdMgr:ChgAppellation('role1', 'role3', 4)"), 0);
    EXPECT_EQ(Record(1, 3)->appellation, kAppRelated);
    // Marriage needs an engagement first.
    EXPECT_EQ(Script("CFrdMgr:ChgAppellation('role1', 'role2', 5)"), 0);
    Drain();
    EXPECT_EQ(Script("CFrdMgr:EngagePreChk('role1', 'role2')"), 1);
    EXPECT_EQ(r->appellation, kAppEngaged);
    EXPECT_EQ(CoupleState(1), 1);
    EXPECT_EQ(CoupleState(2), 1);
    EXPECT_TRUE(Has(CallsTo(Drain(), 1), "PlayerSet:PlayerExc"));
    // role3 may not be engaged to role1, who has a partner.
    P(3)->GetShrData()->ChgWorldShrIData(player_shrw_sex, 0);
    EXPECT_EQ(Script("CFrdMgr:ChgAppellation('role3', 'role1', 4)"), 0);
    EXPECT_EQ(Script("CFrdMgr:ChgAppellation('role1', 'role2', 5)"), 1);
    EXPECT_EQ(r->appellation, kAppMarried);
    EXPECT_EQ(CoupleState(1), 4);
    EXPECT_EQ(CoupleState(2), 4);
    EXPECT_EQ(F(1).GetAppellation("role2"), kAppMarried);

    // A pending divorce asked by role2: role2 sees 5, role1 sees 6.
    EXPECT_EQ(Script("CFrdMgr:ChgDivorceTime('role2', 'role1', 999)"), 0);  // script form returns nothing
    EXPECT_EQ(r->divorceTime, 999u);
    EXPECT_EQ(CoupleState(2), 5);
    EXPECT_EQ(CoupleState(1), 6);

    // The break-up while role2 is away: the status waits for role2, both get the mail on world 1.
    Players().Remove(2);
    Drain();
    Db();
    EXPECT_EQ(Script("CFrdMgr:ChgAppellation('role1', 'role2', 1)"), 1);
    EXPECT_EQ(r->appellation, kAppRelated);
    EXPECT_EQ(CoupleState(1), 0);
    EXPECT_EQ(r->divorceTime, 0u);
    const auto calls = Db();
    EXPECT_TRUE(HasCall(calls, "AddGMCmd('role2','GM:AddStatusToPlayer(\"role2\",4305)")) << calls.size();
    const auto toWorld1 = CallsTo(Drain(), 1);
    EXPECT_EQ(std::count(toWorld1.begin(), toWorld1.end(), "GM:SendMailToPlayer"), 2);
}

TEST_F(CenterFriendTest, DivorceTimerWaitsForSwitch10) {
    Befriend(1, 2);
    ASSERT_EQ(Script("CFrdMgr:EngagePreChk('role1', 'role2')"), 1);
    ASSERT_EQ(Script("CFrdMgr:ChgAppellation('role1', 'role2', 5)"), 1);
    const uint32_t t = g_SysTime;
    FromWorld("CFrdMgr:ChgDivorceTime", "role1", "role2", t);
    Drain();
    g_SysTime = t + kDivorceWait;
    SChgGlobalFuncSwitchEnable(kSwitchFriendTimers, 0);
    P(1)->TimeTrigger1FPS();
    EXPECT_FALSE(Has(CallsTo(Drain(), 1), "FrdMgr:DoDivorce"));
    SChgGlobalFuncSwitchEnable(kSwitchFriendTimers, 1);
    g_SysTime = t + kDivorceWait - 1;
    P(1)->TimeTrigger1FPS();
    EXPECT_FALSE(Has(CallsTo(Drain(), 1), "FrdMgr:DoDivorce"));
    g_SysTime = t + kDivorceWait;
    P(1)->TimeTrigger1FPS();
    EXPECT_TRUE(Has(CallsTo(Drain(), 1), "FrdMgr:DoDivorce"));
    EXPECT_EQ(F(1).GetDivorceTime(), 0u);
    SChgGlobalFuncSwitchEnable(kSwitchFriendTimers, 0);
}

TEST_F(CenterFriendTest, SummonsBetweenTheMarriedOnly) {
    Befriend(1, 2);
    ASSERT_EQ(Script("CFrdMgr:EngagePreChk('role1', 'role2')"), 1);
    Drain();
    EXPECT_EQ(F(1).ReqSummon(P(2), 0), kFrdNotMarried);
    ASSERT_EQ(Script("CFrdMgr:ChgAppellation('role1', 'role2', 5)"), 1);
    Drain();
    FromWorld("CFrdMgr:ReqSummon", 1u, "role2", 1u, 0);
    EXPECT_TRUE(Has(CallsTo(Drain(), 2), "FrdMgr:OnReqSummon"));
    EXPECT_TRUE(F(1).IsReqSummonExist(2, 0));
    // The summoner stands where the center records instance 0: the acceptance is cancelled with
    // reason 3, both sides told.
    P(1)->SetWorldPos(SWorldPos{1, 0, 10, 10, 0});
    FromWorld("CFrdMgr:ReplyReqSummon", 2u, 1u, "role1", 1u, 1u);
    const auto sent = Drain();
    EXPECT_TRUE(Has(CallsTo(sent, 1), "FrdMgr:ChgSumSta"));
    EXPECT_TRUE(Has(CallsTo(sent, 2), "FrdMgr:ChgSumSta"));
    EXPECT_FALSE(Has(CallsTo(sent, 2), "FrdMgr:DoTransTo"));
    EXPECT_FALSE(F(1).IsReqSummonExist(2, 0));
    // From a usable position the partner is moved.
    FromWorld("CFrdMgr:ReqSummon", 1u, "role2", 1u, 0);
    P(1)->SetWorldPos(SWorldPos{1, 1, 10, 10, 0});
    FromWorld("CFrdMgr:ReplyReqSummon", 2u, 1u, "role1", 1u, 1u);
    EXPECT_TRUE(Has(CallsTo(Drain(), 2), "FrdMgr:DoTransTo"));
}

TEST_F(CenterFriendTest, WaitingMessagesGoEightASecond) {
    ASSERT_EQ(F(1).GetOflState(), SCPlayerFriends::kOflQuerying);
    playertest::SFakeResult r;
    for (int i = 0; i < 30; ++i) {
        std::string record(kOflRecordLen, '\0');
        record[0] = 1;
        std::memcpy(&record[kOflSenderAt], "role2", 5);
        const std::string text = "m" + std::to_string(i);
        std::memcpy(&record[kOflTextAt], text.data(), text.size());
        r.rows.push_back({std::to_string(i), "role2", "4", record, "5000"});
    }
    r.rows.push_back({"99", "role2", "4", std::string(290, 'x'), "5000"});  // too short: skipped
    uint8_t ctx[kDbHead];
    SByteWriter(ctx, sizeof ctx).U8(kDbId).U8(kDbOflQuery).U32(1);
    r.context.assign(reinterpret_cast<char*>(ctx), sizeof ctx);
    m_Mgr->ProcessDbRet(&r);
    ASSERT_EQ(F(1).GetOflState(), SCPlayerFriends::kOflWaiting);
    // While the receiver has no world to take them the messages wait: none is dropped.
    P(1)->SetWorldID(0);
    P(1)->TimeTrigger1FPS();
    P(1)->SetWorldID(1);
    Drain();
    EXPECT_FALSE(HasCall(Db(), "QueryOfflineOp("));
    size_t delivered = 0;
    for (int second = 0; second < 4; ++second) {
        Db();
        P(1)->TimeTrigger1FPS();
        size_t now = 0;
        const auto sent = Drain();
        for (const Bytes& m : sent[0])
            if (m.size() > 2 && m[0] == chatproto::kCenterModule && m[1] == chatproto::kCPrivate) ++now;
        EXPECT_EQ(now, second < 3 ? 8u : 6u) << second;
        delivered += now;
        // The next query follows once the list is empty.
        EXPECT_EQ(HasCall(Db(), "QueryOfflineOp('role1',4,20,0,1)"), second == 3) << second;
    }
    EXPECT_EQ(delivered, 30u);
}

TEST_F(CenterFriendTest, StoredCommandsRunOnceInOrder) {
    playertest::SFakeResult r;
    r.rows = {{"order = (order or '') .. 'a'"}, {"order = order .. 'b'"}};
    r.context = std::string("\x02\x00\x03", 3) + std::string("\x01\x00\x00\x00", 4);
    Players().ProcessDbRet(&r);
    IScriptEnv* env = core.GetScriptEnv();
    ASSERT_TRUE(env->DoString("r = (order == 'ab') and 1 or 0"));
    lua_State* L = env->GetState();
    lua_getglobal(L, "r");
    EXPECT_EQ(lua_tonumber(L, -1), 1);
    lua_pop(L, 1);
}

TEST_F(CenterFriendTest, NamesEnterCommandsAsLiterals) {
    // A partner whose name holds a quote and a backslash, away at the break-up.
    const std::string tricky = "q\"x\\y')--";
    SAccountData account = {};
    std::snprintf(account.account, sizeof account.account, "acc9");
    account.dbSelector = -1;
    SCPlayer* q = Players().Add(9, account, &conn, "u9", tricky.c_str(), 9, SWorldPos{});
    ASSERT_NE(q, nullptr);
    q->SetInTrans(0);
    q->SetWorldID(2);
    q->GetShrData()->ChgWorldShrIData(player_shrw_friend_limit, 100);
    q->GetShrData()->ChgWorldShrIData(player_shrw_sex, 0);
    LoadList(9, {});
    Befriend(1, 9);
    ASSERT_EQ(Script("CFrdMgr:EngagePreChk('role1', " + SFrdLuaLiteral(tricky.c_str()) + ")"), 1);
    Players().Remove(9);
    Db();
    FromWorld("CFrdMgr:ChgAppellation", "role1", tricky.c_str(), 1u);
    // The stored command, run as the center runs it, hands the name over unchanged.
    const std::string head = "AddGMCmd('" + tricky + "','";
    std::string command;
    for (const std::string& c : Db())
        if (c.rfind(head, 0) == 0) command = c.substr(head.size(), c.size() - head.size() - 2);
    ASSERT_FALSE(command.empty());
    IScriptEnv* env = core.GetScriptEnv();
    ASSERT_TRUE(env->DoString("GM = {AddStatusToPlayer = function(self, n, s) got = n end}"));
    ASSERT_TRUE(env->DoString(command.c_str())) << command;
    lua_State* L = env->GetState();
    lua_getglobal(L, "got");
    ASSERT_TRUE(lua_isstring(L, -1));
    EXPECT_EQ(std::string(lua_tostring(L, -1)), tricky);
    lua_pop(L, 1);
}

TEST_F(CenterFriendTest, IntimacyRowsAttachTheirWay) {
    ASSERT_EQ(F(1).AddFriend("role2", kGroupDefault, kAppNone), kFrdOk);
    const auto row = [](const char* id, const char* first, const char* second, int appellation,
                        uint32_t divorce) {
        return std::vector<std::string>{
            id, first, second, "5", "100", std::to_string(appellation), "0", "0", std::to_string(divorce),
            ""};
    };
    // Two records of one pair, the couple's last: the entry ends on the couple's whatever the
    // order; a divorce time in the future is taken as now; a stranger's row is kept unattached.
    for (bool coupleFirst : {false, true}) {
        SCOPED_TRACE(coupleFirst);
        m_Mgr->Unit();
        F(1).DeleteIntimity("role2");
        playertest::SFakeResult r;
        const auto plain = row(coupleFirst ? "id-b" : "id-a", "role1", "role2", 1, 0);
        const auto couple = row(coupleFirst ? "id-a" : "id-b", "role2", "role1", 5, g_SysTime + 99);
        r.rows = coupleFirst ? std::vector<std::vector<std::string>>{couple, plain}
                             : std::vector<std::vector<std::string>>{plain, couple};
        r.rows.push_back(row("id-c", "role1", "nobody", 1, 0));
        uint8_t ctx[kDbHead];
        SByteWriter(ctx, sizeof ctx).U8(kDbId).U8(kDbIntimity).U32(1);
        r.context.assign(reinterpret_cast<char*>(ctx), sizeof ctx);
        m_Mgr->ProcessDbRet(&r);
        ASSERT_NE(Record(1, 2), nullptr);
        EXPECT_EQ(Record(1, 2)->appellation, kAppMarried);
        EXPECT_EQ(Record(1, 2)->divorceTime, g_SysTime);
        EXPECT_EQ(m_Mgr->GetIntimityCnt(), 3u);
        EXPECT_EQ(CoupleState(1), 4);
    }
}

TEST_F(CenterFriendTest, PrivateChatKeepsContactsAndBlocksStrangers) {
    SCenterChatMgr* chat = SGetCenterChatMgr();
    chat->PrivateChat(1, "role2", "hello");
    // Each is the other's recent contact.
    ASSERT_NE(F(1).FindFriend("role2"), nullptr);
    EXPECT_EQ(F(1).FindFriend("role2")->group, kGroupContact);
    ASSERT_NE(F(2).FindFriend("role1"), nullptr);
    EXPECT_EQ(F(2).FindFriend("role1")->group, kGroupContact);
    Drain();
    // role3 blocks strangers: role1's message is refused with chat_prevent_recv, nothing reaches role3.
    FromWorld("CFrdMgr:SetPreventUnFam", 3u, 1u);
    EXPECT_TRUE(Has(CallsTo(Drain(), 3), "FrdMgr:SetPreventSuc"));
    chat->PrivateChat(1, "role3", "hello");
    const auto sent = Drain();
    for (const Bytes& m : sent[2])
        EXPECT_FALSE(m.size() > 1 && m[0] == chatproto::kCenterModule && m[1] == chatproto::kCPrivate);
    bool refused = false;
    for (const Bytes& m : sent[0])
        refused = refused || (m.size() > 10 && m[0] == chatproto::kCenterModule && m[1] == chatproto::kCSys);
    EXPECT_TRUE(refused);
}

TEST_F(CenterFriendTest, ABroadcastGoesTenASecondBehindSwitch10) {
    for (const char* n : {"role2", "role3"}) ASSERT_EQ(F(1).AddFriend(n, kGroupDefault, kAppNone), kFrdOk);
    for (int i = 0; i < 11; ++i) {
        uint32_t existed = 0;
        ASSERT_EQ(F(1).SPlayerFriends::AddFriend(("away" + std::to_string(i)).c_str(), kGroupDefault, existed,
                                                 nullptr),
                  kFrdOk);
    }
    Drain();
    Db();
    FromWorld("CFrdMgr:BroadcastFrdMsg", 1u, "to all", 0u, 1u);
    P(1)->TimeTrigger1FPS();
    EXPECT_TRUE(Db().empty()) << "no step while switch 10 is off";
    SChgGlobalFuncSwitchEnable(kSwitchFriendTimers, 1);
    // 13 friends, 11 of them away: 10 in the first second (the away ones stored), 3 in the second.
    size_t stored = 0;
    for (int second = 0; second < 2; ++second) {
        P(1)->TimeTrigger1FPS();
        for (const std::string& c : Db()) stored += c.rfind("AddOfflineOp(", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(stored, 11u);
    FromWorld("CFrdMgr:BroadcastFrdMsg", 1u, "online only", 1u, 1u);
    P(1)->TimeTrigger1FPS();
    P(1)->TimeTrigger1FPS();
    stored = 0;
    for (const std::string& c : Db()) stored += c.rfind("AddOfflineOp(", 0) == 0 ? 1 : 0;
    EXPECT_EQ(stored, 0u);
    SChgGlobalFuncSwitchEnable(kSwitchFriendTimers, 0);
}

}  // namespace
