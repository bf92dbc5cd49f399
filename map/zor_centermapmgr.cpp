#include "map/zor_centermapmgr.h"

#include "map/zor_mapset.h"
#include "map/zor_maptemplate.h"

SCenterMapMgr::~SCenterMapMgr() = default;

uint32_t SCenterMapMgr::FindEnterableInsWorld(uint32_t tmpl, uint32_t id, uint32_t* outId) const {
    if (outId != nullptr) *outId = id;
    const SMapTemplateQueryer row(tmpl);
    if (!row.IsValid() || row.GetInt(kMapTplIsInstance) != 0) return 0;
    return kChannelMapWorld;
}
