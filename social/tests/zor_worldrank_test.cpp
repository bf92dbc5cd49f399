// The rank scores of a loaded player and the world ranking module: changed slots reach SetPoint one a
// minute round-robin and all at logout, slots 5 and 39..43 come back from GetPoint at login, the
// cached pages and self ranks reach the client, the center's ranking messages are relayed or dropped,
// and statues take their figure from the value or the database.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "player/tests/zor_loadedplayer.h"
#include "player/zor_cwplayershrdata.h"
#include "runtime/tests/zor_nettest.h"
#include "server/tests/zor_gatecall.h"
#include "server/zor_scriptapi.h"
#include "social/zor_rankproto.h"
#include "social/zor_worldrankingmgr.h"
#include "social/zor_wplayerrankagent.h"
#include "tests/support/zor_testfile.h"

namespace {

using namespace rankproto;
using playertest::Names;
using playertest::SFakeResult;

// Milliseconds. The value outlives a single test, so SetUp puts it back to 1000.
uint32_t g_Now = 1000;
uint32_t TestClock() {
    return g_Now;
}

// Builds the context that a database answer carries back: the head bytes, then the id in four
// bytes with the lowest first. The id 0x0102 becomes 02 01 00 00.
std::string Ctx(std::initializer_list<uint8_t> head, uint32_t id) {
    std::string c(head.begin(), head.end());
    for (int i = 0; i < 4; ++i) c.push_back(char(uint8_t(id >> (8 * i))));
    return c;
}

// Drives a loaded player's rank agent and the world ranking module with a clock the tests move by
// hand. Procedure calls are recorded and not executed; a test plays the database by handing a
// made-up result to Db, whose context decides who receives it. Client pages are asked for through
// the Lua gate, as a real client's would be.
class WorldRankTest : public playertest::LoadedPlayerWorld {
protected:
    void SetUp() override {
        g_Now = 1000;
        // The clock is replaced before the player is loaded, so that times the agent notes while
        // loading come from the same clock as later ones. Mixing the two would break the
        // intervals.
        SWPlayerRankAgent::SetClock(TestClock);
        LoadedPlayerWorld::SetUp();
        if (HasFatalFailure()) return;
        m_On.reset();
        m_On = std::make_unique<zortest::SOnCore>(&m_Core, &m_Runner);
        m_Rank = SGetWorldRankingMgr();
        ASSERT_NE(m_Rank, nullptr);
        // The bindings and the gate script are in place before Init; AskPage and the ChgCOLMsg
        // calls go through that gate.
        ASSERT_EQ(tolua_zor_world_all_open(m_Core.GetScriptEnv()->GetState()), 1);
        ASSERT_TRUE(m_Core.GetScriptEnv()->DoString(
            zortest::ReadFile(zortest::SourcePath("sample/scripts/c2srpc.lua")).c_str()));
        ASSERT_TRUE(m_Rank->Init());
        m_Proc.calls.clear();
        m_Me = Loaded();
        ASSERT_NE(m_Me, nullptr);
        ToClient(m_Me);
        ToCenter();
    }
    void TearDown() override {
        // The pointer is null when SetUp stopped early, since TearDown runs in that case as well.
        if (m_Rank != nullptr) m_Rank->Unit();
        LoadedPlayerWorld::TearDown();
        // The clock belongs to the class and not to one agent. It is given back after the base
        // TearDown, because the player may still be saved while being torn down.
        SWPlayerRankAgent::SetClock(nullptr);
    }
    SWPlayerRankAgent& Agent() { return m_Me->GetRankAgent(); }
    // A rank page request of the player's client, through the sample's gate.
    void AskPage(int list, int scoreType, int version, int hasVersion, int tag) {
        ASSERT_TRUE(
            zortest::SGateCall(m_Me->GetIndex(), "RspReqRkLs", {list, scoreType, version, hasVersion, tag}));
    }
    // The calls of one procedure since the last take.
    std::vector<std::string> Take(const std::string& name) {
        std::vector<std::string> out;
        // The bracket belongs to the prefix that is compared, so "GetPoint" does not match
        // GetPointRank. Afterwards all recorded calls are cleared, those of other procedures too,
        // so only one procedure can be taken for each step.
        for (const std::string& call : m_Proc.calls)
            if (call.rfind(name + "(", 0) == 0) out.push_back(call);
        m_Proc.calls.clear();
        return out;
    }
    // One second of the player pass, dt ms later.
    void Pass(uint32_t dt) {
        // One call is one pass however large dt is. Pass(61000) therefore lets a single pass see
        // more than a minute gone by and do one minute's save, not 61 passes.
        g_Now += dt;
        m_Me->TimeTrigger1FPS();
    }
    // The client's messages of family 132 (and script calls by their name).
    std::vector<std::string> Client(uint8_t family = kClientFamily) {
        // Messages of other families are drained and lost here. A test that wants to see one of
        // them reads ToClient directly.
        std::vector<std::string> out;
        for (const std::string& m : ToClient(m_Me))
            if (!m.empty() && uint8_t(m[0]) == family) out.push_back(m);
        return out;
    }
    // A database result as the world core hands it over: routed by the module manager.
    void Db(SFakeResult& result) { m_Core.GetModuleMgr().ProcessDbRet(&result); }

