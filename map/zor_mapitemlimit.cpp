// The item categories a map's template forbids to use on it.
#include "map/zor_map.h"
#include "map/zor_maptemplate.h"

namespace {
constexpr int32_t kItemLimitCates = 5;
}  // namespace

int32_t SMap::GetItemLimitCate(int32_t i) const {
    if (i < 0 || i >= kItemLimitCates) return 0;
    return SMapTemplateQueryer(m_TemplateId).GetInt(kMapTplItemLimitCate0 + i);
}
