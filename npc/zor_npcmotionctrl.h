// SNpcMotionCtrl: one actor's playback of an act record of the motion set. Each 50 ms step of
// play advances the act a frame (at the act's speed factor), moves the body by the act's own
// translation turned into world space and scaled by the body scale, adds up to four
// environment motions (the base land or sky motion, the skill's, two appended pushes), checks
// the move against the map geometry, runs the act's loops and mode switches and raises the hit
// pre-triggers, hits and skill-done event at their frames. It also answers where the body will
// be after some time.
// The controller reaches its actor through INpcMotionOwner: bound by pool index it speaks to
// the actor of the world's pool (SNpcMotionActor), or to any owner a caller gives. Held by
// value in the actor; used on the thread of the world core that owns the actor only.
#pragma once

#include <cstdint>

#include "runtime/zor_logicvector.h"

class SMap;
class SMapGeometry;
class SNpc;
struct SLogicBarrier;
struct SMotionCtrlKeyFrame;
struct SMotionData;
struct SMotionSkillDmgKeyFrame;

enum SMotionMethordType : int32_t { motion_method_none = 0, motion_method_land = 1, motion_method_sky = 2 };

// The movement checks of a map's geometry the controller asks.
class IMotionGeometry {
public:
    // The reachable ground point of a horizontal move; true when the whole move went through.
    virtual bool ChkGroundPos(const SLogicVectorBase& from, int32_t dx, int32_t dy, SLogicVectorBase& out,
                              uint32_t& extra, SLogicVectorBase* normal) = 0;
    // One ground step of distance from a point toward a target.
    virtual bool StepPos(const SLogicVectorBase& from, const SLogicVectorBase& target, int32_t distance,
                         SLogicVectorBase& out) = 0;
    // The reachable point of a 3-D move; flags bit 4 when the ground stopped it.
    virtual bool ChkSpacePos(const SLogicVectorBase& from, const SLogicVectorBase& move,
                             SLogicVectorBase& out, uint32_t& flags, uint32_t& extra,
                             SLogicVectorBase* normal) = 0;

protected:
    ~IMotionGeometry() = default;
};

// The checks of a map's geometry for one mover, re-aimed at an actor's map, barrier and move
// filter on each ask.
class SMapMotionGeometry : public IMotionGeometry {
public:
    void Aim(SMapGeometry* geometry, int32_t collideMask, SLogicBarrier* barrier, int32_t moveFilter) {
        m_Geo = geometry;
        m_Mask = collideMask;
        m_Barrier = barrier;
        m_Filter = moveFilter;
    }
    bool ChkGroundPos(const SLogicVectorBase& from, int32_t dx, int32_t dy, SLogicVectorBase& out,
                      uint32_t& extra, SLogicVectorBase* normal) override;
    bool StepPos(const SLogicVectorBase& from, const SLogicVectorBase& target, int32_t distance,
                 SLogicVectorBase& out) override;
    bool ChkSpacePos(const SLogicVectorBase& from, const SLogicVectorBase& move, SLogicVectorBase& out,
                     uint32_t& flags, uint32_t& extra, SLogicVectorBase* normal) override;

private:
    SMapGeometry* m_Geo = nullptr;
    int32_t m_Mask = 0;
    SLogicBarrier* m_Barrier = nullptr;  // the mover's own, which its queries pass through
    int32_t m_Filter = 0;
};

// What the controller reads of its actor and tells it.
class INpcMotionOwner {
public:
    virtual bool IsValid() const = 0;
    // The record of an act for the actor's figure and current act group; null for none.
    virtual const SMotionData* GetActData(int act) const = 0;
    virtual int GetCurActGroup() const = 0;
    virtual int GetDoing() const = 0;
    // 0 in the air, 1 on the ground.
    virtual int GetPosType() const = 0;
    // Body scale in percent (100 normal).
    virtual int32_t GetBodyScale() const = 0;
    virtual SLogicVectorBase GetPos() const = 0;
    virtual uint32_t GetDir() const = 0;
    virtual uint32_t GetId() const = 0;
    // False without a map; else the map's type and its geometry (null: nothing moves).
    virtual bool GetMap(int32_t& type, IMotionGeometry*& geometry) const = 0;
    virtual bool MotionMoveNeedNormal() const = 0;
    virtual void MoveTo(const SLogicVectorBase& pos) = 0;
    virtual void OnActHitPreTrigger(int hit) = 0;
    virtual void OnActHitTrigger(int hit) = 0;
    virtual void OnSkillDoneTrigger() = 0;
    virtual void OnEnvSpeedZChgDir(int up) = 0;
    virtual void OnActBarrier(uint32_t type, uint32_t landed, const SLogicVectorBase& move, uint32_t extra,
                              const SLogicVectorBase& normal) = 0;
    // The act's own, mostly horizontal, motion ran into a barrier (statuses' common event 25).
    virtual void OnActRunIntoBarrier() = 0;
    // A loop stood still: the action machine checks its environment.
    virtual void SetEnvCheck() = 0;
    // To the clients around the actor, its own included.
    virtual void Broadcast(const void* msg, uint32_t len) = 0;

