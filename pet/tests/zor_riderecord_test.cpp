// The "Ride" record: version 7 written byte for byte and read back, the older versions, the
// pre-evolution copy, the 74-mount limit and the refused records.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pet/tests/zor_rideworld.h"
#include "pet/zor_rideproto.h"
#include "runtime/zor_bytecodec.h"

namespace {

using ridetest::RideWorld;

// Saves the fixture player's mount list to bytes and loads bytes into it, so a test can compare a
// whole record or hand the loader a damaged one.
class RideRecordTest : public RideWorld {
protected:
    // The buffer starts at the largest blob size so SaveToBuff has room, then shrinks to the
    // length it returns. A refused save returns 0 and so shows up as an empty vector.
    std::vector<uint8_t> Save() {
        std::vector<uint8_t> out(kRideBlobMax);
        out.resize(Rides().SaveToBuff(out.data()));
        return out;
    }
    // Unit and Init run first so that mounts from an earlier load do not count towards this one.
    // An SRide pointer taken before the call must not be used after it; fetch the mount again with
    // First().
    bool Load(const std::vector<uint8_t>& bytes) {
        Rides().Unit();
        Rides().Init(Player().GetIndex());
        return Rides().LoadFromBuff(bytes.data(), int32_t(bytes.size()));
    }
    SRide* First() { return Rides().BeginIterRides(); }
    // The walk uses the list's own cursor, so calling this inside another BeginIterRides loop
    // would disturb that loop.
    SRide* Last() {
        SRide* last = nullptr;
        for (SRide* r = Rides().BeginIterRides(); r != nullptr; r = Rides().IterNextRides()) last = r;
        return last;
    }
    // Changes the mount limit in the skill settings, not in the list itself.
    void AllowMounts(int n) { SGetSkillRtCfgSet()->SetInt(0, skill_lv_ride, n); }
};

// A record of an older version: the head and n mounts of that version's size, template 1 at
// level 2 with rolls 10 below the template's floor 50 and feed level 4.
std::vector<uint8_t> OldRecord(int16_t version, int n) {
    // The size is 0 for a version outside 1..7, so such a record cannot be built here. The tests
    // build a valid one and overwrite its version field.
    const uint32_t size = SGetRideDBDataSize(version);
    std::vector<uint8_t> out(kRideRecordHeadSize + n * size);
    SByteWriter w(out.data(), out.size());
    // The active index is 1 whatever n is, so a record of one mount names an active mount that
    // does not exist.
    w.I16(version).I32(1).U8(uint8_t(n));
    for (int k = 0; k < n; ++k) {
        // The mount is laid out at full version 7 size, zeroed first, and cut to the older size by
        // the copy below. This works because an older layout is the beginning of the newer one.
        uint8_t rec[kRideRecordSize] = {};
        SByteWriter r(rec, sizeof rec);
        r.U16(1).Bytes("Old", 3);
        SByteWriter(rec + ride_rec_level, 4).I32(2);
        for (int i = 0; i < 6; ++i) SByteWriter(rec + ride_rec_base + 4 * i, 4).U32(10);
        rec[ride_rec_color] = 1;
        rec[ride_rec_feedlv] = 4;
        std::memcpy(out.data() + kRideRecordHeadSize + k * size, rec, size);
    }
    return out;
}

TEST_F(RideRecordTest, VersionSevenIsWrittenAtItsOffsetsAndReadBackWhole) {
    SRide* ride = Create(1);
    ASSERT_NE(ride, nullptr);
    ride->SetName("Dobbin");
    ride->SetExp(0x123456789);
    ride->SetUnaryAttr(ride_ua_feedlv, 3, 1);
    ride->SetUnaryAttr(ride_ua_maxfeedlv, 4, 1);
    ride->SetUnaryAttr(ride_ua_feedfail, 2, 1);
    ride->SetUnaryAttr(ride_ua_revive, 1, 1);
    ride->SetUnaryAttr(ride_ua_traded, 1, 1);
    ride->SetUnaryAttr(ride_ua_superattr, 2, 1);
    // The seventh base and growth values are saved apart from the first six, at ride_rec_superbase
    // and ride_rec_supergrow, so they get values of their own to look for.
    ride->SetUnaryAttr(ride_ua_base0 + 6, 70, 1);
    ride->SetUnaryAttr(ride_ua_grow0 + 6, 80, 1);
    ride->SetUnaryAttr(ride_ua_spskill, 9, 1);
    ride->SetUnaryAttr(ride_ua_restemplate, 18, 1);
    ride->SetUnaryAttr(ride_ua_resstage, 3, 1);
    for (int i = 0; i < 7; ++i) ride->SetUnaryAttr(ride_ua_evolbonus0 + i, 100 + i, 1);
    // Taken before the load, because the list is rebuilt there and ride no longer stands for a
    // mount in it.
    const std::string uuid = ride->GetUUID();
    const std::vector<uint8_t> rec = Save();
    // One mount without a pre-evolution copy: 7 + 220 = 227 bytes.
    ASSERT_EQ(rec.size(), kRideRecordHeadSize + kRideRecordSize);
    SByteReader r(rec.data(), rec.size());
    EXPECT_EQ(r.At<int16_t>(0), 7);
    EXPECT_EQ(r.At<int32_t>(2), 0) << "the active mount's index";
    EXPECT_EQ(r.At<uint8_t>(6), 1);
    const uint32_t at = kRideRecordHeadSize;
    EXPECT_EQ(r.At<uint16_t>(at + ride_rec_template), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(rec.data()) + at + ride_rec_name), "Dobbin");
    EXPECT_EQ(r.At<int64_t>(at + ride_rec_exp), 0x123456789);
    EXPECT_EQ(r.At<int32_t>(at + ride_rec_level), 5);
    EXPECT_EQ(r.At<uint32_t>(at + ride_rec_base), uint32_t(ride->GetUnaryAttr(ride_ua_base0)));
    EXPECT_EQ(r.At<int32_t>(at + ride_rec_life), 1000);
    EXPECT_EQ(r.At<uint8_t>(at + ride_rec_color), ride->GetColor());
    EXPECT_EQ(r.At<uint32_t>(at + ride_rec_reserved), 0u);
    EXPECT_EQ(r.At<uint8_t>(at + ride_rec_grow), ride->GetUnaryAttr(ride_ua_grow0));
    EXPECT_EQ(r.At<uint8_t>(at + ride_rec_feedlv), 3);
    EXPECT_EQ(r.At<int16_t>(at + ride_rec_feedfail), 2);
    EXPECT_EQ(r.At<int16_t>(at + ride_rec_revive), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(rec.data()) + at + ride_rec_uuid), uuid);
    EXPECT_EQ(r.At<uint8_t>(at + ride_rec_traded), 1);
    EXPECT_EQ(r.At<uint32_t>(at + ride_rec_skills), ride->GetSkillIdByIdx(0));
    EXPECT_EQ(r.At<uint8_t>(at + ride_rec_superattr), 2);
    EXPECT_EQ(r.At<uint32_t>(at + ride_rec_superbase), 70u);
    EXPECT_EQ(r.At<uint8_t>(at + ride_rec_supergrow), 80);
    EXPECT_EQ(r.At<uint16_t>(at + ride_rec_spskill), 9);
    // The template sits above the low four bits and the stage in them: 18 x 16 + 3 = 291 = 0x0123.
    EXPECT_EQ(r.At<uint16_t>(at + ride_rec_appearance), 0x0123) << "template 18, stage 3";
    EXPECT_EQ(r.At<uint8_t>(at + ride_rec_maxfeedlv), 4);
    EXPECT_EQ(r.At<uint32_t>(at + ride_rec_evolbonus + 24), 106u);

    ASSERT_TRUE(Load(rec));
    SRide* back = First();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Rides().GetCurActivatedRide(), back);
    EXPECT_EQ(back->GetUUID(), uuid);
    EXPECT_EQ(back->GetExp(), 0x23456789) << "the low 32 bits";
    EXPECT_EQ(back->GetUnaryAttr(ride_ua_restemplate), 18);
    EXPECT_EQ(back->GetUnaryAttr(ride_ua_resstage), 3);
    EXPECT_EQ(back->GetUnaryAttr(ride_ua_maxfeedlv), 4);
    EXPECT_EQ(back->GetUnaryAttr(ride_ua_evolbonus0 + 6), 106);
    std::vector<uint8_t> again = rec;
    // The loaded experience has lost its high word, so the expected bytes are patched to match
    // before the comparison.
    SByteWriter(again.data() + at + ride_rec_exp, 8).I64(0x23456789);
    EXPECT_EQ(Save(), again) << "written again, the same bytes but the experience's high word";
}

