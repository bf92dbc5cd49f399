// Position, facing and the client's movement checks of an actor.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "actor/zor_npc.h"
#include "actor/zor_npccfg.h"
#include "actor/zor_npcfigureset.h"
#include "actor/zor_npcset.h"
#include "actor/zor_npcstore.h"
#include "map/zor_map.h"
#include "nav/zor_navflight.h"
#include "npc/zor_npcmotionset.h"
#include "player/zor_moviecfg.h"
#include "player/zor_player.h"
#include "runtime/zor_logicmath.h"

namespace {

// TurnTo() ignores a target whose x and y offsets are both within this distance, so tiny offsets
// do not swing the facing.
constexpr int32_t kTurnToMinDelta = 8;
// OnRunFailed() resyncs on the fourth failure and then starts counting from zero again.
constexpr int32_t kRunFailsBeforeReset = 4;
// FigureDist() divides only values above this, so 1024 stays 1024 while 2048 becomes 2.
constexpr int32_t kRawDistanceScale = 1024;
// Angles count 65536 to a whole turn, so this is 112.5 degrees away from the facing;
// GetRunDistDir() calls a move backward only beyond it.
constexpr int32_t kBackwardOffset = 20480;
// Steps for which running stays locked after a teleport or leaving a map, and after arriving.
constexpr int32_t kPosLockOnLeave = 20;
constexpr int32_t kPosLockOnArrive = 10;
constexpr int32_t kHalfTurn = 32768;
// A standing actor further off its wanted direction than this plays the big turn.
constexpr int32_t kBigTurnMinDiff = 13652;
constexpr int32_t kActBigTurn = 158;
// The figure's motion of moves that follow the ground's surface normal.
constexpr int32_t kActNormalMove = 19;
// The step motions of the four action directions, out of fight and in fight.
constexpr int32_t kStepDirs = 4;
// Indexed by the direction passed to Step(), so both tables must keep the same order of
// directions.
constexpr int32_t kStepActs[kStepDirs] = {175, 176, 173, 174};
constexpr int32_t kFightStepActs[kStepDirs] = {179, 180, 177, 178};
// The best place around an actor: the offsets tried and the height above it they start at.
constexpr int32_t kBstPlaceRise = 512;
// The ground step that tells whether the way ahead is blocked, and its longest move.
constexpr int32_t kForthStep = 100;
constexpr int32_t kForthStepLimit = 150;
// Position types of the map geometry, and the height GetLandPosHight gives a blocked point.
constexpr int32_t kPosTypeAir = 0;
constexpr int32_t kPosTypeGround = 1;
constexpr int32_t kLandBlockedHeight = 1000;

}  // namespace

// Every position change made in this code ends here. The first half runs on each call; the part
// after the early return runs only when a coordinate really differs. Zones are not touched, so a
// move that may cross a zone border has to go through MoveTo().
void SNpc::SetPos(const SLogicVectorBase& pos, int, int trapArg, int notify) {
    const SLogicVectorBase old = m_Pos;
    const bool changed = old.x != pos.x || old.y != pos.y || old.z != pos.z;
    m_Pos = pos;
    // The epoch counts placements rather than changes: setting the same position again still
    // raises it.
    ++g_NpcPlaceEpoch;
    MoveBarrier();
    if (!changed) return;
    m_PosChanged = 1;
    m_Action.SetPosCorrect();
    if (m_MapFlagId != 0) MoveMapFlag();
    // With notify 0 the position changes without moving bound actors, telling the player or
    // checking traps; TransTo() relies on this.
    if (notify != 0) OnPosChged(old, pos, trapArg);
}

// Keeps the map's zone bookkeeping in step with the position. An actor without a map, or with a
// negative zone index, is simply placed.
void SNpc::MoveTo(const SLogicVectorBase& pos, int representType, int notify) {
    SMap* map = GetMap();
    if (map != nullptr && m_ZoneIdx >= 0) {
        int32_t zone = -1;
        // A point that belongs to no zone cancels the whole move, and the old position and zone
        // both stay.
        if (!map->MapCoordToZoneIdx(pos, zone)) return;
        if (zone != m_ZoneIdx) {
            SPlayer* player = GetPlayer();
            if (player != nullptr)
                map->PlayerChangeZone(player->GetIndex(), m_ZoneIdx, zone);
            else
                map->NpcChangeZone(m_Index, m_ZoneIdx, zone);
            // Written only after the map call, which needs the old zone and the new one together.
            m_ZoneIdx = zone;
        }
    }
    SetPos(pos, representType, 1, notify);
}

