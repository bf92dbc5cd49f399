// Shortcut slots of a player: what scripts set is kept in full, saved and sent cut to 8 and 16
// bits; saved areas of every length restore their whole slots.
#include "player/zor_playershortcut.h"

#include <gtest/gtest.h>

#include <vector>

#include "player/tests/zor_periphworld.h"

namespace {

using SSlot = SPlayerShortCut::SSlot;

class PlayerShortCutTest : public playertest::PeriphWorld {
protected:
    SPlayerShortCut& Bar() { return Player().GetShortCut(); }
};

TEST_F(PlayerShortCutTest, WideValuesAreKeptOnlineAndCutWhenSavedAndSent) {
    Bar().SetShortCut(0, 0x101, 70000, 2, 3, 4);
    Bar().SetShortCut(55, 9, 1, 1, 1, 1);
    Bar().SetShortCut(56, 9, 1, 1, 1, 1);  // no such slot
    EXPECT_EQ(Bar().GetShortCut(0), (SSlot{0x101, 70000, 2, 3, 4}));
    EXPECT_FALSE(Bar().GetShortCut(56).has_value());
    uint8_t area[SPlayerShortCut::kSaveSize] = {};
    ASSERT_TRUE(Bar().Save(area));
    // The area has two head bytes, then nine per slot: the first value in one byte, the other four
    // in two bytes each, low byte first. 0x101 keeps 0x01, and 70000 keeps 70000 - 65536 = 4464 =
    // 0x1170.
    EXPECT_EQ(std::vector<uint8_t>(area, area + 11),
              (std::vector<uint8_t>{0, 0, 1, 0x70, 0x11, 2, 0, 3, 0, 4, 0}));
    // Slot 55 is the last one: it starts at byte 497 and ends with the area at 506.
    EXPECT_EQ(area[2 + 9 * 55], 9);
    ASSERT_TRUE(Bar().SyncShortcut());
    ASSERT_EQ(Sent().size(), 1u);
    ASSERT_EQ(Sent()[0].size(), size_t(SPlayerShortCut::kMsgSize));
    EXPECT_EQ(Sent()[0][0], 20);
    // After its number the message repeats the 56 * 9 slot bytes of the area, without the two head
    // bytes.
    EXPECT_EQ(Sent()[0].substr(1), std::string(reinterpret_cast<char*>(area + 2), 504));
    Bar().ClearShortcut(0);
    // A cleared slot still exists and reads as zeros, while slot 56 reads as no value.
    EXPECT_EQ(Bar().GetShortCut(0), SSlot{});
}

TEST_F(PlayerShortCutTest, LoadRestoresTheWholeSlotsOfTheArea) {
    Bar().SetShortCut(0, 5, 5, 5, 5, 5);
    uint8_t area[SPlayerShortCut::kSaveSize] = {};
    ASSERT_TRUE(Bar().Save(area));
    Bar().SetShortCut(0, 0);
    for (uint32_t s = 0; s < SPlayerShortCut::kSlotNum; ++s) Bar().SetShortCut(s, 7);
    // Restored slots are (length - 2) / 9 rounded down: 10 leaves 8 bytes and no slot, 20 leaves
    // 18 bytes and two slots. Length 10 still sends the message, length 0 does not.
    const struct {
        int32_t length;
        uint32_t restored;  // slots taken from the area
        bool sent;
    } cases[] = {{0, 0, false}, {10, 0, true}, {11, 1, true}, {20, 2, true}, {506, 56, true}};
    for (const auto& c : cases) {
        // The 7 marks slots that the load left alone, so each case has to start from it again.
        for (uint32_t s = 0; s < SPlayerShortCut::kSlotNum; ++s) Bar().SetShortCut(s, 7);
        Sent().clear();
        EXPECT_TRUE(Bar().Load(area, c.length)) << c.length;
        EXPECT_EQ(Sent().size(), c.sent ? 1u : 0u) << c.length;
        for (uint32_t s = 0; s < SPlayerShortCut::kSlotNum; ++s) {
            // Slots that were empty when saved are restored too: their zeros replace the 7.
            const SSlot want = s >= c.restored ? SSlot{7, 0, 0, 0, 0}
                               : s == 0        ? SSlot{5, 5, 5, 5, 5}
                                               : SSlot{};
            EXPECT_EQ(Bar().GetShortCut(s), want) << "length " << c.length << " slot " << s;
        }
    }
}

TEST_F(PlayerShortCutTest, PageSwitchIsAClientCall) {
    ASSERT_TRUE(Bar().SwitchShortcut(3));
    EXPECT_EQ(Sent(), std::vector<std::string>{playertest::ClientCall("SwtShortcut", 3u)});
}

}  // namespace
