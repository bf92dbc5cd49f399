// SItemTemplateId: names one item template by genre, detail type, particular and level.
// A plain value.
#pragma once

#include <cstdint>

struct SItemTemplateId {
    int32_t genre = 0;
    int32_t detailType = 0;
    int32_t particular = 0;
    int32_t level = 0;
};
