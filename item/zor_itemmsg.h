// SWorldSendItemMsg: shows a player an entry of the item string table as a system message.
// Called on the player's world core thread only.
#pragma once

#include <cstdint>

// Entries of the item string table (SItemStringResIdx) the player rules show.
enum SItemStringResIdx : int32_t {
    kItemMsgPickRefused = 1,
    kItemMsgBagFull = 2,
    kItemMsgNoMoney = 10,
    kItemMsgNoIB = 11
};

void SWorldSendItemMsg(int32_t playerIndex, SItemStringResIdx message);
