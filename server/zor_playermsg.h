// The client packet family and size table: for each family byte, -1 (any length) or the
// exact length a packet of that family must have, family byte included. Families above 23
// are refused before the table is read. A constant the assembly builds at compile time from the
// module list's families and their modules' protocol headers; read from any thread.
#pragma once

#include <array>
#include <cstdint>

constexpr uint32_t kC2SLastFamily = 23;
constexpr int32_t kC2SAnyLength = -1;
constexpr uint8_t kC2SFamilyScript = 0;
constexpr uint8_t kC2SFamilyPing = 1;
constexpr int32_t kC2SPingLength = 5;
constexpr int32_t kC2SScriptNameField = 32;  // bytes 1..32; byte 32 always reads as 0

extern const std::array<int32_t, 256> g_C2SProtoSize;

