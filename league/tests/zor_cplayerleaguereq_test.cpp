// The players' league requests on the league rig, each reaching the center as the world's script
// call "CLeagueMgr:...": Ann founds "Iron", Bob supports it and it becomes usable; Cy applies, Ann
// lists and accepts him, promotes him and he quits; the society codes of the refusals; applying to
// a league that is not loaded; a full application list; the leader election; land applications
// and the pending house moves they leave.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "center/zor_centergmcmd.h"
#include "league/tests/zor_cleaguerig.h"
#include "league/zor_cplayerleague.h"
#include "login/tests/zor_payrecorder.h"
#include "login/zor_centerloginmgr.h"

namespace {

using cleaguetest::Bytes;

// How many of a world's messages are script calls of one of the names.
int CallsNamed(const std::vector<Bytes>& world, std::initializer_list<std::string> names) {
    int n = 0;
    for (const Bytes& m : world) {
        const char* name = nullptr;
        SSCRIPTPAKARG args{};
        if (SReadRPCHeader(m.data(), uint32_t(m.size()), 1, name, args) &&
            std::find(names.begin(), names.end(), name) != names.end())
            ++n;
    }
    return n;
}
using cleaguetest::CLeagueRig;
using playertest::SFakeResult;
namespace proto = cleagueproto;

constexpr const char* kIron = "lg-iron";

class CPlayerLeagueReqTest : public CLeagueRig {
protected:
    void SetUp() override {
        CLeagueRig::SetUp();
        Leagues().Settings().respondNum = 1;
        Leagues().Settings().createGold = 100;
        Leagues().Settings().applyLeaderCdTime = 1000;
        Leagues().Settings().applyLeaderDuration = 2000;
    }
    bool Called(const std::string& procedure) const {
        return std::any_of(db.calls.begin(), db.calls.end(),
                           [&](const std::string& c) { return c.rfind(procedure + "(", 0) == 0; });
    }
    // Answers the latest context of the sub with the code and rows.
    void Answer(uint8_t sub, int32_t code, std::vector<std::vector<std::string>> rows = {}) {
        SFakeResult r;
        r.context = LastContext(sub);
        ASSERT_FALSE(r.context.empty()) << "no context of sub " << int(sub);
        r.retCode = code;
        r.rows = std::move(rows);
        Leagues().ProcessDbRet(&r);
    }
    // The league row of "Iron" led by Ann, in the state given, with its member count.
    static std::vector<std::string> IronRow(int state, int members, const std::string& id = kIron,
                                            const std::string& name = "Iron") {
        std::vector<std::string> row = Row(id, name);
        row[3] = std::to_string(state);
        row[4] = "ua";
        row[5] = "Ann";
        row[6] = std::to_string(members);
        return row;
    }
    // The member cache of a league: the names with their positions and total contributions.
    void MembersArrive(const std::vector<std::pair<std::string, int>>& members,
                       const std::string& id = kIron) {
        std::vector<std::vector<std::string>> rows;
        for (const auto& [name, position] : members) {
            std::vector<std::string> cells(28, "0");
            cells[0] = name;
            cells[3] = std::to_string(position);
            // The leader has been offline since the test began; the others are online.
            cells[5] = name == "Ann" ? "0" : "1";
            cells[6] = std::to_string(cleaguetest::kNow);
            rows.push_back(cells);
        }
        SFakeResult r;
        r.context = std::string{char(10), char(proto::kDbQueryMem)} + id;
        r.context.resize(proto::kCtxMemQueryLen, '\0');
        r.rows = std::move(rows);
        Leagues().ProcessDbRet(&r);
    }
    // Ann online who has founded "Iron" (state 0); its row and members answered.
    SCPlayer* AnnFounds() {
        SCPlayer* ann = Online(1, "ua", "Ann");
        if (ann == nullptr || !FromWorld("CLeagueMgr:RspCrt", uint32_t(1), "Iron", "We forge"))
            return nullptr;
        const std::string ctx = LastContext(proto::kDbCreate, 56);
        if (ctx.empty()) return nullptr;
        // The context names the new league: answer with the rig's id in its place.
        SFakeResult created;
        created.context = ctx.substr(0, 6) + std::string(kIron) + std::string(50 - std::strlen(kIron), '\0');
        Leagues().ProcessDbRet(&created);
        SFakeResult row;
        row.context = LoadContext(kIron);
        row.rows.push_back(IronRow(0, 1));
        Leagues().ProcessDbRet(&row);
        MembersArrive({{"Ann", 0}});
        return ann;
    }
    // Bob supports the founding and it becomes usable.
    SCPlayer* BobSupports() {
        SCPlayer* bob = Online(2, "ub", "Bob");
        if (bob == nullptr || !FromWorld("CLeagueMgr:RspRespond", uint32_t(2), "Iron")) return nullptr;
        Answer(proto::kDbRespond, 1);
        Answer(proto::kDbCreateDone, 1);
        return bob;
    }
    // Cy applies to the loaded league; the application is stored as operation op.
    void Applies(uint32_t id, const char* uuid, const char* name, int op) {
        SCPlayer* p = Players().FindPlayer(id) != nullptr ? Players().FindPlayer(id) : Online(id, uuid, name);
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(FromWorld("CLeagueMgr:RspApply", id, "Iron", "let me in"));
        Answer(proto::kDbApplyOflOp, 1, {{std::to_string(op), std::to_string(cleaguetest::kNow), kIron}});
    }
    // The messages of the sub that world 1 got since the last drain.
    std::vector<Bytes> SubMsgs(uint8_t sub) {
        std::vector<Bytes> out;
        const std::vector<std::vector<Bytes>> sent = Drain();
        for (const Bytes& m : sent[0])
            if (m.size() > 1 && m[0] == proto::kWorldModule && m[1] == sub) out.push_back(m);
        return out;
    }
    SCLeagueObj* Iron() { return Leagues().FindLeague(kIron); }
    // Ann online as the leader of the usable "Iron" of two members.
    SCLeagueObj* AnnLeads() {
        SCPlayer* ann = Online(1, "ua", "Ann");
        SCLeagueObj* league = ann != nullptr ? Loaded(ann, kIron, IronRow(1, 2)) : nullptr;
        if (league == nullptr) return nullptr;
        ann->GetLeague().SetLeagueObj(league);
        ann->GetLeague().SetPosition(0);
        return league;
    }
};

TEST_F(CPlayerLeagueReqTest, FoundSupportApplyAcceptPromoteAndQuit) {
    SCPlayer* ann = AnnFounds();
    ASSERT_NE(ann, nullptr);
    ASSERT_NE(Iron(), nullptr);
    EXPECT_EQ(ann->GetLeague().GetLeagueObj(), Iron());
    EXPECT_EQ(ann->GetLeague().GetPosition(), 0);
    EXPECT_EQ(Iron()->GetUnaryAttr(league_unary_state), league_state_applying);
    SCPlayer* bob = BobSupports();
    ASSERT_NE(bob, nullptr);
    EXPECT_EQ(bob->GetLeague().GetPosition(), 4);
    EXPECT_EQ(Iron()->GetUnaryAttr(league_unary_state), league_state_created) << "one supporter is enough";
    EXPECT_TRUE(Called("AssignLand")) << "the founder gets land 1 of area 0";

    Applies(3, "uc", "Cy", 7);
    ASSERT_EQ(Iron()->GetApplyInCnt(), 1u);
    Drain();
    ASSERT_TRUE(FromWorld("CLeagueMgr:RspSrhAppIn", uint32_t(1), kIron, int32_t(9), int32_t(0), int32_t(-1),
                          int32_t(0)));
    const std::vector<Bytes> lists = SubMsgs(proto::kSubSrhApplyIn);
    ASSERT_EQ(lists.size(), 1u);
    ASSERT_EQ(lists[0].size(), 9u + 53u);
    EXPECT_EQ(lists[0][6], 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&lists[0][13])), "Cy");

    db.calls.clear();
    ASSERT_TRUE(FromWorld("CLeagueMgr:RspReplyApplyIn", uint32_t(1), uint32_t(1), int32_t(7), "Cy"));
    ASSERT_TRUE(Called("DeleteOfflineOp"));
    EXPECT_NE(db.calls[0].find(kIron), std::string::npos) << "deleted with the league's id: " << db.calls[0];
    Answer(proto::kDbApplyReply, 1, {{kIron, ""}});
    SCPlayer* cy = Players().FindPlayer(3);
    EXPECT_EQ(cy->GetLeague().GetLeagueObj(), Iron());
    EXPECT_EQ(Iron()->GetCacheMemPosition("Cy"), 4);

    ASSERT_TRUE(FromWorld("CLeagueMgr:RspPromotMem", uint32_t(1), "Cy", int32_t(0)));
    Answer(proto::kDbTargetPos, 1);
    EXPECT_EQ(cy->GetLeague().GetPosition(), 3);
    EXPECT_EQ(Iron()->GetCacheMemPosition("Cy"), 3);

    const int32_t members = Iron()->GetUnaryAttr(league_unary_memcnt);
    ASSERT_TRUE(FromWorld("CLeagueMgr:RspQuit", uint32_t(3), "bye"));
    Answer(proto::kDbQuit, 1, {{"0", "0", ""}});
    EXPECT_EQ(cy->GetLeague().GetLeagueObj(), nullptr);
    EXPECT_EQ(Iron()->GetUnaryAttr(league_unary_memcnt), members - 1);
    ASSERT_FALSE(Iron()->GetQuitMembers().empty());
    EXPECT_STREQ(Iron()->GetQuitMembers().front().name, "Cy");
}

