// The item instance over the sample templates: what Init takes from the template and the
// UUID it keeps, attribute changes and the owner's dirty mark, flags, gift packs, kind tests
// and template accessors; the slot set; item descriptions.
#include "item/zor_item.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "db/log/zor_logicloghelper.h"
#include "item/tests/zor_itemworld.h"
#include "item/zor_itemcompoundrule.h"
#include "itemlist/zor_playeritemlist.h"
#include "tests/support/zor_recordingproc.h"

namespace {

using namespace itemtest;

class ItemTest : public ItemWorld {};

// Each case asks for a count and compares the new item with what its template row allows. The
// requested count is cut to the stack limit, 50 to 20 for the Red Potion, and a limit of 0 still
// gives one piece.
TEST_F(ItemTest, InitTakesTheTemplateDefaults) {
    const struct {
        SItemTemplateId id;
        int32_t count;
        int32_t wantCount, colour, durability, lvReq;
        SItemTemplateId kept;  // the row decides particular and level
    } cases[] = {
        {kRedPotion, 50, 20, 0, 0, 1, kRedPotion},   // stack limit 20
        {kGiftBox, 50, 1, 0, 0, 1, kGiftBox},        // stack limit 0
        {kIronSword, 3, 1, 0, 100, 10, kIronSword},  // colour 6 is rolled later
        {{1, 3, 0, 0}, 1, 1, 0, 0, 1, kGiftBox},     // row 2 whatever the id says
        {kFangCharm, 1, 1, 2, 80, 20, kFangCharm},
    };
    for (const auto& c : cases) {
        SItem* item = Make(c.id, c.count);
        ASSERT_NE(item, nullptr) << c.id.genre << "," << c.id.detailType;
        EXPECT_EQ(item->GetItemCount(), c.wantCount) << item->GetName();
        EXPECT_EQ(item->GetColor(), c.colour) << item->GetName();
        EXPECT_EQ(item->GetDurability(), c.durability) << item->GetName();
        EXPECT_EQ(item->GetMaxDurability(), c.durability) << item->GetName();
        EXPECT_EQ(item->GetLevelRequirement(), c.lvReq) << item->GetName();
        // The kept id comes from the template row and not from the request: asked for with
        // particular 0 and level 0, the box reports the full id of kGiftBox.
        EXPECT_EQ(item->GetTemplateId(), c.kept) << item->GetName();
        // These starting values are the same for every case, whatever its template.
        EXPECT_EQ(item->GetAutoSyncAttr(itemattr_selectattr), -1);
        EXPECT_EQ(item->GetAutoSyncAttr(itemattr_usetimes), 1);
        // A new item belongs to nobody and lies nowhere: -1 stands for no owner and for no ground
        // object.
        EXPECT_EQ(item->GetOwner(), -1);
        EXPECT_EQ(item->GetGroundObj(), -1);
    }
    EXPECT_EQ(SItemMgr::CreateItem({0, 0, 1, 1}, 1, 0, ""), -1);  // no template
}

TEST_F(ItemTest, AGivenUuidIsCopiedUpToItsTerminatorAndAnEmptyOneIsMade) {
    // Longer than the UUID field, to show the cut: kUUIDTextSize - 1 characters are kept and the
    // last byte stays for the terminator.
    const std::string longText(60, 'u');
    // The array goes on after its inner terminator, so a copy of a fixed number of bytes would
    // bring "garbage" along, which a plain string literal without it could not show.
    const char shortText[] = "abc\0garbage";
    SItem* a = Make(kRedPotion, 1, longText.c_str());
    SItem* b = Make(kRedPotion, 1, shortText);
    SItem* c = Make(kRedPotion, 1, "");
    SItem* d = Make(kRedPotion, 1, nullptr);
    ASSERT_TRUE(a && b && c && d);
    EXPECT_EQ(std::string(a->GetUUID()), longText.substr(0, kUUIDTextSize - 1));
    EXPECT_STREQ(b->GetUUID(), "abc");
    // An empty text and a null pointer are treated alike: both items get a generated id, and the
    // two ids differ.
    EXPECT_NE(std::string(c->GetUUID()), "");
    EXPECT_NE(std::string(c->GetUUID()), std::string(d->GetUUID()));
}

TEST_F(ItemTest, ChangesMarkTheOwnerOnlyWhenTheValueChanges) {
    SMap* map = AddMap(3);
    TestPlayer& p = AddPlayer(map, {100, 100, 0});
    SPlayerItemList& list = p.player->GetItemList();
    SItem* item = Make(kRedPotion, 5);
    ASSERT_NE(item, nullptr);
    // The owner is a player index, and 0 is the player added above; without it the item would have
    // no list to mark.
    item->SetOwner(0);
    // The three changes without effect come first. Nothing in this test clears the dirty mark, so
    // after a real change a wrongly set mark could no longer be noticed.
    item->ChgAutoSyncAttr(itemattr_count, 5);  // already 5
    EXPECT_FALSE(list.IsDirty());
    item->ChgAutoSyncAttr(itemattr_num, 9);  // no such attribute
    EXPECT_FALSE(list.IsDirty());
    item->ChgSpecialFlag(item_sflag_ibitem, 0);  // the bit is not set
    EXPECT_FALSE(list.IsDirty());
    // The first real change, 5 to 6, is the one that marks the owner's list.
    item->ChgAutoSyncAttr(itemattr_count, 6);
    EXPECT_TRUE(list.IsDirty());
    EXPECT_EQ(item->GetItemCount(), 6);
    item->SetOwner(kPlayers - 1);  // an empty slot: the value changes, nobody is marked
    item->ChgAutoSyncAttr(itemattr_count, 7);
    EXPECT_EQ(item->GetItemCount(), 7);
}

TEST_F(ItemTest, ColoursFlagsAndScriptValues) {
    SItem* item = Make(kIronSword);
    ASSERT_NE(item, nullptr);
    // Colour 6 is not stored: the sword, which starts at 0, still reads 0, while 5 below is kept.
    item->SetColor(6);
    EXPECT_EQ(item->GetColor(), 0);
    item->SetColor(5);
    EXPECT_EQ(item->GetColor(), 5);
    item->SetSpecialFlag(item_sflag_ibbuy, 1);
    // One matching bit is enough: the sword has the ibbuy flag but not the pack flag, and the
    // combined mask still answers true.
    EXPECT_TRUE(item->ChkSpecialFlag(item_sflag_ibbuy | item_sflag_pack));
    item->ChgSpecialFlag(item_sflag_ibbuy, 0);
    EXPECT_FALSE(item->ChkSpecialFlag(item_sflag_ibbuy));
    // Index 1 is outside the script values: the write is dropped and the read gives 0. Index 0 is
    // usable, and ModScriptIntVal adds to it, 7 - 2 = 5.
    item->SetScriptIntVal(1, 7);
    EXPECT_EQ(item->GetScriptIntVal(1), 0);
    item->SetScriptIntVal(0, 7);
    item->ModScriptIntVal(0, -2);
    EXPECT_EQ(item->GetScriptIntVal(0), 5);
    EXPECT_FALSE(item->IsResetType(3));
}

// Follows a pack text into its entries. Each piece is six numbers: the four of the template id,
// then the count and the bind flag, so 1,1,1,1,5,1 is five bound Red Potions and 1,2,1,1,3,0 three
// unbound Blue Potions.
TEST_F(ItemTest, GiftPacksKeepTheirPiecesAndHandOutDescriptions) {
    SItem* box = Make(kGiftBox);
    ASSERT_NE(box, nullptr);
    // The template's text 1,1,1,1,5,1 | 0,0,0,0,9,9 | 1,2,1,1,3,0: the middle piece is skipped.
    ASSERT_EQ(box->GetPackItems().size(), 2u);
    EXPECT_TRUE(box->ChkSpecialFlag(item_sflag_pack));
    // Sets the iteration to the first piece; each NextPackItemIter call then moves on by one, and
    // null marks the end.
    box->BeginPackItemIter();
    SItem* first = box->NextPackItemIter();
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->GetName(), "Red Potion");
    EXPECT_EQ(first->GetItemCount(), 5);
    EXPECT_TRUE(first->IsBind());
    SItem* second = box->NextPackItemIter();
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second->GetName(), "Blue Potion");
    EXPECT_EQ(second->GetItemCount(), 3);
    EXPECT_FALSE(second->IsBind());
    EXPECT_EQ(box->NextPackItemIter(), nullptr);
    // An empty text clears the text and keeps the entries.
    box->RepackagedItem("", 1);
    // Text and entries are separate state: after this call the text is empty while both pieces are
    // still listed.
    EXPECT_STREQ(box->GetPackText(), "");
    EXPECT_EQ(box->GetPackItems().size(), 2u);
    // A text that parses replaces the old entries instead of adding to them, so one piece is left
    // and not three.
    box->RepackagedItem("6,0,1,2,3,0|", 0);  // a trailing bar ends the text
    ASSERT_EQ(box->GetPackItems().size(), 1u);
    EXPECT_EQ(box->GetPackItems().front().genre, 6);
    // Too long for the pack text field: it is cut to kItemPackTextSize - 1 characters, which
    // leaves room for the terminator.
    const std::string longText(300, '1');
    box->RepackagedItem(longText.c_str(), 0);
    EXPECT_EQ(std::string(box->GetPackText()).size(), size_t(kItemPackTextSize - 1));
}

