// The global boss on a world: twelve players of the channel map, registered through their center
// records (whose shared blocks the world holds), hit the boss through the world script, read the
// billboard "BossB" the script sends to the map, and get the awards of gboss.txt (the sample's
// rates: places 100, 90 .. 10, above 1 % 7, everybody 3, killer 50 on a kill; half, 3, 1 and
// 25 on a time-out). The center's passes run as its global task module calls them.
#include "task/zor_gboss.h"

#include <gtest/gtest.h>
#include <lua.h>

#include <array>
#include <atomic>
#include <deque>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "login/zor_cplayer.h"
#include "player/zor_playercfg.h"
#include "runtime/zor_bytecodec.h"
#include "script/zor_scriptvalpacker.h"
#include "server/zor_scriptrpc.h"
#include "server/zor_servercore.h"
#include "task/zor_taskmgr.h"
#include "zor_taskscriptworld.h"

namespace {

// One more than the eleven rows of the billboard, so the last player sees a board without himself.
// It also leaves two players after the ten award places, one above 1 % and one below.
constexpr int kBossPlayers = 12;
constexpr uint32_t kTask = 77;
constexpr int32_t kMoney = 1000;
constexpr uint32_t kNow = 1800000000;

// The readable part of a "BossB" call.
struct SBoard {
    std::string killer;
    int n = -1, limit = -1;
    std::vector<std::string> names;
    std::vector<int> damages, trends;
    // -2 stands for not read, which differs from the -1 that GetGBossRank gives to a player
    // outside the fight.
    int ownRank = -2;
};

// Returns false for a message that is not a "BossB" call, so a caller can run it over everything a
// client got. Values are read strictly in the order in which they were packed.
bool ReadBoard(const std::string& m, SBoard& out) {
    const char* name = nullptr;
    SSCRIPTPAKARG args{};
    if (m.size() < 2 || uint8_t(m[0]) != 2 ||
        !SReadRPCHeader(reinterpret_cast<const uint8_t*>(m.data()), uint32_t(m.size()), 1, name, args) ||
        std::string(name) != "BossB")
        return false;
    SByteReader in(static_cast<const uint8_t*>(args.data), size_t(args.length));
    // A string is a tag, a 16-bit length, the characters and one more byte, which is read and
    // dropped. On another tag only the tag is consumed and the result is empty.
    auto text = [&] {
        std::string s;
        if (in.U8() != kPackString) return s;
        const uint16_t len = in.U16();
        for (uint16_t i = 0; i < len; ++i) s.push_back(char(in.U8()));
        in.U8();
        return s;
    };
    // Takes a signed or an unsigned number; -999 for any other tag makes a wrong layout show up in
    // the comparisons.
    auto number = [&] {
        const uint8_t tag = in.U8();
        return tag == kPackInt ? in.I32() : tag == kPackUint ? int32_t(in.U32()) : -999;
    };
    out.killer = text();
    out.n = number();
    out.limit = number();
    // The Ok check ends the loop when the data runs out, whatever count the message claims.
    for (int e = 0; e < out.n && in.Ok(); ++e) {
        if (in.U8() != kPackTable) return false;
        // A row is a table of key and value pairs closed by nil. The keys are read and dropped, so
        // the fields are told apart by position only: name, a number not kept, damage, trend.
        text(), out.names.push_back(text());
        text(), number();
        text(), out.damages.push_back(number());
        text(), out.trends.push_back(number());
        if (in.U8() != kPackNil) return false;
    }
    out.ownRank = number();
    return in.Ok();
}

// Gives each player a center record, a world player joined on that record's shared data, and a
// link that keeps what he was sent. Script chunks reach the world players through the globals P0
// to P11.
class GBossTest : public tasktest::TaskScriptWorld {
protected:
    void SetUp() override {
        TaskScriptWorld::SetUp();
        if (HasFatalFailure()) return;
        m_SavedTime = g_SysTime.load();
        g_SysTime.store(kNow);
        SPlayerCfg* cfg = SGetPlayerCfg();
        // With the same value in every class, a fight's life is 1000 for each registered player
        // whatever his level: twelve give 12000.
        for (int32_t c = 0; c < int32_t(SGBoss::kLifeClasses); ++c)
            cfg->SetInt(kPlayerGBoss, kGBossLifeP0 + c, 1000);
        cfg->SetInt(kPlayerGBoss, kGBossMapId0, 0);
        cfg->SetInt(kPlayerGBoss, kGBossMapId0 + 1, 0);
        cfg->SetInt(kPlayerGBoss, kGBossTotalTime, 600);
        cfg->SetInt(kPlayerGBoss, kGBossMoneyRwdA, 10);
        cfg->SetInt(kPlayerGBoss, kGBossMoneyRwdB, 0);
        for (int i = 0; i < kBossPlayers; ++i) {
            const uint32_t id = 101 + uint32_t(i);
            SCPlayer& center = *m_Center.emplace_back(std::make_unique<SCPlayer>());
            SAccountData account = {};
            const std::string name = "p" + std::to_string(i);
            ASSERT_TRUE(center.Init(id, nullptr, account, "uuid", name.c_str()));
            center.GetShrData()->ChgWorldShrIData(player_shrw_level, 10);
            center.GetShrData()->ChgWorldShrIData(player_shrw_job, i % 4);
            SPlayer* p = Join(id, name.c_str(), m_Links.emplace_back(), center.GetShrData());
            ASSERT_NE(p, nullptr);
            SetMoney(*p, kMoney);
            m_P.push_back(p);
            IScriptEnv* env = m_Core.GetScriptEnv();
            ASSERT_TRUE(env->PushVal(SSCRIPTOBJARG{p, "SPlayer"}) &&
                        env->SetGlobal(("P" + std::to_string(i)).c_str()));
        }
    }
    void TearDown() override {
        // The fight is ended while the players and the core still exist, before the base class
        // takes them down.
        Boss().End();
        g_SysTime.store(m_SavedTime);
        TaskScriptWorld::TearDown();
    }
    static SGBoss& Boss() { return *SGetGBoss(); }
    // The center registers players first..last-1 (center thread work, on this one test thread).
    void Register(int first, int last) {
        // Prestart, the pushes and Start have to run in this order. A player's place in the push
        // order is the participant number that GetKiller and GetRuntimeDmg work with.
        Boss().Prestart();
        for (int i = first; i < last; ++i) Boss().PushStartParam(m_Center[size_t(i)].get());
        Boss().Start(kTask);
    }
    // Stores the expression in the global r and reads it back as a number. A call without a result
    // leaves nil there, which reads as 0, so it also serves for calls made only for their effect.
    double Eval(const std::string& chunk) {
        IScriptEnv* env = m_Core.GetScriptEnv();
        EXPECT_TRUE(env->DoString(("r = " + chunk).c_str())) << chunk;
        lua_State* L = env->GetState();
        lua_getglobal(L, "r");
        const double v = lua_tonumber(L, -1);
        lua_pop(L, 1);
        return v;
    }
    // A negative delta is damage; the result is 1 for the hit that kills and 0 otherwise.
    int Hit(int player, int delta) {
        return int(Eval("SGetGBoss():ModLife(P" + std::to_string(player) + ":GetNpc(), " +
                        std::to_string(delta) + ")"));
    }
    // The center's second, then the world's.
    void Second() {
        // The center goes first, so the world's tick runs after this second's center pass. After
        // Register, Billboard sends nothing until such a pass has published a ranking.
        Boss().ActiveCenter();
        SGetTaskMgr()->TimeTrigger10FPS();
    }
    std::vector<SBoard> Boards(int player) {
        std::vector<SBoard> out;
        for (const std::string& m : m_Links[size_t(player)].sent) {
            SBoard b;
            if (ReadBoard(m, b)) out.push_back(b);
        }
        // Clearing the link makes the next call return only boards sent after this one.
        m_Links[size_t(player)].sent.clear();
        return out;
    }

