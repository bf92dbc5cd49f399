// Test support of the rules that give or take items: the item pool with an empty, loaded item
// list for a test's player, and its release. The pool is process-wide; one bag is open at a time.
#pragma once

#include <gtest/gtest.h>

#include "item/zor_item.h"
#include "player/zor_player.h"
#include "tests/support/zor_fakeresult.h"

namespace playertest {

// Creates the item pool and loads an empty item list into the player.
inline ::testing::AssertionResult OpenEmptyBag(SPlayer& player) {
    if (!g_Items.Create(int32_t(sizeof(SItem)), 300)) return ::testing::AssertionFailure() << "item pool";
    SFakeResult empty;
    if (!player.GetItemList().OnLoadRet(&empty)) return ::testing::AssertionFailure() << "empty item list";
    return ::testing::AssertionSuccess();
}

// Destroys the player's items and releases the pool.
inline void CloseBag(SPlayer& player) {
    player.GetItemList().ClearItems();
    SReleaseItemPool();
}

}  // namespace playertest
