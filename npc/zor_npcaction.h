// SNpcAction: the action state machine of one actor, held by value in SNpc and bound to its
// actor by pool index. It keeps the actor's doing (stand, run, cast, hurt, death, revive,
// special, caught, jump, stand-up, dodge, fly, big turn) with its four parameters and the
// rules of what may replace what. Other code calls a Force operation, which writes a request
// and runs the matching Do operation at once; time reaches the machine through Active, which
// cuts it into 50 ms steps and in each step runs a deferred request, the motion controller
// and the doing's own step. Every change of the doing goes through ChgDoing; the end of a
// doing is noticed at the end of a step (ChkDoingChg). The machine owns the actor's motion
// controller; the actor, its map and the actors it touches are reached by pool index and
// checked before use. Runs, walks, jumps and dodges live in zor_npcactionmove.cpp; casts,
// hurts, deaths, revives, catches and specials in zor_npcactionfight.cpp.
// Used on the thread of the world core that owns the actor only.
#pragma once

#include <cstdint>
#include <span>

#include "npc/zor_npcclientaction.h"
#include "npc/zor_npcmotionctrl.h"
#include "runtime/zor_logicvector.h"

class SDamageHelper;
class SNpc;
class SSkill;

enum SNpcActionType : int32_t {
    npc_doing_none = 0,
    npc_doing_stand = 1,
    npc_doing_run = 2,
    npc_doing_cast = 3,
    npc_doing_hurt = 4,
    npc_doing_death = 5,
    npc_doing_revive = 6,
    npc_doing_special = 7,
    npc_doing_caught = 9,
    npc_doing_jump = 11,
    npc_doing_standup = 12,
    npc_doing_dodge = 13,
    npc_doing_fly = 14,
    npc_doing_bigturn = 15
};

// Run types: 0 run, 1 walk; 2 answers "not running".
enum SNpcActRunType : int32_t { npc_run_run = 0, npc_run_walk = 1, npc_run_none = 2 };
// Dodge and run directions: 0 forward, 1 back, 2 and 3 the sides, 4 work it out.
enum SNpcActDirection : int32_t { npc_dir_forward = 0, npc_dir_back = 1, npc_dir_auto = 4 };
// 0 normal dodge, 1 land dodge (chainable), 2 forced dodge.
enum SNpcDodgeDistType : int32_t { npc_dodge_normal = 0, npc_dodge_land = 1, npc_dodge_force = 2 };

// Catch state bits of a catcher's action.
constexpr uint32_t kNpcCatchFailed = 0x1;
constexpr uint32_t kNpcCatching = 0x2;
// Flags of a cast: its act's done frame passed; it was cancelled.
constexpr uint32_t kSkillDone = 0x4;
constexpr uint32_t kSkillCancelled = 0x8;

