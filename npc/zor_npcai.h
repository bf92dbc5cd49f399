// SNpcAI: the server AI of one actor, held by value in its SNpc, which it addresses only by
// pool index. Driven from the actor's 20 Hz and 1 Hz steps, it runs timers, interaction
// events, threat and anger, atom operations, action chains and the ten actions, and plans
// moves on the map's geometry; the decisions are taken by the Lua callbacks of the "NpcAi"
// table, which get the table as self, the AI type and the actor, then the event's values.
// Called on the world core's thread that owns the actor's map only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "actor/zor_compoundvar.h"
#include "actor/zor_npcvalidater.h"
#include "npc/zor_npcaction.h"
#include "npc/zor_npcthreat.h"
#include "npc/zor_pathfinder.h"
#include "runtime/zor_logicvector.h"

// Forward declarations suffice for the pointers used here, and SNpc's header cannot be included:
// SNpc holds an SNpcAI by value, so it needs this class complete first.
class SNpc;
class SPlayer;
class SSkill;

// Configuration bits of SNpcAI (template column "npcta_server_aiflags", SetAICfgs).
constexpr uint32_t kAICfgTeleportFallback = 0x2;
// Tested when an event arrives, not when it is delivered. Events queued before the death stay
// queued, because Active20FPS does not think for a dead actor.
constexpr uint32_t kAICfgNoEventWhenDead = 0x8;
// Read again at each 20 Hz step, so a change takes effect at once: timers go from every 10 steps
// to every 2, thinking from every 20 to every 6.
constexpr uint32_t kAICfgFastRhythm = 0x20;
constexpr uint32_t kAICfgApproachWalk = 0x100000;
// Makes a normal or creature actor turn to its target in the think step while it stands, runs or
// does a special; ProcessNormalNpcAct passes over other actor types.
constexpr uint32_t kAICfgFocusTarget = 0x200000;
constexpr uint32_t kAICfgNoRunToSpawn = 0x400000;
constexpr uint32_t kAICfgNoDamageAnger = 0x800000;
// Suspends the decay without losing its rate: m_AngerDecay keeps its value and applies again once
// the bit is cleared.
constexpr uint32_t kAICfgNoAngerDecay = 0x1000000;
constexpr uint32_t kAICfgKeepRunTypeAtom = 0x2000000;
constexpr uint32_t kAICfgKeepRunTypeAction = 0x4000000;

// The think rate of the fast rhythm in think steps per second, as scripts see it.
constexpr int ZOR_NPC_AI_FPS = 3;

// Init comes first, then the type and the template. After that both steps must be called:
// Active20FPS does the thinking but stops while a revive is held, and TimeTrigger1FPS is what
// retries it. A think step runs in a fixed order: queued events, threat, atom operation, chain,
// statistics, timers, and last the action, which is stopped if an atom operation is running.
class SNpcAI {
public:
    // Action kinds: the index into m_ActionProcess.
    enum SNpcAIActionType : uint32_t {
        npc_ai_act_none = 0,
        npc_ai_act_run = 1,
        npc_ai_act_follow = 2,
        npc_ai_act_followatk = 3,
        npc_ai_act_keepaway = 4,
        npc_ai_act_focustarget = 5,
        npc_ai_act_runforhelp = 6,
        npc_ai_act_castskill = 7,
        npc_ai_act_patrol = 8,
        npc_ai_act_runaroundspawn = 9,
        // Both the size of m_ActionProcess and the bound ProcessAction tests. A new kind goes
        // before it, with its handler at the same position in the table; a null entry makes
        // ProcessAction do nothing for that kind.
        npc_ai_act_num = 10,
    };
    // Atom operation kinds: the index into m_AtomOpProcess.
    enum SNpcAIAtomOpType : uint32_t {
        npc_ai_atom_none = 0,
        npc_ai_atom_turn = 1,
        npc_ai_atom_run = 2,
        npc_ai_atom_doskill = 3,
        npc_ai_atom_follownpc = 4,
        npc_ai_atom_formfollow = 5,
        npc_ai_atom_dospecial = 6,
        npc_ai_atom_dododge = 7,
        npc_ai_atom_jump = 8,
        npc_ai_atom_num = 9,
    };
    enum SNpcAIMoveType : uint32_t {
        npc_ai_move_none = 0,
        npc_ai_move_direct = 1,
        npc_ai_move_path = 2,
        npc_ai_move_jump = 3,
        npc_ai_move_teleport = 4,
        npc_ai_move_fly = 5,
    };
    // Failed is 0, which is why a held result is stored as result + 1: 1 for failed, 2 for
    // succeeded, with 0 left free for none.
    enum SAIAtomOpResult : uint32_t { ai_atomop_failed = 0, ai_atomop_succeeded = 1 };
    // ai_stsc_num sizes m_Stsc, one trigger per type, so a new type goes in front of it.
    enum SAIStscType : uint32_t { ai_stsc_threat = 0, ai_stsc_anger = 1, ai_stsc_num = 2 };