TEST_F(CPlayerLeagueReqTest, RefusalsShowTheirSocietyCodes) {
    SCPlayer* ann = AnnFounds();
    ASSERT_NE(ann, nullptr);
    SCPlayer* bob = BobSupports();
    ASSERT_NE(bob, nullptr);
    Drain();
    // A member resigning is told 37; the leader cannot resign or quit.
    ASSERT_TRUE(FromWorld("CLeagueMgr:RspResign", uint32_t(2), int32_t(0)));
    EXPECT_EQ(SocietyCodes(2), std::vector<int>{37});
    db.calls.clear();
    ASSERT_TRUE(FromWorld("CLeagueMgr:RspQuit", uint32_t(1), "no"));
    EXPECT_FALSE(Called("RmvSocietyMem"));
    // Promoting Bob up to the vice leader, then once more: he would reach the leader's place.
    for (int step = 0; step < 3; ++step) {
        ASSERT_TRUE(FromWorld("CLeagueMgr:RspPromotMem", uint32_t(1), "Bob", int32_t(0)));
        Answer(proto::kDbTargetPos, 1);
    }
    EXPECT_EQ(bob->GetLeague().GetPosition(), 1);
    Drain();
    ASSERT_TRUE(FromWorld("CLeagueMgr:RspPromotMem", uint32_t(1), "Bob", int32_t(0)));
    EXPECT_EQ(SocietyCodes(1), std::vector<int>{35});
    // A name already registered refunds the founding and answers 7.
    SCPlayer* dee = Online(4, "ud", "Dee");
    ASSERT_NE(dee, nullptr);
    ASSERT_TRUE(FromWorld("CLeagueMgr:RspCrt", uint32_t(4), "Iron", "again"));
    EXPECT_EQ(SocietyCodes(4), std::vector<int>{7});
}