class SNpcAction {
public:
    // A doing or a request: its kind and four parameters.
    struct SDoing {
        int32_t kind = npc_doing_none;
        int32_t p[4] = {0, 0, 0, 0};
    };
    // A move on land (the run's state; casts and specials may carry one).
    struct SLandMoveState {
        int32_t runType = 0;
        int32_t stepDist = 0;  // 0: asked of the actor on each step
        int32_t dir = 0;
        int32_t destX = 0;
        int32_t destY = 0;
        int32_t moveFlags = 0;  // handed on to the run message
        int32_t steps = 0;
        int32_t blocked = 0;
        uint8_t pending = 0;  // the run message is still to be sent
        uint8_t backwards = 0xFF;
        uint32_t lastSyncMs = 0;
    };
    // A move through the air (the jump's state).
    struct SSkyMoveState {
        int32_t level = 0;
        int32_t landed = 0;
        int32_t done = 0;
        int32_t changes = 0;
        int32_t mayChain = 0;
    };
    // The state of a cast: its target, the move it carries, its speed, flags and step count,
    // the turn it is steered through and the direction messages it sends.
    struct SSkillState {
        uint32_t targetId = 0;
        int32_t merged = 0;  // 0 none, 1 a land move (land), 2 a sky move (sky)
        float speed = 1.0f;
        uint32_t flags = 0;  // kSkillDone, kSkillCancelled
        uint32_t steps = 0;  // 50 ms steps since the cast started, at most 65535
        int32_t repeat = 0;  // casts of the same skill in a row before this one
        uint32_t lastTurnTick = 0;
        uint8_t dirChanged = 0;
        uint8_t turnCounter = 0;
        uint8_t turnSent = 0;  // a direction message went out during this cast
        uint8_t attacking = 0;
        uint32_t castSkill = 0;
        uint32_t autoInsert = 0;
        uint32_t alongRun = 0;  // facing and run direction differ by less than half a turn
        int32_t cmdYaw = -1;    // a steered turn still to serve, -1 none
        int32_t cmdPitch = -1;
    };
    // The state of a hurt: frames still to play, landing and lying, the last barrier contact
    // and its bounces, and what the hit that caused it was.
    struct SHurtState {
        int32_t framesLeft = 0;
        int32_t landedSteps = 0;
        int32_t lyingSteps = 0;
        int32_t landed = 0;  // a knock-away touched down; a normal hurt began while landing
        SLogicVectorBase contactVel{0, 0, 0};
        SLogicVectorBase contactPos{0, 0, 0};
        SLogicVectorBase contactNormal{0, 0, 0};
        int32_t bouncePending = 0;
        int32_t bounceCount = 0;
        int32_t slowed = 0;
        int32_t dizzy = 0;
        uint32_t attackerId = 0;
        int32_t hitIndex = -1;
        uint16_t skillId = 0;
    };
    struct SDeathState {
        int32_t waitSteps = 0;
        int32_t timeoutSteps = 0;
        int32_t lying = 0;
        uint32_t deathMs = 0;
    };
    struct SCaughtState {
        uint32_t catcherId = 0;
        int32_t stepsLeft = -1;  // -1 unlimited
        int32_t invalidCount = 0;
        int32_t releaseCountdown = -1;  // -1 still held
    };
    // The state of the current doing, cleared when most doings begin.
    struct SDoingState {
        int32_t counter = 0;       // stand steps; fly steps; revive wait steps
        int32_t far = 0;           // a fly of more than 400 units tells its progress
        SLandMoveState land;       // a run's move; a cast's or special's merged land move
        SSkyMoveState sky;         // a jump's flight; a cast's merged sky move
        int32_t invulnerable = 0;  // a dodge holds no-damage and no-control
        int32_t dodgeLevel = 0;
        int32_t mayAct = 0;       // set by a dodge act's done frame
        int32_t hasLandMove = 0;  // a special action carries a land move
        SSkillState skill;
        SHurtState hurt;
        SDeathState death;
        SCaughtState caught;
    };

    SNpcAction();
    // Binds to the actor of that pool index and resets every doing to none.
    void Init(int32_t ownerIndex);
    void Unit() {
        ReleaseDamage();
        m_Motion.Unit();
    }

    // ---- time
    // Advances ms milliseconds in 50 ms steps, scaled by the actor's action speed percent.
    void Active(int32_t ms);
    // Writes a deferred request: kinds 2 (run), 7 (special) and 15 (big turn) run on the next step.
    void CmdDoAction(SNpcActionType kind, int32_t a, int32_t b, int32_t c, int32_t d);
    void Pause(uint32_t steps) { m_PauseSteps = int32_t(steps); }
    void StopPause() { m_PauseSteps = 0; }
    // Ends a doing bound to the position (unless dead, reviving or carried) and locks runs.
    void StopPosRelativeAct(int32_t steps);

    // ---- doings of this file
    void ForceStand();
    void DoStand();
    void DoStandup();
    int32_t ForceBigTurn(int32_t dir, int32_t side, int32_t speedPercent);
    int32_t ForceFly(int32_t x, int32_t y, int32_t z, int32_t speed);
    bool CanActBigTurn() const { return m_Free != 0; }
    bool CanActFly() const { return m_Free != 0; }
    // The body's position changed from outside: fall when high above ground, else stand on it.
    void PosReact();
    // The body starts falling under gravity from where it is.
    void ForceActionFall();
    void RefreshLandPos();

