/*
 * Drives the server's loggers and timing statistics on test cores and compares what comes out with
 * exact rows, packets or text. A scope object makes one core current for the thread, so that
 * SGetLoger and the global statistics calls reach that core. Log records are followed down three
 * routes: through a database channel into real MySQL rows, as a script call sent to the center,
 * and into a text file. The statistics tests need no database server: they read the printed blocks
 * directly or through a recording procedure double.
 */
#include "server/zor_runnerloger.h"

#include <gtest/gtest.h>
#include <mysql.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "runtime/zor_regexp.h"
#include "runtime/zor_time.h"
#include "script/zor_scriptvalpacker.h"
#include "tests/support/zor_recordingproc.h"
#include "server/zor_scriptrpc.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testcore.h"
#include "tests/support/zor_testdb.h"
#include "tests/support/zor_testfile.h"

namespace {

using namespace std::string_literals;

// Rows of a query on the private server's log database, cells as byte strings.
std::vector<std::vector<std::string>> Query(const std::string& socket, const std::string& sql) {
    std::vector<std::vector<std::string>> rows;
    MYSQL* m = mysql_init(nullptr);
    // A failed connection and a failed query share this branch, so the handle is closed on both
    // paths and the caller gets no rows besides the recorded failure.
    if (mysql_real_connect(m, "localhost", "zorath", "zorath", "zorath_log", 0, socket.c_str(), 0) ==
            nullptr ||
        mysql_real_query(m, sql.data(), sql.size()) != 0) {
        ADD_FAILURE() << mysql_error(m);
        mysql_close(m);
        return rows;
    }
    // The result is null for a statement that yields no result set; rows then stays empty.
    if (MYSQL_RES* res = mysql_store_result(m)) {
        while (MYSQL_ROW row = mysql_fetch_row(res)) {
            unsigned long* len = mysql_fetch_lengths(res);
            std::vector<std::string> cells;
            for (unsigned c = 0; c < mysql_num_fields(res); ++c) {
                // The length comes from the client library because a cell may hold NUL bytes, as
                // the system_log texts below do. A database NULL becomes "<null>", which keeps it
                // distinct from an empty string.
                cells.push_back(row[c] != nullptr ? std::string(row[c], len[c]) : "<null>");
            }
            rows.push_back(cells);
        }
        mysql_free_result(res);
    }
    mysql_close(m);
    return rows;
}

// CommonLog (also through SCommonLog, which takes ids as texts), SysDbgLog into the database and
// what the core's scripts print become rows of the log database, through the core's log channel.
TEST(RunnerLoger, RecordsReachTheLogDatabase) {
    if (!zortest::UseDb()) GTEST_SKIP() << zortest::kNoDb;
    const std::string socket = zortest::DbSocket();
    IDBService* service = SCreateDBService(ZOR_DB_MYSQL);
    IProcedure* log = service->AllocateProcedure("localhost", "zorath", "zorath", "zorath_log", 0, 1024, 128,
                                                 0, nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(log, nullptr);
    zortest::STestWorldCore core;
    core.SetDBProcs(nullptr, log);
    zortest::SOnCore on(&core);
    ILogicLoger* loger = SGetLoger();
    ASSERT_EQ(loger, &core.GetLoger());

    // Process id and milliseconds mark this run's rows, so that the queries below do not pick up
    // rows left in the tables by earlier runs.
    char tagText[64];
    snprintf(tagText, sizeof tagText, "t%d_%u", static_cast<int>(getpid()), SGetMilliSecondes());
    std::string tag = tagText;
    SUUID a, c;
    ASSERT_EQ(SUUID::Generate(a), 1);
    ASSERT_EQ(SUUID::Generate(c), 1);
    SLUUID idA(a), idC(c);
    // The quote has to arrive in the table unchanged, which fails if the text is put into the
    // statement unescaped.
    std::string text = tag + " it's";
    // The values go past 32-bit limits on purpose: the amount needs 64 bits, and 4000000000 fits
    // only an unsigned 32-bit integer.
    EXPECT_EQ(loger->CommonLog(31, &idA, nullptr, &idC, -1234567890123ll, 7, text.c_str(), 4000000000u, -1),
              1);
    // Longer than the column's share of an id: of these 60 characters the row is expected to keep
    // the first 49.
    const std::string longId(60, 'x');
    SCommonLog(32, nullptr, idA.c_str(), longId.c_str(), 5, -6, (tag + " texts").c_str(), 9, -1);
    loger->SysDbgLog((tag + " sys").c_str(), kSysLogSkill, kSysLevelInfo, kSysLogToDb);
    core.GetScriptPrinter().Print((tag + " printed").c_str());
    EXPECT_EQ(core.GetLoger().WriteSystemLog(13, "", nullptr, 0, 0), 1);
    int results = 0;
    // The channel delivers results later, so the tables may be read only after all five records
    // are answered: two CommonLog rows, the debug line, the printed line and the direct
    // WriteSystemLog. The deadline of 15 seconds keeps a lost record from hanging the test.
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
         results < 5 && std::chrono::steady_clock::now() < end;) {
        if (IProcResult* r = log->GetResult()) {
            EXPECT_EQ(r->GetExeCode(), 0);
            ++results;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ASSERT_EQ(results, 5);
    auto game = Query(socket,
                      "SELECT event, object_a, object_b, object_c, text, amount, value, extra FROM game_log "
                      "WHERE text LIKE '" +
                          tag + "%' ORDER BY event");
    ASSERT_EQ(game.size(), 2u);
    EXPECT_EQ(game[0], (std::vector<std::string>{"31", idA.c_str(), "<null>", idC.c_str(), text,
                                                 "-1234567890123", "7", "4000000000"}));
    EXPECT_EQ(game[1], (std::vector<std::string>{"32", "<null>", idA.c_str(), longId.substr(0, 49),
                                                 tag + " texts", "5", "-6", "9"}));
    // The row of event 13 has no text and so cannot carry the tag. Sorting by falling id and
    // taking three rows picks this run's, newest first, which is the reverse of the order they
    // were written in.
    auto sys = Query(socket, "SELECT event, text FROM system_log WHERE text LIKE '" + tag +
                                 "%' OR (event = 13 AND text IS NULL) ORDER BY id DESC LIMIT 3");
    ASSERT_EQ(sys.size(), 3u);
    EXPECT_EQ(sys[0], (std::vector<std::string>{"13", "<null>"}));
    // System log texts are stored with their terminating NUL, unlike the game_log texts above; the
    // s suffix keeps that byte in the expected string.
    EXPECT_EQ(sys[1], (std::vector<std::string>{"15", tag + " printed\0"s}));
    EXPECT_EQ(sys[2], (std::vector<std::string>{"12", tag + " sys\0"s}));
    EXPECT_EQ(loger->CommonLog(31, nullptr, nullptr, nullptr, 0, 0, "x", 0, 0), 0);  // no child server 0
    // Takes the channel away from the core before the service closes, since the core lives on
    // until the end of the test.
    core.SetDBProcs(nullptr, nullptr);
    EXPECT_EQ(loger->CommonLog(31, nullptr, nullptr, nullptr, 0, 0, "x", 0, -1), 0);  // no log channel
    service->Close();
}

// A world sends its debug lines to the center as "GM:SendLog"; the center writes them to
// "./svrrunnig.log", as does any logger used off the runner threads.
TEST(RunnerLoger, DebugLinesGoToTheCenterOrToTheRunningLog) {
    // The running log has a relative path, so the test works inside a temporary directory and
    // starts without such a file.
    zortest::STempDir dir(zortest::STempDir::kEnter);
    zortest::STestWorldCore world;
    ASSERT_TRUE(world.UseCompressorAndScript("World1"));
    world.GetCommunication().GetCache().Init(0, kWorldToCenter);
    zortest::STestRunnerMgr mgr;
    {
        zortest::SOnCore on(&world, &mgr);
        EXPECT_EQ(world.GetLoger().Init(), 1);
        SGetLoger()->SysDbgLog("to the center", kSysLogItem, kSysLevelWarning, kSysLogNoDb);
        // The line waits in the communication cache until this flush hands it to the runner
        // manager double.
        ASSERT_TRUE(world.GetCommunication().FlushMsgToCenter());
    }
    EXPECT_FALSE(std::filesystem::exists(kRunningLogPath));
    ASSERT_EQ(mgr.sent.size(), 1u);
    uint8_t want[128];
    int32_t n = SW2CRPCPackHeader("GM:SendLog", want, sizeof want);
    SScriptValPacker packer(want + n, static_cast<int>(sizeof want) - n);
    packer.PushVal(5);
    packer.PushVal("to the center");
    packer.PushVal(2);
    std::string record(reinterpret_cast<char*>(want), static_cast<size_t>(n + packer.GetPackedSize()));
    uint16_t len = static_cast<uint16_t>(record.size());
    // The packet is two zero bytes, a two-byte length in host byte order, then the record; the
    // length counts the record alone.
    EXPECT_EQ(mgr.sent[0].second, "\0\0"s + std::string(reinterpret_cast<char*>(&len), 2) + record);

    zortest::STestCenterCore center(1);
    {
        zortest::SOnCore on(&center, &mgr);
        EXPECT_EQ(center.GetLoger().Init(), 1);
        SGetLoger()->SysDbgLog("center line", kSysLogStat, kSysLevelVerbose, kSysLogNoDb);
    }
    center.GetLoger().SysDbgLog("main thread line", kSysLogServer, kSysLevelImportant,
                                kSysLogToDb);  // no core: the text log, whatever toDb says
    std::string text = zortest::ReadFile(kRunningLogPath);
    const char* lines =
        R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d -> center line\n\d{4}-\d\d-\d\d \d\d:\d\d:\d\d -> main thread line\n)";
    EXPECT_TRUE(SRegexpMatch(lines, text.c_str())) << text;
    center.GetLoger().Unit();
    world.GetLoger().SysDbgLog("lost", kSysLogServer, kSysLevelInfo, kSysLogNoDb);  // a world has no text log
}

TEST(EfStat, ContributionsFoldsAndThePrintedBlock) {
    zortest::STestCenterCore center(1);
    zortest::SOnCore on(&center);
    SEfStatMgr& stat = center.GetEFStatMgr();
    stat.Init();
    // Neither 128 nor -1 is a usable item number; both calls must pass without leaving an item in
    // the block printed below.
    stat.Contribute(128, 5);
    stat.Contribute(-1, 5);
    stat.Contribute(3, 7);
    stat.Contribute(3, 7);
    EXPECT_EQ(stat.GetCurrent(3).count, 2);
    EXPECT_EQ(stat.GetCurrent(3).total, 14);
    EXPECT_EQ(stat.GetCurrent(3).max, 7);
    SChgGlobalEFStatMod(1);
    { SEfStatContributer timer(6); }
    EXPECT_EQ(stat.GetCurrent(6).count, 1);
    stat.Contribute(3, 2500);
    stat.Contribute(0, 1);  // a total of 1 is not printed
    // Item 3 now holds 7 + 7 + 2500 = 2514 us in three runs within one frame, hence the 2.514 ms
    // total, 2.5 ms maximum and 3 runs per frame expected below.
    stat.EndFrame();
    EXPECT_EQ(stat.GetCurrent(3).count, 0);  // the fold clears the current records
    SStrOutput text;
    text << "Center "
         << " EffecientStat:"
         << "\n";
    stat.Output(text, -1, 8);
    EXPECT_EQ(text.GetText(),
              "Center  EffecientStat:\nBeginEFState:----------------------------------\n"
              "Staticstic Item:world_logicbreathe ----------------- \n"
              "TotalPerframe:2.514000ms \nMaxElapsed Perframe:2.500000ms \nRunTimePerFrame: 3.000000\n"
              "--------------------------\nEndEFState:----------------------------------\n\n");
    SStrOutput again;
    stat.Output(again, -1, 8);  // the peaks were cleared by the print
    EXPECT_EQ(
        again.GetText(),
        "BeginEFState:----------------------------------\nEndEFState:----------------------------------\n\n");
    stat.Contribute(4, 50);
    stat.Statstic();
    SStrOutput quiet;
    // Both calls append to the same text, so equality with the empty block shows two things: mode
    // 0 wrote nothing, and it still cleared item 4's peak before the second call.
    stat.Output(quiet, 0, 8);  // mode 0: nothing printed, peaks cleared
    stat.Output(quiet, -1, 8);
    EXPECT_EQ(quiet.GetText(), again.GetText());
    SChgGlobalEFStatMod(0);
    SStrOutput off;
    stat.Output(off, -1, 8);
    EXPECT_EQ(off.GetText(), "");
}

// A clock set by hand, handed to the sample helper as a function, lets the test stand exactly on a
// period's edge without sleeping.
uint32_t g_sampleNow = 0;
uint32_t SampleClock() {
    return g_sampleNow;
}

TEST(EfStat, SamplesKeepTheLargestAndPrintOncePerPeriod) {
    zortest::STestWorldCore world;
    zortest::SRecordingProc log;
    world.SetDBProcs(nullptr, &log);
    zortest::SOnCore on(&world);
    SEfSampleHelper samples(SampleClock);
    samples.Init(10, 5000);
    // The first three pushes are just out of range and must be ignored; the indices run from 0 to
    // 255 and from 0 to 19, and the pair 255, 19 further down is the last valid one.
    samples.PushData(256, 0, 9);
    samples.PushData(0, 20, 9);
    samples.PushData(-1, 0, 9);
    samples.PushData(1, 2, 5);
    samples.PushData(1, 2, 3);
    EXPECT_EQ(samples.GetSample(1, 2), 5);
    samples.PushData(1, 2, 12);
    samples.PushData(7, 0, 30);
    samples.PushData(255, 19, 9);
    g_sampleNow = 4999;
    samples.OutputData("ProcessDbRet", 10);  // within the first period: nothing
    EXPECT_TRUE(log.calls.empty());
    g_sampleNow = 5000;
    samples.OutputData("ProcessDbRet", 10);
    // With a threshold of 10, the samples 30 and 12 are printed and the 9 is left out. The 30
    // comes first although the other pair was pushed earlier.
    EXPECT_EQ(log.calls,
              std::vector<std::string>{"WriteSystemLog(17,'ProcessDbRet Data 7-0-30 Data 1-2-12\n\0')"s});
    EXPECT_EQ(samples.GetSample(255, 19), 0);  // below the threshold, but taken out too
    samples.PushData(3, 3, 50);
    // The print at 5000 started a new period, so 9999 is one tick too early, with or without a
    // name.
    g_sampleNow = 9999;
    samples.OutputData("ProcessDbRet", 10);
    samples.OutputData(nullptr, 10);
    EXPECT_EQ(log.calls.size(), 1u);
    EXPECT_EQ(samples.GetSample(3, 3), 50);  // kept for the next print
}

}  // namespace
