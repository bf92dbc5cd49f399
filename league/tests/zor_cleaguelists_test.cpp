// The league lists on the league rig: member pages sorted by every kind of key and paged, the
// former-member list sorted in place, a member query carried through a league's load answered
// as the member page [11][28] once the members arrive, and the former-member list keeping the
// newest 100 when a member quits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "league/tests/zor_cleaguerig.h"
#include "league/zor_cleaguesort.h"
#include "league/zor_cplayerleague.h"
#include "server/zor_rpcpack.h"
#include "server/zor_scriptrpc.h"

namespace {

using cleaguetest::Bytes;
using cleaguetest::CLeagueRig;

// Members by name: position, level, contribution, offline time, build count of the week.
struct SMemberRow {
    const char* name;
    uint8_t position;
    uint16_t level;
    int32_t contribute;
    // Here 0 means online; MembersOf derives the online cell from it.
    uint32_t offline;
    int32_t buildWeek;
};
// Ada's position 4 keeps her out of core lists, and Cy and Dee share position 2, so their level
// has to break the tie. Level, contribution and build count each put the four in a different
// order, so a mixed-up key shows.
const SMemberRow kMembers[] = {
    {"Ada", 4, 30, 5, 0, 1}, {"Bob", 0, 20, 50, 300, 9}, {"Cy", 2, 40, 15, 100, 4}, {"Dee", 2, 10, -3, 0, 7}};

// Keyed by name, so plain iteration runs Ada, Bob, Cy, Dee. The cases expect that same order when
// a key, period or direction does not apply.
std::map<std::string, SLeagueMemInfo> Members() {
    std::map<std::string, SLeagueMemInfo> out;
    for (const SMemberRow& r : kMembers) {
        SLeagueMemInfo m;
        std::snprintf(m.name, sizeof m.name, "%s", r.name);
        m.position = r.position;
        m.level = r.level;
        m.curContribute = r.contribute;
        m.offlineTime = r.offline;
        m.statistic[0][0] = r.buildWeek;
        out[r.name] = m;
    }
    return out;
}

std::string Names(const std::vector<const SLeagueMemInfo*>& page) {
    std::string out;
    for (const SLeagueMemInfo* m : page) out += std::string(out.empty() ? "" : ",") + m->name;
    return out;
}

class CLeagueListsTest : public CLeagueRig {
protected:
    // The members' answer of a member load whose context the league queued.
    playertest::SFakeResult MembersOf(const std::string& context) {
        playertest::SFakeResult members;
        members.context = context;
        for (const SMemberRow& r : kMembers) {
            // All 28 cells start at 0 and a few are then filled from the table. Build counts are
            // not carried over, so sorts on them need Members() instead.
            std::vector<std::string> cells(28, "0");
            cells[0] = r.name;
            cells[1] = std::to_string(r.level);
            cells[3] = std::to_string(r.position);
            // Flag and time have to agree: Ada gives 1 and 0, Bob gives 0 and 300.
            cells[5] = r.offline == 0 ? "1" : "0";
            cells[6] = std::to_string(r.offline);
            cells[24] = std::to_string(r.contribute);
            members.rows.push_back(cells);
        }
        return members;
    }
};

TEST_F(CLeagueListsTest, MemberPagesSortByEveryKindOfKeyAndPage) {
    const auto members = Members();
    // coreOnly stands last with a default, so that only the core case has to name it.
    struct SCase {
        int32_t key, direction, period, begin, count;
        const char* expect;
        uint32_t coreOnly = 0;
    };
    // Direction 0 puts the highest level first: 40, 30, 20, 10 give Cy, Ada, Bob, Dee. Begin 1
    // with count 2 then cuts out Ada and Bob, while begin 7 lies past the end and gives an empty
    // page.
    const SCase cases[] = {
        {kLgSortLevel, 0, -1, 0, 9, "Cy,Ada,Bob,Dee"},
        {kLgSortLevel, 1, -1, 0, 9, "Dee,Bob,Ada,Cy"},
        {kLgSortContribute, 0, -1, 0, 9, "Bob,Cy,Ada,Dee"},
        {kLgSortContribute, 1, -1, 0, 9, "Dee,Ada,Cy,Bob"},
        {kLgSortOffline, 1, -1, 0, 2, "Cy,Bob"},  // offline first, the earlier time first
        {kLgSortPosLevel, 0, -1, 0, 9, "Ada,Bob,Cy,Dee"},  // no ascending form
        {kLgSortPosLevel, 1, -1, 0, 9, "Bob,Cy,Dee,Ada"},
        {kLgSortBuildCnt, 0, 0, 0, 9, "Bob,Dee,Cy,Ada"},
        {kLgSortBuildCnt, 0, 3, 0, 9, "Ada,Bob,Cy,Dee"},  // no such period
        {kLgSortApplyInTime, 0, -1, 0, 9, "Ada,Bob,Cy,Dee"},
        {kLgSortQuitReason, 1, -1, 0, 9, "Ada,Bob,Cy,Dee"},
        {kLgSortLevel, 2, -1, 0, 9, "Ada,Bob,Cy,Dee"},  // no such direction
        {kLgSortLevel, 0, -1, 1, 2, "Ada,Bob"},
        {kLgSortLevel, 0, -1, 7, 9, ""},
        {kLgSortLevel, 0, -1, 0, 0, ""},
        {kLgSortLevel, 0, -1, -5, -1, ""},  // negative begin and count page from 0
        {kLgSortLevel, 0, -1, -5, 1, "Cy"},
        {kLgSortNormal, 0, -1, 0, 9, "Dee,Bob,Cy", 1},  // core only: online first, then rank
    };
    for (const SCase& c : cases) {
        // Starts at -1, so a call that leaves the total untouched fails the check below.
        int32_t total = -1;
        // Count comes before begin in this call, the reverse of the field order in SCase.
        const auto& page =
            Leagues().GetMemSortResult(members, c.coreOnly, c.count, c.begin, c.key, c.direction, total, c.period);
        EXPECT_EQ(Names(page), c.expect) << "key " << c.key << " direction " << c.direction << " begin " << c.begin;
        EXPECT_EQ(total, c.coreOnly != 0 ? 3 : 4) << "the total counts every selected member";
    }
    int32_t total = 0;
    // Ada and Dee are both online with time 0, and which of them leads is left open: the first two
    // are checked by time, the last two by name.
    const auto& offlineFirst = Leagues().GetMemSortResult(members, 0, 9, 0, kLgSortOffline, 0, total, -1);
    ASSERT_EQ(offlineFirst.size(), 4u);
    EXPECT_EQ(offlineFirst[0]->offlineTime, 0u);
    EXPECT_EQ(offlineFirst[1]->offlineTime, 0u);
    EXPECT_EQ(Names({offlineFirst[2], offlineFirst[3]}), "Bob,Cy") << "then the most recently seen";
}

TEST_F(CLeagueListsTest, FormerMembersSortInPlace) {
    std::vector<SLeagueQuitMemInfo> quit(3);
    const uint32_t times[] = {30, 10, 20};
    for (int i = 0; i < 3; ++i) {
        std::snprintf(quit[size_t(i)].name, sizeof quit[0].name, "Q%d", i);
        quit[size_t(i)].quitTime = times[i];
    }
    // By quit time the list becomes 10, 20, 30, so one entry from begin 1 is the 20. The vector
    // itself is reordered, not a copy of it.
    const auto& page = Leagues().GetQuitSortResult(quit, 1, 1, kLgSortQuitTime, kLgSortAscending);
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0].quitTime, 20u);
    EXPECT_EQ(quit[0].quitTime, 10u) << "the league's own list keeps the new order";
    EXPECT_EQ(quit[2].quitTime, 30u);
}

