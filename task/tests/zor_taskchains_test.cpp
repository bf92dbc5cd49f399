// Task chains through the sample's gate and task scripts: a task force-completed for items and
// premium currency (paid, refused, balance short), a ring of circles force-completed, the
// random task board opened, refreshed free and paid and a task taken from it, and the schedule's
// reward steps. Alice (id 11) plays with the sample's tables and the sample's task scripts; her
// premium payments are answered through the recording procedure channel.
#include <gtest/gtest.h>
#include <lua.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actor/zor_npc.h"
#include "actor/zor_npcstatuslist.h"
#include "actor/zor_status.h"
#include "actor/zor_statusmgr.h"
#include "actor/zor_statusstore.h"
#include "config/zor_logiccfg.h"
#include "item/tests/zor_twoplayers.h"
#include "item/zor_itemmsg.h"
#include "league/tests/zor_leaguemirror.h"
#include "league/zor_leaguemgr.h"
#include "player/tests/zor_periphworld.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "player/zor_wplayeribagent.h"
#include "script/zor_scriptvalpacker.h"
#include "server/tests/zor_gatecall.h"
#include "tests/support/zor_fakeresult.h"
#include "server/zor_centershrdata.h"
#include "server/zor_scriptrpc.h"
#include "server/zor_worldcomm.h"
#include "social/zor_chatproto.h"
#include "social/zor_worldteamagentmgr.h"
#include "social/zor_wteamregistry.h"
#include "task/zor_playertask.h"
#include "task/zor_taskmgr.h"
#include "task/zor_taskproto.h"
#include "task/zor_taskrwditemmgr.h"
#include "tests/support/zor_recordingproc.h"
#include "tests/support/zor_testfile.h"
#include "zor_taskscriptworld.h"

namespace {

constexpr SItemTemplateId kToken{1, 1, 1, 1};  // the sample's force-completion and reward item
// Task ids of the sample. kRing and the errands run together: GainCircle(1) receives the ring task
// and one of the errands 5, 6 or 7.
constexpr uint32_t kRing = 4, kSurvey = 14, kBoardGate = 13;
constexpr uint32_t kErrands[] = {5, 6, 7};
// An index into the global function switches, not a task id; that kSurvey is 14 too has no bearing
// on it.
constexpr uint32_t kSwitchForce = 14;

// Requests go in through Gate or Script, and results are read back from three places: the task
// object, the bytes in m_LinkA.sent and the procedure calls recorded in m_Proc. A premium payment
// stays pending until the test calls AnswerPayment.
class TaskChainsTest : public tasktest::TaskScriptWorld {
protected:
    void SetUp() override {
        TaskScriptWorld::SetUp();
        if (HasFatalFailure()) return;
        // The recorders are installed before the players join, so procedure calls made while they
        // join are recorded as well.
        m_Core.SetDBProcs(&m_Proc, &m_Log);
        JoinBoth();
        IScriptEnv* env = m_Core.GetScriptEnv();
        // Script texts reach alice through the global "Me", so this must come before the first
        // Script call.
        ASSERT_TRUE(env->PushVal(SSCRIPTOBJARG{m_A, "SPlayer"}) && env->SetGlobal("Me"));
        SChgGlobalFuncSwitchEnable(kSwitchForce, 1);
        SGetPlayerCfg()->SetInt(kPlayerCommonVar, kPlayerCommonMoneyEvent, 0);
        SGetPlayerCfg()->SetInt(kPlayerCommonVar, kPlayerIBPayBuffId, 0);
        // Read after the players joined and before the clock is fixed. TearDown restores it, and
        // the daily reset test counts its next day from it.
        m_SavedTime = g_SysTime.load();
        g_SysTime.store(kNow);
        // Drops what joining sent, so that a test's first look at the link sees its own messages.
        m_LinkA.sent.clear();
    }
    // The clock, the switch and the procedure channels are state outside the fixture. m_Proc and
    // m_Log are members, so the core is detached from them before they are destroyed.
    void TearDown() override {
        g_SysTime.store(m_SavedTime);
        SChgGlobalFuncSwitchEnable(kSwitchForce, 0);
        m_Core.SetDBProcs(nullptr, nullptr);
        TaskScriptWorld::TearDown();
    }
    // True means that the call went through, not that the request was granted: refused requests
    // return true as well, so tests must check the effects.
    bool Gate(const std::string& name, const std::vector<int>& values) {
        return zortest::SGateCall(m_A->GetIndex(), name, values);
    }
    bool Script(const std::string& text) { return m_Core.GetScriptEnv()->DoString(text.c_str()); }
    SPlayerTask& Task() { return m_A->GetTask(); }
    int32_t Tokens() {
        return m_A->GetItemList().CountItemInAllBox(kToken.genre, kToken.detailType, kToken.particular,
                                                    kToken.level, 0);
    }
    // The ASSERT returns from this helper alone. A failed add marks the test as failed, but the
    // caller runs on with too few items.
    void GiveTokens(int32_t n) {
        ASSERT_TRUE(m_A->GetItemList().Add(kToken.genre, kToken.detailType, kToken.particular, kToken.level,
                                           n, item_gain_type_init, nullptr));
    }
    // The premium payments queued since the last look: their amounts.
    std::vector<std::string> Payments() {
        // The strings are the whole recorded call texts, and a test looks in them for an amount
        // such as ",7,7,".
        std::vector<std::string> out;
        for (const std::string& call : m_Proc.calls)
            if (call.rfind("IBPay(", 0) == 0) out.push_back(call);
        // Calls of other procedures are dropped too. The contexts are left alone, because
        // AnswerPayment takes the last one after the payment has been read here.
        m_Proc.calls.clear();
        return out;
    }
    // The answer to the pending premium payment: success (0) or a refusal.
    void AnswerPayment(bool paid) {
        // A return code of 1 makes the payment succeed; 2 stands for a refusal.
        const int32_t retCode = paid ? 1 : 2;
        playertest::SFakeResult r;
        r.retCode = retCode;
        // This is the context of the procedure call queued last, so the payment must be the newest
        // call and at least one must have been queued. Tests therefore assert the number of
        // payments before answering.
        r.context = m_Proc.contexts.back();
        m_A->ProcessDBRet(&r);
    }
    // Task message kind 14 (force-completed) of a task among alice's messages since the last look.
    bool SawForceComp(uint32_t task) {
        // The expected message is packed by the game's own writer and compared byte for byte over
        // its full length. The link is not cleared here, so the caller clears it before the step
        // it wants to observe.
        uint8_t want[kTaskMsgForceCompLength];
        SWriteTaskMsgForceComp(want, task, 1);
        const std::string w(reinterpret_cast<const char*>(want), sizeof want);
        return std::find(m_LinkA.sent.begin(), m_LinkA.sent.end(), w) != m_LinkA.sent.end();
    }

