// The league procedures read and written by the league manager and object, on a database of this
// test: each value writer sets its columns of one league or member and answers whether that
// league or member exists; a role joins a league by its name under the member limits and moves
// out of a league still being founded; the member count is counted again; house lands are
// taken back from one member or the whole league; former members and history are read newest
// first; the league list search filters, sorts and pages the usable leagues.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zor_dbfixture.h"

namespace {

using zortest::Rows;
using zortest::SProcStep;

// On a database of its own: the search reads every league, and the joins change the member
// counts of whichever league a role leaves.
class SocietyProcsTest : public SOwnDbTest {
protected:
    // The database name is this class's own, unlike the zorath_test_up of the upkeep tests, so
    // neither suite reads or changes the other's rows. The seeds in SetUp have fixed ids such as
    // 'la' and 'ua', and the expected counts start from them, so every test here needs tables
    // without rows left by an earlier one.
    SocietyProcsTest() : SOwnDbTest("zorath_test_so") {}
    void SetUp() override {
        SOwnDbTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so control
        // still comes back here. Without this check the inserts below would run with no database
        // ready and report failures that hide the real reason.
        if (IsSkipped() || HasFatalFailure()) return;
        // Alpha (usable, room for 3), Beta (usable, no limit), Gamma (being founded by f).
        ASSERT_TRUE(m_db.Exec(
            "INSERT INTO society (society_id, name, level, state, leader_name, mem_count, max_mem_count, "
            "prosperity, declaration) VALUES ('la', 'Alpha', 3, 1, 'Ann', 2, 3, 50, 'we build'), "
            "('lb', 'Beta', 5, 1, 'Bob', 1, 0, 20, NULL), ('lg', 'Gamma', 1, 0, 'Fay', 2, 0, 90, NULL)"));
        // The rows agree with the mem_count values above: two for Alpha, one for Beta, two for
        // Gamma. The leaders stand at position 0, Cid and Gus at 4, which matters when a role
        // tries to leave a league being founded. The columns not named here keep their defaults,
        // and the tests expect to read 0 in the counters and stamps.
        ASSERT_TRUE(m_db.Exec(
            "INSERT INTO society_member (society_id, role_id, role_name, position) VALUES "
            "('la', 'ua', 'Ann', 0), ('la', 'uc', 'Cid', 4), ('lb', 'ub', 'Bob', 0), ('lg', 'uf', 'Fay', 0), "
            "('lg', 'ug', 'Gus', 4)"));
        // AddSocietyMem is given only a role id, so the name it stores must come from elsewhere:
        // 'uh' has to become 'Hal'. Hal and Ivy are in no league, which leaves them free to join;
        // an id without a row here, such as 'nobody', is refused.
        ASSERT_TRUE(
            m_db.Exec("INSERT INTO role_base (role_name, account, role_uuid) VALUES ('Ann', 'a', 'ua'), "
                      "('Bob', 'a', 'ub'), ('Cid', 'a', 'uc'), ('Fay', 'a', 'uf'), ('Gus', 'a', 'ug'), "
                      "('Hal', 'a', 'uh'), ('Ivy', 'a', 'ui')"));
    }
};

// The steps run in order on the same rows, so a step's expected rows include what earlier steps
// wrote; moving or removing one can change the rows expected later. Alpha and Beta are read
// together because a writer that missed its league condition would answer correctly and still show
// its value in the other league's row.
TEST_F(SocietyProcsTest, LeagueValueWritersSetTheirColumnsOfThatLeagueOnly) {
    // Each writer's columns, of Alpha and Beta, read after the call.
    const auto of = [](const std::string& columns) {
        // The text goes into the SELECT as it stands, so a caller can pass several columns or an
        // expression such as HEX(bulletin). The sort fixes Alpha as the first expected row and
        // Beta as the second.
        return "SELECT " + columns + " FROM society WHERE society_id IN ('la', 'lb') ORDER BY society_id";
    };
    // The columns stand in the order of the call's arguments, and the five values differ, so two
    // swapped arguments would show: 1 must land in coffers_lv and 5 in college_lv.
    const std::string lv = of("coffers_lv, shop_lv, house_lv, store_lv, college_lv");
    // MySQL by default counts a row updated to the values it already has as not affected, so the
    // repeated SetSocietyBuildLv call shows that the answer 1 means the league exists, not that
    // something changed. Binary columns are read through HEX to keep zero bytes visible: 'news'
    // and a zero byte give 6E65777300. The resource 4000000000 is above the signed 32-bit maximum
    // of 2147483647, so that column must hold more. A limit of -1 is refused with 0 although Alpha
    // exists, and the 40 set just before stays.
    ExpectSteps(
        m_db,
        std::vector<SProcStep>{
            {.call = "SetSocietyBuildLv('la', 1, 2, 3, 4, 5)",
             .result = "1",
             .after = lv,
             .rows = {{"1", "2", "3", "4", "5"}, {"0", "0", "0", "0", "0"}}},
            {.call = "SetSocietyBuildLv('la', 1, 2, 3, 4, 5)",
             .result = "1",
             .after = lv,
             .rows = {{"1", "2", "3", "4", "5"}, {"0", "0", "0", "0", "0"}}},  // no change, but it exists
            {.call = "SetSocietyBuildLv('nope', 9, 9, 9, 9, 9)",
             .result = "0",
             .after = lv,
             .rows = {{"1", "2", "3", "4", "5"}, {"0", "0", "0", "0", "0"}}},
            {.call = "SetSocietyBulletin('la', 'news\\0')",
             .result = "1",
             .after = of("HEX(bulletin)"),
             .rows = {{"6E65777300"}, {"<null>"}}},
            {.call = "SetSocietyDeclaration('lb', 'join us')",
             .result = "1",
             .after = of("declaration"),
             .rows = {{"we build"}, {"join us"}}},
            {.call = "SetSocietyPositionName('la', 'chief\\0\\0deputy')",
             .result = "1",
             .after = of("HEX(position_name)"),
             .rows = {{"63686965660000646570757479"}, {"<null>"}}},
            {.call = "SetSocietyWarLimitData('lb', x'0006')",
             .result = "1",
             .after = of("HEX(war_limit)"),
             .rows = {{"<null>"}, {"0006"}}},
            {.call = "SetSocietyCurBuild('la', 2)",
             .result = "1",
             .after = of("cur_build"),
             .rows = {{"2"}, {"-1"}}},
            {.call = "SetSocietyCurProgress('la', 70)",
             .result = "1",
             .after = of("cur_progress"),
             .rows = {{"70"}, {"0"}}},
            {.call = "SetSocietyResource('lb', 4000000000)",
             .result = "1",
             .after = of("resource"),
             .rows = {{"0"}, {"4000000000"}}},
            {.call = "SetSocietyWarSignMoney('la', 500)",
             .result = "1",
             .after = of("war_sign_money"),
             .rows = {{"500"}, {"0"}}},
            {.call = "SetSocietyState('lb', 2)", .result = "1", .after = of("state"), .rows = {{"1"}, {"2"}}},
            {.call = "SetSocietyState('nope', 1)", .result = "0"},
            {.call = "SetSocietyMaxMemCount('la', 40)",
             .result = "1",
             .after = of("max_mem_count"),
             .rows = {{"40"}, {"0"}}},
            {.call = "SetSocietyMaxMemCount('la', -1)",
             .result = "0",
             .after = of("max_mem_count"),
             .rows = {{"40"}, {"0"}}},
            {.call = "SetSocietyMaxMemCount('nope', 5)", .result = "0"},
            {.call = "SetSocietyResource('nope', 1)", .result = "0"},
            {.call = "SetSocietyCurBuild('nope', 1)", .result = "0"},
        });
}

// Each writer gets a role id, a role name and a league id, and the member must belong to that
// league. Bob is a real member, but of Beta, so calls that name him together with 'la' must answer
// 0 rather than write to his row there.
TEST_F(SocietyProcsTest, MemberValueWritersSetTheirMemberOfThatLeagueOnly) {
    // Nine numbered columns take three writers' values in groups of three: SetSocietyMemStoreGold
    // fills stat6 to stat8, SetSocietyMemStoreIB stat9 to stat11 and SetSocietyMemRaceCnt stat12
    // to stat14. Ann's row is read along with Cid's to show that a writer leaves the other members
    // of the same league alone.
    const std::string stats =
        "SELECT role_id, stat6, stat7, stat8, stat9, stat10, stat11, stat12, stat13, stat14, week_stamp, "
        "month_stamp, pray_cnt, pray_stamp, position FROM society_member WHERE society_id = 'la' "
        "ORDER BY role_id";
    // The writers between the first step and the position change are checked only for their
    // answer; their values are read together once the position is set, so a wrong number there may
    // come from any of them. That position call passes an empty name, which shows the id alone
    // finds Cid. The last step reads Bob's row in Beta: the refused calls in his name carry 9, so
    // one that reached a summed column would make the sum nonzero, and his position must still be
    // 0, not 3.
    ExpectSteps(
        m_db,
        std::vector<SProcStep>{
            {.call = "SetSocietyMemStoreGold('uc', 'Cid', 'la', 1, 2, 3)",
             .result = "1",
             .after = stats,
             .rows = {{"ua", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"},
                      {"uc", "1", "2", "3", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "4"}}},
            {.call = "SetSocietyMemStoreIB('uc', 'Cid', 'la', 4, 5, 6)", .result = "1"},
            {.call = "SetSocietyMemRaceCnt('uc', 'Cid', 'la', 7, 8, 4000000000)", .result = "1"},
            {.call = "SetSocietyMemWeekTimestamp('uc', 'Cid', 'la', 1700000000)", .result = "1"},
            {.call = "SetSocietyMemMonthTimestamp('uc', 'Cid', 'la', 1700000001)", .result = "1"},
            {.call = "SetSocietyMemPrayInfo('uc', 'Cid', 'la', 3, 1700000002)", .result = "1"},
            {.call = "SetSocietyMemPosition('uc', '', 'la', 2, 'Ann', 0)",
             .result = "1",
             .after = stats,
             .rows = {{"ua", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"},
                      {"uc", "1", "2", "3", "4", "5", "6", "7", "8", "4000000000", "1700000000", "1700000001",
                       "3", "1700000002", "2"}}},
            // Without a role id the member is found by name.
            {.call = "SetSocietyMemPosition('', 'Ann', 'la', 1, 'Ann', 0)",
             .result = "1",
             .after = "SELECT role_id, position FROM society_member WHERE society_id = 'la' ORDER BY role_id",
             .rows = {{"ua", "1"}, {"uc", "2"}}},
            // A member of another league, or nobody, is no member of Alpha: nothing changes.
            {.call = "SetSocietyMemPosition('ub', 'Bob', 'la', 3, 'Ann', 0)", .result = "0"},
            {.call = "SetSocietyMemPosition('', 'Bob', 'la', 3, 'Ann', 0)", .result = "0"},
            {.call = "SetSocietyMemStoreGold('ub', 'Bob', 'la', 9, 9, 9)", .result = "0"},
            {.call = "SetSocietyMemStoreIB('nobody', '', 'la', 9, 9, 9)", .result = "0"},
            {.call = "SetSocietyMemRaceCnt('ub', 'Bob', 'la', 9, 9, 9)", .result = "0"},
            {.call = "SetSocietyMemWeekTimestamp('ub', 'Bob', 'la', 9)", .result = "0"},
            {.call = "SetSocietyMemMonthTimestamp('ub', 'Bob', 'la', 9)", .result = "0"},
            {.call = "SetSocietyMemPrayInfo('ub', 'Bob', 'la', 9, 9)",
             .result = "0",
             .after =
                 "SELECT role_id, stat6 + stat9 + stat12 + week_stamp + month_stamp + pray_cnt, position "
                 "FROM society_member WHERE society_id = 'lb'",
             .rows = {{"ub", "0", "0"}}},
        });
}

// The result tells the outcomes apart: 1 joined, 0 no league of that name, 2 no such role, 4
// already bound to a league, 5 league full. On success the answer row holds the league joined and
// the league left, the second empty when the role had none.
TEST_F(SocietyProcsTest, ARoleJoinsByLeagueNameUnderTheMemberLimits) {
    // The stored mem_count stands beside the ids of the actual member rows, so a join that adds a
    // row but forgets the count, or the reverse, shows up. The left join would keep a league in
    // the list even with no members, and the sorted GROUP_CONCAT makes the text independent of the
    // order in which rows are read.
    const std::string members =
        "SELECT s.society_id, s.mem_count, GROUP_CONCAT(m.role_id ORDER BY m.role_id) FROM society s "
        "LEFT JOIN society_member m ON m.society_id = s.society_id GROUP BY s.society_id "
        "ORDER BY s.society_id";
    // Hal takes Alpha from 2 members to its limit of 3, so Ivy gets 5. Hal's second try meets a
    // full league he already belongs to and expects 4, so membership has to be tested before room.
    // Beta's limit of 0 means no limit, and Gus can join it: Beta goes from 1 to 2 and Gamma from
    // 2 to 1, so both counts must change in one call. Fay, who leads Gamma, is refused where Gus
    // is let go. For UpdateSocietyCurrMem the count is first set to a wrong 7, and 3 must come
    // from the member rows.
    ExpectSteps(
        m_db,
        std::vector<SProcStep>{
            {.call = "AddSocietyMem('uh', 'Alpha', 4, 10, 20, 2, 1700000000)",
             .answer = {{"la", ""}},
             .result = "1",
             .after = "SELECT role_name, position, cur_contribute, total_contribute, join_time, pray_cnt, "
                      "pray_stamp FROM society_member WHERE role_id = 'uh'",
             .rows = {{"Hal", "4", "10", "20", "1700000000", "2", "1700000000"}}},
            {.call = "AddSocietyMem('ui', 'Alpha', 4, 0, 0, 0, 1)",
             .result = "5",
             .after = members,
             .rows = {{"la", "3", "ua,uc,uh"}, {"lb", "1", "ub"}, {"lg", "2", "uf,ug"}}},  // full at 3
            {.call = "AddSocietyMem('ui', 'Nowhere', 4, 0, 0, 0, 1)", .result = "0"},
            {.call = "AddSocietyMem('nobody', 'Beta', 4, 0, 0, 0, 1)", .result = "2"},
            {.call = "AddSocietyMem('uc', 'Beta', 4, 0, 0, 0, 1)", .result = "4"},   // in a usable league
            {.call = "AddSocietyMem('uh', 'Alpha', 4, 0, 0, 0, 1)", .result = "4"},  // there already
            {.call = "AddSocietyMem('uf', 'Beta', 4, 0, 0, 0, 1)", .result = "4"},   // the founder of Gamma
            // A member of a league still being founded leaves it for the new one.
            {.call = "AddSocietyMem('ug', 'Beta', 4, 0, 0, 0, 1)",
             .answer = {{"lb", "lg"}},
             .result = "1",
             .after = members,
             .rows = {{"la", "3", "ua,uc,uh"}, {"lb", "2", "ub,ug"}, {"lg", "1", "uf"}}},
            {.before = "UPDATE society SET mem_count = 7 WHERE society_id = 'la'",
             .call = "UpdateSocietyCurrMem('la')",
             .answer = {{"3"}},
             .result = "1",
             .after = members,
             .rows = {{"la", "3", "ua,uc,uh"}, {"lb", "2", "ub,ug"}, {"lg", "1", "uf"}}},
            {.call = "UpdateSocietyCurrMem('nope')", .result = "0"},
        });
}

// RecoverLand works on one member, found by id or by name, and answers 2 for someone outside the
// league and 3 for a member without land. TakebackLand works on a league, with an empty owner
// meaning all of its members, and answers how many lands it took. Both must delete the
// society_land row and clear the member's land_id and land_area, or the two tables would disagree.
TEST_F(SocietyProcsTest, HouseLandsAreTakenBackFromOneMemberOrTheLeague) {
    // Both statements go in one Exec, so the connection must accept several at once. The update
    // has no condition and gives every member the same 5 and 1, whatever land they own, so each
    // expected 0 later is a value the procedures cleared. Cid's land lies in area 2, the number
    // RecoverLand answers, although his member row says 1.
    ASSERT_TRUE(m_db.Exec(
        "INSERT INTO society_land (society_id, area, land_id, owner_id) VALUES ('la', 1, 7, 'ua'), "
        "('la', 2, 3, 'uc'), ('lb', 0, 1, 'ub'); UPDATE society_member SET land_id = 5, land_area = 1"));
    // COUNT over owner_id skips the NULL that the left join gives a member without land, so such a
    // member shows 0; COUNT(*) would show 1. Beta is included to prove that Bob's land survives
    // every call made for Alpha.
    const std::string state =
        "SELECT m.role_id, m.land_id, m.land_area, COUNT(l.owner_id) FROM society_member m "
        "LEFT JOIN society_land l ON l.owner_id = m.role_id WHERE m.society_id IN ('la', 'lb') "
        "GROUP BY m.role_id ORDER BY m.role_id";
    // Bob owns land, but in Beta, so TakebackLand('la', 'ub') succeeds with 0 lands taken: only an
    // unknown league gives result 0. Cid's land is inserted again before each later step because
    // the step before removed it; those inserts name no columns and depend on the table's column
    // order. In the last step his member row is already cleared, yet the answer is 2, so the count
    // follows the society_land rows.
    ExpectSteps(
        m_db,
        std::vector<SProcStep>{
            {.call = "RecoverLand('', 'Cid', 'la')",
             .answer = {{"1", "2", "uc"}},
             .result = "1",
             .after = state,
             .rows = {{"ua", "5", "1", "1"}, {"ub", "5", "1", "1"}, {"uc", "0", "0", "0"}}},
            {.call = "RecoverLand('uc', 'Cid', 'la')", .result = "3"},  // holds none now
            {.call = "RecoverLand('ub', 'Bob', 'la')", .result = "2"},  // not of this league
            {.call = "RecoverLand('', 'Nobody', 'la')", .result = "2"},
            {.call = "TakebackLand('nope', '')", .result = "0"},
            {.call = "TakebackLand('la', 'ub')",
             .answer = {{"0"}},
             .result = "1",
             .after = state,
             .rows = {{"ua", "5", "1", "1"}, {"ub", "5", "1", "1"}, {"uc", "0", "0", "0"}}},
            {.before =
                 "INSERT INTO society_land VALUES ('la', 2, 3, 'uc'); UPDATE society_member SET land_id = 3 "
                 "WHERE role_id = 'uc'",
             .call = "TakebackLand('la', 'uc')",
             .answer = {{"1"}},
             .result = "1",
             .after = state,
             .rows = {{"ua", "5", "1", "1"}, {"ub", "5", "1", "1"}, {"uc", "0", "0", "0"}}},
            {.before = "INSERT INTO society_land VALUES ('la', 2, 3, 'uc')",
             .call = "TakebackLand('la', '')",
             .answer = {{"2"}},
             .result = "1",
             .after = state,
             .rows = {{"ua", "0", "0", "0"}, {"ub", "5", "1", "1"}, {"uc", "0", "0", "0"}}},
        });
}

// The second argument of QuerySocietyOpInfo picks the source, 0 for former members and 1 for
// history, and the third limits the number of rows.
TEST_F(SocietyProcsTest, FormerMembersAndHistoryAreReadNewestFirst) {
    // The rows are inserted out of time order on purpose: their ids run 1, 2, 3 while the times
    // run 100, 300, 200. Sorting by id could therefore not give the expected 2, 3, 1. The row of
    // Beta has the latest time of all and would come first if the league were not filtered.
    ASSERT_TRUE(
        m_db.Exec("INSERT INTO society_quit_member (society_id, role_name, level, profession, quit_time, "
                  "reason) VALUES ('la', 'Old', 30, 2, 100, 'left'), ('la', 'New', 31, 3, 300, 'kicked'), "
                  "('la', 'Mid', 32, 1, 200, ''), ('lb', 'Else', 1, 1, 999, '')"));
    ASSERT_TRUE(m_db.Exec(
        "INSERT INTO society_course (society_id, kind, at_time, data) VALUES ('la', 5, 10, 'founded'), "
        "('la', 6, 20, 'grew'), ('lb', 5, 30, 'other')"));
    // Both sources answer the same nine columns, with an empty text or 0 where a source has no
    // value: a history row has no name, level or profession, and a former member has 0 where
    // history gives its kind. A limit of 1 returns the row of time 300, so the sort has to come
    // before the cut. An unknown league is no error here: it gives no rows and still result 1.
    ExpectSteps(m_db, std::vector<SProcStep>{
                          {.call = "QuerySocietyOpInfo('la', 0, 100)",
                           .answer = {{"2", "la", "0", "300", "New", "31", "3", "0", "kicked"},
                                      {"3", "la", "0", "200", "Mid", "32", "1", "0", ""},
                                      {"1", "la", "0", "100", "Old", "30", "2", "0", "left"}},
                           .result = "1"},
                          {.call = "QuerySocietyOpInfo('la', 0, 1)",
                           .answer = {{"2", "la", "0", "300", "New", "31", "3", "0", "kicked"}},
                           .result = "1"},
                          {.call = "QuerySocietyOpInfo('la', 1, 100)",
                           .answer = {{"2", "la", "1", "20", "", "0", "0", "6", "grew"},
                                      {"1", "la", "1", "10", "", "0", "0", "5", "founded"}},
                           .result = "1"},
                          {.call = "QuerySocietyOpInfo('nope', 1, 100)", .result = "1"},
                      });
}

// The result is the number of leagues that match the filters, not of the rows returned, so a
// caller can work out the pages. With room for two rows it is still 4, and past the last page it
// is 4 with no rows at all.
TEST_F(SocietyProcsTest, TheListSearchFiltersSortsAndPagesUsableLeagues) {
    // The new leagues make the sort orders differ: by name Alpha comes first, by level Alpine with
    // 2, by falling prosperity Alpine with 70 and then Alpha with 50. Alpine and its leader Annet
    // also share their first letters with Alpha and Ann, so a filter that matched only whole names
    // would miss a row.
    ASSERT_TRUE(m_db.Exec(
        "INSERT INTO society (society_id, name, level, state, leader_name, mem_count, prosperity) VALUES "
        "('ld', 'Delta', 4, 1, 'Dan', 9, 10), ('le', 'Alpine', 2, 1, 'Annet', 4, 70)"));
    // A league's row: name, leader, level, state, members, declaration, prosperity.
    const std::vector<std::string> alpha = {"Alpha", "Ann", "3", "1", "2", "we build", "50"},
                                   alpine = {"Alpine", "Annet", "2", "1", "4", "", "70"},
                                   beta = {"Beta", "Bob", "5", "1", "1", "", "20"},
                                   delta = {"Delta", "Dan", "4", "1", "9", "", "10"};
    // The fifth argument chooses the sort and a negative one reverses it: 0 is by name and -1 by
    // name backwards, 1 by rising level, -4 by falling prosperity. Zeros as the third and fourth
    // arguments leave the level open, while 3 and 4 keep Alpha and Delta, so both bounds are
    // inclusive. A missing declaration comes back as an empty text, not as NULL. Asking for Gamma
    // by its exact name still finds nothing.
    ExpectSteps(
        m_db,
        std::vector<SProcStep>{
            // Gamma, being founded, is never listed.
            {.call = "SearchSociety('', '', 0, 0, 0, 6, 0, 0, 0)",
             .answer = {alpha, alpine, beta, delta},
             .result = "4"},
            {.call = "SearchSociety('', '', 0, 0, -1, 6, 0, 0, 0)",
             .answer = {delta, beta, alpine, alpha},
             .result = "4"},
            {.call = "SearchSociety('', '', 0, 0, 1, 6, 0, 0, 0)",
             .answer = {alpine, alpha, delta, beta},
             .result = "4"},
            {.call = "SearchSociety('', '', 0, 0, -4, 6, 0, 0, 0)",
             .answer = {alpine, alpha, beta, delta},
             .result = "4"},
            {.call = "SearchSociety('', '', 0, 0, 2, 2, 1, 0, 0)", .answer = {alpha, alpine}, .result = "4"},
            {.call = "SearchSociety('Alp', '', 0, 0, 0, 6, 0, 0, 0)",
             .answer = {alpha, alpine},
             .result = "2"},
            {.call = "SearchSociety('', 'Ann', 0, 0, 0, 6, 0, 0, 0)",
             .answer = {alpha, alpine},
             .result = "2"},
            {.call = "SearchSociety('', '', 3, 4, 0, 6, 0, 0, 0)", .answer = {alpha, delta}, .result = "2"},
            {.call = "SearchSociety('Gamma', '', 0, 0, 0, 6, 0, 0, 0)", .result = "0"},
            {.call = "SearchSociety('', '', 0, 0, 0, 6, 9, 0, 0)", .result = "4"},  // past the last page
        });
}

}  // namespace