    // One act of an action chain.
    struct SNpcAIAction {
        // The field order differs from PushOneAct, which takes waitKind and checkId before the
        // three strings, so assign the fields by name. The strings own their text and do not
        // depend on the caller's buffers.
        int32_t func = 0;
        std::string a, b, c;
        int32_t waitKind = 0;
        int32_t checkId = 0;
    };
    // One attack skill of a FollowAtk action.
    struct SNpcAIAtkSkill {
        // No field has an initialiser: the struct lives in the SActionParam union, whose zeroed
        // raw bytes give the starting values. A member that is not trivially copyable, such as a
        // std::string, would delete the union's copy assignment, which Init and Restore use.
        uint32_t skillId;
        uint32_t lifeThreshold;
        uint32_t useLimit;
        uint32_t castCount;
        uint32_t statusFilter;
        uint32_t followStatus;
        uint32_t followStatusParam;
        uint32_t selKind;
        uint32_t prob;
        uint32_t step;
        uint32_t trigInterval;
        uint32_t trigProb;
        uint32_t followIdx;
        uint32_t trigCount;
        uint32_t immediate;
    };
    struct SNpcAISkillInfoSort {
        uint32_t index;
        uint32_t prob;
        uint32_t sum;
    };
    // Ties together the five skill and life pairs of ActionFollowAtk, the five ids of
    // SetAtkSkillTrigSet and the skills array. One skill takes 60 bytes, so a sixth would bring
    // SFollowAtkParam to at least 424 bytes, past the 408 of SActionParam's raw.
    static constexpr int kAtkSkillNum = 5;

    // Construction alone gives just the member initialisers, with type 0 and actor index -1, so
    // Init must follow before the AI can find its actor.
    SNpcAI();
    ~SNpcAI();

    // ---- lifecycle, rhythm, timers, events, script data (zor_npcai.cpp, zor_npcaidata.cpp)
    void Init(int actorIndex);
    // Clears the threat list and frees the chain, the events and the strings, but leaves the type
    // and the actor index as they are. Use Init, not Restore, to make the object ready again.
    void Unit();
    uint32_t GetAIType() const { return m_Type; }
    // Type 0 means no AI. A player under server control is the exception: Active20FPS drives it
    // whatever this returns, whereas TimeTrigger1FPS still needs a nonzero type.
    int IsEnabled() const { return m_Type != 0 ? 1 : 0; }
    void SetAIType(unsigned type);
    void ResetAIType(unsigned type);
    // The level is not used. Circle 0 reads attribute slot 1, circle 1 slot 2. The template's
    // flags replace the whole of m_Cfgs, so bits set earlier through SetAICfgs are lost.
    int LoadFromTemplate(unsigned templateId, unsigned level, unsigned circle);
    void Active20FPS();
    // Anger falls here by m_AngerDecay per call. The raw difference goes to SetAnger, so an anger
    // of 30 with a decay of 50 passes -20.
    void TimeTrigger1FPS();
    bool CanTick() const { return m_RevivePending == 0; }
    // Does nothing with type 0. Otherwise it either restores the AI and calls the script's
    // OnRevive at once, or just sets the pending flag, when the actor has no map or its gaming
    // instance is playing a movie.
    void OnRevive();
    void Restore();
    void ProcessDlyRevive();
    bool CanExcRevive() const;
    void SetAICfgs(uint32_t mask, uint32_t on);
    uint32_t GetAICfgs() const { return m_Cfgs; }
    int GetActFPS() const;
    int Rand(int n) const;
    int RandPercent(int p) const;
    void ProcessTimers(uint32_t fast);
    void ProcessAIEvent();
    void ProcessAction();
    void ProcessNormalNpcAct();
    int FaceToTargetNpc();
    // Queues the event; the script sees it in a later think step through OnRecvInterActEvent. A
    // null sender drops it, and the queue has no upper limit.
    void RecvInterActEvent(SNpc* sender, int p1, int p2, int p3, int p4, int p5);
    // Looks the actor up by index at each call. The result can be null, which the callers in this
    // class test for, and a new method must do so too.
    SNpc* GetNpc() const;
    int GetNpcIndex() const { return m_NpcIndex; }