// Follows one query through two database answers: the first brings the league row and makes the
// league ask for its members, and only the second releases the page to the world.
TEST_F(CLeagueListsTest, MemberQueryOfAWorldLoadsTheLeagueAndAnswersOnceMembersArrive) {
    SCPlayer* ann = Online(1, "u1", "Ann");
    ASSERT_NE(ann, nullptr);
    // Not core only, count 2, begin 0, key 1 (level), ascending, for a league not loaded.
    ASSERT_TRUE(FromWorld("CLeagueMgr:RspSrhMem", uint32_t(1), "Alpha", uint32_t(1), uint32_t(0), int32_t(2),
                          int32_t(0), int32_t(1), int32_t(0)));
    const std::string load = LastContext(cleagueproto::kDbLoadToSrhMem, 30);
    ASSERT_FALSE(load.empty()) << "a load by name carrying the query";
    playertest::SFakeResult row = Answer(load, Row("lg-1", "Alpha"));
    // Emptied so that the next LastContext can only find what this answer queued.
    db.contexts.clear();
    Leagues().ProcessDbRet(&row);
    const std::string query = LastContext(cleagueproto::kDbQueryMem, 69);
    ASSERT_FALSE(query.empty());
    EXPECT_EQ(query[52], 1) << "the member load carries the page";
    EXPECT_EQ(query[67], 1);
    // Throws away what was sent up to here, leaving only messages caused by the members' answer.
    Drain();
    playertest::SFakeResult members = MembersOf(query);
    Leagues().ProcessDbRet(&members);
    std::vector<std::vector<Bytes>> sent = Drain();
    auto isPage = [](const Bytes& m) { return m.size() > 1 && m[0] == 11 && m[1] == 28; };
    auto page = std::find_if(sent[0].begin(), sent[0].end(), isPage);
    ASSERT_NE(page, sent[0].end());
    // A head of 11 bytes and two records of 35: the second record starts at 11 + 35 = 46, and the
    // first one's level lies at 11 + 17 = 28.
    ASSERT_EQ(page->size(), 11u + 2 * 35u);
    EXPECT_EQ((*page)[2], 1) << "for Ann";
    EXPECT_EQ((*page)[8], 4) << "every member counted";
    EXPECT_EQ((*page)[10], 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(page->data() + 11)), "Cy") << "the highest level first";
    EXPECT_EQ((*page)[11 + 17], 40);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(page->data() + 46)), "Ada");
    EXPECT_TRUE(std::none_of(sent[1].begin(), sent[1].end(), isPage)) << "only Ann's world";

    // Loaded now: the core list at once, by name.
    ASSERT_TRUE(FromWorld("CLeagueMgr:RspSrhMem", uint32_t(1), "Alpha", uint32_t(0), uint32_t(0), int32_t(9),
                          int32_t(0), int32_t(-1), int32_t(0)));
    // No database answer is fed in this time, so the page has to come straight from the loaded
    // members.
    sent = Drain();
    auto core = std::find_if(sent[0].begin(), sent[0].end(),
                             [](const Bytes& m) { return m.size() > 1 && m[0] == 11 && m[1] == 29; });
    ASSERT_NE(core, sent[0].end());
    // Three records of 21 bytes follow a head of 7; the fourth member, Ada, is not core.
    ASSERT_EQ(core->size(), 7u + 3 * 21u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(core->data() + 7)), "Bob") << "the leader first";
}

