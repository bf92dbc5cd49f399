// SNpcAction: the action state machine of one actor, held by value in SNpc and bound to its
// actor by pool index. It keeps what the actor is doing (SNpcDoing) with the parameters of
// the doing, and runs the death and revive actions: a death calls the actor's death
// processing when it starts and its completion when it ends; a revive tells the players
// around and ends in the actor's revive processing. Both end within the call that starts
// them. A special, a hurt and a dodge hold their doing until the actor is made to stand; a
// jump keeps its vector and level until it lands; a catch keeps the catcher and the caught
// actor by index. Used on the thread of the world core that owns the actor only.
#pragma once

#include <cstdint>

#include "runtime/zor_logicvector.h"

enum SNpcDoing : int32_t {
    npc_doing_none = 0,
    npc_doing_stand = 1,
    npc_doing_run = 2,
    npc_doing_cast = 3,
    npc_doing_hurt = 4,
    npc_doing_death = 5,
    npc_doing_revive = 6,
    npc_doing_special = 7,
    npc_doing_dodge = 13
};

// Catch state bits of a catcher's action.
constexpr uint32_t kNpcCatchFailed = 0x1;
constexpr uint32_t kNpcCatching = 0x2;

class SNpcAction {
public:
    SNpcAction() = default;
    void Init(int32_t actorIndex) { *this = SNpcAction(actorIndex); }
    SNpcDoing GetDoing() const { return m_Doing; }
    // Doings the actor cannot leave by its own request: casting, hurt, special, dodge,
    // death and revive.
    bool IsActionBusy() const { return m_Doing != npc_doing_stand && m_Doing != npc_doing_run; }
    bool IsRunning() const { return m_Doing == npc_doing_run; }
    // The actor may turn unless it is dead or reviving.
    bool IsActionCanTurn() const { return m_Doing != npc_doing_death && m_Doing != npc_doing_revive; }
    // Asks for a correction of the client's position (the actor's own moves set it too).
    void SetPosCorrect() { m_PosCorrect = 1; }
    bool IsPosCorrect() const { return m_PosCorrect != 0; }
    // Time passes by ms milliseconds: a jump lands after its level's share of a second.
    void Active(uint32_t ms);
    // The death action: marks the actor dead, runs its death processing, then its completion.
    // The five arguments choose the death's presentation.
    void ForceDead(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e);
    // The revive action: message 68 to the players around, then the actor's revive processing.
    void ForceRevive();
    bool IsWaitingRevive() const { return false; }
    // The actor stands again (a run or any other doing ends; death keeps).
    void ForceStand();
    // The actor runs towards a point (its motion is not modelled: it keeps the run doing).
    void ForceRun(int32_t /*x*/, int32_t /*y*/, int32_t /*runType*/, int32_t /*flag*/) {
        if (!IsActionBusy()) ChgDoing(npc_doing_run);
    }
    // The actor casts a skill now and holds the cast until it is made to stand: 0 when the cast
    // started, 1 for skill 0 or while another busy doing runs. The targets and chain flag are
    // the cast's own.
    int32_t ForceCastSkill(uint32_t skill, int32_t /*a*/, int32_t /*b*/, int32_t /*c*/, int32_t /*chain*/) {
        if (skill == 0 || IsActionBusy()) return 1;
        ChgDoing(npc_doing_cast);
        m_CastSkill = skill;
        m_PursuitDir = -1;
        m_Env = SEnvChange();
        return 0;
    }
    // The skill being cast; 0 when none.
    uint32_t GetCurCastingSkill() const { return m_Doing == npc_doing_cast ? m_CastSkill : 0; }
    // Whether a cast of the skill may start now: 0 while the actor stands or runs, else 1 (no
    // cast lets another skill insert into it).
    int32_t ChkCanActSkill(uint32_t /*skill*/) const { return IsActionBusy() ? 1 : 0; }
    // The direction the running cast pursues; set only while casting.
    void ResetCastPersuitDir(int32_t dir) {
        if (m_Doing == npc_doing_cast && IsActionCanTurn()) m_PursuitDir = dir;
    }
    int32_t GetCastPersuitDir() const { return m_PursuitDir; }
    // The user's change of the running cast's area: while casting, the velocity, acceleration and
    // limit distance are kept, counted and marked for the cast's motion to apply.
    struct SEnvChange {
        SLogicVectorBase velocity{0, 0, 0};
        SLogicVectorBase accel{0, 0, 0};
        int32_t limit = -1;
        uint32_t count = 0;
        bool pending = false;
    };
    void ChkChgSkillEnv(const SLogicVectorBase& velocity, const SLogicVectorBase& accel, int32_t limit) {
        if (m_Doing != npc_doing_cast) return;
        m_Env.velocity = velocity;
        m_Env.accel = accel;
        m_Env.limit = limit;
        ++m_Env.count;
        m_Env.pending = true;
    }
    const SEnvChange& GetEnvChange() const { return m_Env; }

