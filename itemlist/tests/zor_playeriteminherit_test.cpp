// Inheritance, attribute reset, fostering and inlay through the client gate: a rune of kind 1
// moves every level, no rune answers 31; a reset takes the valuable and money together; a
// premium foster takes its materials at once, holds off a second one (58) and gives them back
// when refused; inlaying the same stone twice gives 23 and costs nothing; distilling takes a
// stone out for a rune and refuses with its codes, keeping both; a world script sets a
// stone up into the stone room, swaps it, takes it out, and a saved stone comes back there.
#include <gtest/gtest.h>

#include <algorithm>

#include "item/zor_itemenhancecfg.h"
#include "item/zor_itemmgr.h"
#include "item/zor_itemtemplatemgr.h"
#include "item/zor_itemtranshelper.h"
#include "itemlist/tests/zor_equipimprove.h"
#include "itemlist/zor_itemlistproto.h"

namespace {

using namespace itemtest;

constexpr SItemTemplateId kPerfectRune{2, 3, 3, 1};
constexpr SItemTemplateId kResetPearl{2, 6, 5, 1};
constexpr SItemTemplateId kSlotChisel{2, 5, 7, 1};
constexpr SItemTemplateId kUninlayRune{2, 4, 2, 1};
constexpr SItemTemplateId kFireStone{6, 1, 1, 1};
constexpr SItemTemplateId kFosterShard{2, 9, 11, 1};  // the part item of value weapons
constexpr uint32_t kTaskFosters = 83, kTaskFosterBuys = 84;

class InheritTest : public EquipImprove {};

TEST_F(InheritTest, APerfectRuneMovesEveryLevelAndNoRuneAnswers31) {
    const uint32_t src = Bag(kRuneBlade, 0);
    const uint32_t dst = Bag(kRuneBlade, 1);
    SItem* from = List().SearchID(src);
    from->ChgUpgrade(3);
    for (int l = 1; l <= 3; ++l) from->ChgUpgradeLvAttrP(l, 5);
    EXPECT_EQ(List().ReqInherit(src, dst, 1), 31) << "no rune of the kind held";
    EXPECT_EQ(List().ChkInherit(src, dst, 3), 31);
    EXPECT_EQ(List().ChkInherit(77777, dst, 1), 29);
    EXPECT_EQ(List().ChkInherit(src, 77777, 1), 30);
    EXPECT_EQ(Money(*m_A), kStartMoney);
    Bag(kPerfectRune, 2);
    ASSERT_TRUE(Gate("ReqInherit", {int(src), int(dst), 1}));
    EXPECT_EQ(Received("InheritSuc"), (std::vector<std::vector<double>>{{double(dst)}}));
    EXPECT_EQ(List().SearchID(dst)->GetUpgrade(), 3);
    EXPECT_TRUE(List().SearchID(dst)->IsBind());
    EXPECT_EQ(Count(kPerfectRune), 0);
    EXPECT_EQ(Money(*m_A), kStartMoney - 200) << "10 x level 10 + 100";
}

TEST_F(InheritTest, AResetTakesTheValuableAndTheMoneyTogether) {
    const uint32_t blade = Bag(kRuneBlade, 0);
    const uint32_t pearl = Bag(kResetPearl, 1);
    SetMoney(*m_A, 50);  // the reset costs 5 x 10 + 100
    EXPECT_EQ(List().ReqResetAttr(blade, pearl), 1);
    EXPECT_EQ(Count(kResetPearl), 1);
    SetMoney(*m_A, 1000);
    ASSERT_TRUE(Gate("ReqResetAttr", {int(blade), int(pearl)}));
    EXPECT_EQ(Count(kResetPearl), 0);
    EXPECT_EQ(Money(*m_A), 850);
    EXPECT_TRUE(List().SearchID(blade)->IsBind());
    EXPECT_EQ(List().ChkResetAttr(blade, blade), 12);
}

TEST_F(InheritTest, ANewSlotTakesAChiselAndTheSameStoneTwiceIsRefused) {
    const uint32_t blade = Bag(kRuneBlade, 0);
    const uint32_t chisel = Bag(kSlotChisel, 1);
    ASSERT_TRUE(Gate("ReqCreateSlot", {int(blade), int(chisel)}));
    EXPECT_EQ(Received("InlayError"), (std::vector<std::vector<double>>{{0, 0, 0, 0}}));
    ASSERT_EQ(List().SearchID(blade)->GetSlots().GetSlotCount(), 1);
    m_LinkA.sent.clear();
    List().SearchID(blade)->CreateSlot(1);
    const uint32_t ruby = Bag(kRuby, 2, 2);
    ASSERT_TRUE(Gate("ReqInlay", {int(blade), int(ruby), -1}));
    auto answer = Received("InlayError");
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0][0], 0);
    EXPECT_EQ(Money(*m_A), kStartMoney - 50) << "the first stone costs only the base";
    m_LinkA.sent.clear();
    const int32_t money = Money(*m_A);
    ASSERT_TRUE(Gate("ReqInlay", {int(blade), int(ruby), -1}));
    answer = Received("InlayError");
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0][0], 23);
    EXPECT_EQ(Money(*m_A), money);
    EXPECT_EQ(Count(kRuby), 1);
}

