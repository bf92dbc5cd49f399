// The welfare house through the sample's gate and the loading of its record "WHItemInfo" with the
// base data (sample tables: 10 turns a day without a member card, 600 s after the first turn,
// reward weights 50/30/20, at most 3 double draws): cooldowns, the type-2 floor, records cut
// short or naming slots past 29, the diamond double's first draw and the weekly clear.
#include "itemlist/zor_welfarehouse.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "itemlist/zor_welfarehousecfg.h"
#include "player/zor_wplayerdbmgr.h"
#include "runtime/zor_bytecodec.h"
#include "script/zor_scriptconsts.h"
#include "server/zor_centershrdata.h"
#include "task/tests/zor_signinfixture.h"
#include "task/zor_playertask.h"

namespace {

// Index of the welfare record in the player's base data row, where Reload puts it.
constexpr int kWelfareColumn = 73;

// A record: turns, draws, special draws, type-2 adjustment, cooldown, then (slot, type, received,
// row) entries.
std::string Record(int turns, int doubles, int typeTwo, std::vector<std::array<int, 4>> cards, int count = -1) {
    // The header has 13 bytes: turns at 1, draws at 2, the number of cards at 3 and the adjustment
    // at 5 and 6, low byte first, so 300 becomes 44 and 1. Each card adds 12 bytes, which makes 37
    // for two cards. A count of 0 or more replaces the true number, so that a header can promise
    // cards that do not follow.
    std::string r(13, '\0');
    r[1] = char(turns);
    r[2] = char(doubles);
    r[3] = char(count >= 0 ? count : int(cards.size()));
    r[5] = char(typeTwo & 0xFF);
    r[6] = char((typeTwo >> 8) & 0xFF);
    for (const auto& c : cards) {
        std::string e(12, '\0');
        e[0] = char(c[0]);
        e[1] = char(c[1]);
        e[4] = char(c[2]);
        e[8] = char(c[3]);
        r += e;
    }
    return r;
}

// The welfare house hangs on a global function switch, so the fixture turns it on for each test
// and off again afterwards, to keep it from reaching other tests.
class WelfareHouseTest : public tasktest::ActivityWorld {
protected:
    void SetUp() override {
        ActivityWorld::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so without this check the
        // setup would go on with a half-built world.
        if (HasFatalFailure()) return;
        SChgGlobalFuncSwitchEnable(Playerdef::funcswitch_welfarehouse, 1);
    }
    void TearDown() override {
        SChgGlobalFuncSwitchEnable(Playerdef::funcswitch_welfarehouse, 0);
        ActivityWorld::TearDown();
    }
    // The player loaded again with this welfare record.
    void Reload(const std::string& record) {
        // The old player is destroyed and m_A then points to a new one. A house or card pointer
        // taken before Reload must not be used after it; House() fetches the house anew each time.
        SGetPlayerSet()->Destroy(m_A->GetIndex());
        std::vector<std::string> row = playertest::BaseRow();
        row[kWelfareColumn] = record;
        m_A = Loaded(row);
        ASSERT_NE(m_A, nullptr);
    }
    SWelfareHouse& House() { return m_A->GetWelfareHouse(); }
    int32_t Turns() { return House().GetSyncAttribute(kWHTurns); }
    // The card messages ('y') the client got since the last look.
    std::vector<std::string> Cards() {
        std::vector<std::string> cards;
        for (const std::string& m : ToClient(m_A))
            if (!m.empty() && uint8_t(m[0]) == SWelfareHouse::kCardMsg) cards.push_back(m);
        return cards;
    }
};

TEST_F(WelfareHouseTest, WithoutAMemberCardTheFirstTurnCoolsDownForTime0) {
    ASSERT_EQ(House().IsLoaded(), 1u) << "an empty record loads";
    ASSERT_TRUE(Gate("WHTurnOver", {0}));
    ASSERT_EQ(Turns(), 1);
    EXPECT_EQ(House().GetCDLeftTime(), 600);
    EXPECT_NE(House().GetWHItemInfo(0)->type, welfarehouse_rewardtype_facedown);
    const std::vector<std::string> cards = Cards();
    ASSERT_FALSE(cards.empty());
    // The kind byte and the count byte leave 12 of the 14 bytes for the card.
    EXPECT_EQ(cards.back().size(), 14u) << "one card";
    // The gate returns true for a refused turn as well, so the turn counter is what tells whether
    // the card was turned.
    ASSERT_TRUE(Gate("WHTurnOver", {1}));
    EXPECT_EQ(Turns(), 1) << "cooling down";
    ASSERT_TRUE(Gate("WHTurnOver", {0}));
    // The two steps of 599 and 1 seconds test both sides of the limit: the turn is refused with
    // one second left and passes at exactly 600.
    g_SysTime.store(g_SysTime.load() + 599);
    ASSERT_TRUE(Gate("WHTurnOver", {1}));
    EXPECT_EQ(Turns(), 1) << "one second left";
    g_SysTime.store(g_SysTime.load() + 1);
    ASSERT_TRUE(Gate("WHTurnOver", {1}));
    EXPECT_EQ(Turns(), 2);
    ASSERT_TRUE(Gate("WHTurnOver", {35}));
    EXPECT_EQ(Turns(), 2) << "no slot 35";
}

TEST_F(WelfareHouseTest, AMemberCardBoughtInTheShopLetsThePlayerTurnAgainAtOnce) {
    ASSERT_TRUE(Gate("WHTurnOver", {0}));
    ASSERT_EQ(House().GetCDLeftTime(), 600);
    // The sample's member card (category 12), bought for premium currency.
    m_A->SetSyncAttr(kSyncIB, 1000, 0);
    // The number of calls so far is the starting point for Last, which then finds only procedure
    // calls made by this purchase.
    const size_t from = m_Proc.calls.size();
    ASSERT_TRUE(Gate("IBBuy", {7, 0, 1, 0}));
    // The price row comes first, since the payment call is looked up only once this answer is in.
    // It offers one unit of template 1,13,1,1 at a price of 30, well within the 1000 set above.
    Answer(Last("GetIBItem", from),
           {{"1", "13", "1", "1", "1", "30", "100", "0", "1", "1", "", "", "-1", "1", "0"}});
    Answer(Last("BuyIBItem", from), {{"970", "0"}});
    ASSERT_EQ(m_A->CountItemInAllBox(1, 13, 1, 1, 0), 1) << "the card is in the bag";
    EXPECT_EQ(House().GetCDLeftTime(), 0);
    EXPECT_EQ(House().GetSyncAttribute(kWHCoolDown), 0);
    ASSERT_TRUE(Gate("WHTurnOver", {1}));
    EXPECT_EQ(Turns(), 2) << "no cooldown left";
}

TEST_F(WelfareHouseTest, ItsOwnLoadReadsTheRecordThroughThePersistenceFacet) {
    uint8_t context[kDBPartContextLength];
    // The context is built by hand with the load kind, the player's id and the data part. The
    // answer to GetRoleData further down is matched to this player's welfare house.
    SByteWriter(context, sizeof context).U8(kPlayerDBRetId).U8(kDBRetLoad).U32(m_A->GetID()).U8(kDBWelfare);
    const size_t from = m_Proc.calls.size();
    ASSERT_TRUE(House().Load(context, sizeof context));
    const int read = Last("GetRoleData", from);
    ASSERT_GE(read, 0);
    EXPECT_NE(m_Proc.calls[size_t(read)].find("'WHItemInfo'"), std::string::npos);
    // The result is dropped on purpose: this takes away earlier card messages, so that the count
    // below covers just the ones sent by the load.
    Cards();
    Answer(read, {{Record(2, 1, 0, {{3, 1, 0, 1}})}});
    EXPECT_EQ(Turns(), 2);
    EXPECT_EQ(House().GetSyncAttribute(kWHDoubles), 1);
    EXPECT_EQ(House().GetWHItemInfo(3)->type, welfarehouse_rewardtype_salepackage);
    EXPECT_EQ(Cards().size(), 1u) << "the loaded cards are sent";
    EXPECT_TRUE(m_A->GetDBMgr().IsDataLoadReady());
}

TEST_F(WelfareHouseTest, AtTheTypeTwoFloorNoDoubleDrawCardIsTurned) {
    // The entry's weekly clear has run; the adjustment stands at minus the type-2 weight.
    House().ChgServerRandAttr(kWHTypeTwoAdjust, -20, 0);
    for (int slot = 0; slot < 10; ++slot) {
        // An hour is longer than the 600 second cooldown, so no turn in this loop is refused for
        // coming too soon.
        g_SysTime.store(g_SysTime.load() + 3600);
        ASSERT_TRUE(Gate("WHTurnOver", {slot}));
        ASSERT_EQ(Turns(), slot + 1);
        EXPECT_NE(House().GetWHItemInfo(slot)->type, welfarehouse_rewardtype_randcnt) << slot;
    }
    // The clock moves on here too, which leaves the limit of 10 turns as the reason for the
    // refusal.
    g_SysTime.store(g_SysTime.load() + 3600);
    ASSERT_TRUE(Gate("WHTurnOver", {10}));
    EXPECT_EQ(Turns(), 10) << "the day's limit";
    House().ClearDoubleDecRand();
    EXPECT_EQ(House().GetRandAttribute(kWHTypeTwoAdjust), 0) << "the weekly clear";
}

TEST_F(WelfareHouseTest, RecordsLoadOnlyWhole) {
    // The card with slot 35 stands between two good ones, to show that it is passed over by itself
    // and that the reading goes on at the right offset for slot 4.
    Reload(Record(2, 1, 0, {{3, 1, 0, 1}, {35, 0, 1, 0}, {4, 0, 1, 0}}));
    EXPECT_EQ(House().IsLoaded(), 1u);
    EXPECT_EQ(House().GetWHItemInfo(3)->type, welfarehouse_rewardtype_salepackage);
    EXPECT_EQ(House().GetWHItemInfo(4)->received, 1u);
    const std::vector<std::string> cards = Cards();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(uint8_t(cards[0][1]), 2) << "slot 35 is skipped";
    uint8_t saved[SWelfareHouse::kRecordBuffer];
    // Saving writes what was kept, not what was loaded: the header's count is 2 instead of 3, and
    // the length is 13 + 2 * 12 = 37 bytes instead of 49.
    const std::string expected = Record(2, 1, 0, {{3, 1, 0, 1}, {4, 0, 1, 0}});
    ASSERT_EQ(House().BuildRecord(saved), int32_t(expected.size()));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(saved), expected.size()), expected);
    // The header promises one card of 12 bytes but a single byte follows. Such a record is refused
    // as a whole, and the house stays unloaded.
    Reload(Record(0, 0, 0, {}, 1) + '\x01');
    EXPECT_EQ(House().IsLoaded(), 0u) << "14 bytes: a header of one card and one byte";
    ASSERT_TRUE(Gate("WHTurnOver", {0}));
    EXPECT_EQ(Turns(), 0) << "an unloaded house does not play";
    Reload(Record(0, 0, 0, {}));
    EXPECT_EQ(House().IsLoaded(), 1u) << "the header alone";
}

