/*
 * Runs the SDB wrapper functions against a real server and checks the whole path of a call: the
 * wrapper's return value, the text sent, the stored rows and the result that comes back. A wrapper
 * only queues its call on the channel set in the test core, so OpenMain or SetDBProcs must come
 * first, and a test waits for the result before it looks at rows. Results are taken either
 * straight from the channel or through the core, which hands them to modules by the first context
 * byte. The procedure statistics are shared by the process, so tests compare differences.
 */
#include "db/zor_dbprocs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include "db/zor_procstat.h"
#include "tests/support/zor_procid.h"
#include "zor_dbfixture.h"

namespace {

using zortest::CellString;
using zortest::OpenChannel;
using zortest::ProcId;
using zortest::WaitResult;

const char* const kGameDb = "zorath";

// Unique per test process, so that parallel tests never share rows.
std::string Tag(const std::string& name) {
    // Tag("sex") in process 4711 gives sex_4711. Two tests of one process that use the same name
    // get the same tag, so names must differ within this program.
    return name + "_" + std::to_string(getpid());
}

class WrapperTest : public SDbTest {
protected:
    void SetUp() override {
        SDbTest::SetUp();
        // A skip in the base SetUp does not end this one, and without a server the connect below
        // would fail the test instead of skipping it.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(m_plain.Open(kGameDb));
    }
    // Opens the test core's main data channel on the game database.
    IProcedure* OpenMain(uint32_t recordSize = 65536, uint32_t recordCount = 8) {
        IProcedure* proc = OpenChannel(kGameDb, recordSize, recordCount);
        // The wrappers take their channel from the core when called with database -1, so the
        // channel is set here before the test makes its first call.
        m_core.SetDBProcs(proc, nullptr);
        return proc;
    }

    zortest::SPlainConnection m_plain;
};

TEST_F(WrapperTest, SendsTheCallTextOfEachArgumentType) {
    zortest::SPlainConnection admin;
    ASSERT_TRUE(admin.Open("", true));
    ASSERT_TRUE(admin.Exec("SET GLOBAL log_output = 'TABLE'; SET GLOBAL general_log = 1"));
    // The log slows every test of the server: it is turned off also when this test fails.
    struct SLogOff {
        // Declared after the connection it refers to, so it is destroyed first and can still send
        // its statement.
        zortest::SPlainConnection& admin;
        ~SLogOff() { admin.Exec("SET GLOBAL general_log = 0"); }
    } logOff{admin};
    // Taken from the server's own clock, with microseconds, so that log entries of earlier runs
    // with the same text are not counted below.
    auto start = admin.Query("SELECT NOW(6)");
    ASSERT_EQ(start.size(), 1u);
    IProcedure* proc = OpenMain();
    ASSERT_NE(proc, nullptr);
    // Bytes above 0x7F are left out here: the server's log shows them in another form (the
    // round trip of every byte value is checked through the role data).
    const unsigned char bin[] = {'a', 0, '\'', '\\', 0x1A, '"', '\n', '\r', 'b'};
    const char text[] = "q'\\\x1a\"z";
    // The calls run while this array is filled, from top to bottom, so all are queued before the
    // first check. The cases tell null from empty: a null string is sent as NULL and an empty one
    // as '', while bytes of length 0 are sent as NULL even with a valid pointer. Integers are sent
    // as quoted text at the limits of their types.
    struct Case {
        int queued;
        std::string sent;
    } cases[] = {
        {SDBWinAuction(12, -3, nullptr, 0, -1), "CALL WinAuction ('12','-3');SELECT @result"},
        {SDBAnalyzeTables(nullptr, 0, -1), "CALL AnalyzeTables ();SELECT @result"},
        {SDBCleanPointRank(static_cast<char>(0xFF), 2147483647, nullptr, 0, -1),
         "CALL CleanPointRank ('-1','2147483647');SELECT @result"},
        {SDBGetBattleRaceWager(nullptr, 255, 0, nullptr, 0, -1),
         "CALL GetBattleRaceWager (NULL,'255','0');SELECT @result"},
        {SDBClearItemCount("", nullptr, 0, -1), "CALL ClearItemCount ('');SELECT @result"},
        {SDBSetGlobal(-2147483647 - 1, SBinary{bin, 0}, nullptr, 0, -1),
         "CALL SetGlobal ('-2147483648',NULL);SELECT @result"},
        {SDBQueryChargeRecord(4294967295u, 0, 18446744073709551615ull, nullptr, 0, -1),
         "CALL QueryChargeRecord ('4294967295','0','18446744073709551615');SELECT @result"},
        {SDBRecoverPoint(0, -9223372036854775807ll - 1, 9223372036854775807ll, nullptr, 0, -1),
         "CALL RecoverPoint ('0','-9223372036854775808','9223372036854775807');SELECT @result"},
        {SDBAddGMCmd(text, SBinary{bin, sizeof bin}, nullptr, 0, -1),
         "CALL AddGMCmd ('q\\'\\\\\\Z\\\"z','a\\0\\'\\\\\\Z\\\"\\n\\rb');SELECT @result"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.queued, 1) << c.sent;
    // One result is taken for each call. Once all have come, the server has run every call, so the
    // log can be searched.
    for (size_t i = 0; i < std::size(cases); ++i) ASSERT_NE(WaitResult(proc), nullptr);
    for (const Case& c : cases) {
        // The cast makes the comparison byte by byte, without regard to a collation. The searching
        // query is logged too, but its text is longer than the one it looks for, so it does not
        // count itself.
        auto rows = admin.Query("SELECT COUNT(*) FROM mysql.general_log WHERE event_time >= '" + start[0][0] +
                                "' AND CAST(argument AS BINARY) = " + admin.Quote(c.sent));
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0][0], "1") << c.sent;
    }
}