// Distilling through the client gate, each refusal keeping the rune and the stone where they
// are: a slot outside the item (15), an empty slot (27), no rune (25), a stone that is no longer
// a live item (27: the failure is not reported as done); then a rune takes the stone back into
// the bag and is used up.
TEST_F(InheritTest, ADistilTakesTheStoneOutWithARuneAndRefusesKeepingBoth) {
    const uint32_t blade = Bag(kRuneBlade, 0);
    SItem* equip = List().SearchID(blade);
    equip->CreateSlot(1);
    equip->CreateSlot(1);
    const uint32_t ruby = Bag(kRuby, 2, 1);
    ASSERT_TRUE(Gate("ReqInlay", {int(blade), int(ruby), 0}));
    ASSERT_EQ(Received("InlayError")[0][0], 0);
    ASSERT_EQ(Count(kRuby), 0);
    const uint32_t rune = Bag(kUninlayRune, 3, 2);
    const auto distil = [&](int slot, uint32_t with) {
        m_LinkA.sent.clear();
        EXPECT_TRUE(Gate("ReqDistilInlay", {int(blade), slot, int(with)}));
        const auto answer = Received("InlayError");
        return answer.size() == 1 ? int(answer[0][0]) : -1;
    };
    const struct {
        const char* what;
        int slot;
        uint32_t rune;
        int code;
    } refusals[] = {
        {"a slot outside the item", 2, rune, 15},
        {"an empty slot", 1, rune, 27},
        {"no rune", 0, ruby, 25},
    };
    for (const auto& r : refusals) {
        EXPECT_EQ(distil(r.slot, r.rune), r.code) << r.what;
        EXPECT_EQ(Count(kUninlayRune), 2) << r.what;
        EXPECT_NE(equip->GetInlayStoneByIdx(0), nullptr) << r.what;
    }
    EXPECT_EQ(distil(0, rune), 0);
    EXPECT_EQ(Count(kRuby), 1) << "back in the bag";
    EXPECT_EQ(Count(kUninlayRune), 1);
    EXPECT_TRUE(equip->GetSlots().IsEmpty(0));

    const uint32_t second = Bag(kRuby, 4, 1);
    ASSERT_TRUE(Gate("ReqInlay", {int(blade), int(second), 1}));
    SItemMgr::DestoryItem(equip->GetSlots().GetInlay(1));
    EXPECT_EQ(distil(1, rune), 27) << "the stone is gone";
    EXPECT_EQ(Count(kUninlayRune), 1) << "the rune is kept";
}

