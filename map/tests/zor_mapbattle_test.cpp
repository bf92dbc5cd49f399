// Battles and game instances on a map, as their players and the databases see them: the points
// of a battle's camps, its four kinds of log rows and the result table "BtRes"; a game's live
// score rank and percent (messages 15 and 16), its experience and results, the gift lists laid
// out from the reward table and the two gift rounds with the extra round's time-out.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "actor/zor_npc.h"
#include "db/log/zor_worldstatisticmgr.h"
#include "map/zor_map.h"
#include "map/zor_mapset.h"
#include "map/zor_maptemplate.h"
#include "map/zor_wplayerinstance.h"
#include "player/tests/zor_playerworld.h"
#include "player/zor_playerbattleman.h"
#include "player/zor_playerset.h"
#include "player/zor_wplayermessager.h"
#include "runtime/zor_compressor.h"
#include "server/tests/zor_coretest.h"
#include "server/zor_centershrdata.h"
#include "server/zor_scriptapi.h"
#include "server/zor_servercore.h"
#include "tests/support/zor_recordingproc.h"
#include "tests/support/zor_testfile.h"
#include "tests/support/zor_testtable.h"

namespace {

// These ids are the map_id values of the rows below; a row renumbered there must be renumbered
// here.
constexpr uint32_t kRing = 2, kTrial = 3, kPlain = 4, kPriced = 5;
constexpr uint32_t kNow = 800000;

// 1 a channel; 2 a battle map; 3 a game instance with score line E 1000, recommended level 10,
// base experience 1000 and reward table 1; 4 a game instance without a reward table whose extra
// draws cost 50; 5 one with reward table 1 whose extra draws cost 50.
const char* const kTemplates =
    "map_id\tmap_name\tmap_width\tmap_hight\tmap_type\tmap_isinstance\tmap_instance_lifetime\t"
    "map_ef_playercount\tmap_ef_recycletime\tmap_inst_rank_endgame_score_lv_0\tmap_instance_recommend_0\t"
    "map_instance_base_exp_0\tmap_instance_rwd_lv_0\tmap_instance_rwd_coin_lv_0\r\n"
    "1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\r\n"
    "1\tGreenvale\t65536\t65536\t0\t0\t0\t10\t-1\t0\t0\t0\t0\t0\r\n"
    "2\tRing\t16384\t16384\t3\t1\t1800\t10\t-1\t0\t0\t0\t0\t0\r\n"
    "3\tTrial\t16384\t16384\t1\t1\t1800\t5\t-1\t1000\t10\t1000\t1\t0\r\n"
    "4\tPlain\t16384\t16384\t1\t1\t1800\t5\t-1\t1000\t10\t1000\t0\t50\r\n"
    "5\tPriced\t16384\t16384\t1\t1\t1800\t5\t-1\t1000\t10\t1000\t1\t50\r\n";
// Ranks begin at 10, 30, 60, 80 and 100 % of E.
const char* const kRanks =
    "inst_rwd_rank_score\tinst_rwd_rank_param_0\tinst_rwd_rank_param_1\r\n1\t1\t1\r\n"
    "10\t0\t0\r\n30\t0\t0\r\n60\t0\t0\r\n80\t0\t0\r\n100\t0\t0\r\n";
// Five gifts of fixed colours 1..4 and one row whose item does not parse.
const char* const kRewards =
    "inst_rwd_attr_range\tinst_rwd_attr_item\tinst_rwd_attr_item_color\tinst_rwd_attr_bind_money\t"
    "inst_rwd_attr_bind_ib\tinst_rwd_attr_exp\tinst_rwd_attr_item_weight\tinst_rwd_attr_itembind\r\n"
    "1\t1\t1\t1\t1\t1\t1\t1\r\n"
    "0\t1,1,1,1\t1\t100\t0\t500\t1\t1\r\n"
    "0\t1,1,1,1\t2\t0\t5\t0\t1\t0\r\n"
    "0\tnone\t3\t50\t0\t0\t1\t0\r\n"
    "0\t1,1,1,1\t4\t0\t0\t0\t1\t1\r\n"
    "0\t1,1,1,1\t5\t0\t0\t0\t1\t0\r\n";

// The packed value format, written out by hand.
std::string Int(int32_t v) {
    // A tag byte and the four bytes of the value in the machine's own order.
    std::string s("i");
    s.append(reinterpret_cast<const char*>(&v), 4);
    return s;
}
std::string Uint(uint32_t v) {
    // Differs from Int by its tag alone, so a value sent with the wrong signedness fails a
    // comparison although its bytes are the same.
    std::string s("u");
    s.append(reinterpret_cast<const char*>(&v), 4);
    return s;
}
std::string Text(const std::string& t) {
    // The two-byte length leaves out the closing zero: Text("Name") is s, 04 00, the four letters
    // and a zero.
    const uint16_t n = uint16_t(t.size());
    return "s" + std::string(reinterpret_cast<const char*>(&n), 2) + t + '\0';
}
std::string Header(const std::string& name) {
    // A byte 2, a one-byte name length, the name and a zero; the call's arguments follow directly.
    // "BtRes" therefore begins 02 05.
    return std::string(1, '\x02') + char(name.size()) + name + '\0';
}
std::string Battler(int32_t prof, const std::string& name, int32_t kills, int32_t score, int32_t delta) {
    // A table is t, then keys and values in turn, then n. The order of the keys and the blank at
    // the end of "KillCnt " count, because the tests compare whole messages byte by byte.
    return "t" + Text("Prof") + Int(prof) + Text("Name") + Text(name) + Text("KillCnt ") + Int(kills) +
           Text("Score") + Int(score) + Text("Delta") + Int(delta) + "n";
}

class MapBattleTest : public playertest::PlayerWorld {
protected:
    void SetUp() override {
        // The three files have to be written before the base SetUp, which loads the settings;
        // written later, they would leave the sample's tables in use.
        ASSERT_TRUE(zortest::WriteFile(
            "./settings/map/maptemplate.txt",
            zortest::WithEveryColumn(SMapTemplateSet::m_Creator.GetDecleration(), kTemplates)));
        ASSERT_TRUE(zortest::WriteFile("./settings/map/instrwd/rank.txt", kRanks));
        ASSERT_TRUE(zortest::WriteFile("./settings/map/instrwd/r1.txt", kRewards));
        PlayerWorld::SetUp();
        if (HasFatalFailure()) return;
        m_Core.SetWorldId(1);
        ASSERT_TRUE(m_Core.UseCompressorAndScript("mapbattle"));
        ASSERT_EQ(tolua_zor_world_all_open(SGetScriptEnv()->GetState()), 1);
        // The script's side of the entry check is a function that answers 1, so that it turns no
        // player away.
        ASSERT_TRUE(SGetScriptEnv()->DoString("MapEnv = {ChkEnterCond = function() return 1 end}"));
        // One recorder serves as both channels, so data calls and log rows land in a single list
        // in the order they were made.
        m_Core.SetDBProcs(&m_Db, &m_Db);
        m_SavedTime = g_SysTime;
        g_SysTime = kNow;
    }
    void TearDown() override {
        g_SysTime = m_SavedTime;
        // m_Db is a member of this class and is destroyed before the base's m_Core, so the core
        // has to let go of it first.
        m_Core.SetDBProcs(nullptr, nullptr);
        PlayerWorld::TearDown();
    }
    // The map over 4 x 4 zones, with its template's map type.
    SMap& Open(uint32_t tmpl) {
        const int32_t index = SGetMapSet()->OpenMap(tmpl, 1, 4, 4, 0);
        EXPECT_GE(index, 0);
        SMap& map = *g_Maps.Get(index);
        // OpenMap is not handed the map type, so it is read from the template here; the battle and
        // game rows differ in it.
        map.SetMapType(SMapTemplateQueryer(tmpl).GetInt(kMapTplType));
        return map;
    }
    SPlayer* Join(uint32_t id, uint32_t tmpl, coretest::SConnectionDouble& link) {
        SPlayer* player = Enter(*SGetPlayerSet(), id, ("p" + std::to_string(id)).c_str(), &link, nullptr,
                                {tmpl, 1, 100 + int32_t(id) * 10, 100, 0});
        // Reading once throws away what the entry itself sent, so a test starts with an empty
        // link.
        if (player != nullptr) Heard(player, link);
        return player;
    }
    // The messages the player's client received since the last call, batches opened.
    static std::vector<std::string> Heard(SPlayer* player, coretest::SConnectionDouble& link) {
        // Small messages may still wait in the messager's batch; without the flush they would be
        // missing from link.sent.
        player->GetMessager().FlushNagleBuff();
        std::vector<std::string> out;
        for (const std::string& chunk : link.sent) {
            // A first byte other than 0 marks a message sent on its own, and it is taken whole. A
            // 0 marks a batch, whose second byte tells whether its records are compressed.
            if (chunk.size() < 2 || chunk[0] != 0) {
                out.push_back(chunk);
                continue;
            }
            std::string records = chunk.substr(2);
            if (chunk[1] == 1) {
                std::string room(kNagleCompressArea, '\0');
                // n goes in as the room available and comes back as the unpacked length. A chunk
                // that does not unpack is left out.
                uint32_t n = uint32_t(room.size());
                if (!SGetCompressor()->DeCompress(room.data(), n, chunk.data() + 2,
                                                  uint32_t(chunk.size() - 2)))
                    continue;
                records = room.substr(0, n);
            }
            // Each record is a two-byte length, low byte first, and its bytes: 03 00 0f 01 32 is
            // one message of three bytes. The condition needs two bytes left, so a cut length is
            // not read.
            for (size_t at = 0; at + 2 <= records.size();) {
                // The casts keep a length byte of 0x80 or more from turning negative where char is
                // signed.
                const size_t n = uint8_t(records[at]) | size_t(uint8_t(records[at + 1])) << 8;
                out.push_back(records.substr(at + 2, n));
                at += 2 + n;
            }
        }
        // The link is emptied, so a message is reported by one call and not again by the next.
        link.sent.clear();
        return out;
    }
    static bool Has(const std::vector<std::string>& heard, const std::string& bytes) {
        return std::find(heard.begin(), heard.end(), bytes) != heard.end();
    }
    // Whether a message begins with these bytes.
    static bool HasPrefix(const std::vector<std::string>& heard, const std::string& bytes) {
        return std::any_of(heard.begin(), heard.end(),
                           [&](const std::string& m) { return m.rfind(bytes, 0) == 0; });
    }

