// The items' client messages: the id byte of each message the server sends about items (an
// item, its attributes, inlays and batches, treasure results and the secret shop), then its
// fields, little-endian; and the numbers of the texts the item rules show a player. Constants
// only.
#pragma once

#include <cstdint>

constexpr uint8_t kS2CTreasureResult = 0x78;
constexpr uint8_t kS2CSecretShop = 0x7A;
constexpr uint8_t kS2CItem = 104;
constexpr uint8_t kS2CItemAttr = 105;
constexpr uint8_t kS2CItemInlay = 116;
constexpr uint8_t kS2CItemBatches = 110;
constexpr uint8_t kS2CItemPendingBatches = 109;

// Texts shown to a player, by their string number.
constexpr int kMsgLastUseSpent = 23;
constexpr int kMsgDiscardAfterExpiry = 21;
constexpr int kMsgNeverDiscard = 22;
constexpr uint32_t kMsgPackNeedsCells = 157;
constexpr int32_t kMsgTargetBusy = 3;
constexpr int32_t kMsgRefuseBySettings = 5;
constexpr int32_t kMsgRefuseSysError = 30;
