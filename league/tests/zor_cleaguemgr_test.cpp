// The center league module on a center of two worlds: a member's league registers at once and
// both worlds learn it and its row; loads by name answer only for objects still pending and keep
// a league registered meanwhile; leagues nobody uses are unloaded once no world holds them;
// leagues due for deletion are deleted one per 20-second pass and wait for players on their
// land; bad database answers change nothing.
#include <gtest/gtest.h>

#include <string>

#include "league/tests/zor_cleaguegold.h"
#include "league/tests/zor_cleaguerig.h"

namespace {

using cleaguetest::Bytes;
using cleaguetest::CLeagueRig;
using cleaguetest::g_Ms;
using cleaguetest::kNow;
using cleaguetest::SGold;

using CLeagueMgrTest = CLeagueRig;

// Counts the recorded database calls that begin with the prefix. The search may start at position
// 0 and nowhere else, so the comparison with 0 is a starts-with test. "DeleteSociety(" counts
// deletions of whatever league, while "DeleteSociety('lg-b')" counts those of one.
size_t Count(const std::vector<std::string>& calls, const std::string& prefix) {
    size_t n = 0;
    for (const std::string& c : calls) n += c.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

TEST_F(CLeagueMgrTest, MemberLeagueRegistersAtOnceAndBothWorldsLearnItsRow) {
    SCPlayer* ann = Online(1, "u1", "Ann");
    SCPlayer* bob = Online(2, "u2", "Bob");
    ASSERT_NE(ann, nullptr);
    SCLeagueObj* league = Leagues().GetLeagueQueryer(ann, "lg-1");
    ASSERT_NE(league, nullptr);
    // Bob's query finds the object registered for Ann's. The two calls counted below are one load
    // and one offline query, so his request added no call of its own.
    EXPECT_EQ(Leagues().GetLeagueQueryer(bob, "lg-1"), league) << "a second member before the load answers";
    EXPECT_EQ(Leagues().FindLeague("lg-1"), league);
    EXPECT_EQ(league->GetSerial(), 1u);
    ASSERT_EQ(db.calls.size(), 2u);
    EXPECT_EQ(db.calls[0], "LoadSociety('lg-1',NULL)");
    EXPECT_EQ(db.calls[1], "QueryOfflineOp('lg-1',-1,-1,-1,0)");
    EXPECT_EQ(db.contexts[0], LoadContext("lg-1"));
    // The context is what ties an answer to its request. The offline query's equals the load's
    // except for byte 1, which is 5.
    std::string offline = LoadContext("lg-1");
    offline[1] = 5;
    EXPECT_EQ(db.contexts[1], offline);

    std::vector<Bytes> msgs = LeagueMsgs();
    ASSERT_EQ(msgs.size(), 1u);
    // The first message is sent before the row is known: the 52-byte header and the address of the
    // shared data as 64 bits, 60 bytes together.
    EXPECT_EQ(msgs[0],
              SGold::League(60, 0, "lg-1").U64(52, reinterpret_cast<uintptr_t>(&league->GetShrData())).b);

    playertest::SFakeResult row = Answer(LoadContext("lg-1"), Row("lg-1", "Alpha"));
    // The row's answer fills the object already registered, so the pointer taken before the load
    // stays valid and is used again below.
    Leagues().ProcessDbRet(&row);
    msgs = LeagueMsgs();
    ASSERT_EQ(msgs.size(), 1u);
    SGold all = SGold::League(312, 2, "lg-1");
    all.Text(52, "Alpha")
        .Text(69, "leader-uuid")
        .Text(119, "Boss")
        .U8(136, 2)
        .U8(137, 3)
        .U8(138, 1)
        .U16(139, 10);
    all.U8(141, 2).U8(142, 1).U8(143, 1).U8(144, 1).U8(145, 1).I32(147, 1500).U8(183, 0xFF);
    all.I32(196, 50).I32(200, 50).I32(204, 50).U8(209, 4).U32(210, 0).U16(214, 1);
    const uint32_t powers[5] = {4094, 766, 14, 0, 0};
    // Each of the five positions takes 13 bytes from offset 216, its power mask in the last four.
    // Position 4 has its mask at 216 + 52 + 9 = 277, which ends just before the byte at 281.
    for (int p = 0; p < 5; ++p) all.U32(216 + 13 * size_t(p) + 9, powers[p]);
    all.U8(281, 3).I32(282, 6).U32(286, 1001).U32(292, 1002).U32(298, 2086).U16(304, 1);
    EXPECT_EQ(msgs[0], all.b);
    EXPECT_EQ(league->GetUnaryAttr(league_unary_level), 3);
    EXPECT_STREQ(league->GetLeagueName(), "Alpha");
}

TEST_F(CLeagueMgrTest, LoadByNameAnswersOnlyPendingObjectsAndKeepsTheRegisteredLeague) {
    SCPlayer* ann = Online(1, "u1", "Ann");
    SCLeagueObj* league = Loaded(ann, "lg-1", Row("lg-1", "Alpha"));
    ASSERT_NE(league, nullptr);
    EXPECT_EQ(Leagues().FindLeagueByName("Alpha"), league);
    // The name must match as a whole; a leading part finds nothing.
    EXPECT_EQ(Leagues().FindLeagueByName("Alph"), nullptr);

    // A load by name goes to the database even though a league called Alpha is registered already.
    // The id is passed as NULL, the reverse of a member's load.
    ASSERT_NE(Leagues().RequireLeague(nullptr, "Alpha", 0, 1, ann->GetID(), nullptr, 0), nullptr);
    ASSERT_EQ(db.calls.size(), 1u);
    EXPECT_EQ(db.calls[0], "LoadSociety(NULL,'Alpha')");
    const std::string ctx = db.contexts[0];
    ASSERT_EQ(ctx.size(), 14u);
    // An answer for an object the module does not hold pending is dropped.
    std::string forged = ctx;
    // One flipped bit in byte 2 keeps the length and the first two bytes right, so the answer
    // fails on the identity of the pending object and not on its form.
    forged[2] ^= 0x40;
    playertest::SFakeResult stray = Answer(forged, Row("lg-1", "Alpha"));
    Leagues().ProcessDbRet(&stray);
    EXPECT_EQ(Leagues().GetLeagues().size(), 1u);

    // The genuine context is still pending after the stray answer. Its row names lg-1, which is
    // registered, so the new object is not added, yet the request is completed for Ann on the
    // league already there.
    playertest::SFakeResult answer = Answer(ctx, Row("lg-1", "Alpha"));
    Leagues().ProcessDbRet(&answer);
    EXPECT_EQ(Leagues().FindLeague("lg-1"), league) << "the league registered meanwhile stays";
    EXPECT_EQ(Leagues().GetLeagues().size(), 1u);
    const uint32_t land = league->GetInstTickets().GetInstanceID(146);
    EXPECT_NE(land, 0u) << "the player is taken to the league's land";
    Leagues().ProcessDbRet(&answer);  // the same answer again: no longer pending
    EXPECT_EQ(Leagues().GetLeagues().size(), 1u);

    // Kinds 3 and 4 need their extra data; an unknown league frees the object.
    EXPECT_EQ(Leagues().RequireLeague(nullptr, "Beta", 0, 3, 1, nullptr, 0), nullptr);
    EXPECT_EQ(Leagues().RequireLeague(nullptr, "Beta", 0, 4, 1, nullptr, 0), nullptr);
    db.contexts.clear();
    ASSERT_NE(Leagues().RequireLeague(nullptr, "Beta", 0, 2, 1, nullptr, 0), nullptr);
    // An answer without rows and with code 0 means the name is unknown. The league count stays at
    // the one loaded first.
    playertest::SFakeResult none;
    none.context = db.contexts.back();
    none.retCode = 0;
    Leagues().ProcessDbRet(&none);
    EXPECT_EQ(Leagues().GetLeagues().size(), 1u);
}

TEST_F(CLeagueMgrTest, UnusedLeagueIsUnloadedOnlyOnceNoWorldHoldsIt) {
    SCPlayer* ann = Online(1, "u1", "Ann");
    SCLeagueObj* league = Loaded(ann, "lg-1", Row("lg-1", "Alpha"));
    ASSERT_NE(league, nullptr);
    // The count is raised twice, once for each world, and must be back at zero before the league
    // may go.
    league->GetShrData().ModWorldShrIData(league_shrw_reg_cnt, 1);  // both mirrors hold it
    league->GetShrData().ModWorldShrIData(league_shrw_reg_cnt, 1);
    league->RegMemb(ann);
    EXPECT_EQ(league->GetUnRegTimeMs(), SCLeagueObj::kNever) << "a member is online";
    league->UnregMemb(ann);
    // The time to unload starts when the last member leaves: 180000 ms, three minutes. The next
    // steps test both sides of it, since at 179999 ms nothing happens and at 180000 ms the league
    // is unregistered.
    EXPECT_EQ(league->GetUnRegTimeMs(), g_Ms + 180000);
    g_Ms += 179999;
    Leagues().LeagueCircleHandle();
    // Takes away the messages so far, so that the one counted after the next pass can come from
    // that pass alone.
    LeagueMsgs();
    EXPECT_EQ(league->IsUnregistered(), 0u);
    g_Ms += 1;
    Leagues().LeagueCircleHandle();
    std::vector<Bytes> msgs = LeagueMsgs();
    ASSERT_EQ(msgs.size(), 1u);
    // The worlds are told with a message of the bare 52-byte header, and the object stays
    // registered until they let go of it.
    EXPECT_EQ(msgs[0], SGold::League(52, 1, "lg-1").b);
    EXPECT_EQ(league->IsUnregistered(), 1u);
    db.calls.clear();
    for (int pass = 0; pass < 3; ++pass) Leagues().LeagueCircleHandle();
    EXPECT_EQ(Leagues().FindLeague("lg-1"), league) << "a world still counts it";
    // The count goes from 2 to 1, which still holds the league; the second decrease makes it 0 and
    // the next pass removes it.
    league->GetShrData().ModWorldShrIData(league_shrw_reg_cnt, -1);
    Leagues().LeagueCircleHandle();
    EXPECT_EQ(Leagues().FindLeague("lg-1"), league);
    league->GetShrData().ModWorldShrIData(league_shrw_reg_cnt, -1);
    Leagues().LeagueCircleHandle();
    EXPECT_EQ(Leagues().FindLeague("lg-1"), nullptr);
    EXPECT_EQ(Count(db.calls, "SetSocietyRecycleTime('lg-1',"), 1u);
    // The saved time is kNow although g_Ms has moved on by 180000, because the two clocks are
    // separate: milliseconds drive the waiting, system seconds are what is stored.
    EXPECT_EQ(Count(db.calls, "SetSocietyUnRegTime('lg-1'," + std::to_string(kNow) + ")"), 1u);
}

TEST_F(CLeagueMgrTest, DueLeaguesAreDeletedOnePerPassAndWaitForPlayersOnTheirLand) {
    SCPlayer* ann = Online(1, "u1", "Ann");
    for (const char* id : {"lg-a", "lg-b"}) {
        std::vector<std::string> row = Row(id, id);
        // The state matters as much as the time, since a usable league ignores a deletion time in
        // its row.
        row[3] = "0";                         // being founded
        row[19] = std::to_string(kNow - 10);  // its deletion time has passed
        ASSERT_NE(Loaded(ann, id, row), nullptr);
    }
    SCLeagueObj* a = Leagues().FindLeague("lg-a");
    // Taking Ann to the land creates its instance, whose shared data can then be given a player
    // count.
    a->TransPlayerToMap(ann, 0, 1);
    const uint32_t land = a->GetInstTickets().GetInstanceID(146);
    ASSERT_NE(land, 0u);
    Maps().FindInstShrData(146, land)->ChgComData(0, 2);  // two players on its land

    // This pass finds the due leagues and enters them in the deletion list with state 2; the
    // deletion itself is left to DelLeagueCircleHandle.
    Leagues().LeagueCircleHandle();
    ASSERT_NE(Leagues().FindDelLeague("lg-a"), nullptr);
    EXPECT_EQ(Leagues().FindDelLeague("lg-a")->state, 2u);
    EXPECT_EQ(a->GetUnaryAttr(league_unary_state), league_state_deleting);
    db.calls.clear();
    Leagues().DelLeagueCircleHandle();
    EXPECT_EQ(Count(db.calls, "DeleteSociety("), 0u) << "within 20 s of the module's start";
    g_Ms += 20001;
    // Three seconds are far less than the 20-second interval, so one deletion is all that may be
    // issued.
    for (int second = 0; second < 3; ++second) {
        Leagues().LeagueCircleHandle();
        Leagues().DelLeagueCircleHandle();
        g_Ms += 1000;
    }
    // The exact comparison also shows that lg-b was unloaded without a database call, unlike an
    // idle league, which saves two times on its way out.
    EXPECT_EQ(db.calls, std::vector<std::string>{"DeleteSociety('lg-a')"});
    EXPECT_EQ(Leagues().FindLeague("lg-a"), a) << "players stand on its land";
    EXPECT_EQ(Leagues().FindLeague("lg-b"), nullptr) << "the pass went on to the next league";
    g_Ms += 20001;
    // The deletion entry outlives the object: lg-b is no longer registered but is still deleted on
    // its turn.
    Leagues().DelLeagueCircleHandle();
    EXPECT_EQ(Count(db.calls, "DeleteSociety('lg-b')"), 1u);

    playertest::SFakeResult done;
    done.context = db.contexts[0];
    ASSERT_EQ(done.context.size(), 73u);
    // The delete context carries the league id as text ending in a zero at offset 56, which is how
    // the answer finds its entry.
    EXPECT_EQ(done.context.substr(56, 5), std::string("lg-a\0", 5));
    done.rows.push_back({"7", "8", "9"});
    db.calls.clear();
    // The answer leads to two RmvPoint calls and moves the entry from state 2 to 4, while the
    // league itself still waits for its land to empty.
    Leagues().ProcessDbRet(&done);
    EXPECT_EQ(db.calls, (std::vector<std::string>{"RmvPoint(56,'lg-a')", "RmvPoint(57,'lg-a')"}));
    EXPECT_EQ(Leagues().FindDelLeague("lg-a")->state, 4u);
    Maps().FindInstShrData(146, land)->ChgComData(0, 0);
    Leagues().LeagueCircleHandle();
    Leagues().LeagueCircleHandle();
    EXPECT_EQ(Leagues().FindLeague("lg-a"), nullptr) << "unloaded once the players went";
}

TEST_F(CLeagueMgrTest, BadDatabaseAnswersChangeNothing) {
    SCPlayer* ann = Online(1, "u1", "Ann");
    SCLeagueObj* league = Leagues().GetLeagueQueryer(ann, "lg-1");
    ASSERT_NE(league, nullptr);
    // A null result must be tolerated as well.
    Leagues().ProcessDbRet(nullptr);
    struct Case {
        const char* why;
        std::string context;
        int32_t retCode, exeCode;
        bool withRow;
    };
    // Each case but "no row" comes with a good row, so the fault under test is the sole reason to
    // refuse it. The cut contexts have 30, 4 and 6 bytes; whole ones for a load by name and a
    // deletion have 14 and 73.
    const Case cases[] = {
        {"no context", "", 1, 0, true},
        {"one byte", std::string(1, char(10)), 1, 0, true},
        {"load context cut short", LoadContext("lg-1").substr(0, 30), 1, 0, true},
        {"result code 0", LoadContext("lg-1"), 0, 0, true},
        {"result code -1", LoadContext("lg-1"), -1, 0, true},
        {"execution failed", LoadContext("lg-1"), 1, 666, true},
        {"no row", LoadContext("lg-1"), 1, 0, false},
        {"load by name cut short", std::string("\x0a\x01\x01\x02", 4), 1, 0, true},
        {"delete cut short", std::string("\x0a\x0b", 2) + "lg-1", 1, 0, true},
    };
    // The cases share one league, so it must stay unloaded throughout; once a case loaded it, the
    // later ones would fail too.
    for (const Case& c : cases) {
        playertest::SFakeResult r;
        r.context = c.context;
        r.retCode = c.retCode;
        r.exeCode = c.exeCode;
        if (c.withRow) r.rows.push_back(Row("lg-1", "Alpha"));
        Leagues().ProcessDbRet(&r);
        EXPECT_EQ(league->IsLoaded(), 0u) << c.why;
    }
    // Binary columns shorter than their fields are read as far as they go.
    std::vector<std::string> row = Row("lg-1", "Alpha");
    row[10] = "\x01";
    row[11] = std::string("\x01\x02\x03", 3);
    // The blob's head takes 14 bytes, so 13 are one too few. Read anyway, bytes 6 to 9 would give
    // the discussed skill 0x02020202 instead of 0.
    row[18] = std::string(13, '\x02');
    row[32] = "\x01\x02";
    playertest::SFakeResult shortCols = Answer(LoadContext("lg-1"), row);
    Leagues().ProcessDbRet(&shortCols);
    EXPECT_EQ(league->IsLoaded(), 1u);
    // A full column holds this mask in bytes 2 to 5, further than the short columns of one to
    // three bytes reach, so the default stays.
    EXPECT_EQ(league->GetPositionPower(0), 4094u) << "a mask past the column's end is not read";
    EXPECT_EQ(league->GetUnaryAttr(league_unary_discussskill), 0) << "a blob under its head is not read";
}

}  // namespace
