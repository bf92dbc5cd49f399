// The victim's side of hits that stagger, knock away or grab an actor: the hurt and its
// messages to the players around, the dizzy cancel, the hurt-state and popup values of the
// tables, and the catch between a catcher and its victim.
#include "actor/zor_actorproto.h"
#include "actor/zor_npc.h"
#include "actor/zor_npccfg.h"
#include "actor/zor_npcfigureset.h"
#include "actor/zor_npcstore.h"
#include "actor/zor_npctemplateset.h"
#include "map/zor_map.h"
#include "player/zor_player.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_logicmath.h"

namespace {

// Is passed along by ForceHurtawayWithSync. The packed message carries no field for it, since
// kNpcMsgHurtaway already tells the clients which kind of hurt to play.
constexpr int32_t kHurtTypeAway = 2;
constexpr int32_t kSpecialDieInAir = 0x8000;
constexpr int32_t kSpecialNoCatch = 0x10;
constexpr int32_t kSpecialNoPull = 0x8;
constexpr int64_t kStepsPerSecond = 50;
constexpr int32_t kPlayerFlagMuddled = 2;
// Passed to Broadcast by both messages here, so that neither is cut off at a number of receivers.
constexpr uint32_t kNoCountLimit = 0xFFFFFFFFu;

// Reads one column of a figure row and gives 0 when the row is missing, so the popup getters need
// no check of their own.
int FigureInt(uint32_t figureId, int col) {
    const SNpcFigureQueryer f{figureId};
    return f.IsValid() ? f.GetInt(col) : 0;
}

}  // namespace

void SNpc::ForceHurt(SNpcMinistunType type, int32_t hurtType, int32_t dir, int32_t a4, int32_t a5, int32_t a6,
                     int32_t a7, int32_t a8, int32_t a9, uint32_t a10, int32_t a11, uint32_t a12) {
    m_Action.ForceHurt(type, hurtType, dir, a4, a5, a6, a7, a8, a9, a10, a11, a12);
}

// The order and widths of the fields are the message format, so a change here must be matched by
// whoever reads it. The fields add up to 36 bytes: 17 up to the position, 9 up to a7, then 3, 4, 2
// and 1. SyncHurtaway's buffer of 40 holds them; a new field has 4 bytes to spare. Note that a12
// is written before a11.
uint32_t SNpc::PackHurtaway(std::span<uint8_t> buf, SNpcMinistunType type, int32_t dir, int32_t a4,
                            int32_t a5, int32_t a6, int32_t a7, int32_t a8, int32_t a9, uint32_t a10,
                            int32_t a11, uint32_t a12) const {
    SByteWriter p(buf);
    p.U8(kNpcMsgHurtaway).U32(m_Id).I32(m_Pos.x).I32(m_Pos.y).I32(m_Pos.z);
    p.U16(uint32_t(dir)).U16(uint32_t(a4)).U16(uint32_t(a5)).U16(uint32_t(a6)).U8(uint32_t(a7));
    p.U8(uint32_t(type)).U8(uint32_t(a8)).U8(uint32_t(a9)).U32(a10).U16(a12).U8(uint32_t(a11));
    return p.Pos();
}

// Tells the players around about a hurt but does not apply it; that is ForceHurt's part. The
// unnamed second parameter keeps the argument list equal to ForceHurt's.
void SNpc::SyncHurtaway(SNpcMinistunType type, int32_t, int32_t dir, int32_t a4, int32_t a5, int32_t a6,
                        int32_t a7, int32_t a8, int32_t a9, uint32_t a10, int32_t a11, uint32_t a12) {
    uint8_t buf[40];
    const uint32_t n = PackHurtaway(buf, type, dir, a4, a5, a6, a7, a8, a9, a10, a11, a12);
    Broadcast(buf, n, 0, 1, 1, kNoCountLimit, 0);
}