// Mode 0 of the sample costs 10 premium units: the shard and the two foster stones go at once,
// a second foster is refused (58) until the payment answers, the table's chance decides, and a
// refused payment gives the materials back. The count is held to the allowance reached.
TEST_F(InheritTest, APaidFosterTakesItsMaterialsAtOnceAndTheChanceDecides) {
    SFosterEquipCfg* table = SGetFosterEquipCfg();
    const int row = table->GetRowIdxByLvReq(10);
    ASSERT_GE(row, 0);
    m_A->LevelUpTo(20, 0, 1);
    SetPremium(1000, 0);
    // Only equipment with rolled random attributes is fostered; the sample's blade has fixed ones.
    const SItemTemplate form = SGetItemTemplate(kRuneBlade);
    const_cast<STabConfigHelper*>(form.Table())->SetInt(form.m_Row, kItemAttrRandomMethod, 1);
    const uint32_t blade = Bag(kRuneBlade, 0);
    ASSERT_EQ(List().ChkFosterEquip(blade, 0), 54) << "no shard";
    const struct {
        int32_t chance, payment;
        std::vector<std::vector<double>> result;
        int32_t shards;
    } cases[] = {
        {100, 1, {{1}}, 0},
        {0, 1, {{0}}, 0},
        {100, 2, {}, 1},
    };
    uint32_t fosters = 0;
    for (const auto& c : cases) {
        table->SetInt(row, kFosterLowRand0 + 2, c.chance);
        Bag(kFosterShard, 1);
        Bag(kUpgradeStone, 2, 2);
        m_LinkA.sent.clear();
        ASSERT_EQ(List().ChkFosterEquip(blade, 0), 0) << c.chance;
        ASSERT_TRUE(Gate("ReqFosterEquip", {int(blade), 0}));
        EXPECT_EQ(Count(kFosterShard), 0) << c.chance;
        EXPECT_EQ(Count(kUpgradeStone), 0) << c.chance;
        EXPECT_EQ(List().ChkFosterEquip(blade, 0), 58);
        const size_t payments = m_Proc.contexts.size();
        ASSERT_TRUE(Gate("ReqFosterEquip", {int(blade), 0}));
        EXPECT_EQ(m_Proc.contexts.size(), payments) << "no second payment";
        Pay(c.payment);
        EXPECT_EQ(Received("EFResult"), c.result) << c.chance;
        if (!c.result.empty() && c.result[0][0] == 1) ++fosters;
        EXPECT_EQ(m_A->GetTask().GetTaskVal(kTaskFosters), fosters);
        EXPECT_EQ(Count(kFosterShard), c.shards);
        EXPECT_EQ(Count(kUpgradeStone), 2 * c.shards) << "given back with the shard";
    }
    EXPECT_TRUE(List().SearchID(blade)->IsBind());
    // The sample allows 2 fosters, and 15 after one purchase.
    m_A->GetTask().ChgTaskVal(kTaskFosters, 2);
    EXPECT_EQ(List().ChkFosterEquip(blade, 0), 57);
    m_A->GetTask().ChgTaskVal(kTaskFosterBuys, 1);
    EXPECT_EQ(List().ChkFosterEquip(blade, 0), 0);
    const_cast<STabConfigHelper*>(form.Table())->SetInt(form.m_Row, kItemAttrRandomMethod, 0);
}

// The sample wears off 2 of the source's batch attributes: of 5, every paid draw offers 3 of
// them in the source's order in place of 3 of the target's 5, of 1 the one; accepting moves the
// offer onto the target, once per source and once per target.
TEST_F(InheritTest, ABatchInheritanceOffersTheKeptAttributesAndIsAcceptedOnce) {
    SetPremium(1000, 0);
    const auto withBatches = [&](int32_t cell, uint32_t count, uint32_t first) {
        const uint32_t id = Bag(kRuneBlade, cell);
        SItem* item = List().SearchID(id);
        for (uint32_t b = 0; b < count; ++b) {
            item->SetBatchRandomResultId(int(b), first + b);
            item->SetBatchRandomResultP(int(b), 50);
        }
        item->RefreshBatchAttrs();
        return id;
    };
    const uint32_t five = withBatches(0, 5, 101), one = withBatches(1, 1, 101), dst = withBatches(2, 5, 201);
    ASSERT_EQ(List().SearchID(five)->GetBatchAttrCnt(), 5);
    // The source's ids the target is offered, and the count of its own it keeps.
    const auto draw = [&](uint32_t src) {
        std::pair<std::vector<uint32_t>, int> offer;
        EXPECT_TRUE(Gate("ReqRandomInheritBatch", {int(src), int(dst)}));
        Pay(1);
        for (int b = 0; b < kItemBatches; ++b) {
            const uint32_t id = List().SearchID(dst)->GetPendingBatch(b).id;
            if (id >= 201)
                ++offer.second;
            else if (id != 0)
                offer.first.push_back(id);
        }
        return offer;
    };
    for (int round = 0; round < 20; ++round) {
        const auto [offered, kept] = draw(five);
        ASSERT_EQ(offered.size(), 3u) << round;
        EXPECT_EQ(kept, 2) << round;
        EXPECT_TRUE(std::is_sorted(offered.begin(), offered.end())) << round;
        EXPECT_LE(offered.back(), 105u);
    }
    const auto [offered, kept] = draw(one);
    EXPECT_EQ(offered, std::vector<uint32_t>{101});
    EXPECT_EQ(kept, 4);
    std::vector<uint32_t> pending;
    for (int b = 0; b < kItemBatches; ++b) pending.push_back(List().SearchID(dst)->GetPendingBatch(b).id);
    ASSERT_TRUE(Gate("ReplyReplaceBatchInherit", {int(one), int(dst), 1}));
    for (int b = 0; b < kItemBatches; ++b)
        EXPECT_EQ(uint32_t(List().SearchID(dst)->GetBatchRandomResultId(b)), pending[size_t(b)]) << b;
    EXPECT_EQ(List().SearchID(dst)->GetPendingBatch(0).id, 0u);
    EXPECT_EQ(List().ReqRandomInheritBatch(one, five), 36) << "the source gave once";
    EXPECT_EQ(List().ReqRandomInheritBatch(five, dst), 37) << "the target took once";
}