    zortest::SRecordingProc m_Db;
    uint32_t m_SavedTime = 0;
};

// Two players on the battle map: a of camp 1, b of camp 2.
class MapBattleCampsTest : public MapBattleTest {
protected:
    void SetUp() override {
        MapBattleTest::SetUp();
        if (HasFatalFailure()) return;
        m_Ring = &Open(kRing);
        m_A = Join(5, kRing, m_LinkA);
        m_B = Join(6, kRing, m_LinkB);
        ASSERT_TRUE(m_A != nullptr && m_B != nullptr);
        m_A->GetNpc()->SetCamp(1);
        // Entering the map made calls of its own; they go, so that the tests can compare the
        // complete list of rows.
        m_Db.calls.clear();
    }

    SMap* m_Ring = nullptr;
    SPlayer* m_A = nullptr;
    SPlayer* m_B = nullptr;
    coretest::SConnectionDouble m_LinkA, m_LinkB;
};

TEST_F(MapBattleCampsTest, ABattleSharesOutThePointsOfTheWeakerAndStrongerCampAndLogsItsAttendants) {
    SMap& ring = *m_Ring;
    SPlayer* a = m_A;
    SPlayer* b = m_B;
    // ModBttleScore adds a change, so the difference to the current score brings it to exactly
    // 900, whatever the player entered with.
    a->GetBattleMan().ModBttleScore(900 - a->GetBattleMan().GetScore(0));
    b->GetBattleMan().ModBttleScore(1200 - b->GetBattleMan().GetScore(0));
    // Format comes before Begin: it sets the battle's type, and type 1 is the kind that shares out
    // points and writes rows.
    ring.FormatForBattle(1, 0);
    ring.BeginBattle();
    EXPECT_EQ(ring.GetGameState(), 1);
    // Camp 1 (900) is the weaker: slot 0 pays for its upset win, slot 1 for the stronger camp's.
    EXPECT_EQ(ring.GetData(0), SPlayerSet::CalcBattleScore(1, 1200, 900, 0));
    EXPECT_EQ(ring.GetData(1), SPlayerSet::CalcBattleScore(1, 1200, 900, 1));
    const std::string map = "'" + ring.GetUUID() + "'";
    // The points come from the map's data slots 0 and 1, where BeginBattle left them, so the begin
    // row must repeat the same two numbers.
    const std::string points = std::to_string(ring.GetData(0)) + "," + std::to_string(ring.GetData(1));
    // The expected order is the battle's begin row and then one row per attendant, with a's side
    // as 1 and b's as 0.
    const std::vector<std::string> rows = {
        "LogBattleBegin(" + map + ",0,0," + points + ")",
        "LogPlayerBattleAttend(" + map + ",'uuid',900," + std::to_string(a->GetProf()) + ",1,1)",
        "LogPlayerBattleAttend(" + map + ",'uuid',1200," + std::to_string(b->GetProf()) + ",0,1)"};
    EXPECT_EQ(m_Db.calls, rows);
    ASSERT_EQ(ring.GetBattlers().size(), 2u);
    EXPECT_EQ(ring.GetBattlers().at(a->GetName()).m_Side, 1);
    EXPECT_EQ(ring.GetBattlers().at(b->GetName()).m_Score, 1200);

    // A battle of type 2 only moves the game state.
    m_Db.calls.clear();
    // The same map is formatted again with its players still on it. The row list was cleared
    // above, so a single row from Begin or End would show.
    ring.FormatForBattle(2, 0);
    ring.BeginBattle();
    ring.EndBattle(1);
    EXPECT_EQ(ring.GetGameState(), 2);
    EXPECT_TRUE(m_Db.calls.empty());
}

TEST_F(MapBattleCampsTest, TheEndOfABattlePaysTheWinnersCampAndSendsEveryoneTheResultTable) {
    SMap& ring = *m_Ring;
    SPlayer* a = m_A;
    SPlayer* b = m_B;
    coretest::SConnectionDouble& la = m_LinkA;
    const std::string na = a->GetName(), nb = b->GetName();
    ASSERT_LT(na, nb) << "the table lists battlers in name order";
    const int32_t pa = a->GetProf(), pb = b->GetProf();
    const std::string map = "'" + ring.GetUUID() + "'";
    const std::string aWon = "LogPlayerBattleResult(" + map + ",'uuid',1)";
    const std::string aLost = "LogPlayerBattleResult(" + map + ",'uuid',0)";
    const struct {
        int32_t result;
        std::vector<std::string> results;  // a's row, then b's
        bool aFirst;                       // the table lists a's camp first
        int32_t delta;                     // a's change
    } cases[] = {
        {2, {}, true, 0},
        {1, {aWon, aLost}, true, 30},
        // 0 and 3 both make camp 2 the winner with slot 1's points.
        {0, {aLost, aWon}, false, -40},
        {3, {aLost, aWon}, false, -40},
    };
    // The cases run on one map with the same players, so each pass formats and begins the battle
    // anew.
    for (const auto& c : cases) {
        ring.FormatForBattle(1, 0);
        ring.BeginBattle();
        // BeginBattle works out its own points; the round values replace them after it and before
        // EndBattle pays them.
        ring.SetData(0, 30);
        ring.SetData(1, 40);
        // The scores change with each pass and are read anew. The table shows them as they were
        // before the payment, with the change beside them in Delta.
        const int32_t sa = a->GetBattleMan().GetScore(0), sb = b->GetBattleMan().GetScore(0);
        m_Db.calls.clear();
        // Empties the link, so that the table found below belongs to this pass and not to an
        // earlier one.
        Heard(a, la);
        ring.EndBattle(c.result);
        // The battle's rows; the score changes write their own game log.
        std::vector<std::string> rows;
        for (const std::string& call : m_Db.calls) {
            if (call.rfind("WriteLog(", 0) != 0) rows.push_back(call);
        }
        std::vector<std::string> want = c.results;
        // The end row comes after the players' result rows. A draw, result 2, has no result rows
        // and only this one.
        want.push_back("LogBattleEnd(" + map + "," + std::to_string(c.result) + ")");
        EXPECT_EQ(rows, want) << c.result;
        // What one side gains the other loses: result 1 gives a +30 and b -30, result 0 gives a
        // -40 and b +40.
        const std::string ta = Battler(pa, na, 0, sa, c.delta), tb = Battler(pb, nb, 0, sb, -c.delta);
        EXPECT_TRUE(Has(Heard(a, la), Header("BtRes") + (c.aFirst ? ta + tb : tb + ta))) << c.result;
        EXPECT_EQ(ring.GetGameState(), 2);
    }
}

TEST_F(MapBattleTest, TheAnnouncementJoinsTheCampsAndStopsAt1023Characters) {
    // The second list is put straight behind the first, without a separator between the camps.
    EXPECT_EQ(SMap::BattleAnnounceText("a,b", "c"), "a,bc");
    // 1000 + 100 characters would make 1100, so 77 of the second list are cut off.
    EXPECT_EQ(SMap::BattleAnnounceText(std::string(1000, 'w'), std::string(100, 'l')).size(), 1023u);
}

// A game instance whose game runs, with its player.
class MapGameTest : public MapBattleTest {
protected:
    void SetUp() override {
        MapBattleTest::SetUp();
        if (HasFatalFailure()) return;
        m_Map = &Open(kTrial);
        m_Player = Join(5, kTrial, m_Link);
        ASSERT_NE(m_Player, nullptr);
        // The game begins after the player has joined, so that the player is there to get its
        // starting score.
        m_Map->BeginGame();
    }
    SWPlayerInstance& Inst() { return m_Player->GetInstanceAgent(); }