    static constexpr uint32_t kNow = 100000;
    zortest::SRecordingProc m_Proc;
    zortest::SRecordingProc m_Log;
    uint32_t m_SavedTime = 0;
};

TEST_F(TaskChainsTest, ForceCompletionTakesItemsThenPremiumAndKeepsThemWhenItFails) {
    // One row is one attempt at kSurvey, which costs 5 items or 10 premium currency. The rows
    // share one player, so the loop sets up tasks, items and balance afresh for each of them.
    struct Case {
        int32_t held;
        int32_t balance;
        int32_t answer;  // 1 paid, 0 refused, -1: no payment asked
        // Looked for in the payment's call text, where the amount stands in two neighbouring
        // arguments; unused when no payment is expected.
        const char* amount;
        bool done;
        int32_t heldAfter;
        const char* why;
    } cases[] = {
        {3, 100, 1, ",7,7,", true, 0, "3 of 5 held: taken, the premium cost of 10 lowered by 3"},
        {0, 100, 1, ",10,10,", true, 0, "no item held: the whole premium cost"},
        {3, 100, 0, ",7,7,", false, 0, "a refused payment leaves the 3 taken"},
        {3, 6, -1, "", false, 0, "a balance below 7 asks nothing and leaves the 3 taken"},
        {5, 0, -1, "", true, 0, "all 5 held: the items alone"},
    };
    for (const Case& c : cases) {
        // Clears the task state of the row before, in which kSurvey is still in progress, so that
        // it can be received again.
        Task().Reformat();
        // Makes c.held the exact number of items; the guard keeps a removal of zero items from
        // being asked for.
        if (Tokens() > 0) {
            ASSERT_TRUE(m_A->SysRmvItem(kToken.genre, kToken.detailType, kToken.particular, kToken.level,
                                        Tokens(), 0, 0));
        }
        if (c.held > 0) GiveTokens(c.held);
        // The balance that the completion compares with the remaining cost: with 3 items held the
        // cost is 10 - 3 = 7, so 100 leads to a payment and 6 does not.
        m_A->SetSyncAttr(kSyncIB, c.balance, 0);
        ASSERT_EQ(Task().AcptRcvTask(kSurvey), 1u) << c.why;
        // Cleared after the task is received, so that what follows on the link comes from the
        // request.
        m_LinkA.sent.clear();
        ASSERT_TRUE(Gate("ReqForceComplete", {int(kSurvey)}));
        // Read before the answer is given, and just once for each row, since reading empties the
        // list.
        const std::vector<std::string> paid = Payments();
        if (c.answer >= 0) {
            ASSERT_EQ(paid.size(), 1u) << c.why;
            EXPECT_NE(paid[0].find(c.amount), std::string::npos) << paid[0] << " " << c.why;
            AnswerPayment(c.answer == 1);
        } else {
            EXPECT_TRUE(paid.empty()) << c.why;
        }
        // Force completion sets a flag and leaves the task in progress, which is why it can still
        // be queried here. Ending and rewarding it is a separate step.
        EXPECT_EQ(Task().GetProcTaskQuery(kSurvey)->IsForceComp(), c.done) << c.why;
        EXPECT_EQ(SawForceComp(kSurvey), c.done) << c.why;
        EXPECT_EQ(Tokens(), c.heldAfter) << c.why;
    }
    // A completed one is not completed again, nor an unknown or absent task.
    m_LinkA.sent.clear();
    // The last row left kSurvey force-completed. The four requests share the checks below: none of
    // them may ask for a payment or send the message for kSurvey.
    for (int task : {int(kSurvey), 0, 9999, 1}) ASSERT_TRUE(Gate("ReqForceComplete", {task}));
    EXPECT_TRUE(Payments().empty());
    EXPECT_FALSE(SawForceComp(kSurvey));
}

TEST_F(TaskChainsTest, TheSwitchOffRefusesAndTheRewardFollowsTheFlag) {
    m_A->SetSyncAttr(kSyncIB, 100, 0);
    ASSERT_EQ(Task().AcptRcvTask(kSurvey), 1u);
    // The balance would cover the cost and the task is in progress, so the switch is what holds
    // the payment back. The same request succeeds once it is on again.
    SChgGlobalFuncSwitchEnable(kSwitchForce, 0);
    ASSERT_TRUE(Gate("ReqForceComplete", {int(kSurvey)}));
    EXPECT_TRUE(Payments().empty());
    SChgGlobalFuncSwitchEnable(kSwitchForce, 1);
    ASSERT_TRUE(Gate("ReqForceComplete", {int(kSurvey)}));
    // The payment has to be read before it is answered; the flag that RwdTask relies on is set by
    // the answer, not by the request.
    ASSERT_EQ(Payments().size(), 1u);
    AnswerPayment(true);
    // The task scripts reward a force-completed task as done.
    const int32_t money = Money(*m_A);
    // Rewarding ends the task and pays its 100 money. The payment alone did neither.
    Task().RwdTask(kSurvey, 0);
    EXPECT_FALSE(Task().IsTaskProc(kSurvey));
    EXPECT_EQ(Money(*m_A), money + 100);
}

TEST_F(TaskChainsTest, ARingOfThreeCirclesForceCompletedByItems) {
    ASSERT_TRUE(Script("Me:GetTask():GainCircle(1)"));
    ASSERT_TRUE(Task().IsTaskProc(kRing));
    // Parameter 0 of the ring task holds the circle the ring is at; a later test writes it to jump
    // to circles 8, 9 and 10.
    EXPECT_EQ(Task().GetProcTaskQuery(kRing)->GetParam(0), 1);
    // Gives the id of the errand in progress, or 0 for none, which is no errand's id. Which of the
    // three is drawn is left open, so the test must not assume one.
    const auto errand = [&] {
        for (uint32_t t : kErrands)
            if (Task().IsTaskProc(t)) return t;
        return 0u;
    };
    const uint32_t first = errand();
    ASSERT_NE(first, 0u);
    EXPECT_EQ(Task().GetProcTaskQuery(first)->GetCircles(), 1);
    // At 1 circle k = 10: 10 items or 20 premium currency.
    EXPECT_EQ(Task().GetForceComplteItemCnt(first), 10);
    EXPECT_EQ(Task().GetForceCompleteIBCost(first), 20);
    // Exactly the 10 items the completion asks for, so nothing remains to be paid in premium
    // currency.
    GiveTokens(10);
    const int32_t money = Money(*m_A);
    ASSERT_TRUE(Gate("ReqForceComplete", {int(first)}));
    EXPECT_EQ(Tokens(), 0);
    EXPECT_TRUE(Payments().empty());
    // Two errands rewarded (10 each), the third circle rewards the ring (50).
    EXPECT_FALSE(Task().IsTaskProc(kRing));
    // Completing the one errand settles the whole ring: no further errand is received after it.
    EXPECT_EQ(errand(), 0u);
    EXPECT_EQ(Task().GetTaskDoneCnt(kRing), 1u);
    uint32_t errandsDone = 0;
    // The counts are summed because the draw decides which errands were done; only their total is
    // fixed.
    for (uint32_t t : kErrands) errandsDone += Task().GetTaskDoneCnt(t);
    EXPECT_EQ(errandsDone, 2u);
    // Two errands at 10 and the ring at 50 give 2 x 10 + 50 = 70.
    EXPECT_EQ(Money(*m_A), money + 70);
}

// The board windows ("OpenRdTsk") alice was shown since the last look.
int Offers(std::vector<std::string>& sent) {
    // A window message is recognised by its packed call header alone, whatever its arguments are.
    // A message shorter than the header compares as unequal and is not counted.
    char header[64];
    const int32_t n = SS2CRPCPackHeader("OpenRdTsk", header, sizeof header);
    int count = 0;
    for (const std::string& m : sent) count += m.compare(0, size_t(n), header, size_t(n)) == 0 ? 1 : 0;
    // Emptying the link makes the next count start from here, so the tests can expect 1 or 0 for a
    // single step.
    sent.clear();
    return count;
}

// The four slots in order, so comparing two results also compares the positions of the tasks.
std::vector<uint32_t> Offer(SPlayerTask& task) {
    return {task.GetSelRTaskID(0), task.GetSelRTaskID(1), task.GetSelRTaskID(2), task.GetSelRTaskID(3)};
}

TEST_F(TaskChainsTest, TheBoardShowsTheSameOfferUntilItsIntervalThenRefreshesFreeAndPaid) {
    // Task value 101 keeps the time of the last draw, and value 35 the number of free refreshes
    // left.
    constexpr uint32_t kStampVal = 101, kFreeVal = 35;
    SWPlayerSvrUIState& ui = m_A->GetSvrUIState();
    ui.OpenRandTask(1);
    EXPECT_EQ(Offers(m_LinkA.sent), 1);
    const std::vector<uint32_t> first = Offer(Task());
    for (uint32_t t : first) EXPECT_TRUE(t >= 8 && t <= 12) << t;
    EXPECT_EQ(Task().GetTaskVal(kStampVal), kNow);
    // One second short of the interval of 3600: the window is shown again with the stored offer.
    g_SysTime.store(kNow + 3599);
    ui.OpenRandTask(1);
    EXPECT_EQ(Offers(m_LinkA.sent), 1);
    EXPECT_EQ(Offer(Task()), first) << "within the interval: the same four";
    // Opening the window does not move the stamp, so repeated opening cannot put off the next
    // draw.
    EXPECT_EQ(Task().GetTaskVal(kStampVal), kNow);
    g_SysTime.store(kNow + 3600);
    ui.OpenRandTask(1);
    EXPECT_EQ(Offers(m_LinkA.sent), 1);
    // The stamp is checked rather than the tasks, because a new draw from the five ids 8 to 12 may
    // give the same four again.
    EXPECT_EQ(Task().GetTaskVal(kStampVal), kNow + 3600) << "after it, a new draw";
    // Free refreshes while value 35 lasts, then paid ones.
    Task().ChgTaskVal(kFreeVal, 1);
    // With one free refresh left, the board is redrawn and shown at once, and the value goes from
    // 1 to 0. The requests below therefore take the paid way.
    ASSERT_TRUE(Gate("RefreshRandTask", {}));
    EXPECT_EQ(Task().GetTaskVal(kFreeVal), 0u);
    EXPECT_EQ(Offers(m_LinkA.sent), 1);
    m_A->SetSyncAttr(kSyncIB, 4, 0);
    ASSERT_TRUE(Gate("RefreshRandTask", {}));
    EXPECT_TRUE(Payments().empty()) << "a balance below the cost of 5: nothing";
    EXPECT_EQ(Offers(m_LinkA.sent), 0);
    // Exactly the cost of 5, the lowest balance at which a payment is asked for.
    m_A->SetSyncAttr(kSyncIB, 5, 0);
    ASSERT_TRUE(Gate("RefreshRandTask", {}));
    ASSERT_EQ(Payments().size(), 1u);
    EXPECT_EQ(Offers(m_LinkA.sent), 0) << "refreshed only on the answer";
    // The answer triggers the refresh, so the window message comes from here and not from the
    // request.
    AnswerPayment(true);
    EXPECT_EQ(Offers(m_LinkA.sent), 1);
    // With the window closed, nothing is refreshed or paid.
    ui.Close();
    ASSERT_TRUE(Gate("RefreshRandTask", {}));
    EXPECT_TRUE(Payments().empty());
    EXPECT_EQ(Offers(m_LinkA.sent), 0);
}

TEST_F(TaskChainsTest, ATaskIsTakenFromTheOpenBoardOnly) {
    m_A->GetSvrUIState().OpenRandTask(1);
    // An empty first slot gives a vector of size 0, which the size check below turns into a clear
    // failure instead of a test against zero ids.
    std::vector<uint32_t> offer(Task().GetSelRTaskID(0) != 0 ? 4 : 0);
    for (uint32_t i = 0; i < offer.size(); ++i) offer[i] = Task().GetSelRTaskID(i);
    ASSERT_EQ(offer.size(), 4u);
    uint32_t other = 0;
    // The board draws from the five ids 8 to 12 and shows four, so one that is not on offer
    // remains.
    for (uint32_t t = 8; t <= 12; ++t)
        if (std::find(offer.begin(), offer.end(), t) == offer.end()) other = t;
    ASSERT_NE(other, 0u);
    ASSERT_TRUE(Gate("ReqRcvRandSelTask", {int(other)}));
    EXPECT_FALSE(Task().IsTaskProc(other)) << "not among the four";
    ASSERT_TRUE(Gate("ReqRcvRandSelTask", {int(offer[2])}));
    EXPECT_TRUE(Task().IsTaskProc(offer[2]));
    // Taking a task from the board counts as doing task 13 once. The refused request before it
    // added nothing.
    EXPECT_EQ(Task().GetTaskDoneCnt(kBoardGate), 1u);
    m_A->GetSvrUIState().Close();
    // offer[3] was on the board, so the closed window is the reason that it is refused.
    ASSERT_TRUE(Gate("ReqRcvRandSelTask", {int(offer[3])}));
    EXPECT_FALSE(Task().IsTaskProc(offer[3])) << "the window is closed";
}

TEST_F(TaskChainsTest, TheScheduleRewardGivesItsStepOnceBoundAndNeedsItsCells) {
    ASSERT_TRUE(Script("Me:GetTask():ModScheduleTaskBase(15)"));
    ASSERT_TRUE(Gate("ReqRwdSchedule", {0}));
    EXPECT_EQ(Tokens(), 0) << "15 points are below step 0's 20";
    // The call sets the points and does not add to them: after 15 and then 20 the value is 20, not
    // 35. Step 0 needs 20, so it can now be taken.
    ASSERT_TRUE(Script("Me:GetTask():ModScheduleTaskBase(20)"));
    EXPECT_EQ(Task().GetCurScheduleVal(), 20);
    m_LinkA.sent.clear();
    // The points suffice for step 0, so these requests fail because of their step numbers, on both
    // sides of the range.
    for (int step : {4, -1, 7}) ASSERT_TRUE(Gate("ReqRwdSchedule", {step}));
    EXPECT_EQ(Tokens(), 0) << "steps outside 0..3";
    ASSERT_TRUE(Gate("ReqRwdSchedule", {0}));
    EXPECT_EQ(Tokens(), 2);
    // The two items are the first to come into the room box, so they lie in its first cell, where
    // their binding can be checked.
    const SItem* held = m_A->GetItemList().GetItemFromPlace(SItemPos{pos_room_itembox, 0, 0});
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(held->GetTemplateId() == kToken);
    EXPECT_TRUE(held->IsBind());
    EXPECT_TRUE(Task().IsScheduleRwded(0));
    const auto calls = Calls(m_LinkA);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "ScheduleRwded"), calls.end());
    // The points still suffice; the step's rewarded mark is what stops a second reward.
    ASSERT_TRUE(Gate("ReqRwdSchedule", {0}));
    EXPECT_EQ(Tokens(), 2) << "taken once";
}

