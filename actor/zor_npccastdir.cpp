// The actor's steering of the skill it casts: the client and the AI turn a running cast, the
// action machine keeps the cast's direction and the actor faces it; scripts steer the area of the
// skill being cast by a direction.
#include <cstdint>

#include "actor/zor_npc.h"
#include "map/zor_map.h"
#include "runtime/zor_logicmath.h"
#include "runtime/zor_logicvector.h"
#include "skill/zor_skilltemplate.h"

namespace {

// Beyond this squared ground distance (48 units) a point steers the cast through itself.
constexpr int64_t kPosCastDirDist2 = 2304;
// How far along the given direction the steering point is pushed out.
constexpr int32_t kPosCastDirExtend = 16384;

uint32_t WrapDir(int32_t dir) {
    return uint32_t(dir) & 0xFFFFu;
}

}  // namespace

void SNpc::UpdateCastDir(int32_t dir, int32_t pitch, int32_t pursuit, int32_t representType) {
    if (!IsCasting() || m_Action.ChkCammandUpdateCastDir(dir, pitch, pursuit) != 0) return;
    DirectUpdateCastDir(dir, pitch, pursuit, representType);
}

void SNpc::DirectUpdateCastDir(int32_t dir, int32_t pitch, int32_t pursuit, int32_t /*representType*/) {
    m_Action.UpdateCastDir(dir, pitch, pursuit);
    SetDir(WrapDir(dir));
}

void SNpc::ChkUpdateCastDir(int32_t dir, int32_t pitch, int32_t pursuit) {
    if (!IsCasting() || !m_Action.IsActionCanTurn()) return;
    SetDir(WrapDir(dir));
    UpdateCastDir(dir, pitch, pursuit, 0);
}

void SNpc::ChkUpdatePosCastDir(const SLogicVectorBase& point, int32_t dir, int32_t pitch, int32_t pursuit) {
    // The client's point is bound to the map first: off it, the distances overflowed.
    const SMap* map = GetMap();
    const SLogicVectorBase at = map != nullptr ? map->BoundToMap(point) : m_Pos;
    const int64_t dx = int64_t(at.x) - m_Pos.x;
    const int64_t dy = int64_t(at.y) - m_Pos.y;
    if (dx * dx + dy * dy > kPosCastDirDist2) {
        SLogicVector far(at);
        far.ExtendByAngle(dir, kPosCastDirExtend);
        dir = g_MathUtility.RotByZAxis(far.x - m_Pos.x, far.y - m_Pos.y);
    }
    ChkUpdateCastDir(dir, pitch, pursuit);
}

void SNpc::ChkChgSkillEnvByDir(int32_t angle) {
    const SSkillAttrQueryer row(GetCurCastSkillID());
    const int32_t v = row.GetInt(skill_contichg_speed_val);
    if (v <= 0) return;
    // The modulus is 65535, one short of a turn, as the clients steer it.
    const int64_t d = (int64_t(m_Dir) + 65535 + int64_t(angle) * 65536 / 360) % 65535;
    const SLogicVectorBase vel{int32_t((int64_t(g_MathUtility.AngleCos(int32_t(d))) * v) >> 16),
                               int32_t((int64_t(g_MathUtility.AngleSin(int32_t(d))) * v) >> 16), 0};
    ChkChgSkillEnv(vel, SLogicVectorBase{0, 0, 0}, row.GetInt(skill_contichg_speed_limit_dist));
}