// Gives a spawn point the actor can be sent to. Without a map it returns false and leaves out
// untouched.
bool SNpc::GetRunableSpawnPos(SLogicVectorBase& out) const {
    SMap* map = GetMap();
    if (map == nullptr) return false;
    // When the actor itself stands on a point of type 1, the spawn position is handed out
    // unchanged; otherwise the barrier check has to accept it and supplies the point in out.
    if (map->GetGeometry().GetLogicPosType(m_Pos, nullptr, 0, nullptr, map->GetBarrierChkFlag()) == 1) {
        out = m_SpawnPos;
        return true;
    }
    return map->ChkBarrier(m_SpawnPos, out, nullptr, 0, nullptr, map->GetBarrierChkFlag()) == 0;
}

// Runs the consequences of a real move, after m_Pos already holds the new value. Bound actors are
// shifted by the same offset first, and the trap check comes last because it needs both ends of
// the move.
void SNpc::OnPosChged(const SLogicVectorBase& oldPos, const SLogicVectorBase& newPos, int trapArg) {
    if (!m_Binds.empty())
        UpdateBindedWhenMove({newPos.x - oldPos.x, newPos.y - oldPos.y, newPos.z - oldPos.z});
    OnMoveAction();
    if (m_Type == npc_type_player)
        if (SPlayer* player = GetPlayer()) player->OnPosChg();
    MarkMoved();
    ChkTrap(oldPos, newPos, uint32_t(trapArg));
}

// setWanted stores the target direction, applyNow takes it at once, and the two are independent.
// As an example of the wrapping, -100 becomes 65436.
void SNpc::Turn(int32_t dir, int32_t, int32_t applyNow, int32_t setWanted, int32_t) {
    // Wrapped modulo a whole turn, so that no value outside 0..65535 is ever stored or sent.
    const uint32_t d = uint32_t(((dir % kNpcDirUnit) + kNpcDirUnit) % kNpcDirUnit);
    if (setWanted != 0) SetWantedDir(d);
    // A casting actor's facing belongs to its cast: turning it now turns the cast (which the
    // actor then faces), so that a cast's first hit goes the way the caster turned to.
    if (applyNow != 0) {
        if (IsCasting())
            UpdateCastDir(int32_t(d), m_Action.GetActionPitch(), -1, 0);
        else
            SetDir(d);
    }
    // Runs on every call, so even with applyNow 0 the actor may turn here, directly or by starting
    // the big turn.
    RefreshDir();
}

// Brings the facing to the wanted direction, either through the big turn motion or in one step. It
// does nothing while the current action forbids turning, so the wanted direction stays pending for
// a later call.
void SNpc::RefreshDir() {
    if (m_Dir == m_WantedDir || !m_Action.IsActionCanTurn()) return;
    const int32_t dir = int32_t(m_Dir), wanted = int32_t(m_WantedDir);
    int32_t diff = std::abs(dir - wanted);
    // Takes the shorter way round: from 1000 to 65000 the plain difference is 64000, but the turn
    // is only 1536.
    if (diff > kHalfTurn) diff = kNpcDirUnit - diff;
    // Side 1 turns toward rising angles (the opposite direction counts as side 1), side 2 back.
    const int32_t opposite = dir <= kHalfTurn ? dir + kHalfTurn : dir - kHalfTurn;
    // The second case handles the wrap past zero: facing 50000 has its opposite at 17232, so a
    // wanted 5000 still counts as rising. For facing 10000 the rising side is simply 10000 to
    // 42768.
    const bool rising = wanted == opposite || (dir < kHalfTurn ? wanted >= dir && opposite >= wanted
                                                               : wanted >= dir || opposite >= wanted);
    const SNpcActionType doing = m_Action.GetDoing();
    if (doing == npc_doing_stand && diff > kBigTurnMinDiff && GetActData(kActBigTurn) != nullptr) {
        // The last argument grows with the angle, from 120 just above the threshold (13653 * 30 is
        // 409590, which leaves 0) to 150 at a half turn (573450 / 19115 is 30).
        m_Action.ForceBigTurn(-1, rising ? 1 : 2, (diff * 30 - 409590) / 19115 + 120);
        // Leaves before SetDir(), since snapping the facing here would make the turn motion
        // pointless.
        return;
    }
    // A casting actor's facing belongs to its cast.
    if (doing != npc_doing_cast) SetDir(m_WantedDir);
}

