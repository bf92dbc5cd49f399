// The "Creature" blob: what a list saves loads back whole; older headers and records load as
// the newer ones' prefixes; cut and miscounted blobs are refused; a list of any size saves.
#include "pet/zor_creaturetransfer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pet/tests/zor_petworld.h"
#include "pet/zor_creature.h"
#include "pet/zor_creatureproto.h"
#include "runtime/zor_bytecodec.h"

namespace {

using pettest::PetWorld;

// Every test works on the one list that Pets() returns: it is filled and saved with SaveBlob or a
// blob is built by hand, then Reload puts the bytes into the emptied list. Sizes and offsets are
// written as plain numbers, so a change of the blob's layout has to be followed here by hand.
class CreatureBlobTest : public PetWorld {
protected:
    std::vector<uint8_t> SaveBlob(SCreatureList& list) {
        // The calculated size only provides room; the blob is then cut to the count the save
        // returns, so the size checks in the tests measure what was written.
        std::vector<uint8_t> blob(SCreatureTransHelper::CalcAllCreatureDataSize(list));
        blob.resize(SCreatureTransHelper().SaveAllCreatureData(list, blob.data(), uint32_t(blob.size())));
        return blob;
    }
    // Empties the player's list and loads a blob into it.
    bool Reload(const std::vector<uint8_t>& blob) {
        // Emptying first keeps reloads independent: pets, cards or a refused load from one blob
        // cannot show up in the result of the next.
        Pets().Unit();
        EXPECT_TRUE(Pets().Init(Player().GetIndex()));
        return Pets().LoadFromBuff(blob.data(), int32_t(blob.size()));
    }
    // A record of a pet of template 1 cut to an older version's size, with that version.
    std::string OldRecord(uint16_t version, uint32_t size, const char* name) {
        // The pet is made outside the player's list and serves only to fill a valid newest record,
        // so it is destroyed once its bytes are taken.
        SCreature* pet = SCreatureMgr::CreateCreature(1, 0);
        pet->SetType(creature_original);
        SCreatureTransferDataV4 record;
        pet->GetCreatureTransfersData(record);
        SCreatureMgr::DestoryCreature(pet);
        SByteWriter w(record.bytes, sizeof record.bytes);
        w.PutAt<uint16_t>(0, version);
        // The name field covers bytes 141 to 157, the last 17 of a 158-byte version-0 record.
        // Clearing it supplies the terminator that the copy leaves out, so a name may have 16
        // characters at most.
        std::memset(record.bytes + 141, 0, 17);
        std::memcpy(record.bytes + 141, name, std::strlen(name));
        // The explicit length keeps the zero bytes inside the record; size must not exceed the
        // newest record's.
        return std::string(reinterpret_cast<const char*>(record.bytes), size);
    }
    static std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
};

TEST_F(CreatureBlobTest, ASavedListLoadsBackWithItsGuardSlotsAndCards) {
    SCreature* first = Pets().Add(1, 0, -1);
    SCreature* second = Pets().Add(3, 0, -1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(Pets().SwitchGuardState(first->GetId(), creature_state_view, 0), 1);
    Pets().Collect(2, 0, 1);
    Pets().SetExtendNum(2);
    // Copied out because Reload empties the list that holds this pet.
    const std::string uuid = second->GetUUID();
    const std::vector<uint8_t> blob = SaveBlob(Pets());
    // Head 26, two records of 1844 and three cards of 11 make 3747 bytes. The cards are those of
    // templates 1 and 3, which came with the pets, and the collected 2.
    ASSERT_EQ(blob.size(), 26u + 2 * 1844 + 3 * 11);
    SByteReader head(blob.data(), blob.size());
    EXPECT_EQ(head.At<uint32_t>(0), 2u);
    EXPECT_EQ(head.At<uint16_t>(4), 2u);
    EXPECT_EQ(head.At<int16_t>(6), 0);
    EXPECT_EQ(head.At<uint8_t>(8), uint8_t(creature_state_view));
    EXPECT_EQ(head.At<uint8_t>(18), 255u) << "no category 1 pet";
    EXPECT_EQ(head.At<uint16_t>(20), 3u);

    ASSERT_TRUE(Reload(blob));
    ASSERT_EQ(Pets().GetCreatureCnt(), 2);
    EXPECT_STREQ(Pets().GetCreatureByIdx(1)->GetUUID(), uuid.c_str()) << "the unique id survives";
    EXPECT_EQ(Pets().GetCurGuardCretureIdx(0), 0);
    EXPECT_EQ(Pets().GetActiveCretureState(0), creature_state_view);
    EXPECT_EQ(Pets().GetCreatureCardCnt(), 3);
    EXPECT_EQ(Pets().GetExtendNum(), 2);
    EXPECT_EQ(SaveBlob(Pets()), blob) << "loading and saving again changes nothing";
}

TEST_F(CreatureBlobTest, AnEmptyBlobIsAPlayerWithoutPets) {
    // No bytes at all load successfully, unlike a head that is merely too short.
    EXPECT_TRUE(Reload({}));
    EXPECT_EQ(Pets().GetCreatureCnt(), 0);
    EXPECT_EQ(Pets().GetCreatureCardCnt(), 0);
}

TEST_F(CreatureBlobTest, OlderHeadersAndRecordsLoadAsPrefixes) {
    // A version-0 head (9 bytes) and two version-0 records of 158 bytes.
    std::string blob(9, '\0');
    // The two leading zeros fill the four version bytes; then come the pet count 2, the guard
    // index 1 and the saved state 0.
    SByteWriter(blob.data(), blob.size()).U16(0).U16(0).U16(2).I16(1).U8(0);
    blob += OldRecord(0, 158, "Old0") + OldRecord(0, 158, "Old1");
    ASSERT_TRUE(Reload(Bytes(blob)));
    ASSERT_EQ(Pets().GetCreatureCnt(), 2);
    EXPECT_STREQ(Pets().GetCreatureByIdx(0)->GetName(), "Old0");
    EXPECT_EQ(Pets().GetCreatureByIdx(1)->GetUnaryAttr(creature_ua_overdate), 0);
    EXPECT_FALSE(Pets().GetCreatureByIdx(1)->IsChanged());
    EXPECT_EQ(Pets().GetSpiritEffectStatus(), pettest::kSpiritStatus) << "from the settings";
    EXPECT_EQ(Pets().GetCurGuardCretureIdx(0), 1) << "a saved state 0 goes out in view";
    EXPECT_EQ(Pets().GetActiveCretureState(0), creature_state_view);

    // A version-2 record then a version-4 one, each taking its own size; version 5 reads as 4.
    std::string head(26, '\0');
    // These fields fill 19 bytes; the rest stay zero, which makes the card count at offset 20
    // zero.
    SByteWriter(head.data(), head.size()).U32(2).U16(3).I16(-1).U8(0).U8(0).U32(0).U32(0).U8(255);
    // The version-2 record is 9 bytes shorter than the others, so stepping by one fixed size would
    // misplace "Four" and "Five".
    const std::string mixed =
        head + OldRecord(2, 1835, "Two") + OldRecord(4, 1844, "Four") + OldRecord(5, 1844, "Five");
    ASSERT_TRUE(Reload(Bytes(mixed)));
    ASSERT_EQ(Pets().GetCreatureCnt(), 3);
    EXPECT_STREQ(Pets().GetCreatureByIdx(1)->GetName(), "Four");
    EXPECT_STREQ(Pets().GetCreatureByIdx(2)->GetName(), "Five");
}

TEST_F(CreatureBlobTest, CutOrMiscountedBlobsAreRefused) {
    ASSERT_NE(Pets().Add(1, 0, -1), nullptr);
    Pets().Collect(2, 0, 0);
    const std::vector<uint8_t> blob = SaveBlob(Pets());
    ASSERT_EQ(Pets().GetCreatureCardCnt(), 2);
    struct SCase {
        const char* why;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> cards3 = blob;
    // Two cards leave 22 bytes after the pet, while a count of 3 needs 33.
    SByteWriter(cards3.data(), cards3.size()).PutAt<uint16_t>(20, 3);
    std::vector<uint8_t> trailing = blob;
    SByteWriter(trailing.data(), trailing.size()).PutAt<uint16_t>(20, 0);
    trailing.push_back(7);
    // The cuts fall one byte short of the 9-byte old head, between the old and the 26-byte head,
    // and inside the first record.
    const SCase refused[] = {
        {"a head cut short", {blob.begin(), blob.begin() + 8}},
        {"a version-2 head cut short", {blob.begin(), blob.begin() + 20}},
        {"a record cut short", {blob.begin(), blob.begin() + 26 + 1000}},
        {"three cards over two records", cards3},
    };
    for (const SCase& c : refused) EXPECT_FALSE(Reload(c.bytes)) << c.why;
    EXPECT_TRUE(Reload(trailing)) << "a card count of 0 ignores the bytes after the pets";
    EXPECT_EQ(Pets().GetCreatureCardCnt(), 1) << "only the card the pet collects";
}

TEST_F(CreatureBlobTest, ABlobTakesAsManyPetsAndCardsAsTheListHolds) {
    // 36 pets, or 35 with 89 cards, went past a 65536-byte buffer; the blob is as large as it needs.
    Pets().SetExtendNum(100);
    // Templates 1 to 3 repeat, so 36 pets bring only three cards; the loop below adds templates 4
    // to 92, which makes 92.
    for (int i = 0; i < 36; ++i) ASSERT_NE(Pets().Add(1 + uint32_t(i % 3), 0, -1), nullptr) << i;
    for (uint32_t t = 4; t < 4 + 89; ++t) {
        std::vector<uint8_t> one(11, 0);
        SByteWriter(one.data(), one.size()).U8(0).U16(uint16_t(t)).U32(1).U32(2);
        ASSERT_EQ(Pets().SetCardTransfersData(one.data(), 11, 1), 11);
    }
    std::vector<uint8_t> blob = SaveBlob(Pets());
    // This comes to 67422 bytes, past 65536.
    EXPECT_EQ(blob.size(), 26u + 36 * 1844 + 92 * 11);
    blob[9] = 0;  // no extensions: the limit is far below 36
    // Checked before Reload, while the 100 extensions still count in the limit; subtracting them
    // gives the limit without any.
    ASSERT_LT(Pets().GetCreatureMaxCnt() - 100, 36);
    ASSERT_TRUE(Reload(blob)) << "loading keeps every saved pet past the limit";
    EXPECT_EQ(Pets().GetCreatureCnt(), 36);
    EXPECT_EQ(Pets().GetCreatureCardCnt(), 92);
}

}  // namespace
