// What leaves an item: the byte layouts of its messages to the owner (104, 105, 116, 110,
// 109), the view data, and the two transfer records written and read back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "item/tests/zor_itemworld.h"
#include "item/zor_itemtranshelper.h"
#include "itemlist/zor_itempos.h"
#include "player/tests/zor_periphworld.h"

namespace {

using namespace itemtest;

// A little-endian field of a message: offset, width in bytes and the value.
struct SField {
    // Counted in bytes from the start of the message or record. Fields follow one another without
    // alignment, such as a four-byte id at offset 1.
    size_t at;
    int width;
    // Signed and 64 bits wide, so it can hold a negative four-byte value as well as an unsigned
    // byte such as 0xFF.
    int64_t value;
};

// Builds the value from the highest byte down: the bytes 02 01 at width 2 give 1, then 1 << 8 | 2
// = 0x0102. Width 4 is read as signed and narrower widths as unsigned, so a byte FF is 255 and not
// -1. The field must lie inside the message, which ExpectFields() checks first.
int64_t Read(const std::string& msg, size_t at, int width) {
    uint64_t v = 0;
    for (int i = width - 1; i >= 0; --i) v = v << 8 | uint8_t(msg[at + size_t(i)]);
    return width == 4 ? int64_t(int32_t(uint32_t(v))) : int64_t(v);
}

// The size is checked before Read() indexes the bytes. A field past the end leaves only this
// helper, not the calling test, so the test goes on with its next line after the failure.
void ExpectFields(const std::string& msg, std::initializer_list<SField> fields) {
    for (const SField& f : fields) {
        ASSERT_LE(f.at + size_t(f.width), msg.size()) << "offset " << f.at;
        EXPECT_EQ(Read(msg, f.at, f.width), f.value) << "offset " << f.at;
    }
}

class ItemSyncTest : public ItemWorld {
protected:
    void SetUp() override {
        ItemWorld::SetUp();
        m_P = &NewPlayer();
    }
    // A reference to the live list, so that a test can clear it between steps and count only what
    // the next step sends.
    std::vector<std::string>& Sent() { return m_P->connection.sent; }
    int32_t Owner() const { return m_P->player->GetIndex(); }