    // What a step of play reads of the owner, asked once at the step's start: whether it is
    // valid and, when it is, the record of act (null for none or an act below 0), the body
    // scale, the facing and the doing.
    struct SStepInfo {
        const SMotionData* data = nullptr;
        int32_t scale = 100;
        uint32_t dir = 0;
        int doing = 0;
        bool valid = false;
    };
    // A push (environment slot 2 or 3) was written.
    virtual void OnPushesChged() {}
    // Another act plays, or none: a barrier shaped by the act follows it.
    virtual void OnActChged() {}
    // GetMap's geometry and the position, in one ask for a move; false without a map.
    virtual bool GetMapPos(IMotionGeometry*& geometry, SLogicVectorBase& pos) const {
        int32_t type = 0;
        if (!GetMap(type, geometry)) return false;
        pos = GetPos();
        return true;
    }
    // By the single questions above; an owner that has to find itself first answers all at once.
    virtual void GetStepInfo(int act, SStepInfo& out) const {
        out = SStepInfo{};
        out.valid = IsValid();
        if (!out.valid) return;
        out.data = act >= 0 ? GetActData(act) : nullptr;
        out.scale = GetBodyScale();
        out.dir = GetDir();
        out.doing = GetDoing();
    }

protected:
    ~INpcMotionOwner() = default;
};

// The actor of the world's pool at an index, as a motion owner.
class SNpcMotionActor : public INpcMotionOwner {
public:
    explicit SNpcMotionActor(int32_t index = -1) : m_Index(index) {}
    int32_t GetIndex() const { return m_Index; }

    bool IsValid() const override;
    const SMotionData* GetActData(int act) const override;
    int GetCurActGroup() const override;
    int GetDoing() const override;
    int GetPosType() const override;
    int32_t GetBodyScale() const override;
    SLogicVectorBase GetPos() const override;
    uint32_t GetDir() const override;
    uint32_t GetId() const override;
    bool GetMap(int32_t& type, IMotionGeometry*& geometry) const override;
    bool MotionMoveNeedNormal() const override;
    void MoveTo(const SLogicVectorBase& pos) override;
    void OnActHitPreTrigger(int hit) override;
    void OnActHitTrigger(int hit) override;
    void OnSkillDoneTrigger() override;
    void OnEnvSpeedZChgDir(int up) override;
    void OnActBarrier(uint32_t type, uint32_t landed, const SLogicVectorBase& move, uint32_t extra,
                      const SLogicVectorBase& normal) override;
    void OnActRunIntoBarrier() override;
    void SetEnvCheck() override;
    void Broadcast(const void* msg, uint32_t len) override;
    bool GetMapPos(IMotionGeometry*& geometry, SLogicVectorBase& pos) const override;
    void OnPushesChged() override;
    void OnActChged() override;
    void GetStepInfo(int act, SStepInfo& out) const override;

private:
    // The actor's map with the geometry aimed at it, its barrier and its move filter; null (and
    // no geometry) without one.
    SMap* AimAtMap(SNpc* npc, IMotionGeometry*& geometry) const;

    int32_t m_Index;
    mutable SMapMotionGeometry m_Geometry;  // aimed at the actor's map by GetMap
};

// One environment motion: velocity and acceleration in 1/1024 units per frame (and frame
// squared), optionally limited to a remaining distance in world units.
struct SMotionEnv {
    SLogicVectorBase vel;
    SLogicVectorBase acc;
    int32_t limited = 0;
    int32_t remaining = 0;
    bool Idle() const { return (vel.x | vel.y | vel.z | acc.x | acc.y | acc.z) == 0; }
};