// The world asks for area 2, yet the trip resumed after the load goes to area 0. The two ticket
// checks at the end pin that down: an instance for area 0 and none for area 2.
TEST_F(CLeagueListsTest, TripToALeagueNotLoadedGoesToAreaZeroOnceLoaded) {
    SCPlayer* ann = Online(1, "u1", "Ann");
    ASSERT_NE(ann, nullptr);
    ASSERT_TRUE(FromWorld("CLeagueMgr:RspToLgMap", uint32_t(1), "Alpha", int32_t(2), uint32_t(5)));
    const std::string load = LastContext(cleagueproto::kDbLoadToMap, 14);
    ASSERT_FALSE(load.empty());
    playertest::SFakeResult row = Answer(load, Row("lg-1", "Alpha"));
    Drain();
    Leagues().ProcessDbRet(&row);
    const std::vector<std::vector<Bytes>> sent = Drain();
    bool taken = false;
    for (const Bytes& m : sent[0]) {
        const char* name = nullptr;
        SSCRIPTPAKARG args{};
        // The header is read first, so name is set before a string is built from it.
        if (SReadRPCHeader(m.data(), uint32_t(m.size()), 1, name, args) && std::string(name) == "LeagueMgr:RecvToLgMap")
            taken = true;
    }
    EXPECT_TRUE(taken);
    SCLeagueObj* league = Leagues().FindLeagueByName("Alpha");
    ASSERT_NE(league, nullptr);
    EXPECT_NE(league->GetInstTickets().GetInstanceID(SCLeagueMgr::GetMapTmpIdByLandArea(0)), 0u) << "area 0";
    EXPECT_EQ(league->GetInstTickets().GetInstanceID(SCLeagueMgr::GetMapTmpIdByLandArea(2)), 0u);
}