TEST_F(CPlayerLeagueReqTest, SecondFoundingWhilePendingIsRefundedAGameMastersUnsentIsNot) {
    SCenterLoginMgr* login = SGetCenterLoginMgr();
    ASSERT_NE(login, nullptr);
    logintest::SPayRecorder pay;
    login->SetPayment(&pay);
    SCPlayer* ann = Online(1, "ua", "Ann");
    ASSERT_NE(ann, nullptr);
    ASSERT_TRUE(FromWorld("CLeagueMgr:RspCrt", uint32_t(1), "Iron", "first"));
    EXPECT_EQ(ann->GetLeague().IsCreating(), 1u) << "the platform has not answered";
    ASSERT_TRUE(FromWorld("CLeagueMgr:RspCrt", uint32_t(1), "Steel", "second"));
    EXPECT_EQ(SocietyCodes(1), std::vector<int>{2});
    EXPECT_EQ(ann->GetLeague().IsCreating(), 1u) << "the first founding goes on";
    db.calls.clear();
    login->NSGroupCreateResult(1, "acc1", 1, 77);
    ASSERT_TRUE(Called("CreateSociety"));
    EXPECT_NE(db.calls.back().find("Iron"), std::string::npos);
    EXPECT_NE(db.calls.back().find(",77)"), std::string::npos) << db.calls.back();
    // A game master's founding that cannot reach the platform: code 7 and no refund.
    pay.refuse = true;
    SCPlayer* bob = Online(2, "ub", "Bob");
    ASSERT_NE(bob, nullptr);
    Drain();
    ASSERT_TRUE(FromWorld("CLeagueMgr:GMRspCrt", uint32_t(2), "Copper"));
    const std::vector<std::vector<Bytes>> sent = Drain();
    int refunds = 0, codes7 = 0;
    for (const Bytes& m : sent[0]) {
        const char* name = nullptr;
        SSCRIPTPAKARG args{};
        if (SReadRPCHeader(m.data(), uint32_t(m.size()), 1, name, args) &&
            std::string(name) == "LeagueMgr:RevertPlyGold")
            ++refunds;
        if (m.size() >= 13 && m[0] == 5 && m[1] == 3 && m[2] == 2 && m[10] == 7) ++codes7;
    }
    EXPECT_EQ(codes7, 1);
    EXPECT_EQ(refunds, 0);
    login->SetPayment(nullptr);
}

TEST_F(CPlayerLeagueReqTest, ApplyingToAnUnloadedLeagueLoadsItAndAFullListRefuses) {
    SCPlayer* cy = Online(3, "uc", "Cy");
    ASSERT_NE(cy, nullptr);
    ASSERT_TRUE(FromWorld("CLeagueMgr:RspApply", uint32_t(3), "Iron", "hello"));
    EXPECT_FALSE(Called("AddSocietyOfflineOp")) << "the league loads first";
    const std::string load = LastContext(proto::kDbLoadToApply, proto::kCtxApplyLen);
    ASSERT_FALSE(load.empty());
    db.calls.clear();
    SFakeResult row;
    row.context = load;
    row.rows.push_back(IronRow(1, 2));
    Leagues().ProcessDbRet(&row);
    ASSERT_TRUE(Called("AddSocietyOfflineOp"));
    EXPECT_NE(LastContext(proto::kDbApplyOflOp, 98).find("hello"), std::string::npos);

    // 100 join applications held: the next applicant is told 26.
    SFakeResult ops;
    ops.context = std::string{char(10), char(proto::kDbOfflineOp)} + kIron + std::string(50 - 7, '\0');
    for (int op = 1; op <= 100; ++op) {
        std::string record(57, '\0');
        record[0] = 3;
        const std::string name = "P" + std::to_string(op);
        record.replace(4, name.size(), name);
        ops.rows.push_back({std::to_string(op), "u" + name, "2", record, "100"});
    }
    Leagues().ProcessDbRet(&ops);
    ASSERT_EQ(Leagues().FindLeague(kIron)->GetApplyInCnt(), 100u);
    Drain();
    db.calls.clear();
    ASSERT_TRUE(FromWorld("CLeagueMgr:RspApply", uint32_t(3), "Iron", "hello"));
    EXPECT_EQ(SocietyCodes(3), std::vector<int>{26});
    EXPECT_FALSE(Called("AddSocietyOfflineOp"));
}

