// SMissle: one flying skill object, a record in the process-wide missile pool g_Missles. It
// waits, flies in one of six move kinds, ages and ends; on its way it checks what it touches,
// deals its source skill's damage and casts its sub-skills, and shows itself to clients. The
// missile module (SMissleSet) creates, runs and destroys it; its template row is read through a
// queryer on every use, the record keeps only what changes. Called on the owning world core's
// thread only; the pool itself is safe from any thread.
#pragma once

#include <cstdint>

#include "runtime/zor_blocksafealloc.h"
#include "runtime/zor_logicvector.h"

class SMap;
class SMissleAttrQueryer;
class SNpc;
struct SMotionCtrlKeyFrame;
struct SMotionData;
class SSkill;
class SZone;

// Move kinds of "missle_move_kind".
enum SMissleMoveKind : int32_t {
    missle_move_none = 0,
    missle_move_line = 1,
    missle_move_orbit = 2,
    missle_move_spiral = 3,
    missle_move_follow = 4,
    missle_move_comline = 5,
};

enum SMissleState : int32_t {
    missle_state_wait = 0,
    missle_state_fly = 1,
    missle_state_vanish = 2,
    missle_state_collision = 3,
};

// Results of a step and of a collision check.
enum SMissleStepResult : int32_t {
    missle_step_moved = 0,
    missle_step_collided = 1,
    missle_step_ended = 2,
};

class SMissle {
public:
    static constexpr int kDamageStackSize = 25;
    static constexpr int32_t kDefaultRadius = 80;
    static constexpr int32_t kMinHeight = 48;
    static constexpr int32_t kMinSubStep = 4096;
    static constexpr int32_t kSyncAllLen = 47;
    static constexpr int32_t kSyncAllLineLen = 52;
    static constexpr int32_t kBasicLen = 22;
    static constexpr int32_t kBasicLineLen = 27;
    static constexpr int32_t kRmvLen = 6;
    static constexpr int32_t kHiddenLifeLeft = 80;  // ticks; fewer left: not shown to newcomers
    static constexpr uint32_t kContiSyncMs = 301;
    static constexpr int32_t kPosTypeNone = 2;
    // The vertical direction of a move-line step its conditions test.
    static constexpr int32_t kLineRising = 1;
    static constexpr int32_t kLineLevel = 2;
    static constexpr int32_t kLineFalling = 3;

    // ---- creation and set-up
    // Clears the record and loads the template; false when the template has no row.
    bool Init(int32_t poolIndex, uint32_t missleId, uint32_t templateId);
    bool LoadFromTemplate();
    void Unit() { m_PoolIdx = -1; }
    // The map and zone it is linked into; written by the map (SMap::AddMissle, RemoveMissle).
    void SetMapZone(int32_t mapIndex, int32_t zoneIndex) {
        m_MapIdx = mapIndex;
        m_ZoneIdx = zoneIndex;
    }
    void SetPos(const SLogicVectorBase& pos) { m_Pos = pos; }
    void SetDir(const SLogicVectorBase& dir, uint32_t unused = 0);
    void SetLauncher(int32_t npc);
    void SetTarget(int32_t npc);
    void SetSkill(uint32_t skillId, uint32_t attackType) {
        m_SkillId = skillId;
        m_SkillAtkType = attackType;
    }
    void SetSpawnIndex(int32_t record) { m_SpawnIndex = record; }
    // The mode value map spawns and spreads set before the missile waits.
    void SetModeVal(int32_t mode) { m_Mode = mode; }
    void DoWait() { m_State = missle_state_wait; }

    // ---- modifiers used by skills and spawners
    void MoveStartWaitTime(int32_t ticks);
    void ModiCollide(int32_t radius, int32_t height);
    void ModiLifeTime(int32_t ticks) { m_LifeTime += ticks; }
    void ModiFlyDistLimit(int32_t dist);
    void ModiSpeed(int32_t delta);
    void ModiSpeedPSync(int32_t percent);
    void ModMoveLineRotation(int32_t yaw, int32_t pitch, int32_t rol);
    void SetMoveLineRotation(int32_t yaw, int32_t pitch, int32_t rol);
    void ForceTurn(int32_t angle);
    void SetFollowOffset(const SLogicVectorBase& offset) { m_FollowOffset = offset; }
    void SetPursuitDir(int32_t dir) { m_PursuitDir = dir; }
    void SetCollideCount(int32_t count) { m_CollideCount = count; }

