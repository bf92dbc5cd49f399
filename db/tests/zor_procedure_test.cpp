/*
 * Drives procedure channels against a private MySQL database and checks the answers, the codes and
 * the limits of the rings between caller and worker. A test opens a channel with a record size and
 * count, stages a call with Begin, Push and End, queues it with CallProcedure, then takes results
 * that a worker produces later. Results come in the order of the calls, and a context byte given
 * to End comes back with the result to show which call it answers. Counters are read from the
 * service rather than the channel, so pending calls are compared with a count noted before the
 * test's first call.
 */
#include "db/zor_procedure.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "db/zor_dbservice.h"
#include "zor_dbfixture.h"

namespace {

using zortest::CellString;
using zortest::OpenChannel;
using zortest::WaitResult;
using zortest::WaitUntil;

// A private database of test procedures for this process.
class ProcedureTest : public SDbTest {
protected:
    void SetUp() override {
        SDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_db = "zorath_test_" + std::to_string(getpid());
        ASSERT_TRUE(m_admin.Open(""));
        ASSERT_TRUE(m_admin.Exec("CREATE DATABASE IF NOT EXISTS " + m_db + " CHARACTER SET binary"));
        // The procedures below are created without a database name, so they land in whichever
        // database this connection has selected.
        ASSERT_TRUE(m_admin.Exec("USE " + m_db));
        // Each procedure gives one shape of answer: two result sets, no result set, a set without
        // rows, a row of chosen size, a failure after a good select, and a slow call. ZtFailLate
        // sets @result and selects a row before it signals, so both must be discarded for the call
        // to count as failed.
        const char* procs[] = {
            "CREATE PROCEDURE ZtTypes() BEGIN "
            "SELECT 1 AS i, -2 AS n, 4294967295 AS u, 18446744073709551615 AS ull, 'text' AS s, NULL AS z, "
            "'' AS e "
            "UNION ALL SELECT 2, -3, 0, 0, 'more', NULL, ''; SELECT 'second'; SET @result = 42; END",
            "CREATE PROCEDURE ZtNothing() BEGIN SET @result = 7; END",
            "CREATE PROCEDURE ZtNoRows() BEGIN SELECT 1 AS a, 2 AS b FROM DUAL WHERE 1 = 0; SET @result = 3; "
            "END",
            "CREATE PROCEDURE ZtBig(n INT) BEGIN SELECT REPEAT('x', n); SET @result = n; END",
            "CREATE PROCEDURE ZtFailLate() BEGIN SET @result = 0; SELECT 1; "
            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'late failure'; END",
            "CREATE PROCEDURE ZtSleep(s DOUBLE) BEGIN DO SLEEP(s); SET @result = 1; END",
        };
        for (const char* p : procs) ASSERT_TRUE(m_admin.Exec(p));
    }
    void TearDown() override {
        SDbTest::TearDown();
        if (!m_db.empty()) m_admin.Exec("DROP DATABASE IF EXISTS " + m_db);
    }

    // Builds and queues a call without arguments through the channel's builder.
    static bool Call(IProcedure* proc, const char* name, unsigned char context = 0) {
        // The context is the address of this function's own parameter, so the call is staged and
        // queued before returning.
        IProcArgs* args = proc->GetArgsInterface();
        args->Begin(name);
        args->End(&context, 1);
        return proc->CallProcedure();
    }
    static bool CallWith(IProcedure* proc, const char* name, int arg, unsigned char context = 0) {
        IProcArgs* args = proc->GetArgsInterface();
        args->Begin(name);
        // Leaving before End keeps the call unfinished, and CallProcedure does not queue a call
        // that was begun but not ended.
        if (!args->Push(arg)) return false;
        args->End(&context, 1);
        return proc->CallProcedure();
    }

