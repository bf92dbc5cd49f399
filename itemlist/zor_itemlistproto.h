// The item list's client messages: the id byte of each message the server sends about a
// player's items (removals, moves, money, group cooldowns, the equipment view), then its
// fields, little-endian. Constants only.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint8_t kS2CEquipView = 0x73;
// Message 0x73: a 17-byte head (u8 0x73, u32 player id, u8 profession, u8 sex, u8 tag, u32
// value, u8 power system flag, u32 sections present), then the sections asked for in the order
// base (76 bytes), appearance (28), battle (52), element (148), pet and mount (8), equipment
// (per worn slot u32 slot and the item's view block); built in 11024 bytes.
constexpr int32_t kEquipViewBuffer = 11024;
constexpr int32_t kEquipViewHead = 17;
constexpr size_t kEquipViewPresentAt = 13;
constexpr size_t kEquipViewNameField = 17;
constexpr uint32_t kViewBase = 1u << 0;
constexpr uint32_t kViewAppearance = 1u << 1;
constexpr uint32_t kViewBattle = 1u << 2;
constexpr uint32_t kViewElement = 1u << 3;
constexpr uint32_t kViewEquip = 1u << 4;
constexpr uint32_t kViewPetMount = 1u << 5;
constexpr int32_t kViewBaseSize = 76;
constexpr int32_t kViewAppearanceSize = 28;
constexpr int32_t kViewBattleSize = 52;
constexpr int32_t kViewElementSize = 148;
constexpr int32_t kViewPetMountSize = 8;
constexpr int32_t kViewEquipLeast = 5;
constexpr uint8_t kS2CRemoveItem = 0x6A;
constexpr uint8_t kS2CMoney = 0x70;
constexpr uint8_t kS2CBindMoney = 0x71;
constexpr uint8_t kS2CMoveItem = 0x6C;
constexpr uint8_t kS2CGroupCoolDown = 0x7B;
constexpr uint8_t kS2CRemovePlace = 0x6B;
constexpr uint8_t kS2CSuitList = 0x77;
// NPC shop availability: 'u' the list of an opened shop (u16 shop, u16 global fix, 8 u16 level
// fixes, then per unavailable or re-priced row u16 row, u8 available, u16 fix; at most 1024
// bytes), 'v' the refresh of one row (u16 row, u8 available).
constexpr uint8_t kS2CShopAvailability = 0x75;
constexpr uint8_t kS2CShopRefresh = 0x76;

// Message 0x77: u8 0x77, i32 suit count, then per suit 31 u32 item ids (0 empty).
constexpr size_t kSuitListHead = 5;
constexpr size_t kSuitListSize = 124;
constexpr size_t kSuitListMaxSuits = 10;

// Role record "EquipSuit": u8 0, u32 suit count, then per suit 31 entries of u8 position type,
// u16 x, u16 y (all 0xFF when empty); written to at most 2048 bytes.
constexpr size_t kSuitRecordHead = 5;
constexpr int kSuitEntrySize = 5;
constexpr size_t kSuitRecordSize = 155;
constexpr size_t kSuitRecordMaxSuits = 13;
constexpr size_t kSuitRecordCapacity = 2048;
// The context of its load: u8 the item module's database id, u8 kItemDbRetSuit, u32 player id.
constexpr uint8_t kItemDbRetSuit = 0;
constexpr size_t kSuitContextSize = 6;

// Role record "Figure", 30 bytes: u8 0, 24 figure bytes of parts 0..23 (part 2's byte holds the
// weapon figure flag), u32 hair colour (unary attribute 9), u8 the active element of the item in
// part 17 (0xFF without one).
constexpr size_t kFigureRecordSize = 30;
constexpr uint32_t kFigureParts = 24;
constexpr uint32_t kWeaponFigurePart = 2;
constexpr int kHairColourAttr = 9;
constexpr uint32_t kNoActiveElem = 0xFF;

// The world-to-center treasure broadcast (module 9, sub 0): u8 9, u8 0, the 17-byte role name,
// u8 profession, u8 entry count, u8 area, then each entry's 256-byte item link.
constexpr size_t kCenterTreasureHead = 22;

// A stall's goods list, message 'o' to its viewers: u8 0x6F, u8 sub, u32 item or pet id, then for
// a listing the 481-byte item record or the 1844-byte pet record and the i32 price.
constexpr uint8_t kS2CStallGoods = 0x6F;
constexpr uint8_t kStallItemListed = 0;
constexpr uint8_t kStallItemRemoved = 1;
constexpr uint8_t kStallPetListed = 2;
constexpr uint8_t kStallPetRemoved = 3;
constexpr size_t kStallItemListedLength = 491;
constexpr size_t kStallRemovedLength = 6;
constexpr size_t kStallPetListedLength = 1854;

// Banners of the welfare house's draws.
constexpr uint32_t kStrTypeTwo = 3062;
constexpr uint32_t kStrBigDouble = 3061;

// Item message of a league sale past its count.
constexpr int32_t kMsgLeagueSaleCount = 25;

// Banners of a treasure map's find.
constexpr uint32_t kTreasureNameMsg = 3011;
constexpr uint32_t kTreasureLinkMsg = 3014;

// Item messages of the bag lock's password.
constexpr int32_t kMsgPwdFailed = 12;     // item_string_pwd_failed
constexpr int32_t kMsgOldPwdFailed = 13;  // item_string_op_old_pwd_failed
constexpr int32_t kMsgNewPwdFailed = 14;  // item_string_op_new_pwd_failed
