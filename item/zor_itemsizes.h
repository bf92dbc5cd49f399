// The sizes of an item's fixed parts (batches, inlay entries, upgrade levels, colours, pack
// text), shared by SItem and the packed item records that store it. Constants only; safe from
// any thread.
#pragma once

constexpr int kItemBatches = 10;
constexpr int kItemBatchEntries = 5;
constexpr int kItemBaseRandomAttrs = 5;
constexpr int kItemArrangeStatuses = 5;
constexpr int kItemPackTextSize = 256;
constexpr int kItemBatchPackSize = 30;  // ten entries of u8 percentage, u16 id
constexpr int kItemColours = 6;
constexpr int kItemInlayEntrySize = 44;
constexpr int kItemInlaySlots = 6;
constexpr int kItemInlayPackSize = kItemInlayEntrySize * kItemInlaySlots;  // 264
constexpr int kItemUpgradeLevels = 24;