    // The name of the private database, not a connection; empty until SetUp gets past the base
    // class, which tells TearDown whether there is one to drop.
    std::string m_db;
    zortest::SPlainConnection m_admin;
};

TEST_F(ProcedureTest, FirstResultSetTypedCellsAndResultCode) {
    IProcedure* proc = OpenChannel(m_db, 65536, 8);
    ASSERT_NE(proc, nullptr);
    ASSERT_TRUE(Call(proc, "ZtTypes", 9));
    IProcResult* r = WaitResult(proc);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetExeCode(), 0);
    // ZtTypes sets @result after its second select, so the channel has to read past the set it
    // keeps to reach 42.
    EXPECT_EQ(r->GetRetCode(), 42);
    // Two rows of seven cells identify the first set; the second one, 'second', would be one row
    // of one cell.
    ASSERT_EQ(r->GetRowCount(), 2u);
    ASSERT_EQ(r->GetColCount(), 7u);
    int i = 0, n = 0;
    unsigned int u = 0;
    unsigned long long ull = 0;
    r->GetData(1, 0, i);
    r->GetData(0, 1, n);
    r->GetData(0, 2, u);
    r->GetData(0, 3, ull);
    EXPECT_EQ(i, 2);
    EXPECT_EQ(n, -2);
    // The largest 32-bit and 64-bit unsigned values: passing through a signed type of the same
    // width would turn either into -1.
    EXPECT_EQ(u, 4294967295u);
    EXPECT_EQ(ull, 18446744073709551615ull);
    EXPECT_EQ(CellString(r, 0, 4), "text");
    EXPECT_EQ(CellString(r, 1, 4), "more");
    // Starts as a non-empty text, so the zero lengths below come from GetData. NULL and an empty
    // text both give length 0, and the length alone does not tell them apart.
    const char* p = "x";
    EXPECT_EQ(r->GetData(0, 5, p), 0u);  // NULL
    EXPECT_EQ(r->GetData(0, 6, p), 0u);  // empty
    uint32_t length = 0;
    const unsigned char* context = r->GetParam(length);
    ASSERT_EQ(length, 1u);
    EXPECT_EQ(context[0], 9);
}

// All cases share one channel and run one after another, so each also shows that the case before
// it left the connection in order.
TEST_F(ProcedureTest, ExecutionCodes) {
    IProcedure* proc = OpenChannel(m_db, 4096, 8);
    ASSERT_NE(proc, nullptr);
    struct Case {
        const char* name;
        int arg;  // -1: no argument
        // Zero for success, the MySQL server's error number, or one of the channel's own kExe
        // codes. 1644 is the server's number for an unhandled SIGNAL.
        int exeCode;
        int retCode;
        uint32_t rows;
        // Compared only for successful calls. ZtNoRows has 2 columns and no rows because an empty
        // result set still has its columns, while ZtNothing selects nothing and has neither.
        uint32_t cols;
    } cases[] = {
        {"ZtNothing", -1, 0, 7, 0, 0},
        {"ZtNoRows", -1, 0, 3, 0, 2},
        {"ZtNoSuchProcedure", -1, 1305, 0, 0, 0},  // the server's "does not exist"
        {"ZtBig", 100, 0, 100, 1, 1},
        {"ZtBig", 5000, kExeTableFull, 0, 0, 0},  // over the 4096-byte record
        {"ZtFailLate", -1, 1644, 0, 0, 0},        // failed after selecting: not a success
        {"ZtNothing", -1, 0, 7, 0, 0},            // the connection is usable after each
    };
    // Goes up by one per case, so an answer left over from an earlier call would show the wrong
    // context, also when the call failed.
    unsigned char tag = 0;
    for (const Case& c : cases) {
        ++tag;
        ASSERT_TRUE(c.arg < 0 ? Call(proc, c.name, tag) : CallWith(proc, c.name, c.arg, tag)) << c.name;
        IProcResult* r = WaitResult(proc);
        ASSERT_NE(r, nullptr) << c.name;
        EXPECT_EQ(r->GetExeCode(), c.exeCode) << c.name << " " << c.arg;
        EXPECT_EQ(r->GetRetCode(), c.retCode) << c.name << " " << c.arg;
        EXPECT_EQ(r->GetRowCount(), c.rows) << c.name;
        if (c.exeCode == 0) {
            EXPECT_EQ(r->GetColCount(), c.cols) << c.name;
        }
        uint32_t length = 0;
        const unsigned char* context = r->GetParam(length);
        ASSERT_EQ(length, 1u);
        EXPECT_EQ(context[0], tag) << c.name;
    }
}