// Routes results by context byte 0 and records what it saw on which thread.
struct SRecorder : IWorldLogicModule {
    std::vector<std::string> contexts;
    std::vector<std::string> cells;
    std::vector<int> retCodes;
    std::vector<uint32_t> rowCounts;
    std::thread::id thread;
    // Each result adds one entry to every vector, so the same index in all of them means the same
    // result. The bytes are copied into strings, and the checks do not touch the result object
    // later.
    void ProcessDbRet(IProcResult* result) override {
        uint32_t length = 0;
        // Byte 0 of the context chose this module; the other bytes are the caller's own and must
        // come back unchanged.
        const unsigned char* context = result->GetParam(length);
        contexts.emplace_back(reinterpret_cast<const char*>(context), length);
        // A result without rows has no cell 0, 0, and CellString turns that into an empty string.
        cells.push_back(CellString(result, 0, 0));
        retCodes.push_back(result->GetRetCode());
        rowCounts.push_back(result->GetRowCount());
        thread = std::this_thread::get_id();
    }
};

TEST_F(WrapperTest, RoleDataRoundTripsAndResultsReachTheirModuleOnTheCallingThread) {
    IProcedure* proc = OpenMain();
    ASSERT_NE(proc, nullptr);
    SRecorder first, second;
    // The last argument is the context byte the module answers to: 3 here and 200 for the second
    // one. 200 is above 127, so it also shows that the byte is not read as a negative number.
    m_core.GetModuleMgr().RegModule(&first, kModuleIdNone, kModuleIdNone, kModuleIdNone, 3);
    m_core.GetModuleMgr().RegModule(&second, kModuleIdNone, kModuleIdNone, kModuleIdNone, 200);
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    // The literal is split after the Ctrl-Z because a hex escape takes every hex digit that
    // follows, and the e would become part of it.
    std::string role =
        Tag("r'o\\l\x1a"
            "e\"");
    std::string key = "Key'\\\x1a";
    unsigned char ctxSet[] = {3, 1};
    unsigned char ctxGet[] = {200, 2, 0xAA, 0xBB};
    unsigned char ctxMissing[] = {3, 9};
    unsigned char ctxLast[] = {3, 10};
    // Only the write and the read of the same record depend on order: the channel must finish the
    // first before the second can return the 256 bytes.
    ASSERT_EQ(SDBSetRoleData(role.c_str(), key.data(), SBinary{all.data(), 256}, ctxSet, 2, -1), 1);
    ASSERT_EQ(SDBGetRoleData(role.c_str(), key.data(), ctxGet, 4, -1), 1);
    ASSERT_EQ(SDBGetRoleData(role.c_str(), const_cast<char*>("NoSuchKey"), ctxMissing, 2, -1), 1);
    ASSERT_EQ(SDBInitData(nullptr, 0, -1), 1);  // no context: dropped by the router
    // The channel answers in call order: once the last call's result is routed, the one before
    // it was dropped.
    ASSERT_EQ(SDBGetRoleData(role.c_str(), const_cast<char*>("NoSuchKey"), ctxLast, 2, -1), 1);
    // Four results are awaited for five calls, since the one without a context reaches no module.
    // ProcessDBRet runs on this thread, which is why the recorded thread id must be the test's
    // own.
    ASSERT_TRUE(zortest::WaitFor([&] {
        m_core.ProcessDBRet();
        return first.contexts.size() + second.contexts.size() >= 4;
    }));
    ASSERT_EQ(first.contexts.size(), 3u);
    ASSERT_EQ(second.contexts.size(), 1u);
    EXPECT_EQ(first.contexts[0], std::string("\x03\x01", 2));
    EXPECT_EQ(first.retCodes[0], 0);
    // Every reader of a role record takes a return code of 0 as a failed read. A record that
    // was never saved is no failure: the read answers 1 with no row, an empty record.
    EXPECT_EQ(first.contexts[1], std::string("\x03\x09", 2));
    EXPECT_EQ(first.retCodes[1], 1);
    EXPECT_EQ(first.rowCounts[1], 0u);
    EXPECT_EQ(first.cells[1], "");
    EXPECT_EQ(second.contexts[0], std::string("\xC8\x02\xAA\xBB", 4));
    // All 256 byte values must return in order, including NUL, quotes and bytes that are not valid
    // text.
    EXPECT_EQ(second.cells[0], all);
    EXPECT_EQ(second.retCodes[0], 1);
    EXPECT_EQ(second.rowCounts[0], 1u);
    EXPECT_EQ(first.contexts[2], std::string("\x03\x0A", 2));
    EXPECT_EQ(second.thread, std::this_thread::get_id());
    // An empty channel shows that the result without a context was taken out and dropped, not left
    // waiting.
    EXPECT_EQ(proc->GetResult(), nullptr);

    // The quotes, backslash and Ctrl-Z are stored as plain bytes.
    auto rows = m_plain.Query("SELECT data_name, LENGTH(data) FROM role_data WHERE role_name = " +
                              m_plain.Quote(role));
    ASSERT_EQ(rows.size(), 1u);
    // The name equals the unescaped key, so the escapes served only the statement text and were
    // not stored.
    EXPECT_EQ(rows[0][0], key);
    EXPECT_EQ(rows[0][1], "256");
}