TEST_F(TaskChainsTest, RewardItemTablesOneAndThreeAndTheirTotalsAfterAReload) {
    const STaskRwdItemMgr* mgr = SGetTaskRwdItemMgr();
    ASSERT_NE(mgr, nullptr);
    // For a table that is not valid the row count and both totals are 0, including for the numbers
    // 0 and 11 at the ends.
    struct Case {
        int32_t k;
        bool valid;
        int32_t rows, win, lose;
    } cases[] = {{1, true, 2, 100, 100},
                 {2, false, 0, 0, 0},
                 {3, true, 1, 5, 8},
                 {0, false, 0, 0, 0},
                 {11, false, 0, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(mgr->IsValidTaskRwdItem(c.k), c.valid) << c.k;
        EXPECT_EQ(mgr->GetTaskRwdItemNum(c.k), c.rows) << c.k;
        EXPECT_EQ(mgr->GetWinTotalWeight(c.k), c.win) << c.k;
        EXPECT_EQ(mgr->GetLoseTotalWeight(c.k), c.lose) << c.k;
    }
    // Rows are counted from 1: table 1 has two rows, so 2 is its last, while 0 and 3 give an
    // invalid row.
    EXPECT_STREQ(mgr->GetTaskRwdItemInfo(1, 2).GetStr(kTaskRwdItemWinItem), "1,2,1,1");
    EXPECT_FALSE(mgr->GetTaskRwdItemInfo(1, 0).IsValid());
    EXPECT_FALSE(mgr->GetTaskRwdItemInfo(1, 3).IsValid());
    // New weights reloaded: the totals follow the table the world now reads.
    std::string text = zortest::ReadFile("./settings/task/taskrewarditem3.txt");
    // The win weight of table 3's single row, which is also its total of 5. The tabs around it
    // keep the search from matching a digit inside another number.
    const size_t at = text.find("\t5\t");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 3, "\t9\t");
    ASSERT_TRUE(zortest::WriteFile("./settings/task/taskrewarditem3.txt", text));
    // A reload has two sides: the writer prepares the new table, and the world switches to it in
    // UpdateAll. Until then the manager answers from the old one.
    SSmtPtr<ILogicCfgWriter> writer(g_CfgMgr->AquireCfgWriter("taskrewarditem3"));
    ASSERT_TRUE(writer);
    writer->PreUpdate();
    ASSERT_TRUE(writer->BeginUpdate());
    EXPECT_EQ(mgr->GetWinTotalWeight(3), 5) << "the world reads the old table until it switches";
    // Switches the world's reader to the prepared table. It has to come before CanFinish and
    // EndUpdate, which are expected to succeed once the old table is no longer read.
    m_Core.GetCfgList()->UpdateAll();
    EXPECT_EQ(mgr->GetWinTotalWeight(3), 9);
    EXPECT_TRUE(writer->CanFinish());
    EXPECT_TRUE(writer->EndUpdate());
}

