// Enhancement and inlay on the item: rolling a level's percentage, passing the enhancement on,
// making slots and inlaying a stone from the owner's bag and taking it out again, the
// arrangement one stone makes through unpacking and new slots, and the log of a foster step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actor/zor_npcstatuslist.h"
#include "actor/zor_statusmgr.h"
#include "actor/zor_statusstore.h"
#include "item/tests/zor_itemworld.h"
#include "item/zor_itemcfg.h"
#include "itemlist/zor_playeritemlist.h"
#include "player/zor_player.h"
#include "script/zor_scriptenv.h"
#include "tests/support/zor_fakeresult.h"
#include "server/zor_centershrdata.h"
#include "tests/support/zor_recordingproc.h"
#include "tests/support/zor_testfile.h"

// Drives the enhancement, potency, slot and inlay methods of an item directly and checks their
// return codes and the state they leave. The fixture rewrites the settings files first, since the
// world loads them in its SetUp, and then starts Lua and the status manager and gives one player
// an empty item list. Items made with Held belong to that player, while those made with Make have
// no owner, which is how the tests tell owner-bound steps from the rest. Messages pile up on the
// player's connection, so a test clears them before the step whose message it looks for.
int tolua_zor_world_all_open(lua_State* L);

namespace {

using namespace itemtest;

// The status the player's body gets when a level rolls its highest percentage.
constexpr uint32_t kStatusPerfect = 4539;
// The key of the shared value that shifts the rolls of level 5: the level plus 18.
constexpr uint32_t kSharedLevel5 = 5 + 18;

// One player with an empty bag in a world whose settings were adapted for these tests. The status
// scripts are reduced to a preload that creates the StatusEnv table.
class ItemEnhanceTest : public ItemWorld {
protected:
    void SetUp() override {
        // The status table has to reach this id, or the status of a highest roll would have no row
        // to come from.
        ASSERT_TRUE(zortest::GrowIdTable("./settings/skill/status.txt", "1", kStatusPerfect));
        // The charm rolls its attributes and reads inlay effect table 1, whose first effect is
        // one fire stone; a fire stone is of grade 2; equipment fosters up to level 100.
        SetColumn("./settings/item/val_atker.txt", "item_random_attr_type_methord", "1");
        SetColumn("./settings/item/val_atker.txt", "item_attr_inlay_effect_table", "1");
        SetColumn("./settings/item/stones.txt", "item_attr_user_defined_val", "2");
        const std::string ini = "./settings/item/itemcfg.ini";
        std::string text = zortest::ReadFile(ini);
        const size_t section = text.find("[FosterEquip]");
        ASSERT_NE(section, std::string::npos);
        // Inserting directly after the section's header line puts the key into that section
        // whatever follows it in the file.
        text.insert(text.find('\n', section) + 1, "equip_maxlvlimit=100\n");
        ASSERT_TRUE(zortest::WriteFile(ini, text));
        ItemWorld::SetUp();
        // SetColumn reports its failures with ASSERT, which returns from SetColumn alone; this
        // test stops the setup for those as well as for a failed base.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(m_Core.UseCompressorAndScript("World1"));
        ASSERT_EQ(tolua_zor_world_all_open(m_Core.GetScriptEnv()->GetState()), 1);
        ASSERT_TRUE(g_StatusStore.InitCapacity(64));
        ASSERT_TRUE(zortest::WriteFile("./scripts/status/preload.lua", "StatusEnv = StatusEnv or {}\n"));
        ASSERT_TRUE(SGetStatusMgr()->Init());
        m_P = &NewPlayer();
        List().Init(Owner());
        playertest::SFakeResult empty;
        // An empty result stands for a player without stored items, so the list counts as loaded
        // before a test adds to it.
        ASSERT_TRUE(List().OnLoadRet(&empty));
    }
    void TearDown() override {
        // The shared value is global and would shift the rolls of later tests if it were left set.
        SChgGlobalTaskShrData(kSharedLevel5, 0);
        ItemWorld::TearDown();
        g_StatusStore.Unit();
    }
    // Every data row of a template table gets the value in the column, added when missing.
    static void SetColumn(const std::string& path, const std::string& column, const std::string& value) {
        const std::string text = zortest::ReadFile(path);
        // The file is written back with the line ending it came with.
        const std::string eol = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
        std::vector<std::vector<std::string>> rows;
        for (size_t at = 0, end; at < text.size(); at = end + eol.size()) {
            end = text.find(eol, at);
            // A last line without a line break still becomes a row; at + eol.size() then passes
            // the end of the text and stops the loop.
            if (end == std::string::npos) end = text.size();
            // Each row starts with one empty cell, so n tabs give n + 1 cells, and empty cells
            // keep their place.
            rows.emplace_back(1);
            for (char c : text.substr(at, end - at)) {
                if (c == '\t')
                    rows.back().emplace_back();
                else
                    rows.back().back().push_back(c);
            }
        }
        ASSERT_GE(rows.size(), 2u) << path;
        size_t col = 0;
        while (col < rows[0].size() && rows[0][col] != column) ++col;
        for (size_t r = 0; r < rows.size(); ++r) {
            // A column not found leaves col at the header's width, so the cell is appended. This
            // relies on the rows being as wide as the header.
            if (col == rows[r].size()) rows[r].emplace_back();
            // Row 0 gets the column's name and row 1, which is not a data row, gets "1"; the value
            // goes into the rows from 2 on.
            rows[r][col] = r == 0 ? column : r == 1 ? "1" : value;
        }
        std::string out;
        for (const auto& row : rows) {
            // The tab depends on the index and not on the text so far, so an empty first cell
            // keeps its separator.
            for (size_t i = 0; i < row.size(); ++i) out += (i == 0 ? "" : "\t") + row[i];
            out += eol;
        }
        ASSERT_TRUE(zortest::WriteFile(path, out));
    }
    int32_t Owner() const { return m_P->player->GetIndex(); }
    SPlayerItemList& List() { return m_P->player->GetItemList(); }
    // A new item in the player's bag, or null.
    SItem* Held(const SItemTemplateId& id, int32_t count = 1) { return AddTo(List(), id, count); }
    bool Sent(uint8_t kind) const {
        for (const std::string& msg : m_P->connection.sent) {
            if (!msg.empty() && uint8_t(msg[0]) == kind) return true;
        }
        return false;
    }
    TestPlayer* m_P = nullptr;
};

TEST_F(ItemEnhanceTest, ALevelRollsBetweenItsBoundsRaisedByTheSharedValue) {
    const struct {
        int32_t shared, low, high;
        bool perfect;
    } cases[] = {{25, 30, 30, true}, {0, 10, 30, false}, {-50, 0, 30, false}};  // the status comes first
    // Without a shared value level 5 rolls between 10 and 30. A shared 25 lifts the lower bound to
    // the top, so each roll is 30 and the status is certain, while -50 pulls it down but not under
    // 0. The status stays on the body, so its case must run before others that could also roll 30.
    for (const auto& c : cases) {
        SItem* sword = Held(kIronSword);
        ASSERT_NE(sword, nullptr);
        SChgGlobalTaskShrData(kSharedLevel5, c.shared);
        // Rolls are random, so the bounds are tested over 50 of them; each roll replaces the
        // previous percentage of the level.
        for (int i = 0; i < 50; ++i) {
            sword->UpgradeLvAttrP(5);
            const int32_t p = sword->GetUpgradeLvAttrP(5);
            ASSERT_TRUE(p >= c.low && p <= c.high) << c.shared << ": " << p;
        }
        EXPECT_EQ(sword->GetUpgrade(), 5) << "raised to the rolled level";
        // Level 5 is the only level rolled so far, so the total equals its percentage.
        EXPECT_EQ(sword->GetTotalUpgradeLvAttrP(), sword->GetUpgradeLvAttrP(5));
        if (c.perfect) {
            EXPECT_NE(m_P->body->GetStatusList().FindStatusByTpltID(kStatusPerfect), nullptr)
                << "the highest roll";
        }
        sword->UpgradeLvAttrP(3);
        EXPECT_EQ(sword->GetUpgrade(), 5) << "a lower level keeps the level";
        // Levels run from 1 to 24, so these are the nearest values outside; the roll stores
        // nothing for them.
        for (int level : {0, 25}) {
            sword->UpgradeLvAttrP(level);
            EXPECT_EQ(sword->GetUpgradeLvAttrP(level), 0) << level;
        }
    }
}

TEST_F(ItemEnhanceTest, InheritingMovesTheLevelsLessTheLossUpToTheReceiversMaximum) {
    SItem* source = Held(kIronSword);
    SItem* receiver = Held(kIronSword);
    SItem* enhanced = Held(kIronSword);
    ASSERT_TRUE(source && receiver && enhanced);
    ASSERT_EQ(receiver->GetMaxUpgradeLv(), 8) << "item level 10";
    source->SetUpgrade(12);
    // Each level gets its own percentage, 101 to 112, so a value moved to the wrong level would
    // show.
    for (int level = 1; level <= 12; ++level) source->SetUpgradeLvAttrP(level, 100 + level);
    enhanced->SetUpgrade(1);
    const struct {
        int32_t receiver;
        int want;
    } refused[] = {{enhanced->GetPoolIndex(), 1}, {-1, 1}, {source->GetPoolIndex(), 1}};
    // A receiver that already has a level, an index that names no item and the source itself are
    // all refused with 1, and the source keeps its 12 levels.
    for (const auto& c : refused) {
        EXPECT_EQ(source->Inherit(c.receiver), c.want) << c.receiver;
        EXPECT_EQ(source->GetUpgrade(), 12) << c.receiver;
    }
    EXPECT_EQ(enhanced->GetUpgrade(), 1);
    SItem* loose = Make(kIronSword);  // no owner
    ASSERT_NE(loose, nullptr);
    loose->SetUpgrade(12);
    EXPECT_EQ(loose->Inherit(receiver->GetPoolIndex()), 1);
    EXPECT_EQ(receiver->GetUpgrade(), 0) << "nothing moves without an owner";
    ASSERT_EQ(source->Inherit(receiver->GetPoolIndex()), 0);
    // The 12 levels less the loss still reach the receiver's maximum, so it stops at 8.
    EXPECT_EQ(receiver->GetUpgrade(), 8);
    for (int level = 1; level <= 12; ++level) {
        // Levels 1 to 8 arrive as 101 to 108. Those of 9 to 12 are lost, because the source is
        // cleared of all twelve.
        EXPECT_EQ(receiver->GetUpgradeLvAttrP(level), level <= 8 ? 100 + level : 0) << level;
        EXPECT_EQ(source->GetUpgradeLvAttrP(level), 0) << level;
    }
    EXPECT_EQ(source->GetUpgrade(), 0);
    EXPECT_EQ(source->Inherit(enhanced->GetPoolIndex()), 1) << "nothing left to pass on";
}

TEST_F(ItemEnhanceTest, PricesFollowTheWeightAndBaseOfTheNextLevel) {
    SItem* sword = Held(kIronSword);  // detail 12: base 10 x (colour + 1)
    ASSERT_NE(sword, nullptr);
    sword->SetColor(1);
    sword->SetUpgrade(2);
    // Colour 1 makes the base 10 x 2 = 20. At level 2 the price is that of level 3, whose weight
    // is 9: 180.
    EXPECT_EQ(sword->GetUpgradeCost(), 20 * 9);
    // Going down three levels from 2 pays for two: (20 x 4 + 20 x 1) x 50 / 100 = 50, with level 2
    // weighing 4 and level 1 weighing 1.
    EXPECT_EQ(sword->GetDegradeGain(3), (20 * 4 + 20 * 1) * 50 / 100) << "levels 2 and 1, then none";
    sword->SetUpgrade(24);
    EXPECT_EQ(sword->GetUpgradeCost(), 0) << "no level past 24";
    EXPECT_FALSE(sword->ChkUpgradeNeelLv());
}

TEST_F(ItemEnhanceTest, PotencyStaysWithinZeroAndTheSuitMaximum) {
    SItem* cap = Held(kLeatherCap);  // dress of part 1: potency up to 10, group 0 from 1
    SItem* charm = Held(kFangCharm);
    ASSERT_TRUE(cap && charm);
    EXPECT_EQ(cap->GetMaxPotency(), 10);
    EXPECT_EQ(charm->GetMaxPotency(), -1) << "not dress";
    EXPECT_EQ(cap->GetPotencyAttrVal(0), -1) << "below the group's limit";
    // Adding 100 stops at the maximum of 10, worth 2 x 10 + 5 = 25. Taking 3 leaves 7, worth 19.
    // Taking 100 stops at 0, under the group's limit of 1, so the value is -1 again.
    const struct {
        int32_t delta, want, value;
    } steps[] = {{100, 10, 2 * 10 + 5}, {-3, 7, 2 * 7 + 5}, {-100, 0, -1}};
    for (const auto& s : steps) {
        cap->ModSuitUpgrade(s.delta);
        EXPECT_EQ(cap->GetAutoSyncAttr(itemattr_suitupgrade), s.want) << s.delta;
        EXPECT_EQ(cap->GetPotencyAttrVal(0), s.value) << s.delta;
    }
    EXPECT_EQ(cap->GetPotencyAttrVal(5), -1);
}

TEST_F(ItemEnhanceTest, SlotsComeByChanceAndByOneUpToTheMaximum) {
    SItem* charm = Held(kFangCharm);  // a weapon: four slots at most
    SItem* cap = Held(kLeatherCap);
    ASSERT_TRUE(charm && cap);
    // Each number is the chance of one slot. The three entries of 100 give three slots, and the 0
    // between them does not stop the one after it.
    charm->RandomSlot("100|100|0|100|0|0");
    EXPECT_EQ(charm->GetSlots().GetSlotCount(), 3);
    EXPECT_EQ(charm->ChkCreateSlot(), 0);
    EXPECT_EQ(cap->ChkCreateSlot(), 17) << "not value equipment";
    // Asking for no slot succeeds and changes nothing, even on a full item. Asking for one goes
    // from 3 to 4 and then fails with 10 at the weapon's maximum, where the check answers 18.
    const struct { int n, want, count; } steps[] = {{0, 0, 3}, {1, 0, 4}, {1, 10, 4}, {0, 0, 4}};
    for (const auto& s : steps) {
        EXPECT_EQ(charm->CreateSlot(s.n), s.want) << s.n;
        EXPECT_EQ(charm->GetSlots().GetSlotCount(), s.count) << s.n;
    }
    EXPECT_EQ(charm->ChkCreateSlot(), 18);
}

TEST_F(ItemEnhanceTest, InlayTakesOneStoneOnlyOnceItsCopySitsInTheSlot) {
    SItem* charm = Held(kFangCharm);
    SItem* stones = Held(kFireStone, 2);
    SItem* cap = Held(kLeatherCap);
    ASSERT_TRUE(charm && stones && cap);
    charm->GetSlots().SetSlotCount(2);
    const uint32_t stonesId = stones->GetID();
    // A slot of -1 lets the item choose a free one, and a number names the slot. The cap has no
    // slots, and the two ways of asking give different codes.
    EXPECT_EQ(cap->Inlay(stones->GetPoolIndex(), -1), 13) << "no free slot";
    EXPECT_EQ(cap->Inlay(stones->GetPoolIndex(), 0), 12) << "no slot";
    EXPECT_EQ(charm->Inlay(-1, -1), 1) << "no stone";
    m_P->connection.sent.clear();
    ASSERT_EQ(charm->Inlay(stones->GetPoolIndex(), -1), 0);
    // One unit leaves the stack of two, and the stone in the slot is a bound item of its own with
    // a count of 1.
    EXPECT_EQ(stones->GetItemCount(), 1);
    EXPECT_TRUE(Sent(116)) << "the inlay data";
    const SItem* inlaid = charm->GetInlayStoneByIdx(0);
    ASSERT_NE(inlaid, nullptr);
    EXPECT_EQ(inlaid->GetTemplateId(), kFireStone);
    EXPECT_TRUE(inlaid->IsBind());
    EXPECT_EQ(inlaid->GetItemCount(), 1);
    EXPECT_EQ(charm->Inlay(stones->GetPoolIndex(), -1), 14) << "a stone of that level is inlaid";
    EXPECT_EQ(stones->GetItemCount(), 1) << "the bag is untouched";
    // The stack left in the bag is still the same item under its old id.
    EXPECT_EQ(List().SearchID(stonesId), stones);

    const struct {
        const SItem* item;
        int slot, want;
    } checks[] = {{cap, -1, 21}, {charm, -1, 0}, {charm, 0, 22}, {charm, 1, 0}, {charm, 2, 15}};
    // The charm has a stone in slot 0, slot 1 free and no slot 2. Asking with -1 passes because of
    // slot 1, an occupied slot gives 22 and one past the count gives 15.
    for (const auto& c : checks) EXPECT_EQ(c.item->ChkInlay(c.slot), c.want) << c.slot;
    const struct {
        const SItem* item;
        int slot, want;
    } distils[] = {{cap, 0, 26}, {charm, 0, 0}, {charm, 1, 27}, {charm, 2, 15}, {charm, -1, 15}};
    // Taking out needs an exact slot, so -1 is out of range here, unlike for an inlay.
    for (const auto& c : distils) EXPECT_EQ(c.item->ChkDistilInlay(c.slot), c.want) << c.slot;
}

TEST_F(ItemEnhanceTest, TakingAStoneOutPutsItBackIntoTheBag) {
    SItem* charm = Held(kFangCharm);
    SItem* stones = Held(kFireStone, 1);
    SItem* cap = Held(kLeatherCap);
    ASSERT_TRUE(charm && stones && cap);
    charm->GetSlots().SetSlotCount(2);
    ASSERT_EQ(charm->Inlay(stones->GetPoolIndex(), 1), 0);
    EXPECT_EQ(List().CountItem(kFireStone), 0) << "the only stone left the bag";
    // The id is read while the stone is still in its slot, because the slot is empty once the
    // stone is out.
    const uint32_t inlaidId = charm->GetInlayStoneByIdx(1)->GetID();
    EXPECT_EQ(cap->DistilInlay(0), 12);
    // The action's codes differ from those of ChkDistilInlay: an empty slot is 15 here and 27
    // there, an item without slots 12 here and 26 there.
    EXPECT_EQ(charm->DistilInlay(0), 15) << "an empty slot";
    EXPECT_EQ(charm->DistilInlay(2), 15);
    m_P->connection.sent.clear();
    ASSERT_EQ(charm->DistilInlay(1), 0);
    EXPECT_TRUE(Sent(116));
    EXPECT_TRUE(charm->GetSlots().IsEmpty(1));
    // The same item comes back, under the id it had in the slot, and it stays bound.
    const SItem* back = List().SearchID(inlaidId);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsBind());
}