    int GetState() const { return m_State; }
    void SetState(int v) { m_State = v; }
    int GetAIParam(int i) const;
    int GetAIIntData(int i) const;
    void SetAIIntData(int i, int v);
    void ModAIIntData(int i, int delta);
    unsigned GetAIUIntData(int i) const;
    void SetAIUIntData(int i, unsigned v);
    void ClearAllAINumData();
    void SetNpcAIIntData(SNpc* npc, int i, int v);
    void ModNpcAIIntData(SNpc* npc, int i, int delta);
    void SetAINpcData(int i, SNpc* npc);
    SNpc* GetAINpcData(int i) const;
    void ClearAllAINpcData();
    const char* GetAIStrData(int i) const;
    void SetAIStrData(int i, const char* s);
    void SetTimer(int index, int ms, unsigned timerId, unsigned fast);
    void TriggerTimer(int index);
    void ClearTimer(int index);
    void ClearAllTimer();
    void SetTimerEnable(int index, unsigned on);
    void SetTimerSleepTime(int index, int ms);
    int GetTimerWaitTime(int index) const;
    void SetTimerInterval(int index, int ms);
    // Tells only whether a skill id was recorded through SetLastAtkSkill; recording 0 turns the
    // answer back to 0. Restore does not assign the id.
    int IsLastAtkHitTgt() const { return m_LastAtkSkill != 0 ? 1 : 0; }
    void SetLastAtkSkill(uint32_t skillId) { m_LastAtkSkill = skillId; }
    void SetIsRuntoSpawnPos(int v);
    int GetIsRuntoSpawnPos() const;
    void SetIsFocusTgt(int v);

    // ---- events into the AI and their script callbacks (zor_npcaicallbacks.cpp)
    void OnTimeTrigger(unsigned timerId);
    // The sender is null when the actor that sent the event no longer validates at delivery; p1 to
    // p5 still arrive as they were queued.
    void OnRecvInterActEvent(SNpc* sender, int p1, int p2, int p3, int p4, int p5);
    void OnStrengthEmpty();
    void OnStrengthFull();
    void OnReachPathPt(unsigned pathId, unsigned pointId, int pointIndex);
    void OnNpcEnterTrap(SNpc* npc, const char* trap, uint32_t trapId);
    void OnNpcLeaveTrap(SNpc* npc, const char* trap, uint32_t trapId);
    void OnPlayerEnterTrap(SPlayer* player, const char* trap, uint32_t trapId);
    void OnPlayerLeaveTrap(SPlayer* player, const char* trap, uint32_t trapId);
    void OnSkillDmgTrigger(unsigned skillId, int value);
    // A hurt doing ended: its hurt type, the high 16 bits (signed) of its third parameter and
    // the doing that follows go to "OnHurtEnd".
    void OnHurtEnd(int32_t hurtType, int32_t p3High, int32_t nextDoing);
    void OnMinistunHurt(SNpc* attacker, int value);
    void OnDialgued(int playerIndex);
    void OnDlgCancel(int playerIndex);
    void OnBeUsedSkill(int casterIndex, SSkill* skill);
    void OnLanded(int value);
    void OnPlayerMonitorDataChged(SPlayer* player, int32_t value);
    // The AI's verdict on a player's request to leave the map: 0 refuses; 1 without an AI, when
    // the call fails or gives nothing.
    int32_t OnPlayerReqLeaveMap(SPlayer* player);
    void OnPlayerEnter(SPlayer* player);
    void OnPlayerLeave(SPlayer* player);
    void OnDeath(SNpc* killer);
    void OnSpawnComplete();
    void OnMapOpen();
    void OnMapClose();
    void OnMapMovieStoped();
    void OnMapTimerTrigger(const char* name);
    void OnAngerFull();
    void OnAngerEmpty();
    void OnUseSkill(SSkill* skill);
    void OnSkillAttack(SSkill* skill);
    void OnTrans(unsigned flag);

    // ---- groups and map effects (zor_npcaigroup.cpp)
    int FormationGrp(const char* group, int eventId, int columns, int depthOffset, int lateralSpacing,
                     int rowSpacing);
    void SendEventToSpawnGrp(const char* group, int p1, int p2, int p3, int p4, int p5);
    void KillGrpNpc(const char* group);
    void SetGrpNpcOwner(const char* group, SNpc* owner);
    void AddStatusToMapPlayers(unsigned statusId, int param0, int param1, int radius, int param2);
    void AddStatusToMapPlayersByCamp(int camp, unsigned statusId, int param0, int param1, int radius,
                                     int param2);

