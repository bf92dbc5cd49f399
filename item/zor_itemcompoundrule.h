// SCompoundItemDesc: which items qualify, as nine optional criteria (-1 any) written as up
// to nine "|"-separated numbers; SItemCompoundRuleHelper parses such texts and matches live
// items against them, and carries out compound rules. Parsing and matching use no state of
// the helper. Used on a world core's thread.
#pragma once

#include <cstdint>

struct SCompoundItemDesc {
    int32_t genre = -1;
    int32_t detail = -1;
    int32_t particular = -1;
    int32_t level = -1;
    int32_t count = -1;  // compared only on request; a compound material's quantity
    int32_t quality = -1;
    int32_t colour = -1;
    int32_t bound = -1;
    int32_t upgrade = -1;
};

class SItemCompoundRuleHelper {
public:
    SItemCompoundRuleHelper() = default;

    // Reads "%d|%d|..." up to the first field that is missing or no number; the others stay
    // -1. False (out untouched) for null or empty text or when every field is -1.
    static bool ParseTargetItemDesc(const char* text, SCompoundItemDesc& out);
    // A live item meeting every criterion that is not -1; the count only when exactCount is
    // non-zero.
    static bool MatchDesc(int32_t poolIndex, const SCompoundItemDesc& desc, uint32_t exactCount);
    // At least one field is not 0 (nine zeros fill unused description places).
    static bool ItemDescIsValid(const SCompoundItemDesc& desc);
};