TEST_F(CLeagueListsTest, QuittingKeepsTheNewestHundredFormerMembers) {
    SCPlayer* ann = Online(1, "u1", "Ann");
    ASSERT_NE(ann, nullptr);
    SCLeagueObj* league = Loaded(ann, "lg-1", Row("lg-1", "Alpha"));
    ASSERT_NE(league, nullptr);
    playertest::SFakeResult quit;
    // Two chars in braces make a two-byte string, the start of the context; the league id and zero
    // padding up to 52 bytes follow.
    quit.context = std::string{char(10), char(9)} + "lg-1";
    quit.context.resize(52, '\0');
    for (int i = 0; i < 100; ++i) {
        std::vector<std::string> cells(9, "0");
        // 37 and 100 share no factor, so each time from 1000 to 1099 occurs once: row 0 gets 1000,
        // row 1 gets 1037 and row 3 gets 1011. Exactly one record is therefore the oldest.
        cells[3] = std::to_string(1000 + (i * 37) % 100);  // 1000..1099 in a mixed order
        cells[4] = "Q" + std::to_string(i);
        quit.rows.push_back(cells);
    }
    Leagues().ProcessDbRet(&quit);
    ASSERT_EQ(league->GetQuitMembers().size(), 100u);
    ann->GetLeague().AttachLeague("lg-1", 4, 1);
    ASSERT_EQ(ann->GetLeague().GetLeagueObj(), league);
    // Cleared so that the search for AddSocietyOpInfo sees only calls made by the quit.
    db.calls.clear();
    // Adds a 101st record, which has to push out the one with time 1000.
    ann->GetLeague().DettachLeague(1, "moving on", 0, "", 0);
    ASSERT_EQ(league->GetQuitMembers().size(), 100u);
    const auto& list = league->GetQuitMembers();
    EXPECT_TRUE(std::none_of(list.begin(), list.end(), [](const SLeagueQuitMemInfo& q) { return q.quitTime == 1000; }))
        << "the oldest went";
    EXPECT_TRUE(std::any_of(list.begin(), list.end(),
                            [](const SLeagueQuitMemInfo& q) { return std::string(q.reason) == "moving on"; }));
    EXPECT_TRUE(std::any_of(db.calls.begin(), db.calls.end(),
                            [](const std::string& c) { return c.rfind("AddSocietyOpInfo(", 0) == 0; }));
    EXPECT_EQ(league->GetCacheMemPosition("Ann"), -1) << "her record left the cache";
}

TEST_F(CLeagueListsTest, HundredthPassClearsAnOfflineMembersOldPeriods) {
    SCPlayer* ann = Online(1, "u1", "Ann");
    ASSERT_NE(ann, nullptr);
    SCLeagueObj* league = Loaded(ann, "lg-1", Row("lg-1", "Alpha"));
    ASSERT_NE(league, nullptr);
    std::string ctx = {char(10), char(8)};
    ctx += "lg-1";
    ctx.resize(69, '\0');
    // Old: offline, last reset 2026-11-20 (last month); New: offline, reset this month.
    playertest::SFakeResult members;
    members.context = ctx;
    for (const char* name : {"New", "Old"}) {
        std::vector<std::string> cells(28, "0");
        cells[0] = name;
        cells[6] = "1700000000";
        // Cells 7 to 21 fill the statistics with 5, so a cleared value stands out as 0.
        for (int c = 7; c <= 21; ++c) cells[size_t(c)] = "5";
        // Both stamps of Old lie in an earlier month and those of New one hour before the rig's
        // now, so only Old is due to lose values.
        cells[22] = cells[23] = std::string(name) == "Old" ? "1795176000" : std::to_string(cleaguetest::kNow - 3600);
        members.rows.push_back(cells);
    }
    Leagues().ProcessDbRet(&members);
    // Stops one pass short of a multiple of 100, whatever count the league starts from; the limit
    // of 200 ends the loop if that point is not reached.
    for (int pass = 0; pass < 200 && (league->GetTickCount() + 1) % 100 != 0; ++pass) Leagues().LeagueCircleHandle();
    EXPECT_EQ(league->GetMembers().at("Old").statistic[0][0], 5) << "not before the 100th pass";
    // This pass brings the count to a multiple of 100, and the clearing has to happen in it.
    Leagues().LeagueCircleHandle();
    ASSERT_EQ(league->GetTickCount() % 100, 0);
    const SLeagueMemInfo& old = league->GetMembers().at("Old");
    // The last index is the period: 0 and 1 are cleared, while 2 keeps its 5.
    EXPECT_EQ(old.statistic[2][0], 0);
    EXPECT_EQ(old.statistic[2][1], 0);
    EXPECT_EQ(old.statistic[2][2], 5) << "all-time values stay";
    EXPECT_EQ(old.monthStamp, cleaguetest::kNow);
    EXPECT_EQ(league->GetMembers().at("New").statistic[2][0], 5) << "a Wednesday keeps this week's values";
}

}  // namespace
