// The item list's client messages: the id byte of each message the server sends about a
// player's items (removals, moves, money, group cooldowns, the equipment view), then its
// fields, little-endian. Constants only.
#pragma once

#include <cstdint>

constexpr uint8_t kS2CEquipView = 0x73;
constexpr uint8_t kS2CRemoveItem = 0x6A;
constexpr uint8_t kS2CMoney = 0x70;
constexpr uint8_t kS2CBindMoney = 0x71;
constexpr uint8_t kS2CMoveItem = 0x6C;
constexpr uint8_t kS2CGroupCoolDown = 0x7B;
constexpr uint8_t kS2CRemovePlace = 0x6B;
