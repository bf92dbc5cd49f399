#include "item/zor_itemtemplateid.h"

#include <cstdio>

bool SItemTemplateStr2Id(const char* text, SItemTemplateId& id) {
    if (text == nullptr || text[0] == '\0') return false;
    SItemTemplateId parsed;
    char tail = 0;
    if (sscanf(text, "%d,%d,%d,%d%c", &parsed.genre, &parsed.detailType, &parsed.particular, &parsed.level,
               &tail) != 4) {
        return false;
    }
    id = parsed;
    return true;
}
