// Achievements of a player over the sample table (1: 10 points, 100 experience, 50 money and 20
// bound money, 2: not valid, 3: 5 points): reaching pays once and sums the points into rank score 3; the
// saved record in both formats, more than 255 of them, and bad records.
#include "player/zor_playerachievement.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "player/tests/zor_periphworld.h"
#include "player/zor_rolerecord.h"

namespace {

using playertest::ClientCall;
using namespace std::string_literals;

class PlayerAchievementTest : public playertest::PeriphWorld {
protected:
    SPlayerAchievement& Ach() { return Player().GetAchievement(); }
    // Read from the rank agent, not from the achievements, so it shows whether the sum was passed
    // on.
    int32_t Points() { return Player().GetRankAgent().GetScore(SPlayerAchievement::kRankSlot); }
};

// The second call for id 1 must add nothing: every amount below is expected once, and the client
// gets one "GainAch" for it.
TEST_F(PlayerAchievementTest, ReachingPaysOnceAndCountsThePoints) {
    const int64_t exp = Player().GetExp().GetExp();
    const int32_t money = Player().GetMoneyInBox();
    const int32_t bindMoney = Player().GetBindMoneyInBox();
    Ach().GainAchievement(1);
    Ach().GainAchievement(1);
    EXPECT_TRUE(Ach().IsGained(1));
    // Reached and rewarded are separate states: the payment made on reaching does not set the
    // second.
    EXPECT_FALSE(Ach().IsRwded(1));
    EXPECT_EQ(Player().GetExp().GetExp(), exp + 100);
    EXPECT_EQ(Player().GetMoneyInBox(), money + 50);
    EXPECT_EQ(Player().GetBindMoneyInBox(), bindMoney + 20);
    EXPECT_EQ(Points(), 10);
    EXPECT_TRUE(Player().GetDBMgr().IsDirty(kDBAchievement));
    Ach().GainAchievement(3);
    EXPECT_EQ(Points(), 15);
    EXPECT_EQ(Ach().CalcTotalAchievement(), 15);
    // The paid experience goes to the client first (message 6 with the new total), then the bag's
    // money (0x70, 50) and bound money (0x71, 20).
    std::string expMsg = "\x06"s;
    // The total is written as eight bytes, lowest first: 300 would give 2C 01 and six zero bytes.
    for (int i = 0; i < 8; ++i) expMsg += char(uint64_t(exp + 100) >> (8 * i) & 255);
    // The length is given because the literal holds zero bytes, at which a plain C string would
    // end. The letter p is byte 0x70 and the digit 2 is byte 50.
    const std::string moneyMsg("p2\0\0\0\0\0\0\0\0\0\0\0\x01", 14);
    const std::string bindMoneyMsg("q\x14\0\0\0\0\0\0\0\x01", 10);
    const std::vector<std::string> want = {expMsg, moneyMsg, bindMoneyMsg, ClientCall("GainAch", 1u),
                                           ClientCall("GainAch", 3u)};
    EXPECT_EQ(Sent(), want);
}

TEST_F(PlayerAchievementTest, IdsThatCanNeverBeReached) {
    // No achievement, the row that is not valid, an id the sample table lacks, the first id past
    // the 512 a full record holds, and the largest value.
    for (uint32_t id : {0u, 2u, 4u, 513u, 0xFFFFFFFFu}) {
        Ach().GainAchievement(id);
        EXPECT_FALSE(Ach().IsGained(id)) << id;
    }
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Points(), 0);
}