constexpr int kMotionEnvSlots = 4;
constexpr uint32_t kMotionAppendMsgLen = 20;
constexpr uint8_t kMotionAppendMsg = 'L';

class SNpcMotionCtrl {
public:
    // Binds to the actor of that pool index, or to an owner of the caller's, and resets.
    void Init(int owner);
    void Init(INpcMotionOwner* owner);
    void Unit();

    void PlayAct(int act, float speed, unsigned int, unsigned int, unsigned int motionOff);
    void StopAct();
    void ChkActGroupChg();
    // Plays ms milliseconds (times the speed factor), 50 per frame, carrying the rest.
    void Active(int ms);
    void ChgSpeed(float speed) { m_Speed = speed; }
    void ForceMoveType(int type) { m_MoveType = type; }
    void ForceEnvCtrl(unsigned int on) { m_EnvCtrl = on; }
    void ResetBaseMove(const SLogicVectorBase& target) { m_BaseTarget = target; }

    // ---- frames and loops
    void ChgFrame(int frame);
    void SeekToFrame(int, int frame);
    void SeekToLoop(int flags, unsigned int);
    int SeekToEnd(int flags, unsigned int, int mode, unsigned int);
    void BreakCurLoop();
    int GetCurActTotalFrame() const;
    int IsActDone() const;
    int IsActFree() const;
    bool IsCurActLoopMove() const;
    bool HasSkyCond() const;
    int GetCondFrameByIdx(int i) const;
    int GetCondFromFrameByIdx(int i) const;
    int IsActCanMix(int act) const;

    // ---- hits
    const SMotionSkillDmgKeyFrame* GetActHitData(int i) const;
    int IsDmging() const;
    int GetBarriableFrame() const { return Data() != nullptr ? 4 : 0; }

    // ---- environment (raw: in 1/1024 units, else world units)
    void ChgEnv(int slot, const SLogicVectorBase& vel, const SLogicVectorBase& acc, int limited,
                int remaining, unsigned int raw);
    void ModEnv(int slot, const SLogicVectorBase& vel, const SLogicVectorBase& acc, unsigned int raw);
    void ChgLandEnv(const SLogicVectorBase& vel, const SLogicVectorBase& acc, int remaining,
                    unsigned int raw);
    void ChgSkyEnv(const SLogicVectorBase& vel, const SLogicVectorBase& acc, unsigned int raw) {
        ChgEnv(0, vel, acc, 0, 0, raw);
    }
    void ModLandEnv(const SLogicVectorBase& vel, const SLogicVectorBase& acc, unsigned int raw) {
        ModEnv(0, vel, acc, raw);
    }
    void GetEnv(int slot, SLogicVectorBase& vel, SLogicVectorBase& acc, unsigned int raw) const;
    void GetSkyEnv(SLogicVectorBase& vel, SLogicVectorBase& acc) const { GetEnv(0, vel, acc, 0); }
    int IsEnvStoped(int slot) const;
    // The distance a limited slot may still move, 0 for a bad slot.
    int GetEnvRemaining(int slot) const {
        return slot >= 0 && slot < kMotionEnvSlots ? m_Env[slot].remaining : 0;
    }
    // A push in slot 2 or 3, whichever is idle (none: nothing), told to the clients around.
    void Append(const SLogicVectorBase& vel, const SLogicVectorBase& acc, int remaining, unsigned int raw);
    bool IsNoAppend() const { return (m_EnvMoving & 0xC) == 0; }
    // The 'L' message of a push.
    static void PackAppend(uint8_t* buf, uint32_t actorId, int slot, const SLogicVectorBase& vel,
                           const SLogicVectorBase& acc, int remaining);

    // ---- movement and prediction
    uint32_t ApplyMove(SLogicVectorBase& move);
    void BarrierMove(int type, SLogicVectorBase& move);
    void OnActBarrier(int type, unsigned int landed, const SLogicVectorBase& move, unsigned int extra,
                      const SLogicVectorBase& normal);
    void LocalToWorld(SLogicVectorBase& v) const;
    void GetCurActSpeed(SLogicVectorBase& out) const;
    void CalcAct(int frame, int& loopIndex, int& transIndex, SLogicVectorBase& speed,
                 SLogicVectorBase& out) const;
    void CalcEnv(int ms, SLogicVectorBase& out) const;
    // Where the body will be after ms of play; a move type other than land or sky answers the
    // position plus the offset.
    void GetHuntingPos(int ms, SLogicVectorBase& out) const;
    bool EfJump() const;
    void PreTriggerAct(int frame);
    void TriggerAct(int frame, SLogicVectorBase& out);
    int CondAct(int frame, int state);
    int CondTrigger(const SMotionData* data, int frame, int keyIndex, int state);
    void ActiveEnv(int ms, SLogicVectorBase& out);