    // ---- queries
    uint32_t GetTemplateId() const { return m_TemplateId; }
    uint32_t GetMissleId() const { return m_MissleId; }
    int32_t GetPoolIdx() const { return m_PoolIdx; }
    int32_t GetMapIdx() const { return m_MapIdx; }
    int32_t GetZoneIdx() const { return m_ZoneIdx; }
    const SLogicVectorBase& GetPos() const { return m_Pos; }
    const SLogicVectorBase& GetDir() const { return m_Dir; }
    int32_t GetHeading() const { return m_Heading; }
    const SLogicVectorBase& GetMoveLineRotation() const { return m_LineRot; }
    int32_t GetModeVal() const { return m_Mode; }
    int32_t GetState() const { return m_State; }
    bool IsWaiting() const { return m_State == missle_state_wait; }
    bool IsVanished() const { return m_Vanished != 0; }
    bool IsBlocked() const { return m_Blocked != 0; }
    int32_t GetSpawnIndex() const { return m_SpawnIndex; }
    int32_t GetLauncher() const { return m_Launcher; }
    int32_t GetTarget() const { return m_Target; }
    uint32_t GetSkillId() const { return m_SkillId; }
    int32_t GetAge() const { return m_Age; }
    int32_t GetSpeed() const { return m_Speed; }
    int32_t GetHitsLeft() const { return m_HitsLeft; }
    int32_t GetDamagePercent() const { return m_DamagePercent; }
    int32_t GetFlownDist() const { return m_FlownDist; }
    int32_t GetRadius() const { return m_Radius < 1 ? kDefaultRadius : m_Radius; }
    int32_t GetH() const;
    int32_t GetMaxLifeTime() const { return m_LifeTime == -1 ? -1 : m_LifeTime + m_StartWait; }
    // Template flags and values read on every use.
    int32_t GetZAcceration() const;
    bool IsAutoExplode() const;
    bool IsCollideStopFly() const;
    bool CanRepeatDamage() const;
    SMap* GetMap() const;
    SZone* GetZone() const;
    // The map's position type of the missile (0 in the air, 1 on ground); kPosTypeNone
    // without its map.
    int32_t GetPosType() const;
    int32_t GetMoveLineFrame() const { return m_LineFrame; }
    int32_t GetMoveLineCond() const { return m_Cond; }
    // The length of every sub-step the last tick moved, for the flight's own checks.
    int32_t GetLastStepCount() const { return m_StepCount; }
    int32_t GetLastStep(int i) const { return m_Steps[i]; }

    // ---- flight
    // One tick of 50 ms.
    void Activate();
    void DoFly();
    void DoVanish(uint32_t castSubSkills);
    void DoCollision();
    bool IsOverdue() const;
    bool ChkLauncher() const;
    int32_t StepFly(int32_t distance, uint32_t checkCollision, int32_t dz);

    // ---- collision (zor_misslecollide.cpp)
    int32_t CheckCollision(int32_t dx, int32_t dy, int32_t dz);
    int32_t ProcessCollision(int32_t dx, int32_t dy, int32_t dz);
    bool CheckRepeatDamage(int32_t npc) const;
    void PushNpcInDamageStack(int32_t npc);
    bool CheckCanDamage(int32_t npc) const;
    bool IsCollideVanish() const;
    bool CanBeCollide() const;
    bool CanBeCollideByWait() const;
    bool CanNoLancherAtk(int32_t npc, uint32_t filterType) const;
    void CastSubSkill(SSkill* skill, int32_t target);
    void OnAtking();
    // The zones a check from `from` to `to` reaches within range: those around from, then those
    // around to not yet listed, at most capacity; the count written.
    int SearchAtkZone(SZone** zones, int capacity, const SLogicVectorBase& from, const SLogicVectorBase& to,
                      int32_t range) const;
    // Whether a sweep from pos along heading (squared length moveSq) passes other within reach.
    static bool ChkInCollisionXY(const SLogicVectorBase& pos, int32_t heading, int64_t moveSq,
                                 const SLogicVectorBase& other, int64_t reachSq);