// A script's change of a role's sex reaches the role's base row by its unique id.
TEST_F(WrapperTest, SetRoleSexChangesTheRoleOfThatUniqueId) {
    IProcedure* proc = OpenMain();
    ASSERT_NE(proc, nullptr);
    // The role name and the unique id differ, so a procedure that searched by name would find no
    // row and the test would notice.
    const std::string role = Tag("sex"), uuid = Tag("sexuuid");
    m_plain.Query("INSERT INTO role_base (role_name, account, sex, role_uuid) VALUES (" + m_plain.Quote(role) +
                  ", 'acc', 0, " + m_plain.Quote(uuid) + ")");
    // The execution code is 0 in both rounds because the statement ran; the return code is the
    // procedure's own answer, 0 for a role found and -1 for an unknown id.
    for (const auto& [who, ret] : {std::pair{uuid, 0}, std::pair{Tag("nobody"), -1}}) {
        ASSERT_EQ(SDBSetRoleSex(who.c_str(), 1, nullptr, 0, -1), 1);
        IProcResult* r = WaitResult(proc);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->GetExeCode(), 0);
        EXPECT_EQ(r->GetRetCode(), ret) << who;
    }
    EXPECT_EQ(m_plain.Query("SELECT sex FROM role_base WHERE role_name = " + m_plain.Quote(role))[0][0], "1");
    // The game database is shared with other tests and stays after this one, so the row is removed
    // by hand.
    m_plain.Query("DELETE FROM role_base WHERE role_name = " + m_plain.Quote(role));
}

