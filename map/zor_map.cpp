#include "map/zor_map.h"

#include <algorithm>
#include <climits>

#include "actor/zor_npcstore.h"
#include "map/zor_maptemplate.h"

SMapPool g_Maps;

namespace {

// Zone steps of the eight directions.
constexpr int kDirDx[kZoneDirNum] = {-1, -1, 0, 1, 1, 1, 0, -1};
constexpr int kDirDy[kZoneDirNum] = {0, 1, 1, 1, 0, -1, -1, -1};

void Erase(std::vector<int32_t>& list, int32_t value) {
    const auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end()) list.erase(it);
}

void PackBits(uint64_t bits, uint8_t* out, int bytes) {
    for (int i = 0; i < bytes; ++i) out[i] = uint8_t(bits >> (8 * i));
}

}  // namespace

void SZone::RemovePlayer(int32_t playerIndex) {
    Erase(m_Players, playerIndex);
}

void SZone::RemoveNpc(int32_t npcIndex) {
    Erase(m_Npcs, npcIndex);
}

SMap::SMap(int32_t index, uint32_t templateId, uint32_t instanceId, int32_t width, int32_t height)
    : m_Index(index),
      m_TemplateId(templateId),
      m_InstanceId(instanceId),
      m_Width(width > 0 ? width : 1),
      m_Height(height > 0 ? height : 1) {
    m_Zones.reserve(size_t(m_Width) * size_t(m_Height));
    for (int32_t z = 0; z < m_Width * m_Height; ++z) m_Zones.emplace_back(z);
}

int32_t SMap::GetLvFixMethordParam(int i) const {
    return i >= 0 && i < kLvFixParamNum ? m_LvFixParams[i] : 0;
}

void SMap::SetLvFix(int32_t methord, const int32_t* params, int count) {
    m_LvFixMethord = methord;
    for (int i = 0; i < kLvFixParamNum; ++i)
        m_LvFixParams[i] = params != nullptr && i < count ? params[i] : 0;
}

bool SMap::MapCoordToZoneIdx(const SLogicVectorBase& pos, int32_t& zone) const {
    zone = -1;
    if (pos.x < 0 || pos.y < 0) return false;
    const int32_t zx = pos.x / kZoneEdge;
    const int32_t zy = pos.y / kZoneEdge;
    if (zx >= m_Width || zy >= m_Height) return false;
    zone = zy * m_Width + zx;
    return true;
}

SZone* SMap::GetZone(int32_t zoneIndex) {
    return zoneIndex >= 0 && size_t(zoneIndex) < m_Zones.size() ? &m_Zones[size_t(zoneIndex)] : nullptr;
}

SZone* SMap::GetConnectedZone(int32_t zoneIndex, SZoneDir dir) {
    if (GetZone(zoneIndex) == nullptr || dir < 0 || dir >= kZoneDirNum) return nullptr;
    const int32_t zx = zoneIndex % m_Width + kDirDx[dir];
    const int32_t zy = zoneIndex / m_Width + kDirDy[dir];
    if (zx < 0 || zy < 0 || zx >= m_Width || zy >= m_Height) return nullptr;
    return GetZone(zy * m_Width + zx);
}

bool SMap::AddNpc(int32_t npcIndex, const SLogicVectorBase& pos, int32_t& zone) {
    if (!MapCoordToZoneIdx(pos, zone)) return false;
    GetZone(zone)->AddNpc(npcIndex);
    return true;
}

void SMap::RemoveNpc(int32_t npcIndex, int32_t zone) {
    if (SZone* z = GetZone(zone)) z->RemoveNpc(npcIndex);
}

bool SMap::AddPlayer(int32_t playerIndex, const SLogicVectorBase& pos, int32_t& zone) {
    if (!MapCoordToZoneIdx(pos, zone)) return false;
    GetZone(zone)->AddPlayer(playerIndex);
    return true;
}

bool SMap::CanAddPlayer(int32_t, const SLogicVectorBase& pos, SLogicVectorBase& adjusted) const {
    int32_t zone = -1;
    if (!MapCoordToZoneIdx(pos, zone)) return false;
    adjusted = pos;
    return true;
}

bool SMap::CanAddNpc(int32_t npcIndex, const SLogicVectorBase& pos, SLogicVectorBase& adjusted) const {
    return CanAddPlayer(npcIndex, pos, adjusted);
}

int32_t SMap::GetReviveCostItemCnt(int32_t kind) const {
    constexpr int kLocalCostColumn = 197;
    constexpr int kRemoteCostColumn = 198;
    if (kind == 0 || kind == 1)
        return SMapTemplateQueryer(m_TemplateId).GetInt(kind == 0 ? kLocalCostColumn : kRemoteCostColumn);
    return kind == 2 || kind == 3 ? 0 : INT_MAX;
}

bool SMap::GetRevivePos(int32_t point, SLogicVectorBase& pos) const {
    return SMapReviveCfg(m_TemplateId).GetPos(point, pos);
}

void SMap::RemovePlayer(int32_t playerIndex, int32_t zone) {
    if (SZone* z = GetZone(zone)) z->RemovePlayer(playerIndex);
}

void SMap::PakCoord(int32_t x, int32_t y, uint32_t v, uint8_t out[5]) {
    PackBits((uint64_t(uint32_t(x)) & 0x1FFFF) | (uint64_t(uint32_t(y)) & 0x1FFFF) << 17 |
                 uint64_t(v & 0x3F) << 34,
             out, 5);
}

void SMap::PakCoordEx(int32_t x, int32_t y, uint32_t v, uint8_t out[6]) {
    PackBits((uint64_t(uint32_t(x)) & 0x1FFFF) | (uint64_t(uint32_t(y)) & 0x1FFFF) << 17 |
                 uint64_t(v & 0x3FFF) << 34,
             out, 6);
}

int32_t SMap::FindNpcIdx(uint32_t actorId) const {
    if (actorId == 0) return -1;
    for (const SZone& zone : m_Zones) {
        for (int32_t index : zone.GetNpcs()) {
            const SNpc* npc = g_NpcStore.GetNpc(index, actorId);
            if (npc != nullptr && npc->IsValid()) return index;
        }
    }
    return -1;
}