TEST_F(CPlayerLeagueReqTest, ElectionPicksTheLowerPositionThenTheLowerOperation) {
    struct SCase {
        const char* what;
        std::vector<std::pair<std::string, int>> members;  // name, position
        std::vector<std::string> applicants;               // in operation order
        const char* winner;
    };
    const SCase cases[] = {
        {"position 1 beats 3", {{"Cy", 3}, {"Dee", 1}}, {"Cy", "Dee"}, "Dee"},
        {"equal: the lower operation", {{"Cy", 2}, {"Dee", 2}}, {"Cy", "Dee"}, "Cy"},
        {"an uncached applicant does not stand", {{"Dee", 3}}, {"Gone", "Dee"}, "Dee"},
    };
    int n = 0;
    for (const SCase& c : cases) {
        const std::string id = "lg-e" + std::to_string(n++);
        SCPlayer* ann = Online(1, "ua", "Ann");
        ASSERT_NE(ann, nullptr) << c.what;
        SCLeagueObj* league = Loaded(ann, id, IronRow(1, 3, id, "E" + id));
        ASSERT_NE(league, nullptr) << c.what;
        std::vector<std::pair<std::string, int>> cache = c.members;
        cache.emplace_back("Ann", 0);
        MembersArrive(cache, id);
        SFakeResult ops;
        ops.context =
            std::string{char(10), char(proto::kDbOfflineOp)} + id + std::string(50 - id.size(), '\0');
        int op = 1;
        for (const std::string& name : c.applicants) {
            std::string record(21, '\0');
            record[0] = 3;
            record.replace(4, name.size(), name);
            ops.rows.push_back({std::to_string(op++), "u" + name, "6", record, "100"});
        }
        Leagues().ProcessDbRet(&ops);
        ASSERT_EQ(league->GetApplyLeaders().size(), c.applicants.size()) << c.what;
        // Ann stays away past the cool-down: an election starts, and ends a day after its
        // duration at the latest.
        Players().Remove(1);
        const uint32_t start = g_SysTime;
        g_SysTime = start + 1002;
        SCLeagueMgr::TimeTrigger1FPS(&Leagues());
        ASSERT_EQ(league->GetApplyLeaderState(), 1u) << c.what;
        db.calls.clear();
        g_SysTime = start + 1002 + 2000 + 86401;
        SCLeagueMgr::TimeTrigger1FPS(&Leagues());
        EXPECT_EQ(league->GetApplyLeaderState(), 0u) << c.what;
        const auto transfer = std::find_if(db.calls.begin(), db.calls.end(), [](const std::string& call) {
            return call.rfind("TransferSocietyLeader(", 0) == 0;
        });
        ASSERT_NE(transfer, db.calls.end()) << c.what;
        EXPECT_NE(transfer->find(std::string("'") + c.winner + "'"), std::string::npos)
            << c.what << ": " << *transfer;
        EXPECT_TRUE(league->GetApplyLeaders().empty()) << c.what;
        // The transfer's answer makes the winner the leader and Ann a member.
        Answer(proto::kDbTransferAnswer, 1,
               {{c.winner, "u" + std::string(c.winner), "7", "8", "9", "2", "acc", "Ann", "9", c.winner}});
        EXPECT_STREQ(league->GetLeaderName(), c.winner) << c.what;
        EXPECT_EQ(league->GetCacheMemPosition(c.winner), 0) << c.what;
        EXPECT_EQ(league->GetCacheMemPosition("Ann"), 4) << c.what;
        g_SysTime = start;
    }
}

TEST_F(CPlayerLeagueReqTest, LandApplicationsListAndTwoApprovalsKeepTheLaterMove) {
    SCLeagueObj* league = AnnLeads();
    ASSERT_NE(league, nullptr);
    MembersArrive({{"Ann", 0}, {"Cy", 4}});
    // Two land applications of Cy: a record of version 2 (no areas) and one of version 3.
    SFakeResult ops;
    ops.context = std::string{char(10), char(proto::kDbOfflineOp)} + kIron + std::string(50 - 7, '\0');
    for (int version : {2, 3}) {
        std::string record(27, '\0');
        record[0] = char(version);
        record.replace(4, 2, "Cy");
        record[21] = char(version == 2 ? 5 : 9);  // wanted land
        record[23] = 3;                           // current land
        record[25] = 2;                           // wanted area
        record[26] = 1;                           // current area
        ops.rows.push_back({std::to_string(version), "uc", "3", record, "100"});
    }
    Leagues().ProcessDbRet(&ops);
    Drain();
    ASSERT_TRUE(FromWorld("CLeagueMgr:RspSrhAppLand", uint32_t(1), kIron, int32_t(9), int32_t(0), int32_t(-1),
                          int32_t(0)));
    const std::vector<Bytes> lists = SubMsgs(proto::kSubSrhApplyLand);
    ASSERT_EQ(lists.size(), 1u);
    ASSERT_EQ(lists[0].size(), 9u + 2 * 38u);
    EXPECT_EQ(lists[0][9 + 36], 0) << "version 2: wanted area 0";
    EXPECT_EQ(lists[0][9 + 37], 0) << "version 2: current area 0";
    EXPECT_EQ(lists[0][9 + 38 + 36], 2);
    EXPECT_EQ(lists[0][9 + 38 + 37], 1);

    // Both approved before the old house is gone: the later move stays, and the world's report
    // that the old land went carries it out.
    for (int op : {2, 3}) {
        ASSERT_TRUE(FromWorld("CLeagueMgr:RspReplyApplyLand", uint32_t(1), uint32_t(1), int32_t(op), "Cy"));
        const std::string wanted = op == 2 ? "5" : "9";
        Answer(proto::kDbApplyReply, 1, {{"1", "1", wanted, "2"}});
    }
    ASSERT_EQ(Leagues().GetHouseMoves().size(), 1u);
    EXPECT_EQ(Leagues().GetHouseMoves().at("uc").landId, 9u);
    const int32_t free = league->GetFreeLandCntByArea(2);
    ASSERT_TRUE(FromWorld("CLeagueMgr:ExcChgHouse", "uc"));
    EXPECT_TRUE(Leagues().GetHouseMoves().empty());
    EXPECT_EQ(league->GetCacheMemLandId("Cy"), 9);
    EXPECT_EQ(league->GetCacheMemLandArea("Cy"), 2);
    EXPECT_EQ(league->GetFreeLandCntByArea(2), free - 1);
    // A key without a pending move changes nothing.
    ASSERT_TRUE(FromWorld("CLeagueMgr:ExcChgHouse", "uc"));
    EXPECT_EQ(league->GetFreeLandCntByArea(2), free - 1);
}

