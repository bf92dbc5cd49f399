/*
 * Parses template id text, with a strict all-four reader on top of a partial one.
 */
#include "item/zor_itemtemplateid.h"

#include <cstdio>

int SItemTemplateScanId(const char* text, SItemTemplateId& id) {
    if (text == nullptr) return 0;
    const int read = sscanf(text, "%d,%d,%d,%d", &id.genre, &id.detailType, &id.particular, &id.level);
    // sscanf returns a negative EOF for empty text, reported here as 0.
    return read > 0 ? read : 0;
}

bool SItemTemplateStr2Id(const char* text, SItemTemplateId& id) {
    SItemTemplateId parsed;
    if (SItemTemplateScanId(text, parsed) != 4) return false;
    id = parsed;
    return true;
}
