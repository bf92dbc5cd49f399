// The save pass of the world statistics: the records it writes, its budgets, its schedule and
// its shut-down, with a recording log channel on a world core of the test thread.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "db/log/zor_worldstatisticmgr.h"
#include "tests/support/zor_recordingproc.h"
#include "server/zor_servercore.h"
#include "tests/support/zor_testcore.h"

namespace {

using namespace std::string_literals;

// A recording channel whose request ring can be made full.
class SRefusingProc : public zortest::SRecordingProc {
public:
    bool CallProcedure() override { return !full && SRecordingProc::CallProcedure(); }
    bool full = false;
};

class WorldStatisticSave : public ::testing::Test {
protected:
    void SetUp() override {
        m_SavedTime = g_SysTime.load();
        g_SysTime = 100000;
        m_Core.SetDBProcs(nullptr, &m_Log);
    }
    void TearDown() override { g_SysTime = m_SavedTime; }

    // Steps until the pass is over; the number of steps.
    int FinishPass() {
        int steps = 0;
        while (m->GetSaveCursor() != 0 && steps < 1000) {
            m->ProcessCurSave();
            ++steps;
        }
        return steps;
    }
    std::vector<std::string> Take() {
        std::vector<std::string> calls;
        calls.swap(m_Log.calls);
        return calls;
    }