// Returns false, and starts nothing, for a direction outside 0..3 or when the figure has no such
// motion.
bool SNpc::Step(int32_t direction) {
    if (direction < 0 || direction >= kStepDirs) return false;
    const int32_t act = (IsFightState() ? kFightStepActs : kStepActs)[direction];
    if (GetActData(act) == nullptr) return false;
    StartSpecial(act, 0, 1, 1, 1, 0, -1, 1, 0, 0);
    return true;
}

// Doubles as the test for whether a figure has a motion: Step(), RefreshDir() and
// MotionMoveNeedNormal() only compare the result with null.
const SMotionData* SNpc::GetActData(int32_t act) const {
    const SNpcMotionSet* set = GetNpcMotionSet();
    // The negative check has to come before the cast below, which would turn -1 into a huge motion
    // number.
    if (set == nullptr || act < 0) return nullptr;
    return set->GetNpcActData(unsigned(GetCurActRes()), unsigned(act), GetCurActGroup());
}

bool SNpc::MotionMoveNeedNormal() const {
    return GetActData(kActNormalMove) != nullptr;
}

// Only the horizontal offset counts; a point straight above or below leaves the facing alone.
void SNpc::TurnTo(const SLogicVectorBase& point, int32_t spare, int32_t applyNow) {
    const int32_t dx = point.x - m_Pos.x;
    const int32_t dy = point.y - m_Pos.y;
    // Both axes must be small for the call to be dropped: an offset of (8, 8) does nothing, (9, 0)
    // turns.
    if (std::abs(dx) <= kTurnToMinDelta && std::abs(dy) <= kTurnToMinDelta) return;
    Turn(g_MathUtility.RotByZAxis(dx, dy), spare, applyNow, 1, 0);
}

bool SNpc::IsSvrCtrling() const {
    if (m_Type != npc_type_player) return false;
    const SPlayer* player = GetPlayer();
    // A player actor whose player object is absent counts as server controlled; actors of other
    // types never do.
    return player == nullptr || player->IsSvrCtrl();
}

void SNpc::ChkAgreeClientPos(const SLogicVectorBase& pos) {
    m_Action.ChkClientRunPos(pos);
}

void SNpc::ForceSkyTo(const SLogicVectorBase& target, int32_t representType) {
    // Starts as the requested target, which is what the actor moves to when the map has no
    // navigation data.
    SLogicVectorBase end = target;
    SMap* map = GetMap();
    if (map != nullptr && map->GetGeometry().HasNavigation())
        map->GetGeometry().FlyTo(m_Pos, target, kNavSetPosX | kNavSetPosY | kNavSetPosZ, &end, nullptr,
                                 &m_Barrier, GetMoveCollideFilter(), GetCollideChkFlag(), nullptr, nullptr);
    // Goes through MoveTo() with notify set, so zones, bound actors and traps follow the flight.
    MoveTo(end, representType, 1);
}

void SNpc::FlyToWithSpeed(const SLogicVectorBase& target, int32_t speed) {
    if (speed >= 1) m_Action.ForceFly(target.x, target.y, target.z, speed);
}

// Converts a travel time into the speed that FlyToWithSpeed() takes. A step count below 1 is
// ignored.
void SNpc::FlyToInTime(const SLogicVectorBase& target, int32_t steps) {
    if (steps < 1) return;
    // Doubles keep the differences and their squares from overflowing 32 bits on far targets.
    const double dx = double(target.x) - m_Pos.x, dy = double(target.y) - m_Pos.y, dz = double(target.z) - m_Pos.z;
    // Rounded up so that the flight is not late: 1000 units in 300 steps gives 4 per step rather
    // than 3.
    const double speed = std::ceil(std::sqrt(dx * dx + dy * dy + dz * dz) / steps);
    // The lower bound of 1 matters when the target is the current position, because
    // FlyToWithSpeed() drops a speed of 0.
    FlyToWithSpeed(target, int32_t(std::clamp(speed, 1.0, double(INT32_MAX))));
}