// Applies the hurt here and then sends it with the same values. Both calls must keep equal
// arguments, or the clients would show a different flight from the one the actor makes.
void SNpc::ForceHurtawayWithSync(int32_t dir, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e,
                                 int32_t f) {
    ForceHurt(npc_ministun_normal, kHurtTypeAway, dir, a, b, c, d, e, f, 0, -1, 0);
    SyncHurtaway(npc_ministun_normal, kHurtTypeAway, dir, a, b, c, d, e, f, 0, -1, 0);
}

void SNpc::CancelHurtDizz() {
    m_Action.CancelHurtDizz();
}

// With broadcast 0 a player actor's message goes to its own client alone. Other actor types have
// it broadcast whatever the argument is.
void SNpc::SyncHurtDizzCancel(int32_t broadcast) {
    uint8_t buf[8];
    SByteWriter p(buf);
    p.U8(kNpcMsgDizzCancel).U32(m_Id);
    if (broadcast == 0 && m_Type == npc_type_player)
        SendToOwnClient(buf, p.Pos());
    else
        Broadcast(buf, p.Pos(), 0, 1, 1, kNoCountLimit, 0);
}

// The template's line is a life percentage and counts as reached when equal: with a line of 30,
// life at 30 percent gives true and at 31 gives false. A negative line turns the state off, and so
// does a missing template row.
bool SNpc::IsHurtState() const {
    SNpcTemplateQueryer t(m_TemplateId);
    if (!t.IsValid()) return false;
    const int32_t line = t.GetInt(kNpcTaHurtStateBloodPerc);
    return line >= 0 && line >= GetLifePercent();
}

int32_t SNpc::GetDeltaAtkPauseTime() const {
    SNpcTemplateQueryer t(m_TemplateId);
    return t.IsValid() ? t.GetInt(kNpcTaDeltaHeatedPause) : 0;
}
int32_t SNpc::GetPopupP() const {
    return FigureInt(uint32_t(m_Unary[npc_unary_figureres]), kNpcFigurePopupP);
}
int32_t SNpc::GetPopupSpeedLimit() const {
    return FigureInt(uint32_t(m_Unary[npc_unary_figureres]), kNpcFigurePopupSpeedLimit);
}
int32_t SNpc::GetPopupTimesLimit() const {
    return FigureInt(uint32_t(m_Unary[npc_unary_figureres]), kNpcFigurePopupTimesLimit);
}

void SNpc::OnSkyAtked() {
    if ((GetSpecialFlags() & kSpecialDieInAir) != 0) ForceDead(-1, 0, 0, 0, 0, 0);
}

void SNpc::ForceMuddledness(int32_t on) {
    if (SPlayer* player = GetPlayer()) player->ChgFlags(kPlayerFlagMuddled, on != 0 ? 1 : 0);
}

// ---- pulls

void SNpc::ForceCombatSuck(const SLogicVectorBase& point, int32_t dist, int32_t time) {
    // A zero time would divide by zero below.
    if (time == 0) return;
    const int32_t angle = g_MathUtility.RotByZAxis(point.x - m_Pos.x, point.y - m_Pos.y);
    const int64_t k = int64_t(dist) * kStepsPerSecond;
    // Time is counted in steps of 1/50 second and the velocity is per second. With dist 200, time
    // 10 and a cosine of 65536 (1.0 in 16-bit fixed point), x is 200 * 50 / 10 = 1000 a second,
    // which covers 200 in the 10 steps. Height ignores dist: z is set to close the whole
    // difference within the time.
    const SLogicVectorBase velocity{int32_t(((g_MathUtility.AngleCos(angle) * k) >> 16) / time),
                                    int32_t(((g_MathUtility.AngleSin(angle) * k) >> 16) / time),
                                    int32_t((int64_t(point.z) - m_Pos.z) * kStepsPerSecond / time)};
    // The sign of dist is already in the velocity, so the distance is handed over as a positive
    // length.
    m_Action.GetMotionCtrl().Append(velocity, {0, 0, 0}, dist < 0 ? -dist : dist, 0);
}

void SNpc::ForceCombatSuck(SNpc* toward, int32_t dist, int32_t time) {
    if (toward != nullptr) ForceCombatSuck(toward->GetPos(), dist, time);
}

