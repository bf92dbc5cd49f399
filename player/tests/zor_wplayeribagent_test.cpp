// The premium-currency agent of a player: one operation at a time, the payment it queues with its
// context, the answers by return code, the give-back of money taken before on failure, the balance
// refresh and the VIP level it sets, cash exchanges and VIP points.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "item/zor_item.h"
#include "item/zor_itemtemplatemgr.h"
#include "itemlist/zor_playeritemlist.h"
#include "player/tests/zor_emptybag.h"
#include "player/tests/zor_oneplayer.h"
#include "player/zor_playercfg.h"
#include "tests/support/zor_fakeresult.h"
#include "task/zor_vipcfg.h"
#include "tests/support/zor_recordingproc.h"

namespace {

// Checks the premium-currency agent against recorded database calls instead of a database. A
// request queues a call in m_Proc together with a context; Answer wraps the latest context in a
// result, and Player().ProcessDBRet hands it back to the agent, which matches it to the pending
// operation, completes or undoes that operation and becomes free. While one operation is pending,
// further payment requests return 0, so a test has to answer before it asks again. A completed
// payment is followed by a GetAccBalance call, which is why the lists of call names hold pairs.
// IBItemTest adds a bag for the operations that touch items.
class IBAgentTest : public playertest::OnePlayer {
protected:
    void SetUp() override {
        OnePlayer::SetUp();
        if (HasFatalFailure()) return;
        m_Shr.ChgCenterShrIData(player_shrc_acc_id, 900);
        m_Shr.ChgCenterShrIData(player_shrc_role_id, 901);
        m_Shr.ChgCenterShrIData(player_shrc_data_svr, -1);
        // The core is given pointers to recorders that are members of the fixture, so TearDown has
        // to take them back before the fixture is destroyed.
        m_Core.SetDBProcs(&m_Proc, &m_Log);
        SGetPlayerCfg()->SetInt(kPlayerCommonVar, kPlayerCommonMoneyEvent, 0);
        SGetPlayerCfg()->SetInt(kPlayerCommonVar, kPlayerIBPayBuffId, 0);
    }
    void TearDown() override {
        m_Core.SetDBProcs(nullptr, nullptr);
        OnePlayer::TearDown();
    }
    SWPlayerIBAgent& Agent() { return Player().GetIBAgent(); }
    // The answer to the last queued call: its context back with a return code.
    playertest::SFakeResult Answer(int32_t retCode, int32_t exeCode = 0) {
        // At least one call must have been queued, since back() on an empty list is undefined.
        // Build the answer before anything else is queued: a completed payment queues
        // GetAccBalance, and from then on the last context belongs to that call.
        playertest::SFakeResult r;
        r.retCode = retCode;
        r.exeCode = exeCode;
        r.context = m_Proc.contexts.back();
        return r;
    }
    // Gives an empty text when nothing was queued, so a comparison fails instead of reading past
    // an empty list.
    std::string LastCall() const { return m_Proc.calls.empty() ? "" : m_Proc.calls.back(); }
    // The names of the queued calls.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        // A recorded call reads like IBPay(900,...), so the text before the first parenthesis is
        // its name.
        for (const std::string& call : m_Proc.calls) names.push_back(call.substr(0, call.find('(')));
        return names;
    }

    zortest::SRecordingProc m_Proc;
    // Receives the calls of the second procedure channel, so they do not disturb the counts taken
    // from m_Proc.
    zortest::SRecordingProc m_Log;
};

