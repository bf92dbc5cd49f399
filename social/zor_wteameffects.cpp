// SWorldTeamRegestry's team-wide effects: statuses put on or taken off the members near a
// position, and the members' life evened out.
#include <vector>

#include "actor/zor_npc.h"
#include "map/zor_map.h"
#include "map/zor_worldpos.h"
#include "player/zor_player.h"
#include "social/zor_wteamregistry.h"

bool SWorldTeamRegestry::IsNear(const SPlayer& member, const SWorldPos& pos, int32_t range) {
    const SMap* map = member.GetMap();
    const SNpc* body = member.GetNpc();
    if (map == nullptr || body == nullptr || map->GetTemplateId() != pos.mapTemplateId ||
        map->GetInstanceId() != pos.instanceId)
        return false;
    if (range == -1) return true;
    const SLogicVectorBase& at = body->GetPos();
    const int64_t dx = int64_t(at.x) - pos.x, dy = int64_t(at.y) - pos.y, dz = int64_t(at.z) - pos.z;
    // The range is squared in 32 bits, as the scripts' ranges always are.
    const int64_t rangeSq = int32_t(uint32_t(range) * uint32_t(range));
    return dx * dx + dy * dy + dz * dz < rangeSq;
}

void SWorldTeamRegestry::AddStatusByTplId(const SWorldPos& pos, int32_t range, uint32_t statusId, uint32_t p1,
                                          uint32_t p2, int32_t p3, uint32_t p4) {
    EachMember([&](SPlayer& member) {
        if (!IsNear(member, pos, range)) return;
        SNpc* body = member.GetNpc();
        body->AddStatusTo(body, statusId, p1, p2, p3, p4, 0);
    });
}

void SWorldTeamRegestry::RmvStatusByTplId(const SWorldPos& pos, int32_t range, uint32_t statusId) {
    EachMember([&](SPlayer& member) {
        if (IsNear(member, pos, range)) member.GetNpc()->GetStatusList().RmvStatusByTemplateID(statusId, 1);
    });
}

void SWorldTeamRegestry::RmvStatusByCate(const SWorldPos& pos, int32_t range, int32_t category) {
    EachMember([&](SPlayer& member) {
        if (IsNear(member, pos, range)) member.GetNpc()->GetStatusList().RmvStatusByCate(category);
    });
}

void SWorldTeamRegestry::AvgBlood(const SWorldPos& pos, int32_t range, uint32_t effect, int32_t p1,
                                  int32_t p2) {
    // Every near member counts: a team in team mode 1 may have more than five here.
    std::vector<SNpc*> bodies;
    int64_t total = 0;
    EachMember([&](SPlayer& member) {
        if (!IsNear(member, pos, range)) return;
        bodies.push_back(member.GetNpc());
        total += bodies.back()->GetLife();
    });
    if (bodies.empty()) return;
    const int64_t average = total / int64_t(bodies.size());
    for (SNpc* body : bodies) {
        body->CombatModLifeV(int(average - body->GetLife()), nullptr, unsigned(p1), p2, 0);
        if (effect != 0) body->CastEF(effect, 1, nullptr);
    }
}
