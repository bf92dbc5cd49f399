// Equipment suits through the client gate: saving the worn parts, switching back (items in the
// store stay), forgetting an item that leaves the list, the "EquipSuit" record and its reading
// (cut, over-announced and out-of-range entries), message 0x77, suit upgrade's refusals and
// its feeding of one cap to another, and the "Figure" record.
#include <gtest/gtest.h>

#include "item/zor_itemtemplatemgr.h"
#include "itemlist/tests/zor_equipimprove.h"
#include "itemlist/zor_itemlistproto.h"
#include "runtime/zor_bytecodec.h"

namespace {

using namespace itemtest;

constexpr int32_t kArms = 17;

class SuitTest : public EquipImprove {
protected:
    // The suit list messages alice received since the last look.
    std::vector<std::string> SuitLists() {
        std::vector<std::string> lists;
        for (const std::string& msg : m_LinkA.sent)
            if (!msg.empty() && uint8_t(msg[0]) == kS2CSuitList) lists.push_back(msg);
        m_LinkA.sent.clear();
        return lists;
    }
    uint32_t Worn(int32_t part) {
        const SItem* item = List().GetEquipment(part);
        return item != nullptr ? item->GetID() : 0;
    }
};

TEST_F(SuitTest, ASavedSuitIsPutOnAgainAndStoreItemsStay) {
    ASSERT_EQ(List().GetSuitCnt(), 3) << "item_shortcut_dressup of the sample";
    ASSERT_TRUE(Gate("ReqSaveSuit", {0}));
    EXPECT_EQ(Received("SaveSuitSuc"), (std::vector<std::vector<double>>{{0}}));
    for (int32_t part = 0; part < itempart_num; ++part) EXPECT_EQ(List().GetSuit(0)->parts[part], -1);

    const uint32_t blade = Bag(kRuneBlade, 0);
    ASSERT_TRUE(List().Equip({pos_room_itembox, 0, 0}, kArms));
    ASSERT_TRUE(Gate("ReqSaveSuit", {1}));
    List().UnEquip(kArms, {pos_room_itembox, 5, 0});
    ASSERT_EQ(Worn(kArms), 0u);
    ASSERT_TRUE(Gate("ReqSwitchSuit", {0})) << "an empty suit moves nothing";
    EXPECT_EQ(Worn(kArms), 0u);
    ASSERT_TRUE(Gate("ReqSwitchSuit", {1}));
    EXPECT_EQ(Worn(kArms), blade);
    EXPECT_EQ(List().ChkEquipBelongSuit(blade, 1), 1);
    EXPECT_EQ(List().ChkIsSuit(blade), 1);

    List().UnEquip(kArms, {pos_room_store, 0, 0});
    ASSERT_TRUE(Gate("ReqSwitchSuit", {1}));
    EXPECT_EQ(Worn(kArms), 0u) << "an item in the store stays there";
    uint8_t record[kSuitRecordCapacity];
    ASSERT_EQ(List().PackEquipSuit(record, sizeof record), 5u + 155u * 3u);
    EXPECT_EQ(record[5 + 155 + 5 * kArms], pos_room_store) << "saved with its store place";

    List().RemoveCount(blade, 1, 0, -1, 0);
    EXPECT_EQ(List().ChkIsSuit(blade), 0);
    EXPECT_EQ(List().GetSuit(1)->parts[kArms], -1) << "forgotten when it leaves the list";
    for (int v : {3, -1}) EXPECT_TRUE(Gate("ReqSwitchSuit", {v})) << "outside the list: nothing";
}

TEST_F(SuitTest, TheRecordReadsWholeSuitsOnlyAndEmptyForWhatItDoesNotName) {
    const uint32_t blade = Bag(kRuneBlade, 0);
    ASSERT_TRUE(List().Equip({pos_room_itembox, 0, 0}, kArms));
    ASSERT_TRUE(Gate("ReqSaveSuit", {0}));
    ASSERT_TRUE(Gate("ReqSaveSuit", {1}));
    uint8_t record[kSuitRecordCapacity];
    const size_t length = List().PackEquipSuit(record, sizeof record);
    ASSERT_EQ(length, 5u + 155u * 3u);
    EXPECT_EQ(record[5 + 5 * kArms], pos_equip);
    EXPECT_EQ(record[5 + 5 * kArms + 1], kArms);
    EXPECT_EQ(record[5], 0xFF) << "an empty part";

    const auto load = [&](std::string bytes) {
        List().InitSuits(3);
        m_LinkA.sent.clear();
        List().LoadEquipSuit(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()));
        return SuitLists();
    };
    const std::string whole(reinterpret_cast<const char*>(record), length);
    ASSERT_EQ(load(whole).size(), 1u);
    EXPECT_EQ(List().GetSuit(1)->parts[kArms], List().GetEquipment(kArms)->GetPoolIndex());

    // Announcing 3 but holding 2: both load, no suit list.
    EXPECT_TRUE(load(whole.substr(0, 5 + 155 * 2)).empty());
    EXPECT_NE(List().GetSuit(1)->parts[kArms], -1);
    // Cut inside the first suit: nothing at all.
    EXPECT_TRUE(load(whole.substr(0, 100)).empty());
    EXPECT_EQ(List().GetSuit(0)->parts[kArms], -1);
    // A part above the last one, and a room above the treasure bag, read as empty.
    std::string bad = whole;
    bad[5 + 5 * kArms + 1] = char(31);
    bad[5 + 155 + 5 * kArms] = char(14);
    ASSERT_EQ(load(bad).size(), 1u);
    EXPECT_EQ(List().GetSuit(0)->parts[kArms], -1);
    EXPECT_EQ(List().GetSuit(1)->parts[kArms], -1);