    SPlayer* m_Me = nullptr;
    SWorldRankingMgr* m_Rank = nullptr;
};

TEST_F(WorldRankTest, LoginAsksTheSixSlotsAndTheirRowsComeBack) {
    m_Proc.calls.clear();
    m_Me->OnEnterGame();
    const std::vector<std::string> asked = Take("GetPoint");
    // Six queries are expected, one for each slot, in the order given below.
    ASSERT_EQ(asked.size(), 6u);
    const char* order[] = {"GetPoint(5,",  "GetPoint(39,", "GetPoint(40,",
                           "GetPoint(41,", "GetPoint(42,", "GetPoint(43,"};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(asked[i].rfind(order[i], 0), 0u) << asked[i];
    // A row holds the slot, the score and the extended score. The refused rows expect 0, which
    // shows that a failed call, a missing or empty row, or a slot above 47 leaves nothing behind.
    // The answers find the player by the id in the context.
    struct {
        const char* why;
        std::vector<std::vector<std::string>> rows;
        int32_t ret;
        uint32_t slot;
        int64_t score;
    } cases[] = {
        {"slot 43", {{"43", "900", "7"}}, 1, 43, 900},
        {"slot 5", {{"5", "4294967301", "0"}}, 1, 5, 4294967301LL},
        {"a failed call", {{"39", "50", "0"}}, 0, 39, 0},
        {"no row", {}, 1, 40, 0},
        {"slot 48", {{"48", "50", "0"}}, 1, 48, 0},
        {"a row without columns", {{}}, 1, 41, 0},
    };
    for (const auto& c : cases) {
        SFakeResult r;
        r.rows = c.rows;
        r.retCode = c.ret;
        r.context = Ctx({kDbId, kDbLoadPoint}, m_Me->GetID());
        Db(r);
        EXPECT_EQ(Agent().GetHighRangeScore(c.slot), c.score) << c.why;
    }
    EXPECT_EQ(Agent().GetHighRangeExtScore(43), 7);
    EXPECT_EQ(Agent().GetScore(5), 5) << "the low 32 bits of 2^32 + 5";
    // Loading slot 43 also fills the shared value and raises its notify bit. Slot 5 goes to the
    // battle score, where only the low 32 bits of 4294967301 arrive, which is 5.
    EXPECT_EQ(m_Shr.GetWorldShrIData(player_shrw_lg_all_contrib), 900);
    EXPECT_NE(m_Shr.GetWorldShrIData(player_shrw_notify) & kShrwNotifyAllContrib, 0);
    EXPECT_EQ(m_Shr.GetWorldShrIData(player_shrw_battle_score), 5);
}

TEST_F(WorldRankTest, ChangedSlotsAreWrittenOneAMinuteRoundRobinAndAllAtLogout) {
    Pass(61000);  // the changes of the login are written one by one: start clean
    // A forced step ignores the minute and writes at most one slot. 48 steps are more than the 47
    // valid slots, so nothing is left waiting when the test begins.
    for (int i = 0; i < 48; ++i) Agent().SaveScore(true);
    m_Proc.calls.clear();
    // Setting a slot to the value it already has must not mark it as changed. Slots 0 and 48 lie
    // just outside the valid range 1 to 47.
    Agent().SetScore(6, Agent().GetScore(6), -1, 0);
    Agent().SetScore(48, 5, -1, 0);
    Agent().SetScore(0, 5, -1, 0);
    Pass(61000);
    EXPECT_TRUE(Take("SetPoint").empty()) << "an unchanged value, slots 0 and 48";
    EXPECT_EQ(Agent().GetScore(48), 0);

    Agent().SetHighRangeScore(8, 100, -1, 0);
    // Only a second passes between the two changes, too little for a write. The slot is marked and
    // its value is read at the time of writing, so one call with 250 goes out and 100 is never
    // saved.
    Pass(1000);
    Agent().SetHighRangeScore(8, 250, -1, 0);
    Pass(61000);
    const std::vector<std::string> eight = Take("SetPoint");
    ASSERT_EQ(eight.size(), 1u);
    EXPECT_EQ(eight[0].rfind("SetPoint(8,'uuid','role','',NULL,250,", 0), 0u) << eight[0];

    // The only dirty slot 40 is written next: the cursor then stands at 41.
    Agent().SetScore(40, 4, -1, 0);
    Pass(61000);
    ASSERT_EQ(Take("SetPoint").size(), 1u);
    Agent().SetScore(3, 33, -1, 0);
    Agent().SetScore(40, 44, -1, 0);
    Pass(61000);
    std::vector<std::string> step = Take("SetPoint");
    ASSERT_EQ(step.size(), 1u);
    EXPECT_EQ(step[0].rfind("SetPoint(3,", 0), 0u) << "from 41 on, wrapping to 3 first";
    // The cursor now stands behind slot 3, so the next step reaches slot 40, which has waited
    // since the same moment.
    Pass(61000);
    step = Take("SetPoint");
    ASSERT_EQ(step.size(), 1u);
    EXPECT_EQ(step[0].rfind("SetPoint(40,", 0), 0u);

    // Changing the extended score alone is enough to mark a slot. The values run from 78 to 124,
    // one for each slot.
    for (uint32_t s = 1; s <= 47; ++s) Agent().SetHighRangeExtScore(s, 77 + s, -1, 0);
    m_Proc.calls.clear();
    // Going offline does not keep to one slot a minute: all 47 must be handed over at once,
    // because no later pass will come for this player.
    ASSERT_TRUE(m_Me->Offline());
    EXPECT_EQ(Take("SetPoint").size(), 47u) << "logout writes every dirty slot";
}

TEST_F(WorldRankTest, AnUnqueuedSetPointKeepsItsSlotForTheNextStep) {
    for (int i = 0; i < 48; ++i) Agent().SaveScore(true);
    Agent().SetScore(9, 12, -1, 0);
    // From the first call on, the fake queue refuses. SaveScore then returns 0 and the slot stays
    // marked, so the change is not lost.
    m_Proc.refuseFrom = 1;
    EXPECT_EQ(Agent().SaveScore(true), 0);
    m_Proc.refuseFrom = 0;
    // Cleared so that a trace of the refused attempt cannot be counted as the successful write.
    m_Proc.calls.clear();
    EXPECT_EQ(Agent().SaveScore(true), 1);
    EXPECT_EQ(Take("SetPoint").size(), 1u);
}

TEST_F(WorldRankTest, ShownSlotsReachTheClientOnceASecond) {
    // The first pass sends what the login changed and Client throws it away, so the next pass
    // holds just the changes made here. 1500 ms is more than the one second between two syncs.
    Pass(1500);
    Client();
    Agent().SetScore(6, 42, -1, 0);   // shown
    Agent().SetScore(12, 42, -1, 0);  // saved only
    Pass(1500);
    const std::vector<std::string> sync = Client();
    ASSERT_EQ(sync.size(), 1u);
    ASSERT_EQ(sync[0].size(), kClientScoreSyncLen);
    EXPECT_EQ(uint8_t(sync[0][1]), kClientScoreSync);
    // Byte 2 is the slot and the score starts at byte 3. 42 fits in one byte, so looking at the
    // first is enough.
    EXPECT_EQ(uint8_t(sync[0][2]), 6);
    EXPECT_EQ(uint8_t(sync[0][3]), 42);
}

// A GetPointRank row: owner, name, league, extra, score, profession, level, place, extended.
std::vector<std::string> Row(int i) {
    // Row(0) is the first place. The score falls as the place rises: Row(4) has 996 points and
    // place 5.
    return {"o" + std::to_string(i),
            "name" + std::to_string(i),
            "lg",
            "",
            std::to_string(1000 - i),
            "2",
            "30",
            std::to_string(i + 1),
            "0"};
}

TEST_F(WorldRankTest, ARefreshFillsThirtyPlacesAndPagesComeFromTheCache) {
    ASSERT_TRUE(m_Rank->IsCached(1));
    SFakeResult refresh;
    for (int i = 0; i < 45; ++i) refresh.rows.push_back(Row(i));
    // The context names list 1 and then carries the version, 7. That number comes back in
    // ComparCacheVersion and in the page sent to the client.
    refresh.context = Ctx({kDbId, kDbRefRank}, 1) + std::string("\x07\x00\x00\x00\x00\x00", 6);
    Db(refresh);
    const uint8_t* page = m_Rank->GetCacheRecSet(1);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page[kPageCount], 30) << "45 rows fill 30";
    EXPECT_TRUE(m_Rank->ComparCacheVersion(1, 7));

