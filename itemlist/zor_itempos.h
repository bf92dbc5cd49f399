// Where an item of a player lies: the position types of the item list (equipment, the
// thirteen rooms, pet equipment), a position (type, x, y), the rooms, the equipment parts,
// the room size kinds and the gain types of adding. Plain values for any thread.
#pragma once

#include <cstdint>

enum SItemPosType : int32_t {
    pos_equip = 0,
    pos_room_itembox = 1,
    pos_room_store = 2,
    pos_room_trade = 3,
    pos_room_trade_opsite = 4,
    pos_room_itembox_extend = 5,
    pos_room_store_extend = 6,
    pos_room_taskbox = 7,
    pos_room_ibbox = 8,
    pos_room_sellbox = 9,
    pos_room_stone = 10,
    pos_room_ibshop_try = 11,
    pos_room_ride_bag = 12,
    pos_room_treasure_bag = 13,
    pos_creature_equip = 14,
    pos_room_num = 15
};

// Masks of NextIter: one bit per position type walked.
enum SItemPosMaskType : int32_t {
    pos_masktype_invalid = -1,
    pos_masktype_equip = 2,
    pos_masktype_itembox = 4,
    pos_masktype_crtequip = 8,
    pos_masktype_allequip = 10
};
constexpr int32_t ZOR_EQUIP_ITEMBOX_POSMASKTYPE = 6;
constexpr int32_t ZOR_ALL_ITEM_POSMASKTYPE = -1;

enum SInventoryRoomType : int32_t {
    room_itembox = 0,
    room_store = 1,
    room_trade = 2,
    room_trade_opsite = 3,
    room_itembox_extend = 4,
    room_store_extend = 5,
    room_taskbox = 6,
    room_ibbox = 7,
    room_sellbox = 8,
    room_stone = 9,
    room_ibshop_try = 10,
    room_ride_bag = 11,
    room_treasure_bag = 12,
    room_num = 13
};

enum SItemRoomSizeKind : int32_t {
    item_roomsize_totalsize = 0,
    item_roomsize_validsize = 1,
    item_roomsize_usedsize = 2,
    item_roomsize_emptysize = 3
};

// Equipment parts, the x of a place at pos_equip; the scripts know every part by name.
enum SItemPartType : int32_t { itempart_unidentified = -1, itempart_weapon = 0, itempart_num = 31 };
// Pet equipment parts, the x of a place at pos_creature_equip.
enum SCrtEquipPartType : int32_t { crtequippart_num = 4 };
// The detail type (second template field) of an equipment item, which fixes its parts.
using SEquipDetailType = int32_t;

enum SItemGainType : int32_t {
    item_gain_type_init = 0,
    item_gain_type_normal = 1,
    item_gain_type_gain = 2,
    item_gain_type_pickup = 3,
    item_gain_type_trade = 4,
    item_gain_type_buy = 5,
    item_gain_type_mail = 6,
    item_gain_type_split = 7,
    item_gain_type_uninlay = 9,
    item_gain_type_compound = 10,
    item_gain_type_ibshopbuy = 11,
    item_gain_type_gm = 12,
    item_gain_type_inst = 13,
    item_gain_type_usersale = 14,
    item_gain_type_activity = 15,
    item_gain_type_achieve = 16,
    item_gain_type_schedule = 17,
    item_gain_type_membergains = 19,
    item_gain_type_unpack = 20,
    item_gain_type_treasure = 21,
    item_gain_type_decomequip = 22,
    item_gain_type_crtequipinit = 23
};

// A place of the item list: in a room x is the cell and y 0; at pos_equip x is the part, at
// pos_creature_equip the pet equipment part.
struct SItemPos {
    int32_t pos = pos_room_itembox;
    int32_t x = 0;
    int32_t y = 0;
};
