// The actor's entry points around its action machine: specials, jumps, dodges, the cast
// effect and cast result messages, the manual cast request, the template values of its
// actions and AI, its views of the action's state and the missiles around it.
#include "actor/zor_actorproto.h"
#include "actor/zor_npc.h"
#include "actor/zor_npccfg.h"
#include "actor/zor_npctemplateset.h"
#include "map/zor_map.h"
#include "nav/zor_navinit.h"
#include "npc/zor_motiondata.h"
#include "player/zor_clientcall.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_logicmath.h"
#include "skill/zor_skill.h"

namespace {

// Checks requests made on an actor, works out their directions and speeds, and hands them to the
// action machine m_Action, which holds the state of the running action. Specials are started
// through StartSpecial, while EndSpecial rebuilds its call from the machine's own current
// parameters. Messages are packed into a small stack buffer by const methods and then broadcast or
// sent to the actor's own client. Template values are looked up by m_TemplateId on each call, and
// several getters read action, barrier and motion data without changing them.
constexpr int kAIParamNum = 40;
constexpr int32_t kDrugActFight = 108;
constexpr int32_t kDrugActPeace = 250;
constexpr int32_t kNoDrugAct = -2;
constexpr int32_t kChooseDrugAct = -1;
constexpr int kWeaknessBits = 8;
constexpr uint32_t kNoCountLimit = 0xFFFFFFFFu;
// The barrier type of an actor whose barrier is its act's collision shape.
constexpr int32_t kBarrierOfAct = 2;

int TemplateInt(uint32_t templateId, int col) {
    SNpcTemplateQueryer t(templateId);
    return t.IsValid() ? t.GetInt(col) : 0;
}

// d = (facing + 65535 + angle in degrees) mod 65535, and the vector of length dist along d.
SLogicVectorBase VectorByAngle(uint32_t facing, int32_t angle, int32_t dist) {
    // With facing 0 and angle 90 this is (65535 + 16384) % 65535 = 16384; with angle -90 it is
    // 49151. At angle -720 the remainder comes out as -2, since C++ keeps the sign of the
    // dividend, and the next line lifts it to 65533.
    const int64_t d = (int64_t(facing) + 65535 + int64_t(angle) * 65536 / 360) % 65535;
    const int32_t a = int32_t(d < 0 ? d + 65535 : d);
    return {int32_t((int64_t(g_MathUtility.AngleCos(a)) * dist) >> 16),
            int32_t((int64_t(g_MathUtility.AngleSin(a)) * dist) >> 16), 0};
}

}  // namespace

// ---- template values

bool SNpc::IsDoSpecial(int32_t id) const {
    return m_Action.GetDoing() == npc_doing_special && (id == -1 || m_Action.GetSpecialId() == id);
}

int32_t SNpc::GetPassiveSkill() const {
    return TemplateInt(m_TemplateId, kNpcTaSkillPassive);
}
void SNpc::LoadSkillTemplate() {
    for (int col = 0; col < kNpcSkillCols; ++col) {
        const uint32_t id = uint32_t(TemplateInt(m_TemplateId, kNpcTaSkill0 + col));
        // An empty column or a missing template gives 0 and is skipped. The cast turns a negative
        // id into a huge one, so the upper bound rejects it too.
        if (id >= 1 && id <= uint32_t(kNpcMaxTemplateSkill)) m_SkillList.AddSkill(id, skill_status_usable);
    }
}
int32_t SNpc::GetAIAtkAttr() const {
    return TemplateInt(m_TemplateId, kNpcTaAIAtkAttr);
}
int32_t SNpc::GetAIParam(int32_t i) const {
    return i >= 0 && i < kAIParamNum ? TemplateInt(m_TemplateId, kNpcTaAIParam0 + i) : 0;
}
int32_t SNpc::GetDialogActStyle() const {
    return TemplateInt(m_TemplateId, kNpcTaDlgStyle);
}

int32_t SNpc::GetJumpZSpeed(int32_t level) const {
    const SNpcCfg* cfg = SGetNpcCfg();
    if (cfg == nullptr || level < 1 || level > 3) return 0;
    // Three consecutive values per profession, with level counted from 1: profession 2 at level 3
    // reads offset 6 + 2 = 8.
    return cfg->GetInt(kNpcCommonVar, kNpcJumpZSpeed + 3 * m_Profession + level - 1);
}

int32_t SNpc::ManualCastSkill(uint32_t skillId) {
    SSendClientCall(m_OwnPlayerIdx, "ManualCast", skillId);
    return 1;
}

// ---- specials

void SNpc::StartSpecial(int32_t act, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6, int32_t a7,
                        int32_t a8, int32_t standFirst, int32_t a10) {
    if (act < 0 || a2 >= 3) return;
    // Standing has to come before ForceSpecial, or it would replace the special just started.
    if (IsAlive() && standFirst != 0) m_Action.ForceStand();
    // The parameters change places here: a7 goes fifth, a6 sixth and a5 seventh. StartSpecialToNpc
    // puts its direction in a7.
    m_Action.ForceSpecial(act, a2, uint32_t(a3), a4, a7, a6, uint32_t(a5), 100, uint32_t(a8), uint32_t(a10));
}

