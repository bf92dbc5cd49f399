// The constellation of a loaded player: signs of dates, the birthday stored once and its sign restored
// from the star data, the fortune draw and the speed-match interval, star stamping with its checks,
// costs and finish, the premium cut, and the record's versions read and the newest written.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "player/zor_cwplayershrdata.h"
#include "player/zor_player.h"
#include "server/zor_centershrdata.h"
#include "social/tests/zor_socialworld.h"
#include "social/zor_constellationcfg.h"
#include "social/zor_constellationmgr.h"
#include "social/zor_constellproto.h"
#include "social/zor_constelltransfer.h"
#include "social/zor_playerconstellation.h"

namespace {

using namespace constellproto;
using playertest::SFakeResult;
using socialtest::g_Ms;
using socialtest::g_Unix;

// Checks the constellation code at two levels. The sign table and the record helper are called
// directly, while the fixture's tests send client requests through the gate to a player loaded in
// SocialWorld. Time comes from g_Ms and g_Unix, which the tests move by hand. A request that needs
// the database leaves a call and a context in m_Proc, and its effect shows once the test hands
// back an SFakeResult with that context. Messages to the client and the center pile up until read,
// so tests drain them before the step they want to count.
TEST(ConstellationSign, DatesGiveTheirSigns) {
    const struct {
        int32_t month, day, sign;
    } cases[] = {{1, 19, 0},  {1, 20, 1}, {12, 22, 0}, {12, 21, 11},
                 {2, 30, -1}, {0, 5, -1}, {13, 5, -1}, {6, 22, 6}};
    // Sign 0 spans the turn of the year: 22 December and 19 January both give 0, while 21 December
    // still gives 11 and 20 January already gives 1. A date that does not exist, such as 30
    // February or month 13, gives -1.
    for (const auto& c : cases)
        EXPECT_EQ(SPlayerConstellation::SignOfDate(c.month, c.day), c.sign) << c.month << "-" << c.day;
}

TEST(ConstellationRecord, VersionsAreReadAndTheNewestIsWritten) {
    // Builds a zero-filled record that starts with the version. The copy is capped at the length,
    // so the 3-byte case does not write past its buffer, and each marker byte is set only where
    // the record is long enough to hold it.
    auto record = [](int32_t version, size_t length) {
        std::vector<uint8_t> r(length, 0);
        std::memcpy(r.data(), &version, length < 4 ? length : 4);
        if (length > 31) r[31] = 2;  // stamp level 2 (version 1 on)
        if (length > 52) r[49] = 9;  // stamp end 9 (version 2)
        return r;
    };
    // The field read is the number of bytes the helper consumed, with 0 for a refused record. The
    // full lengths are 31, 49 and 55 bytes for versions 0, 1 and 2: one byte less is refused, and
    // surplus bytes are ignored, so 60 bytes of version 1 read as 49. A negative version is read
    // as 0 and one past the newest as 2.
    const struct {
        const char* why;
        std::vector<uint8_t> bytes;
        uint32_t read;
    } cases[] = {
        {"3 bytes", record(0, 3), 0},           {"a 30-byte v0", record(0, 30), 0},
        {"a 31-byte v0", record(0, 31), 31},    {"version -7 as v0", record(-7, 31), 31},
        {"a 48-byte v1", record(1, 48), 0},     {"a 60-byte v1", record(1, 60), 49},
        {"version 9 as v2", record(9, 55), 55}, {"a 54-byte v2", record(2, 54), 0},
    };
    SConstellTransHelper helper;
    for (const auto& c : cases) {
        SConstellDbDataV2 image{};
        EXPECT_EQ(helper.LoadConstellTransferDataV2(c.bytes.data(), uint32_t(c.bytes.size()), &image), c.read)
            << c.why;
    }
    SConstellDbDataV2 image{};
    // One byte less than the 55 of a version 2 record: saving returns 0 instead of a shortened
    // length.
    uint8_t small[54];
    EXPECT_EQ(helper.SaveConstellTransferData(&image, small, sizeof small), 0u);
}

class ConstellationTest : public socialtest::SocialWorld {
protected:
    void SetUp() override {
        // The clocks go in before the world is set up, so whatever the setup reads through them is
        // already test time. TearDown takes them out last for the same reason.
        SPlayerConstellation::SetClocks(socialtest::Ms, socialtest::Unix);
        SocialWorld::SetUp();
    }
    void TearDown() override {
        // The switch is global and would stay on for the next test, which may rely on it being
        // off.
        SChgGlobalFuncSwitchEnable(SPlayerConstellation::kStampSwitch, 0);
        SocialWorld::TearDown();
        SPlayerConstellation::SetClocks(nullptr, nullptr);
    }
    SPlayerConstellation& Star() { return m_Me->GetConstellation(); }
    // A request of the player's client that the gate must take.
    void Gate(const std::string& name, const std::vector<int>& values = {}) {
        ASSERT_TRUE(SocialWorld::Gate(name, values)) << name;
    }
    // Keeps the messages whose first byte is the family. Reading empties the whole queue, so
    // messages of other families are dropped too and cannot be counted afterwards.
    std::vector<std::string> Client(uint8_t family) {
        std::vector<std::string> out;
        for (const std::string& m : ToClient(m_Me))
            if (!m.empty() && uint8_t(m[0]) == family) out.push_back(m);
        return out;
    }
    // Sets the birthday through SetStarBaseInfo and its answer.
    void Birthday(int32_t y, int32_t m, int32_t d) {
        // Cleared so that the count below covers this request alone. A birthday that queues no
        // call stops here, before an old context could be answered.
        m_Proc.calls.clear();
        Gate("ReqSetBirthday", {y, m, d});
        ASSERT_EQ(m_Proc.calls.size(), 1u);
        SFakeResult done;
        done.retCode = 0;
        done.context = m_Proc.contexts.back();
        m_Core.GetModuleMgr().ProcessDbRet(&done);
    }
    // The society result codes shown since the last call.
    size_t SocietyMessages() {
        size_t n = 0;
        for (const std::string& m : ToClient(m_Me)) n += !m.empty() && uint8_t(m[0]) == 126 ? 1 : 0;
        return n;
    }
};

TEST_F(ConstellationTest, ABirthdayIsSetOnceAndItsSignComesBackFromTheStarData) {
    Birthday(1990, 1, 20);
    EXPECT_EQ(Star().GetConstellationIdx(), 1);
    EXPECT_EQ(m_Shr.GetWorldShrIData(player_shrw_constell), 1);
    EXPECT_NE(Star().GetBirthday(), 0u);
    m_Proc.calls.clear();
    Gate("ReqSetBirthday", {1991, 5, 5});
    EXPECT_TRUE(m_Proc.calls.empty()) << "a second birthday does nothing";

    // A new login reads the birthday, a future fortune time as now and a version 2 record.
    uint8_t record[SConstellDbDataV2::kLen] = {2};
    // The match values start at byte 16: the 7 comes back as GetMatch(0) and the 255 after it as
    // GetMatch(1).
    record[16] = 7;
    record[17] = record[18] = 255;
    record[31] = 1;  // stamp level 1
    SFakeResult row;
    // The columns are birthday, fortune time and record. The record's string is built with an
    // explicit length because its zero bytes would otherwise end it early.
    row.rows = {{std::to_string(Star().GetBirthday()), std::to_string(g_Unix + 500),
                 std::string(reinterpret_cast<char*>(record), sizeof record)}};
    SPlayerConstellation fresh;
    fresh.Init(m_Me->GetIndex());
    ASSERT_TRUE(fresh.OnLoadRet(&row));
    EXPECT_EQ(fresh.GetConstellationIdx(), 1);
    EXPECT_EQ(fresh.GetFortuneTime(), g_Unix);
    EXPECT_EQ(fresh.GetMatch(0), 7);
    EXPECT_EQ(fresh.GetMatch(1), 255);
    EXPECT_EQ(fresh.GetStampLv(), 1);
    uint8_t saved[SPlayerConstellation::kRecordBuffer];
    EXPECT_EQ(SConstellTransHelper().SaveConstellData(fresh, saved, sizeof saved), SConstellDbDataV2::kLen);
    EXPECT_EQ(saved[0], 2);
    EXPECT_EQ(std::memcmp(saved, record, sizeof record), 0) << "what was read is written back";
    // Only the record column changes, so the failure comes from its length: thirty zero bytes read
    // as version 0, which needs 31.
    row.rows[0][2] = std::string(30, '\0');
    EXPECT_FALSE(fresh.OnLoadRet(&row)) << "a 30-byte v0 record fails the load";
    fresh.Unit();
}

TEST_F(ConstellationTest, AFortuneIsDrawnOnceAndSpeedMatchesWaitAMinute) {
    Gate("ReqRefreshFortune");
    EXPECT_TRUE(Client(kClientFamily).empty()) << "no birthday, no fortune";
    Birthday(1990, 3, 30);
    // Drops what setting the birthday sent, so the next read holds the fortune alone.
    ToClient(m_Me);
    Gate("ReqRefreshFortune");
    const std::vector<std::string> fortune = Client(kClientFamily);
    ASSERT_EQ(fortune.size(), 1u);
    ASSERT_EQ(fortune[0].size(), kFortuneLen);
    EXPECT_GE(uint8_t(fortune[0][2]), 4);
    EXPECT_LE(uint8_t(fortune[0][2]), 10);
    for (int i = 0; i < 3; ++i) EXPECT_NE(Star().GetMatch(i), 3) << "the sign's own weight is 0";
    Gate("ReqRefreshFortune");
    EXPECT_TRUE(Client(kClientFamily).empty()) << "one fortune a day";

    ToCenter();
    Gate("ReqSpeedMatch");
    EXPECT_EQ(ToCenter().size(), 1u);
    // The third request comes 61 s after the first but only 2 s after the refused one. It passes
    // only because the interval is counted from the last accepted match.
    g_Ms += 59000;
    Gate("ReqSpeedMatch");
    EXPECT_TRUE(ToCenter().empty());
    EXPECT_EQ(SocietyMessages(), 1u) << "59 s later: society result 111";
    g_Ms += 2000;
    Gate("ReqSpeedMatch");
    EXPECT_EQ(ToCenter().size(), 1u) << "the refused request did not move the time";
}

TEST_F(ConstellationTest, AStampIsCheckedPaidStartedAndFinished) {
    m_Me->ModEnergyPoint(100);
    m_Me->GetExp().AddExp(5000, 0, 0, 0);
    // The balances are read back rather than assumed, as the loaded player may already hold some
    // of each.
    const int32_t energy = m_Me->GetEnergyPoint();
    const int64_t exp = m_Me->GetExpValue();
    ToClient(m_Me);
    Gate("ReqStampStarEx", {4, 0});
    EXPECT_EQ(SocietyMessages(), 1u) << "switch 4 is off: 134";
    EXPECT_EQ(m_Me->GetEnergyPoint(), energy) << "nothing is spent";
    SChgGlobalFuncSwitchEnable(SPlayerConstellation::kStampSwitch, 1);
    ToClient(m_Me);
    // Stars count from 0, so index 2 is the first one past the end of sign 4.
    Gate("ReqStampStarEx", {4, 2});
    EXPECT_EQ(SocietyMessages(), 1u) << "sign 4 has two stars";
    Gate("ReqStampStarEx", {4, 1});
    EXPECT_EQ(m_Me->GetEnergyPoint(), energy - 1);
    EXPECT_EQ(m_Me->GetExpValue(), exp - 10);
    EXPECT_EQ(Star().GetSyncAttr(SPlayerConstellation::kSyncUsed), 1);
    EXPECT_EQ(Star().GetStampEnd(), g_Unix + 2);
    Gate("ReqStampStarEx", {5, 0});
    EXPECT_EQ(SocietyMessages(), 1u) << "a stamp runs: 126";
    // The clock lands exactly on the end time, which already counts as finished. The stamp closes
    // in the per-second trigger, not by the clock moving.
    g_Unix += 2;
    m_Me->TimeTrigger1FPS();
    EXPECT_EQ(Star().GetStampEnd(), 0u);
    EXPECT_EQ(Star().GetSyncAttr(SPlayerConstellation::kSyncFirstCount + 4), 1);
    EXPECT_EQ(Star().GetAttrTotal(10), 50) << "the star's life limit";
    const std::vector<std::string> shown = Client(kClientFamily);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(uint8_t(shown.back()[1]), kClientSyncAttr);
}

TEST_F(ConstellationTest, CuttingAStampShortChargesByTheMinute) {
    SChgGlobalFuncSwitchEnable(SPlayerConstellation::kStampSwitch, 1);
    m_Me->ModEnergyPoint(100);
    m_Me->GetExp().AddExp(5000, 0, 0, 0);
    m_Me->SetSyncAttr(kSyncIB, 10000, 0);
    Gate("ReqStampStarEx", {0, 0});
    ASSERT_EQ(Star().GetStampEnd(), g_Unix + 2);
    // 5 tenths a started minute, at least 1, or the hours' price when that is less; charged as
    // price-fix row 1 (10 premium a unit), then the payment's answer moves the end.
    const struct {
        // 61 s are two started minutes, 2 x 5 tenths = 1 unit. 3600 s are 60 minutes, 30 units.
        // 7200 s would cost 60, but one hour's price of 30 is less. A single second gives 5
        // tenths, raised to 1. Hours of -1 finish the whole stamp.
        uint32_t left;
        int32_t hours;
        uint32_t units;
    } cases[] = {{61, -1, 1}, {3600, -1, 30}, {7200, 1, 30}, {1, 0, 1}};
    for (const auto& c : cases) {
        const uint32_t end = g_Unix + c.left;
        uint8_t record[SConstellDbDataV2::kLen] = {2};
        // Writes the wanted end at byte 49 and loads the record over the running stamp, so each
        // case starts from its own end whatever the case before left.
        std::memcpy(record + 49, &end, 4);
        SConstellTransHelper().LoadConstellData(Star(), record, sizeof record);
        ASSERT_EQ(Star().GetStampEnd(), end);
        m_Proc.calls.clear();
        Gate("ReqSpeedFinish", {c.hours});
        EXPECT_EQ(m_Me->GetIBAgent().GetOpField(4), 10 * c.units) << c.left << " s left";
        SFakeResult paid;
        // A payment reports success with 1, unlike the birthday's answer above, which uses 0.
        paid.retCode = 1;
        ASSERT_FALSE(m_Proc.contexts.empty());
        paid.context = m_Proc.contexts.back();
        m_Me->GetIBAgent().ProcessIBPay(&paid);
        EXPECT_EQ(Star().GetStampEnd(), c.hours == -1 ? g_Unix : end - 3600u * uint32_t(c.hours)) << c.left;
    }
    Star().ModStampExtraResidueCnt(70000);
    // The extra count stops at 65535, the largest 16-bit value, instead of wrapping to 4464.
    EXPECT_EQ(Star().GetSyncAttr(SPlayerConstellation::kSyncReserve), 65535);
}

}  // namespace
