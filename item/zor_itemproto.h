// The items' client messages: the id byte of each message the server sends about items (an
// item, its attributes, inlays and batches, treasure results and the secret shop), then its
// fields, little-endian; the layout of the center's treasure and secret shop messages; and
// the numbers of the texts the item rules show a player. Constants only.
#pragma once

#include <cstdint>

constexpr uint8_t kS2CTreasureResult = 0x78;
constexpr uint8_t kS2CSecretShop = 0x7A;
constexpr uint8_t kS2CItem = 104;
constexpr uint8_t kS2CItemAttr = 105;
constexpr uint8_t kS2CItemInlay = 116;
constexpr uint8_t kS2CItemBatches = 110;
constexpr uint8_t kS2CItemPendingBatches = 109;
// Their lengths: an item's fields before its pack text; the others whole.
constexpr uint32_t kItemMsgHead = 138;
constexpr uint32_t kItemAttrMsgSize = 10;
constexpr uint32_t kItemInlayMsgSize = 295;
constexpr uint32_t kItemBatchMsgSize = 39;
constexpr uint32_t kItemPendingMsgSize = 43;

// The center's item messages: the module byte, the sub id, then the sub's fields. Treasure
// results: the name field, a byte, the entry count at kTreasureCountAt, a byte and the
// entries; the client gets its id, the name, the three bytes and the entries. The secret
// shop: the offer count at kSecretShopCountAt and the offers, passed on behind the client id
// and the count.
constexpr uint8_t kCenterItemTreasure = 0;
constexpr uint8_t kCenterItemSecretShop = 1;
constexpr int kTreasureMaxEntries = 50;
constexpr int kTreasureEntrySize = 256;
constexpr int kTreasureNameSize = 17;
constexpr int kTreasureCountAt = 20;
constexpr int kTreasureHeadSize = 22;
constexpr int kTreasureMsgHead = 21;
constexpr int kSecretShopMaxOffers = 56;
constexpr int kSecretShopOfferSize = 36;
constexpr int kSecretShopCountAt = 2;
constexpr int kSecretShopHeadSize = 3;
constexpr int kSecretShopMinLength = 39;

// Texts shown to a player, by their string number.
constexpr int kMsgLastUseSpent = 23;
constexpr int kMsgDiscardAfterExpiry = 21;
constexpr int kMsgNeverDiscard = 22;
constexpr uint32_t kMsgPackNeedsCells = 157;
constexpr int32_t kMsgTargetBusy = 3;
constexpr int32_t kMsgRefuseBySettings = 5;
constexpr int32_t kMsgRefuseSysError = 30;