    TestPlayer* m_P = nullptr;
};

// The messages are compared as a whole list, so an extra, missing or reordered one fails. Of the
// calls below, four send something: one repack, one roll, one reset and one acceptance.
TEST_F(ItemSyncTest, ScriptMessagesTellTheOwnerOfPacksAndBaseRolls) {
    using playertest::ClientCall;
    SItem* sword = Make(kIronSword);
    SItem* box = Make(kGiftBox);
    ASSERT_TRUE(sword && box);
    sword->SetOwner(Owner());
    box->SetOwner(Owner());
    box->RepackagedItem("1,1,1,1,2,0", 1);
    box->RepackagedItem("", 1);  // an empty text tells nobody
    // With a last argument of 0 the roll stays silent; the same call with 1 tells the owner. The
    // percentage is therefore read after the second roll, whose value the message carries.
    sword->RandomBaseAttr(1, 0);
    sword->RandomBaseAttr(1, 1);
    const int32_t rolled = sword->GetBaseRandP();
    ASSERT_GT(rolled, 0);
    sword->ResetBaseAttr();
    // Two messages must carry this value: the reset that offers it and the acceptance that makes
    // it the current one.
    const int32_t pending = sword->GetPendingBaseRandP();
    sword->ReplaceBaseAttr();
    sword->ReplaceBaseAttr();  // nothing pending any more
    const std::vector<std::string> want{ClientCall("SyncPItem", box->GetID(), "1,1,1,1,2,0"),
                                        ClientCall("RplBaseAttr", sword->GetID(), int(rolled)),
                                        ClientCall("RstBaseAttr", sword->GetID(), int(pending)),
                                        ClientCall("RplBaseAttr", sword->GetID(), int(pending))};
    EXPECT_EQ(Sent(), want);
    Sent().clear();
    // This test made one player only, so the last index has none behind it. The reset itself still
    // runs, but there is nobody to tell.
    sword->SetOwner(kPlayers - 1);
    sword->ResetBaseAttr();
    EXPECT_TRUE(Sent().empty()) << "no valid owner";
}

// The values set here differ from the defaults so that a field written at the wrong offset shows.
// The template id 0, 12, 1, 1 of the sword stands at offsets 6 to 12, the lock count 2 at 28, the
// upgrade value 7 at 83 and the foster parameter 250 at 134.
TEST_F(ItemSyncTest, WholeItemMessageCarriesEveryFieldThenTheInlayData) {
    SItem* sword = Make(kIronSword);
    ASSERT_NE(sword, nullptr);
    sword->SetColor(3);
    sword->SetAttrNoSync(itemattr_lockcnt, 2);
    sword->SetAttrNoSync(itemattr_specialflag, 0x1F0);
    sword->SetAttrNoSync(itemattr_upgradelvp_begin + 2, 7);
    sword->SetAttrNoSync(itemattr_fosterparam, 250);
    sword->GetSlots().SetSlotCount(2);
    sword->SyncItem(Owner(), {pos_room_itembox, 7, 0}, item_gain_type_pickup);
    ASSERT_EQ(Sent().size(), 2u);
    const std::string& item = Sent()[0];
    ASSERT_EQ(item.size(), 139u) << "no pack text: a single 0 at the end";
    ExpectFields(item, {{0, 1, 104},   {1, 1, 3},     {2, 4, sword->GetID()},
                        {6, 1, 0},     {7, 2, 12},    {9, 2, 1},
                        {11, 2, 1},    {13, 1, 1},    {14, 2, 7},
                        {16, 1, 0},    {17, 4, 100},  {21, 4, 100},
                        {25, 1, 0},    {26, 2, 1},    {28, 4, 2},
                        {43, 1, 0xFF}, {44, 1, 0xF0}, {49, 1, 3},
                        {83, 1, 7},    {109, 4, 1},   {122, 4, 10},
                        {134, 4, 250}, {138, 1, 0}});
    const std::string& inlay = Sent()[1];
    ASSERT_EQ(inlay.size(), 295u);
    // Byte 5 is the slot count of 2 set above. The message keeps its full 295 bytes although no
    // stone was set.
    ExpectFields(inlay, {{0, 1, 116}, {1, 4, sword->GetID()}, {5, 1, 2}, {6, 1, 0}, {271, 4, 0}});

    SItem* box = Make(kGiftBox);
    ASSERT_NE(box, nullptr);
    Sent().clear();
    box->SyncItem(Owner(), {pos_room_itembox, 0, 0}, 0);
    ASSERT_FALSE(Sent().empty());
    // The 139 bytes already include the closing 0, so a pack text adds just its characters.
    EXPECT_EQ(Sent()[0].size(), 139u + strlen(box->GetPackText()));
    Sent().clear();
    sword->SyncItem(kPlayers - 1, {}, 0);
    EXPECT_TRUE(Sent().empty()) << "no valid player";
}

// The sizes follow from the fields. An attribute takes 1 + 4 + 1 + 4 = 10 bytes. The batch message
// takes 1 + 4, then ten entries of three bytes, then a four-byte number: 39. The reset message
// adds one more four-byte number: 43.
TEST_F(ItemSyncTest, AttributeAndBatchMessages) {
    SItem* charm = Make(kFangCharm);
    ASSERT_NE(charm, nullptr);
    charm->SetOwner(Owner());
    charm->ChgAutoSyncAttr(itemattr_durability, 55);
    charm->ChgAutoSyncAttr(itemattr_num, 1);  // no such attribute: nothing
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].size(), 10u);
    ExpectFields(Sent()[0], {{0, 1, 105}, {1, 4, charm->GetID()}, {5, 1, itemattr_durability}, {6, 4, 55}});
    Sent().clear();
    charm->RandomBatchData(0, 1);
    ASSERT_FALSE(Sent().empty());
    // The last message is taken, so the check does not depend on whether others go out before the
    // batch data.
    const std::string& batches = Sent().back();
    ASSERT_EQ(batches.size(), 39u);
    ExpectFields(batches, {{0, 1, 110}, {1, 4, charm->GetID()}, {35, 4, 1}});
    // Within an entry the percentage comes first, in one byte, and the two-byte id follows it.
    EXPECT_EQ(Read(batches, 5, 1), charm->GetBatchRandomResultP(0));
    EXPECT_EQ(Read(batches, 6, 2), charm->GetBatchRandomResultId(0));
    Sent().clear();
    charm->SyncResetBatchData(Owner(), 2, 4);
    ASSERT_EQ(Sent().size(), 1u);
    ASSERT_EQ(Sent()[0].size(), 43u);
    ExpectFields(Sent()[0], {{0, 1, 109}, {1, 4, charm->GetID()}, {35, 4, 2}, {39, 4, 4}});
}

