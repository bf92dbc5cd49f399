// SWorldSendItemMsg: shows a player an entry of the item string table as a system message
// (defined with the item module). Called on the player's world core thread only.
#pragma once

#include <cstdint>

// Entries of the item string table (SItemStringResIdx) the player rules show.
enum SItemStringResIdx : int32_t {
    kItemMsgPickRefused = 1,
    kItemMsgBagFull = 2,
    kItemMsgMarriage = 7,
    item_string_op_toofast = 7,
    kItemMsgOpFailed = 8,
    kItemMsgOpCantSell = 9,
    kItemMsgNoMoney = 10,
    kItemMsgNoIB = 11,
    kItemMsgRoomFull = 19,
    kItemMsgNoSpace = 26,
    kItemMsgVipScoreShort = 27,
    // Results of an item's use check (SItem::ChkUse).
    item_string_use_sucess = -1,
    item_string_useitem_wrongrule = 0,
    item_string_bagfull = 2,
    kItemMsgScriptRefused = 16,
    kItemMsgMapForbids = 17,
    kItemMsgPrecondFailed = 18,
    kItemMsgExpired = 24
};

// Sends player the item system message of index 0..29 (string id 0 for any other).
void SWorldSendItemMsg(int32_t playerIndex, int index);
