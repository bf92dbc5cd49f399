// The spectator view of a dead player: allowed once the death completes, on actors of the body's
// own map only; a second focus ends the first view; the body rides along and comes back visible.
#include <gtest/gtest.h>

#include <vector>

#include "player/tests/zor_periphworld.h"

namespace {

using playertest::ClientCall;

// "StopView" carries one nil value.
std::string StopViewCall() {
    char buf[256];
    const int32_t header = SS2CRPCPackHeader("StopView", buf, sizeof buf);
    SScriptValPacker packer(buf + header, static_cast<int>(sizeof buf) - header);
    packer.PushVal();
    return std::string(buf, static_cast<size_t>(header + packer.GetPackedSize()));
}

class PlayerGodViewerTest : public playertest::PeriphWorld {
protected:
    SPlayerGodViewer& Viewer() { return Player().GetGodViewer(); }
    SNpc* Body() { return Player().GetNpc(); }
};

TEST_F(PlayerGodViewerTest, FocusFollowsAnActorOfTheSameMap) {
    SNpc* a = Make(11);
    SNpc* b = Make(11);
    SNpc* away = Make(11);
    ASSERT_TRUE(a && b && away);
    Place(a, m_Map, {150, 150, 0});
    Place(b, m_Map, {200, 220, 0});
    Place(away, AddMap(4), {100, 100, 0});

    Viewer().Focus(a);  // not allowed before the death completed
    EXPECT_FALSE(Viewer().IsViewing());
    Player().OnDeathComplete();
    for (SNpc* refused : {away, Body(), static_cast<SNpc*>(nullptr)}) {
        Viewer().Focus(refused);
        EXPECT_FALSE(Viewer().IsViewing());
    }
    EXPECT_TRUE(Sent().empty());

    Viewer().Focus(a);
    EXPECT_FALSE(Body()->IsVisible());
    EXPECT_FALSE(Player().IsActionEnabled(kActionShow));
    Viewer().Focus(b);
    EXPECT_EQ(Viewer().GetWatchedId(), b->GetId());
    const std::vector<std::string> want = {ClientCall("Godfocus", a->GetId()), StopViewCall(),
                                           ClientCall("Godfocus", b->GetId())};
    EXPECT_EQ(Sent(), want);
    Viewer().Active();
    EXPECT_EQ(Body()->GetPosX(), 200);
    EXPECT_EQ(Body()->GetPosY(), 220);

    Sent().clear();
    Viewer().OnChgMap();
    EXPECT_FALSE(Viewer().IsViewing());
    EXPECT_TRUE(Body()->IsVisible());
    EXPECT_TRUE(Player().IsActionEnabled(kActionShow));
    EXPECT_EQ(Sent(), std::vector<std::string>{StopViewCall()});
    Viewer().Enable(0);  // as the revive does
    Viewer().Focus(a);
    EXPECT_FALSE(Viewer().IsViewing());
}

}  // namespace