// The first byte is a mask of the blocks really written. Blocks 1, 2, 8 and 16 take 7, 34, 4 and
// 30 bytes. With room for 40, mask and block 1 use 8; block 2 would reach 42 and is passed over,
// but block 16 still fits and ends at 38.
TEST_F(ItemSyncTest, ViewDataWritesTheBlocksThatFit) {
    SItem* charm = Make(kFangCharm);
    ASSERT_NE(charm, nullptr);
    charm->RandomBatchData(0, 0);  // batch 0 is sure to roll
    ASSERT_TRUE(charm->ChkRandomBatchInfoChged());
    uint8_t buffer[400];
    EXPECT_EQ(charm->GetItemViewData(buffer, 40, 1 | 2 | 16), 38) << "block 2 does not fit after block 1";
    EXPECT_EQ(buffer[0], 1 | 16);
    // Without room for even the mask byte nothing is written and the length is 0.
    EXPECT_EQ(charm->GetItemViewData(buffer, 0, 31), 0);
    const int32_t written = charm->GetItemViewData(buffer, sizeof buffer, 1 | 2 | 8 | 16);
    EXPECT_EQ(written, 1 + 7 + 34 + 4 + 30);
    SItem scratch;
    ASSERT_TRUE(scratch.Init(-1, 0, kFangCharm, 1, "view"));
    EXPECT_EQ(scratch.SetItemViewData(buffer, written), written);
    EXPECT_EQ(scratch.GetBatchRandomResultId(0), charm->GetBatchRandomResultId(0));
    EXPECT_EQ(scratch.GetDurability(), charm->GetDurability());
    // One byte short of the 76 written, the reader reports 0 and not the length of the blocks that
    // were whole.
    EXPECT_EQ(scratch.SetItemViewData(buffer, written - 1), 0) << "the last block cut short";
}

TEST_F(ItemSyncTest, TransferRecordRoundTripsAndKeepsWhatTheReaderRestores) {
    SItem* charm = Make(kFangCharm);
    ASSERT_NE(charm, nullptr);
    charm->RandomBatchData(0, 0);
    // Without a rolled id the comparison after reading back would hold trivially, 0 against 0.
    ASSERT_NE(charm->GetBatchRandomResultId(0), 0);
    charm->SetColor(4);
    charm->SetAttrNoSync(itemattr_compoundflag, 9);
    charm->SetAttrNoSync(itemattr_specialflag, 0x100 | item_sflag_ibbuy);
    charm->SetAttrNoSync(itemattr_fosterlv, 3);
    charm->SetAttrNoSync(itemattr_upgradelvp_begin, 5);
    charm->SetMaxDurability(120);
    charm->SetDurability(110);  // above the template's 80, within the raised maximum
    // Zeroed before writing, so that bytes the writer leaves alone cannot differ when the two
    // records are compared with memcmp() below.
    SItemTransferDataV3 record{};
    charm->GetItemtransfersData(record);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
    const std::string raw(reinterpret_cast<const char*>(bytes), sizeof record);
    // Only the ibbuy flag is expected at offset 107, although 0x100 was set along with it.
    ExpectFields(raw, {{0, 2, 4},
                       {2, 1, 0},
                       {3, 2, 16},
                       {9, 1, 4},
                       {96, 4, 110},
                       {100, 4, 120},
                       {104, 2, 1},
                       {107, 4, item_sflag_ibbuy},
                       {124, 2, 9},
                       {357, 1, 5},
                       {473, 4, 3}});
    EXPECT_STREQ(record.uuid, charm->GetUUID());

    SItem* back = SGetLiveItem(SItemMgr::CreateItem(kFangCharm, 1, 0, record.uuid));
    ASSERT_NE(back, nullptr);
    back->SetItemtransfersData(record);
    EXPECT_EQ(back->GetDurability(), 110) << "the maximum is set first";
    EXPECT_EQ(back->GetMaxDurability(), 120);
    EXPECT_EQ(back->GetCompoundFlag(), 9) << "the compound flag comes back";
    EXPECT_EQ(back->GetColor(), 4);
    EXPECT_EQ(back->GetBaseRandP(), charm->GetBaseRandP());
    // The test never sets this total. The one upgrade value given is the 5 in the first entry, so
    // the total after reading is 5 too.
    EXPECT_EQ(back->GetAutoSyncAttr(itemattr_totalupgradep), 5);
    for (int b = 0; b < kItemBatches; ++b)
        EXPECT_EQ(back->GetBatchRandomResultId(b), charm->GetBatchRandomResultId(b));
    SItemTransferDataV3 again{};
    back->GetItemtransfersData(again);
    // The ids are blanked on both sides, which leaves the comparison to the rest of the record.
    memset(again.uuid, 0, sizeof again.uuid);
    memset(record.uuid, 0, sizeof record.uuid);
    EXPECT_EQ(memcmp(&again, &record, sizeof record), 0) << "written, read and written again: the same bytes";
}