TEST_F(CPlayerLeagueReqTest, AnotherLeaguesOperationIsNotAnswered) {
    SCLeagueObj* league = AnnLeads();
    ASSERT_NE(league, nullptr);
    db.calls.clear();
    ASSERT_TRUE(FromWorld("CLeagueMgr:RspReplyApplyIn", uint32_t(1), uint32_t(1), int32_t(55), "Zed"));
    ASSERT_EQ(db.calls.size(), 1u) << "only the stored operation of this league is deleted";
    EXPECT_EQ(db.calls[0].rfind("DeleteOfflineOp(55,NULL,'lg-iron',2", 0), 0u) << db.calls[0];
    ASSERT_TRUE(FromWorld("CLeagueMgr:RspReplyApplyIn", uint32_t(1), uint32_t(1), int32_t(-3), "Zed"));
    EXPECT_EQ(db.calls.size(), 1u) << "a negative operation id is dropped";
}

TEST_F(CPlayerLeagueReqTest, GameMasterRemovalOfAnOfflineMemberLowersTheCount) {
    SCLeagueObj* league = AnnLeads();
    ASSERT_NE(league, nullptr);
    MembersArrive({{"Ann", 0}, {"Cy", 4}});
    const int32_t members = league->GetUnaryAttr(league_unary_memcnt);
    SCenterGMCmd* gm = SGetCenterGMCmd();
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(gm->Init()) << "publishes \"GM\" to the center's scripts";
    ASSERT_TRUE(FromWorld("GM:RemoveLeagueMember", kIron, "Cy"));
    ASSERT_TRUE(Called("RmvSocietyMem"));
    Answer(proto::kDbGmRemove, 1, {{"0", "0", "uc"}});
    EXPECT_EQ(league->GetUnaryAttr(league_unary_memcnt), members - 1);
    EXPECT_EQ(league->GetCacheMemPosition("Cy"), -1);
    EXPECT_STREQ(league->GetQuitMembers().front().name, "Cy");
}

TEST_F(CPlayerLeagueReqTest, AStoreWhoseRoleTheCenterNoLongerHoldsReachesTheLeagueById) {
    // The world took the gold of role 9, whose center record is gone: the store goes to the
    // league by id, or the gold back to the role by mail.
    // Ann (1), the leader, is online: her store goes through her facet and a refund to her world.
    // Either way the league holds what fits under the coffers' limit and the bound, in whole
    // units, and the rest of the gold goes back.
    SCLeagueObj* iron = AnnLeads();
    ASSERT_NE(iron, nullptr);
    Leagues().Settings().goldConvertNum = 3;
    auto refunds = [this] { return CallsNamed(Drain()[0], {"GM:SendMailToPlayer", "LeagueMgr:RevertPlyGold"}); };
    int32_t& limit = Leagues().Settings().build[iron->GetBuildLevel(league_build_coffers) - 1].gold;
    const int32_t keptLimit = limit;
    constexpr int32_t top = INT32_MAX;
    struct Case {
        const char* what;
        const char* call;
        uint32_t role;
        int32_t amount, coffers, fundsBefore, fundsAfter, refunded;
    } cases[] = {
        {"gold, 5 units", "CLeagueMgr:RspStoreGold", 9, 5000, top, 100, 115, 0},
        {"gold to the bound", "CLeagueMgr:RspStoreGold", 9, 2000, top, top - 6, top, 0},
        {"gold past the bound: the unit that fits", "CLeagueMgr:RspStoreGold", 9, 2000, top, top - 5, top - 2,
         1},
        {"gold to the coffers' limit", "CLeagueMgr:RspStoreGold", 9, 5000, 115, 100, 115, 0},
        {"gold past the coffers' limit: 3 of 5 units", "CLeagueMgr:RspStoreGold", 9, 5000, 110, 100, 109, 1},
        {"full coffers: all goes back", "CLeagueMgr:RspStoreGold", 9, 5000, 100, 100, 100, 1},
        {"an online role's store to the limit", "CLeagueMgr:RspStoreGold", 1, 5000, 115, 100, 115, 0},
        {"an online role's store past the limit", "CLeagueMgr:RspStoreGold", 1, 5000, 110, 100, 109, 1},
        {"an online role's store into full coffers", "CLeagueMgr:RspStoreGold", 1, 5000, 100, 100, 100, 1},
    };
    for (const Case& c : cases) {
        limit = c.coffers;
        iron->SetUnaryAttr(league_unary_gold, c.fundsBefore);
        Drain();
        ASSERT_TRUE(FromWorld(c.call, c.role, c.amount, kIron, c.role == 1 ? "Ann" : "Gone")) << c.what;
        EXPECT_EQ(iron->GetUnaryAttr(league_unary_gold), c.fundsAfter) << c.what;
        EXPECT_EQ(refunds(), c.refunded) << c.what;
    }
    limit = keptLimit;
    // A league the center has not loaded: its funds and coffers are unknown here, so its row
    // is left alone and the gold goes back whole by mail.
    db.calls.clear();
    ASSERT_TRUE(FromWorld("CLeagueMgr:RspStoreGold", uint32_t(9), 4000, "lg-away", "Gone"));
    EXPECT_FALSE(Called("ModifySocietyGold"));
    EXPECT_EQ(refunds(), 1);
}

