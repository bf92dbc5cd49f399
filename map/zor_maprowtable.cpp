/*
 * Searches a table column from the top and returns a 1-based row, which leaves 0 free for "not
 * found".
 */
#include "map/zor_maprowtable.h"

#include <cstring>

unsigned int SMapRowTable::FindRowByText(int column, const char* name) const {
    if (name == nullptr) return 0;
    for (int row = 0; row < GetRowNum(); ++row) {
        if (std::strcmp(GetStr(row, column), name) == 0) return unsigned(row + 1);
    }
    return 0;
}
