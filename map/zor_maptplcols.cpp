/*
 * Finds a column's declaration index by a linear, exact name search; per-level names are first
 * formatted from their family pattern, which takes one int.
 */
#include "map/zor_maptplcols.h"

#include <cstdio>

#include "map/zor_maptemplate.h"

int32_t SMapTplCol(const char* name) {
    const STabConfigDecleration& dec = SMapTemplateSet::m_Creator.GetDecleration();
    for (size_t i = 0; i < dec.cols.size(); ++i) {
        if (dec.cols[i].name == name) return int32_t(i);
    }
    return -1;
}

int32_t SMapTplLvCol(const char* family, int32_t level) {
    char name[64];
    std::snprintf(name, sizeof name, family, level);
    return SMapTplCol(name);
}
