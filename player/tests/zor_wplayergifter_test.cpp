// The activity gift list of a player as the center sends it: records of count 0 are left out,
// the binary list carries at most 64, the client call all of them with their display names, and
// a list cut short keeps its whole records.
#include "player/zor_wplayergifter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "item/zor_itemtemplateid.h"
#include "player/tests/zor_periphworld.h"

namespace {

// The center's list message for a player: n records of the given text and counts 1.. (every
// third one 0).
std::vector<uint8_t> ListMsg(uint32_t playerId, uint32_t n, const char* text) {
    std::vector<uint8_t> msg(7 + 48 * n, 0);
    std::memcpy(&msg[2], &playerId, 4);
    msg[6] = uint8_t(n);
    for (uint32_t i = 0; i < n; ++i) {
        uint8_t* r = &msg[7 + 48 * i];
        const uint32_t id = 500 + i;
        const int32_t count = i % 3 == 2 ? 0 : int32_t(i + 1);
        std::memcpy(r, &id, 4);
        std::memcpy(r + 4, text, std::strlen(text));
        std::memcpy(r + 36, &count, 4);
    }
    return msg;
}

class WPlayerGifterTest : public playertest::PeriphWorld {
protected:
    SWPlayerGifter& Gifter() { return Player().GetGifter(); }
    void Show(const std::vector<uint8_t>& msg) { Gifter().ProcessActivity(msg.data(), int32_t(msg.size())); }
};

TEST_F(WPlayerGifterTest, BinaryListCarriesTheFirst64NonEmptyRecords) {
    Gifter().GmTestGfit();  // mode 1 with six gifts
    ASSERT_EQ(Sent().size(), 1u);
    ASSERT_EQ(Sent()[0].size(), 6u + 20 * 6);
    EXPECT_EQ(Sent()[0][0], 23);
    EXPECT_EQ(Sent()[0][5], 6);
    int32_t last[5];
    std::memcpy(last, Sent()[0].data() + 6 + 20 * 5, sizeof last);
    EXPECT_EQ(std::vector<int32_t>(last, last + 5), (std::vector<int32_t>{1, 862, 0, 0, 1}));

    Sent().clear();
    Show(ListMsg(Player().GetID(), 100, "1-862-0-0"));  // 67 records with a count
    EXPECT_EQ(Gifter().GetList().size(), 67u);
    EXPECT_EQ(Gifter().GetList()[2].id, 503u);  // record 2 had count 0
    ASSERT_EQ(Sent().size(), 1u);
    ASSERT_EQ(Sent()[0].size(), 6u + 20 * 64);
    EXPECT_EQ(uint8_t(Sent()[0][5]), 64);
}

TEST_F(WPlayerGifterTest, ClientCallNamesEveryGift) {
    Show(ListMsg(Player().GetID(), 70, "7-2-0-0"));  // mode 0: the client call
    EXPECT_EQ(Gifter().GetList().size(), 47u);
    ASSERT_EQ(Sent().size(), 1u);
    const std::string call = Sent()[0];
    EXPECT_NE(call.find("ActivityRwd"), std::string::npos);
    // The table's last key is the 47th gift.
    const int32_t key = 47;
    std::string packedKey(1, char(kPackInt));
    packedKey.append(reinterpret_cast<const char*>(&key), 4);
    EXPECT_NE(call.find(packedKey), std::string::npos);

    Sent().clear();
    Show(ListMsg(Player().GetID(), 3, "7-2-0-0"));
    std::vector<uint8_t> cut = ListMsg(Player().GetID(), 3, "7-2-0-0");
    cut.resize(7 + 48 + 20);  // the second record is cut short
    Show(cut);
    EXPECT_EQ(Gifter().GetList().size(), 1u);
    Show(std::vector<uint8_t>(6, 0));  // shorter than the head: nothing
    EXPECT_EQ(Gifter().GetList().size(), 1u);
}

TEST_F(WPlayerGifterTest, TemplateTextsAndNames) {
    const struct {
        const char* text;
        bool ok;
    } cases[] = {{"7-1-0-0", true}, {"1-862-3-4", true}, {"1,862,0,0", false}, {"7-1-0", false}, {"", false}};
    for (const auto& c : cases) {
        SItemTemplateId id;
        EXPECT_EQ(SActiveItemTemplateStr2Id(c.text, id), c.ok) << c.text;
    }
    char name[16];
    SWPlayerGifter::TransGiftName("not a gift", 5, name, sizeof name);
    EXPECT_STREQ(name, "");
    SWPlayerGifter::TransGiftName("7-9-0-0", 5, name, sizeof name);  // no such currency
    EXPECT_STREQ(name, "");
    SWPlayerGifter::TransGiftName("7-1-0-0", 1234567, name, 4);  // cut to fit
    EXPECT_LE(std::strlen(name), 3u);
}

}  // namespace