TEST_F(IBAgentTest, OneOperationAtATimeWithItsPaymentAndContext) {
    ASSERT_EQ(Agent().ReqGainLotteryItemOp(30, 4, 5, 6, 7, 8), 1);
    EXPECT_EQ(Agent().GetOpKind(), uint32_t(kIBOpGainLotteryItem));
    ASSERT_EQ(m_Proc.calls.size(), 1u);
    const std::string call = LastCall();
    // Account, role, name, level, profession, address, kind, key, count, operation id, amount,
    // total, 1, and 0 because bound currency may pay.
    EXPECT_EQ(call.rfind("IBPay(900,901,'p',10,0,0,24,'0-12-7-4-5',1,'", 0), 0u) << call;
    EXPECT_NE(call.find(",30,30,1,0,'')"), std::string::npos) << call;
    // A reference into the recorder's list: use it before the next call is queued, as a growing
    // list may move its elements.
    const std::string& context = m_Proc.contexts.back();
    ASSERT_EQ(context.size(), kIBPayContextLength);
    // Layout of the context: byte 0 is 1, byte 1 the kind of answer, bytes 2 to 5 the player id,
    // and from byte 6 the operation id as zero-terminated text.
    EXPECT_EQ(context[0], 1);
    EXPECT_EQ(context[1], char(kDBRetIBPay));
    uint32_t id = 0;
    std::memcpy(&id, context.data() + 2, 4);
    EXPECT_EQ(id, Player().GetID());
    EXPECT_NE(call.find(std::string(context.data() + 6)), std::string::npos) << "the operation id travels";
    // Fields: {0, 0, 0, amount} and the arguments.
    EXPECT_EQ(Agent().GetOpField(4), 30u);
    // With the amount in field 4, the five arguments 4, 5, 6, 7, 8 fill fields 5 to 9.
    EXPECT_EQ(Agent().GetOpField(5), 4u);
    EXPECT_EQ(Agent().GetOpField(9), 8u);

    // A second request while one is pending queues nothing.
    EXPECT_EQ(Agent().ReqForceCompTask(5, 1), 0);
    // The shop purchase is refused as well, although it would go out as a different call,
    // BuyIBItem: the limit is per agent, not per procedure.
    EXPECT_EQ(Agent().ReqIBShopOp(5, 1, 1, {}, 1), 0);
    EXPECT_EQ(m_Proc.calls.size(), 1u);
    // The first completes, and the agent is free again.
    playertest::SFakeResult ok = Answer(1);
    Player().ProcessDBRet(&ok);
    EXPECT_EQ(Agent().GetOpKind(), uint32_t(kIBOpNone));
    EXPECT_EQ(Names(), (std::vector<std::string>{"IBPay", "GetAccBalance"}));
    // The GetAccBalance call queued by the completion is still unanswered here, so a balance
    // refresh does not occupy the agent.
    EXPECT_EQ(Agent().ReqRrefreshOp(5), 1);
}

TEST_F(IBAgentTest, AnswersCompleteByReturnCodeAndFailuresGiveTheMoneyBack) {
    struct Case {
        int32_t retCode, exeCode;
        bool paid;
        const char* why;
    } cases[] = {
        {1, 0, true, "paid"},
        {3, 0, true, "paid from bound currency"},
        {8, 0, true, "the last code counted as paid"},
        {2, 0, false, "refused"},
        {0, 0, false, "the write failed"},
        {1, 5, false, "the call failed"},
        {9, 0, false, "an unknown code is a failure"},
        {-1, 0, false, "so is a negative one"},
    };
    // Both balances are set anew in each turn, because a paid case leaves 90 and 0 behind.
    for (const Case& c : cases) {
        Player().GetItemList().SetRoomMoney(0, 100);
        Player().GetItemList().SetRoomBindMoney(0, 50);
        SUltraPayResult taken;
        // The money leaves the bag at once, before the currency payment is even queued, and the
        // bound part goes first: 50 - 50 = 0 bound and 100 - 10 = 90 plain.
        ASSERT_TRUE(Player().UltraPay(60, 25, taken, 1, 2, 0, 3, 4, 3)) << c.why;  // 50 bound, 10 plain
        // The record of what was taken goes to the agent with the request. The answer carries only
        // codes and the context, so the amounts to give back on failure must come from this
        // record.
        ASSERT_EQ(Agent().ReqMarriageOp(25, 7, 8, taken), 1) << c.why;
        playertest::SFakeResult answer = Answer(c.retCode, c.exeCode);
        Player().ProcessDBRet(&answer);
        EXPECT_EQ(Agent().GetOpKind(), uint32_t(kIBOpNone)) << c.why;
        // Paid keeps 90 plain and 0 bound. A failure gives back each kind as it was taken, 10
        // plain and 50 bound, not 60 of one kind.
        EXPECT_EQ(Player().GetItemList().GetItemboxMoney(), c.paid ? 90 : 100) << c.why;
        EXPECT_EQ(Player().GetItemList().GetItemboxBindMoney(), c.paid ? 0 : 50) << c.why;
    }
}

