// SItemTemplateId: names one item template by genre, detail type, particular and level.
// A plain value. SItemTemplateStr2Id reads its text form "genre,detail,particular,level".
#pragma once

#include <cstdint>

struct SItemTemplateId {
    int32_t genre = 0;
    int32_t detailType = 0;
    int32_t particular = 0;
    int32_t level = 0;
};

// Fills id from "%d,%d,%d,%d"; false (id untouched) for null, empty or malformed text.
bool SItemTemplateStr2Id(const char* text, SItemTemplateId& id);