// Returns how far the actor is above the ground and puts the landing point in out. For example, z
// 5000 over ground at 4200 returns 800. No map, no navigation data or already standing on ground
// gives 0 with out at the current position.
int32_t SNpc::GetLandPosHight(SLogicVectorBase& out, int32_t up) {
    out = m_Pos;
    SMap* map = GetMap();
    if (map == nullptr || !map->GetGeometry().HasNavigation() || UpdatePosType(nullptr) == kPosTypeGround) return 0;
    const int32_t check = GetCollideChkFlag();
    int32_t ground = m_Pos.z;
    const bool blocked = map->GetGeometry().CheckPosBarrier({m_Pos.x, m_Pos.y, m_Pos.z + up}, &ground, &m_Barrier,
                                                            GetMoveCollideFilter(), nullptr, check, nullptr);
    // Being blocked ends the search only under check flags 0 and 3; with other flags the reported
    // ground height is still used. out keeps the current position here.
    if (blocked && (check == 0 || check == 3)) return kLandBlockedHeight;
    // Ground above the actor is no landing point, so the result is never negative.
    if (ground > m_Pos.z) return 0;
    out.z = ground;
    return m_Pos.z - ground;
}

void SNpc::OnPassiveCollide() {
    if (UpdatePosType(nullptr) == kPosTypeAir) OnSkyAtked();
}

// While running, the direction of the run is used, since it can differ from the facing.
int32_t SNpc::GetEnvDir() const {
    return m_Action.IsRunning() ? m_Action.GetRunDir() : int32_t(m_Dir);
}

// Counts failed runs of player actors; the first three only raise the counter.
void SNpc::OnRunFailed() {
    if (m_Type != npc_type_player) return;
    if (++m_RunFailCnt < kRunFailsBeforeReset) return;
    m_RunFailCnt = 0;
    SyncRPosTo(GetPlayer());
}

// Reads a distance of the actor's figure and scales it by the current value of one compound
// attribute, taken as a percentage: 5120 at 120 percent gives 6144 raw. With raw 0 it is divided
// first, giving 5 * 120 / 100 = 6. An invalid figure gives 0.
int32_t SNpc::FigureDist(int col, uint32_t speed, int raw) const {
    const SNpcFigureQueryer f{uint32_t(m_Unary[npc_unary_figureres])};
    if (!f.IsValid()) return 0;
    int64_t v = f.GetInt(col);
    if (raw == 0 && v > kRawDistanceScale) v /= kRawDistanceScale;
    return int32_t(v * m_Compound[speed].Get(compound_current_idx) / 100);
}

// Compound 2 scales running and compound 3, in GetWalkDist(), scales walking.
int32_t SNpc::GetRunDist(int forward, int raw) const {
    return FigureDist(forward != 0 ? kNpcFigureRunDistance : kNpcFigureRunBackDistance, 2, raw);
}

int32_t SNpc::GetWalkDist(int forward, int raw) const {
    return FigureDist(forward != 0 ? kNpcFigureWalkDistance : kNpcFigureWalkBackDistance, 3, raw);
}

int32_t SNpc::GetRunDistType(int kind) const {
    return kind == 1 ? GetWalkDist(1, 0) : GetRunDist(1, 0);
}

int32_t SNpc::GetRunDistDir(int32_t dir, int kind, int raw) const {
    // The mask wraps any input, negative ones included, into 0..65535 before it is compared with
    // the facing.
    int32_t off = std::abs(int32_t(uint32_t(dir) & 0xFFFF) - int32_t(m_Dir));
    // As in RefreshDir(), the shorter way round is measured, so the offset never exceeds 32768.
    if (off > 32768) off = kNpcDirUnit - off;
    // Backward motions are the figure's; without motion data a kind-0 or kind-1 move walks
    // and runs forward.
    const bool backward = off > kBackwardOffset && kind != 0 && kind != 1;
    return kind == 1 ? GetWalkDist(backward ? 0 : 1, raw) : GetRunDist(backward ? 0 : 1, raw);
}

