// The center player's league facet on the league rig: a player's world data arriving loads his
// member row, which attaches him to his league ([11][24] to both worlds, the league loaded and
// counting him online); his league part is ready once the league's members arrive, or at once
// when the row failed; member values reach the league's cache and are saved by their groups at
// logout, which detaches him; a refund goes to his world, or by mail when he is on none.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "league/tests/zor_cleaguerig.h"
#include "league/zor_cplayerleague.h"
#include "server/zor_scriptrpc.h"

namespace {

using cleaguetest::Bytes;
using cleaguetest::CLeagueRig;

class CPlayerLeagueTest : public CLeagueRig {
protected:
    // The context the player's record gives its league part: [2][0][2][u32 player id].
    static std::string MemberContext(uint32_t playerId) {
        std::string ctx = {char(2), char(0), char(2)};
        for (int b = 0; b < 4; ++b) ctx.push_back(char(playerId >> (8 * b) & 0xFF));
        return ctx;
    }
    // A member row of 33 columns: level 30, position 2, build counts 5, 6, 7, the league, two
    // prayers left, house land 7 in area 1, joined at 1700000000.
    static std::vector<std::string> MemberRow(const std::string& league) {
        std::vector<std::string> row(33, "0");
        row[0] = "Ann";
        row[1] = "30";
        row[3] = "2";
        row[7] = "5";
        row[8] = "6";
        row[9] = "7";
        row[22] = row[23] = std::to_string(cleaguetest::kNow);
        row[26] = league;
        row[27] = "2";
        row[29] = "7";
        row[30] = "1";
        row[32] = "1700000000";
        return row;
    }
    // The league's member query answer: one cached member, Ann, online.
    static playertest::SFakeResult MembersAnswer(const std::string& league) {
        std::string ctx = {char(10), char(8)};
        ctx += league;
        ctx.resize(69, '\0');
        std::vector<std::string> row(28, "0");
        row[0] = "Ann";
        row[1] = "30";
        row[3] = "2";
        row[5] = "1";
        return Answer(ctx, row);
    }
    bool Called(const std::string& procedure) const {
        return std::any_of(db.calls.begin(), db.calls.end(),
                           [&](const std::string& c) { return c.rfind(procedure + "(", 0) == 0; });
    }
    // Script calls the center sent to world w since the last drain.
    std::vector<std::string> CallsTo(const std::vector<std::vector<Bytes>>& sent, uint32_t w) {
        std::vector<std::string> names;
        for (const Bytes& m : sent[w - 1]) {
            const char* name = nullptr;
            SSCRIPTPAKARG args{};
            if (SReadRPCHeader(m.data(), uint32_t(m.size()), 1, name, args)) names.emplace_back(name);
        }
        return names;
    }
    static bool Has(const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    }
    // Ann online with her world data in: her record queued its loads.
    SCPlayer* AnnArrives() {
        SCPlayer* ann = Online(1, "u1", "Ann");
        if (ann == nullptr) return nullptr;
        db.calls.clear();
        ann->SetAllWorldData(SWorldPos{});
        return ann;
    }
};

TEST_F(CPlayerLeagueTest, MemberRowAttachesAndLogoutSavesAndDetaches) {
    SCPlayer* ann = AnnArrives();
    ASSERT_NE(ann, nullptr);
    ASSERT_TRUE(Called("LoadSocietyMem"));
    db.calls.clear();
    playertest::SFakeResult row = Answer(MemberContext(1), MemberRow("lg-1"));
    Players().ProcessDbRet(&row);

    SCPlayerLeague& facet = ann->GetLeague();
    SCLeagueObj* league = facet.GetLeagueObj();
    ASSERT_NE(league, nullptr);
    EXPECT_EQ(Leagues().FindLeague("lg-1"), league) << "loaded by id for its member";
    EXPECT_TRUE(Called("LoadSociety"));
    EXPECT_EQ(facet.GetPosition(), 2);
    EXPECT_EQ(facet.GetStatisticVal(0, 2), 7);
    EXPECT_EQ(facet.GetSyncAttr(league_memsync_land_id), 7);
    EXPECT_EQ(facet.GetJoinTime(), 1700000000u);
    EXPECT_EQ(league->GetUnaryAttr(league_unary_onlinecnt), 1);
    const std::vector<Bytes> msgs = LeagueMsgs();
    auto attach = std::find_if(msgs.begin(), msgs.end(), [](const Bytes& m) { return m.size() > 1 && m[1] == 24; });
    ASSERT_NE(attach, msgs.end());
    ASSERT_EQ(attach->size(), 57u);
    EXPECT_EQ((*attach)[2], 1);
    EXPECT_EQ(std::string(attach->begin() + 6, attach->begin() + 10), "lg-1");
    EXPECT_EQ((*attach)[10], 0) << "the id field is zero-filled";
    EXPECT_EQ((*attach)[56], 2);
    EXPECT_EQ(ann->GetDataReady() & kCPlayerReadyLeague, 0u) << "the league's row is still loading";

    playertest::SFakeResult leagueRow = Answer(LoadContext("lg-1"), Row("lg-1", "Alpha"));
    Leagues().ProcessDbRet(&leagueRow);
    EXPECT_TRUE(Called("QuerySocietyMem"));
    playertest::SFakeResult members = MembersAnswer("lg-1");
    Leagues().ProcessDbRet(&members);
    EXPECT_NE(ann->GetDataReady() & kCPlayerReadyLeague, 0u) << "the league's members told her record";

    facet.OnCurContributeChg(40);
    facet.OnAllContributeChg(90);
    facet.OnAllContributeChg(0);
    EXPECT_EQ(facet.GetUnaryAttr(league_memunary_all_contribute), 90) << "a total of 0 is refused";
    EXPECT_EQ(league->GetCacheCurContribute("Ann"), 40);
    EXPECT_EQ(league->GetCacheAllContribute("Ann"), 90);
    facet.ModStatisticAllTimeVal(1, -3);
    EXPECT_EQ(facet.GetStatisticVal(1, 0), 0) << "a negative result becomes 0";
    facet.ModStatisticAllTimeVal(1, 4);
    EXPECT_EQ(league->GetMembers().at("Ann").statistic[1][2], 4);

    db.calls.clear();
    ann->Offline(0);
    EXPECT_TRUE(Called("SetSocietyMemContribute"));
    EXPECT_TRUE(Called("SetSocietyMemProtectCnt"));
    EXPECT_FALSE(Called("SetSocietyMemBuildCnt")) << "an unchanged group is not saved";
    EXPECT_EQ(facet.GetLeagueObj(), nullptr);
    EXPECT_EQ(facet.GetPosition(), SCPlayerLeague::kNoPosition);
    EXPECT_EQ(league->GetUnaryAttr(league_unary_onlinecnt), 0);
    EXPECT_EQ(league->GetCacheOffLineTime("Ann"), cleaguetest::kNow);
    db.calls.clear();
    ann->GetLeague().Offline();
    EXPECT_TRUE(db.calls.empty()) << "a second logout saves and detaches nothing";
}

TEST_F(CPlayerLeagueTest, FailedOrEmptyMemberRowStillMarksTheLeaguePartReady) {
    struct SCase {
        const char* what;
        int32_t retCode;
        bool withRow;
    };
    const SCase cases[] = {{"failed load", 0, true}, {"no member row", 1, false}, {"no league in the row", 1, true}};
    uint32_t id = 1;
    for (const SCase& c : cases) {
        SCPlayer* p = Online(id, ("u" + std::to_string(id)).c_str(), ("P" + std::to_string(id)).c_str());
        ASSERT_NE(p, nullptr) << c.what;
        p->SetAllWorldData(SWorldPos{});
        playertest::SFakeResult r;
        r.context = MemberContext(id);
        r.retCode = c.retCode;
        if (c.withRow) r.rows.push_back(MemberRow(c.retCode == 0 ? "lg-9" : ""));
        Players().ProcessDbRet(&r);
        EXPECT_NE(p->GetDataReady() & kCPlayerReadyLeague, 0u) << c.what;
        EXPECT_EQ(p->GetLeague().GetLeagueObj(), nullptr) << c.what;
        ++id;
    }
}

TEST_F(CPlayerLeagueTest, RefundGoesToTheWorldOrByMailToAPlayerOnNoWorld) {
    SCPlayer* ann = Online(1, "u1", "Ann");
    ASSERT_NE(ann, nullptr);
    ann->GetLeague().OnRevertPlayerGold(500, 0);
    std::vector<std::string> toWorld = CallsTo(Drain(), 1);
    EXPECT_TRUE(Has(toWorld, "LeagueMgr:RevertPlyGold"));
    EXPECT_FALSE(Has(toWorld, "GM:SendMailToPlayer"));
    ann->SetInTrans(1);
    ann->GetLeague().OnRevertPlayerGold(500, 0);
    toWorld = CallsTo(Drain(), 1);
    EXPECT_FALSE(Has(toWorld, "LeagueMgr:RevertPlyGold"));
    EXPECT_TRUE(Has(toWorld, "GM:SendMailToPlayer")) << "between worlds the refund is mailed";
}

TEST_F(CPlayerLeagueTest, WorldReportedLevelAndContributionsReachTheCacheEachSecond) {
    SCPlayer* ann = AnnArrives();
    ASSERT_NE(ann, nullptr);
    playertest::SFakeResult row = Answer(MemberContext(1), MemberRow("lg-1"));
    Players().ProcessDbRet(&row);
    playertest::SFakeResult leagueRow = Answer(LoadContext("lg-1"), Row("lg-1", "Alpha"));
    Leagues().ProcessDbRet(&leagueRow);
    playertest::SFakeResult members = MembersAnswer("lg-1");
    Leagues().ProcessDbRet(&members);
    SCLeagueObj* league = ann->GetLeague().GetLeagueObj();
    ASSERT_NE(league, nullptr);
    // The world writes the values with their notify bits; the center's second takes them.
    SCWPlayerShrData& shr = *ann->GetShrData();
    shr.ChgWorldShrIDataNotify(player_shrw_level, 44, kShrwNotifyLevel);
    shr.ChgWorldShrIDataNotify(player_shrw_lg_cur_contrib, 12, kShrwNotifyCurContrib);
    shr.ChgWorldShrIDataNotify(player_shrw_lg_all_contrib, 30, kShrwNotifyAllContrib);
    EXPECT_EQ(league->GetCacheMemLevel("Ann"), 30) << "nothing before the second";
    Players().TimeTrigger1FPS(SGetMilliSecondes());
    EXPECT_EQ(league->GetCacheMemLevel("Ann"), 44);
    EXPECT_EQ(league->GetCacheCurContribute("Ann"), 12);
    EXPECT_EQ(league->GetCacheAllContribute("Ann"), 30);
    // A rename of the role moves the cached member to the new name.
    ASSERT_TRUE(FromWorld("CLeagueMgr:ResetCacheMemName", "Anna", "Ann", "lg-1"));
    EXPECT_EQ(league->GetCacheMemPosition("Ann"), -1);
    EXPECT_EQ(league->GetCacheAllContribute("Anna"), 30);
}

}  // namespace