    m_Proc.calls.clear();
    // Steps past the 1000 ms that must lie between two page requests, so that the first one is
    // answered.
    g_Now += 2000;
    AskPage(1, 1, 0, 0, 9);
    std::vector<std::string> got = Client();
    ASSERT_EQ(got.size(), 1u);
    ASSERT_EQ(got[0].size(), kClientPageHead + kRecLen * 30);
    EXPECT_EQ(uint8_t(got[0][2]), 7) << "the page version";
    EXPECT_EQ(std::string(got[0].data() + kClientPageHead + kRecName), "name0");
    EXPECT_EQ(Take("GetPointRankSelf").size(), 1u) << "the player's own place is searched";

    AskPage(2, 2, 0, 0, 9);
    got = ToClient(m_Me);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(uint8_t(got[0][0]), 126) << "a second page within 1000 ms, even of another list: society 2";
    EXPECT_TRUE(Client().empty());

    // The self rank answer: the 69-byte message, and the automatic check of place 31.
    SFakeResult self;
    self.rows = {Row(4)};
    // The context holds two head bytes, the player's id and four numbers of four bytes, 22 bytes
    // in all. Byte 18 is the start of the last number, which marks an automatic check; it is 0
    // here and set to 1 for the second answer.
    self.context = Ctx({kDbId, kDbSelfRank}, m_Me->GetID()) + Ctx({1, 0, 0, 0}, 1).substr(0, 4) +
                   std::string("\x01\0\0\0\x01\0\0\0\0\0\0\0", 12);
    Db(self);
    got = Client();
    ASSERT_EQ(got.size(), 1u);
    ASSERT_EQ(got[0].size(), kClientSelfLen);
    EXPECT_EQ(uint8_t(got[0][13]), 5) << "place column 7";
    SFakeResult automatic = self;
    // Row(30) is place 31, the first one behind the 30 places that the cache holds.
    automatic.rows = {Row(30)};
    automatic.context[18] = 1;
    Db(automatic);
    EXPECT_TRUE(Client().empty()) << "an automatic check sends no page, only GRkInfo";
}