TEST_F(PlayerAchievementTest, RecordRoundTripsInIdOrder) {
    Ach().GainAchievement(3);
    Ach().GainAchievement(1);
    uint8_t blob[SPlayerAchievement::kMaxSaveSize];
    // Ten bytes are a head of 4 and two records of 3. The head is the format 2 and the count 2,
    // each in two bytes; a record is a two-byte id and a state byte. Id 1 comes first although 3
    // was reached first.
    ASSERT_EQ(Ach().SaveToBuff(blob, sizeof blob), 10);
    EXPECT_EQ(std::vector<uint8_t>(blob, blob + 10), (std::vector<uint8_t>{2, 0, 2, 0, 1, 0, 1, 3, 0, 1}));
    // One byte too few gives -1, not a shortened record.
    EXPECT_EQ(Ach().SaveToBuff(blob, 9), -1);

    Ach().Init(Player().GetIndex());
    // The score lives in the rank agent, so it is reset separately from the achievements; the 15
    // after loading then proves that the load sums the points again.
    Player().GetRankAgent().SetScore(SPlayerAchievement::kRankSlot, 0, -1, 0);
    Sent().clear();
    ASSERT_TRUE(Ach().LoadFromBuff(blob, 10));
    EXPECT_TRUE(Ach().IsGained(1));
    EXPECT_TRUE(Ach().IsGained(3));
    EXPECT_EQ(Points(), 15);
    ASSERT_EQ(Sent().size(), 1u);
    // One byte of message id and 512 state bytes, so byte k is the state of id k: 1 and 3 are
    // reached, 2 is not.
    ASSERT_EQ(Sent()[0].size(), 513u);
    EXPECT_EQ(Sent()[0][0], 17);
    EXPECT_EQ(Sent()[0][1], 1);
    EXPECT_EQ(Sent()[0][2], 0);
    EXPECT_EQ(Sent()[0][3], 1);
}

TEST_F(PlayerAchievementTest, AllOfThemSurviveTheRecord) {
    std::vector<uint8_t> blob(4 + 3 * 512);
    // A count of 512 does not fit in one byte, which is all that the first format has for it.
    SWriteCountedHead(blob.data(), 512);
    for (uint16_t id = 1; id <= 512; ++id) {
        std::memcpy(blob.data() + 4 + 3 * (id - 1), &id, 2);
        // The state byte follows the two id bytes. Odd ids get 1 + 1 = 2, rewarded, and even ids
        // 1, only reached, which is why 511 and 512 differ below.
        blob[size_t(6 + 3 * (id - 1))] = uint8_t(1 + id % 2);
    }
    ASSERT_TRUE(Ach().LoadFromBuff(blob.data(), int32_t(blob.size())));
    EXPECT_TRUE(Ach().IsRwded(511));
    EXPECT_TRUE(Ach().IsGained(512));
    EXPECT_FALSE(Ach().IsRwded(512));
    std::vector<uint8_t> again(blob.size());
    ASSERT_EQ(Ach().SaveToBuff(again.data(), int32_t(again.size())), int32_t(blob.size()));
    EXPECT_EQ(again, blob);
}

TEST_F(PlayerAchievementTest, FirstFormatAndBadRecords) {
    // Format 1 has a head of three bytes, its count being a single byte. Only a head that is cut
    // short fails the load; a bad record is passed over and the rest are still read. The bytes
    // 0x58, 2 are 0x0258, which is 600.
    const struct {
        const char* why;
        std::vector<uint8_t> blob;
        bool ok;
        std::vector<uint32_t> gained;
    } cases[] = {
        {"empty: nothing changes", {}, true, {}},
        {"one byte", {1}, false, {}},
        {"two bytes", {1, 0}, false, {}},
        {"format 1", {1, 0, 2, 1, 0, 1, 3, 0, 2}, true, {1, 3}},
        {"format 2 too short for its count", {2, 0, 1}, false, {}},
        {"id 600 and id 0 are skipped", {1, 0, 3, 0x58, 2, 1, 0, 0, 1, 3, 0, 1}, true, {3}},
        {"a state other than 1 or 2 is skipped", {1, 0, 2, 1, 0, 7, 3, 0, 0}, true, {}},
        {"a count beyond the bytes reads the whole records", {1, 0, 9, 1, 0, 1, 3, 0}, true, {1}},
    };
    for (const auto& c : cases) {
        // Starts each case empty, so that ids gained in the case before cannot appear in its list.
        Ach().Init(Player().GetIndex());
        Sent().clear();
        EXPECT_EQ(Ach().LoadFromBuff(c.blob.data(), int32_t(c.blob.size())), c.ok) << c.why;
        std::vector<uint32_t> gained;
        for (uint32_t id = 1; id <= SPlayerAchievement::kNum; ++id) {
            if (Ach().IsGained(id)) gained.push_back(id);
        }
        EXPECT_EQ(gained, c.gained) << c.why;
        // A load that succeeds on a blob with bytes sends one message, even if every record was
        // skipped; an empty or refused blob sends none.
        EXPECT_EQ(Sent().size(), c.ok && !c.blob.empty() ? 1u : 0u) << c.why;
    }
}

}  // namespace
