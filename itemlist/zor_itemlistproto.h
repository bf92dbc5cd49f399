// The item list's client messages: the id byte of each message the server sends about a
// player's items (removals, moves, money, group cooldowns, the equipment view), then its
// fields, little-endian. Constants only.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint8_t kS2CEquipView = 0x73;
constexpr uint8_t kS2CRemoveItem = 0x6A;
constexpr uint8_t kS2CMoney = 0x70;
constexpr uint8_t kS2CBindMoney = 0x71;
constexpr uint8_t kS2CMoveItem = 0x6C;
constexpr uint8_t kS2CGroupCoolDown = 0x7B;
constexpr uint8_t kS2CRemovePlace = 0x6B;
constexpr uint8_t kS2CSuitList = 0x77;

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