TEST_F(IBAgentTest, LateAndStrangeAnswersChangeNothing) {
    ASSERT_EQ(Agent().ReqRrefreshOp(5), 1);
    playertest::SFakeResult first = Answer(1);
    // An answer whose operation id is not the pending one (a late answer of an earlier login).
    playertest::SFakeResult stale = first;
    // Byte 10 lies inside the operation id, which starts at byte 6. The player id in bytes 2 to 5
    // stays intact, so the answer still names this player and only the operation id tells it
    // apart.
    stale.context[10] ^= 1;
    Player().ProcessDBRet(&stale);
    EXPECT_EQ(Agent().GetOpKind(), uint32_t(kIBOpRandTask));
    // The right one completes; the same answer again finds nothing pending.
    Player().ProcessDBRet(&first);
    EXPECT_EQ(Agent().GetOpKind(), uint32_t(kIBOpNone));
    Player().ProcessDBRet(&first);
    EXPECT_EQ(Names(), (std::vector<std::string>{"IBPay", "GetAccBalance"}));
    // An answer for a player who has left reaches no one.
    ASSERT_EQ(Agent().ReqRrefreshOp(5), 1);
    playertest::SFakeResult gone = Answer(1);
    // The player is shut down with a payment pending, and its answer comes afterwards.
    Player().Unit();
    Player().ProcessDBRet(&gone);
    // IBPay, GetAccBalance and the second IBPay: the late answer has added no balance refresh.
    EXPECT_EQ(Names().size(), 3u);
}

TEST_F(IBAgentTest, ZeroAmountsBalanceChecksAndKeys) {
    // Nothing to pay: the operation completes at once as a success, nothing is queued.
    EXPECT_EQ(Agent().ReqGainOfflineExpOp(0, 1), 1);
    EXPECT_EQ(Agent().ReqForceCompTask(0, 3), 1);
    EXPECT_EQ(Agent().GetOpKind(), uint32_t(kIBOpNone));
    EXPECT_TRUE(m_Proc.calls.empty());
    // The agent's own balance checks.
    Player().SetSyncAttr(kSyncIB, 10, 0);
    Player().SetSyncAttr(kSyncBindIB, 5, 0);
    // 11 is above the plain balance of 10 though both balances together hold 15, so this request
    // does not count the bound currency. The next one asks for 16, more than both together.
    EXPECT_EQ(Agent().ReqImeCost(11, 2), 0);
    EXPECT_EQ(Agent().ReqForceCompTask(16, 3), 0);
    EXPECT_TRUE(m_Proc.calls.empty());
    // Keys of the replacement: a low genre names the replacement, others the item.
    struct Case {
        int genre;
        const char* key;
    } cases[] = {{5, "'0-12-8-5-6'"}, {6, "'0-6-6-7-8'"}};
    for (const Case& c : cases) {
        ASSERT_EQ(Agent().ReqReplaceCostIB(3, 1, 1, c.genre, 6, 0, 0, 7, 8), 1);
        EXPECT_NE(LastCall().find(c.key), std::string::npos) << LastCall();
        // The refusal frees the agent; without it the second case would be turned away as a second
        // operation.
        playertest::SFakeResult fail = Answer(2);
        Player().ProcessDBRet(&fail);
    }
    // A long role name keeps 16 characters in the record.
    ASSERT_EQ(Agent().ReqBuyCrtFightCntOp(3, 1, "abcdefghijklmnopqrstuvwxyz", 2, 3), 1);
    // Sixteen characters and a terminator that stays zero, since the loop fills just the first 16
    // bytes.
    char name[17] = {};
    for (uint32_t f = 7; f <= 10; ++f) {
        const uint32_t v = Agent().GetOpField(f);
        // Each field packs four characters: field 7 goes to offset 0 and holds "abcd", field 10
        // goes to offset 12 and holds "mnop".
        std::memcpy(name + 4 * (f - 7), &v, 4);
    }
    EXPECT_STREQ(name, "abcdefghijklmnop");
    EXPECT_EQ(Agent().GetOpField(12), 2u);
}