    // Specials: the act and its parameter; forcing the running special in phase 2 ends it.
    bool CanActSpecial(int32_t act) const { return act >= 0 && m_Doing != npc_doing_death; }
    void ForceSpecial(int32_t act, int32_t phase, int32_t a3, int32_t a4, int32_t a7, int32_t a6, int32_t a5,
                      int32_t speed, int32_t a8, int32_t a10);
    int32_t GetSpecialId() const { return m_Doing == npc_doing_special ? m_SpecialAct : -1; }
    int32_t GetSpecialParam() const { return m_SpecialParam; }

    // Jumps: one level at a time up to level 2 while in the air.
    bool CanActJump() const { return IsAlive() && m_JumpLevel < 3; }
    bool IsActJumping() const { return m_JumpLevel > 0; }
    bool CanChgJumpDir() const { return IsActJumping(); }
    int32_t GetCurJumpLv() const { return m_JumpLevel; }
    void ForceJump(int32_t x, int32_t y, int32_t z, int32_t level, int32_t flags);
    void ChgJump(int32_t x, int32_t y);
    int32_t GetJumpX() const { return m_JumpX; }
    int32_t GetJumpY() const { return m_JumpY; }
    int32_t GetJumpZ() const { return m_JumpZ; }

    // Dodges and hurts.
    bool CanActDodge(int32_t distType) const { return IsAlive() && distType >= 0 && !IsBusyOther(); }
    void DoDodge(int32_t actDir, int32_t distType);
    int32_t GetDodgeKind() const { return m_DodgeKind; }
    void ForceHurt(int32_t ministunType, int32_t hurtType, int32_t dizzy);
    bool IsHurtDizzy() const { return m_Doing == npc_doing_hurt && m_Dizzy != 0; }
    void ClearDizzy() { m_Dizzy = 0; }
    int32_t GetHurtType() const { return m_Doing == npc_doing_hurt ? m_HurtType : -1; }

    // Catch: the victim's catcher, the catcher's caught actor and its state bits.
    void DoCatched(int32_t catcherIndex, int32_t a, int32_t b);
    void CancelCatched(uint32_t how);
    int32_t GetCatcher() const { return m_Catcher; }
    int32_t GetCatched() const { return m_Caught; }
    uint32_t GetCaughtId() const { return m_CaughtId; }
    uint32_t GetCatchState() const { return m_CatchState; }
    void SetCaught(int32_t index, uint32_t id) {
        m_Caught = index;
        m_CaughtId = id;
        m_CatchState |= kNpcCatching;
    }
    void ChgCatchState(uint32_t bits, bool on) {
        m_CatchState = on ? m_CatchState | bits : m_CatchState & ~bits;
    }
    void ClearCaught() {
        m_Caught = -1;
        m_CaughtId = 0;
    }
    void OnFightStateChged() {}
    // The hit and done events of a playing act belong to a skill act, which this machine does
    // not run: they change nothing.
    void OnActHitPreTrigger(int) {}
    void OnActHitTrigger(int) {}
    void OnSkillDoneTrigger() {}
    // A loop of the playing act stood still: the environment is checked on the next step.
    void SetEnvCheck() { m_EnvCheck = 1; }
    bool IsEnvCheck() const { return m_EnvCheck != 0; }

private:
    explicit SNpcAction(int32_t actorIndex) : m_Actor(actorIndex) {}
    // Every change of the doing goes through here: leaving a special ends the prayer of the
    // player whose body this is, since the prayer is held by its special.
    void ChgDoing(SNpcDoing doing);
    bool IsAlive() const { return m_Doing != npc_doing_death; }
    bool IsBusyOther() const { return m_Doing == npc_doing_hurt || m_Doing == npc_doing_revive; }

    int32_t m_Actor = -1;
    SNpcDoing m_Doing = npc_doing_stand;
    uint32_t m_PosCorrect = 0;
    int32_t m_SpecialAct = -1;
    int32_t m_SpecialParam = 0;
    int32_t m_JumpLevel = 0;
    uint32_t m_JumpMs = 0;
    int32_t m_JumpX = 0;
    int32_t m_JumpY = 0;
    int32_t m_JumpZ = 0;
    int32_t m_DodgeKind = -1;
    int32_t m_HurtType = -1;
    int32_t m_Dizzy = 0;
    int32_t m_Catcher = -1;
    int32_t m_Caught = -1;
    uint32_t m_CaughtId = 0;
    uint32_t m_CatchState = 0;
    uint32_t m_CastSkill = 0;
    int32_t m_PursuitDir = -1;
    SEnvChange m_Env;
    uint32_t m_EnvCheck = 0;  // set by the motion controller
};