    // ---- motion events
    void OnActBarrier(int32_t, uint32_t landed, const SLogicVectorBase& vel, uint32_t motionChanged,
                      const SLogicVectorBase& normal);
    void OnActGroupChged();
    void OnChgRes();
    // The act's hit frames: a cast computes its hit before the frame and applies it on it.
    void OnActPreTrigger(int32_t frame);
    void OnActHitTrigger(int32_t frame);
    // The playing act reached its done frame: a cast is done, a dodge may act again.
    void OnSkillDoneTrigger();
    // A loop of the playing act stood still, or something flagged the ground: check it.
    void SetEnvCheck() { m_EnvCheckFlag = 1; }
    bool IsEnvCheck() const { return m_EnvCheckFlag != 0; }
    void SyncMotion(int32_t frame, const SLogicVectorBase& vel, const SLogicVectorBase& accel, int32_t flags);

    // ---- queries
    SNpcActionType GetDoing() const { return SNpcActionType(m_Cur.kind); }
    SNpcActionType GetCurDoing(int32_t& p1, int32_t& p2, int32_t& p3, int32_t& p4) const;
    SNpcActionType GetBroadcastDoing(int32_t& p1, int32_t& p2, int32_t& p3, int32_t& p4) const;
    SNpcClientAction GetCurCAct() const;
    int32_t GetCurCActFrame() const { return m_Motion.GetAct() >= 0 ? m_Motion.GetCurFrame() : -1; }
    int32_t GetStandFrames() const { return m_Cur.kind == npc_doing_stand ? m_State.counter : 0; }
    bool IsCurActLoopMoving() const { return m_Motion.IsCurActLoopMove(); }
    // Landing picks, a forced run target and passive autocasts have no part in an actor's
    // action: each does nothing and answers 0.
    int32_t MergeLandPick() { return 0; }
    int32_t RunChkMergePick() { return 0; }
    int32_t EndPick() { return 0; }
    int32_t PickExcMove() { return 0; }
    int32_t ForceRunDest() { return 0; }
    int32_t ChkPassiveAutocast() { return 0; }
    uint32_t IsFree() const { return m_Free; }
    int32_t GetStride() const { return m_Stride; }
    int32_t GetCarry() const { return m_Carry; }
    int32_t GetPauseSteps() const { return m_PauseSteps; }
    int32_t GetPosLockSteps() const { return m_PosLockSteps; }
    const SLogicVectorBase& GetLandPos() const { return m_LandPos; }
    SNpcMotionCtrl& GetMotionCtrl() { return m_Motion; }
    const SNpcMotionCtrl& GetMotionCtrl() const { return m_Motion; }
    // Doings the actor cannot leave by its own request: all but stand and run.
    bool IsActionBusy() const { return m_Cur.kind != npc_doing_stand && m_Cur.kind != npc_doing_run; }
    // The actor may turn unless it is dead or reviving.
    bool IsActionCanTurn() const { return m_Cur.kind != npc_doing_death && m_Cur.kind != npc_doing_revive; }
    // Asks for a correction of the client's position (the actor's own moves set it too).
    void SetPosCorrect() { m_PosCorrect = 1; }
    bool IsPosCorrect() const { return m_PosCorrect != 0; }
    // The motion controller wrote a push.
    void ForgetPushesIdle() { m_PushesIdle = 0; }