TEST_F(IBAgentTest, EveryKindCompletesAndFreesTheAgentWhateverTheAnswer) {
    // A record with nothing taken, so the failing answers below have no money to give back.
    const SUltraPayResult none;
    SWPlayerIBAgent& a = Agent();
    // One entry per kind of request, reduced to its amount so that the loop can treat them alike.
    // A new kind of payment request belongs in this list.
    const std::function<int(int)> requests[] = {
        [&](int n) { return a.ReqStoneFeedOp(n, 1, 2, none); },
        [&](int n) { return a.ReqUpgradeOp(n, 1, 2, 3, 4, 5, none); },
        [&](int n) { return a.ReqRenewOp(n, 1, 2, none); },
        [&](int n) { return a.ReqMarriageOp(n, 1, 2, none); },
        [&](int n) { return a.ReqWeddingOp(n, 1, none); },
        [&](int n) { return a.ReqWeddingGiftOp(n, 1, 2, none); },
        [&](int n) { return a.ReqRrefreshOp(n); },
        [&](int n) { return a.ReqLeagueOp(&Player(), n, 1); },
        [&](int n) { return a.ReqClearCDTime(&Player(), n, 1); },
        [&](int n) { return a.ReqSmeltGold(&Player(), n, 1); },
        [&](int n) { return a.ReqImeCost(n, 1); },
        [&](int n) { return a.ReqGainTreasureOp(n, 1, 2); },
        [&](int n) { return a.ReqBuyCrtFightCntOp(n, 1, "rival", 2, 3); },
        [&](int n) { return a.ReqForceCompTask(n, 1); },
        [&](int n) { return a.ReqInstanceCleanOp(n, 1, 2, 3, 4, 5); },
        [&](int n) { return a.ReqFshInstanceCleanOp(n); },
        [&](int n) { return a.ReqClearHouseLvUpCD(n); },
        [&](int n) { return a.ReqGainOfflineExpOp(n, 1); },
        [&](int n) { return a.ReqGainTaskOffAwardOp(n, 1); },
        [&](int n) { return a.ReqRapidUpgradeOp(n, 1, 2); },
        [&](int n) { return a.ReqUseItemCostIBOp(n, 1, 2, 3); },
        [&](int n) { return a.ReqGainLotteryItemOp(n, 1, 2, 3, 4, 5); },
        [&](int n) { return a.ReqReplaceCostIB(n, 1, 1, 6, 2, 3, 4, 5, 6); },
        [&](int n) { return a.ReqIBExchgVoucher(n, 1); },
        [&](int n) { return a.ReqCrtStudySkillLock(n, 1, 2, 3, 4, 5, 6); },
        [&](int n) { return a.ReqBattleRaceCost(n, 1, 2, 3, 4, 5, 6, ""); },
    };
    // Some requests check the shown balance themselves; 100 covers the amount of 5 in each round.
    // It is not lowered meanwhile, as no balance call is answered here.
    Player().SetSyncAttr(kSyncIB, 100, 0);
    size_t k = 0;
    for (const auto& request : requests) {
        EXPECT_EQ(request(0), 1) << "kind #" << k << ": nothing to pay";
        EXPECT_EQ(a.GetOpKind(), uint32_t(kIBOpNone)) << k;
        // Paid, refused and unknown. Each must free the agent, or the request of the next round
        // returns 0 and the assertion stops the test.
        for (int32_t code : {1, 2, 9}) {
            ASSERT_EQ(request(5), 1) << k;
            EXPECT_NE(a.GetOpKind(), uint32_t(kIBOpNone)) << k;
            playertest::SFakeResult answer = Answer(code);
            Player().ProcessDBRet(&answer);
            EXPECT_EQ(a.GetOpKind(), uint32_t(kIBOpNone)) << k << " answered " << code;
        }
        ++k;
    }
}