TEST_F(TaskChainsTest, ACircleAtNineNeedsItsRewardAndARingAtTenRewardsOneErrand) {
    ASSERT_TRUE(Script("Me:GetTask():GainCircle(1)"));
    const auto errand = [&] {
        for (uint32_t t : kErrands)
            if (Task().IsTaskProc(t)) return t;
        return 0u;
    };
    const uint32_t first = errand();
    ASSERT_NE(first, 0u);
    // Writes the ring's circle directly, which saves playing eight circles. The errand itself
    // stays the same, so the answers below depend on the ring's circle and on the errand's own
    // parameter.
    Task().ChgProcTaskParam(kRing, 0, 8);
    EXPECT_TRUE(Task().ChkForceComplete(first)) << "below 9 circles";
    Task().ChgProcTaskParam(kRing, 0, 9);
    EXPECT_FALSE(Task().ChkForceComplete(first)) << "9 circles, not yet rewardable";
    // Parameter 0 of the errand at 1 makes it rewardable, which is what circle 9 asks for on top.
    Task().ChgProcTaskParam(first, 0, 1);
    EXPECT_TRUE(Task().ChkForceComplete(first)) << "9 circles and rewardable";
    // At 10 circles k = 1: one item; one errand is rewarded, which ends the ring.
    Task().ChgProcTaskParam(kRing, 0, 10);
    EXPECT_EQ(Task().GetForceComplteItemCnt(first), 1);
    EXPECT_EQ(Task().GetForceCompleteIBCost(first), 2);
    GiveTokens(1);
    ASSERT_TRUE(Gate("ReqForceComplete", {int(first)}));
    uint32_t errandsDone = 0;
    for (uint32_t t : kErrands) errandsDone += Task().GetTaskDoneCnt(t);
    // At circle 1 the same request rewarded two errands; at circle 10 one is enough to end the
    // ring.
    EXPECT_EQ(errandsDone, 1u);
    EXPECT_FALSE(Task().IsTaskProc(kRing));
    // Circle operations on a circle without a row change nothing.
    ASSERT_TRUE(Script("Me:GetTask():GainCircle(9) Me:GetTask():CompCircle(0) Me:GetTask():DropCircle(77)"));
    // The ring has ended above, so a task in progress here could only come from the calls on
    // circles 9, 0 and 77.
    for (uint32_t t : {kRing, kErrands[0], kErrands[1], kErrands[2]}) EXPECT_FALSE(Task().IsTaskProc(t)) << t;
}

