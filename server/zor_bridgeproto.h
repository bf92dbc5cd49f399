// The packets of the supervisor bridge, both ways: a 6-byte head of the bridge's own, a
// 16-bit kind, then the kind's body; integers little-endian. From the supervisor a text field
// (NUL-ended within it) and a 32-bit word (the request id of a chunk, "more follows" of a
// start-up configuration piece); to it a result piece of a counted payload, a "more follows"
// flag and the request id. Constants only.
#pragma once

#include <cstdint>

constexpr uint32_t kBridgeHead = 6;
constexpr uint32_t kBridgeBody = kBridgeHead + 2;  // after the kind
constexpr uint16_t kBridgeRunChunk = 240;
constexpr uint16_t kBridgeResult = 241;
constexpr uint16_t kBridgeStartupCfg = 243;

// From the supervisor: head, kind, text, word.
constexpr uint32_t kBridgeInText = 4096;
constexpr uint32_t kBridgeInPacket = kBridgeBody + kBridgeInText + 4;
// To the supervisor: head, kind, u32 piece length, payload, u32 more, i32 request id.
constexpr uint32_t kBridgeOutPayload = 2048;
constexpr uint32_t kBridgeOutPacket = kBridgeBody + 4 + kBridgeOutPayload + 4 + 4;
constexpr uint32_t kBridgeMoreFollows = 5;  // flag of a result piece that is not the last