TEST_F(WorldRankTest, CenterMessagesOutsideTheirFormatAreDropped) {
    // Builds a zeroed message of the given length with module, sub and player id filled in. The
    // counts and marks that matter to a case are set afterwards.
    auto msg = [this](uint8_t sub, size_t length) {
        std::string m(length, '\0');
        m[0] = char(kCenterId);
        m[1] = char(sub);
        const uint32_t id = m_Me->GetID();
        std::memcpy(&m[2], &id, 4);
        return m;
    };
    std::string inst = msg(kCenterInstTime, kInstHead + 24 * 2);
    // The count of clear times is at byte 10, and each takes 24 bytes.
    inst[10] = 2;
    inst[14] = 'T';          // the group's time stays on the center side
    inst[kInstHead] = 'r';   // the first member's name reaches the client at [10]
    std::string instOver = msg(kCenterInstTime, kInstHead + 24 * 6);
    instOver[10] = 6;
    std::string instShort = msg(kCenterFirstKill, kInstHead + 24);
    // The count says two while the bytes hold one record. Trusting the count would read past the
    // end of the message.
    instShort[10] = 2;
    std::string ar = msg(kCenterARDate, kARDateHead + 28 * 3);
    // Activity records have their count at byte 12 and take 28 bytes each.
    ar[12] = 3;
    std::string arOver = msg(kCenterARDate, kARDateHead + 28 * 31);
    arOver[12] = 31;
    std::string page = msg(kCenterResult, kResultLen);
    // The message has the full page length, so nothing but the count of 31 can be the reason to
    // drop it.
    page[10] = 31;
    // A page need not have the full length: bytes for the records it counts are enough. The next
    // message is one byte shorter and must be dropped.
    std::string shortPage = msg(kCenterResult, kInstPageHead + kRecLen * 2);
    shortPage[10] = 2;
    std::string cutPage = msg(kCenterResult, kInstPageHead + kRecLen * 2 - 1);
    cutPage[10] = 2;
    const struct {
        const char* why;
        std::string message;
        size_t sent;  // length of the client message, 0 for none
    } cases[] = {
        {"two clear times", inst, 10 + 24 * 2},
        {"six clear times", instOver, 0},
        {"fewer bytes than the count", instShort, 0},
        {"three activity records", ar, 9 + 28 * 3},
        {"31 activity records", arOver, 0},
        {"a page of 31 records", page, 0},
        {"a page of two records, as long as they", shortPage, kClientPageHead + kRecLen * 2},
        {"a page shorter than its two records", cutPage, 0},
        {"a short self rank", msg(kCenterSelfResult, kSelfResultLen - 1), 0},
        {"a self rank", msg(kCenterSelfResult, kSelfResultLen), kClientSelfLen},
        {"sub 7", msg(7, 40), 0},
        {"five bytes", msg(kCenterResult, 5), 0},
    };
    for (const auto& c : cases) {
        // The message goes through the module manager, which has to find the ranking module from
        // the first byte, as for real center traffic.
        m_Core.GetModuleMgr().ProcessCenterMsg(reinterpret_cast<const uint8_t*>(c.message.data()),
                                               int32_t(c.message.size()));
        const std::vector<std::string> got = Client();
        if (c.sent == 0) {
            EXPECT_TRUE(got.empty()) << c.why;
        } else {
            ASSERT_EQ(got.size(), 1u) << c.why;
            EXPECT_EQ(got[0].size(), c.sent) << c.why;
            // Just the clear time message has this mark. Finding 'r' at byte 10 shows that the
            // relay starts with the first member and leaves out the group's time, whose 'T' stands
            // at byte 14 of the center's message.
            if (c.message[kInstHead] == 'r') {
                EXPECT_EQ(got[0].substr(10, 1), "r") << c.why;
            }
        }
    }
}

