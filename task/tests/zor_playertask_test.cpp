// A player's task state: its values and counters with their client messages, the role record
// "TaskList" written and read back (the versions, the cut at 10240 bytes, bad records), and the
// task life cycle through the task scripts: receiving, progress, reward dialogues, removal.
#include "task/zor_playertask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "player/tests/zor_oneplayer.h"
#include "player/tests/zor_periphworld.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_scriptapi.h"
#include "server/zor_servercore.h"
#include "task/zor_taskmgr.h"
#include "task/zor_taskproto.h"
#include "zor_taskscriptcalls.h"

namespace {

using playertest::ClientCall;

// Each int is narrowed to one char, so bytes of 0x80 and above can be listed without casts, and
// zeros inside a message are kept.
std::string Bytes(std::initializer_list<int> bytes) {
    std::string out;
    for (int b : bytes) out.push_back(char(b));
    return out;
}

// The length is passed on explicitly because messages hold zero bytes, at which a plain C string
// would end.
std::string Msg(const uint8_t* data, uint32_t length) {
    return std::string(reinterpret_cast<const char*>(data), length);
}

// The sample's tasks: 1 a main task with a receive dialogue, 2 an activity, 3 a branch task
// (view-limited) that grants the profession skill.
constexpr uint32_t kMainTask = 1, kActivityTask = 2, kBranchTask = 3;

class PlayerTaskTest : public playertest::OnePlayer {
protected:
    // An ASSERT in the base set-up returns from that function alone, so its failure is looked up
    // here before the core is used.
    void SetUp() override {
        OnePlayer::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(m_Core.UseCompressorAndScript("playertask"));
        ASSERT_EQ(tolua_zor_world_all_open(SGetScriptEnv()->GetState()), 1);
        ASSERT_TRUE(Script(R"(
            Calls = {}
            TaskEnv = {}
            local function note(text) Calls[#Calls + 1] = text end
            function TaskEnv.LoadTask(p, t) note("load " .. t) return LoadAnswer end
            function TaskEnv.UnLoadTask(p, t) note("unload " .. t) end
            function TaskEnv.CanDel(p, t) if t == 99 then error("kept") end return 1 end
            function TaskEnv.CanRwd(p, t) return 1 end
            function TaskEnv.RwdTask(p, t, c) note("rwd " .. t .. " " .. c) p:GetTask():CompleteTask(t) return 1 end
            function TaskEnv.GetIsAutoRwd(t) return AutoRwd end
            function TaskEnv.AcptRcv(p, t) p:GetTask():GainTask(t) return 1 end
            function TaskEnv.RjctRcv(p, t) return 1 end
            function TaskEnv.GetRcvTxtId(p, t) return 11, 12 end
            function TaskEnv.FetchMainProgress(p) return 7 end
            function TaskEnv.OnParamChg(p, t, marks)
                local keys = {}
                for k = 0, 4 do if marks[k] then keys[#keys + 1] = k end end
                note("chg " .. t .. " " .. table.concat(keys, ","))
            end
            function TaskEnv.ChkItemCond(p, t) end
            LoadAnswer = 1
            AutoRwd = 0
        )"));
        // Messages sent during the set-up are dropped, so a test's first TakeSent holds just what
        // the test caused.
        m_P->connection.sent.clear();
    }
    bool Script(const char* text) { return SGetScriptEnv()->DoString(text); }
    SPlayerTask& Task() { return Player().GetTask(); }
    std::string TakeCalls() { return tasktest::TakeScriptCalls(SGetScriptEnv()); }
    // The swap leaves the connection's list empty, so each call returns the messages since the one
    // before. Tests also call it merely to discard what earlier steps sent.
    std::vector<std::string> TakeSent() {
        std::vector<std::string> sent;
        sent.swap(m_P->connection.sent);
        return sent;
    }
    // Loads a record as the database would hand it over (no row for an empty one).
    bool Load(const std::vector<uint8_t>& record) {
        return Task().ReadRecord(record.empty() ? nullptr : record.data(), uint32_t(record.size()));
    }
    // WriteRecord is given no buffer size, so the buffer must have the full kTaskRecordMax bytes;
    // it is then cut to the length reported.
    std::vector<uint8_t> Saved() {
        std::vector<uint8_t> out(kTaskRecordMax);
        out.resize(Task().WriteRecord(out.data()).length);
        return out;
    }
    bool Dirty() { return Player().GetDBMgr().IsDirty(kDBTask); }
};

// Every message starts with 127 and its kind, and wider numbers follow with the low byte first:
// task 300 is 0x012C and goes out as 2C 01 00 00. The id of an activity or a value takes two
// bytes, a task id four. The last case passes 0x101 for a field of one byte, which goes out as 1.
TEST(TaskMsgTest, EachSyncKindHasItsBytes) {
    // Each message written into a buffer of its own.
    const auto w = [](auto write) {
        // The longest message here, the timer's, takes 14 bytes: two of head and three numbers of
        // four.
        uint8_t m[16];
        return Msg(m, write(m));
    };
    struct Case {
        std::string got, want;
    } cases[] = {
        {w([](uint8_t* m) { return SWriteTaskMsgTimer(m, 0x01020304, 2, 0xFFFFFFFD); }),
         Bytes({127, 1, 4, 3, 2, 1, 2, 0, 0, 0, 0xFD, 0xFF, 0xFF, 0xFF})},
        {w([](uint8_t* m) { return SWriteTaskMsgNpcState(m, 0x0A0B0C0D, 5); }),
         Bytes({127, 2, 0x0D, 0x0C, 0x0B, 0x0A, 5})},
        {w([](uint8_t* m) { return SWriteTaskMsgAdd(m, 300); }), Bytes({127, 7, 0x2C, 1, 0, 0})},
        {w([](uint8_t* m) { return SWriteTaskMsgParam(m, 3, 4, -2); }),
         Bytes({127, 8, 3, 0, 0, 0, 4, 0xFE, 0xFF, 0xFF, 0xFF})},
        {w([](uint8_t* m) { return SWriteTaskMsgRemove(m, 3, 1, 255); }),
         Bytes({127, 9, 3, 0, 0, 0, 1, 255})},
        {w([](uint8_t* m) { return SWriteTaskMsgDoneCnt(m, 4096, 9); }), Bytes({127, 11, 0, 0x10, 0, 0, 9})},
        {w([](uint8_t* m) { return SWriteTaskMsgActivity(m, 2, 1); }), Bytes({127, 12, 2, 0, 1})},
        {w([](uint8_t* m) { return SWriteTaskMsgVal(m, 512, 0x11223344); }),
         Bytes({127, 13, 0, 2, 0x44, 0x33, 0x22, 0x11})},
        {w([](uint8_t* m) { return SWriteTaskMsgForceComp(m, 7, 0x101); }), Bytes({127, 14, 7, 0, 0, 0, 1})},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << int(uint8_t(c.want[1]));
}

TEST_F(PlayerTaskTest, ValuesAndCountersKeepTheirRangesAndTellTheClient) {
    SPlayerTask& t = Task();
    // Value ids run from 1 to 512. An id on either side of that range is ignored when written and
    // reads as 0.
    for (uint32_t id : {0u, 513u}) {
        t.ChgTaskVal(id, 5);
        EXPECT_EQ(t.GetTaskVal(id), 0u) << id;
    }
    t.ChgTaskVal(512, 9);
    t.ChgTaskVal(3, 9);
    t.ChgTaskVal(3, 9);  // no change, no message
    EXPECT_EQ(TakeSent(), (std::vector<std::string>{Bytes({127, 13, 3, 0, 9, 0, 0, 0})}))
        << "value 512 has no row in taskvaldesc.txt and is not synced";
    EXPECT_EQ(t.GetTaskVal(512), 9u);
    t.ModTaskVal(3, 0);
    EXPECT_EQ(TakeSent().size(), 1u) << "a change of 0 re-sends a syncable value";
    // The change is added as an unsigned number: 9 - 10 gives 0xFFFFFFFF and is not held at 0.
    t.ModTaskVal(3, uint32_t(-10));
    EXPECT_EQ(t.GetTaskVal(3), 0xFFFFFFFFu) << "wrapping";
    // Value 3 now has all its 32 bits set, numbered 0 to 31. Bit 32 is out of range: writing it
    // leaves bit 31 as it was, and reading it gives false.
    t.ChgTaskValBit(3, 32, 0);
    EXPECT_TRUE(t.GetTaskValBit(3, 31));
    EXPECT_FALSE(t.GetTaskValBit(3, 32));
    TakeSent();
    // Temporary values have the ids up to 256; a write to 257 is dropped.
    t.ChgTmpVal(256, 4);
    t.ChgTmpVal(257, 4);
    EXPECT_EQ(t.GetTmpVal(256), 4u);
    EXPECT_EQ(t.GetTmpVal(257), 0u);
    // Unlike the saved values, the bit number wraps here: 34 mod 32 is 2, and the value 4 has just
    // bit 2 set.
    EXPECT_TRUE(t.GetTaskTmpValBit(256, 34)) << "a temporary bit reads mod 32";
    EXPECT_TRUE(TakeSent().empty()) << "temporary values are never synced";

    // The value changes above may have marked the record already, so the mark is cleared to show
    // that the counters set it themselves.
    Player().GetDBMgr().SetDirtyFlag(kDBTask, 0);
    struct Case {
        uint32_t task, count, stored;
    } cases[] = {{1, 255, 255}, {1, 256, 0}, {4096, 7, 7}, {4097, 7, 0}, {0, 7, 0}};
    // A counter is one byte: 255 fits, while 256 is stored as 0 over the 255 before it, and the
    // client is told of that too. Task ids run from 1 to 4096, so 4097 and 0 store nothing and
    // send nothing, which leaves three messages for the five cases.
    for (const Case& c : cases) {
        t.ChgTaskDoneCnt(c.task, c.count);
        EXPECT_EQ(t.GetTaskDoneCnt(c.task), c.stored) << c.task << " " << c.count;
    }
    EXPECT_EQ(TakeSent(),
              (std::vector<std::string>{Bytes({127, 11, 1, 0, 0, 0, 255}), Bytes({127, 11, 1, 0, 0, 0, 0}),
                                        Bytes({127, 11, 0, 0x10, 0, 0, 7})}));
    EXPECT_TRUE(Dirty()) << "a done counter is saved at the next save";
}

TEST_F(PlayerTaskTest, TheRecordKeepsValuesCountersTasksAndComesBackWhole) {
    SPlayerTask& t = Task();
    // An empty record stands for a role without a row. It must load successfully, since a state
    // that is not loaded refuses to save.
    ASSERT_TRUE(Load({}));
    EXPECT_EQ(TakeSent().size(), 1u) << "a new role gets the full state";
    t.ChgTaskVal(2, 0x01020304);
    t.ChgTaskDoneCnt(5, 3);
    t.GainTask(kMainTask);
    t.GetProcTaskQuery(kMainTask)->ChgParam(1, -1);
    t.SetTimerStart(kMainTask, 4, 1000);
    const std::vector<uint8_t> record = Saved();
    // Head, the value, the counter, the task (note), no map tasks.
    std::vector<uint8_t> golden = {3, 0, 1, 0, 1, 0, 1, 0, 0, 0,  // version 3, 1 1 1 0
                                   2, 0, 4, 3, 2, 1,              // value 2
                                   5, 0, 3,                       // counter of task 5
                                   1, 0};                         // task 1
    // The note's five parameters, four bytes each with the low byte first; the -1 set in slot 1
    // becomes four bytes of 0xFF.
    for (int32_t p : {0, -1, 0, 0, 0}) {
        for (int b = 0; b < 4; ++b) golden.push_back(uint8_t(uint32_t(p) >> (8 * b)));
    }
    // The start stamps of the five timers. A timer never started holds kTaskTimerStopped, and slot
    // 4 has the 1000 set above. With the id and the flags a note comes to 2 + 20 + 20 + 1 = 43
    // bytes.
    for (uint32_t s : {kTaskTimerStopped, kTaskTimerStopped, kTaskTimerStopped, kTaskTimerStopped, 1000u}) {
        for (int b = 0; b < 4; ++b) golden.push_back(uint8_t(s >> (8 * b)));
    }
    golden.push_back(0);  // flags
    EXPECT_EQ(record, golden);

    // Back into a fresh state: the same bytes, the scripts told of the task.
    t.Init(Player().GetIndex());
    // Drops the notes made so far, so that "load 1" below can come from the reading alone.
    TakeCalls();
    ASSERT_TRUE(Load(record));
    EXPECT_EQ(TakeCalls(), "load 1");
    EXPECT_EQ(Saved(), record);
    EXPECT_EQ(t.GetProcTaskQuery(kMainTask)->GetParam(1), -1);
    // A second record is refused until Init has reset the state, which is why the tests call Init
    // between loads.
    EXPECT_FALSE(Load(record)) << "loaded once";

    // Version 2: 42-byte notes without flags.
    std::vector<uint8_t> v2 = golden;
    // Byte 0 is the low byte of the version. The flags are the last byte of the whole record here,
    // so removing it turns the 43-byte note into the 42-byte form.
    v2[0] = 2;
    v2.pop_back();
    t.Init(Player().GetIndex());
    ASSERT_TRUE(Load(v2));
    // Saving writes version 3 whatever version was read, with the flags the old note lacked as 0.
    EXPECT_EQ(Saved(), golden);
}

TEST_F(PlayerTaskTest, StampsInTheFutureComeBackAsTheLoadTime) {
    const uint32_t now = SUnixTimeStamp();
    std::vector<uint8_t> record(kTaskRecordHead + 2 * kTaskRecordVal);
    // The head is the version and four counts: values, counters, tasks in progress and map tasks.
    // Two values follow with the same future number, so they differ in their id alone.
    SByteWriter(record.data(), record.size())
        .U16(3)
        .I16(2)
        .I16(0)
        .I16(0)
        .I16(0)
        .U16(32)
        .U32(now + 5000)
        .U16(33)
        .U32(now + 5000);
    ASSERT_TRUE(Load(record));
    // Value 32 holds a time, and one ahead of the clock is brought back to the moment of loading.
    EXPECT_EQ(Task().GetTaskVal(32), now);
    EXPECT_EQ(Task().GetTaskVal(33), now + 5000) << "value 33 holds no time";
}

TEST_F(PlayerTaskTest, ATaskTheScriptsRefuseFailsTheLoadAndSavesNothing) {
    ASSERT_TRUE(Script("LoadAnswer = 0"));
    // The vector starts zeroed, so after the head and the task id the note's parameters, timers
    // and flags are all 0. The note is complete, and the refusal can come from the script's answer
    // alone.
    std::vector<uint8_t> record(kTaskRecordHead + kTaskRecordNote);
    SByteWriter(record.data(), record.size()).U16(3).I16(0).I16(0).I16(1).I16(0).U16(kMainTask);
    EXPECT_FALSE(Load(record));
    EXPECT_FALSE(Task().IsLoaded());
    unsigned char context[8] = {};
    // Save checks that the state was loaded. Without that check a role whose load failed would
    // have its stored tasks replaced by an empty state.
    EXPECT_FALSE(Task().Save(context, sizeof context)) << "nothing written over the stored record";
}

TEST_F(PlayerTaskTest, AFullRecordIsCutAtItsSizeAndSaysWhatItLeftOut) {
    SPlayerTask& t = Task();
    ASSERT_TRUE(Load({}));
    // Every value and every counter is made non-zero, so that each one claims room in the record.
    for (uint32_t id = 1; id <= kTaskValNum; ++id) t.ChgTaskVal(id, id);
    for (uint32_t task = 1; task <= kTaskIdNum; ++task) t.ChgTaskDoneCnt(task, 1);
    t.GainTask(kMainTask);
    uint8_t out[kTaskRecordMax];
    const SPlayerTask::SWriteResult r = t.WriteRecord(out);
    // The head's 10 bytes and 512 values of 6 make 3082. The remaining 7158 bytes of 10240 hold
    // exactly 2386 counters of 3, so not a byte is left for the note.
    EXPECT_EQ(r.length, kTaskRecordHead + 512 * kTaskRecordVal + 2386 * kTaskRecordDone);
    EXPECT_EQ(r.doneLeft, 4096u - 2386u);
    EXPECT_EQ(r.notesLeft, 1u);
    // The counts in the head must be those written, not those held, or a later load would look for
    // entries beyond the end of the record.
    SByteReader head(out, r.length);
    EXPECT_EQ(head.At<int16_t>(2), 512);
    EXPECT_EQ(head.At<int16_t>(4), 2386);
    EXPECT_EQ(head.At<int16_t>(6), 0);
}

TEST_F(PlayerTaskTest, BadRecordsLoadNothingTheyDoNotHold) {
    // In these records a count is a claim, checked against the bytes present. The second claims 9
    // values but holds one whole entry and a stray byte, so value 2 loads as 7 and the rest is
    // ignored. Negative counts read as none, even with an entry's bytes behind them. The last
    // record's counters name task 0 and 0x1001, which is 4097; both are skipped while the load
    // itself succeeds.
    struct Case {
        const char* why;
        std::vector<uint8_t> bytes;
        bool loads;
        uint32_t val2;
    } cases[] = {
        {"shorter than the head", {3, 0, 1, 0, 0, 0, 0, 0, 0}, false, 0},
        {"over-counted values", {3, 0, 9, 0, 0, 0, 0, 0, 0, 0, 2, 0, 7, 0, 0, 0, 4}, true, 7},
        {"negative counts",
         {3, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 7, 0, 0, 0},
         true,
         0},
        {"a note cut short", {3, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 5}, true, 0},
        {"a counter of task 0 and 4097", {3, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 5, 1, 0x10, 5}, true, 0},
    };
    for (const Case& c : cases) {
        // Needed before each case, because a state that has loaded a record refuses the next.
        Task().Init(Player().GetIndex());
        EXPECT_EQ(Load(c.bytes), c.loads) << c.why;
        EXPECT_EQ(Task().GetTaskVal(2), c.val2) << c.why;
        EXPECT_TRUE(Task().GetNotes().empty()) << c.why;
        EXPECT_EQ(Task().GetTaskDoneCnt(1), 0u) << c.why;
    }
    EXPECT_EQ(TakeCalls(), "") << "no task reached the scripts";
}

TEST_F(PlayerTaskTest, TheRawRecordOfTheValuesIsReadOnceAsSuch) {
    std::vector<uint8_t> raw(kTaskRecordRawLength);
    SByteWriter w(raw.data(), raw.size());
    // The raw form has no head and no ids: value id stands at byte 4 * id, so value 45 is at byte
    // 180. Its 256 places include id 0, which is no valid value.
    for (uint32_t id = 0; id < 256; ++id) w.U32(id == 45 ? 0x2222 : id == 124 ? 1 : 0);
    ASSERT_TRUE(Load(raw));
    EXPECT_EQ(Task().GetTaskVal(45), 0x2222u);
    EXPECT_EQ(Task().GetTaskVal(124), 1u);
    const std::vector<uint8_t> saved = Saved();
    // The first two bytes are now the version, so the next load takes the record as an ordinary
    // one.
    EXPECT_EQ(SByteReader(saved.data(), saved.size()).At<uint16_t>(0), kTaskRecordVersion)
        << "saved in the new form";
}

TEST_F(PlayerTaskTest, GainingKeepsToSeventyTwoTasksAndResetsOneAgain) {
    SPlayerTask& t = Task();
    // Ids 100 to 171 fill all 72 places and stay clear of the sample's tasks 1 to 3, one of which
    // is tried as the 73rd.
    for (uint32_t task = 100; task < 100 + kMaxProcTasks; ++task) t.GainTask(task);
    ASSERT_EQ(t.GetNotes().size(), kMaxProcTasks);
    EXPECT_FALSE(t.CanGainTask());
    TakeSent();
    t.GainTask(kMainTask);
    EXPECT_FALSE(t.IsTaskProc(kMainTask));
    EXPECT_TRUE(TakeSent().empty()) << "the 73rd sends nothing";
    t.Reformat();
    EXPECT_EQ(TakeSent().size(), kMaxProcTasks) << "each dropped task is told";

    t.GainTask(kBranchTask);
    EXPECT_EQ(t.GetLimitViewCnt(), 1);
    SProcTaskQueryer* q = t.GetProcTaskQuery(kBranchTask);
    q->ChgParam(0, 5);
    q->StartTimer(1);
    // Gaining a task already in progress starts it afresh: its parameter and running timer are
    // cleared. The count of view-limited tasks must not rise again, or it would stay above 0 after
    // the task's removal.
    t.GainTask(kBranchTask);
    EXPECT_EQ(t.GetProcTaskQuery(kBranchTask)->GetParam(0), 0);
    EXPECT_FALSE(t.GetProcTaskQuery(kBranchTask)->IsTimerStart(1));
    EXPECT_EQ(t.GetLimitViewCnt(), 1) << "the same task again";
    t.GainTask(kActivityTask);
    // The activity in progress is also published as a synced attribute, which its removal has to
    // set back to 0.
    EXPECT_EQ(Player().GetSyncAttr(kSyncActivityTask), int32_t(kActivityTask));
    EXPECT_TRUE(t.DelProcTask(kActivityTask, 0));
    EXPECT_EQ(Player().GetSyncAttr(kSyncActivityTask), 0);
}

TEST_F(PlayerTaskTest, RemovalCountsDonesAndKeepsWhatTheScriptsHold) {
    SPlayerTask& t = Task();
    // The counter starts at its highest value, so the counted removal below shows that it stays at
    // 255 and does not wrap to 0.
    t.ChgTaskDoneCnt(kMainTask, 255);
    t.GainTask(kMainTask);
    t.GainTask(99);
    TakeSent();
    // The script error raised in CanDel counts as a refusal: the task stays and the client hears
    // nothing.
    EXPECT_FALSE(t.DelProcTask(99, 1)) << "CanDel failed";
    EXPECT_TRUE(t.IsTaskProc(99));
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_TRUE(t.DelProcTask(kMainTask, 1));
    EXPECT_EQ(t.GetTaskDoneCnt(kMainTask), 255u);
    // The removal message carries the done mark and the counter after it, so no separate counter
    // message is sent.
    EXPECT_EQ(TakeSent(), std::vector<std::string>{Bytes({127, 9, 1, 0, 0, 0, 1, 255})});
    EXPECT_EQ(t.GetProcTaskQuery(kMainTask), nullptr);
}

TEST_F(PlayerTaskTest, TheTickTellsTheScriptsOfChangedParamsAndFailsLateTimers) {
    SPlayerTask& t = Task();
    t.GainTask(kMainTask);
    SProcTaskQueryer* q = t.GetProcTaskQuery(kMainTask);
    q->ChgParam(0, 1);
    q->ChgParam(3, 1);
    q->SetTimerLimit(2, 10);
    q->StartTimer(2);
    // StartTimer stamps the present time, so the stamp is moved back afterwards. Started 11
    // seconds ago with a limit of 10, the timer is one second late; in the other order StartTimer
    // would put the present time back.
    t.SetTimerStart(kMainTask, 2, SUnixTimeStamp() - 11);
    TakeCalls();
    TakeSent();
    t.Active();
    // Both changed parameters reach the script in one call, as marks for the slots 0 and 3.
    EXPECT_EQ(TakeCalls(), "chg 1 0,3");
    EXPECT_TRUE(q->IsTimeCondFailed(2));
    const std::vector<std::string> sent = TakeSent();
    ASSERT_FALSE(sent.empty());
    // A failed timer is told to the client as task, slot and -1, here task 1 and slot 2.
    EXPECT_EQ(sent[0], Bytes({127, 1, 1, 0, 0, 0, 2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
    t.Active();
    EXPECT_EQ(TakeCalls(), "") << "no change since";
}

// Each tick's two walks go on three tasks from where they stopped, past a task a script removed
// and on to one it added, and wrap to the first task at the end.
TEST_F(PlayerTaskTest, TheTickWalksThreeTasksAtATimeThroughTheScriptsChanges) {
    // Changed lets the script alter the tasks just once, during the first tick's call for task 5.
    // It removes 7, the next one due, and adds 8, which takes its place in the walk since tasks
    // are visited by rising id.
    ASSERT_TRUE(Script(R"(
        function TaskEnv.ChkItemCond(p, t)
            Calls[#Calls + 1] = "chk " .. t
            if t == 5 and not Changed then
                Changed = true
                p:GetTask():DelProcTask(7)
                p:GetTask():GainTask(8)
            end
        end
    )"));
    SPlayerTask& t = Task();
    for (uint32_t task : {3u, 5u, 7u, 9u, 11u}) t.GainTask(task);
    // Task 9 lies beyond the first three, so its late timer shows which tick's timer walk reached
    // it.
    t.GetProcTaskQuery(9)->SetTimerLimit(0, 10);
    t.SetTimerStart(9, 0, SUnixTimeStamp() - 11);
    TakeCalls();
    TakeSent();
    const std::string failed = Bytes({127, 1, 9, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});
    // A tick may send other messages as well, so the failure is searched for and not expected in a
    // fixed place.
    const auto sentFailed = [&] {
        const std::vector<std::string> sent = TakeSent();
        return std::find(sent.begin(), sent.end(), failed) != sent.end();
    };
    t.Active();
    EXPECT_EQ(TakeCalls(), "chk 3;chk 5;chk 8");
    EXPECT_FALSE(sentFailed()) << "the timers of 3, 5 and 8 looked at";
    t.Active();
    EXPECT_EQ(TakeCalls(), "chk 9;chk 11") << "fewer at the end";
    EXPECT_TRUE(sentFailed()) << "task 9's late timer";
    t.Active();
    EXPECT_EQ(TakeCalls(), "chk 3;chk 5;chk 8");
}

TEST_F(PlayerTaskTest, TheRewardDialogueGoesBackOrRewardsOnlyATaskInProgress) {
    SPlayerTask& t = Task();
    SWPlayerSvrUIState& ui = Player().GetSvrUIState();
    t.GainTask(kMainTask);
    ui.OpenTaskRwd(kMainTask, 0, "elder");
    ASSERT_EQ(ui.GetCurUIType(), uint32_t(player_svr_ui_taskdone));
    EXPECT_EQ(t.GetDialogueTask(), kMainTask);
    // The choice 0xFFFFFFFF means going back, not a reward, so the task stays in progress.
    t.RspRword(kMainTask, 0xFFFFFFFFu);
    EXPECT_EQ(ui.GetCurUIType(), uint32_t(player_svr_ui_invalid)) << "back without a dialogue closes";
    EXPECT_TRUE(t.IsTaskProc(kMainTask));
    TakeCalls();
    // The automatic reward of a task not in progress gives nothing.
    ASSERT_TRUE(Script("AutoRwd = 1"));
    // The dialogue is closed by now, so a reward can come just through the automatic way, and that
    // still asks for a task in progress.
    t.RspRword(kBranchTask, 0);
    EXPECT_EQ(TakeCalls(), "");
    // The choice 2 is handed on to RwdTask, whose CompleteTask removes the task and raises its
    // done counter to 1.
    t.RspRword(kMainTask, 2);
    EXPECT_EQ(TakeCalls(), "rwd 1 2");
    EXPECT_FALSE(t.IsTaskProc(kMainTask));
    EXPECT_EQ(t.GetTaskDoneCnt(kMainTask), 1u);
}

TEST_F(PlayerTaskTest, TheReceiveDialogueSendsItsTextsAndAcceptsTheTask) {
    SPlayerTask& t = Task();
    SWPlayerSvrUIState& ui = Player().GetSvrUIState();
    t.ReqOpenTaskRecv(kActivityTask, 0, "x");
    EXPECT_NE(ui.GetCurUIType(), uint32_t(player_svr_ui_taskrecv)) << "task 2 has no receive dialogue";
    t.ReqOpenTaskRecv(kMainTask, 4, "a name longer than thirty-one characters");
    ASSERT_EQ(ui.GetCurUIType(), uint32_t(player_svr_ui_taskrecv));
    // The numbers 11 and 12 are the two text ids that GetRcvTxtId returned.
    EXPECT_EQ(TakeSent(), std::vector<std::string>{ClientCall("RecvTask", 1u, 11u, 12u)});
    // The answer comes from the client and may name any task, so it must match the task of the
    // open dialogue before AcptRcv is called.
    t.RspRspTaskRcv(kActivityTask, 1);
    EXPECT_FALSE(t.IsTaskProc(kActivityTask)) << "not the dialogue's task";
    t.RspRspTaskRcv(kMainTask, 1);
    EXPECT_TRUE(t.IsTaskProc(kMainTask));
    EXPECT_EQ(ui.GetCurUIType(), uint32_t(player_svr_ui_invalid));
}

TEST_F(PlayerTaskTest, TasksInProgressHearTheMapsThePlayerEntersAndLeaves) {
    ASSERT_TRUE(Script(R"(
        function TaskEnv.PlayerEnter(p, t, m) Calls[#Calls + 1] = "enter " .. t end
        function TaskEnv.PlayerLeave(p, t, m)
            Calls[#Calls + 1] = "leave " .. t
            if t == 5 then p:GetTask():DelProcTask(9) end
        end
    )"));
    // Gained as 9 and then 5 but called as 5 and then 9: the walk goes by task id. So task 5 hears
    // of the leaving first and can remove 9 before its turn.
    Task().GainTask(9);
    Task().GainTask(5);
    Player().OnEnterMap(m_Map);
    Player().OnLeaveMap(m_Map);
    EXPECT_EQ(TakeCalls(), "enter 5;enter 9;leave 5") << "a task the walk removed is not called";
}

TEST_F(PlayerTaskTest, TheScriptsReadThePlayersKillsAndDeathsOfTheGame) {
    // The types 2 and 3 read the kills and the deaths. The check runs in each tick, so every
    // Active below notes both numbers as they then stand.
    ASSERT_TRUE(Script(R"(
        function TaskEnv.ChkItemCond(p, t)
            local tasks = p:GetTask()
            Calls[#Calls + 1] = tasks:GetValByType(2, 0) .. " " .. tasks:GetValByType(3, 0)
        end
    )"));
    Task().GainTask(kMainTask);
    TestPlayer& other = AddPlayer(m_Map, {150, 100, 0});
    TakeCalls();
    Task().Active();
    EXPECT_EQ(TakeCalls(), "0 0");
    // KillSelf takes the killer, so this one is the player's kill and the next, with the two
    // exchanged, the player's death.
    other.body->KillSelf(Player().GetNpc());
    Task().Active();
    EXPECT_EQ(TakeCalls(), "1 0") << "a player killed";
    Player().GetNpc()->KillSelf(other.body);
    Task().Active();
    EXPECT_EQ(TakeCalls(), "1 1") << "and a death";
}

TEST_F(PlayerTaskTest, MarkingNoItemsCoversACountOfZero) {
    // A wanted count of 0 is met without any matching item, while a count of 1 fails for a player
    // who has none.
    EXPECT_EQ(Task().MarkCondItem("1,2,3,4,-1,-1", 0), 1u);
    EXPECT_EQ(Task().MarkCondItem("1,2,3,4,-1,-1", 1), 0u);
    EXPECT_EQ(Task().AddRwdItemChoice(5), 0u) << "no task dialogue open";
}

TEST(TaskDayRuleTest, DaysOfARule) {
    std::vector<uint32_t> every;
    for (uint32_t d = 1; d <= 28; ++d) every.push_back(d);
    struct Case {
        uint32_t period, offset, count;
        std::vector<uint32_t> days;  // the days 1..28 that qualify
    } cases[] = {
        {7, 0, 7, every},            // period / count 1: every day
        {7, 0, 1, {7, 14, 21, 28}},  // once a week
        {3, 0, 5, every},            // period / count 0: always
        {7, 2, 1, {5, 12, 19, 26}},  // shifted by the offset
        {0, 0, 1, {}},               // no period
        {7, 0, 0, {}},               // no count
    };
    // A day qualifies when day + offset is divisible by the whole-number quotient period / count.
    // With 7, 2, 1 the step is 7, and day 5 qualifies since 5 + 2 = 7. A quotient of 0, as 3 / 5
    // gives, admits every day, so a period or count of 0 has to be turned away before the
    // division.
    for (const Case& c : cases) {
        std::vector<uint32_t> got;
        for (uint32_t d = 1; d <= 28; ++d) {
            if (STaskMgr::IsDayTaskCanGanedOn(d, c.period, c.offset, c.count)) got.push_back(d);
        }
        EXPECT_EQ(got, c.days) << c.period << " " << c.offset << " " << c.count;
    }
}

}  // namespace