    // ---- runs and walks (zor_npcactionmove.cpp)
    int32_t ForceRun(int32_t x, int32_t y, int32_t runType, uint32_t flags);
    int32_t DoRun();
    bool CanActRun() const;
    bool IsRunning() const { return m_Cur.kind == npc_doing_run; }
    int32_t GetRunType() const { return IsRunning() ? m_State.land.runType : npc_run_none; }
    int32_t GetRunDir() const { return IsRunning() ? m_State.land.dir : -1; }
    SLogicVectorBase GetRunCmdDest() const;
    void GetRunSyncDlyState(uint32_t& pending, int32_t& x, int32_t& y) const;
    // Pulls a running body toward a client's reported position: at most three run steps,
    // along the map geometry.
    void ChkClientRunPos(const SLogicVectorBase& clientPos);
    // One geometry step from from toward to of at most dist; 1 when the body would move.
    int32_t PathTo(const SLogicVectorBase& from, const SLogicVectorBase& to, int32_t dist,
                   SLogicVectorBase& out, int32_t& dir) const;
    // Where the body will be after some steps; the direction of that way.
    int32_t GetHuntingPos(int32_t steps, SLogicVectorBase& out) const;
    // The run type used and the side index (0..3) of a run in dir; quadruple its acts.
    int32_t GetRunAct(int32_t runType, int32_t dir, int32_t& side) const;
    // The run-stop act after a run in dir (256 none); missing marks a side act replaced.
    int32_t GetRunToStandAct(int32_t dir, int32_t& side, int32_t& missing) const;

    // ---- jumps and dodges (zor_npcactionmove.cpp)
    int32_t ForceJump(int32_t vx, int32_t vy, int32_t vz, int32_t level, uint32_t flags, uint32_t = 0);
    int32_t DoJump();
    void TriggerJump(const SLogicVectorBase& to);
    void ChgJump(int32_t vx, int32_t vy);
    bool CanActJump() const;
    bool CanChgJumpDir() const;
    bool IsActJumping() const { return m_Cur.kind == npc_doing_jump; }
    int32_t GetCurJumpLv() const { return IsActJumping() ? m_State.sky.level : 0; }
    bool IsJumpDir(int32_t dir) const;
    int32_t GetJumpDir() const;
    int32_t GetJumpSpeedXY() const;
    int32_t GetJumpX() const { return IsActJumping() ? m_Cur.p[0] : 0; }
    int32_t GetJumpY() const { return IsActJumping() ? m_Cur.p[1] : 0; }
    int32_t GetJumpZ() const { return IsActJumping() ? m_Cur.p[2] : 0; }
    int32_t ForceDodge(int32_t dir, int32_t distType);
    int32_t DoDodge();
    bool CanActDodge(int32_t distType) const;
    int32_t GetDodgeLv() const;
    int32_t GetDodgeKind() const { return m_Cur.kind == npc_doing_dodge ? m_Cur.p[1] : -1; }