// The sample's "Arena bout" (task 18): expected time 10, failure factors 500, rises of 1100 per
// mille a rank, score into task value 150; level 10 weights 100, 50, 10, 5 (row 1's, as level
// 10's are -1); bases 10, 5, 2, 1 for both rewards; no lowering.
TEST_F(TaskChainsTest, ActivityRewardsByWinLossAndRank) {
    // An amount is time x weight x base: exp 10 x 100 x 10 = 10000, bind 10 x 50 x 5 = 2500, money
    // 10 x 10 x 2 = 200, score 10 x 5 x 1 = 50. A loss halves these, as does a percentage of 50.
    // Rank 2 multiplies by 1.1 twice, so exp is 12100 and the score 60.5 is cut to 60.
    struct Case {
        // After the task id and the win flag or rank, the arguments 1, 2, 3, 4 name the temporary
        // values that receive exp, bind money, money and score. ActRewardRelyWin then takes a
        // percentage, and both end with the flag for the league bonus.
        const char* call;
        int32_t exp, bind, money, score;
    } cases[] = {
        {"ActRewardRelyWin(18, 1, 1, 2, 3, 4, 100, 0)", 10000, 2500, 200, 50},
        {"ActRewardRelyWin(18, 0, 1, 2, 3, 4, 100, 0)", 5000, 1250, 100, 25},
        {"ActRewardRelyWin(18, 1, 1, 2, 3, 4, 50, 0)", 5000, 1250, 100, 25},
        {"ActRewardRelyRank(18, 2, 1, 2, 3, 4, 0)", 12100, 3025, 242, 60},
        {"ActRewardRelyRank(18, 0, 1, 2, 3, 4, 0)", 10000, 2500, 200, 50},
        // Amounts past 32 bits are kept at the limit rather than wrapped.
        {"ActRewardRelyWin(18, 1, 1, 2, 3, 4, 2000000000, 0)", INT32_MAX, INT32_MAX, INT32_MAX, 1000000000},
    };
    for (const Case& c : cases) {
        // The rewards of earlier rows stay with the player, so the row is measured by the
        // difference from these values.
        const int32_t money = Money(*m_A);
        const int32_t bind = m_A->GetItemList().GetItemboxBindMoney();
        const uint32_t score = Task().GetTaskVal(150);
        ASSERT_TRUE(Script(std::string("Me:GetTask():") + c.call)) << c.call;
        EXPECT_EQ(int32_t(Task().GetTmpVal(1)), c.exp) << c.call;
        EXPECT_EQ(int32_t(Task().GetTmpVal(2)), c.bind) << c.call;
        EXPECT_EQ(int32_t(Task().GetTmpVal(3)), c.money) << c.call;
        EXPECT_EQ(int32_t(Task().GetTmpVal(4)), c.score) << c.call;
        EXPECT_EQ(Task().GetTaskVal(150) - score, uint32_t(c.score)) << c.call;
        // Leaves out the row at the 32-bit limit: money already held plus INT32_MAX does not fit,
        // so the difference would not be the amount. Its score is 50 x 20000000 = 1000000000,
        // which fits and is checked above.
        if (c.money < 100000) {
            EXPECT_EQ(Money(*m_A) - money, c.money) << c.call;
            EXPECT_EQ(m_A->GetItemList().GetItemboxBindMoney() - bind, c.bind) << c.call;
        }
    }
    // An unknown task pays nothing.
    Task().ChgTmpVal(1, 0);
    ASSERT_TRUE(Script("Me:GetTask():ActRewardRelyWin(999, 1, 1, 2, 3, 4, 100, 0)"));
    EXPECT_EQ(Task().GetTmpVal(1), 0u);
}

