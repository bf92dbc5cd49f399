// A center and two worlds in one process: the league messages the center sends each world are
// handed to that world's module manager, so both world mirrors apply the registration ([11][0])
// and the full information ([11][2]) of a league loaded for a member.
#include <gtest/gtest.h>

#include <string>

#include "league/tests/zor_cleaguerig.h"
#include "league/zor_leaguemgr.h"
#include "server/zor_worldmodulemgr.h"

namespace {

using cleaguetest::Bytes;
using cleaguetest::CLeagueRig;
using cleaguetest::kWorlds;

// Fixture that switches one thread-wide core pointer between the rig's center and the worlds.
// SGetLeagueMgr() is called after such a switch to reach that world's manager, so each helper that
// enters a world ends by going back to the center.
class CLeagueWorldsTest : public CLeagueRig {
protected:
    void SetUp() override {
        CLeagueRig::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so the failure has
        // to be checked here before worlds are built on the rig.
        if (HasFatalFailure()) return;
        for (int w = 0; w < kWorlds; ++w) {
            // World ids start at 1 while the array starts at 0: worlds[0] is world 1.
            worlds[w].SetWorldId(uint32_t(w + 1));
            OnWorld(w);
            ASSERT_TRUE(worlds[w].UseCompressorAndScript("World"));
            ASSERT_EQ(tolua_zor_world_all_open(worlds[w].GetScriptEnv()->GetState()), 1);
            ASSERT_EQ(worlds[w].GetCfgList()->Init(), 1);
            ASSERT_TRUE(SGetLeagueMgr()->Init());
            // Set last, because a failed ASSERT above leaves SetUp at once; TearDown then skips
            // this world.
            m_Started[w] = true;
            OnCenter();
        }
    }
    void TearDown() override {
        for (int w = 0; w < kWorlds; ++w) {
            if (!m_Started[w]) continue;
            OnWorld(w);
            SGetLeagueMgr()->Unit();
            worlds[w].GetCfgList()->Unit();
        }
        // The base teardown must run with the center current, also when SetUp stopped while a
        // world was.
        OnCenter();
        CLeagueRig::TearDown();
    }
    void OnWorld(int w) { zortest::STestRunnerMgr::t_core = &worlds[w]; }
    void OnCenter() { zortest::STestRunnerMgr::t_core = &core; }
    // Hands each world what the center sent it since the last call; the league messages sent.
    size_t Deliver() {
        // Drain takes the messages out, so a second call delivers only what was sent in between.
        const std::vector<std::vector<Bytes>> sent = Drain();
        std::vector<Bytes> league[kWorlds];
        for (int w = 0; w < kWorlds; ++w) {
            OnWorld(w);
            for (const Bytes& m : sent[size_t(w)]) {
                worlds[w].GetModuleMgr().ProcessCenterMsg(m.data(), int32_t(m.size()));
                // Every message is processed, but only those whose first byte is the league module
                // are kept for the count.
                if (!m.empty() && m[0] == cleagueproto::kWorldModule) league[w].push_back(m);
            }
        }
        OnCenter();
        // Both worlds must get the same bytes in the same order, which lets world 1's count stand
        // for both.
        EXPECT_EQ(league[0], league[1]);
        return league[0].size();
    }
    // World w's mirror of id, or null.
    SLeagueObj* Mirror(int w, const char* id) {
        OnWorld(w);
        SLeagueObj* mirror = SGetLeagueMgr()->FindLeague(id);
        OnCenter();
        return mirror;
    }

    zortest::STestWorldCore worlds[kWorlds];

private:
    bool m_Started[kWorlds] = {};
};

TEST_F(CLeagueWorldsTest, BothMirrorsApplyTheRegistrationAndTheRow) {
    SCPlayer* ann = Online(1, "u1", "Ann");
    ASSERT_NE(ann, nullptr);
    SCLeagueObj* league = Leagues().GetLeagueQueryer(ann, "lg-1");
    ASSERT_NE(league, nullptr);
    EXPECT_EQ(Deliver(), 1u);
    for (int w = 0; w < kWorlds; ++w) {
        SLeagueObj* mirror = Mirror(w, "lg-1");
        ASSERT_NE(mirror, nullptr) << "world " << w + 1;
        // Compares addresses, not contents: the mirror must point at the center's own block rather
        // than hold a copy.
        EXPECT_EQ(mirror->GetShrData(), &league->GetShrData()) << "the center's block, in place";
        EXPECT_FALSE(mirror->IsComplete());
    }
    EXPECT_EQ(league->GetShrData().GetWorldShrIData(league_shrw_reg_cnt), kWorlds)
        << "each world counts it once";

    playertest::SFakeResult row = Answer(LoadContext("lg-1"), Row("lg-1", "Alpha"));
    Leagues().ProcessDbRet(&row);
    EXPECT_EQ(Deliver(), 1u);
    for (int w = 0; w < kWorlds; ++w) {
        SLeagueObj* mirror = Mirror(w, "lg-1");
        ASSERT_NE(mirror, nullptr);
        EXPECT_TRUE(mirror->IsComplete()) << "world " << w + 1;
        EXPECT_STREQ(mirror->GetName(), "Alpha");
        EXPECT_STREQ(mirror->GetLeaderUUID(), "leader-uuid");
        EXPECT_STREQ(mirror->GetLeaderName(), "Boss");
        for (int a : {league_unary_level, league_unary_member_count, league_unary_gold,
                      league_unary_coffers_level, league_unary_house_level, league_unary_state})
            EXPECT_EQ(mirror->GetUnaryAttr(a), league->GetUnaryAttr(a))
                << "world " << w + 1 << " attribute " << a;
    }
    // Still one count per world: applying the full information must not register the league again.
    EXPECT_EQ(league->GetShrData().GetWorldShrIData(league_shrw_reg_cnt), kWorlds);
}

}  // namespace