TEST_F(WorldRankTest, StatuesTakeTheirFigureFromTheValueOrTheDatabase) {
    const uint32_t version = m_Rank->GetStatueVersion();
    m_Proc.calls.clear();
    m_Rank->UpdateStatue("hero", 0x0301, 0, 12);
    const SSCacheRefStatueSet* statue = m_Rank->GetStatue(0);
    ASSERT_NE(statue, nullptr);
    // 0x0301 carries the profession, 3, in its high byte and the sex, 1, in its low byte.
    EXPECT_EQ(statue->profession, 3);
    EXPECT_EQ(statue->sex, 1);
    EXPECT_EQ(m_Rank->GetStatueVersion(), version + 1);
    m_Rank->UpdateStatue("maid", 2, 58, 0);
    // The statue counts as changed when its sex is known, not when it is asked for. A version
    // raised now would announce a figure that is still incomplete.
    EXPECT_EQ(m_Rank->GetStatueVersion(), version + 1) << "the database answers first";
    ASSERT_EQ(Take("GetRoleDataFromAll"), std::vector<std::string>{"GetRoleDataFromAll('maid','RoleSex')"});
    SFakeResult sex;
    sex.rows = {{"1"}};
    // The answer reuses the context recorded with the query. It is the link back to the statue
    // that is waiting, since the row itself holds only the sex.
    sex.context = std::string(m_Proc.contexts.back());
    Db(sex);
    EXPECT_EQ(m_Rank->GetStatue(58)->sex, 1);
    EXPECT_EQ(m_Rank->GetStatueVersion(), version + 2);
    // Clearing needs no query, so the version rises at once.
    m_Rank->UpdateStatue("", 0, 58, 0);
    EXPECT_EQ(m_Rank->GetStatue(58)->name[0], '\0');
    EXPECT_EQ(m_Rank->GetStatueVersion(), version + 3) << "an empty name raises the version";
}