TEST_F(IBAgentTest, ShopPurchaseAnswersPassTheirCodes) {
    struct Case {
        int32_t retCode;
        bool done;
    } cases[] = {{1, true}, {2, false}, {4, false}, {9, false}};
    for (const Case& c : cases) {
        ASSERT_EQ(Agent().ReqIBShopOp(10, 77, 2, {1, 2, 3, 4}, 0), 1);
        EXPECT_EQ(LastCall().rfind("BuyIBItem(77,2,900,901,'p',10,", 0), 0u) << LastCall();
        // The key joins the second argument, 77, and the four listed numbers with dashes.
        EXPECT_NE(LastCall().find(",4,'77-1-2-3-4','"), std::string::npos) << LastCall();
        playertest::SFakeResult answer = Answer(c.retCode);
        // The same row comes with each code, so the code alone decides how the purchase ends.
        answer.rows = {{"5", "6"}};
        Player().ProcessDBRet(&answer);
        EXPECT_EQ(Agent().GetOpKind(), uint32_t(kIBOpNone));
        // Only a purchase that went through queues a balance refresh; after a refusal the last
        // call is still BuyIBItem.
        EXPECT_EQ(LastCall().rfind("GetAccBalance", 0) == 0, c.done) << c.retCode;
    }
}

TEST_F(IBAgentTest, BalanceRefreshSetsTheShownValuesAndTheVipLevel) {
    Agent().UpdateIB();
    ASSERT_EQ(LastCall(), "GetAccBalance(900)");
    playertest::SFakeResult r = Answer(1);
    // 250 ever charged: levels 1 and 2 of the sample table (100 and 200) are reached.
    r.rows = {{"120", "30", "250", "1", "5", "1", "40"}};
    // The columns are read by position: 120 is the balance, 30 the bound balance, 250 the total, 5
    // the gifts and 40, in the seventh, the score. Reordering the row changes which value lands
    // where.
    Player().ProcessDBRet(&r);
    EXPECT_EQ(Player().GetSyncAttr(kSyncIB), 120);
    EXPECT_EQ(Player().GetSyncAttr(kSyncBindIB), 30);
    EXPECT_EQ(Player().GetSyncAttr(kSyncIBTotal), 250);
    EXPECT_EQ(Player().GetSyncAttr(kSyncVipGifts), 5);
    EXPECT_EQ(Player().GetSyncAttr(kSyncVipScore), 40);
    EXPECT_NE(Player().GetSyncAttr(kSyncFlags) & 16, 0);
    EXPECT_EQ(Player().GetTask().GetTmpVal(21), 1u);
    EXPECT_EQ(Player().GetVipLv(), 2);
    EXPECT_TRUE(Player().GetTask().GetTaskValBit(1, 20)) << "the first-charge gifts were checked";
    // A refused refresh changes nothing; a level fixed by a game master wins over the total.
    r.retCode = 0;
    // The first column now reads 1, so a refused answer that was applied after all would show a
    // balance of 1 instead of 120.
    r.rows[0][0].assign(1, '1');
    Player().ProcessDBRet(&r);
    EXPECT_EQ(Player().GetSyncAttr(kSyncIB), 120);
    // Task value 59 holds the fixed level. A total of 250 alone would give level 2, yet the level
    // becomes 4, and a direct change to 6 is refused too.
    Player().GetTask().ChgTaskVal(59, 4);
    Player().SetIBTotal(250);
    EXPECT_EQ(Player().GetVipLv(), 4);
    EXPECT_FALSE(Player().DoChgVipLv(6));
}

