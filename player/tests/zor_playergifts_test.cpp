// Rewards that end in the bag: an achievement's items (achievement 3 names two) given once when
// the bag has room for all of them, and an activity gift drawn from the center's list and given
// on its answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "player/tests/zor_emptybag.h"
#include "player/tests/zor_loadedplayer.h"
#include "player/tests/zor_periphworld.h"
#include "player/zor_player.h"
#include "server/zor_rpcpack.h"

namespace {

using playertest::ClientCall;

class PlayerGiftsTest : public playertest::PeriphWorld {
protected:
    void SetUp() override {
        PeriphWorld::SetUp();
        if (HasFatalFailure()) return;
        // The world's channel to the center ends in the test's runner, which the tests read.
        m_On.reset();
        m_On = std::make_unique<zortest::SOnCore>(&m_Core, &m_Runner);
        ASSERT_TRUE(playertest::OpenEmptyBag(Player()));
    }
    void TearDown() override {
        playertest::CloseBag(Player());
        PeriphWorld::TearDown();
    }
    SPlayerItemList& Items() { return Player().GetItemList(); }
    // Fills the bag up to free cells left.
    void FillBag(int32_t free) {
        while (Items().GetRoomSize(room_itembox, item_roomsize_emptysize) > free)
            ASSERT_TRUE(Player().SysAddItem(0, 12, 1, 1, 1, 2, 37, 0, 0, 0, 0, -1, -1, -1));
    }
    // The center's list for the player: one record per (text, count).
    void ShowList(const std::vector<std::pair<const char*, int32_t>>& gifts) {
        std::vector<uint8_t> msg(7 + 48 * gifts.size(), 0);
        const uint32_t id = Player().GetID();
        std::memcpy(&msg[2], &id, 4);
        msg[6] = uint8_t(gifts.size());
        for (size_t i = 0; i < gifts.size(); ++i) {
            uint8_t* r = &msg[7 + 48 * i];
            const uint32_t giftId = 700 + uint32_t(i);
            std::memcpy(r, &giftId, 4);
            std::memcpy(r + 4, gifts[i].first, std::strlen(gifts[i].first));
            std::memcpy(r + 36, &gifts[i].second, 4);
        }
        Player().GetGifter().ProcessActivity(msg.data(), int32_t(msg.size()));
    }
    // The messages the world sent the center since the last call.
    std::vector<std::string> ToCenter() { return playertest::SentToCenter(m_Core, m_Runner); }

    zortest::STestRunnerMgr m_Runner;
};

TEST_F(PlayerGiftsTest, AnAchievementGivesItsItemsOnceWhenTheBagTakesThemAll) {
    SPlayerAchievement& ach = Player().GetAchievement();
    ach.RwdAchievement(3);
    EXPECT_EQ(ach.GetState(3), 0) << "not reached";
    ach.GainAchievement(3);
    FillBag(1);
    m_P->connection.sent.clear();
    ach.RwdAchievement(3);
    EXPECT_EQ(ach.GetState(3), 1) << "two items, one free cell";
    const std::vector<std::string>& sent = m_P->connection.sent;
    EXPECT_EQ(std::count(sent.begin(), sent.end(), ClientCall("RwdAch", 3u)), 0) << "no reward call";
    Items().RmvInItemBox(0, 12, 1, 1, 1, -1, 6, 190, 0);
    m_P->connection.sent.clear();
    ach.RwdAchievement(3);
    EXPECT_EQ(ach.GetState(3), 2);
    EXPECT_EQ(m_P->connection.sent, std::vector<std::string>{ClientCall("RwdAch", 3u)});
    ach.RwdAchievement(3);
    EXPECT_EQ(m_P->connection.sent.size(), 1u) << "rewarded once";
}

TEST_F(PlayerGiftsTest, AnActivityGiftWaitsForRoomAndForTheCentersAnswer) {
    SWPlayerGifter& gifter = Player().GetGifter();
    ShowList({{"1-862-0-0", 3}, {"7-1-0-0", 50}});
    FillBag(0);
    gifter.AcptActivity(0);
    EXPECT_FALSE(gifter.IsWaiting()) << "no room for the charms: nothing asked";
    EXPECT_TRUE(gifter.ChkCurGiftSpace(1)) << "a currency always fits";
    EXPECT_FALSE(gifter.ChkCurGiftSpace(2));
    // An answer without a chosen gift gives nothing.
    const int32_t money = Items().GetItemboxMoney();
    gifter.ProcessActivityResult(1);
    EXPECT_EQ(Items().GetItemboxMoney(), money);
    ToCenter();
    gifter.AcptActivity(1);
    ASSERT_TRUE(gifter.IsWaiting()) << "the acceptance went to the center";
    uint8_t call[256];
    const uint32_t length = SPackRPCCall(SW2CRPCPackHeader, call, sizeof call, "CPlayerMgr:AcptActivity",
                                         Player().GetID(), 701u, "7-1-0-0", int32_t{50});
    ASSERT_NE(length, 0u);
    EXPECT_EQ(ToCenter(), std::vector<std::string>{std::string(reinterpret_cast<char*>(call), length)})
        << "the center is asked for the gift it listed";
    gifter.AcptActivity(0);  // ignored while the first is open
    gifter.ProcessActivityResult(1);
    EXPECT_EQ(Items().GetItemboxMoney(), money + 50);
    EXPECT_EQ(gifter.GetList()[1].count, 0);
}

}  // namespace