// Pulls the hostile targets lying between this actor's collide radius and the given radius,
// looking through the zones around it.
void SNpc::AreaCombatSuck(int32_t maxDist, int32_t time, int32_t radius) {
    const int64_t rMin = int64_t(GetCollideR()) * GetCollideR();
    const int64_t rMax = int64_t(radius) * radius;
    const bool monster = m_Type == npc_type_normal;
    SZone* zones[9];
    const int32_t count = GetAroundZones(zones);
    for (int32_t z = 0; z < count; ++z) {
        // A normal monster skips zones without players to save work, so creatures standing in such
        // a zone are not pulled by it.
        if (monster && zones[z]->GetPlayers().empty()) continue;
        const std::vector<int32_t> npcs = zones[z]->GetNpcs();  // pulls may move actors across zones
        for (int32_t index : npcs) {
            SNpc* npc = g_NpcStore.GetNpc(index);
            if (npc == nullptr || npc == this || !npc->IsValid() || npc->GetType() == npc_type_sceneobj)
                continue;
            if (monster && !npc->IsPlayerBody() && !npc->IsCreature()) continue;
            // Squares are compared in 64 bits, so the root is taken just for actors that pass the
            // tests.
            const int64_t d2 = DistanceSquareTo(npc);
            if (d2 < rMin || d2 > rMax || !IsAttackTarget(index, kNpcAtkHostile) ||
                (npc->GetSpecialFlags() & kSpecialNoPull) != 0)
                continue;
            const int32_t d = g_MathUtility.Sqrt(d2);
            // The pull is cut to the real distance so that the target does not fly past: with
            // maxDist 300, a target at 120 is pulled 120 and one at 500 is pulled 300.
            npc->ForceCombatSuck(this, d < maxDist ? d : maxDist, time);
        }
    }
}

// ---- catch

void SNpc::ForceCatched(SNpc* catcher, int32_t action, int32_t passenger) {
    if (catcher == nullptr) return;
    m_Action.ForceCatched(catcher->GetIndex(), action, passenger);
}

void SNpc::OnCatchSucess(int32_t caughtIndex) {
    m_Action.OnActCatchSucess(caughtIndex);
}

void SNpc::OnCatchFailed() {
    m_Action.OnActCatchFailed();
}

void SNpc::CancelCatched(uint32_t how) {
    m_Action.CancelCatched(how);
}

void SNpc::ReqCancelCatched() {
    if (m_Type == npc_type_player) CancelCatched(1);
}

// Releases the victim this actor holds, and does nothing without one. During a cast the thrower's
// own catching state is cleared first; the release itself runs on the victim's side.
void SNpc::ForceThrow(uint32_t how) {
    SNpc* caught = GetCatched();
    if (caught == nullptr) return;
    if (IsCasting()) m_Action.ChgCatchState(kNpcCatching, false);
    caught->CancelCatched(how);
}

SNpc* SNpc::GetCatcher() const {
    SNpc* npc = g_NpcStore.GetNpc(m_Action.GetCatcher());
    return npc != nullptr && npc->IsValid() ? npc : nullptr;
}

// Looks up by index and id together, whereas GetCatcher has the index alone and checks validity
// afterwards.
SNpc* SNpc::GetCatched() const {
    return g_NpcStore.GetNpc(m_Action.GetCatched(), m_Action.GetCaughtId());
}

// An actor that is already caught is refused, so a second catcher cannot take it over.
bool SNpc::CanbeCatchedBy(const SNpc* catcher) const {
    if (catcher == nullptr || catcher == this || (GetSpecialFlags() & kSpecialNoCatch) != 0) return false;
    return !IsCatched();
}

int32_t SNpc::GetCatchedTime() const {
    if (m_Type == npc_type_player) return -1;
    const SNpcCfg* cfg = SGetNpcCfg();
    return cfg != nullptr ? cfg->GetInt(kNpcCommonVar, kNpcDefCatchedTime) : 0;
}