TEST_F(WrapperTest, RefusedCallsReturnZeroAndOnlyAnOverlongRequestCountsAsFailure) {
    IProcedure* proc = OpenMain(1024, 4);  // the size of a log channel
    ASSERT_NE(proc, nullptr);
    SProcStatistic* stat = SGetProcStatistic();
    const int setRoleData = ProcId("SetRoleData");
    ASSERT_GE(setRoleData, 0);
    // Read before the array below, whose initializers already make the calls.
    uint32_t calls = stat->GetCalls(setRoleData), failures = stat->GetFailures(setRoleData);
    // The room is reckoned for the worst case, where every byte is escaped: 2 x 400 + 2 quotes =
    // 802. The name is refused although none of its letters needs an escape.
    std::string longName(400, 'n');  // 2 x 400 + 2 over the room left
    unsigned char bytes[] = {1, 2, 3};
    struct Case {
        const char* what;
        int result;
        uint32_t failures;
    } cases[] = {
        {"db -2", SDBSetRoleData("a", "b", SBinary{bytes, 3}, nullptr, 0, -2), 0},
        {"no child 0", SDBSetRoleData("a", "b", SBinary{bytes, 3}, nullptr, 0, 0), 0},
        {"null bytes", SDBSetRoleData("a", "b", SBinary{nullptr, 3}, nullptr, 0, -1), 0},
        {"long string", SDBSetRoleData(longName.c_str(), "b", SBinary{bytes, 3}, nullptr, 0, -1), 1},
        {"fits", SDBSetRoleData(Tag("short").c_str(), "b", SBinary{bytes, 3}, nullptr, 0, -1), 1},
    };
    int queued[] = {0, 0, 0, 0, 1};
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].result, queued[i]) << cases[i].what;
    }
    // A refused call is counted as a call too, so all five appear here. A wrong database number or
    // null bytes add no failure; only the name that does not fit does.
    EXPECT_EQ(stat->GetCalls(setRoleData) - calls, std::size(cases));
    EXPECT_EQ(stat->GetFailures(setRoleData) - failures, 1u);
    // Only the last case was queued, so the one result must be its own.
    IProcResult* r = WaitResult(proc);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetExeCode(), 0);
}

// The ring has three places. Each text of 1500 letters still fits a record of 4096 bytes when
// reckoned at double length, so the refusal comes from the full ring and not from the size.
TEST_F(WrapperTest, FullRequestRingMakesTheWrapperFail) {
    IProcedure* proc = OpenMain(4096, 3);
    ASSERT_NE(proc, nullptr);
    SProcStatistic* stat = SGetProcStatistic();
    const int writeLog = ProcId("WriteLog");
    ASSERT_GE(writeLog, 0);
    uint32_t calls = stat->GetCalls(writeLog), failures = stat->GetFailures(writeLog);
    std::string text(1500, 't');
    // Stays -1 until a call is refused and then ends the loop, so exactly one failure is expected.
    // If the call with i = 5 is refused, six calls were made, hence the + 1 below.
    int refusedAt = -1;
    // The worker drains the ring meanwhile, so queue faster than it runs: no waiting here.
    for (int i = 0; i < 2000 && refusedAt < 0; ++i) {
        if (SDBWriteLog(1, "a", nullptr, nullptr, text.c_str(), 5, 6, 7, nullptr, 0, -1) == 0) refusedAt = i;
    }
    ASSERT_GE(refusedAt, 0);
    EXPECT_EQ(stat->GetFailures(writeLog) - failures, 1u);
    EXPECT_EQ(stat->GetCalls(writeLog) - calls, static_cast<uint32_t>(refusedAt + 1));
}