    // ---- threat and anger (zor_npcaithreat.cpp)
    void ContriThreat(SNpc* from, int amount);
    void ClearNpcThreat(SNpc* npc);
    void ClearAllThreat();
    SNpc* GetMostThreat();
    SNpc* GetThreatNpcRank(int rank);
    SNpc* GetThreatNpcRand();
    int GetNpcThreat(SNpc* npc);
    void BrdNpcThreat(SNpc* receiver, SNpc* target, int amount);
    void BrdcstNpcThreat(SNpc* target, int amount, int radius);
    void OnRecvThreat(SNpc* from, SNpc* target, int amount);
    void SetThreatStscSwitch(unsigned on, unsigned intervalMs);
    int GetThreatInc() const { return m_ThreatInc; }
    void EnableAutoThreat(unsigned v) { m_AutoThreat = v; }
    void SetThreatDecayVal(int v);
    void OnReciveDamage(int attackerIndex, int manaDamage, int lifeDamage, SSkill* skill);
    void OnOwnerRecvDamage(int attackerIndex, int manaDamage, int lifeDamage, SSkill* skill);
    void ConnectThreat(SNpcThreat* shared);
    SNpcThreat& GetThreatInUse();
    void ProcessThreat();
    void SetAnger(int v);
    int GetAnger() const { return m_Anger; }
    void ModAnger(int delta);
    void ModAngerByP(int p);
    int GetAngerPercent() const;
    int GetAngerUpLimit(int member) const;
    void SetAngerUpLimit(int member, int v);
    // Replaces the template's value. It is taken off once a second while anger is not 0; zero
    // stops the decay, and a negative value works the other way: anger 20 with -5 hands 25 to
    // SetAnger.
    void SetAngerDecayVal(int v) { m_AngerDecay = v; }
    void SetAngeContrParam(int factor, int addend);
    void SetAngerAutoContr(int v);
    int IsAngerAutoContr() const;
    void SetAngerAutoDecay(int v);
    int IsAngerAutoDecay() const;
    // The AI of the owner whose threat list a summoned creature's queries ask first, or null.
    SNpcAI* GetThreatOwnerAI() const;
    // The damage hooks' common steps: threat on the attacker, anger when asked, the callback.
    void OnDamageHook(const char* callback, bool anger, int attackerIndex, int manaDamage, int lifeDamage,
                      SSkill* skill);

    // ---- movement and geometric queries (zor_npcaimove.cpp)
    void MoveTo(const SLogicVector& dest, int flags, SNpcAIMoveType kind, SNpcActRunType runType, int param,
                unsigned strict);
    void ActiveMove();
    void StopCurMove();
    void ProcessAutoPath();
    int NpcRunTo(const SLogicVector& pos, SNpcActRunType runType, unsigned turn);
    void NpcFlyTo(const SLogicVector& pos, int time, unsigned turn);
    int NpcJumpTo(const SLogicVector& pos);
    bool IsJumpTimeLmt() const;
    void OnRunBarried();
    void RunToDest(const SLogicVector& dest, int walkMode, unsigned setDelay, unsigned strict, int offset,
                   int);
    void RunFace(SNpc* target, int distance, int, unsigned strict);
    void RunBehind(SNpc* target, unsigned side, int nearDist, int farDist, int);
    void RunAround(SNpc* target, SNpcActDirection& dir, unsigned keep, int nearDist, int farDist, int delay);
    int RunAway(SNpc* target, int range);
    int GetRunDist() const;
    static bool IsPointClosed(const SLogicVectorBase& a, const SLogicVectorBase& b, int distance);
    void ForceChgRunType(unsigned runType, unsigned resetOnAtomEnd, unsigned resetOnActionEnd);
    // The distance is 300 after Init. Restore does not assign it, so a script's value holds across
    // revives.
    void SetDistToWalk(int distance) { m_WalkDist = distance; }
    void SetJudgeStuckTime(unsigned ms) { m_StuckTime = ms; }
    void NpcTurnAngle(int degrees);
    void ForceDodge(int degrees, int actDir, int distType);
    int GetRelDxTo(const SLogicVectorBase& pos) const;
    int GetRelDyTo(const SLogicVectorBase& pos) const;
    int GetRelDxToNpc(SNpc* npc) const;
    int GetRelDyToNpc(SNpc* npc) const;
    int GetRelAngleTo(const SLogicVectorBase& pos) const;
    int GetAngleToNpc(SNpc* npc) const;
    int GetAngleToRevPos(int index) const;
    int GetDistToNpc(SNpc* npc) const;
    int GetDistToRevPos(int index) const;
    SLogicVector GetLocalRevivePos(int index) const;
    // The planned move and the action delay, as tests and diagnostics read them.
    uint32_t GetMoveKind() const { return m_Move.kind; }
    const SLogicVectorBase& GetMoveDest() const { return m_Move.dest; }
    int32_t GetMoveCircleAngle() const { return m_Move.circleAngle; }
    int32_t GetActDelay() const { return m_ActDelay; }