// Alice is a present member of a level-3 league in use (state 1) whose skill 2083 is at level 2;
// the sample's newskill_incratio is 100 per mille.
class LeagueBonusTest : public TaskChainsTest {
protected:
    // The league manager is initialised before the join is played to it through m_Block. The last
    // check makes sure that alice is linked to her league, without which no bonus could appear.
    void SetUp() override {
        TaskChainsTest::SetUp();
        if (HasFatalFailure()) return;
        m_Leagues = SGetLeagueMgr();
        ASSERT_NE(m_Leagues, nullptr);
        ASSERT_TRUE(m_Leagues->Init());
        m_Block.Init();
        leaguetest::SJoinSkilledLeague(*m_Leagues, m_Block, m_A->GetID());
        ASSERT_NE(m_A->GetLeague().GetLeagueObj(), nullptr);
    }
    void TearDown() override {
        // TearDown also runs when SetUp stopped early, and then the manager was never fetched. The
        // leagues are released while the world and m_Block still exist.
        if (m_Leagues != nullptr) m_Leagues->Unit();
        TaskChainsTest::TearDown();
    }
    // Hands a message to the league manager as if the center had sent it.
    void Center(const std::string& m) {
        m_Leagues->ProcessCenterMsg(reinterpret_cast<const uint8_t*>(m.data()), int32_t(m.size()));
    }
    // Slot 1 is cleared first, so a call that pays nothing gives 0 and not the previous amount.
    // The call must name 1 as its exp slot. EXPECT is used because ASSERT cannot stand in a
    // function that returns a value.
    int32_t ExpOf(const std::string& call) {
        Task().ChgTmpVal(1, 0);
        EXPECT_TRUE(Script("Me:GetTask():" + call)) << call;
        return int32_t(Task().GetTmpVal(1));
    }

    SLeagueMgr* m_Leagues = nullptr;
    SCWLeagueShrData m_Block;
};

// The sample's "Arena bout" at level 10 (see above): 10000 exp by a win or rank 0, and the bonus
// 2 x 10 x 10000 x 100 / 1000 = 20000 when asked.
TEST_F(LeagueBonusTest, AUsableLeagueRaisesActivityExperienceWhenAsked) {
    // 10000 for the win plus the bonus of 20000.
    EXPECT_EQ(ExpOf("ActRewardRelyWin(18, 1, 1, 2, 3, 4, 100, 1)"), 30000);
    EXPECT_EQ(ExpOf("ActRewardRelyRank(18, 0, 1, 2, 3, 4, 1)"), 30000);
    // The bonus is taken from the amount after the loss factor: 2 x 10 x 5000 x 100 / 1000 =
    // 10000.
    EXPECT_EQ(ExpOf("ActRewardRelyWin(18, 0, 1, 2, 3, 4, 100, 1)"), 5000 + 10000) << "a loss: 5000 raised";
    EXPECT_EQ(ExpOf("ActRewardRelyWin(18, 1, 1, 2, 3, 4, 100, 0)"), 10000) << "not asked";
    // A league out of use, then no league at all: no bonus.
    Center(leaguetest::SCenterDriver::Attrs(leagueproto::kC2WSyncInfoUnary, leaguetest::kLeague,
                                            {{league_unary_state, 2}}));
    EXPECT_EQ(ExpOf("ActRewardRelyWin(18, 1, 1, 2, 3, 4, 100, 1)"), 10000);
    // The league is put back in use, so that the bonus not paid below is due to the kick and not
    // to the state.
    Center(leaguetest::SCenterDriver::Attrs(leagueproto::kC2WSyncInfoUnary, leaguetest::kLeague,
                                            {{league_unary_state, 1}}));
    // Kicked: the center's base event 12 ends the player's league link.
    uint8_t buf[256];
    // The call is packed with the center-to-world header and run through the script call handler,
    // the way that ends the link in the player's own data.
    const uint32_t len = SPackRPCCall(SC2WRPCPackHeader, buf, int32_t(sizeof buf), "LeagueMgr:NtyBaseEvent",
                                      m_A->GetID(), 12, 0);
    ASSERT_TRUE(SProcessScriptRPC(SGetScriptEnv(), buf, len, 1));
    EXPECT_EQ(ExpOf("ActRewardRelyRank(18, 0, 1, 2, 3, 4, 1)"), 10000);
}