    // ---- casts (zor_npcactionskill.cpp)
    // Casts skill at (p2, p3, p4): p2 >= 0 a point, -1 the actor of index p3 (p4 yaw << 16 |
    // pitch), -2 the direction p3 with pitch p4. 0 when the cast started (or was cast at once),
    // else the refusal code; nothing is paid for a refused cast. showSelf also shows the cast
    // to the caster's own client.
    int32_t ForceCastSkill(uint32_t skill, int32_t p2, int32_t p3, int32_t p4, uint32_t showSelf);
    int32_t DoSkill(uint32_t showSelf);
    int32_t SvrDoSkill(uint32_t skill, int32_t p2, int32_t p3, int32_t p4, uint32_t showSelf);
    // Whether a cast of the skill may start from the current doing: 0, or the code of the
    // condition it misses (1, 17..21).
    int32_t ChkCanActSkill(uint32_t skill) const;
    bool IsCurSkillCanInsect(uint32_t next) const;
    // Continues the running cast with another skill of the list at the same target.
    void ContiCast(uint32_t skill);
    // 1 when the running cast was cancelled for the reason (1 run, 2 hurt, 64 jump, other bits
    // by the skill's interrupt mode).
    int32_t ChkSkillActionInterrupt(int32_t reason);
    void CancelCurSkill(uint32_t byHurt);
    bool CanCancelSkill() const;
    // Ends the running cast, telling cast result 1, when the skill lets itself be cancelled.
    void ChkCancelCurSkill();
    uint32_t GetCurCastingSkill() const { return m_Cur.kind == npc_doing_cast ? uint32_t(m_Cur.p[0]) : 0; }
    uint32_t GetCurCastingTime() const { return m_Cur.kind == npc_doing_cast ? m_State.skill.steps : 0; }
    // The pool index of the running cast's target actor, -1 for other casts and doings.
    int32_t GetCurSkillTarget() const;
    bool IsCurSkillDone() const {
        return m_Cur.kind == npc_doing_cast && (m_State.skill.flags & kSkillDone) != 0;
    }
    bool IsContiCasting() const;
    bool IsSwitchCasting() const { return IsContiCasting(); }
    int32_t GetCurSkillRepeat() const { return m_Cur.kind == npc_doing_cast ? m_State.skill.repeat : 0; }
    int32_t GetSkillMerged() const { return m_Cur.kind == npc_doing_cast ? m_State.skill.merged : 0; }
    // The mini-stun resist of the running cast's phase, -1 for none.
    int32_t GetActMinistunResist() const;
    int32_t GetSkillActPitch() const;
    // The pitch the actor's current action faces: the cast's pitch (its extra direction).
    int32_t GetActionPitch() const { return GetSkillActPitch(); }
    void CalcCurAttackPos(const SSkill* skill, SLogicVectorBase& out) const;
    // The first attack of a cast, counted once.
    void OnAtking();
    // Steering of the running cast: a direction cast takes yaw and pitch as its p3 and p4, an
    // actor-target cast packs them into p4 (yaw high), a point cast keeps its point; a pursuit
    // other than -1 replaces the pursuit direction. The pitch counts only for skills whose pitch
    // affects the cast (or without a template row).
    void UpdateCastDir(int32_t yaw, int32_t pitch, int32_t pursuit);
    // 1 when the skill turns under a step limit: the command is stored and served step by step.
    int32_t ChkCammandUpdateCastDir(int32_t yaw, int32_t pitch, int32_t pursuit);
    void ResetCastPersuitDir(int32_t dir) {
        if (m_Cur.kind == npc_doing_cast && IsActionCanTurn(0)) m_PursuitDir = dir;
    }
    int32_t GetCastPersuitDir() const { return m_PursuitDir; }
    // Whether the doing lets the body turn for the reason (2: always).
    bool IsActionCanTurn(int32_t reason) const;
    // The user's change of the running cast's area, sent and applied on the next step.
    struct SEnvChange {
        SLogicVectorBase velocity{0, 0, 0};
        SLogicVectorBase accel{0, 0, 0};
        int32_t limit = -1;
        uint32_t count = 0;
        uint32_t lastMs = 0;
        bool pending = false;
    };
    bool CanUserChgEnv() const;
    void ChkChgSkillEnv(const SLogicVectorBase& velocity, const SLogicVectorBase& accel, int32_t limit);
    const SEnvChange& GetEnvChange() const { return m_Env; }
    // Catching by the caster.
    void OnActCatchSucess(int32_t index);
    void OnActCatchFailed();
    // The actor this cast holds caught while it is valid and held by this body, else -1.
    int32_t GetCatched() const;
    uint32_t GetCaughtId() const { return m_CaughtId; }
    uint32_t GetCatchState() const { return m_CatchState; }
    void ChgCatchState(uint32_t bits, bool on) {
        m_CatchState = on ? m_CatchState | bits : m_CatchState & ~bits;
    }
    void ClearCaught() {
        m_Caught = -1;
        m_CaughtId = 0;
    }

    // ---- specials (zor_npcactionreact.cpp)
    bool CanActSpecial(int32_t act) const { return HasAct(act) && m_Free != 0; }
    void ForceSpecial(int32_t act, int32_t mode, uint32_t broadcast, int32_t loops, int32_t dir,
                      int32_t flags, uint32_t free, int32_t speedPercent, uint32_t mayTurn,
                      uint32_t showSelf);
    void DoSpecialAction(uint32_t broadcast, uint32_t showSelf);
    void EndSpecial();
    void BreakSpecalActLoop();
    bool IsSpecialLooping() const;
    int32_t GetSpecialId() const { return m_Cur.kind == npc_doing_special ? m_Cur.p[0] : -1; }
    void OnFightStateChged();
    bool NeedMixAction(int32_t act) const;
    SNpcClientAction GetFunnyAct(SNpcClientAction current) const;
    static uint32_t PackSpecial(std::span<uint8_t> buf, uint32_t id, const SDoing& d, int32_t dir,
                                const SLogicVectorBase& pos);