    // ---- actions (zor_npcaiaction.cpp) and target searches (zor_npcaifind.cpp)
    uint32_t GetCurAction() const { return m_Action; }
    int IsDoAction(int kind) const;
    // Active20FPS calls this as soon as a think step finds an atom operation running next to an
    // action. The action is stopped, not paused, so the script has to start it again afterwards.
    void StopCurAction();
    SNpc* GetCurActionTarget() const;
    void SetCurActionTarget(SNpc* npc);
    void ActionStand();
    void ForceStand();
    // The scripts' fourth and fifth arguments of ActionRunTo and fourth of ActionFocusTarget are
    // not used.
    void ActionRunTo(int x, int y, int z, int, int, int runType);
    int ActionRuntoSpawnPos(int v);
    void RandRun(int range);
    void RunAroundSpawn(int range);
    void ActionRandRunAroundSpawn(int range, int runType);
    void ActionFollow(SNpc* npc);
    void ActionKeepawayFrom(SNpc* npc, int distance);
    void ActionFocusTarget(SNpc* npc, int giveUpDistance, int delayMs, int, int fightIdle, int keepDistance);
    int ActionRunForHelp(SNpc* enemy, SNpc* helper, int threat);
    void ActionCastSkill(SNpc* npc, unsigned skillId, unsigned exact, int percent);
    void ActionPatrol(unsigned pathId, unsigned nearest, int startIndex, int moveMode, int speed);
    void PatrolStop();
    void PatrolResume();
    void SetActionLmtTime(int ms);
    void SetActionReachDistLmt(int distance);
    int CastSkillTo(unsigned skillId, SNpc* target, int flags, int dirOffset, int percent);
    bool IsActionReachPoint(const SLogicVectorBase& pos) const;
    bool IsCurActionTimeOut() const;
    int DoFightFunny(int minDist, int maxDist, SNpc* target);
    bool IsNpcHaveSkill(unsigned skillId) const;
    void ProcessActionRun();
    void ProcessActionFollow();
    void ProcessActionKeepAway();
    void ProcessActionFocusTarget();
    void ProcessActionRunForHelp();
    void ProcessActionCastSkill();
    void ProcessActionPatrol();
    void ProcessActionRunAroundSpawn();
    SNpc* FindAtkable(int range, unsigned skipSceneObjects, unsigned nearest);
    SNpc* FindHelper(int range, int threat);
    // Helpers of the actions: the common start (null when the actor may not act now), a move to
    // a random walkable point around centre, the operations and advance at a reached patrol point.
    SNpc* BeginAction(SNpcAIActionType kind, bool needMap);
    void Wander(const SLogicVectorBase& centre, int range, SNpcActRunType runType);
    void ReachPatrolPoint(int32_t idx);
    uint32_t GetPatrolPointIdx() const { return m_Patrol.pointIdx; }

    // ---- the follow-attack action (zor_npcaifollowatk.cpp)
    void ActionFollowAtk(SNpc* target, int exactPercent, int mode, unsigned intervalMs, unsigned skill1,
                         int life1, unsigned skill2, int life2, unsigned skill3, int life3, unsigned skill4,
                         int life4, unsigned skill5, int life5, int graceMs, unsigned attackLimitMs);
    void SetAtkTimeInt(unsigned ms);
    void SetFollowAtkAttr(int manoeuvre, int flank, int stepBack, int chase);
    void AtkImmCastSkill(unsigned skillId, unsigned exact);
    void ProcessActionFollowAtk();
    int TickFollowAtkStop();
    void ActiveAtkstateProc(int state);
    void ProcAtkstateNormal();
    int ProcAtkstateAttack();
    void ActiveFollowAtkEvent();
    void AtkImmCastSkllByIdx(int index, unsigned exact);
    int OnAtkStateAttackEnd();
    // The FollowAtk action's attack state (0 normal, 1 attack) and the skill id it has chosen
    // (0 none); both 0 outside the action.
    uint32_t GetAtkState() const;
    uint32_t GetAtkChosenSkill() const;