TEST_F(InheritTest, AStoneSetUpSwapsComesOutAndStaysOverASave) {
    ASSERT_TRUE(m_Core.GetScriptEnv()->DoString(
        "function C2SGate.TestStone(player, setup, pos, x, y)\n"
        "    local list = player:GetItemList()\n"
        "    local moved = setup == 1 and list:SetupStone(pos, x, y) or list:DesetupStone(pos, x, y)\n"
        "    SCallClient(player, 'TestStone', moved)\n"
        "end\n"));
    const auto stone = [&](int setup, int pos, int x) {
        m_LinkA.sent.clear();
        EXPECT_TRUE(Gate("TestStone", {setup, pos, x, 0}));
        const auto answer = Received("TestStone");
        return answer.size() == 1 && answer[0].size() == 1 ? int(answer[0][0]) : -1;
    };
    // Items are told apart by their unique ids, which a load keeps.
    const auto at = [&](int32_t pos, int32_t x) {
        const SItem* item = List().GetItemFromPlace({pos, x, 0});
        return item != nullptr ? std::string(item->GetUUID()) : std::string();
    };
    const auto uuid = [&](uint32_t id) { return std::string(List().SearchID(id)->GetUUID()); };
    const std::string first = uuid(Bag(kFireStone, 0));
    const std::string second = uuid(Bag(kFireStone, 1));
    const std::string blade = uuid(Bag(kRuneBlade, 2));
    ASSERT_NE(first, second);
    ASSERT_EQ(stone(1, pos_room_itembox, 0), 1);
    EXPECT_EQ(at(pos_room_stone, 0), first);
    EXPECT_EQ(at(pos_room_itembox, 0), "");
    const std::string moved{char(kS2CMoveItem), pos_room_itembox, 0, 0, 0, pos_room_stone, 0, 0, 0};
    EXPECT_EQ(std::count(m_LinkA.sent.begin(), m_LinkA.sent.end(), moved), 1);
    // The stone there takes the freed cell.
    ASSERT_EQ(stone(1, pos_room_itembox, 1), 1);
    EXPECT_EQ(at(pos_room_stone, 0), second);
    EXPECT_EQ(at(pos_room_itembox, 1), first);
    // Not a stone, an empty cell, the stone room itself, a cell out of the room: nothing moves.
    EXPECT_EQ(stone(1, pos_room_itembox, 2), 0);
    EXPECT_EQ(stone(1, pos_room_itembox, 5), 0);
    EXPECT_EQ(stone(1, pos_room_stone, 0), 0);
    EXPECT_EQ(stone(0, pos_room_itembox, 9999), 0);
    EXPECT_EQ(at(pos_room_itembox, 2), blade);
    EXPECT_EQ(at(pos_room_stone, 0), second);

    // A stone set up when the list is saved is there again when it is loaded.
    std::vector<uint8_t> blob(kItemBlobSize);
    blob.resize(SItemTransHelper().SaveAllItemData(List(), blob.data(), uint32_t(blob.size())));
    ASSERT_FALSE(blob.empty());
    List().ClearItems();
    ASSERT_EQ(SItemTransHelper().LoadAllItemData(List(), blob.data(), uint32_t(blob.size())), blob.size());
    EXPECT_EQ(at(pos_room_stone, 0), second);
    EXPECT_EQ(at(pos_room_itembox, 1), first);

    // Taken out into a free cell, or swapped with the stone at the target.
    ASSERT_EQ(stone(0, pos_room_itembox, 1), 1);
    EXPECT_EQ(at(pos_room_stone, 0), first);
    EXPECT_EQ(at(pos_room_itembox, 1), second);
    ASSERT_EQ(stone(0, pos_room_itembox, 7), 1);
    EXPECT_EQ(at(pos_room_stone, 0), "");
    EXPECT_EQ(at(pos_room_itembox, 7), first);
    EXPECT_EQ(stone(0, pos_room_itembox, 8), 0) << "the stone room is empty";
}

}  // namespace
