// The view facets: the rate limit of a kind of view (2000 ms apart refused, 2001 accepted, from
// Init on) and the client's power view request, short or refused.
#include <gtest/gtest.h>

#include <cstdint>

#include "pet/tests/zor_petworld.h"
#include "pet/zor_playerpowerviewer.h"
#include "pet/zor_playerviewstamp.h"

namespace {

TEST(PlayerViewStampTest, RequestsMustBe2001MillisecondsApart) {
    struct SCase {
        uint32_t at;
        bool accepted;
    } cases[] = {{1000, false}, {2000, false}, {2001, true}, {4001, false}, {4002, true}};
    SPlayerViewStamp stamp;
    stamp.Init(0);
    for (const SCase& c : cases) EXPECT_EQ(stamp.Chk(c.at), c.accepted) << c.at;
    SPlayerViewStamp wrapped;
    wrapped.Init(UINT32_MAX - 1000);
    EXPECT_TRUE(wrapped.Chk(1001)) << "the clock's wrap counts as time passed";
}

class PowerViewTest : public pettest::PetWorld {};

// Within the first 2000 ms after Init the request is refused with power message 18; a short
// message is ignored.
TEST_F(PowerViewTest, TheClientRequestIsRefusedTooSoonAndIgnoredWhenShort) {
    SPlayerPowerViewer& viewer = Player().GetPowerViewer();
    viewer.Init(Player().GetIndex());
    Take();
    const uint8_t shortReq[5] = {23, 15, 1, 0, 0};
    viewer.ProcessEquipViewReq(shortReq, sizeof shortReq);
    EXPECT_TRUE(Take().empty());
    const uint8_t req[6] = {23, 15, 1, 0, 0, 0};
    viewer.ProcessEquipViewReq(req, sizeof req);
    EXPECT_EQ(Take().size(), 1u) << "power message 18";
}

}  // namespace