TEST_F(ProcedureTest, FullResultRingReplacesResultsAndCountsThem) {
    // Record 4096 x 3: the result ring holds 8187 bytes, two 3284-byte results and then only
    // the header-only replacements.
    IProcedure* proc = OpenChannel(m_db, 4096, 3);
    ASSERT_NE(proc, nullptr);
    IDBService* service = SCreateDBService(ZOR_DB_MYSQL);
    // Nothing is taken while these run. Two results use 2 x 3284 = 6568 of the 8187 bytes, and the
    // remaining 1619 cannot hold a third.
    for (unsigned char i = 0; i < 4; ++i) ASSERT_TRUE(CallWith(proc, "ZtBig", 3000, i));
    uint32_t calls = 0, delivered = 0, replaced = 0;
    WaitUntil([&] {
        // Zeroed on each pass, so no count carries over from the poll before.
        calls = delivered = replaced = 0;
        service->GetStatInfo(calls, delivered, replaced);
        return delivered + replaced >= 4u;
    });
    EXPECT_EQ(calls, 4u);
    EXPECT_EQ(delivered, 2u);
    EXPECT_EQ(replaced, 2u);
    int expected[] = {0, 0, kExeRingFull, kExeRingFull};
    for (unsigned char i = 0; i < 4; ++i) {
        // All four answers are already counted as written, so they are taken without waiting.
        // Calls 0 and 1 kept their tables; 2 and 3 found the ring full.
        IProcResult* r = proc->GetResult();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->GetExeCode(), expected[i]);
        uint32_t length = 0;
        EXPECT_EQ(r->GetParam(length)[0], i);
        if (expected[i] == kExeRingFull) {
            EXPECT_EQ(r->GetRowCount(), 0u);
        }
    }
    EXPECT_EQ(proc->GetResult(), nullptr);
}

TEST_F(ProcedureTest, FullResultRingStillAnswersEveryCall) {
    // Twelve calls on the 8187-byte result ring, none taken until the worker has filled it with
    // two results and as many replacements as fit: the replacements of the others wait for
    // room, so every call is answered once, in the order of the calls. Each call is pending
    // until its result is taken.
    IProcedure* proc = OpenChannel(m_db, 4096, 3);
    ASSERT_NE(proc, nullptr);
    IDBService* service = SCreateDBService(ZOR_DB_MYSQL);
    const uint32_t idle = service->GetPendingCalls();
    constexpr unsigned char kCalls = 12;
    for (unsigned char i = 0; i < kCalls; ++i) ASSERT_TRUE(CallWith(proc, "ZtBig", 3000, i));
    uint32_t calls = 0, delivered = 0, replaced = 0;
    WaitUntil([&] {
        calls = delivered = replaced = 0;
        service->GetStatInfo(calls, delivered, replaced);
        // Seven stands for the two full results and five replacements, which shows that the ring
        // filled up before the first result is taken.
        return delivered + replaced >= 7u;
    });
    ASSERT_GE(delivered + replaced, 7u);
    for (unsigned char i = 0; i < kCalls; ++i) {
        IProcResult* r = WaitResult(proc);
        ASSERT_NE(r, nullptr) << int(i);
        // Taking results frees room while the worker goes on, so whether a later call gets its
        // table or a replacement depends on timing. Only the order and the number of answers are
        // fixed.
        EXPECT_TRUE(r->GetExeCode() == 0 || r->GetExeCode() == kExeRingFull) << r->GetExeCode();
        uint32_t length = 0;
        EXPECT_EQ(r->GetParam(length)[0], i);
        // After the first result, i = 0, 12 - 0 - 1 = 11 calls are still pending; after the last,
        // none beyond the idle count.
        EXPECT_EQ(service->GetPendingCalls(), idle + kCalls - i - 1u);
    }
    // A call answered twice would show up here as a thirteenth result.
    EXPECT_EQ(WaitResult(proc, 200), nullptr);
    EXPECT_EQ(service->GetPendingCalls(), idle);
    calls = delivered = replaced = 0;
    service->GetStatInfo(calls, delivered, replaced);
    EXPECT_EQ(delivered + replaced, uint32_t{kCalls});
}