TEST_F(ItemEnhanceTest, AOneStoneArrangementHoldsWhenUnpackedAndEndsWithNewSlots) {
    SItem* charm = Held(kFangCharm);
    SItem* stone = Held(kFireStone);
    ASSERT_TRUE(charm && stone);
    charm->GetSlots().SetSlotCount(1);
    ASSERT_EQ(charm->Inlay(stone->GetPoolIndex(), -1), 0);
    const int32_t status = charm->GetInlayArrangeStatusID(0);
    ASSERT_GT(status, 0) << "the one-filter effect of the charm's table";
    uint8_t packed[kItemInlayPackSize];
    charm->PackInlyData(packed, nullptr);
    SItem* copy = Make(kFangCharm);
    ASSERT_NE(copy, nullptr);
    // The copy gets its slot before unpacking, so the packed stone has a place to go. It has no
    // owner, so the arrangement has to follow from the stones alone.
    copy->GetSlots().SetSlotCount(1);
    copy->UnpackInlyData(packed, kItemInlaySlots, nullptr);
    ASSERT_NE(copy->GetInlayStoneByIdx(0), nullptr);
    EXPECT_EQ(copy->GetInlayArrangeStatusID(0), status);
    // This rolls one slot again, yet the old stone does not carry over into it, and the
    // arrangement's status goes with the stone.
    copy->RandomSlot("100|0|0|0|0|0");
    EXPECT_EQ(copy->GetInlayStoneByIdx(0), nullptr);
    EXPECT_EQ(copy->GetInlayArrangeStatusID(0), 0) << "new slots lose the stones' arrangement";
}

TEST_F(ItemEnhanceTest, AFosterStepIsLoggedForItsOwner) {
    zortest::SRecordingProc log;
    m_Core.SetDBProcs(nullptr, &log);
    SItem* charm = Held(kFangCharm);
    ASSERT_NE(charm, nullptr);
    charm->SetColor(2);
    ASSERT_TRUE(charm->CanBeFoster());
    charm->OnEquipFoster(1, 4);
    // The log's trailing param is the second argument of OnEquipFoster, here 4.
    EXPECT_EQ(log.calls, std::vector<std::string>{
                             "WriteLog(315,'uuid',NULL,NULL,'exc suc,tempid = 0,16,1,1, param = 4',20,1,0)"});
    log.calls.clear();
    SItem* loose = Make(kFangCharm);
    ASSERT_NE(loose, nullptr);
    loose->SetColor(2);
    loose->OnEquipFoster(1, 4);
    EXPECT_TRUE(log.calls.empty()) << "no owner";
    // The recorder is a local of this test, so it has to be detached before it goes out of scope;
    // the fixture's teardown runs after that.
    m_Core.SetDBProcs(nullptr, nullptr);
}

}  // namespace