TEST_F(TaskChainsTest, TheActivityWindowCallsAndTheTableCheck) {
    ASSERT_TRUE(Script("Me:SyncAEnter(3) Me:UpdateAct(3, -4) Me:SyncAct(3, 4, 5)"));
    // The calls are held in the messager's buffer until it is flushed; without this they would not
    // be found on the link yet.
    m_A->GetMessager().FlushNagleBuff();
    const std::vector<std::string> want = {playertest::ClientCall("EA", 3),
                                           playertest::ClientCall("UpdA", 3, -4),
                                           playertest::ClientCall("SynA", 3, 4, 5)};
    for (const std::string& w : want)
        EXPECT_NE(std::find(m_LinkA.sent.begin(), m_LinkA.sent.end(), w), m_LinkA.sent.end());
    // The table check receives and force-completes every force-completable task, the ring's
    // errands through their ring, and leaves nothing in progress.
    ASSERT_TRUE(Script("Me:GetTask():TestForceComplete()"));
    EXPECT_TRUE(Task().GetNotes().empty());
    // A done count of 1 shows that the check carried kSurvey through to its reward, not merely
    // through the force completion.
    EXPECT_EQ(Task().GetTaskDoneCnt(kSurvey), 1u);
}

// The schedule's rows name the daily tasks 15..17 (10, 20 and 30 points).
class ScheduleTaskTest : public TaskChainsTest {
protected:
    // The table has to be written before the world loads its settings, since a changed file has no
    // effect until the table is read again.
    void PrepareSettings() override {
        ASSERT_TRUE(
            zortest::WriteFile("./settings/task/scheduletasks.txt",
                               "task_schedule_task_id\ttask_schedule_task_desc\ttask_schedule_task_lv\t"
                               "task_schedule_task_type\r\n1\t1\t1\t1\r\n15\tWin\t1\t0\r\n16\t"
                               "Clear\t1\t1\r\n17\tEnhance\t1\t2\r\n"));
    }
};

TEST_F(ScheduleTaskTest, TheDailyResetReceivesTheScheduleTasksAgain) {
    // Received at the first reset, when alice came in.
    for (uint32_t t : {15u, 16u, 17u}) EXPECT_TRUE(Task().IsTaskProc(t)) << t;
    // A schedule task done adds its points.
    Task().ChgProcTaskParam(15, 0, 1);
    // Reaching its goal ends the schedule task at once; no RwdTask call is needed, unlike for
    // kSurvey.
    EXPECT_FALSE(Task().IsTaskProc(15));
    EXPECT_EQ(Task().GetCurScheduleVal(), 10);
    EXPECT_EQ(Task().GetTaskDoneCnt(15), 1u);
    // The next day: points cleared, every schedule task received again with its count cleared.
    g_SysTime.store(m_SavedTime + 86400);
    Task().Active();
    EXPECT_EQ(Task().GetCurScheduleVal(), 0);
    for (uint32_t t : {15u, 16u, 17u}) EXPECT_TRUE(Task().IsTaskProc(t)) << t;
    EXPECT_EQ(Task().GetTaskDoneCnt(15), 0u);
}

// Alice captains a team of two with bob on this world.
class TwinTaskTest : public TaskChainsTest {
protected:
    static constexpr uint32_t kTeam = 41;
    // The order matters: the registry has to exist before alice creates the team in it, and bob's
    // npc needs the team id before he registers with the world.
    void SetUp() override {
        TaskChainsTest::SetUp();
        if (HasFatalFailure()) return;
        SWorldTeamAgentMgr* teams = SGetWorldTeamAgentMgr();
        teams->CrtReg(kTeam);
        teams->Create(m_A->GetID(), kTeam);
        m_B->GetNpc()->SetUnaryAttr(npc_unary_teamid, int32_t(kTeam));
        m_B->GetTeamAgent().RegInWorld();
        // The first argument is the number of members; a later test passes 3 to make the team
        // unfit for a twin task.
        Registry()->Update(2, 20, 0, 0, 2);
        IScriptEnv* env = m_Core.GetScriptEnv();
        ASSERT_TRUE(env->PushVal(SSCRIPTOBJARG{m_B, "SPlayer"}) && env->SetGlobal("Bob"));
        ASSERT_TRUE(m_A->GetTeamAgent().IsCaptain());
        m_LinkA.sent.clear();
    }
    SWorldTeamRegestry* Registry() { return SGetWorldTeamAgentMgr()->FindTeamRegistry(kTeam); }
    // The number a script expression gives, kept in alice's scratch temporary value 200.
    int32_t Answer(const std::string& call) {
        // Wraps the expression so that its number lands in a task value that can be read here. -1
        // means that the script failed to run, which differs from the 0 of a refusal.
        if (!Script("Me:GetTask():ChgTmpVal(200, " + call + ")")) return -1;
        return int32_t(Task().GetTmpVal(200));
    }
    // The string ids of the system messages a player got since the last look.
    static std::vector<uint32_t> SysMsgs(coretest::SConnectionDouble& link) {
        // The string id is the four bytes from offset 4, lowest first: 98, 10, 0, 0 give 98 + 10 x
        // 256 = 2658. Shorter messages are skipped, and the link is emptied for the next look.
        std::vector<uint32_t> ids;
        for (const std::string& m : link.sent)
            if (m.size() >= 8 && uint8_t(m[0]) == chatproto::kFamily &&
                uint8_t(m[1]) == chatproto::kPackSysMsgId)
                ids.push_back(uint8_t(m[4]) | uint32_t(uint8_t(m[5])) << 8 | uint32_t(uint8_t(m[6])) << 16 |
                              uint32_t(uint8_t(m[7])) << 24);
        link.sent.clear();
        return ids;
    }
};

