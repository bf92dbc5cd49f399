// The welfare house's weekly clear: the type-2 weight adjustment in the kept record's header
// becomes 0 and the record is marked for saving, every other byte kept.
#include "itemlist/zor_welfarehouse.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "player/tests/zor_oneplayer.h"
#include "player/zor_wplayerdbmgr.h"

namespace {

class WelfareHouseTest : public playertest::OnePlayer {
protected:
    SWelfareHouse& House() { return Player().GetWelfareHouse(); }
};

// A record of n bytes counting up from 1, with the adjustment bytes (when present) set.
std::vector<uint8_t> Record(size_t n, uint8_t low, uint8_t high) {
    std::vector<uint8_t> r(n);
    for (size_t i = 0; i < n; ++i) r[i] = uint8_t(i + 1);
    if (n > 6) {
        r[5] = low;
        r[6] = high;
    }
    return r;
}

TEST_F(WelfareHouseTest, TheWeeklyClearZeroesTheTypeTwoAdjustmentOnly) {
    struct Case {
        const char* why;
        std::vector<uint8_t> record;
        bool cleared;
    } cases[] = {
        {"no record", {}, false},
        {"shorter than the header", Record(12, 0xd4, 0xfe), false},
        {"the header alone, -300", Record(13, 0xd4, 0xfe), true},
        {"the header and two cards, -1", Record(13 + 24, 0xff, 0xff), true},
        {"only the high byte set", Record(13, 0x00, 0x01), true},
        {"already 0", Record(13 + 12, 0x00, 0x00), false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(House().LoadFromBuff(c.record.data(), int32_t(c.record.size()))) << c.why;
        Player().GetDBMgr().SetDirtyFlag(kDBWelfare, 0);
        House().ClearDoubleDecRand();
        std::vector<uint8_t> expected = c.record;
        if (expected.size() >= size_t(SWelfareHouse::kHeadSize)) {
            expected[5] = 0;
            expected[6] = 0;
        }
        EXPECT_EQ(House().GetData(), expected) << c.why;
        EXPECT_EQ(Player().GetDBMgr().IsDirty(kDBWelfare), c.cleared) << c.why;
    }
}

}  // namespace