// Sets the append part of compound 2 so that this actor covers the other's running distance. The
// own figure distance is read unscaled, because it is the base the percentage applies to.
void SNpc::EqualRunSpeed(const SNpc* other) {
    const SNpcFigureQueryer f{uint32_t(m_Unary[npc_unary_figureres])};
    const int32_t own = f.IsValid() ? f.GetInt(kNpcFigureRunDistance) : 0;
    // Also keeps the division below from running with a figure that is invalid or has no running
    // distance.
    if (other == nullptr || own == 0) return;
    // If the other runs 6000, the own figure 5000 and the base is 100, the wanted percentage is
    // 120 and the append becomes 20.
    const int64_t append =
        int64_t(other->GetRunDist(1, 1)) * 100 / own - m_Compound[2].Get(compound_base_idx);
    SetCompoundAttr(2, compound_append_idx, int32_t(append));
}

// Squared distances avoid a root; callers compare them with a squared range. A null actor or one
// on another map gives the largest value, so a range test fails without an extra check.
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
    // Unlike the pointer overload, a missing or invalid actor gives 0 here, so a result of 0 does
    // not prove that the target exists.
    return other != nullptr && other->IsValid() ? DistanceSquareTo(other) : 0;
}

// Height is ignored, and a distance of exactly r already counts as far.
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

int32_t SNpc::GetCurMapAreaType() const {
    const SMap* map = GetMap();
    return map != nullptr ? map->GetAreaType(m_Pos) : 0;
}

bool SNpc::IsInActivity() const {
    const SMap* map = GetMap();
    return map != nullptr && map->GetMapType() == 2;
}

// Tests a sphere, height included, with its surface still inside. The template is compared first,
// because coordinates mean nothing across different maps.
bool SNpc::ChkPos(uint32_t mapTemplateId, const SLogicVectorBase& pos, int32_t r) const {
    if (GetMapTemplateId() != mapTemplateId || GetMap() == nullptr) return false;
    const int64_t dx = int64_t(m_Pos.x) - pos.x;
    const int64_t dy = int64_t(m_Pos.y) - pos.y;
    const int64_t dz = int64_t(m_Pos.z) - pos.z;
    return dx * dx + dy * dy + dz * dz <= int64_t(r) * r;
}

bool SNpc::ChkPos(uint32_t mapTemplateId, int32_t revivePoint, int32_t r) const {
    const SMap* map = GetMap();
    SLogicVectorBase pos;
    // The order matters: pos is filled by GetRevivePos() and must not be used when that fails.
    return map != nullptr && map->GetRevivePos(revivePoint, pos) && ChkPos(mapTemplateId, pos, r);
}

// Looks up a configured value, falling back to 1 when there is no configuration or the entry is
// negative. An entry of 0 is returned as it is.
int32_t SNpc::GetG(int32_t kind) const {
    const SNpcCfg* cfg = SGetNpcCfg();
    if (cfg == nullptr) return 1;
    // Each profession owns three consecutive keys after the normal one: profession 2 with kind 3
    // reads normal + 9. Other kinds read the normal key.
    const int key = kind >= 1 && kind <= 3 ? m_Profession * 3 + kNpcDefGNormal + kind : kNpcDefGNormal;
    const int32_t g = cfg->GetInt(kNpcCommonVar, key);
    return g < 0 ? 1 : g;
}

// Only player actors lose life from a fall, and only from the configured height upward.
void SNpc::OnFelldown(int32_t height) {
    const SNpcCfg* cfg = SGetNpcCfg();
    if (m_Type != npc_type_player || cfg == nullptr || height < cfg->GetInt(kNpcCommonVar, kNpcFellDownLine))
        return;
    // The share is in thousandths of the life limit. With A 10, B 50 and a height of 2000 it is
    // 200 + 50 = 250, which costs 2000 of a limit of 8000.
    const int64_t share = int64_t(cfg->GetInt(kNpcCommonVar, kNpcFellDownCalcA)) * height / 100 +
                          cfg->GetInt(kNpcCommonVar, kNpcFellDownCalcB);
    const int64_t loss = share * GetLifeUpLimit(compound_current_idx) / 1000;
    // Capped before the sign is changed so that the value fits 32 bits; a loss that rounds down to
    // 0 is not applied.
    if (loss >= 1) ModLifeV(-int32_t(loss > 2147483647 ? 2147483647 : loss));
}

