// The client packet family and size table: for each family byte, -1 (any length) or the
// exact length a packet of that family must have, family byte included. Families above 23
// are refused before the table is read. Filled once by SInitC2SProtocolSize during
// network start-up, then read-only for every world thread.
#pragma once

#include <cstdint>

constexpr uint32_t kC2SLastFamily = 23;
constexpr int32_t kC2SAnyLength = -1;
constexpr uint8_t kC2SFamilyScript = 0;
constexpr uint8_t kC2SFamilyPing = 1;
constexpr int32_t kC2SPingLength = 5;
constexpr int32_t kC2SScriptNameField = 32;  // bytes 1..32; byte 32 always reads as 0

extern int32_t g_C2SProtoSize[256];

// Sets the entries above family 23 to -1.
void SInitC2SProtocolSize();