TEST_F(RideRecordTest, AVersionThreeRecordOfTwoMountsIs187BytesAndGetsItsMissingFields) {
    const std::vector<uint8_t> rec = OldRecord(3, 2);
    ASSERT_EQ(rec.size(), 187u);
    ASSERT_TRUE(Load(rec));
    ASSERT_EQ(Rides().GetRideCnt(), 2);
    std::vector<std::string> uuids;
    for (SRide* ride = Rides().BeginIterRides(); ride != nullptr; ride = Rides().IterNextRides()) {
        EXPECT_EQ(std::string(ride->GetUUID()).size(), 49u) << "made at load";
        uuids.push_back(ride->GetUUID());
        // The record holds 10 for the base rolls and 0 for growth; both come back as 50.
        EXPECT_EQ(ride->GetUnaryAttr(ride_ua_base0), 50) << "raised to the template's floor";
        EXPECT_EQ(ride->GetUnaryAttr(ride_ua_grow0), 50);
        EXPECT_EQ(ride->GetSkillCnt(), 0);
        EXPECT_EQ(ride->GetUnaryAttr(ride_ua_maxfeedlv), 4) << "the feed level";
        EXPECT_EQ(ride->GetLv(), 2);
    }
    EXPECT_NE(uuids[0], uuids[1]);
    // Relies on loading giving the mounts consecutive ids in record order, so the first id plus 1
    // is the second mount.
    EXPECT_EQ(Rides().GetCurActivatedRide(), Rides().FindRideByID(Rides().BeginIterRides()->GetId() + 1))
        << "active index 1";
    // Every version's size; none outside 1..7.
    const uint32_t sizes[] = {0, 79, 85, 90, 140, 141, 181, 220, 0};
    for (int v = 0; v <= 8; ++v) EXPECT_EQ(SGetRideDBDataSize(v), sizes[v]) << v;
}