// Every procedure of the list exists in the game database with the arity the wrapper sends.
TEST_F(WrapperTest, DatabaseDefinesEveryProcedureOfTheList) {
    std::map<std::string, size_t> arity;
    const std::vector<zortest::SProcType> procs = zortest::ReadProcList();
    ASSERT_EQ(procs.size(), static_cast<size_t>(kDBProcCount));
    for (size_t id = 0; id < procs.size(); ++id) {
        // The position in the list is the id, so the names must match the program's table entry by
        // entry, not just as a set.
        ASSERT_EQ(procs[id].name, g_ProcType[id]);
        arity[procs[id].name] = procs[id].types.size();
    }
    // A name listed twice would fill only one map entry, so equal sizes prove that the names are
    // unique.
    ASSERT_EQ(arity.size(), static_cast<size_t>(kDBProcCount));
    for (const char* db : {"zorath", "zorath_log"}) {
        // The left join keeps procedures without parameters. Counting the parameter name gives 0
        // for them, where COUNT(*) would give 1.
        const std::string query =
            std::string("SELECT r.ROUTINE_NAME, COUNT(p.PARAMETER_NAME) FROM "
                        "information_schema.ROUTINES r LEFT JOIN information_schema.PARAMETERS p "
                        "ON p.SPECIFIC_SCHEMA = r.ROUTINE_SCHEMA AND p.SPECIFIC_NAME = r.ROUTINE_NAME "
                        "WHERE r.ROUTINE_SCHEMA = '") +
            db + "' AND r.ROUTINE_TYPE = 'PROCEDURE' GROUP BY r.ROUTINE_NAME";
        // The routine catalogue reads as empty while another test drops a database that holds
        // procedures (the catalogue is locked for that moment): ask again for a while.
        std::vector<std::vector<std::string>> rows;
        EXPECT_TRUE(zortest::WaitFor([&] { return !(rows = m_plain.Query(query)).empty(); })) << db;
        // Only the game database has to hold the whole list. The log database may hold a part of
        // it, but each procedure found there must be listed and have the same number of
        // parameters.
        if (std::string(db) == "zorath") {
            EXPECT_EQ(rows.size(), arity.size());
        }
        for (const auto& row : rows) {
            // Checked before the map is indexed, because operator[] would add an unknown name with
            // 0 parameters.
            ASSERT_TRUE(arity.count(row[0])) << row[0];
            EXPECT_EQ(std::to_string(arity[row[0]]), row[1]) << db << "." << row[0];
        }
    }
}

TEST_F(WrapperTest, LogProceduresWriteTheirRows) {
    IProcedure* proc = OpenChannel("zorath_log", 1024, 16);
    ASSERT_NE(proc, nullptr);
    m_core.SetDBProcs(proc, nullptr);
    std::string who = Tag("who");
    // The length 6 is given because the literal starts with a NUL, and a string built without it
    // would be empty.
    std::string sys = who + std::string("\0text", 6);
    unsigned char blob[] = {0, 1, 2};
    // The last number, 4000000000, is above the signed 32-bit range and must not come back
    // negative; the null name must be stored as NULL and not as an empty text.
    ASSERT_EQ(SDBWriteLog(17, who.c_str(), nullptr, "c", "text", -5, 6, 4000000000u, nullptr, 0, -1), 1);
    ASSERT_EQ(SDBWriteLogStat(3, who.c_str(), 1, 2, 3, 4, 5, 6, 7, -8, SBinary{blob, 3}, nullptr, 0, -1), 1);
    ASSERT_EQ(SDBWriteSystemLog(9, SBinary{sys.data(), static_cast<uint32_t>(sys.size())}, nullptr, 0, -1),
              1);
    // The rows are read over another connection, so all three answers must have come before the
    // queries below.
    for (int i = 0; i < 3; ++i) {
        IProcResult* r = WaitResult(proc);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->GetExeCode(), 0);
        EXPECT_EQ(r->GetRetCode(), 0);
    }
    zortest::SPlainConnection log;
    ASSERT_TRUE(log.Open("zorath_log"));
    auto rows = log.Query("SELECT event, object_b, object_c, amount, extra FROM game_log WHERE object_a = " +
                          log.Quote(who));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"17", "<null>", "c", "-5", "4000000000"}));
    rows = log.Query("SELECT big4, HEX(data) FROM stat_log WHERE name = " + log.Quote(who));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"-8", "000102"}));
    // The comparison uses the whole value, so a text cut at its NUL would not be found and the
    // count would be 0.
    rows = log.Query("SELECT COUNT(*) FROM system_log WHERE text = " + log.Quote(sys));
    EXPECT_EQ(rows[0][0], "1");
}

}  // namespace