TEST_F(CPlayerLeagueReqTest, APremiumStoreIsStoredWholeOrGivenBackWholeToTheAccount) {
    // The platform took 10 premium units (70 funds) for a store: a loaded league's funds take it
    // whole under the coffers' limit and the bound, through the facet of Ann (1, online) or by
    // league id for role 9 whose center record is gone. A store they cannot take changes nothing
    // and the 10 units go back to the account the world named; Ann is told so, and her world
    // shows the balance again and takes back the store's contribution.
    SCLeagueObj* iron = AnnLeads();
    ASSERT_NE(iron, nullptr);
    Leagues().Settings().ibConvertNum = 7;
    constexpr uint32_t kGoneAccount = 4009;
    struct SOutcome {
        std::vector<std::string> credits;  // the account credits queued
        int revertsToWorld = 0;
        std::vector<int> codes;  // the society codes Ann was shown
    };
    auto outcome = [this] {
        SOutcome out;
        for (const std::string& c : db.calls)
            if (c.rfind("AddAccBalance(", 0) == 0) out.credits.push_back(c);
        const std::vector<std::vector<Bytes>> sent = Drain();
        for (const Bytes& m : sent[0]) {
            const char* name = nullptr;
            SSCRIPTPAKARG args{};
            if (SReadRPCHeader(m.data(), uint32_t(m.size()), 1, name, args) &&
                std::string(name) == "LeagueMgr:RevertPlyIB")
                ++out.revertsToWorld;
            if (m.size() >= 13 && m[0] == 5 && m[1] == 3 && m[2] == 1 && m[3] == 0)
                out.codes.push_back(m[10]);
        }
        return out;
    };
    int32_t& limit = Leagues().Settings().build[iron->GetBuildLevel(league_build_coffers) - 1].gold;
    const int32_t keptLimit = limit;
    constexpr int32_t top = INT32_MAX;
    const struct {
        const char* what;
        uint32_t role;
        int32_t coffers, fundsBefore, fundsAfter;
        bool givenBack;
    } cases[] = {
        {"fits", 9, top, 100, 170, false},
        {"to the coffers' limit", 9, 170, 100, 170, false},
        {"one past the coffers' limit", 9, 169, 100, 100, true},
        {"to the bound", 9, top, top - 70, top, false},
        {"one past the bound", 9, top, top - 69, top - 69, true},
        {"an online role's store that fits", 1, top, 100, 170, false},
        {"an online role's store to the coffers' limit", 1, 170, 100, 170, false},
        {"an online role's store past the coffers' limit", 1, 169, 100, 100, true},
        {"an online role's store past the bound", 1, top, top - 69, top - 69, true},
    };
    for (const auto& c : cases) {
        limit = c.coffers;
        iron->SetUnaryAttr(league_unary_gold, c.fundsBefore);
        Drain();
        db.calls.clear();
        const uint32_t account = c.role == 1 ? AccountOf(1) : kGoneAccount;
        ASSERT_TRUE(
            FromWorld("CLeagueMgr:RspStoreIB", c.role, 10, kIron, c.role == 1 ? "Ann" : "Gone", account))
            << c.what;
        EXPECT_EQ(iron->GetUnaryAttr(league_unary_gold), c.fundsAfter) << c.what;
        const SOutcome o = outcome();
        EXPECT_EQ(o.credits, c.givenBack ? std::vector<std::string>{"AddAccBalance(" +
                                                                    std::to_string(account) + ",10,0,0)"}
                                         : std::vector<std::string>{})
            << c.what;
        const bool toAnn = c.givenBack && c.role == 1;
        EXPECT_EQ(o.revertsToWorld, toAnn ? 1 : 0) << c.what;
        // Ann hears of her own store: refused (1) or done (0).
        EXPECT_EQ(o.codes, c.role != 1 ? std::vector<int>{} : std::vector<int>{toAnn ? 1 : 0}) << c.what;
    }
    limit = keptLimit;
    // An online role whose league went away meanwhile: nothing to store into, all goes back.
    iron->SetUnaryAttr(league_unary_gold, 100);
    Players().FindPlayer(1)->GetLeague().SetLeagueObj(nullptr);
    db.calls.clear();
    ASSERT_TRUE(FromWorld("CLeagueMgr:RspStoreIB", uint32_t(1), 10, kIron, "Ann", AccountOf(1)));
    EXPECT_EQ(iron->GetUnaryAttr(league_unary_gold), 100);
    EXPECT_EQ(outcome().credits, std::vector<std::string>{"AddAccBalance(1001,10,0,0)"});
}

// The store id of a StoreSocietyGold or SettleSocietyGold call made of the given head.
std::string StoreIdOf(const std::string& call, const std::string& head) {
    if (call.rfind(head, 0) != 0) return "";
    return call.substr(head.size(), call.find('\'', head.size()) - head.size());
}