    // ---- hurts, deaths, revives and catches (zor_npcactionreact.cpp)
    // p1 = a1, p2 = a2, p3 = a7 (low 16 bits) | a3 << 16, p4 = a5 | a6 << 8 | a4 << 16 |
    // hurt << 24 | ministun << 28; a8 the attacker's id, a9 the hit index, a10 the skill id.
    int32_t ForceHurt(int32_t ministun, int32_t hurt, int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                      int32_t a5, int32_t a6, int32_t a7, uint32_t a8, int32_t a9, uint32_t a10);
    int32_t DoHurt();
    void CancelHurtDizz();
    void OnActEnvChgDir(uint32_t up);
    static void CalcHurtawayDir(int32_t dir, const SLogicVectorBase& from, const SLogicVectorBase& to,
                                int32_t& out, int32_t mode, uint32_t near);
    void GetHurtNormalAct(int32_t ministun, uint32_t fight, SNpcClientAction* act,
                          SNpcClientAction* dizzyAct) const;
    bool IsHurtDizzy() const { return m_Cur.kind == npc_doing_hurt && m_State.hurt.dizzy != 0; }
    int32_t GetHurtType() const { return m_Cur.kind == npc_doing_hurt ? (m_Cur.p[3] >> 24 & 15) : -1; }
    bool IsHurtType(int32_t type) const { return GetHurtType() == type; }
    bool IsHurtNormal() const { return IsHurtType(1); }
    bool IsCmdHurtaway() const { return IsHurtType(2); }
    bool IsHurtawaySkying() const { return IsCmdHurtaway() && m_State.hurt.landed == 0; }
    bool IsHurtSlowed() const { return IsCmdHurtaway() && m_State.hurt.slowed != 0; }
    // Lying after a knock-away: landed with frames still to lie.
    bool IsLanding() const { return IsCmdHurtaway() && m_State.hurt.landed != 0; }
    int32_t GetLandLeftFrame() const { return IsLanding() ? m_State.hurt.framesLeft : 0; }
    int32_t GetLandedFrame() const { return IsLanding() ? m_State.hurt.landedSteps : 0; }
    int32_t GetHurtBounces() const { return m_Cur.kind == npc_doing_hurt ? m_State.hurt.bounceCount : 0; }
    bool IsMinistunCtrling(int32_t type) const {
        return m_Cur.kind == npc_doing_hurt && (uint32_t(m_Cur.p[3]) >> 28) == uint32_t(type);
    }
    // The death doing: fall or collapse, lie, fade, then wait for a revive.
    void ForceDead(int32_t vx, int32_t vy, int32_t vz, int32_t g, int32_t kind);
    int32_t DoDeath();
    void RefreshDeathPos();
    uint32_t GetDeadTime() const;
    int32_t GetDeathStage() const {
        return m_Cur.kind == npc_doing_death ? int32_t(uint32_t(m_Cur.p[3]) >> 28) : -1;
    }
    bool IsWaitingRevive() const { return GetDeathStage() == 3; }
    static uint32_t PackDeath(std::span<uint8_t> buf, uint32_t id, uint32_t killerId,
                              const SLogicVectorBase& pos, const SDoing& d, uint32_t facing,
                              uint32_t killerChanged);
    void ForceRevive() { DoRevive(); }
    void DoRevive();
    void SetReviveWaitTime(int32_t steps) {
        if (m_Cur.kind == npc_doing_revive) m_State.counter = steps;
    }
    void EndRevive();
    // Being held by another actor's catch (p3 = 1: as a passenger of its mount).
    int32_t ForceCatched(int32_t catcher, int32_t p2, int32_t p3);
    int32_t DoCatched();
    void CancelCatched(uint32_t moveAway);
    int32_t GetCatcher() const;
    bool IsBeingCatched() const {
        return m_Cur.kind == npc_doing_caught && m_State.caught.releaseCountdown == -1;
    }