TEST_F(ItemTest, KindTestsAndTemplateAccessors) {
    const struct {
        SItemTemplateId id;
        int subType;
        bool valEquip;
    } kinds[] = {
        {{0, 15, 1, 1}, equip_sub_type_dress, false},   {kFangCharm, equip_sub_type_val, true},
        {{0, 24, 1, 1}, equip_sub_type_val, true},      {{0, 25, 1, 1}, equip_sub_type_ride, false},
        {{0, 30, 1, 1}, equip_sub_type_creature, true}, {kFireStone, equip_sub_type_null, false},
    };
    // The sub type and IsValEquip are separate answers: detail 30 has the creature sub type and
    // still counts as a val equip, while the dress and ride pieces do not.
    for (const auto& k : kinds) {
        SItem* item = Make(k.id);
        ASSERT_NE(item, nullptr) << k.id.detailType;
        EXPECT_EQ(item->GetEquipSubType(), k.subType) << k.id.detailType;
        EXPECT_EQ(item->IsValEquip(), k.valEquip) << k.id.detailType;
        EXPECT_FALSE(item->IsInstanceLimit());
    }
    SItem* sword = Make(kIronSword);
    SItem* potion = Make(kRedPotion);
    SItem* ruby = Make(kRuby);
    ASSERT_TRUE(sword && potion && ruby);
    int values[5];
    EXPECT_EQ(sword->GetProfessionRequirement(values), 2);
    EXPECT_EQ(std::vector<int>(values, values + 5), (std::vector<int>{1, 0, 1, 0, 0}));
    // Bit n stands for profession n: professions 0 and 2 give 1 + 4 = 5.
    EXPECT_EQ(sword->GetProfessionRequirementMask(), 5u);
    EXPECT_TRUE(sword->HasProfRequire());
    // "1.0.1.0" fits professions 0 and 2; "1.1.1.1" (sum 4) 0..3 but not 4, which only a sum
    // of 5 lets in.
    for (int prof = -1; prof <= 5; ++prof) {
        EXPECT_EQ(sword->IsMatchProfRequire(prof), prof == 0 || prof == 2) << prof;
        EXPECT_EQ(potion->IsMatchProfRequire(prof), prof >= 0 && prof <= 3) << prof;
    }
    EXPECT_EQ(potion->GetProfessionRequirementMask(), 15u);  // "1.1.1.1"
    // All four bits are set (1 + 2 + 4 + 8 = 15), and that does not count as a requirement, unlike
    // the sword's two.
    EXPECT_FALSE(potion->HasProfRequire());
    EXPECT_EQ(sword->GetEquipSubType(), equip_sub_type_dress);
    EXPECT_EQ(potion->GetEquipSubType(), equip_sub_type_null);
    EXPECT_TRUE(ruby->IsGemStone());
    EXPECT_EQ(ruby->GetItemQuality(), 2);
    EXPECT_TRUE(potion->IsStatMedicine());
    EXPECT_EQ(potion->GetGroup(), 1);
    EXPECT_EQ(potion->GetCDTime(), 1000);
    EXPECT_EQ(potion->GetMaxBuyCont(), 20);
    EXPECT_EQ(sword->GetMaxBuyCont(), 20);  // at least 20
    EXPECT_EQ(sword->GetDlgId(), 3);
    EXPECT_EQ(sword->GetSexIdx(), 2);
    EXPECT_EQ(sword->GetRes(5, 0), 0);
    EXPECT_EQ(sword->GetActivateAttrType(5), -1);
    EXPECT_EQ(sword->GetActiveElem(), -1);  // not a detail 16 weapon
    // The operated flag lifts the log level over the threshold (1 in the sample).
    EXPECT_EQ(sword->GetLogLevel(), 0);
    // The flag alone takes the same sword from level 0 to 2, past the threshold of 1.
    sword->SetSpecialFlag(item_sflag_operated, 1);
    EXPECT_EQ(sword->GetLogLevel(), 2);
    sword->SetAttrNoSync(itemattr_compoundflag, 2);
    EXPECT_STREQ(sword->GetCompoundFlagName(), "Refined");
    // A compound flag without a name gives an empty string and not null, so callers can print the
    // result directly.
    sword->SetAttrNoSync(itemattr_compoundflag, 3);
    EXPECT_STREQ(sword->GetCompoundFlagName(), "");
    // The armour mapping row of an item's category: the sample's Wolf Band is category 3 of set
    // 1; a sword has no category.
    SItem* band = Make({0, 19, 1, 1});
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->GetArmorCateID(), 3);
    EXPECT_STREQ(band->GetArmorPartName(), "Wolf Band");
    EXPECT_EQ(band->GetArmorsetID(), 1);
    // Without a category the lookups fall back to an empty name and set 0.
    EXPECT_STREQ(sword->GetArmorPartName(), "");
    EXPECT_EQ(sword->GetArmorsetID(), 0);
}