TEST_F(RideRecordTest, RefusedRecordsAndTheOnesThatLoadAsLittle) {
    struct SCase {
        const char* why;
        std::vector<uint8_t> bytes;
        bool loads;
        int mounts;
    };
    // Two mounts take 7 + 2 x 220 = 447 bytes. With 446 the first, ending at byte 227, is whole
    // and the second is one byte short.
    std::vector<uint8_t> cut = OldRecord(7, 2);
    cut.resize(cut.size() - 1);
    std::vector<uint8_t> past = OldRecord(7, 1);
    SByteWriter(past.data() + kRideRecordHeadSize, 2).U16(uint16_t(Templates().GetRowNum() + 1));
    std::vector<uint8_t> v0 = OldRecord(1, 1), v8 = OldRecord(1, 1);
    SByteWriter(v0.data(), 2).I16(0);
    SByteWriter(v8.data(), 2).I16(8);
    std::vector<uint8_t> skill = OldRecord(7, 1);
    SByteWriter(skill.data() + kRideRecordHeadSize + ride_rec_skills, 8).U32(5000).U32(7);
    // Setting the count byte to 0 leaves 220 bytes after the head. A mount record that follows the
    // counted ones is read as the pre-evolution copy.
    std::vector<uint8_t> copyOnly = OldRecord(7, 1);
    copyOnly[6] = 0;
    std::vector<uint8_t> noActive = OldRecord(7, 2);
    SByteWriter(noActive.data() + 2, 4).I32(9);
    const SCase cases[] = {
        {"empty", {}, true, 0},
        {"shorter than the head", {7, 0, 0, 0, 0, 0}, false, 0},
        {"version 0", v0, false, 0},
        {"version 8", v8, false, 0},
        {"cut in the second mount: the first stays", cut, false, 1},
        {"a template past the table", past, false, 0},
        {"skill 5000 dropped", skill, true, 1},
        {"no mounts but the pre-evolution copy", copyOnly, true, 0},
        {"an active index of no mount", noActive, true, 2},
    };
    // A failed load can still leave mounts behind, so the count is checked apart from the result,
    // and IsLoaded must agree with the result.
    for (const SCase& c : cases) {
        EXPECT_EQ(Load(c.bytes), c.loads) << c.why;
        EXPECT_EQ(Rides().GetRideCnt(), c.mounts) << c.why;
        EXPECT_EQ(Rides().IsLoaded(), c.loads) << c.why;
    }
    ASSERT_TRUE(Load(skill));
    // The dropped skill leaves no gap: 7 was second in the record and moves to index 0.
    EXPECT_EQ(First()->GetSkillCnt(), 1);
    EXPECT_EQ(First()->GetSkillIdByIdx(0), 7u);
    ASSERT_TRUE(Load(copyOnly));
    EXPECT_NE(Rides().GetPreEvolution(), nullptr);
    ASSERT_TRUE(Load(noActive));
    EXPECT_EQ(Rides().GetCurActivatedRide(), First()) << "the first mount rule alone";
}

TEST_F(RideRecordTest, SeventyFourMountsFillTheRecordAndNoMoreAreWritten) {
    // The skill limit is set above 74 so that the record's own limit is the one that stops Create.
    AllowMounts(80);
    for (int i = 0; i < 74; ++i) ASSERT_NE(Create(1), nullptr) << i;
    // 7 + 74 x 220 = 16287 bytes.
    EXPECT_EQ(Save().size(), 16287u);
    // The list holds no more than a record saves, whatever the riding skill allows.
    EXPECT_EQ(Rides().IsFull(), 1);
    EXPECT_EQ(Create(1), nullptr);
    // CreateOnly with Add gets past the limit that Create keeps, which is how the list reaches 75
    // and SaveToBuff's own check is tested.
    ASSERT_EQ(Rides().Add(Rides().CreateOnly(1, 1)), 1);
    EXPECT_TRUE(Save().empty()) << "75 mounts";
    // Back to 74 mounts, which saved before, so the refusal below comes from the cached copy
    // alone.
    Rides().Destroy(Last()->GetId());
    ASSERT_EQ(Rides().CachePreEvolRide(), 1);
    EXPECT_TRUE(Save().empty()) << "74 mounts and the pre-evolution copy";
    Rides().Destroy(Last()->GetId());
    // The copy takes as many bytes as a mount, so 73 + 1 records give the same size as 74 mounts.
    EXPECT_EQ(Save().size(), 16287u) << "73 mounts and the copy";
    EXPECT_EQ(Rides().IsFull(), 1) << "the copy takes a place";
}

}  // namespace
