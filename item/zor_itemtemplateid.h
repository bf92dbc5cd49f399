// SItemTemplateId: names one item template by genre, detail type, particular and level. A
// plain value. Its text form is "genre,detail,particular,level" ("%d,%d,%d,%d").
#pragma once

#include <cstdint>

struct SItemTemplateId {
    int32_t genre = 0;
    int32_t detailType = 0;
    int32_t particular = 0;
    int32_t level = 0;

    bool operator==(const SItemTemplateId&) const = default;
};

// Reads the text form as sscanf does (blanks before a number, trailing text ignored) into
// id, number by number, and returns how many numbers were read (0 for null text); the
// numbers not read keep their values.
int SItemTemplateScanId(const char* text, SItemTemplateId& id);
// True when the text holds all four numbers, which then fill id; false (id untouched)
// otherwise.
bool SItemTemplateStr2Id(const char* text, SItemTemplateId& id);