    // The messages of this machine, packed into buf (at least 40 bytes); their length.
    static uint32_t PackBigTurn(std::span<uint8_t> buf, uint32_t id, int32_t dir, int32_t side, int32_t speed,
                                const SLogicVectorBase& pos);
    static uint32_t PackFlyStart(std::span<uint8_t> buf, uint32_t id, const SLogicVectorBase& from,
                                 const SLogicVectorBase& to, int32_t speed);
    static uint32_t PackFlyStep(std::span<uint8_t> buf, uint32_t id, int32_t kind, int32_t steps);
    static uint32_t PackJumpDir(std::span<uint8_t> buf, uint32_t id, uint32_t facing,
                                const SLogicVectorBase& pos, const SLogicVectorBase& vel, int32_t frame);
    static uint32_t PackDodge(std::span<uint8_t> buf, uint32_t id, uint32_t facing, int32_t dir,
                              int32_t distType, const SLogicVectorBase& pos, int32_t chained);
    uint32_t PackMotion(std::span<uint8_t> buf) const;

private:
    SNpc* Owner() const;
    bool HasAct(int32_t act) const;
    bool PushesIdle() {
        if (m_PushesIdle == 0) m_PushesIdle = m_Motion.IsNoAppend() ? 1 : 0;
        return m_PushesIdle != 0;
    }
    // Stores the request, runs do and clears the request: the form of every Force operation.
    template <class Do>
    int32_t Force(int32_t kind, int32_t a, int32_t b, int32_t c, int32_t d, Do doIt) {
        m_Req = SDoing{kind, {a, b, c, d}};
        const int32_t r = doIt();
        m_Req.kind = npc_doing_none;
        return r;
    }
    void ChgDoing(int32_t doing, uint32_t free, int32_t p1, int32_t p2, int32_t p3, int32_t p4);
    // Leaves the current doing for doing; p4 is the new doing's fourth value (a hurt's type).
    void OnDoingChg(int32_t doing, int32_t p4);
    void ChkDoingChg();
    void ProcAction();
    // One 50 ms step of the motion controller.
    void ProcMotion();
    void ProcStatus();
    void OnStand();
    void OnStandup();
    void ChkEnv();
    int32_t DoBigTurn();
    int32_t DoFly();
    void OnBigTurn();
    void OnFly();
    void EndFly(int32_t move);
    void Broadcast(const uint8_t* msg, uint32_t len, int32_t visibility) const;
    // Moves toward target at most speed units with the geometry's check; false when refused,
    // with reached the point the move got to.
    bool MoveChkCollide(const SLogicVectorBase& target, int32_t speed, SLogicVectorBase& reached);

    // zor_npcactionmove.cpp
    int32_t DoLandMove(int32_t x, int32_t y, int32_t stepDist, int32_t actFlag, int32_t runType,
                       SLandMoveState& s, uint8_t pending, int32_t moveFlags);
    int32_t OnLandMove(bool broadcast, SLandMoveState& s, bool syncDir);
    void OnRun();
    void DoSkyMove(int32_t act, int32_t level, const SLogicVectorBase& vel, bool seek);
    bool OnSkyMove();
    void OnJump();
    void OnDodge();

