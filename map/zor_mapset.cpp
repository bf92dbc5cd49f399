#include "map/zor_mapset.h"

#include "config/zor_tabconfig.h"
#include "map/zor_map.h"
#include "map/zor_maptables.h"
#include "map/zor_maptemplate.h"
#include "server/zor_worldcore.h"

SMapSet::~SMapSet() = default;

bool SMapSet::Init() {
    if (SGetCurWorldId() != kChannelMapWorld) return true;
    const STabConfigHelper* templates = SGetMapTemplateSet();
    if (templates == nullptr) return true;
    // Instance maps are opened on request; channel maps stand from the start.
    for (int row = 0; row < templates->GetRowNum(); ++row) {
        if (templates->GetInt(row, kMapTplIsInstance) != 1) OpenMap(uint32_t(row + 1), 0);
    }
    return true;
}

void SMapSet::Unit() {
    for (const std::unique_ptr<SMap>& map : m_Maps) {
        const int32_t index = map->GetIndex();
        if (g_Maps.Get(index) == map.get()) g_Maps.slots[size_t(index)] = nullptr;
        map->Unit();
    }
    m_Maps.clear();
}

int32_t SMapSet::TakeSlot(uint32_t templateId, uint32_t instanceId) {
    if (templateId == 0 || FindMapIdx(templateId, instanceId) >= 0) return -1;
    size_t slot = 0;
    while (slot < g_Maps.slots.size() && g_Maps.slots[slot] != nullptr) ++slot;
    if (slot == g_Maps.slots.size()) return -1;
    m_Maps.push_back(std::make_unique<SMap>());
    return int32_t(slot);
}

int32_t SMapSet::Opened(int32_t slot, int ok, uint32_t instanceId) {
    if (ok == 0) {
        m_Maps.pop_back();
        return -1;
    }
    m_Maps.back()->SetInstanceId(instanceId);
    g_Maps.slots[size_t(slot)] = m_Maps.back().get();
    return slot;
}

int32_t SMapSet::OpenMap(uint32_t templateId, uint32_t instanceId) {
    const int32_t slot = TakeSlot(templateId, instanceId);
    if (slot < 0) return -1;
    return Opened(slot, m_Maps.back()->Init(slot, templateId, -1, 0), instanceId);
}

int32_t SMapSet::OpenMap(uint32_t templateId, uint32_t instanceId, int32_t width, int32_t height) {
    const int32_t slot = TakeSlot(templateId, instanceId);
    if (slot < 0) return -1;
    return Opened(slot,
                  m_Maps.back()->InitArea(slot, templateId, width * kZoneEdge, height * kZoneEdge, -1, 0),
                  instanceId);
}

int32_t SMapSet::FindMapIdx(uint32_t templateId, uint32_t instanceId) const {
    for (const std::unique_ptr<SMap>& map : m_Maps) {
        if (map->GetTemplateId() == templateId && map->GetInstanceId() == instanceId) return map->GetIndex();
    }
    return -1;
}

SGloablInstanceReg* SMapSet::FindGlobalInstanceReg(uint32_t, uint32_t) {
    return nullptr;
}

int32_t SMapSet::BasicChkCanEnter(uint32_t templateId, int32_t, int32_t, uint32_t) const {
    return SMapTemplateQueryer(templateId).IsValid() ? 0 : 1;
}