    // ---- atom operations (zor_npcaiatom.cpp)
    void AtomTurnToNpc(unsigned op, SNpc* npc, int mode, int degrees);
    void AtomTurnToRevPos(unsigned op, int reviveIndex, int mode, int degrees);
    void AtomTurnByAngle(unsigned op, int degrees);
    void AtomRunToRevPos(unsigned op, int reviveIndex);
    void AtomRunToNpcFace(unsigned op, SNpc* npc, int distance, int mode);
    void AtomRunToBack(unsigned op, SNpc* npc, int degrees);
    void AtomRandRun(unsigned op, int range);
    void AtomRunDist(unsigned op, int degrees, int distance);
    void AtomRunFollowNpc(unsigned op, SNpc* leader, int distance);
    void AtomDoSkill(unsigned op, unsigned skillId, SNpc* target, unsigned exact, int count,
                     unsigned immediate, int degrees, unsigned reserved, unsigned faceWhileCasting,
                     unsigned waitMode);
    void AtomFormationFollow(unsigned op, SNpc* leader, int degrees, int distance);
    void AtomDoSpecial(unsigned op, unsigned act, int a3, int a4, int a5, int a6, int a7);
    void AtomDoDodge(unsigned op, int degrees, int actDir, int distType);
    void AtomDoJump(unsigned op, int degrees, int distance);
    void SetAtomOpLmtTime(int ms, unsigned successOnTimeout, unsigned waitForLimit);
    int IsAtomOpRunning() const { return m_Atom.kind != npc_ai_atom_none ? 1 : 0; }
    SNpc* GetCurAtomTarget() const;
    void SetCurAtomTarget(SNpc* npc);
    // Runs after the queued events and before the chain and the action, so an operation begun in
    // an event callback gets its first step in the same think step.
    void ProcessAtomOp();
    void StopCurAtomOp();
    void OnAtomSetupSuc(SNpc* target, int reach);
    void OnAtomSetupFinish(unsigned op, SAIAtomOpResult result);
    void ProcAtomSetupFinish();
    void ProcCurAtomopResult(SAIAtomOpResult result);
    bool IsCurAtomOpTimeout(unsigned& success) const;
    void OnAtomOpEnd(int op, SAIAtomOpResult result);
    // The actor's cast reached its done frame.
    void OnSkillDone(unsigned skillId);
    void ImpAtomTurn(const SLogicVectorBase& pos, int mode, int threshold, unsigned op);
    void ImpAtomRun(const SLogicVectorBase& pos, unsigned op);
    void ProcessAtomOpTurn();
    void ProcessAtomOpRun();
    void ProcessAtomOpDoSkill();
    void ProcessAtomOpFollowNpc();
    void ProcessAtomOpFormFollow();
    void ProcessAtomDoSpecial();
    void ProcessAtomDoDodge();
    void ProcessAtomJump();

    // ---- action chains, action selection, statistics triggers (zor_npcaichain.cpp)
    void CreateActChain(unsigned chainId, unsigned forced, unsigned interruptible, int f1, int w1, int c1,
                        int f2, int w2, int c2, int f3, int w3, int c3, int f4, int w4, int c4);
    void BegCrtActChain(unsigned chainId, unsigned forced, unsigned interruptible);
    void PushOneAct(int functionId, int waitKind, int checkId, const char* arg1, const char* arg2,
                    const char* arg3);
    // Empty: closing the list has no effect, so nothing may depend on this call to start or check
    // the chain.
    void EndCrtActChain() {}
    void StartActChain();
    void StopActChain();
    int IsActChainRunning() const { return m_ChainRunning != 0 ? 1 : 0; }
    unsigned GetCurActChainId() const;
    void SetActChainFlag(unsigned notifyAtomEnds, unsigned forced, unsigned interruptible);
    int CallAIFunction(int id, const char* arg1, const char* arg2, const char* arg3);
    void ActiveActChain();
    void ExeNextAct();
    void ProcActChainResult(int result);
    // The chain's current act waits for an atom operation to end.
    bool IsChainWaitingAtom() const;
    void BegCrtActSelSys();
    void SetActSel(int index, int weight, int factor);
    void EndCrtActSelSys();
    int DoActSel();
    int GetActSelProb(int index) const;
    void SetStscInfo(int index, unsigned intervalMs, int threshold);
    void SetStscSwitch(int index, unsigned on);
    int GetStscIncVal(int index) const;
    int JudgeStscType(int a, int b) const { return a == b ? 1 : 0; }
    void ActiveStsc();
    void OnStscInfoNoti(SAIStscType type);
    // Chain flags.
    static constexpr uint32_t kChainForced = 1;
    // The three flags are single bits and can be combined: forced and interruptible together are
    // 3, all three are 7. A further flag would need 8.
    static constexpr uint32_t kChainInterruptible = 2;
    static constexpr uint32_t kChainNotifyAtom = 4;

