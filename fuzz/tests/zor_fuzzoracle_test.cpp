// The oracles of the game-family fuzz targets fire on what they guard against, planted into a
// round of the stocked world: a duplicated item, a stray item, items and money created, a body
// off its zone; and the stocked round itself passes them all.
#include "fuzz/zor_fuzzoracle.h"

#include <gtest/gtest.h>

#include "actor/zor_npc.h"
#include "fuzz/zor_fuzzworld.h"
#include "item/zor_item.h"
#include "item/zor_itemmgr.h"
#include "itemlist/zor_playeritemlist.h"
#include "player/zor_player.h"

namespace {

using zorfuzz::SGameRound;

// The first listed item of a player and where it lies.
const SPlayerItem& FirstItem(SPlayer* player) {
    return player->GetItemList().GetItems().begin()->second;
}

TEST(FuzzOracleTest, TheStockedRoundPassesEveryOracle) {
    SGameRound round;
    for (SPlayer* player : round.Players()) {
        EXPECT_GT(player->GetItemList().GetItems().size(), 10u) << player->GetName();
        EXPECT_EQ(zorfuzz::CheckSaveLoad(player->GetItemList(), round.Scratch()), "") << player->GetName();
        EXPECT_EQ(zorfuzz::CheckOnMap(*player, round.MapIndex()), "");
    }
    EXPECT_EQ(zorfuzz::CheckListed(round.Players()), "");
    EXPECT_EQ(zorfuzz::CheckNoStray(round.Players()), "");
    EXPECT_NE(round.Wolf(), nullptr);
}

TEST(FuzzOracleTest, AnItemCopiedIntoTheOtherPlayersBagIsADuplicate) {
    SGameRound round;
    SPlayer* alice = round.Player(0);
    SPlayer* bob = round.Player(1);
    const SItem* original = SGetLiveItem(FirstItem(alice).index);
    ASSERT_NE(original, nullptr);
    const zorfuzz::SHoldings before = zorfuzz::TakeHoldings(round.Players());
    // The copy keeps the original's unique id, as a duplicating fault would.
    SItem* copy = SGetLiveItem(
        SItemMgr::CreateItem(original->GetTemplateId(), original->GetItemCount(), 0, original->GetUUID()));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(zorfuzz::CheckNoStray(round.Players()), "") << "made, not yet listed: stray";
    ASSERT_TRUE(
        bob->GetItemList().AddToRoom(copy->GetPoolIndex(), item_gain_type_normal, room_itembox, nullptr));
    const std::string found = zorfuzz::CheckListed(round.Players());
    EXPECT_NE(found.find("duplicates unique id"), std::string::npos) << found;
    EXPECT_NE(zorfuzz::CheckNotCreated(before, zorfuzz::TakeHoldings(round.Players())), "");
}

TEST(FuzzOracleTest, MoneyFromNowhereIsFound) {
    SGameRound round;
    SPlayerItemList& list = round.Player(0)->GetItemList();
    const zorfuzz::SHoldings before = zorfuzz::TakeHoldings(round.Players());
    list.SetRoomMoney(room_store, list.GetMoney(room_store) + 1);
    const std::string found = zorfuzz::CheckNotCreated(before, zorfuzz::TakeHoldings(round.Players()));
    EXPECT_NE(found.find("money grew"), std::string::npos) << found;
}

TEST(FuzzOracleTest, ABodyFiledInTheWrongZoneIsOffItsMap) {
    SGameRound round;
    SNpc* body = round.Player(1)->GetNpc();
    const SLogicVectorBase was = body->GetPos();
    body->SetPos({was.x + 5 * 4096, was.y, was.z});  // moved without changing zones
    EXPECT_NE(zorfuzz::CheckOnMap(*round.Player(1), round.MapIndex()), "");
    body->SetPos(was);
    EXPECT_EQ(zorfuzz::CheckOnMap(*round.Player(1), round.MapIndex()), "");
}

}  // namespace