// Teleports within the current map. All checks come first, so a false result means nothing was
// changed, and at is the place the map agreed to, which is where the actor really goes.
bool SNpc::TransTo(const SLogicVectorBase& pos, uint32_t movieId, int32_t) {
    SMap* map = GetMap();
    SLogicVectorBase at;
    if (map == nullptr || !map->IsValidPos(pos) || !map->CanAddNpc(m_Index, pos, at)) return false;
    SPlayer* player = IsPlayerBody() ? GetPlayer() : nullptr;
    if (movieId != 0 && player != nullptr) {
        const SMovieCfg* movies = SGetMovieCfg();
        // The movie starts before the move, unless its flag says it must not accompany a transfer.
        if (movies != nullptr && (movies->GetFlag(movieId) & kMovieFlagNoTransfer) == 0)
            player->PlayMovie(movieId);
    }
    // notify 0 keeps a teleport from acting like a walk: bound actors are not dragged along and no
    // trap is checked between the two places.
    MoveTo(at, 1, 0);
    // SetPos() does this only when the position changed; here the correction is wanted even for a
    // teleport onto the same spot.
    m_Action.SetPosCorrect();
    // A run or a dash aimed from the old place must not go on from the new one.
    if (player != nullptr) m_Action.StopPosRelativeAct(kPosLockOnLeave);
    BroadcastForcePosChg(movieId, 1);
    OnTrans();
    return true;
}

void SNpc::OnTrans() {
    m_Action.RefreshDeathPos();
    // The argument tells the AI which kind of move it was: 0 for a teleport inside a map, 1 from
    // OnChgMap().
    if (m_AI.GetAIType() != 0) m_AI.OnTrans(0);
}

bool SNpc::TransToNpc(SNpc* other) {
    return other != nullptr && TransTo(other->GetPos(), 0, 1);
}

bool SNpc::TransToRevPos(int32_t point, uint32_t movieId, int32_t silent) {
    const SMap* map = GetMap();
    SLogicVectorBase pos;
    return map != nullptr && map->GetRevivePos(point, pos) && TransTo(pos, movieId, silent);
}

// Tries four points at half the range, along x first and then along y, and takes the first one the
// barrier check accepts, using its ground point.
bool SNpc::FindAroundBstPlace(int32_t range, SLogicVectorBase& out) const {
    SMap* map = GetMap();
    if (map == nullptr) return false;
    const int32_t d = range / 2;
    const int32_t offsets[4][2] = {{-d, 0}, {d, 0}, {0, -d}, {0, d}};
    for (const auto& [dx, dy] : offsets) {
        out = SLogicVectorBase{m_Pos.x + dx, m_Pos.y + dy, m_Pos.z + kBstPlaceRise};
        SLogicVectorBase ground;
        if (map->ChkBarrier(out, ground, nullptr, 0, nullptr, map->GetBarrierChkFlag()) == 0) {
            out = ground;
            return true;
        }
    }
    return true;
}

// Probes a short ground move along the facing without moving the actor. Having no map counts as
// blocked.
bool SNpc::IsForthObstruct() {
    SMap* map = GetMap();
    if (map == nullptr) return true;
    // Nothing stands in the way on a map without geometry.
    if (!map->GetGeometry().HasNavigation()) return false;
    SLogicVector ahead(m_Pos.x, m_Pos.y, m_Pos.z);
    ahead.ExtendByAngle(int32_t(m_Dir), kForthStep);
    // Starts at the actor's own place, so a probe that makes no progress reads as blocked.
    SLogicVectorBase end = m_Pos;
    map->GetGeometry().DetectGetGroundNextPos(m_Pos, ahead, kForthStepLimit, end, &m_Barrier, GetMoveCollideFilter(),
                                              GetCollideChkFlag(), nullptr, nullptr, 0, 0);
    // Any horizontal progress, even one unit, counts as a free way; a change of height alone does
    // not.
    return end.x == m_Pos.x && end.y == m_Pos.y;
}