// The body's attribute algebra reports the currents of its defences, element values and attack
// ranges to slots 12..31 as they change.
TEST_F(WorldRankTest, TheBodysAttributesFillTheirSlots) {
    SNpc* body = m_Me->GetNpc();
    ASSERT_NE(body, nullptr);
    const struct {
        uint32_t compound;
        uint32_t slot;
    } cases[] = {{12, 25}, {13, 26}, {15, 19}, {20, 14}, {40, 18}, {21, 27}, {41, 31}, {22, 20}, {42, 24}};
    for (const auto& c : cases) {
        // The base is set, but the slot is compared with the current value that the body works out
        // from it. The two need not be equal.
        body->ModCompoundAttr(c.compound, compound_base_idx, 321);
        EXPECT_EQ(Agent().GetScore(c.slot), body->GetCompoundAttr(c.compound, compound_current_idx))
            << "compound " << c.compound;
        // Without this check a row would also pass if slot and current value were both still 0.
        EXPECT_GT(Agent().GetScore(c.slot), 0) << "compound " << c.compound;
    }
    // 500 differs from the 321 used above, so if compound 14 reached one of the slots it would
    // show.
    body->ModCompoundAttr(14, compound_base_idx, 500);
    for (uint32_t slot = 12; slot <= 31; ++slot)
        EXPECT_NE(Agent().GetScore(slot), 500) << "compound 14 has no slot";
    for (uint32_t kind = 0; kind < 2; ++kind) {
        body->ModRangeAttr(kind, range_low_idx, compound_base_idx, 100);
        body->ModRangeAttr(kind, range_high_idx, compound_base_idx, 301);
        const int64_t low = body->GetRangeAttr(kind, range_low_idx, compound_current_idx);
        const int64_t high = body->GetRangeAttr(kind, range_high_idx, compound_current_idx);
        // Range kinds 0 and 1 go to slots 12 and 13 as the middle of low and high, rounded down.
        // With currents of 100 and 301 that is 401 / 2 = 200.
        EXPECT_EQ(Agent().GetScore(12 + kind), int32_t((low + high) / 2)) << "range " << kind;
    }
}

// A player holding the first place of a cached list with a banner is announced to everyone when
// entering the game, unless the player asked not to be (ChgCOLMsg 1 through the gate).
TEST_F(WorldRankTest, AFirstPlaceIsAnnouncedAtEntryUnlessThePlayerAsksNot) {
    SFakeResult refresh;
    std::vector<std::string> first = Row(0);
    // The first place is given the player's own name, because the announcement depends on who
    // holds that row. The second row belongs to someone else.
    first[1] = m_Me->GetName();
    refresh.rows = {first, Row(1)};
    refresh.context = Ctx({kDbId, kDbRefRank}, 1) + std::string(6, '\0');
    Db(refresh);
    // Counts the global chat calls among the messages to the center and drains the queue, so each
    // call covers what happened since the one before.
    const auto announced = [&] {
        size_t n = 0;
        for (const std::string& m : ToCenter()) n += m.find("CChatMgr:GlobalMsg") != std::string::npos;
        return n;
    };
    announced();
    // The quiet setting comes first and is then taken back. The second round shows that the
    // refusal can be undone and that the first entry did not use up the announcement.
    for (int quiet : {1, 0}) {
        ASSERT_TRUE(zortest::SGateCall(m_Me->GetIndex(), "ChgCOLMsg", {quiet}));
        m_Me->OnEnterGame();
        EXPECT_EQ(announced(), quiet != 0 ? 0u : 1u) << "quiet " << quiet;
    }
}

}  // namespace