TEST_F(CPlayerLeagueReqTest, APremiumStoreIntoALeagueNotLoadedIsDecidedByItsRow) {
    // The row of "lg-away", not loaded here, takes 70 funds whole under the coffers' limit of its
    // level (the list of limits by level) or refuses, once per store id. A store the row took is
    // marked settled; a refusal, an unknown league, a failed call goes back to the account
    // through the row (SettleSocietyGold), once; an id another store's row holds goes back
    // straight to the account. An answer lost with the link gives nothing back: each second's
    // pass asks again under the same id until the procedure answers, and "stored already" (3)
    // then says the lost call landed, so the funds hold the store once and nothing goes back.
    // A settling call whose answer fails is asked again the same way. When the store's account
    // is online again (Ann, under a new player id), her world takes the store back with it.
    Leagues().Settings().ibConvertNum = 7;
    std::string limits;
    for (const SCLeagueSettings::SBuildRow& row : Leagues().Settings().build)
        limits += (limits.empty() ? "" : ",") + std::to_string(row.gold);
    ASSERT_FALSE(limits.empty());
    const std::string call = "StoreSocietyGold('lg-away',70,'" + limits + "','";
    constexpr int32_t kLost = 2013, kNoLink = 2002, kNoResult = 666;
    struct SAnswer {
        int32_t exeCode, code;
    };
    enum SEnd { kMarked, kBackThroughRow, kBackToAccount };
    const struct {
        const char* what;
        std::vector<SAnswer> answers;  // to the store's calls in turn
        SEnd end;
        std::vector<SAnswer> settled = {{0, 1}};  // to its settling calls in turn
        bool annsAccount = false;                 // the store is of Ann's account, online
    } cases[] = {
        {"stored", {{0, 1}}, kMarked},
        {"refused: past the limit", {{0, 2}}, kBackThroughRow},
        {"no such league", {{0, 0}}, kBackThroughRow},
        {"the call failed", {{1, 1}}, kBackThroughRow},
        {"the procedure failed", {{0, -1}}, kBackThroughRow},
        {"the id was another store's", {{0, 3}}, kBackToAccount, {}},
        {"lost, then stored already", {{kLost, -1}, {0, 3}}, kMarked},
        {"lost, then stored", {{kLost, -1}, {0, 1}}, kMarked},
        {"lost, then refused", {{kLost, -1}, {0, 2}}, kBackThroughRow},
        {"lost, then no such league", {{kLost, -1}, {0, 0}}, kBackThroughRow},
        {"no result after the call, then stored already", {{kNoResult, -1}, {0, 3}}, kMarked},
        {"lost, the link down, an error, then stored already",
         {{kLost, -1}, {kNoLink, -1}, {0, -1}, {0, 3}},
         kMarked},
        {"stored, its mark lost, then marked", {{0, 1}}, kMarked, {{kLost, -1}, {0, 1}}},
        {"refused, the give-back failed, then given back", {{0, 2}}, kBackThroughRow, {{0, -1}, {0, 1}}},
        {"Ann's, lost, then stored already", {{kLost, -1}, {0, 3}}, kMarked, {{0, 1}}, true},
        {"Ann's, lost, then refused", {{kLost, -1}, {0, 2}}, kBackThroughRow, {{0, 1}}, true},
        {"Ann's, refused, the give-back lost, then given back already",
         {{0, 2}},
         kBackThroughRow,
         {{kLost, -1}, {kNoLink, -1}, {0, 3}},
         true},
    };
    ASSERT_NE(Online(1, "ua", "Ann"), nullptr);
    // The world calls that take a store back, since the last drain.
    auto revertsToWorld = [this] { return CallsNamed(Drain()[0], {"LeagueMgr:RevertPlyIB"}); };
    // Answers the latest store call with a, then a late copy of it when copy.
    auto answer = [this](SAnswer a, bool copy) {
        SFakeResult r;
        r.context = LastContext(proto::kDbStoreIB);
        ASSERT_FALSE(r.context.empty());
        db.calls.clear();
        r.retCode = a.code;
        r.exeCode = a.exeCode;
        Leagues().ProcessDbRet(&r);
        if (copy) Leagues().ProcessDbRet(&r);
    };
    // Answers the calls in turn; each after the first is asked again by the pass, and not while
    // it waits.
    auto answerAll = [&](const std::vector<SAnswer>& answers, const std::string& asked) {
        for (size_t i = 0; i < answers.size(); ++i) {
            if (i > 0) {
                db.calls.clear();
                SCLeagueMgr::TimeTrigger1FPS(&Leagues());
                EXPECT_EQ(db.calls, std::vector<std::string>{asked}) << "asked again under its id, " << i;
                db.calls.clear();
                SCLeagueMgr::TimeTrigger1FPS(&Leagues());
                EXPECT_TRUE(db.calls.empty()) << "not again while the call waits, " << i;
            }
            answer(answers[i], i + 1 == answers.size());
        }
    };
    std::vector<std::string> ids;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db.calls.clear();
        db.contexts.clear();
        const std::string account = std::to_string(c.annsAccount ? AccountOf(1) : 4009);
        ASSERT_TRUE(FromWorld("CLeagueMgr:RspStoreIB", uint32_t(9), 10, "lg-away", "Gone",
                              uint32_t(std::stoul(account))));
        ASSERT_EQ(db.calls.size(), 1u);
        const std::string asked = db.calls[0], id = StoreIdOf(asked, call);
        ASSERT_FALSE(id.empty()) << asked;
        EXPECT_EQ(asked, call + id + "'," + account + ",'Gone',10)");
        ids.push_back(id);
        answerAll(c.answers, asked);
        const std::string settle = "SettleSocietyGold('" + id + "'," + (c.end == kMarked ? "0" : "1") +
                                   ",'lg-away'," + account + ",'Gone',10)";
        EXPECT_EQ(db.calls, c.end == kBackToAccount
                                ? std::vector<std::string>{"AddAccBalance(" + account + ",10,0,0)"}
                                : std::vector<std::string>{settle});
        answerAll(c.settled, settle);
        db.calls.clear();
        SCLeagueMgr::TimeTrigger1FPS(&Leagues());
        EXPECT_TRUE(db.calls.empty()) << "asked no more once settled";
        EXPECT_EQ(revertsToWorld(), c.end != kMarked && c.annsAccount ? 1 : 0);
    }
    std::vector<std::string> distinct = ids;
    std::sort(distinct.begin(), distinct.end());
    EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end()) << "each store its own id";
}