TEST_F(IBAgentTest, CashExchangeAndVipPointsRefreshTheBalance) {
    TestPlayer& other = AddPlayer(m_Map, {200, 200, 0});
    // Without a receiver the request returns 0.
    EXPECT_EQ(Agent().ReqCashExchange(nullptr, 5), 0);
    ASSERT_NE(Agent().ReqCashExchange(other.player.get(), 5), 0);
    // Own account, account name, role id and name, then the other's (without a shared block).
    EXPECT_EQ(LastCall(), "CashExchange(900,'',901,'p',0,'',0,'p',5)");
    playertest::SFakeResult done = Answer(1);
    Player().ProcessDBRet(&done);
    EXPECT_EQ(LastCall(), "GetAccBalance(900)");
    // VIP points: every answer refreshes the balance; a failed call as well.
    for (int32_t code : {1, 2, 0}) {
        ASSERT_EQ(Agent().ReqCostVIPScore(7, 0), 1);
        EXPECT_EQ(LastCall(), "VIPPointPay(900,7)");
        playertest::SFakeResult answer = Answer(code);
        Player().ProcessDBRet(&answer);
        // Unlike a shop purchase, which refreshes the balance only when it went through. The
        // request of the next round is accepted, so each answer has also ended the operation
        // before it.
        EXPECT_EQ(LastCall(), "GetAccBalance(900)") << code;
    }
}

// The agent with a bag: cash-shop items report their use when they leave the player.
class IBItemTest : public IBAgentTest {
protected:
    void SetUp() override {
        IBAgentTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(playertest::OpenEmptyBag(Player()));
        // Clearing lets the tests below count calls from zero. The recorded contexts stay, which
        // does no harm because Answer reads just the last one.
        m_Proc.calls.clear();  // the loaded list asks for its suits
    }
    void TearDown() override {
        // The bag is closed while the player and the recorders are still in place; the base
        // teardown takes both away.
        playertest::CloseBag(Player());
        IBAgentTest::TearDown();
    }
};

TEST_F(IBItemTest, ACashShopItemThatLeavesReportsItsUse) {
    SPlayerItemList& items = Player().GetItemList();
    ASSERT_TRUE(Player().SysAddItem(1, 1, 1, 1, 2, 2, 37, 0, 0, 0, 0, -1, -1, -1));
    SItem* potion = items.FindInItemBox(1, 1, 1, 1);
    ASSERT_NE(potion, nullptr);
    ASSERT_TRUE(items.RmvInItemBox(1, 1, 1, 1, 2, -1, 6, 190, 0));
    EXPECT_TRUE(m_Proc.calls.empty()) << "an item of the world's own";
    ASSERT_TRUE(Player().SysAddItem(1, 1, 1, 1, 1, 2, 37, 0, 0, 0, 0, -1, -1, -1));
    // Looked up again, because the first potion left the bag and its pointer must not be used any
    // more.
    potion = items.FindInItemBox(1, 1, 1, 1);
    ASSERT_NE(potion, nullptr);
    // The flag marks this one item as bought in the cash shop; the potion before it lacked the
    // flag and left without a report.
    potion->SetSpecialFlag(item_sflag_ibitem, 1);
    // Copied before the removal, since the item may not be read once it has left the bag.
    const std::string uuid = potion->GetUUID();
    ASSERT_TRUE(items.RmvInItemBox(1, 1, 1, 1, 1, -1, 6, 190, 0));
    ASSERT_EQ(m_Proc.calls.size(), 1u);
    EXPECT_EQ(m_Proc.calls[0], "IBUse('" + uuid + "',900,'',901,'p',10,0,0)");
}