    SMap* m_Map = nullptr;
    SPlayer* m_Player = nullptr;
    coretest::SConnectionDouble m_Link;
};

TEST_F(MapGameTest, TheScoreTurnsIntoARankAndAPercentOfTheRanksLine) {
    // Thresholds 100, 300, 600, 800 and 1000: a game starts in the middle of rank 1.
    EXPECT_EQ(Inst().GetScore(0), 100);
    EXPECT_EQ(Inst().GetScore(1), 100);
    EXPECT_EQ(Inst().GetScoreRank(), 1);
    EXPECT_EQ(Inst().GetScorePercent(), 50);
    const std::vector<std::string> start = Heard(m_Player, m_Link);
    // The lengths are given because these messages can hold zero bytes, at which a plain C string
    // would stop. 0x32 is 50: (200 - 100) / (300 - 100).
    EXPECT_TRUE(Has(start, std::string("\x0f\x01\x32", 3)) && Has(start, std::string("\x10\x32", 2)));
    // Message 15 carries rank and percent, message 16 the percent alone. 100 + 350 = 450 is
    // halfway from 300 to 600, so 50. In the third case 500 + 350 already reaches rank 4, so the
    // second change moves just the percent, to 100.
    const struct {
        int32_t s0, s1, rank, percent;
        const char* sent;  // the live messages, in order
        size_t sentLen;
    } cases[] = {
        {100, 200, 2, 0, "\x0f\x02\x00", 3},
        {100, 350, 2, 50, "\x10\x32", 2},
        {500, 500, 4, 100, "\x10\x64", 2},
        {0, 0, 0, 0, "\x0f\x00\x00", 3},
    };
    for (const auto& c : cases) {
        Inst().SetScore(0, c.s0);
        Inst().SetScore(1, c.s1);
        // A changed percent waits behind a dirty flag until this tick sends it; the flag has to be
        // down afterwards.
        Inst().TimeTrigger10FPS();
        EXPECT_EQ(Inst().GetScoreRank(), c.rank) << c.s0 + c.s1;
        EXPECT_EQ(Inst().GetScorePercent(), c.percent) << c.s0 + c.s1;
        EXPECT_FALSE(Inst().IsPercentDirty());
        EXPECT_TRUE(Has(Heard(m_Player, m_Link), std::string(c.sent, c.sentLen))) << c.s0 + c.s1;
    }
}

TEST_F(MapGameTest, SlotsAndTheTotalStayInTheirBoundsAndFreezeWhenTheGameEnds) {
    Inst().SetScore(0, 1190);
    // 1190 + 30 would be 1220; slot 0 stops at 1200. Below, 5 - 10 stops at 0 in the same way.
    Inst().ModScore(0, 30);
    EXPECT_EQ(Inst().GetScore(0), 1200);
    Inst().SetScore(1, 5);
    Inst().ModScore(1, -10);
    EXPECT_EQ(Inst().GetScore(1), 0);
    Inst().SetScore(1, 1200);
    // The sum of the slots now passes the limit, and it is the total that is held at
    // kTotalScoreMax.
    Inst().SetScore(2, 5000);
    EXPECT_EQ(Inst().CalcTotalScore(), SWPlayerInstance::kTotalScoreMax);
    Inst().SetScore(3, -5);
    EXPECT_EQ(Inst().GetScore(3), 0);
    // The slots are 0 to 3: a write to slot 4 is dropped and a read from it gives 0.
    Inst().SetScore(4, 7);
    EXPECT_EQ(Inst().GetScore(4), 0);

    // Back to small known values, so that a point scored after the end would show and not vanish
    // in a limit.
    Inst().SetScore(2, 0);
    Inst().SetScore(0, 100);
    Inst().SetScore(1, 100);
    m_Map->SetGameState(2);
    Inst().OnFinalKill();
    Inst().OnDamaged();
    EXPECT_EQ(Inst().GetScore(1), 100) << "no scoring after the game's end";
    EXPECT_EQ(Inst().GetHurtedCount(), 0);
    Inst().OnKilled(m_Player->GetNpc());
    EXPECT_EQ(Inst().GetDeadCount(), 1) << "deaths still count";
    Inst().OnKilling(m_Player->GetNpc());
    EXPECT_EQ(Inst().GetKillCount(), 0) << "a self-kill counts nothing";
}

TEST_F(MapGameTest, ExperienceIsTheRankBonusOverTheLevelFactorClampedTo32Bits) {
    using Args = SWPlayerInstance::SGameExpArgs;
    // The two bonuses multiply one after the other: 1000 x 1.5 x 1.1 = 1650, not 1600. The team
    // share is added to the ranked amount: 1200 + 2 x 100 = 1400. Results outside 32 bits stop at
    // INT32_MAX, and a negative one becomes 0.
    const struct {
        const char* why;
        Args args;
        int32_t exp;
    } cases[] = {
        // q = (10 x 9 + 100 x 11) / 11 = 108; (20 + 100) x 1000 x 108 / 10000 = 1296.
        {"a level-1 player of a level-10 game", {10, 1000, 1, 10, 20, 0, 0, 0, 0}, 1296},
        {"two team members add 2 x 1000 x 10 %", {10, 1000, 10, 10, 20, 2, 10, 0, 0}, 1400},
        {"bonuses of 50 % then 10 %", {10, 1000, 10, 10, 0, 0, 0, 50, 10}, 1650},
        {"a huge product", {1, INT32_MAX, 1, INT32_MAX, INT32_MAX, 0, 0, 0, 0}, INT32_MAX},
        {"a negative base", {10, -1000, 10, 0, 0, 0, 0, 0, 0}, 0},
        {"a negative team share adds nothing", {10, 1000, 10, 0, 0, 2, -10, 0, 0}, 1000},
        {"bonuses past 32 bits", {10, 1000000, 10, 0, 0, 0, 0, INT32_MAX, INT32_MAX}, INT32_MAX},
    };
    for (const auto& c : cases) EXPECT_EQ(SWPlayerInstance::CalcGameExp(c.args), c.exp) << c.why;
    // The dead player's share: 30 dead seconds of 120 take a quarter; a game of 0 s counts 1 s.
    EXPECT_EQ(SWPlayerInstance::CalcDeadShare(1000, 30, 120), 750);
    EXPECT_EQ(SWPlayerInstance::CalcDeadShare(1000, 1, 0), 0);
    // More dead seconds than the game lasted take the whole share; the result stops at 0 instead
    // of going negative.
    EXPECT_EQ(SWPlayerInstance::CalcDeadShare(1000, 200, 120), 0);
}

TEST_F(MapGameTest, TheEndOfTheGamePaysTheResultsAndOpensTheGiftRound) {
    // The clock moves on by 90 seconds before the end; this is the 90 in the player's own result
    // below.
    g_SysTime = kNow + 90;
    m_Map->EndGame();
    EXPECT_EQ(m_Map->GetGameState(), 2);
    // Level 10 in a level-10 game: q = 100; rank 1's bonus 20 % of 1000 gives 1200.
    const std::vector<std::string> heard = Heard(m_Player, m_Link);
    EXPECT_TRUE(Has(heard, Header("InstResult") + Uint(m_Player->GetID()) + Uint(1000) + Uint(1200) + Int(1) +
                               Int(200) + Int(20) + Int(0) + Int(0) + Int(0) + Int(0)));
    std::string self = Header("InstSelfResult") + Int(100) + Int(100) + Int(0) + Int(90) +
                       Int(m_Map->GetGiftStart(0)) + Int(m_Map->GetGiftStart(1)) + "t";
    // The keys run through both sides: 0 to 11 are side 0 and 12 to 23 side 1, so key 13 is slot 1
    // of side 1. The colours are read from the map because their start depends on a counter shared
    // between games.
    for (int32_t i = 0; i < 24; ++i) self += Int(i) + Int(int32_t(m_Map->GetGiftColor(i / 12, i % 12)));
    EXPECT_TRUE(Has(heard, self + "n"));
    EXPECT_TRUE(Has(heard, Header("InsSpcialResult")));
    EXPECT_EQ(Inst().GetGiftState(), SWPlayerInstance::kGiftDue);
    EXPECT_EQ(Inst().GetGameBeginTime(), 0u);
}

TEST_F(MapGameTest, BothSidesLayTwelveColoursFromTheSharedCounterRoundTheTable) {
    // Template 3 at level 0 counts in slot 5127 + 2 x 3 + 0; each side's draw advances it by 6.
    constexpr int32_t kSlot = SMap::kGiftCounterBase + 6;
    SChgCenterComShrData(kSlot, 7);
    m_Map->GenGift();
    EXPECT_EQ(SGetCenterComShrData(kSlot), 19);
    // Side 0 takes the counter as it stands, 7, and side 1 takes it after the first advance, 13.
    // That gives the rows 2 and 3 of the five.
    EXPECT_EQ(m_Map->GetGiftStart(0), 7 % 5);
    EXPECT_EQ(m_Map->GetGiftStart(1), 13 % 5);
    const uint32_t colours[5] = {1, 2, 0, 4, 5};  // row 2's item does not parse
    for (int32_t side = 0; side < 2; ++side) {
        // Twelve slots go round five rows: side 0 starts at row 2 and gets 0, 4, 5, 1, 2 and then
        // 0 again.
        for (int32_t i = 0; i < 12; ++i)
            EXPECT_EQ(m_Map->GetGiftColor(side, i), colours[(m_Map->GetGiftStart(side) + i) % 5])
                << side << i;
    }
    EXPECT_EQ(m_Map->GetGiftColor(2, 0), 0u);
    EXPECT_EQ(m_Map->GetGiftColor(0, 12), 0u);
    // A counter that wrapped below zero still gives a row of the table.
    SChgCenterComShrData(kSlot, -3);
    m_Map->GenGift();
    // The remainder is taken unsigned: 4294967293 mod 5 is 3. A signed one would be -3, which is
    // no row.
    EXPECT_EQ(m_Map->GetGiftStart(0), int32_t(uint32_t(-3) % 5u));
    // The counter lives outside the map and the fixture's player, so the test leaves it at 0.
    SChgCenterComShrData(kSlot, 0);
}

TEST_F(MapGameTest, TheExtraRoundDeclinesAfterSevenSecondsUnlessADrawCameFirst) {
    m_Map->EndGame();
    // The first call turns the due gift into the normal round; a second call leads on to the extra
    // round.
    Inst().BeginGiftRound();
    EXPECT_EQ(Inst().GetGiftState(), SWPlayerInstance::kGiftNormal);
    // A draw only offers a gift, with state 1, and the answer that follows takes it back to 0. The
    // round itself stays open.
    Inst().ReqGenGift();
    EXPECT_EQ(Inst().GetGiftParam().state, 1);
    Inst().ReqAcptGift(1);
    EXPECT_EQ(Inst().GetGiftState(), SWPlayerInstance::kGiftNormal)
        << "the normal round allows further draws";
    Inst().ReqAcptGift(1);
    EXPECT_EQ(Inst().GetGiftParam().state, 0) << "a second answer finds no gift";
    std::vector<std::string> heard = Heard(m_Player, m_Link);
    EXPECT_TRUE(Has(heard, Header("BeginInsGift")));
    EXPECT_TRUE(HasPrefix(heard, Header("InsGift") + Uint(m_Player->GetID())));
    EXPECT_TRUE(Has(heard, Header("InsAcpGift") + Uint(m_Player->GetID())));
    EXPECT_TRUE(Has(heard, Header("EndInsGift")));

    // The extra round: 7 s without a draw decline; a draw at 6.9 s stops the time-out.
    for (const bool drawFirst : {false, true}) {
        Inst().BeginGiftRound();
        ASSERT_EQ(Inst().GetGiftState(), SWPlayerInstance::kGiftExtra);
        const uint32_t start = Inst().GetGiftTime();
        ASSERT_NE(start, 0u);
        // The times are in milliseconds: 6900 is still inside the seven seconds, 7001 just past
        // them.
        Inst().ChkGiftTimeout(start + 6900);
        EXPECT_EQ(Inst().GetGiftState(), SWPlayerInstance::kGiftExtra);
        if (drawFirst) Inst().ReqGenGift();
        Inst().ChkGiftTimeout(start + 7001);
        // A second check much later must change nothing: a closed round stays closed, and a drawn
        // gift does not expire.
        Inst().ChkGiftTimeout(start + 60000);
        heard = Heard(m_Player, m_Link);
        if (drawFirst) {
            EXPECT_EQ(Inst().GetGiftState(), SWPlayerInstance::kGiftExtra);
            EXPECT_EQ(Inst().GetGiftParam().state, 1) << "the drawn gift waits without a limit";
            EXPECT_FALSE(Has(heard, Header("EndInsGift")));
        } else {
            EXPECT_EQ(Inst().GetGiftState(), SWPlayerInstance::kGiftNone);
            EXPECT_TRUE(Has(heard, Header("InsAcpGift") + Uint(m_Player->GetID())) &&
                        Has(heard, Header("EndInsGift")));
            // Back to a due gift for the second pass.
            m_Map->SetGameState(1);
            m_Map->EndGame();
            Inst().BeginGiftRound();
        }
    }
}

TEST_F(MapGameTest, TheMapAnswersItsScriptsAndCountsItsStatistics) {
    EXPECT_EQ(m_Map->GetRwdMethordId(), 1);
    EXPECT_EQ(m_Map->GetRwdCoin(), 0);
    EXPECT_EQ(m_Map->IsPlayerReadyGame(), 1) << "one player is enough before the map's fourth second";
    EXPECT_EQ(m_Map->CanSpawn(), 1);
    EXPECT_EQ(m_Map->CanReplay(), 0);
    // Bit 0x100 of the special flags is what allows a replay.
    m_Map->SetSpecialFlags(0x100);
    EXPECT_EQ(m_Map->CanReplay(), 1);
    SMap& plain = Open(kPlain);
    EXPECT_EQ(plain.GetRwdMethordId(), 0);
    EXPECT_EQ(plain.GetRwdCoin(), 50);
    EXPECT_EQ(plain.IsPlayerReadyGame(), 0) << "nobody there";

    m_Map->OnPlayerDeath(m_Player);
    m_Map->OnPlayerDeath(m_Player);
    m_Map->OnPlayerUseMedicine(m_Player, nullptr);
    EXPECT_EQ(m_Map->GetStatCounter(SMap::kStatDeaths), 2);
    // A medicine use without an item adds to neither of the two counters.
    EXPECT_EQ(m_Map->GetStatCounter(SMap::kStatMedicine) + m_Map->GetStatCounter(SMap::kStatOtherItems), 0);
    SNpc* boss = Make(11);
    ASSERT_NE(boss, nullptr);
    // The name is longer than the map's room for it, so the first 31 letters are kept.
    boss->SetName(std::string(40, 'b').c_str());
    m_Map->OnBossDead(boss);
    EXPECT_EQ(std::string(m_Map->GetBossName()), std::string(31, 'b'));
    m_Map->EndGame();
    EXPECT_EQ(m_Map->CanSpawn(), 0) << "an ended game spawns no more";
}

TEST_F(MapGameTest, TheEndOfTheGameReportsItsPlayersAverageAndBestScore) {
    SWorldStatisticMgr* stat = SGetWorldStatistic();
    ASSERT_NE(stat, nullptr);
    coretest::SConnectionDouble l6, l7;
    SPlayer* six = Join(6, kTrial, l6);
    SPlayer* seven = Join(7, kTrial, l7);
    ASSERT_TRUE(six != nullptr && seven != nullptr);
    const int32_t totals[] = {300, 500, 100};
    SPlayer* players[] = {m_Player, six, seven};
    for (int i = 0; i < 3; ++i) {
        // Slot 1 is zeroed because a game starts players with points in two slots; the total is
        // then just the value put into slot 0.
        players[i]->GetInstanceAgent().SetScore(1, 0);
        players[i]->GetInstanceAgent().SetScore(0, totals[i]);
    }
    std::vector<int64_t> before(kStatCounterNum);
    // The counters are compared with this copy, so earlier counts in them do not matter.
    for (uint32_t i = 0; i < kStatCounterNum; ++i) before[i] = stat->GetCounter(i);
    m_Map->EndGame();
    // The figures of the map's end lie side by side from the player count on.
    uint32_t first = kStatCounterNum;
    // The first counter that moved is taken as the player count, and the other figures are found
    // by their distance from it. This holds while the end of a game changes no counter with a
    // lower index.
    for (uint32_t i = 0; i < kStatCounterNum && first == kStatCounterNum; ++i) {
        if (stat->GetCounter(i) != before[i]) first = i;
    }
    // Stops the test when no counter moved or when the seventh figure would lie past the last
    // counter.
    ASSERT_LT(first + 6, kStatCounterNum);
    const auto grown = [&](uint32_t figure) {
        return stat->GetCounter(first + figure) - before[first + figure];
    };
    EXPECT_EQ(grown(0), 3) << "players";
    EXPECT_EQ(grown(4), 300) << "average total score";
    EXPECT_EQ(grown(5), 1) << "one game";
    // The best score is a maximum and not a sum, so the counter itself is read and not its growth.
    EXPECT_EQ(stat->GetCounter(first + 6), 500) << "the best score";
}

TEST_F(MapBattleTest, AnExtraDrawIsPaidOnlyWhenTheMapHasARewardTable) {
    const struct {
        uint32_t tmpl;
        int32_t money;  // left of 500 after two draw requests
        int32_t offer;
    } cases[] = {
        {kPlain, 500, 0},
        // The second request finds the gift waiting and no lucky coin: ignored, nothing paid.
        {kPriced, 450, 1},
    };
    uint32_t id = 5;
    for (const auto& c : cases) {
        SMap& map = Open(c.tmpl);
        coretest::SConnectionDouble link;
        // Each case enters a new player under its own id, so money and gift state do not carry
        // over.
        SPlayer* player = Join(id++, c.tmpl, link);
        ASSERT_NE(player, nullptr);
        ASSERT_TRUE(player->GetItemList().Earn(500, 0));
        map.BeginGame();
        map.EndGame();
        SWPlayerInstance& inst = player->GetInstanceAgent();
        // The end of the game leaves a gift due; the first call opens the normal round and the
        // second the extra one, where a draw has its price.
        inst.BeginGiftRound();
        inst.BeginGiftRound();
        ASSERT_EQ(inst.GetGiftState(), SWPlayerInstance::kGiftExtra);
        inst.ReqGenGift();
        inst.ReqGenGift();
        // With a reward table one draw is paid, 500 - 50 = 450. Without one there is no gift to
        // offer, and the money stays at 500.
        EXPECT_EQ(player->GetItemList().GetItemboxMoney(), c.money) << c.tmpl;
        EXPECT_EQ(inst.GetGiftParam().state, c.offer) << c.tmpl;
        EXPECT_EQ(inst.GetGiftTime() != 0, c.offer == 0) << "only a draw stops the time-out";
    }
}

}  // namespace