TEST_F(ProcedureTest, FullRequestRingRefusesTheCall) {
    IProcedure* proc = OpenChannel(m_db, 4096, 3);
    ASSERT_NE(proc, nullptr);
    const uint32_t idle = SCreateDBService(ZOR_DB_MYSQL)->GetPendingCalls();
    IProcArgs* args = proc->GetArgsInterface();
    // Keeps the worker busy for one second so that the following requests pile up in the ring. The
    // loop below must meet its refusal within that second, before the worker begins to make room.
    args->Begin("ZtSleep");
    args->Push(1);
    args->End(nullptr, 0);
    ASSERT_TRUE(proc->CallProcedure());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the worker is inside the call
    std::string text(1500, 'a');
    int queued = 0;
    bool refused = false;
    for (int i = 0; i < 10 && !refused; ++i) {
        args->Begin("ZtBig");
        args->Push(text.c_str());
        args->End(nullptr, 0);
        refused = !proc->CallProcedure();
        if (!refused) ++queued;
    }
    EXPECT_TRUE(refused);
    EXPECT_GE(queued, 3);
    EXPECT_LE(queued, 5);
    // A refused call is not pending.
    EXPECT_EQ(SCreateDBService(ZOR_DB_MYSQL)->GetPendingCalls(), idle + 1 + uint32_t(queued));
}

TEST_F(ProcedureTest, KeptCallsRunAgainAsTheyWereQueued) {
    IProcedure* proc = OpenChannel(m_db, 4096, 8);
    ASSERT_NE(proc, nullptr);
    std::vector<unsigned char> keep;
    // The channel writes into this vector from now on, so keeping is switched off before the
    // vector is read, cut or destroyed.
    proc->KeepCalls(&keep);
    ASSERT_TRUE(CallWith(proc, "ZtBig", 5, 11));
    ASSERT_TRUE(CallWith(proc, "ZtBig", 7, 12));
    proc->KeepCalls(nullptr);
    ASSERT_TRUE(CallWith(proc, "ZtBig", 9, 13));  // not kept
    ASSERT_TRUE(proc->CallKept(keep));
    // The two kept calls answer twice each, with their own context and text; the third once.
    const struct {
        // The replayed calls queue up behind the third one, hence 11, 12, 13, 11, 12.
        unsigned char context;
        int32_t ret;
    } answers[] = {{11, 5}, {12, 7}, {13, 9}, {11, 5}, {12, 7}};
    for (const auto& a : answers) {
        IProcResult* r = WaitResult(proc);
        ASSERT_NE(r, nullptr);
        uint32_t length = 0;
        const unsigned char* context = r->GetParam(length);
        ASSERT_EQ(length, 1u);
        EXPECT_EQ(context[0], a.context);
        EXPECT_EQ(r->GetRetCode(), a.ret);
        // ZtBig returns as many characters as its argument says, so the length proves that the
        // argument was replayed and not just the context.
        EXPECT_EQ(CellString(r, 0, 0).size(), size_t(a.ret));
    }
    // A keep that is cut short queues nothing of its broken record.
    keep.resize(keep.size() - 1);
    EXPECT_FALSE(proc->CallKept(keep));
}