TEST_F(IBItemTest, AnUpgradeWaitsForItsPaymentAndAFreeOneIsDoneAtOnce) {
    ASSERT_TRUE(Player().SysAddItem(0, 12, 1, 1, 1, 2, 37, 0, 0, 0, 0, -1, -1, -1));
    SItem* sword = Player().GetItemList().FindInItemBox(0, 12, 1, 1);
    ASSERT_NE(sword, nullptr);
    const SUltraPayResult none;
    ASSERT_EQ(Agent().ReqUpgradeOp(0, sword->GetID(), 0, 0, 0, 0, none), 1);
    EXPECT_EQ(sword->GetUpgrade(), 1) << "nothing to pay: the upgrade is done at once";
    EXPECT_TRUE(m_Proc.calls.empty());
    const struct {
        int32_t retCode;
        int32_t level;
    } answers[] = {{2, 1}, {1, 2}};
    for (const auto& a : answers) {
        ASSERT_EQ(Agent().ReqUpgradeOp(5, sword->GetID(), 0, 0, 0, 0, none), 1);
        // Both rounds expect level 1 here: 1 - 0 for the refusal and 2 - 1 for the paid one. The
        // level rises only when the answer is processed.
        EXPECT_EQ(sword->GetUpgrade(), a.level - (a.retCode == 1 ? 1 : 0)) << "not before the answer";
        playertest::SFakeResult answer = Answer(a.retCode);
        Player().ProcessDBRet(&answer);
        EXPECT_EQ(sword->GetUpgrade(), a.level) << a.retCode;
    }
}

TEST_F(IBItemTest, APackOpenedForCurrencyWaitsForOnePaymentAtATime) {
    const SItemTemplate form = SGetItemTemplate({1, 3, 1, 1});  // a three-piece gift box
    ASSERT_TRUE(form.IsValid());
    // The price of 5 is written into the loaded template table, so it applies to the template and
    // not just to this one box.
    const_cast<STabConfigHelper*>(form.Table())->SetInt(form.m_Row, kItemAttrPackItemUseIB, 5);
    SPlayerItemList& items = Player().GetItemList();
    ASSERT_TRUE(Player().SysAddItem(1, 3, 1, 1, 1, 2, 37, 0, 0, 0, 0, -1, -1, -1));
    SItem* box = items.FindInItemBox(1, 3, 1, 1);
    ASSERT_NE(box, nullptr);
    ASSERT_FALSE(box->GetPackItems().empty());
    // The id outlives the box: once the pack is opened the pointer is no longer valid, while a
    // search by id simply finds nothing.
    const uint32_t id = box->GetID();
    const auto use = [&] {
        // A use message is 13 bytes: 12 first, then the item id in bytes 1 to 4, and zeros for the
        // rest.
        uint8_t msg[13] = {12};
        std::memcpy(msg + 1, &id, 4);
        items.ProcessUseItem(msg, sizeof msg);
    };
    Player().SetSyncAttr(kSyncIB, 100, 0);
    const struct {
        int32_t retCode;
        bool opened;
    } answers[] = {{2, false}, {1, true}};
    // The refusal has to come first, as the paid round uses up the box.
    for (const auto& a : answers) {
        // Counted anew in each round, because the calls of the round before stay in the list.
        const size_t calls = m_Proc.calls.size();
        use();
        EXPECT_EQ(items.GetPendingCashOp(), 1) << a.retCode;
        use();
        EXPECT_EQ(m_Proc.calls.size(), calls + 1) << "one payment while the first waits";
        EXPECT_NE(items.SearchID(id), nullptr) << "not opened before the answer";
        playertest::SFakeResult answer = Answer(a.retCode);
        Player().ProcessDBRet(&answer);
        EXPECT_EQ(items.GetPendingCashOp(), 0) << "every answer clears the mark";
        EXPECT_EQ(items.SearchID(id) == nullptr, a.opened) << a.retCode;
    }
}

}  // namespace
