#include "map/zor_maptplcols.h"

#include "map/zor_maptemplate.h"

int32_t SMapTplCol(const char* name) {
    const STabConfigDecleration& dec = SMapTemplateSet::m_Creator.GetDecleration();
    for (size_t i = 0; i < dec.cols.size(); ++i) {
        if (dec.cols[i].name == name) return int32_t(i);
    }
    return -1;
}
