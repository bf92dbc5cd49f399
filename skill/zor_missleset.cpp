/*
 * Keeps the live missiles by id and runs them on a 20 FPS timer. The objects sit in blocks of the
 * shared g_Missles pool, and the table here maps each id to its pool index. Create enters a
 * missile in the table and then on its map, and Destroy undoes both before giving the block back.
 * Each timer tick either activates a missile or, if it has vanished, destroys it.
 */
#include "skill/zor_missleset.h"

#include <new>
#include <string>

#include "map/zor_map.h"
#include "server/zor_runnerloger.h"
#include "server/zor_servercore.h"
#include "server/zor_timetask.h"
#include "skill/zor_missletemplate.h"

namespace {

constexpr uint32_t kTimeLevel20FPS = 3;

void CreateFailLog(uint32_t templateId, uint32_t mapId) {
    const std::string text =
        "Missle Create failed:" + std::to_string(templateId) + " MapId:" + std::to_string(mapId);
    SSysDbgLog(text.c_str(), kSysLogZone, kSysLevelInfo, kSysLogToDb);
}

}  // namespace

SMissleSet::~SMissleSet() = default;

bool SMissleSet::Init() {
    m_Seed = 0;
    // The timer keeps a bare pointer to this set, so the set must outlive the registration.
    return SRegTimeTask(kTimeLevel20FPS, TimeTrigger20FPSInvoker, this);
}

void SMissleSet::Unit() {
    while (!m_Ids.empty()) Destroy(m_Ids.begin()->second);
}

uint32_t SMissleSet::GenMissleSeed() {
    // 0 is never handed out, even when the counter wraps: after 4294967295 comes 1.
    if (++m_Seed == 0) m_Seed = 1;
    return m_Seed;
}

int32_t SMissleSet::Create(uint32_t templateId, int32_t mapIndex, const SLogicVectorBase& pos,
                           uint32_t missleId) {
    SMap* map = g_Maps.Get(mapIndex);
    if (map == nullptr || !map->IsValid()) return -1;
    // Ids are unique among live missiles, so a repeated one is logged and refused.
    if (m_Ids.count(missleId) != 0) {
        CreateFailLog(templateId, map->GetTemplateId());
        return -1;
    }
    const int32_t index = g_Missles.AllocIdx();
    if (index < 0) return -1;
    // Built in place in a pool block, so a failed Init needs the destructor called by hand before
    // the block is freed.
    auto* missle = new (g_Missles.GetBlock(index)) SMissle();
    if (!missle->Init(index, missleId, templateId)) {
        missle->~SMissle();
        g_Missles.FreeIdx(index);
        return -1;
    }
    // Must precede AddMissle: if the map refuses the missile, Destroy finds it through this entry.
    m_Ids.emplace(missleId, index);
    if (map->AddMissle(index, pos) == 0) {
        Destroy(index);
        return -1;
    }
    return index;
}

void SMissleSet::Destroy(int32_t index) {
    SMissle* missle = SLiveMissle(index);
    if (missle == nullptr) return;
    const auto it = m_Ids.find(missle->GetMissleId());
    // Acts only if the id still leads to this very index, so a mismatched entry is not removed.
    if (it == m_Ids.end() || it->second != index) return;
    m_Ids.erase(it);
    // The missile leaves its map while it is still whole; the block is freed last.
    if (SMap* map = missle->GetMap()) map->RemoveMissle(index);
    missle->Unit();
    missle->~SMissle();
    g_Missles.FreeIdx(index);
}

int32_t SMissleSet::FindMissleIdx(uint32_t missleId) const {
    const auto it = m_Ids.find(missleId);
    return it != m_Ids.end() ? it->second : -1;
}

SMissle* SMissleSet::GetMissle(int32_t index) const {
    SMissle* missle = SLiveMissle(index);
    return missle != nullptr && FindMissleIdx(missle->GetMissleId()) == index ? missle : nullptr;
}

int32_t SMissleSet::GetMissleReviveFrame(uint32_t templateId) {
    const SMissleAttrQueryer row(templateId);
    return row.IsValid() ? row.GetInt(missle_revivetime) : -1;
}

std::vector<int32_t> SMissleSet::GetMapMissles(int32_t mapIndex) const {
    std::vector<int32_t> out;
    for (const auto& [id, index] : m_Ids) {
        const SMissle* missle = SLiveMissle(index);
        if (missle != nullptr && !missle->IsVanished() && missle->GetMapIdx() == mapIndex)
            out.push_back(index);
    }
    return out;
}

void SMissleSet::TimeTrigger20FPS() {
    for (auto it = m_Ids.begin(); it != m_Ids.end();) {
        const int32_t index = it->second;
        // Steps on before Destroy can erase the current entry, which would invalidate the
        // iterator.
        ++it;
        SMissle* missle = SLiveMissle(index);
        if (missle == nullptr) continue;
        if (missle->IsVanished())
            Destroy(index);
        else
            missle->Activate();
    }
}

void SMissleSet::TimeTrigger20FPSInvoker(void* self) {
    static_cast<SMissleSet*>(self)->TimeTrigger20FPS();
}