    uint32_t m_SavedTime = 0;
    SRefusingProc m_Log;
    zortest::STestWorldCore m_Core;
    zortest::SOnCore m_On{&m_Core};
    std::unique_ptr<SWorldStatisticMgr> m = std::make_unique<SWorldStatisticMgr>();
};

std::string Stat(const std::string& args) {
    return "WriteLogStat(" + args + ",NULL)";
}

// Zero counters: no record, and the pass walks the table's 789,358 units of 16,392 a step
// (with the enhancement group's detour costing the steps where a group ends early).
TEST_F(WorldStatisticSave, AQuietPassWritesNothing) {
    m->RestartSave();
    EXPECT_EQ(m->GetSaveCursor(), kStatWalkStart);
    EXPECT_EQ(FinishPass(), 50);
    EXPECT_TRUE(Take().empty());
}

// One entry of every hooked group's shape, in the order the savers reach them: the
// enhancement group is written in the step where the skill groups end, before the
// level-up group.
TEST_F(WorldStatisticSave, APassWritesEachEntryOnceAndClearsIt) {
    m->ConcurrencyComChg(13, 5);
    m->MapEnterChg(2, 0, 30);
    m->MapEnterChg(2, 0, 10);
    m->MapEnterChg(4, -1, 0);  // samples of 0 only: no minimum, not written, kept
    m->MapProcessChg(3, -1, 4, 2);
    m->MapProcessChg(3, -1, 0, 9);
    m->MapProcessChg(3, -1, 9, 1);
    m->MapEndChg(1, -1, 5, 2);
    m->MapEndChg(1, -1, 0, 6);
    m->MapEndChg(1, -1, 4, 10);
    m->MapEndMaxChg(1, -1, 6, 50);
    m->TaskTotalChg(5, 1, 7);  // first counter 0: not written
    m->TaskTotalChg(6, 0, 3);
    m->TaskRcvChg(8, 12);
    m->EquipEnhanceChg(2, 10, 20);
    m->EquipEnhanceChg(2, 10, 20);
    m->PlayerLvChg(10, 1, 100);
    m->CommonMapColorChg(1, -1, 2, 7, 0);
    m->CommonPVPDeath(1, 2, 40);
    m->CommonPVPDeath(1, 2, 20);
    m->CommonCreatureOut(5, 1);
    m->CommonActivityChg(7, 0, 3);
    m->CommonActivityChg(7, 2, 10);
    m->CommonActivityChg(7, 2, 20);
    m->RestartSave();
    EXPECT_EQ(Take(),
              (std::vector<std::string>{Stat("0,NULL,0,0,0,0,0,5,0,0"), Stat("3,NULL,0,0,0,0,0,5,0,0")}));
    EXPECT_EQ(m->GetCounter(13), 0);
    FinishPass();
    EXPECT_EQ(Take(), (std::vector<std::string>{
                          Stat("19,NULL,2,1,0,0,10,30,20,2"),
                          Stat("20,NULL,3,0,0,0,4,0,0,0"),
                          Stat("23,NULL,3,0,0,0,9,0,0,0"),
                          Stat("44,NULL,3,0,0,0,0,0,0,1"),
                          Stat("21,NULL,1,0,0,0,3,0,0,0"),
                          Stat("22,NULL,1,0,0,0,2,50,5,0"),
                          Stat("24,NULL,8,0,0,0,12,12,12,1"),
                          Stat("26,NULL,6,0,0,0,3,0,0,0"),
                          Stat("42,NULL,2,0,0,0,10,20,0,0"),
                          Stat("43,NULL,2,10,0,0,100,100,100,1"),
                          Stat("46,NULL,0,0,0,0,7,0,0,0"),
                          Stat("49,NULL,1,0,0,0,7,0,0,0"),
                          Stat("63,NULL,1,2,0,0,40,20,30,2"),
                          Stat("64,NULL,5,0,0,0,0,1,0,0"),
                          Stat("69,NULL,7,0,0,0,3,15,20,2"),
                      }));
    EXPECT_EQ(m->GetCounter(59 + 16 * 4 + 3), 1);  // the unwritten sample entry keeps its count
    EXPECT_EQ(m->GetCounter(67655 + 4 * 5 + 1), 7);
    EXPECT_EQ(m->GetCounter(84091 + 3 * 2 + 2), 0);
    m->RestartSave();
    FinishPass();
    EXPECT_TRUE(Take().empty());
}

// The item kinds name their logged item; the attribute kind gives the compound or the range
// attribute of its entry.
TEST_F(WorldStatisticSave, NamedAndAttributeRecords) {
    m->CounterChg(102563 + 128 * 2 + 5, 4);        // kind 53, item 5
    m->CounterChg(102947 + 512 * 1 + 128 * 3, 2);  // kind 54, map 2, d 3, item 0
    m->CounterChg(777642 + 18600 * 4 + 186 * 99 + 3 * 61, 9);
    m->CounterChg(777642 + 18600 * 4 + 186 * 99 + 3 * 61 + 1, 90);
    m->CounterChg(777642 + 18600 * 4 + 186 * 99 + 3 * 61 + 2, 3);
    m->CounterChg(777642 + 3 * 5 + 2, 1);  // profession 0, level 0, attribute 5
    m->RestartSave();
    FinishPass();
    EXPECT_EQ(Take(), (std::vector<std::string>{
                          "WriteLogStat(53,'0,0,0,0',0,0,0,0,4,0,0,0,NULL)",
                          "WriteLogStat(54,'0,0,0,0',2,3,0,0,2,0,0,0,NULL)",
                          Stat("70,NULL,0,0,5,-1,0,0,0,0"),
                          Stat("70,NULL,4,99,-1,1,9,30,0,0"),
                      }));
}

// At most 120 records a step, a multi-record entry charging its whole cost; the step that
// runs out stops right after the entry. Counted from the first step that writes.
TEST_F(WorldStatisticSave, TheRecordBudgetEndsAStep) {
    struct SCase {
        const char* what;
        void (*fill)(SWorldStatisticMgr&);
        size_t first, second;  // records of the first step that writes, and of the next
    };
    const SCase cases[] = {
        {"130 one-record entries",
         [](SWorldStatisticMgr& s) {
             for (unsigned t = 1; t <= 130; ++t) s.TaskTotalChg(t, 0, 1);
         },
         120, 10},
        {"41 entries of three records",
         [](SWorldStatisticMgr& s) {
             for (unsigned map = 1; map <= 41; ++map) s.MapProcessChg(map, -1, 4, 1);
         },
         120, 3},
        {"61 entries of one record costing two",
         [](SWorldStatisticMgr& s) {
             for (unsigned map = 1; map <= 61; ++map) s.CommonMapColorChg(map, 0, 3, 1, 0);
         },
         // The colour totals' record, then 60 entries until the budget is below 0.
         61, 1},
    };
    for (const SCase& c : cases) {
        m = std::make_unique<SWorldStatisticMgr>();
        c.fill(*m);
        m->RestartSave();
        std::vector<std::string> written;
        for (int step = 0; step < 10 && written.empty(); ++step) {
            m->ProcessCurSave();
            written = Take();
        }
        EXPECT_EQ(written.size(), c.first) << c.what;
        m->ProcessCurSave();
        EXPECT_EQ(Take().size(), c.second) << c.what;
        FinishPass();
        EXPECT_TRUE(Take().empty()) << c.what;
    }
}

// An entry behind the cursor waits for the next pass; one ahead of it goes with its new values.
TEST_F(WorldStatisticSave, ChangesDuringAPass) {
    m->ActivitySignup(9, 1);
    m->CommonActivityChg(9, 2, 4);
    m->RestartSave();
    m->ProcessCurSave();
    ASSERT_GT(m->GetSaveCursor(), 8266u);
    m->MapEnterChg(1, -1, 5);
    m->CommonActivityChg(9, 2, 8);
    FinishPass();
    EXPECT_EQ(Take(), (std::vector<std::string>{Stat("69,NULL,9,0,0,0,1,6,8,2")}));
    m->RestartSave();
    FinishPass();
    EXPECT_EQ(Take(), (std::vector<std::string>{Stat("19,NULL,1,0,0,0,5,5,5,1")}));
}

// A full request ring: entries of groups cleared always are lost, those cleared on success
// wait and grow; the record budget is charged all the same.
TEST_F(WorldStatisticSave, AFullRingLosesOnlyWhatIsClearedAlways) {
    m->MapEnterChg(1, -1, 5);
    m->EquipEnhanceChg(0, 4, 6);
    m->ConcurrencyComChg(0, 3);
    m_Log.full = true;
    m->RestartSave();
    FinishPass();
    EXPECT_EQ(m->GetCounter(0), 0);
    EXPECT_EQ(m->GetCounter(75), 0);
    EXPECT_EQ(m->GetCounter(84093), 1);
    m_Log.full = false;
    m->EquipEnhanceChg(0, 4, 6);
    m->RestartSave();
    FinishPass();
    EXPECT_EQ(Take(), (std::vector<std::string>{Stat("42,NULL,0,0,0,0,4,6,0,0")}));
}

TEST_F(WorldStatisticSave, WriteStatArguments) {
    const char bytes[] = {'a', '\0', 'b'};
    EXPECT_TRUE(m->WriteStat(5, "n'x", -1, 2, 3, 4, -5, 6, 7, 8, SBinary{bytes, 3}, nullptr, 0));
    EXPECT_FALSE(m->WriteStat(5, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, SBinary{nullptr, 3}, nullptr, 0));
    EXPECT_EQ(Take(), (std::vector<std::string>{"WriteLogStat(5,'n'x',-1,2,3,4,-5,6,7,8,'a\0b')"s}));
    m_Core.SetDBProcs(nullptr, nullptr);
    EXPECT_FALSE(m->WriteStat(5, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, SBinary{}, nullptr, 0));
}

// A pass starts more than 900 s after the previous start, never during one; a clock set back
// starts one at once.
TEST_F(WorldStatisticSave, OnePassEveryFifteenMinutes) {
    m->RestartSave();
    const uint32_t start = m->GetPassStart();
    while (m->GetSaveCursor() != 0) m->Active();
    g_SysTime = start + 900;
    m->Active();
    EXPECT_EQ(m->GetSaveCursor(), 0u);
    g_SysTime = start + 901;
    m->ConcurrencyComChg(1, 2);
    SWorldStatisticMgr::ActiveInvoker(m.get());
    EXPECT_EQ(m->GetSaveCursor(), kStatWalkStart);
    EXPECT_EQ(m->GetPassStart(), start + 901);
    EXPECT_EQ(Take(), (std::vector<std::string>{Stat("0,NULL,0,0,0,0,0,4,0,0")}));
    g_SysTime = start + 5000;
    m->Active();  // one step of the running pass, not a new pass
    EXPECT_EQ(m->GetPassStart(), start + 901);
    while (m->GetSaveCursor() != 0) m->Active();
    g_SysTime = start;
    m->Active();
    EXPECT_EQ(m->GetSaveCursor(), kStatWalkStart);
}

TEST_F(WorldStatisticSave, ShutdownDrivesOnePassForAtMostTwoMinutes) {
    EXPECT_FALSE(m->ShutdownLoop());
    m->TaskTotalChg(3071, 0, 1);
    m->NotifyShutdown();
    int rounds = 1;
    while (!m->ShutdownLoop()) ++rounds;
    EXPECT_EQ(rounds, 51);  // 50 steps, then the report
    EXPECT_EQ(Take(), (std::vector<std::string>{Stat("26,NULL,3071,0,0,0,1,0,0,0")}));

    struct SCase {
        const char* what;
        uint32_t after;  // seconds after the pass start
        bool finished;
    };
    const SCase cases[] = {
        {"within the time", 120, false}, {"past it", 121, true}, {"clock set back", ~0u, true}};
    for (const SCase& c : cases) {
        m = std::make_unique<SWorldStatisticMgr>();
        m->NotifyShutdown();
        g_SysTime = m->GetPassStart() + c.after;
        EXPECT_EQ(m->ShutdownLoop(), c.finished) << c.what;
        g_SysTime = 100000;
    }
}

// The developer routines: the synthetic values reach one record of every hooked group, and
// Test writes them in one whole pass and prints its time.
TEST_F(WorldStatisticSave, TheDeveloperRoutinesFeedEveryHookedGroup) {
    const auto kinds = [](const std::vector<std::string>& calls) {
        std::set<int> out;
        for (const std::string& call : calls) out.insert(std::stoi(call.substr(call.find('(') + 1)));
        return out;
    };
    // Money flows 0 and 1, instance entries, progress and ends, tasks, enhancements, levels,
    // item and map colours, talents, PVP deaths, pets, activities.
    const std::set<int> fed = {0, 1, 19, 20, 21, 22, 23, 24, 25, 26, 42, 43, 44, 46, 49, 60, 63, 64, 69};
    m->RuntimeTest();
    EXPECT_TRUE(Take().empty()) << "feeding writes nothing";
    m->RestartSave();
    FinishPass();
    EXPECT_EQ(kinds(Take()), fed);
    testing::internal::CaptureStdout();
    m->Test();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed.rfind("CountSvr:", 0), 0u) << printed;
    EXPECT_EQ(m->GetSaveCursor(), 0u);
    EXPECT_EQ(kinds(Take()), fed);
}

}  // namespace
