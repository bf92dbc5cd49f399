#include "skill/zor_missleset.h"

#include "map/zor_map.h"
#include "skill/zor_missletemplate.h"

SMissleSet::~SMissleSet() = default;

void SMissleSet::Unit() {
    m_Slots.clear();
    m_Free.clear();
    m_Live = 0;
}

int32_t SMissleSet::Create(uint32_t templateId, int32_t mapIndex, const SLogicVectorBase& pos, uint32_t tag) {
    const SMap* map = g_Maps.Get(mapIndex);
    if (templateId == 0 || !SMissleAttrQueryer(templateId).IsValid() || map == nullptr || !map->IsValid())
        return -1;
    int32_t index = -1;
    if (!m_Free.empty()) {
        index = m_Free.back();
        m_Free.pop_back();
    } else if (m_Slots.size() < size_t(kMaxMissles)) {
        index = int32_t(m_Slots.size());
        m_Slots.emplace_back();
    } else {
        return -1;
    }
    SMissle& missle = m_Slots[size_t(index)];
    missle = SMissle{};
    missle.m_TemplateId = templateId;
    missle.m_MapIdx = mapIndex;
    missle.m_Pos = pos;
    missle.m_Tag = tag;
    ++m_Live;
    return index;
}

SMissle* SMissleSet::GetMissle(int32_t index) {
    if (index < 0 || size_t(index) >= m_Slots.size() || !m_Slots[size_t(index)].IsValid()) return nullptr;
    return &m_Slots[size_t(index)];
}

void SMissleSet::DoVanish(int32_t index) {
    SMissle* missle = GetMissle(index);
    if (missle == nullptr) return;
    if (SMap* map = g_Maps.Get(missle->m_MapIdx); map != nullptr && missle->m_SpawnIndex >= 0)
        map->OnSpawnVanish(missle->m_SpawnIndex);
    *missle = SMissle{};
    m_Free.push_back(index);
    --m_Live;
}

int32_t SMissleSet::GetMissleReviveFrame(uint32_t templateId) {
    const SMissleAttrQueryer row(templateId);
    return row.IsValid() ? row.GetInt(missle_revivetime) : 0;
}

std::vector<int32_t> SMissleSet::GetMapMissles(int32_t mapIndex) const {
    std::vector<int32_t> out;
    for (size_t i = 0; i < m_Slots.size(); ++i) {
        if (m_Slots[i].IsValid() && m_Slots[i].m_MapIdx == mapIndex) out.push_back(int32_t(i));
    }
    return out;
}