void SNpc::StartSpecialToNpc(SNpc* toward, int32_t act, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                             int32_t a6, int32_t dir, int32_t a8, int32_t) {
    if (toward != nullptr) {
        const int32_t d = g_MathUtility.RotByZAxis(toward->GetPosX() - m_Pos.x, toward->GetPosY() - m_Pos.y);
        dir = d;
    }
    StartSpecial(act, a2, a3, a4, a5, a6, dir, a8, 0, 1);
}

void SNpc::EndSpecial() {
    int32_t act, p2, p3, p4;
    if (m_Action.GetCurDoing(act, p2, p3, p4) != npc_doing_special) return;
    // Runs the same act again with 2 as its second argument and unpacks the rest from the current
    // parameters: p3 holds two 16-bit halves, so 0x00030005 gives 3 and 5, and p2 holds one value
    // in its upper half and one in its low byte. p2 is shifted as unsigned so that a set top bit
    // does not spread.
    m_Action.ForceSpecial(act, 2, 1, 1, -1, p3 >> 16, uint32_t(p3 & 0xFFFF), int32_t(uint32_t(p2) >> 16),
                          uint32_t(p2 & 0xFF), 1);
}

void SNpc::OnTakeDrug(int32_t act) {
    const SNpcActionType doing = m_Action.GetDoing();
    if ((doing != npc_doing_stand && doing != npc_doing_run) || act == kNoDrugAct) return;
    // -1 must be resolved before StartSpecial, which drops negative acts. An act other than -1 and
    // -2 is used as given.
    if (act == kChooseDrugAct) act = IsFightState() ? kDrugActFight : kDrugActPeace;
    StartSpecial(act, 0, 1, 1, 1, 1, -1, 1, 0, 1);
}

// ---- jumps and dodges

void SNpc::ForceJump(int32_t moveDir, int32_t faceDir, int32_t moving, int32_t level, int32_t z,
                     int32_t flags) {
    if (level >= 3) return;
    if (m_Action.IsActionCanTurn()) Turn(faceDir, 0, 1, 1, 0);
    SLogicVectorBase v{0, 0, 0};
    if (moving != 0) {
        // The 64-bit product shifted right by 16 treats cosine and sine as fractions of 65536, so
        // a cosine of 32768 gives half of dist.
        const int64_t dist = GetRunDistDir(moveDir, 0, 0);
        v.x = int32_t((int64_t(g_MathUtility.AngleCos(moveDir)) * dist) >> 16);
        v.y = int32_t((int64_t(g_MathUtility.AngleSin(moveDir)) * dist) >> 16);
    }
    m_Action.ForceJump(v.x, v.y, z, level, flags);
}

void SNpc::ForceJumpDir(int32_t angle, int32_t dist) {
    const SLogicVectorBase v = dist != 0 ? VectorByAngle(m_Dir, angle, dist) : SLogicVectorBase{0, 0, 0};
    m_Action.ForceJump(v.x, v.y, 0, m_Action.GetCurJumpLv(), 0);
}

void SNpc::ForceChgJumpDir(int32_t dir, int32_t) {
    const int64_t dist = GetRunDistDir(dir, 0, 0);
    m_Action.ChgJump(int32_t((int64_t(g_MathUtility.AngleCos(dir)) * dist) >> 16),
                     int32_t((int64_t(g_MathUtility.AngleSin(dir)) * dist) >> 16));
}

uint32_t SNpc::PackJump(std::span<uint8_t> buf, const SLogicVectorBase& v, uint32_t level,
                        uint32_t flags) const {
    SByteWriter p(buf);
    p.U8(kNpcMsgJump).U32(m_Id).U16(m_Dir).I32(m_Pos.x).I32(m_Pos.y).I32(m_Pos.z);
    // The message takes 26 bytes, within the 32 of BroadcastJump. Level and flags share the last
    // byte, level 2 with flags 1 giving 33, so flags must stay below 16 to leave the level intact.
    p.U16(uint32_t(v.x)).U16(uint32_t(v.y)).U16(uint32_t(v.z)).U8(level << 4 | flags);
    return p.Pos();
}

void SNpc::BroadcastJump(const SLogicVectorBase& v, uint32_t level, uint32_t flags) {
    uint8_t buf[32];
    Broadcast(buf, PackJump(buf, v, level, flags), 0, 0, 0, kNoCountLimit, 0);
}

void SNpc::ForceDodge(int32_t dir, int32_t actDir, int32_t distType) {
    // Asked before the turn, so that a refused dodge leaves the facing as it was.
    if (!m_Action.CanActDodge(distType)) return;
    Turn(dir, 0, 1, 1, 0);
    m_Action.ForceDodge(actDir, distType);
}

