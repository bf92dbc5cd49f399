// The item module's client requests: the family byte, then the fields, little-endian. The
// module takes its families from the module list (SItemMgr::kIds) and hands each to the item
// list in the order below; the client family table takes their lengths from here. Constants
// only.
#pragma once

#include <cstddef>
#include <cstdint>

// The requests, in family order from the module's first:
// use (u32 item id, u32 target, u32 parameter), move (u8 from, i16 x, i16 y, u8 to, i16 x,
// i16 y), split (a move and u32 count), decompose equipment (u32 n, then n u32 item ids) and
// throw (u32 item id). Lengths include the family byte; decompose takes any length.
constexpr int32_t kUseRequestLength = 13;
constexpr int32_t kMoveRequestLength = 11;
constexpr int32_t kSplitRequestLength = 15;
constexpr uint64_t kDecomposeHead = 5;
constexpr int32_t kThrowRequestLength = 5;
constexpr int32_t kItemRequestAnyLength = -1;
constexpr int32_t kItemRequestLengths[] = {kUseRequestLength, kMoveRequestLength, kSplitRequestLength,
                                           kItemRequestAnyLength, kThrowRequestLength};