TEST_F(CPlayerLeagueReqTest, APremiumStoreUnsureAtARestartIsSettledOnceFromItsRow) {
    // The center stops while a store to the row of "lg-away" waits after its answer was lost.
    // Started again, the league manager loads the rows of this server's stores it never settled
    // (a load the database cannot answer is asked again by the pass) and asks each again under
    // its own id: the lost store turns out stored already and is marked settled, giving nothing
    // back; Ann's store of the run before that the row refuses goes back through its row once,
    // and her world takes it back. The stores of the new start have ids of their own.
    Leagues().Settings().ibConvertNum = 7;
    std::string limits;
    for (const SCLeagueSettings::SBuildRow& row : Leagues().Settings().build)
        limits += (limits.empty() ? "" : ",") + std::to_string(row.gold);
    const std::string head = "StoreSocietyGold('lg-away',70,'" + limits + "','";
    ASSERT_TRUE(FromWorld("CLeagueMgr:RspStoreIB", uint32_t(9), 10, "lg-away", "Gone", uint32_t(4009)));
    ASSERT_EQ(db.calls.size(), 1u);
    const std::string lost = StoreIdOf(db.calls[0], head);
    ASSERT_FALSE(lost.empty()) << db.calls[0];
    const std::string server = lost.substr(0, lost.find('-') + 1);
    auto answer = [this](uint8_t sub, int32_t exeCode, int32_t code,
                         std::vector<std::vector<std::string>> rows) {
        SFakeResult r;
        r.context = LastContext(sub);
        ASSERT_FALSE(r.context.empty());
        db.calls.clear();
        r.exeCode = exeCode;
        r.retCode = code;
        r.rows = std::move(rows);
        Leagues().ProcessDbRet(&r);
    };
    // The calls of the stores since the last answer (the log lines they write left out).
    auto stores = [this] {
        std::vector<std::string> made;
        for (const std::string& c : db.calls)
            if (c.rfind("WriteSystemLog(", 0) != 0 && c.rfind("GetGlobal(", 0) != 0) made.push_back(c);
        return made;
    };
    answer(proto::kDbStoreIB, 2013, -1, {});
    EXPECT_FALSE(Called("AddAccBalance") || Called("SettleSocietyGold")) << "unsure: nothing settled";

    Leagues().Unit();
    db.calls.clear();
    db.contexts.clear();
    ASSERT_TRUE(Leagues().Init());
    cleaguetest::FillSettings(Leagues().Settings());
    Leagues().Settings().ibConvertNum = 7;
    const std::string load = "LoadSocietyGoldStores('" + server + "')";
    EXPECT_EQ(stores(), std::vector<std::string>{load});
    answer(proto::kDbLoadIBStores, 2002, -1, {});
    SCLeagueMgr::TimeTrigger1FPS(&Leagues());
    EXPECT_EQ(stores(), std::vector<std::string>{load}) << "the failed load asked again";
    const std::string anns = server + "0-1", account = std::to_string(AccountOf(1));
    ASSERT_NE(Online(1, "ua", "Ann"), nullptr);
    Drain();
    const std::vector<std::vector<std::string>> rows = {{lost, "lg-away", "4009", "Gone", "10", "70"},
                                                        {anns, "lg-away", account, "Ann", "10", "70"}};
    answer(proto::kDbLoadIBStores, 0, 2, rows);
    EXPECT_EQ(stores(), (std::vector<std::string>{head + lost + "',4009,'Gone',10)",
                                                  head + anns + "'," + account + ",'Ann',10)"}));
    answer(proto::kDbLoadIBStores, 0, 2, rows);
    EXPECT_TRUE(stores().empty()) << "a late copy of the load keeps nothing more";
    answer(proto::kDbStoreIB, 0, 2, {});  // Ann's store, the latest call
    EXPECT_EQ(stores(), std::vector<std::string>{"SettleSocietyGold('" + anns + "',1,'lg-away'," + account +
                                                 ",'Ann',10)"});
    answer(proto::kDbStoreIB, 0, 1, {});
    EXPECT_EQ(CallsNamed(Drain()[0], {"LeagueMgr:RevertPlyIB"}), 1);
    db.contexts.erase(db.contexts.end() - 2, db.contexts.end());  // back to the lost store's call
    answer(proto::kDbStoreIB, 0, 3, {});
    EXPECT_EQ(stores(),
              std::vector<std::string>{"SettleSocietyGold('" + lost + "',0,'lg-away',4009,'Gone',10)"});
    answer(proto::kDbStoreIB, 0, 1, {});
    EXPECT_TRUE(stores().empty()) << "nothing given back";
    SCLeagueMgr::TimeTrigger1FPS(&Leagues());
    EXPECT_TRUE(stores().empty()) << "asked no more once settled";
    EXPECT_EQ(CallsNamed(Drain()[0], {"LeagueMgr:RevertPlyIB"}), 0);

    db.calls.clear();
    ASSERT_TRUE(FromWorld("CLeagueMgr:RspStoreIB", uint32_t(9), 10, "lg-away", "Gone", uint32_t(4009)));
    ASSERT_EQ(db.calls.size(), 1u);
    const std::string fresh = StoreIdOf(db.calls[0], head);
    EXPECT_EQ(fresh.rfind(server, 0), 0u) << fresh;
    EXPECT_NE(fresh, lost);
    EXPECT_NE(fresh.substr(0, fresh.rfind('-')), lost.substr(0, lost.rfind('-'))) << "a stamp of its own";
}

}  // namespace