// Puts this actor at an offset from the guarded one, measured in that actor's facing, and turns it
// the same way.
void SNpc::GuardTrans(SNpc* guarded, int32_t dx, int32_t dy, int32_t dz, uint32_t efBefore, uint32_t efAfter) {
    SMap* map = GetMap();
    if (guarded == nullptr || map == nullptr) return;
    const SLogicVectorBase& at = guarded->GetPos();
    const int32_t dir = int32_t(guarded->GetDir());
    const int64_t cos = g_MathUtility.AngleCos(dir), sin = g_MathUtility.AngleSin(dir);
    // Rotates the offset with sine and cosine scaled by 65536, hence the shift by 16. With cosine
    // 0 and sine 65536, (100, 0) becomes (0, 100). The 64-bit factors keep the products from
    // overflowing.
    const int32_t wx = int32_t((dx * cos - dy * sin) >> 16), wy = int32_t((dx * sin + dy * cos) >> 16);
    SLogicVectorBase dest{at.x + wx, at.y + wy, at.z + dz};
    SMapGeometry& geo = map->GetGeometry();
    if (geo.HasNavigation()) {
        SLogicVectorBase ground = at;
        const uint32_t found = geo.ChkGroundPos(at.x, at.y, at.z + dz, wx, wy, &ground.x, &ground.y, &ground.z,
                                                &m_Barrier, GetMoveCollideFilter(), GetCollideChkFlag(), nullptr,
                                                nullptr, 0, 0);
        // When no ground is found at the offset, the guarded actor's own position is used.
        dest = found != 0 ? ground : at;
    }
    // The order decides where the effects start: this one at the old place, the second one after
    // the teleport.
    if (efBefore != 0) CastEF(efBefore, 1, nullptr);
    Turn(dir, 0, 1, 1, 0);
    TransTo(dest, 0, 0);
    if (efAfter != 0) CastEF(efAfter, 1, nullptr);
}

void SNpc::SwitchPos(SNpc* other) {
    if (other == nullptr || other->GetMapIdx() != m_MapIdx || GetMap() == nullptr) return;
    // A copy is needed, because the first teleport overwrites m_Pos.
    const SLogicVectorBase mine = m_Pos;
    TransTo(other->GetPos(), 0, 1);
    other->TransTo(mine, 0, 1);
}

// Fills out with the own zone first and the existing neighbours packed behind it, so only the
// returned number of entries may be read.
int32_t SNpc::GetAroundZones(SZone* out[9]) const {
    SMap* map = GetMap();
    SZone* own = map != nullptr ? map->GetZone(m_ZoneIdx) : nullptr;
    if (own == nullptr) return 0;
    int32_t n = 0;
    out[n++] = own;
    for (int d = 0; d < kZoneDirNum; ++d) {
        if (SZone* zone = map->GetConnectedZone(m_ZoneIdx, d)) out[n++] = zone;
    }
    return n;
}

// Visits the valid actors of the own zone and its neighbours, skipping this one, until visit
// returns true. All the searches below build on it, so none of them reaches past the adjoining
// zones, however large the range given.
template <class Visit>
void SNpc::ForEachAround(Visit visit) {
    SZone* zones[1 + kZoneDirNum];
    const int32_t count = GetAroundZones(zones);
    for (int32_t z = 0; z < count; ++z) {
        SZone* zone = zones[z];
        for (int32_t index : zone->GetNpcs()) {
            SNpc* npc = g_NpcStore.GetNpc(index);
            if (npc == nullptr || npc == this || !npc->IsValid()) continue;
            if (visit(npc)) return;
        }
    }
}

// Announces the stop before the action changes: a final stop is sent as a run to the current
// position, the other kind as a plain stop message.
void SNpc::StopRun(int32_t final) {
    if (!m_Action.IsRunning()) return;
    if (final != 0)
        BroadcastRun(m_Pos, 0, 0);
    else
        BroadcastStopRun();
    m_Action.ForceStand();
}

void SNpc::CollectAround(int32_t radius, std::vector<SNpc*>& out) {
    const int64_t limit = int64_t(radius) * radius;
    // Results of an earlier call are dropped; this actor itself is never in the list.
    out.clear();
    ForEachAround([&](SNpc* npc) {
        if (DistanceSquareTo(npc) <= limit) out.push_back(npc);
        return false;
    });
}