// A pack text longer than its field is cut: of 300 characters 246 are kept, with the closing 0 at
// index 246. The reader then gets a shorter but properly ended text.
TEST_F(ItemSyncTest, GiftPacksAndStonesInTheRecord) {
    SItem* box = Make(kGiftBox);
    ASSERT_NE(box, nullptr);
    const std::string text(300, '7');
    box->RepackagedItem(text.c_str(), 0);
    box->ChgSpecialFlag(item_sflag_pack, 1);
    SItemTransferDataV3 record{};
    box->GetItemtransfersData(record);
    EXPECT_EQ(strlen(record.packText), 246u);
    EXPECT_EQ(record.packText[246], '\0');
    SItem* back = Make(kGiftBox);
    ASSERT_NE(back, nullptr);
    back->SetItemtransfersData(record);
    EXPECT_EQ(std::string(back->GetPackText()), text.substr(0, 246));
    EXPECT_TRUE(back->ChkSpecialFlag(item_sflag_pack));

    // A stone keeps its rolled batches and base percentage as equipment does.
    SItem* stone = Make(kFireStone);
    ASSERT_NE(stone, nullptr);
    // Set by hand to 77 and 66 instead of rolled, so that a mix-up of the batch and base
    // percentages would show.
    stone->SetBatchRandomResultId(0, 1);
    stone->SetBatchRandomResultP(0, 77);
    stone->ChgBaseRandP(66);
    SItemTransferDataV3 stoneRecord{};
    stone->GetItemtransfersData(stoneRecord);
    SItem* stoneBack = Make(kFireStone);
    ASSERT_NE(stoneBack, nullptr);
    stoneBack->SetItemtransfersData(stoneRecord);
    EXPECT_EQ(stoneBack->GetBatchRandomResultId(0), 1);
    EXPECT_EQ(stoneBack->GetBatchRandomResultP(0), 77);
    EXPECT_EQ(stoneBack->GetBaseRandP(), 66);
}

TEST_F(ItemSyncTest, PetEquipmentRecordLeavesOutDurabilityAndThePackFlag) {
    SItem* charm = Make(kFangCharm);
    ASSERT_NE(charm, nullptr);
    charm->RandomBatchData(0, 0);
    charm->SetAttrNoSync(itemattr_bind, 1);
    // Both flags are set so that the record can show the difference: at offset 51 only ibitem is
    // left.
    charm->SetAttrNoSync(itemattr_specialflag, item_sflag_pack | item_sflag_ibitem);
    charm->SetAttrNoSync(itemattr_fosterparam, 42);
    SCreatureEquipData record{};
    charm->GetCrtEquipTransferData(record);
    const std::string raw(reinterpret_cast<const char*>(&record), sizeof record);
    ExpectFields(raw, {{0, 2, 0}, {3, 2, 16}, {46, 1, 1}, {51, 4, item_sflag_ibitem}, {411, 4, 42}});
    SItem* back = Make(kFangCharm);
    ASSERT_NE(back, nullptr);
    // The receiving charm is freshly made, so the bind state, foster parameter and batch id
    // checked below come from the record.
    back->SetCrtEquipTransferData(record);
    EXPECT_TRUE(back->IsBind());
    EXPECT_EQ(back->GetAutoSyncAttr(itemattr_fosterparam), 42);
    EXPECT_EQ(back->GetBatchRandomResultId(0), charm->GetBatchRandomResultId(0));
}

}  // namespace