    // ---- attack-skill rules and choice (zor_npcaiatkskill.cpp)
    void SetSklSelProb(unsigned skillId, int probability);
    void SetSklSelSelfLifeP(unsigned skillId, int threshold, int step, int useLimit);
    void SetSklStatusFilter(unsigned skillId, unsigned filterStatus, unsigned followStatus, int followParam);
    void SetAtkSkillTrig(unsigned skillId, int interval, int probability, unsigned followSkillId,
                         unsigned immediate);
    void SetAtkSkillTrigSet(unsigned s1, unsigned s2, unsigned s3, unsigned s4, unsigned s5);
    int GetAtkSkillIdxByID(unsigned skillId) const;
    int GetAtkSkillByTime();
    int GetAValidSkillCycle();
    int GetAValidSkillRand();
    int GetAValidSkillProb();
    int GetAtkSkillBySelfState();
    int CanUseSkillByIdx(int index) const;
    int CanUseSkillRealtime(int index) const;
    int TrigNextAtkSkill(int index, unsigned& immediate);
    void OnCastedSkill(int index);
    // The range rule of an attack at target with a skill (its describe instance), exact in
    // place of the exact roll: kAtkRangeCast, kAtkRangeWait, or the distance to close in to.
    static constexpr int kAtkRangeCast = -1;
    // Both special results are negative, which leaves 0 and above to distances. A caller has to
    // test for them before using the result as a distance.
    static constexpr int kAtkRangeWait = -2;
    int GetAtkRangeRule(const SSkill* skill, const SNpc* target, unsigned exact) const;
    // The FollowAtk action's state while that action runs, else null.
    auto* GetFollowAtkParam() { return m_Action == npc_ai_act_followatk ? &m_ActParam.followAtk : nullptr; }
    // The check matters because the action states overlap in one union. Under a keep-away action
    // with distance 1, the same four bytes read as atkState would also say 1, the attack state.
    // The return type is deduced from the body, which may use SFollowAtkParam although it is
    // declared further down.
    const auto* GetFollowAtkParam() const {
        return m_Action == npc_ai_act_followatk ? &m_ActParam.followAtk : nullptr;
    }

private:
    struct STimer {
        int32_t interval = -1;
        int32_t countdown = -1;
        uint32_t id = 0;
        uint32_t enabled = 0;
        int32_t sleep = 0;
        // Matches the argument of ProcessTimers, which Active20FPS calls with 1 on timer steps and
        // with 0 on think steps. In the slow rhythm that is twice a second against once.
        uint32_t fast = 0;
    };
    struct SNpcAIInterEvent {
        SNpcValidater sender;
        int32_t p[5] = {};
    };
    // The FollowAtk action's state.
    struct SFollowAtkParam {
        uint32_t atkState;
        int32_t exactPercent;
        uint32_t atkInterval;
        uint32_t selMode;
        SNpcAIAtkSkill skills[kAtkSkillNum];
        int32_t skillCount;
        int32_t grace;
        int32_t chosen;
        uint32_t lastCastSkill;
        uint32_t chosenTime;
        uint32_t lastAtkTime;
        uint32_t atkStateLimit;
        uint32_t atkStateStart;
        int32_t castCount;
        uint32_t fightFlags;
        uint32_t exactRoll;
        SNpcActDirection dir;
        int32_t side;
    };
    struct SKeepAwayParam {
        int32_t distance;
    };
    struct SFocusTargetParam {
        int32_t giveUp;
        int32_t keep;
        uint32_t fightIdle;
        SNpcActDirection dir;
        int32_t startDelay;
        int32_t side;
    };
    struct SRunForHelpParam {
        uint32_t enemyId;
        int32_t enemyIndex;
        int32_t threat;
    };
    struct SCastSkillParam {
        uint32_t skillId;
        uint32_t exact;
        int32_t percent;
        uint32_t started;
    };
    struct SRunAroundSpawnParam {
        int32_t range;
        int32_t runType;
    };
    // The state of the current action, laid out per action kind; cleared whenever an action
    // stops.
    union SActionParam {
        // Only raw has an initialiser, as a union allows just one, so it must be at least as large
        // as every other member, or the tail of a larger one would stay unset. SFollowAtkParam
        // takes 364 bytes without dir, which leaves 44 for dir.
        uint8_t raw[408] = {};
        SFollowAtkParam followAtk;
        SKeepAwayParam keepAway;
        SFocusTargetParam focus;
        SRunForHelpParam runForHelp;
        SCastSkillParam castSkill;
        SRunAroundSpawnParam runAroundSpawn;
    };
    // Kept outside SActionParam, so clearing the action's state does not wipe the path and the
    // point reached. Restore does not assign it either.
    struct SPatrol {
        uint32_t pathId = 0;
        uint32_t pointIdx = 0;
        uint32_t dir = 0;
        uint32_t moveKind = 0;
        uint32_t speed = 0;
    };
    // kind alone decides whether an operation counts as running. Restore resets just kind, so the
    // other fields can still hold the last operation's values, and a new operation must set them
    // afresh.
    struct SAtomOp {
        uint32_t kind = npc_ai_atom_none;
        uint32_t op = 0;
        uint32_t pendingId = 0;
        uint32_t pendingResult = 0;
        uint32_t startTime = 0;
        uint32_t timeLimit = 0xFFFFFFFFu;
        uint32_t limitFlags = 0;
        uint32_t p[6] = {};
        // A result held back by limit flag 2 until the time limit: result + 1; 0 none.
        uint32_t held = 0;
    };
    struct SMove {
        uint32_t kind = npc_ai_move_none;
        SLogicVectorBase dest;
        uint32_t flags = 0;
        int32_t flightParam = 0;
        uint32_t strict = 0;
        uint32_t runType = 0;
        uint32_t pathStartTime = 0;
        int32_t circleAngle = 0;
    };
    struct SStscTrig {
        uint32_t on = 0;
        uint32_t interval = 0;
        uint32_t lastTime = 0;
        uint32_t lastValue = 0;
        int32_t increase = 0;
        uint32_t threshold = 0;
    };
    struct SActSel {
        int32_t weight = 0;
        int32_t factor = 0;
    };