// ---- cast messages

uint32_t SNpc::PackCastEF(std::span<uint8_t> buf, uint32_t effect, const SNpc* target) const {
    SByteWriter p(buf);
    p.U8(kNpcMsgCastEF).U32(m_Id).U16(effect).U32(target != nullptr ? target->GetId() : 0);
    return p.Pos();
}

void SNpc::CastEF(uint32_t effect, int32_t broadcast, const SNpc* target) {
    uint8_t buf[16];
    const uint32_t n = PackCastEF(buf, effect, target);
    if (broadcast != 0)
        Broadcast(buf, n, 0, 0, 1, kNoCountLimit, 0);
    else
        SendToOwnClient(buf, n);
}

uint32_t SNpc::PackCastResult(std::span<uint8_t> buf, uint32_t result, uint32_t b) const {
    SByteWriter p(buf);
    p.U8(kNpcMsgCastResult).U32(m_Id).U8(b).U8(result);
    return p.Pos();
}

void SNpc::SyncCastResult(uint32_t result, uint32_t b, int32_t broadcast) {
    uint8_t buf[8];
    const uint32_t n = PackCastResult(buf, result, b);
    // An actor that is not a player is broadcast even with broadcast 0.
    if (broadcast == 0 && m_Type == npc_type_player)
        SendToOwnClient(buf, n);
    else
        Broadcast(buf, n, 0, 1, 0, kNoCountLimit, 0);
}

void SNpc::EnableWeakness(int32_t i, int32_t on) {
    if (i < 0 || i >= kWeaknessBits) return;
    const int32_t bits = m_Unary[npc_unary_weakness];
    // From bits 5, switching on bit 1 gives 7 and switching off bit 2 gives 1. SetUnaryAttr
    // ignores an unchanged value, so repeating a call marks nothing for sending.
    SetUnaryAttr(npc_unary_weakness, on != 0 ? bits | 1 << i : bits & ~(1 << i));
}

int32_t SNpc::GetWeaknessCnt() const {
    if (m_Barrier.m_Attached == 0 || m_Barrier.kind != NAV_SHAPE_DCOLLISION || GetBarrierType() != kBarrierOfAct)
        return 0;
    // A shape set on the barrier wins over the one of the current act; if both are negative there
    // is no shape and the count is 0.
    const int32_t shape = m_Barrier.a >= 0 ? m_Barrier.a : GetCurActBarrier();
    return shape >= 0 ? GetWeeknessNumber(uint32_t(shape)) : 0;
}

int32_t SNpc::GetActionFrame(int32_t act) const {
    const SMotionData* data = GetActData(act);
    return data != nullptr ? data->frameCount : 0;
}

void SNpc::CalcActSpeed(int32_t act, SLogicVectorBase& out) const {
    out = {0, 0, 0};
    const SMotionData* data = GetActData(act);
    if (data == nullptr || data->frameCount == 0) return;
    int64_t sum[3] = {0, 0, 0};
    for (const SMotionTransKeyFrame& key : data->trans)
        for (int axis = 0; axis < 3; ++axis) sum[axis] += key.speed[axis];
    // The sum is divided by the frame count, not the number of keys: keys adding up to 300 over 30
    // frames give 10. Division truncates towards zero.
    out = {int32_t(sum[0] / data->frameCount), int32_t(sum[1] / data->frameCount),
           int32_t(sum[2] / data->frameCount)};
}

bool SNpc::IsJumpSkying() const {
    return m_Action.IsActJumping() && SNpcMotionActor(m_Index).GetPosType() == 0;
}

int32_t SNpc::JudgeActionState(int32_t kind) const {
    switch (kind) {
        case 0:
            return m_Action.IsLanding() ? 1 : 0;
        case 1:
            return m_Action.IsHurtNormal() ? 1 : 0;
        case 2:
            return IsCasting() ? 1 : 0;
        case 3:
            return m_Action.IsRunning() ? 1 : 0;
        default:
            return 0;
    }
}

int32_t SNpc::GetBaseEnvSpeedZ() const {
    SLogicVectorBase vel, acc;
    m_Action.GetMotionCtrl().GetSkyEnv(vel, acc);
    return vel.z;
}

void SNpc::CreateMissleAround(uint32_t missleTemplate, int32_t count, int32_t radius, int32_t useLauncher,
                              SNpc* target, int32_t zAdd) {
    if (SMap* map = GetMap())
        map->CreateMissleAround(m_Pos, missleTemplate, count, radius, target, useLauncher != 0 ? this : nullptr,
                                zAdd);
}

void SNpc::FadeMissleAround(uint32_t missleTemplate, int32_t range, int32_t mode) {
    if (SMap* map = GetMap()) map->FadeMissleAround(m_Pos, missleTemplate, range, mode, this);
}