// Runs one slot set through its life: no slots, three slots, stones in and out, a stone destroyed
// from outside, and a resize. Each block builds on the state the one before it left.
TEST_F(ItemTest, SlotSetOwnsItsStones) {
    SItemSlotSet slots;
    EXPECT_EQ(slots.GetIdleSlotIdx(), -1);
    EXPECT_EQ(slots.CalcUsdSlotCount(), 0);
    // With no slots at all, slot 0 still counts as empty, while asking for an idle slot gives -1
    // and taking a stone out fails.
    EXPECT_TRUE(slots.IsEmpty(0));
    EXPECT_EQ(slots.GetInlay(0), -1);
    EXPECT_FALSE(slots.DistilInlay(0));
    // CreateSlot returns the index of the slot it has added, so three calls give 0, 1 and 2.
    EXPECT_EQ(slots.CreateSlot(), 0);
    EXPECT_EQ(slots.CreateSlot(), 1);
    EXPECT_EQ(slots.CreateSlot(), 2);
    EXPECT_EQ(slots.GetIdleSlotIdx(), 0);
    SItem* stone = Make(kFireStone);
    SItem* other = Make(kFireStone);
    ASSERT_TRUE(stone && other);
    // The set works with pool indices. They are kept here because both stones are destroyed later,
    // when only an index can still be looked up.
    const int32_t a = stone->GetPoolIndex(), b = other->GetPoolIndex();
    const struct {
        int slot;
        int32_t stone;
        bool ok;
    } inlays[] = {
        {-1, a, false}, {3, a, false}, {0, -1, false}, {0, kPoolItems + 100, false},
        {0, a, true},   {0, b, false},  // occupied: the old stone stays
        {1, b, true},
    };
    // The rows share one set, so their order counts: slot 0 must take stone a before stone b can
    // be refused there. The refused rows before them cover slots outside 0 to 2, no stone, and an
    // index beyond the pool.
    for (const auto& c : inlays) EXPECT_EQ(slots.SetInlay(c.slot, c.stone), c.ok) << c.slot << " " << c.stone;
    EXPECT_EQ(slots.GetInlay(0), a);
    EXPECT_EQ(slots.CalcUsdSlotCount(), 2);
    EXPECT_EQ(slots.GetIdleSlotIdx(), 2);
    // Taking a stone out keeps it alive; the slot takes another.
    EXPECT_TRUE(slots.DistilInlay(0));
    EXPECT_NE(SGetLiveItem(a), nullptr);
    // Puts the stone back so that the resize below has a live one to destroy.
    EXPECT_TRUE(slots.SetInlay(0, a));
    // A stone destroyed elsewhere still counts as used, may be overwritten, and is skipped.
    SItemMgr::DestoryItem(b);
    EXPECT_EQ(slots.CalcUsdSlotCount(), 2);
    EXPECT_FALSE(slots.IsEmpty(1));
    // Slot 1 still holds the index of the dead stone and so is not offered as idle; slot 2 is the
    // first that never had one.
    EXPECT_EQ(slots.GetIdleSlotIdx(), 2);
    // Counted after b was destroyed, so the drop by one below can only be stone a.
    const int before = LiveCount();
    slots.SetSlotCount(4);  // destroys the live stone, leaves four empty slots
    EXPECT_EQ(LiveCount(), before - 1);
    EXPECT_EQ(SGetLiveItem(a), nullptr);
    EXPECT_EQ(slots.GetSlotCount(), 4);
    EXPECT_EQ(slots.CalcUsdSlotCount(), 0);
    slots.SetSlotCount(0);
    EXPECT_EQ(slots.GetSlotCount(), 0);
}