    static void (SNpcAI::*const m_ActionProcess[npc_ai_act_num])();
    static void (SNpcAI::*const m_AtomOpProcess[npc_ai_atom_num])();

    uint32_t m_Type = 0;
    int32_t m_NpcIndex = -1;
    // Advanced by one per 20 Hz step, even for a dead actor, and set back to 0 by Restore.
    // Active20FPS relies on that reset to notice a revive in the middle of thinking: in the slow
    // rhythm id 47 is due at tick 27 but no longer at tick 0.
    int32_t m_Tick = 0;
    uint32_t m_Cfgs = 0;
    uint32_t m_Action = npc_ai_act_none;
    SActionParam m_ActParam;
    // Counted in think steps, so its real length depends on the rhythm: 4 is 4 seconds in the slow
    // one and 1.2 seconds in the fast one, being 4 times 6 steps at 20 Hz.
    int32_t m_ActDelay = 0;
    uint32_t m_ActStartTime = 0;
    uint32_t m_ActTimeLimit = 0xFFFFFFFFu;
    uint32_t m_ActReachDist = 0xFFFFFFFFu;
    // While this is set both steps hold: no tick, timers, thinking, threat or anger decay. A long
    // movie on a gaming instance therefore keeps the AI still until ProcessDlyRevive can clear it.
    uint32_t m_RevivePending = 0;
    int32_t m_IntData[16] = {};
    // Slots 0 to 7. FaceToTargetNpc tries slot 6 first while an atom operation runs, so storing
    // another actor there changes where this one faces.
    SNpcValidater m_NpcData[8];
    std::string m_StrData[2];
    STimer m_Timers[5];
    int32_t m_State = 0;
    uint32_t m_LastAtkSkill = 0;
    // The AI's own list. TimeTrigger1FPS steps this one even when a shared list is connected.
    SNpcThreat m_Threat;
    // Not owned: Init drops the pointer without a delete and the destructor is defaulted. The list
    // must outlive its use here.
    SNpcThreat* m_SharedThreat = nullptr;
    uint32_t m_AutoThreat = 1;
    uint32_t m_ThreatStscInterval = 0;
    uint32_t m_ThreatStscLastTime = 0;
    int32_t m_ThreatInc = 0;
    uint32_t m_ThreatLastTotal = 0;
    SPathFinder m_PathFinder;
    SPatrol m_Patrol;
    int32_t m_Anger = 0;
    SCompoundVar m_AngerLimit;
    int32_t m_AngerFactor = 1;
    int32_t m_AngerAddend = 0;
    int32_t m_AngerDecay = 0;
    uint32_t m_StuckTime = 5000;
    uint32_t m_RunType = npc_run_none;
    SAtomOp m_Atom;
    SMove m_Move;
    int32_t m_WalkDist = 300;
    uint32_t m_LastJumpTime = 0;
    uint32_t m_ChainId = 0;
    // The room for 12 acts that Init reserves is no limit. Growing past it moves the acts, so a
    // reference into the chain must not be kept across PushOneAct.
    std::vector<SNpcAIAction> m_Chain;
    uint32_t m_ChainFlags = 0;
    uint32_t m_ChainRunning = 0;
    int32_t m_ChainCount = 0;
    // -1 stands before the first act, which has index 0.
    int32_t m_ChainIdx = -1;
    SStscTrig m_Stsc[ai_stsc_num];
    // Restore clears all twenty rows and both counters, so a selection table must be set up again
    // after a revive. The script's OnRevive callback is a fit place, because it runs after
    // Restore.
    SActSel m_ActSel[20];
    int32_t m_ActSelCount = 0;
    int32_t m_ActSelTotal = 0;
    // Filled by RecvInterActEvent and emptied by ProcessAIEvent at the end of its pass. An event
    // queued later in the same think step, by a timer callback for instance, waits for the next
    // one.
    std::vector<SNpcAIInterEvent> m_Events;
};