    // ---- state
    int GetAct() const { return m_Act; }
    int GetCurFrame() const { return m_Frame; }
    int GetCarriedTime() const { return m_Carried; }
    int GetPreTriggerFrame() const { return m_PreFrame; }
    int GetLoopKeyIndex() const { return m_LoopIdx; }
    int GetMoveType() const { return m_MoveType; }
    unsigned int GetEnvCtrl() const { return m_EnvCtrl; }
    float GetSpeed() const { return m_Speed; }

private:
    INpcMotionOwner* Owner() const;
    bool OwnerValid() const {
        if (m_StepOn) return m_StepInfo.valid;
        const INpcMotionOwner* o = Owner();
        return o != nullptr && o->IsValid();
    }
    // The playing act's record, fetched by index on each use; null without one.
    const SMotionData* Data() const;
    // The loop key the act is in, of record d; null for none.
    const SMotionCtrlKeyFrame* LoopKey(const SMotionData* d) const;
    int32_t Scaled(int32_t v) const;
    void BeginStep() const;
    void EndStep() const { m_StepOn = false; }
    // Refreshes the bits of slot s in m_EnvLive and m_EnvMoving after a write.
    void NoteEnv(int s) {
        const uint8_t bit = uint8_t(1u << s);
        const SMotionEnv& e = m_Env[s];
        m_EnvLive = uint8_t(e.Idle() ? m_EnvLive & ~bit : m_EnvLive | bit);
        m_EnvMoving = uint8_t((e.vel.x | e.vel.y | e.vel.z) == 0 ? m_EnvMoving & ~bit : m_EnvMoving | bit);
    }
    // The act's own motion of one frame (the translation steps of TriggerAct) on the given state.
    void OwnMotion(const SMotionData* d, int frame, int& loopIndex, int& transIndex, SLogicVectorBase& speed,
                   SLogicVectorBase& out) const;
    // One slot's displacement over ms (1/1024 units), its velocity change and the distance it
    // has left after the move.
    static void EnvStep(const SMotionEnv& env, int ms, bool minFall, SLogicVectorBase& dv,
                        SLogicVectorBase& disp, int32_t& remaining);

    // What a moving step reads comes first and fills two cache lines: the act and its clock,
    // the move type, the base target, the residue of the environment's move, the owner, the
    // step's look at it and the masks of the environment slots. The slots follow on two lines
    // of their own, of which a step reads only the live ones (a run: slot 0 on the first);
    // the act's own state, read only while an act plays, comes last.
    int32_t m_Act = -1;
    float m_Speed = 1.0f;
    int32_t m_Frame = 0;
    int32_t m_Carried = 0;  // ms not yet turned into a frame
    int32_t m_MoveType = motion_method_land;
    uint32_t m_EnvCtrl = 1;  // environment motions apply until an act or a call says otherwise
    SLogicVectorBase m_BaseTarget{-1, -1, -1};
    SLogicVectorBase m_Residual;
    INpcMotionOwner* m_Other = nullptr;  // an owner of the caller's, else null
    // What one step of Active reads of its owner many times, taken once at the step's start;
    // playing or stopping an act (also from an event the step raises) drops it.
    mutable INpcMotionOwner::SStepInfo m_StepInfo;
    mutable bool m_StepOn = false;
    // Bit s set while environment slot s is not idle (m_EnvLive) and while it has a velocity
    // (m_EnvMoving): a step passes idle slots by, and the push check reads no slot.
    uint8_t m_EnvLive = 0;
    uint8_t m_EnvMoving = 0;
    SNpcMotionActor m_Actor;  // the pool's actor, when bound by index
    SMotionEnv m_Env[kMotionEnvSlots];
    int32_t m_PreFrame = 0;
    int32_t m_TransIdx = -1;
    SLogicVectorBase m_ActSpeed;  // local, per frame
    int32_t m_LoopIdx = -1;
    int32_t m_ActGroup = -1;
    uint32_t m_Apex = 0;  // bit 0 the rising apex was told, bit 1 the fall
    uint32_t m_MotionOff = 1;
};