    // Message 0x77: the count and each suit's item ids.
    const std::vector<std::string> lists = load(whole);
    ASSERT_EQ(lists.size(), 1u);
    SByteReader in(reinterpret_cast<const uint8_t*>(lists[0].data()), lists[0].size());
    EXPECT_EQ(in.At<int32_t>(1), 3);
    EXPECT_EQ(in.At<uint32_t>(5 + 4 * kArms), blade);
    EXPECT_EQ(lists[0].size(), 5u + 124u * 3u);
}

TEST_F(SuitTest, SuitUpgradeRefusesWithItsCodes) {
    const uint32_t blade = Bag(kRuneBlade, 0);
    const uint32_t other = Bag(kRuneBlade, 1);
    EXPECT_EQ(List().ChkSuitUpgrade(blade, 77777), 48);
    EXPECT_EQ(List().ChkSuitUpgrade(blade, other), 46) << "the blade takes no suit upgrade value";
    ASSERT_TRUE(Gate("ReqSuitUpgrade", {int(blade), int(other)}));
    EXPECT_TRUE(Received("SuitUpgRet").empty());
    EXPECT_NE(List().SearchID(other), nullptr) << "nothing taken";
}

// Feeding one leather cap to another (the sample's suit row of part 1 goes to level 10): the kept
// cap grows by the fed one's level + 1 up to the maximum, takes the fed cap's higher value (its
// modifier grows by the difference), is bound and stays switched on when worn; the fed cap goes.
TEST_F(SuitTest, SuitUpgradeFeedsOneCapToAnother) {
    const struct {
        const char* what;
        int32_t keepMod, feedMod, keepLevel, feedLevel;
        int32_t value, level;
    } cases[] = {
        {"the higher value is taken", 3, 5, 0, 2, 5, 3},
        {"a lower value leaves it, the level stops at 10", 5, 3, 9, 2, 5, 10},
    };
    // The sample's caps name no random attribute method; method 0 reads the template's values.
    const SItemTemplate form = SGetItemTemplate(kLeatherCap);
    STabConfigHelper* table = const_cast<STabConfigHelper*>(form.Table());
    const int32_t method = table->GetInt(form.m_Row, kItemAttrRandomMethod);
    table->SetInt(form.m_Row, kItemAttrRandomMethod, 0);
    for (const auto& c : cases) {
        const uint32_t keep = Bag(kLeatherCap, 0);
        const uint32_t feed = Bag(kLeatherCap, 1);
        SItem* kept = List().SearchID(keep);
        SItem* fed = List().SearchID(feed);
        kept->SetAttrNoSync(itemattr_suitbasemod, c.keepMod);
        kept->SetAttrNoSync(itemattr_suitupgrade, c.keepLevel);
        fed->SetAttrNoSync(itemattr_suitbasemod, c.feedMod);
        fed->SetAttrNoSync(itemattr_suitupgrade, c.feedLevel);
        ASSERT_TRUE(List().Equip({pos_room_itembox, 0, 0}, -1)) << c.what;
        ASSERT_TRUE(Gate("ReqSuitUpgrade", {int(keep), int(feed)})) << c.what;
        EXPECT_EQ(Received("SuitUpgRet"), (std::vector<std::vector<double>>{{double(keep), double(c.level)}}))
            << c.what;
        EXPECT_EQ(kept->GetRandomAttrVal(0, 0), c.value) << c.what;
        EXPECT_TRUE(kept->IsBind()) << c.what;
        EXPECT_NE(kept->IsEnabled(), 0u) << c.what;
        EXPECT_EQ(List().SearchID(feed), nullptr) << c.what;
        List().RemoveCount(keep, 1, 0, -1, 0);
        m_LinkA.sent.clear();
    }
    table->SetInt(form.m_Row, kItemAttrRandomMethod, method);
}

TEST_F(SuitTest, TheFigureRecordEndsWithTheActiveElementOr0xFF) {
    uint8_t figure[kFigureRecordSize];
    ASSERT_EQ(List().PackEquipFigure(figure), 30u);
    EXPECT_EQ(figure[0], 0);
    EXPECT_EQ(figure[3], 1) << "the weapon figure flag in place of part 2";
    EXPECT_EQ(figure[29], 0xFF) << "no weapon in part 17";
    Bag(kRuneBlade, 0);
    ASSERT_TRUE(List().Equip({pos_room_itembox, 0, 0}, kArms));
    ASSERT_EQ(List().PackEquipFigure(figure), 30u);
    EXPECT_EQ(figure[29], List().GetEquipment(kArms)->GetActiveElem()) << "the worn weapon's element";
    m_Proc.calls.clear();
    ASSERT_TRUE(List().Save(nullptr, 0));
    bool suits = false, figures = false;
    for (const std::string& call : m_Proc.calls) {
        suits = suits || call.find("EquipSuit") != std::string::npos;
        figures = figures || call.find("Figure") != std::string::npos;
    }
    EXPECT_TRUE(suits);
    EXPECT_TRUE(figures);
}

}  // namespace