    // The pointers keep each record at one address while the vector grows, since the joined
    // players use its shared data.
    std::vector<std::unique_ptr<SCPlayer>> m_Center;
    // A deque does not move its elements when one is added at the end, so the links already given
    // to Join stay valid.
    std::deque<coretest::SConnectionDouble> m_Links;
    std::vector<SPlayer*> m_P;
    uint32_t m_SavedTime = 0;
};

TEST_F(GBossTest, TheHitThatCrossesBelowOneKillsAndOnlyARunningFightCounts) {
    // Levels 14 and 100 are life classes 0 and 17: life 2 + 3 = 5.
    SPlayerCfg* cfg = SGetPlayerCfg();
    cfg->SetInt(kPlayerGBoss, kGBossLifeP0, 2);
    cfg->SetInt(kPlayerGBoss, kGBossLifeP0 + 17, 3);
    // The life limit is already checked right after Register, so the levels and class lives have
    // to be set before it.
    m_Center[0]->GetShrData()->ChgWorldShrIData(player_shrw_level, 14);
    m_Center[1]->GetShrData()->ChgWorldShrIData(player_shrw_level, 100);
    EXPECT_EQ(Hit(0, -1), 0) << "idle";
    Register(0, 2);
    EXPECT_EQ(Boss().GetLifeUpLimit(), 5);
    const struct {
        int player, delta, killed, life, killer;
    } hits[] = {
        {2, -1, 0, 5, -1},  // not registered in this fight
        {0, -4, 0, 1, -1},
        {1, -3, 1, 0, 1},  // 1 + -3 crosses below 1
        {0, -1, 0, 0, 1},  // the boss is dead
    };
    // Life runs 5, 5, 1, 0, 0: the hit of 4 leaves 1, and the hit of 3 would give -2 but is held
    // at 0 and returns the kill.
    for (const auto& h : hits) {
        EXPECT_EQ(Hit(h.player, h.delta), h.killed) << h.player << " " << h.delta;
        EXPECT_EQ(Boss().GetCurLife(), h.life);
        EXPECT_EQ(Boss().GetKiller(), h.killer);
    }
    EXPECT_EQ(Eval("P0:GetTask():GetGBossDmg()"), 4);
    // The killing hit counts in full: 3, although only 1 life was left. The 4 of P0 above shows
    // that his hit on the dead boss added nothing.
    EXPECT_EQ(Eval("P1:GetTask():GetGBossDmg()"), 3);
    EXPECT_EQ(Eval("P2:GetTask():GetGBossRank()"), -1) << "no participant number";
    EXPECT_EQ(Boss().GetRuntimeRank(3000), -1);
    EXPECT_EQ(Boss().GetRuntimeDmg(3000), 0);

    // A fight that timed out is over: its end phase takes no hit and names no killer.
    Register(0, 2);
    Second();
    // One second past the 600 of kGBossTotalTime; the pass that follows ends the fight.
    g_SysTime.store(kNow + 601);
    Second();
    EXPECT_EQ(Boss().IsEnd(), 1);
    EXPECT_EQ(Hit(0, -5), 0);
    EXPECT_EQ(Boss().GetCurLife(), 5);
    EXPECT_EQ(Boss().GetKiller(), -1);
}

TEST_F(GBossTest, TheBillboardShowsElevenOfTwelveEachWithItsOwnRank) {
    Register(0, kBossPlayers);
    // Damages run from 10 for p0 to 21 for p11, so player i has rank 11 - i. The eleven rows end
    // with p1 at rank 10, and p0 at rank 11 is left off.
    for (int i = 0; i < kBossPlayers; ++i) Hit(i, -(10 + i));  // p11 leads, p0 is last
    Eval("SGetGBoss():Billboard(P0:GetMap())");
    EXPECT_TRUE(Boards(0).empty()) << "no ranking published yet";
    Second();
    Eval("SGetGBoss():Billboard(P0:GetMap())");
    // One player off the board and one at its top: both get the same rows, and only the own rank
    // differs.
    for (int i : {0, 11}) {
        const std::vector<SBoard> got = Boards(i);
        ASSERT_EQ(got.size(), 1u);
        const SBoard& b = got[0];
        EXPECT_EQ(b.killer, "");
        EXPECT_EQ(b.n, 11);
        EXPECT_EQ(b.limit, kBossPlayers * 1000);
        ASSERT_EQ(b.names.size(), 11u);
        EXPECT_EQ(b.names[0], "p11");
        EXPECT_EQ(b.damages[0], 21);
        EXPECT_EQ(b.names[10], "p1");
        EXPECT_EQ(b.trends[0], 0) << "p11 stays at the start's rank 0";
        EXPECT_EQ(b.trends[10], 1) << "p1 fell to 10";
        EXPECT_EQ(b.ownRank, 11 - i);
    }
    EXPECT_EQ(Eval("SGetGBoss():GetGBossRankDmg(0)"), 21);
    Eval("SGetGBoss():Billboard(P0:GetMap())");
    EXPECT_TRUE(Boards(0).empty()) << "the map has this version";
}

TEST_F(GBossTest, AwardsGiveTheKillerThePlacesTheOnePercentAndEverybody) {
    const struct {
        bool kill;
        std::array<int, kBossPlayers> gains;
    } cases[] = {
        // p0 kills: 50 + 100 + 3; places 1..9: 90 .. 10 and 3; p10 above 1 %: 7 + 3; p11 below: 3.
        {true, {153, 93, 83, 73, 63, 53, 43, 33, 23, 13, 10, 3}},
        // Time-out: half the places, 1 % 3, everybody 1, no killer.
        {false, {51, 46, 41, 36, 31, 26, 21, 16, 11, 6, 4, 1}},
    };
    for (const auto& c : cases) {
        // The first case leaves the clock past the time limit, so it is set back before the second
        // fight starts.
        g_SysTime.store(kNow);
        Register(0, kBossPlayers);
        // These hits fall from 1000 to 500 and add up to 8250; with the 100 of the last player
        // that is 8350 of 12000, so the boss survives unless the extra hit is made.
        for (int i = 0; i < kBossPlayers - 1; ++i) Hit(i, -(1000 - 50 * i));
        Hit(kBossPlayers - 1, -100);  // below 1 % of 12000
        if (c.kill) {
            EXPECT_EQ(Hit(0, -10000), 1);
        }
        g_SysTime.store(kNow + 601);
        Second();
        // Reset right before the award, so the difference is this award alone and not that of the
        // case before.
        for (SPlayer* p : m_P) SetMoney(*p, kMoney);
        Eval("SGetGBoss():Award(P0:GetMap())");
        for (int i = 0; i < kBossPlayers; ++i)
            EXPECT_EQ(Money(*m_P[size_t(i)]) - kMoney, c.gains[size_t(i)]) << "p" << i << " kill " << c.kill;
    }
}

// Four world threads hit a life of 40000 while the center reranks, publishes and the worlds copy
// the billboard: one killer, and the damages add up to what was taken.
TEST_F(GBossTest, FourWorldThreadsAndTheCenterNameOneKiller) {
    // Four players of the lowest life class at 10000 each make the 40000.
    SGetPlayerCfg()->SetInt(kPlayerGBoss, kGBossLifeP0, 10000);
    Register(0, 4);
    std::atomic<int> kills{0};
    std::atomic<bool> done{false};
    std::vector<std::thread> worlds;
    for (int w = 0; w < 4; ++w)
        worlds.emplace_back([&, w] {
            SGBossRankData copy[SGBoss::kMaxParticipants];
            uint32_t version = 0;
            SNpc* body = m_P[size_t(w)]->GetNpc();
            // The threads hit for 1, 2, 3 and 4. If all ran their 20000 rounds they would deal
            // 200000, so the life runs out before the bound does.
            for (int n = 0; n < 20000 && Boss().GetCurLife() > 0; ++n) {
                // Summing the results across threads counts how many hits were told that they
                // killed; exactly one may be.
                kills += Boss().ModLife(body, -1 - w);
                // Copying every 64 rounds makes the reads overlap the center's reranking and
                // publishing.
                if (n % 64 == 0) Boss().RrefreshBillboard(copy, version);
            }
        });
    std::thread center([&] {
        while (!done) {
            Boss().Rerank();
            Boss().SwapRank(0);
        }
    });
    for (std::thread& t : worlds) t.join();
    // Set only after the world threads have joined, so the center keeps reranking for the whole
    // fight.
    done = true;
    center.join();
    EXPECT_EQ(kills.load(), 1);
    EXPECT_GE(Boss().GetKiller(), 0);
    int64_t total = 0;
    for (int i = 0; i < 4; ++i) total += Boss().GetRuntimeDmg(i);
    // At least, not exactly, 40000, because the last hit counts in full: a hit of 4 on 1 remaining
    // life adds 4.
    EXPECT_GE(total, 40000);
    EXPECT_EQ(Boss().GetCurLife(), 0);
}

}  // namespace
