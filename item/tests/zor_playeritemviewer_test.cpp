// Views of another player's item and equipment on the same world: the spacing of requests by
// their own stamps, the item view message, and an item the owner no longer holds.
#include "item/zor_playeritemviewer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "item/tests/zor_twoplayers.h"

namespace {

constexpr SItemTemplateId kIronSword{0, 12, 1, 1};

class ItemViewerTest : public itemtest::TwoPlayers {
protected:
    void SetUp() override {
        TwoPlayers::SetUp();
        if (HasFatalFailure()) return;
        JoinBoth();
    }
    // The item view messages bob's client received since the last look: their item ids.
    std::vector<uint32_t> Views() {
        std::vector<uint32_t> ids;
        for (const std::string& msg : m_LinkB.sent) {
            if (msg.size() > 5 && uint8_t(msg[0]) == SPlayerItemViewer::kS2CItemView) {
                uint32_t id;
                std::memcpy(&id, msg.data() + 1, 4);
                ids.push_back(id);
            }
        }
        m_LinkB.sent.clear();
        return ids;
    }
};

TEST_F(ItemViewerTest, RequestsAreSpacedByMoreThanTwoSeconds) {
    const struct {
        uint32_t stamp, now;
        bool served;
        uint32_t after;
    } cases[] = {
        {1000, 2500, false, 1000},        // 1500 ms later
        {1000, 3000, false, 1000},        // exactly 2000
        {1000, 3001, true, 3001},         // 2001
        {0xFFFFFF00u, 1800, true, 1800},  // the clock wrapped: 2056 ms
        {0xFFFFFF00u, 100, false, 0xFFFFFF00u},
    };
    for (const auto& c : cases) {
        uint32_t stamp = c.stamp;
        EXPECT_EQ(SPlayerItemViewer::ChkStamp(stamp, c.now), c.served) << c.stamp << " " << c.now;
        EXPECT_EQ(stamp, c.after) << c.stamp << " " << c.now;
    }
}

TEST_F(ItemViewerTest, AnItemOfAPlayerHereIsShownAndAGoneItemGivesNothing) {
    const uint32_t sword = Put(*m_A, kIronSword, {pos_room_itembox, 3, 0});
    ASSERT_NE(sword, 0u);
    uint8_t msg[SPlayerItemViewer::kItemViewBuffer];
    const int32_t length =
        SPlayerItemViewer::PackItemView(m_A->GetItemList().SearchID(sword), msg, sizeof msg);
    ASSERT_GT(length, 5);
    EXPECT_EQ(msg[0], 0x72);
    EXPECT_EQ(SPlayerItemViewer::PackItemView(nullptr, msg, sizeof msg), 0);

    SPlayerItemViewer& viewer = m_B->GetItemViewer();
    viewer.Init(m_B->GetIndex());  // the stamps start now: the first request waits
    m_LinkB.sent.clear();
    viewer.ReqViewItem(m_A->GetID(), sword);
    EXPECT_TRUE(Views().empty()) << "too soon after the start";
    m_A->GetItemViewer().OnViewItemReq(m_B->GetID(), sword);
    EXPECT_EQ(Views(), std::vector<uint32_t>{sword}) << "the owner's answer to a relayed request";
    ASSERT_TRUE(m_A->GetItemList().RemoveCount(sword, 1, 0, -1, 0));
    m_A->GetItemViewer().OnViewItemReq(m_B->GetID(), sword);
    EXPECT_TRUE(Views().empty()) << "an item no longer held";
}

}  // namespace