template <class Keep>
SNpc* SNpc::Nearest(int32_t range, Keep keep) {
    SNpc* best = nullptr;
    int64_t bestDistance = int64_t(range) * range;
    ForEachAround([&](SNpc* npc) {
        const int64_t d = DistanceSquareTo(npc);
        // The range itself is still inside, and at equal distance the actor found first stays.
        // keep comes last, so it is asked only about actors that would become the new best.
        if (d <= bestDistance && (best == nullptr || d < bestDistance) && keep(npc)) {
            best = npc;
            bestDistance = d;
        }
        return false;
    });
    return best;
}

// A templateId of 0 accepts every template. An ownerFlag of 1 wants actors owned by this one, 0
// wants the others, and 0xFFFFFFFF accepts both.
SNpc* SNpc::SearchNearestNpc(int32_t relationMask, int32_t range, uint32_t ownerFlag, uint32_t templateId) {
    return Nearest(range, [&](SNpc* npc) {
        if (npc->IsDestroyPending() || (SNpcSet::GetRelation(this, npc) & relationMask) == 0) return false;
        if (templateId != 0 && npc->GetTemplateId() != templateId) return false;
        return ownerFlag == 0xFFFFFFFFu || uint32_t(npc->GetOwner() == this) == ownerFlag;
    });
}

SNpc* SNpc::SearchNearestPlayer(int32_t relationMask, int32_t range) {
    return Nearest(range, [&](SNpc* npc) {
        return npc->IsPlayerBody() && (SNpcSet::GetRelation(this, npc) & relationMask) != 0;
    });
}

// Returns the first match in visiting order within a fixed distance of 1024 (1048576 is its
// square), not the closest one.
SNpc* SNpc::SearchNearestFuncNpc(int32_t functionBits, int32_t) {
    constexpr int64_t kFuncRangeSquare = 1048576;
    SNpc* found = nullptr;
    ForEachAround([&](SNpc* npc) {
        if (npc->IsDestroyPending() || DistanceSquareTo(npc) > kFuncRangeSquare ||
            !npc->ChkFunctionType(functionBits))
            return false;
        found = npc;
        return true;
    });
    return found;
}

// Looks in the global set and then requires the same map; distance plays no part.
SNpc* SNpc::FindAroundNpc(uint32_t id) {
    SNpcSet* set = SGetNpcSet();
    SNpc* npc = set != nullptr ? set->FindNpcByID(id) : nullptr;
    return npc != nullptr && GetMap() != nullptr && npc->GetMapIdx() == m_MapIdx ? npc : nullptr;
}

// Takes the first group member in range, in visiting order. A null group matches nobody.
SNpc* SNpc::FindAroundNpcGroup(const char* group, int32_t range) {
    SNpc* found = nullptr;
    const int64_t limit = int64_t(range) * range;
    ForEachAround([&](SNpc* npc) {
        if (group == nullptr || strcmp(npc->GetSpawnGroup(), group) != 0 || DistanceSquareTo(npc) > limit)
            return false;
        found = npc;
        return true;
    });
    return found;
}

// Every player in range gets the full amount, not a share. This actor gets nothing, because the
// visit skips it.
void SNpc::AddExpAround(int32_t range, int64_t exp, int32_t reason) {
    const int64_t limit = int64_t(range) * range;
    ForEachAround([&](SNpc* npc) {
        SPlayer* player = npc->GetPlayer();
        if (player != nullptr && DistanceSquareTo(npc) <= limit)
            player->GetExp().AddExp(exp, reason, GetMapTemplateId(), 1);
        return false;
    });
}

// Takes the actor out of everything tied to the old map. Save() runs after the trap and map flag
// are released but before followers and binders are dropped, so moving it changes the state it
// sees.
void SNpc::OnChgMap() {
    m_Action.StopPosRelativeAct(kPosLockOnLeave);
    LeaveTrap();
    UnbindMapFlag();
    Save();
    if (m_AI.GetAIType() != 0) m_AI.OnTrans(1);
    DissmissAllFollower();
    RmvBinder();
    m_StatusList.OnChgMap();
}

// Counterpart of OnChgMap(), using the shorter run lock. The landing and death positions are
// refreshed because they still refer to the place before the change.
void SNpc::OnChgMapDone() {
    if (IsAlive()) m_Action.StopPosRelativeAct(kPosLockOnArrive);
    m_Action.RefreshLandPos();
    m_Action.RefreshDeathPos();
    m_StatusList.OnChgMapDone();
}