    // zor_npcactionskill.cpp
    int32_t SvrDoCombatSkill(SSkill* skill, uint32_t id, int32_t p2, int32_t p3, int32_t p4,
                             uint32_t showSelf);
    int32_t SvrDoSpecialActSkill(SSkill* skill, int32_t p2, int32_t p3, int32_t p4);
    void SvrDoLifeSkill(SSkill* skill);
    void SvrDoRideSkill(SSkill* skill);
    void SvrTransParam(uint32_t id, int32_t p2, int32_t& p3, int32_t p4) const;
    void ExcChgSkillEnv(const SEnvChange& env);
    bool DoOrdinSkill(SSkill* skill, int32_t p2, int32_t p3, int32_t p4);
    void OnSkill();
    void EndSkill();
    int32_t ChkSkillEventInterrupt(SSkill* skill);
    void SvrChkConti(SSkill* skill);
    void SvrAutoInsectDetect(SSkill* skill);
    void SkillServeTurn(SSkill* skill);
    void SkillServeEnv();
    int32_t MergeLandCast(int32_t kind, const SLogicVectorBase& dest, int32_t runType, uint8_t pending);
    void MergeSkyCast(int32_t kind, const SLogicVectorBase& vel, const SLogicVectorBase& accel,
                      const SSkyMoveState& state);
    // A run while casting or in a special that takes it in: 1, the run absorbed.
    int32_t RunChkMergeCast(int32_t x, int32_t y);
    SSkill* CurSkill() const;
    SDamageHelper* Damage();
    void ReleaseDamage();

    // zor_npcactionreact.cpp
    void OnHurt();
    void OnHurtaway();
    int32_t ChkPopupable(const SLogicVectorBase& vel, int32_t g) const;
    void OnDeath();
    void OnRevive();
    void OnCatched();
    bool ChkCatchInterrupt();
    void OnSpecialAction();
    void SpecialExcMove();
    int32_t MergeLandSpecial(const SLogicVectorBase& dest, int32_t runType, uint8_t pending);
    int32_t RunChkMergeSpecial(int32_t x, int32_t y, int32_t runType);
    // The frames an act counts for a knock-away: its second control key's frame, else its first
    // one's, else its length.
    int32_t HurtawayFrames(int32_t act) const;
    int32_t ActFrames(int32_t act) const;
    // A land move toward dest in the doing's land state, for a cast or special that carries
    // one; 0 (the land motion cleared) when the body is already there.
    int32_t MergeLand(const SLogicVectorBase& dest, int32_t runType, uint8_t pending);
    // A cast or special whose carried move outlasts its act goes on as a run.
    void ContinueAsRun(const SLandMoveState& land);
    // The body's height above the ground below it and that ground point; -1 on a map without
    // navigation or with no ground below.
    int32_t GroundBelow(SLogicVectorBase& ground) const;

    // What every step reads comes first, so that a step touches few cache lines. Held at
    // offset 144 of the actor record, 32 bytes before a line starts: the step counters and
    // flags finish that line; the doings and the stand counter (the doing state's first
    // field) fill the next, the land and sky moves the one after; the motion controller then
    // starts on a line of its own, which a standing body's step does not read while its
    // pushes are known to be idle (m_PushesIdle).
    int32_t m_Owner = -1;
    int32_t m_PauseSteps = 0;
    int32_t m_PosLockSteps = 0;
    int32_t m_Carry = 0;
    int32_t m_Stride = 1;
    uint32_t m_EnvCheckFlag = 0;
    uint32_t m_Ticks = 0;  // steps taken, for the timing of casts' repeated costs
    uint16_t m_PosCorrect = 0;
    // 1 while the controller's pushes are known to be idle, so that a standing body's step
    // passes the controller by without reading it; every step of the controller and every
    // write of a push forgets it.
    uint16_t m_PushesIdle = 0;
    SDoing m_Cur;
    SDoing m_Prev;
    SDoing m_Req;
    SDoingState m_State;
    uint32_t m_Free = 1;
    uint32_t m_EnvCheckMs = 0;
    SNpcMotionCtrl m_Motion;
    uint32_t m_DeathProcessing = 0;
    SLogicVectorBase m_DeathPos{-1, -1, -1};
    SLogicVectorBase m_LandPos{-1, -1, -1};
    int32_t m_Caught = -1;
    uint32_t m_CaughtId = 0;
    uint32_t m_CatchState = 0;
    int32_t m_PursuitDir = -1;
    SEnvChange m_Env;
    SDamageHelper* m_Damage = nullptr;  // lent by the core's helpers while a cast runs
};