    // ---- sync (zor_misslesync.cpp)
    int32_t PackSyncAll(uint8_t* buf, int32_t room) const;
    int32_t PackBasic(uint8_t* buf, int32_t room) const;
    bool NeedSync() const;
    bool NeedContiSync() const;
    void SyncAll(int32_t player) const;
    // To the players of that zone only (a zone that comes into the missile's view).
    void SyncAll(SZone* zone) const;
    void BroadcastAll() const;
    void BroadcastBasicProb() const;
    void BroadcastRmv() const;
    void SyncRmv(int32_t player) const;
    void BroadcastCollideDead() const;
    void ForceCollideDead();

private:
    void OnWait();
    void OnFly();
    void ProcessApobiosis();
    bool IniFlyStatus() const;
    bool CheckBeyondZone(int32_t dx, int32_t dy, int32_t dz);
    bool MoveTo(const SLogicVectorBase& to);
    void ForceMove(const SLogicVectorBase& pos);
    void FollowDisplacement(int32_t distance, SLogicVectorBase& d);
    void OrbitDisplacement(int32_t radius, int32_t step, int32_t dz, SLogicVectorBase& d);
    int32_t ApplyDistLimit(SLogicVectorBase& d);
    // ---- move lines (zor_misslemoveline.cpp)
    // The template's common move record, null without one.
    const SMotionData* MoveLine() const;
    // This tick's move-line displacement into d, turning the missile as the line says.
    void TriggerMoveline(SLogicVectorBase& d);
    // The frame of the next move-line step after a step of the vertical direction, entering or
    // leaving a condition branch.
    int32_t CondMoveline(int32_t vertical);
    // Without an active branch: the first condition of the current frame that holds enters
    // its branch (its target frame); none holds: the next frame, at most the last.
    int32_t CondMovelineFrame(const SMotionData& line, int32_t vertical);
    bool HoldsMoveCond(const SMotionCtrlKeyFrame& cond, int32_t vertical) const;
    void CastSubSkillsAt(int32_t castTime, int32_t target);
    void CollideNpc(int32_t npc, SSkill* source, SSkill* const subs[2], SSkill* follower);
    void Rmv(uint8_t kind) const;
    void SendToZone(const uint8_t* data, uint32_t len) const;
    SNpc* Launcher() const;
    SNpc* TargetNpc() const;
    int32_t Tpl(int col) const;
    void Tick();

    uint32_t m_TemplateId = 0;
    uint32_t m_MissleId = 0;
    int32_t m_MoveKind = 0;
    SLogicVectorBase m_Dir{};
    uint32_t m_SkillId = 0;
    uint32_t m_SkillAtkType = 10;  // missiles of maps and spawners; skills set their own
    int32_t m_Age = 0;
    int32_t m_StartWait = 0;
    SLogicVectorBase m_Pos{};
    SLogicVectorBase m_StartPos{};
    SLogicVectorBase m_CastPos{-1, -1, -1};
    int32_t m_CastDir = -1;
    int32_t m_Target = -1;
    uint32_t m_TargetId = 0;
    int32_t m_Launcher = -1;
    uint32_t m_LauncherId = 0;
    int32_t m_State = missle_state_wait;
    int32_t m_Blocked = 0;
    int32_t m_PoolIdx = -1;
    int32_t m_MapIdx = -1;
    int32_t m_ZoneIdx = -1;
    int32_t m_ReaimCounter = 0;
    int32_t m_Heading = 0;
    int32_t m_OrbitAngle = 0;
    int32_t m_HitsLeft = 0;
    int32_t m_DamageStack[kDamageStackSize] = {};
    int32_t m_DamageStackPos = 0;
    int32_t m_NextCollideTick = 0;
    int32_t m_Vanished = 0;
    int32_t m_CollideCount = 0;
    int32_t m_Speed = 0;
    int32_t m_ZSpeed = 0;
    int32_t m_ZAccel = 0;
    int32_t m_Accel = 0;
    int32_t m_Stopped = 0;
    int32_t m_Radius = 0;
    int32_t m_Height = -1;
    int32_t m_LifeTime = -1;
    int32_t m_FlownDist = 0;
    int32_t m_DistLimit = 0;
    int32_t m_SpeedBoundsValid = 1;
    int32_t m_DistLimitReached = 0;
    int32_t m_CollideEnabled = 1;
    int32_t m_LineFrame = 0;
    int32_t m_LineScale[3] = {100, 100, 100};
    SLogicVectorBase m_LineRot{};
    SLogicVectorBase m_FollowOffset{};
    int32_t m_PursuitDir = -1;
    int32_t m_Cond = -1;
    SLogicVectorBase m_CondVel{};
    uint32_t m_LastBasicSync = 0;
    int32_t m_DamagePercent = 0;
    int32_t m_SpawnIndex = -1;
    int32_t m_Attacked = 0;
    int32_t m_Mode = 0;
    bool m_IntervalCheck = false;  // this step ran a due interval check (cast-time-2 sub-skills)
    int32_t m_StepCount = 0;       // sub-steps of the last tick, read by the flight checks
    int32_t m_Steps[8] = {};
    const SMissleAttrQueryer* m_TickRow = nullptr;  // the template row while Activate runs
};

// The process-wide pool of missiles, 4 x MaxCon entries, made at start-up.
extern SMiniBlockSafeAlloc g_Missles;
bool SCreateMisslePool(int32_t maxPlayers);
void SReleaseMisslePool();
// The live missile of a pool index, or null.
SMissle* SLiveMissle(int32_t index);