TEST_F(ProcedureTest, CallWithoutAStagedCallSendsNothing) {
    IProcedure* proc = OpenChannel(m_db, 4096, 4);
    ASSERT_NE(proc, nullptr);
    IProcArgs* args = proc->GetArgsInterface();
    EXPECT_FALSE(args->Push(1));          // nothing begun
    EXPECT_FALSE(proc->CallProcedure());  // still counted
    args->Begin("ZtNothing");
    // The failed attempt leaves the begun call staged, so the End further down completes this same
    // ZtNothing.
    EXPECT_FALSE(proc->CallProcedure());  // begun, not ended
    std::string huge(3000, 'q');
    // A text is given room for twice its length plus two: 6002 bytes here, against a record of
    // 4096.
    EXPECT_FALSE(args->Push(huge.c_str()));  // 2 x 3000 + 2 over the room
    args->End(nullptr, 0);
    ASSERT_TRUE(proc->CallProcedure());  // the refused push wrote nothing
    IProcResult* r = WaitResult(proc);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetExeCode(), 0);
    EXPECT_EQ(r->GetRetCode(), 7);
    uint32_t calls = 0, delivered = 0, replaced = 0;
    SCreateDBService(ZOR_DB_MYSQL)->GetStatInfo(calls, delivered, replaced);
    // The two refused attempts count as well as the one that ran.
    EXPECT_EQ(calls, 3u);
}

TEST_F(ProcedureTest, ChannelRequestsAreCheckedAndLimited) {
    IDBService* service = SCreateDBService(ZOR_DB_MYSQL);
    auto open = [&](const char* password, uint32_t size, uint32_t count) {
        return service->AllocateProcedure("localhost", zortest::kDbUser, password, m_db.c_str(), 0, size,
                                          count, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
    };
    // The rows sit on both sides of the lower limits: a record size of 527 is refused and 528
    // opens, a count of 2 is refused and 3 opens. A refusal with error 0 did not come from the
    // server; the wrong password gets the server's 1045, access denied.
    struct Case {
        const char* password;
        uint32_t size;
        uint32_t count;
        bool opens;
        uint32_t error;
    } cases[] = {
        {zortest::kDbPassword, 527, 4, false, 0},
        {zortest::kDbPassword, 528, 4, true, 0},
        {zortest::kDbPassword, 1024, 2, false, 0},
        {zortest::kDbPassword, 1024, 3, true, 0},
        {nullptr, 1024, 4, false, 0},
        {"wrong", 1024, 4, false, 1045},
    };
    for (const Case& c : cases) {
        IProcedure* proc = open(c.password, c.size, c.count);
        // Preset to a value no case expects, so GetCnnError has to write its answer even when that
        // is 0.
        uint32_t error = 99;
        service->GetCnnError(error);
        EXPECT_EQ(proc != nullptr, c.opens) << c.size << " " << c.count;
        EXPECT_EQ(error, c.error) << c.size << " " << c.count;
        // A refusal says which channel and server, and the client's words; never the password.
        char text[512];
        service->GetCnnErrorText(text, sizeof text);
        // An opened channel must also clear the text of the refusal before it, as the second case
        // does after the first.
        if (c.opens) {
            EXPECT_STREQ(text, "");
        } else if (c.error != 0) {
            std::string said = text;
            EXPECT_NE(said.find(m_db + "@localhost:0: Access denied"), std::string::npos) << said;
            EXPECT_NE(said.find("(1045)"), std::string::npos) << said;
            EXPECT_EQ(said.find("wrong"), std::string::npos) << said;
        } else {
            EXPECT_NE(std::string(text).find("refused"), std::string::npos) << text;
        }
    }
    // Six slots are taken; refused requests take the rest and then change nothing.
    for (int i = 0; i < 900; ++i) open(nullptr, 1024, 4);
    EXPECT_EQ(open(zortest::kDbPassword, 1024, 4), nullptr);
    uint32_t calls = 0, delivered = 0, replaced = 0;
    service->GetStatInfo(calls, delivered, replaced);  // walks the 800 slots only
    // Close gives the slots back: the request refused just above, with the same arguments, now
    // opens a channel that runs calls. Channels opened before Close are not used after it.
    service->Close();
    IProcedure* again = open(zortest::kDbPassword, 1024, 4);
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(Call(again, "ZtNothing"));
    IProcResult* r = WaitResult(again);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetRetCode(), 7);
}

}  // namespace