TEST_F(TwinTaskTest, BothMembersReceiveTheTaskAndHearAnAbandon) {
    EXPECT_EQ(Answer("TaskMgr:CanTwinGain(Me, 8)"), 1);
    EXPECT_EQ(Answer("TaskMgr:TwinGain(Bob, 8, 0, 0)"), 0) << "bob is no captain";
    EXPECT_TRUE(SysMsgs(m_LinkB).empty()) << "and hears nothing";
    EXPECT_EQ(Answer("TaskMgr:TwinGain(Me, 8, 0, 0)"), 1);
    EXPECT_TRUE(Task().IsTaskProc(8));
    EXPECT_TRUE(m_B->GetTask().IsTaskProc(8));
    // Temporary value 16 tells the two apart: 0 for the one who started the twin task, 1 for the
    // partner.
    EXPECT_EQ(Task().GetTmpVal(16), 0u);
    EXPECT_EQ(m_B->GetTask().GetTmpVal(16), 1u);
    EXPECT_EQ(Answer("TaskMgr:CanTwinGain(Me, 8)"), 0) << "already in progress";
    // Alice gives up: bob's task fails and he is told; reason 5 tells nothing.
    ASSERT_TRUE(Script("Me:GetTask():NotiTwinAbandon(12, 8, 1)"));
    // Parameter 0 at -1 marks the task as failed; it stays in progress and can still be queried.
    EXPECT_EQ(m_B->GetTask().GetProcTaskQuery(8)->GetParam(0), -1);
    EXPECT_EQ(SysMsgs(m_LinkB), std::vector<uint32_t>{2658});
    // Takes the failure mark off again, so that the -1 below can only come from the second notice.
    m_B->GetTask().ChgProcTaskParam(8, 0, 0);
    ASSERT_TRUE(Script("Bob:GetTask():OnTwinAbandon(11, 8, 5)"));
    EXPECT_EQ(m_B->GetTask().GetProcTaskQuery(8)->GetParam(0), -1);
    EXPECT_TRUE(SysMsgs(m_LinkB).empty());
}

// The twin fixture with the twin status 2075 a copy of the sample's lasting status 2 (template
// ids are rows).
class TwinStatusTest : public TwinTaskTest {
protected:
    static constexpr uint32_t kTwinStatus = 2075;
    void PrepareSettings() override {
        ASSERT_TRUE(zortest::GrowIdTable("./settings/skill/status.txt", "2", kTwinStatus));
    }
    void SetUp() override {
        TwinTaskTest::SetUp();
        if (HasFatalFailure()) return;
        // The store needs its capacity and the preload script must be on disk before the status
        // manager starts up.
        ASSERT_TRUE(g_StatusStore.InitCapacity(8));
        ASSERT_TRUE(zortest::WriteFile("./scripts/status/preload.lua", "StatusEnv = StatusEnv or {}\n"));
        ASSERT_TRUE(SGetStatusMgr()->Init());
    }
    void TearDown() override {
        // The world goes first: its npcs may still hold statuses, whose store must outlive them.
        TwinTaskTest::TearDown();
        g_StatusStore.Unit();
    }
};

// Range 1 offers the errands 5..7, range 2 the board tasks 8..12.
TEST_F(TwinStatusTest, TheRangePickGoesToBothWithTheTwinStatusWhenAsked) {
    // Task 8 is the twin task, 2 the range to pick from and the last 1 asks for the twin status.
    EXPECT_EQ(Answer("TaskMgr:TwinGain(Me, 8, 2, 1)"), 1);
    uint32_t pick = 0;
    // Starts at 9 because 8 is the twin task itself, though it belongs to range 2 as well.
    for (uint32_t t = 9; t <= 12; ++t)
        if (Task().IsTaskProc(t)) pick = t;
    ASSERT_NE(pick, 0u) << "a board task other than the twin task itself";
    EXPECT_TRUE(m_B->GetTask().IsTaskProc(pick));
    // The marks point crosswise: each member keeps the other's id, and both keep the same picked
    // task.
    EXPECT_EQ(Task().GetTwinPlayer(), m_B->GetID());
    EXPECT_EQ(Task().GetTwinTask(), pick);
    EXPECT_EQ(m_B->GetTask().GetTwinPlayer(), m_A->GetID());
    EXPECT_EQ(m_B->GetTask().GetTwinTask(), pick);
    for (SPlayer* p : {m_A, m_B}) {
        SStatus* twin = p->GetNpc()->GetStatusList().FindStatusByTpltID(kTwinStatus);
        ASSERT_NE(twin, nullptr) << p->GetName();
        EXPECT_EQ(twin->GetLauncher(), p->GetNpc()) << "each is its own launcher";
    }
}

TEST_F(TwinStatusTest, WithoutStatusThePartnerGetsThePickAndNoTwinMark) {
    // Range 1 without the status: both still get the same errand, but the link between the two is
    // not recorded.
    EXPECT_EQ(Answer("TaskMgr:TwinGain(Me, 8, 1, 0)"), 1);
    uint32_t pick = 0;
    for (uint32_t t : kErrands)
        if (Task().IsTaskProc(t)) pick = t;
    ASSERT_NE(pick, 0u);
    EXPECT_TRUE(m_B->GetTask().IsTaskProc(pick));
    EXPECT_EQ(Task().GetTwinPlayer(), 0u);
    for (SPlayer* p : {m_A, m_B})
        EXPECT_EQ(p->GetNpc()->GetStatusList().FindStatusByTpltID(kTwinStatus), nullptr) << p->GetName();
}

TEST_F(TwinTaskTest, ATeamNotOfTwoOrAPartnerFarAwayIsRefused) {
    // Three members instead of two. The check and the gain itself both refuse, and both tell alice
    // with message 2127.
    Registry()->Update(3, 30, 0, 0, 2);
    EXPECT_EQ(Answer("TaskMgr:CanTwinGain(Me, 8)"), 0);
    EXPECT_EQ(SysMsgs(m_LinkA), std::vector<uint32_t>{2127});
    EXPECT_EQ(Answer("TaskMgr:TwinGain(Me, 8, 0, 0)"), 0);
    EXPECT_EQ(SysMsgs(m_LinkA), std::vector<uint32_t>{2127});
    // Back to two members, so the refusal below is due to the distance alone and comes with its
    // own message, 2128.
    Registry()->Update(2, 20, 0, 0, 2);
    m_B->GetNpc()->SetPos({1000 + 1001, 1000, 0});
    EXPECT_EQ(Answer("TaskMgr:CanTwinGain(Me, 8)"), 0);
    EXPECT_EQ(SysMsgs(m_LinkA), std::vector<uint32_t>{2128});
    EXPECT_FALSE(Task().IsTaskProc(8));
}

}  // namespace