TEST_F(ItemTest, DescriptionsParseAndMatch) {
    const struct {
        const char* text;
        bool ok;
        SCompoundItemDesc desc;
    } parses[] = {
        {"2|1", true, {2, 1}},
        {"-1|-1|3", true, {-1, -1, 3}},
        {"0|5|1|10|-1|-1|3", true, {0, 5, 1, 10, -1, -1, 3}},
        {"2|1|x|4", true, {2, 1}},  // reading stops at the letter
        {"5", true, {5}},
        {"0|0|0|0|0|0|0|0|0", true, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"-1|-1|-1|-1|-1|-1|-1|-1|-1", false, {}},
        {"", false, {}},
        {"abc", false, {}},
    };
    for (const auto& c : parses) {
        // Filled with 7s so that both outcomes show: a failed parse must leave all nine fields
        // alone, and a successful one must replace the 7s, giving fields missing from the text
        // their default values.
        SCompoundItemDesc out{7, 7, 7, 7, 7, 7, 7, 7, 7};
        EXPECT_EQ(SItemCompoundRuleHelper::ParseTargetItemDesc(c.text, out), c.ok) << c.text;
        const SCompoundItemDesc want = c.ok ? c.desc : SCompoundItemDesc{7, 7, 7, 7, 7, 7, 7, 7, 7};
        // Compares the nine fields as one run from genre on, so the order of the struct's members
        // is also the order of the numbers in the text.
        EXPECT_EQ(std::vector<int32_t>(&out.genre, &out.genre + 9),
                  std::vector<int32_t>(&want.genre, &want.genre + 9))
            << c.text;
    }
    // A separate test from parsing, which accepts the same nine zeros above. One field other than
    // zero, even the last, makes the description valid.
    EXPECT_FALSE(SItemCompoundRuleHelper::ItemDescIsValid({0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(SItemCompoundRuleHelper::ItemDescIsValid({0, 0, 0, 0, 0, 0, 0, 0, 1}));

    SItem* ruby = Make(kRuby, 7);
    ASSERT_NE(ruby, nullptr);
    const int32_t idx = ruby->GetPoolIndex();
    const struct {
        SCompoundItemDesc desc;
        uint32_t exact;
        bool match;
    } matches[] = {
        {{2, 1, -1, -1, 3}, 0, true},  // the count only on request
        {{2, 1, -1, -1, 3}, 1, false},
        {{2, 1, -1, -1, 7}, 1, true},
        {{-1, -1, -1, -1, -1, -1, -1, 0}, 0, true},  // unbound
        {{-1, -1, -1, -1, -1, -1, -1, 1}, 0, false},
        {{-1, -1, -1, -1, -1, 2}, 0, true},  // quality
        {{2, 2}, 0, false},
    };
    // Fields of -1 match anything. The last argument decides whether the count is compared: a
    // wanted 3 against the stack of 7 matches with 0 and fails with 1, while a wanted 7 matches
    // with 1.
    for (const auto& m : matches)
        EXPECT_EQ(SItemCompoundRuleHelper::MatchDesc(idx, m.desc, m.exact), m.match)
            << m.desc.detail << m.desc.count;
    SItemMgr::DestoryItem(idx);
    // The index now names no live item, so even a description that sets no field does not match;
    // -1 is answered the same way.
    EXPECT_FALSE(SItemCompoundRuleHelper::MatchDesc(idx, {}, 0));
    EXPECT_FALSE(SItemCompoundRuleHelper::MatchDesc(-1, {}, 0));
}

// The game-event rows of pooled items, and the removal logged only from the threshold on.
TEST_F(ItemTest, ItemRowsOfTheGameEventLog) {
    zortest::SRecordingProc log;
    // The second procedure object receives the log calls and keeps each one as text, so the rows
    // can be compared as strings.
    m_Core.SetDBProcs(nullptr, &log);
    SMap* map = AddMap(3);
    AddPlayer(map, {100, 100, 0});
    SItem* potion = Make(kRedPotion, 4, "IU");  // log level 2
    SItem* blue = Make(kBluePotion, 1, "BU");   // log level 0
    ASSERT_TRUE(potion && blue);
    const int32_t idx = potion->GetPoolIndex();
    using H = SLogicLogHelper;
    // In the rows for added items the count and the text share one column, "4,shop", or "4"
    // without a text. In the rows for removed items the text stands alone, NULL when missing, and
    // the stack count 4 follows the value passed in. The logging calls leave the potion alive, so
    // the cases can share it.
    const struct {
        const char* what;
        std::function<void()> call;
        std::string row;  // empty: none
    } cases[] = {
        {"common item event", [&] { H::LogPlayerComItemEvent(0, idx, 30); },
         "WriteLog(30,'uuid','IU',NULL,'1,1,1,1',0,0,0)"},
        {"added with a text", [&] { H::LogPlayerAddItem(0, idx, 31, 5, 6, 4, "shop"); },
         "WriteLog(31,'uuid','IU','4,shop','1,1,1,1',5,6,0)"},
        {"added without a text", [&] { H::LogPlayerAddItem(0, idx, 31, 5, 6, 4, nullptr); },
         "WriteLog(31,'uuid','IU','4','1,1,1,1',5,6,0)"},
        {"removed: the stack count as value", [&] { H::LogPlayerRmvItem(0, idx, 32, 1, "sold"); },
         "WriteLog(32,'uuid','IU','sold','1,1,1,1',1,4,0)"},
        {"removed without a text", [&] { H::LogPlayerRmvItem(0, idx, 32, 1, nullptr); },
         "WriteLog(32,'uuid','IU',NULL,'1,1,1,1',1,4,0)"},
        {"leaving its owner above the threshold", [&] { potion->OnDestroy(0, 42, 0, "merged"); },
         "WriteLog(42,'uuid','IU','merged','1,1,1,1',0,4,0)"},
        {"leaving its owner below the threshold", [&] { blue->OnDestroy(0, 42, 0, "merged"); }, ""},
        {"leaving a player who is not there", [&] { potion->OnDestroy(5, 42, 0, "x"); }, ""},
        {"an index naming no item", [&] { H::LogPlayerComItemEvent(0, kPoolItems + 1, 30); }, ""},
        {"event -1", [&] { H::LogPlayerAddItem(0, idx, -1, 1, 1, 1, "x"); }, ""},
    };
    for (const auto& c : cases) {
        c.call();
        std::vector<std::string> calls;
        // Swapping empties the recorder, so each case is compared with its own rows only.
        calls.swap(log.calls);
        EXPECT_EQ(calls, c.row.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.row})
            << c.what;
    }
    // The recorder is empty at this point, so the check below proves that a destroyed item's index
    // writes no row.
    SItemMgr::DestoryItem(idx);
    H::LogPlayerComItemEvent(0, idx, 30);
    EXPECT_TRUE(log.calls.empty());
    // The recorder is a local object: it is detached here so that the core does not keep a pointer
    // to it after the test body ends.
    m_Core.SetDBProcs(nullptr, nullptr);
}

}  // namespace