TEST_F(WelfareHouseTest, AFirstDiamondDoubleNeverYieldsFactorOne) {
    Reload(Record(0, 3, 0, {}));
    m_A->SetSyncAttr(kSyncIB, 1000, 0);
    for (int round = 0; round < 12; ++round) {
        // Task value 1, bit 25, marks that the first diamond double has been used, and the check
        // at the end of the round sees it set. Clearing it makes every round a first one;
        // otherwise only round 0 would test the rule.
        m_A->GetTask().ChgTaskValBit(1, 25, 0);
        // The record starts with 3 draws and a double uses them up, so the later rounds need a new
        // one.
        if (House().GetSyncAttribute(kWHDoubles) < 1) House().AddDoubleLeftTime(1);
        const int32_t vouchers = m_A->GetSyncAttr(kSyncVoucher);
        const size_t from = m_Proc.calls.size();
        ASSERT_TRUE(Gate("WHDiamondDouble", {50}));
        const int pay = Last("IBPay", from);
        ASSERT_GE(pay, 0) << round;
        Answer(pay, {{"0", "0"}}, 1);
        // The gain is the stake of 50 times the drawn factor: factor 1 would give 50, factor 2
        // gives 100. As the factor is random, twelve rounds make a forbidden 1 likely to show.
        const int32_t gained = m_A->GetSyncAttr(kSyncVoucher) - vouchers;
        EXPECT_GE(gained, 100) << "factor 2 or more";
        EXPECT_EQ(gained % 50, 0);
        EXPECT_TRUE(m_A->GetTask().GetTaskValBit(1, 25));
    }
    House().AddDoubleLeftTime(1);
    // Read after the draw is added and before the gate takes it, so that equality at the end means
    // the refused payment gave it back.
    const int32_t held = House().GetSyncAttribute(kWHDoubles);
    const size_t from = m_Proc.calls.size();
    ASSERT_TRUE(Gate("WHDiamondDouble", {50}));
    Answer(Last("IBPay", from), {}, 2);
    EXPECT_EQ(House().GetSyncAttribute(kWHDoubles), held) << "a refused exchange returns the draw";
}

TEST_F(WelfareHouseTest, ReceiveBucketsFollowTypeAndBandMask) {
    const SWHReceiveItemCfg* table = SGetWHReceiveItemCfg();
    ASSERT_NE(table, nullptr);
    // Bands 0 and 9 both find the type 1 entry, so one configured row can stand in several buckets
    // through its band mask.
    EXPECT_EQ(table->GetBucketSize(1, 0), 1);
    EXPECT_EQ(table->GetBucketSize(1, 9), 1);
    EXPECT_EQ(table->GetBucketSize(2, 0), 1) << "kept, never drawn";
    SWelfareItemInfo card;
    EXPECT_FALSE(table->RandomItem(2, 0, card));
    EXPECT_TRUE(table->RandomItem(1, 3, card));
    // A card stores the row's position counted from zero, not its id.
    EXPECT_EQ(card.row, 1u) << "row id 2, row 1";
}

}  // namespace
