// Position, facing and the client's movement checks of an actor.
#include <cmath>
#include <cstdlib>
#include <limits>

#include "actor/zor_npc.h"
#include "actor/zor_npcfigureset.h"
#include "actor/zor_npcstore.h"
#include "map/zor_map.h"
#include "player/zor_player.h"
#include "runtime/zor_logicmath.h"

namespace {

constexpr int32_t kTurnToMinDelta = 8;
constexpr int32_t kClientRunDistances = 3;
constexpr int32_t kRunFailsBeforeReset = 4;
constexpr int32_t kRawDistanceScale = 1024;

}  // namespace

void SNpc::SetPos(const SLogicVectorBase& pos, int, int trapArg, int notify) {
    const SLogicVectorBase old = m_Pos;
    const bool changed = old.x != pos.x || old.y != pos.y || old.z != pos.z;
    m_Pos = pos;
    if (!changed) return;
    m_PosChanged = 1;
    m_Action.SetPosCorrect();
    if (notify != 0) OnPosChged(old, pos, trapArg);
}

void SNpc::MoveTo(const SLogicVectorBase& pos, int representType, int notify) {
    SMap* map = GetMap();
    if (map != nullptr && m_ZoneIdx >= 0) {
        int32_t zone = -1;
        if (!map->MapCoordToZoneIdx(pos, zone)) return;
        if (zone != m_ZoneIdx) {
            SPlayer* player = GetPlayer();
            if (player != nullptr)
                map->PlayerChangeZone(player->GetIndex(), m_ZoneIdx, zone);
            else
                map->NpcChangeZone(m_Index, m_ZoneIdx, zone);
            m_ZoneIdx = zone;
        }
    }
    SetPos(pos, representType, 1, notify);
}

void SNpc::OnPosChged(const SLogicVectorBase&, const SLogicVectorBase&, int) {
    m_Moved = 1;
    MarkMoved();
}

void SNpc::Turn(int32_t dir, int32_t, int32_t applyNow, int32_t setWanted, int32_t) {
    // Wrapped modulo a whole turn, so that no value outside 0..65535 is ever stored or sent.
    const uint32_t d = uint32_t(((dir % kNpcDirUnit) + kNpcDirUnit) % kNpcDirUnit);
    if (setWanted != 0) SetWantedDir(d);
    // A casting actor's facing belongs to its cast.
    if (applyNow != 0 && m_Action.GetDoing() != npc_doing_cast) SetDir(d);
    RefreshDir();
}

void SNpc::RefreshDir() {
    if (m_Dir == m_WantedDir || !m_Action.IsActionCanTurn()) return;
    // A standing actor far off its wanted direction plays the big-turn motion when its figure
    // has one; no figure of the motion table carries it, so every actor turns at once.
    if (m_Action.GetDoing() != npc_doing_cast) SetDir(m_WantedDir);
}

void SNpc::TurnTo(const SLogicVectorBase& point, int32_t spare, int32_t applyNow) {
    const int32_t dx = point.x - m_Pos.x;
    const int32_t dy = point.y - m_Pos.y;
    if (std::abs(dx) <= kTurnToMinDelta && std::abs(dy) <= kTurnToMinDelta) return;
    Turn(g_MathUtility.RotByZAxis(dx, dy), spare, applyNow, 1, 0);
}

bool SNpc::IsSvrCtrling() const {
    if (m_Type != npc_type_player) return false;
    const SPlayer* player = GetPlayer();
    return player == nullptr || player->IsSvrCtrl();
}

void SNpc::ChkAgreeClientPos(const SLogicVectorBase& pos) {
    const int64_t limit = int64_t(GetRunDist(1, 0)) * kClientRunDistances;
    if (limit <= 0) return;
    const double dx = double(pos.x) - m_Pos.x;
    const double dy = double(pos.y) - m_Pos.y;
    const double dz = double(pos.z) - m_Pos.z;
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (length <= double(limit)) {
        MoveTo(pos, 1, 1);
        return;
    }
    const double k = double(limit) / length;
    const SLogicVectorBase cut{m_Pos.x + int32_t(dx * k), m_Pos.y + int32_t(dy * k),
                               m_Pos.z + int32_t(dz * k)};
    MoveTo(cut, 1, 1);
}

void SNpc::OnRunFailed() {
    if (m_Type != npc_type_player) return;
    if (++m_RunFailCnt < kRunFailsBeforeReset) return;
    m_RunFailCnt = 0;
    SyncRPosTo(GetPlayer());
}

int32_t SNpc::GetRunDist(int forward, int raw) const {
    const SNpcFigureQueryer f{uint32_t(m_Unary[npc_unary_figureres])};
    if (!f.IsValid()) return 0;
    int64_t v = f.GetInt(forward != 0 ? kNpcFigureRunDistance : kNpcFigureRunBackDistance);
    if (raw == 0 && v > kRawDistanceScale) v /= kRawDistanceScale;
    return int32_t(v * m_Compound[2].Get(compound_current_idx) / 100);
}

int64_t SNpc::DistanceSquareTo(const SNpc* other) const {
    constexpr int64_t kFar = std::numeric_limits<int64_t>::max();
    if (other == nullptr) return kFar;
    if (other->m_MapIdx != m_MapIdx) return kFar;
    const int64_t dx = int64_t(other->m_Pos.x) - m_Pos.x;
    const int64_t dy = int64_t(other->m_Pos.y) - m_Pos.y;
    const int64_t dz = int64_t(other->m_Pos.z) - m_Pos.z;
    return dx * dx + dy * dy + dz * dz;
}

int64_t SNpc::DistanceSquareTo(int32_t index) const {
    const SNpc* other = g_NpcStore.GetNpc(index);
    return other != nullptr && other->IsValid() ? DistanceSquareTo(other) : 0;
}

bool SNpc::IsFarFromSpawn(int32_t r) const {
    const int64_t dx = int64_t(m_Pos.x) - m_SpawnPos.x;
    const int64_t dy = int64_t(m_Pos.y) - m_SpawnPos.y;
    return dx * dx + dy * dy >= int64_t(r) * r;
}

bool SNpc::IsInSafeArea() const {
    const SMap* map = GetMap();
    if (map == nullptr) return true;
    const int32_t type = map->GetMapType();
    return type == 0 || type == 1 || type == 5;
}

void SNpc::TimeTrigger20FPS() {
    Step();
    RefreshDir();
}
