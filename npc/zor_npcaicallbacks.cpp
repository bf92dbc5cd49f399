/*
 * Turns events of the map, the actor and its AI into script calls. Most handlers build a temporary
 * SNpcAICall from m_Type and m_NpcIndex, chain the event's values in the order the script receives
 * them and run it within the same statement. Several test for type 0 or a missing object first and
 * then make no call. OnUseSkill and OnSkillAttack stay native: together they keep m_LastAtkSkill,
 * the id of the skill that last hit.
 */
#include "npc/zor_npcai.h"
#include "npc/zor_npcaicall.h"
#include "skill/zor_skill.h"

void SNpcAI::OnMapOpen() {
    SNpcAICall("OnMapOpen", m_Type, m_NpcIndex).Run();
}

void SNpcAI::OnSpawnComplete() {
    SNpcAICall("OnSpawnComplete", m_Type, m_NpcIndex).Run();
}

void SNpcAI::OnMapClose() {
    SNpcAICall("OnMapClose", m_Type, m_NpcIndex).Run();
}

void SNpcAI::OnMapMovieStoped() {
    SNpcAICall("OnMapMovieStoped", m_Type, m_NpcIndex).Run();
}

void SNpcAI::OnPlayerEnter(SPlayer* player) {
    SNpcAICall("OnPlayerEnter", m_Type, m_NpcIndex).Obj(player, "SPlayer").Run();
}

void SNpcAI::OnPlayerLeave(SPlayer* player) {
    SNpcAICall("OnPlayerLeave", m_Type, m_NpcIndex).Obj(player, "SPlayer").Run();
}

// Answers 0 only if the script delivers a first result of zero. Type 0 and a call without a result
// both give 1, and any other verdict, such as 5, is folded to 1.
int32_t SNpcAI::OnPlayerReqLeaveMap(SPlayer* player) {
    uint32_t verdict = 1;
    if (m_Type == 0 || !SNpcAICall("OnPlyReqLv", m_Type, m_NpcIndex).Obj(player, "SPlayer").First(verdict))
        return 1;
    return verdict != 0 ? 1 : 0;
}

// The trap's name goes before its id here and in the other three trap handlers, so a script can
// read all four alike.
void SNpcAI::OnPlayerEnterTrap(SPlayer* player, const char* trap, uint32_t trapId) {
    SNpcAICall("OnPlayerEnterTrap", m_Type, m_NpcIndex).Obj(player, "SPlayer").Val(trap).Val(trapId).Run();
}

void SNpcAI::OnPlayerLeaveTrap(SPlayer* player, const char* trap, uint32_t trapId) {
    SNpcAICall("OnPlayerLeaveTrap", m_Type, m_NpcIndex).Obj(player, "SPlayer").Val(trap).Val(trapId).Run();
}

void SNpcAI::OnNpcEnterTrap(SNpc* npc, const char* trap, uint32_t trapId) {
    SNpcAICall("OnNpcEnterTrap", m_Type, m_NpcIndex).Obj(npc, "SNpc").Val(trap).Val(trapId).Run();
}

void SNpcAI::OnNpcLeaveTrap(SNpc* npc, const char* trap, uint32_t trapId) {
    SNpcAICall("OnNpcLeaveTrap", m_Type, m_NpcIndex).Obj(npc, "SNpc").Val(trap).Val(trapId).Run();
}

// A null name is sent as empty text, so the script function gets a string instead of nil.
void SNpcAI::OnMapTimerTrigger(const char* name) {
    if (m_Type != 0) SNpcAICall("OnMapTimerTrig", m_Type, m_NpcIndex).Val(name != nullptr ? name : "").Run();
}

void SNpcAI::OnPlayerMonitorDataChged(SPlayer* player, int32_t value) {
    if (m_Type != 0)
        SNpcAICall("OnPlyMonDataChg", m_Type, m_NpcIndex).Obj(player, "SPlayer").Val(int(value)).Run();
}

void SNpcAI::OnHurtEnd(int32_t hurtType, int32_t p3High, int32_t nextDoing) {
    if (m_Type != 0)
        SNpcAICall("OnHurtEnd", m_Type, m_NpcIndex)
            .Val(int(hurtType))
            .Val(int(p3High))
            .Val(int(nextDoing))
            .Run();
}

// ProcessTimers calls this when a countdown runs out and reloads the timer only after the return,
// so the script may change its timers here.
void SNpcAI::OnTimeTrigger(unsigned timerId) {
    SNpcAICall("OnTimeTrigger", m_Type, m_NpcIndex).Val(int(timerId)).Run();
}

void SNpcAI::OnRecvInterActEvent(SNpc* sender, int p1, int p2, int p3, int p4, int p5) {
    SNpcAICall("OnRecvInterAct", m_Type, m_NpcIndex)
        .Obj(sender, "SNpc")
        .Val(p1)
        .Val(p2)
        .Val(p3)
        .Val(p4)
        .Val(p5)
        .Run();
}

void SNpcAI::OnStrengthEmpty() {
    SNpcAICall("OnStrengthEmpty", m_Type, m_NpcIndex).Run();
}

void SNpcAI::OnStrengthFull() {
    SNpcAICall("OnStrengthFull", m_Type, m_NpcIndex).Run();
}

void SNpcAI::OnReachPathPt(unsigned pathId, unsigned pointId, int pointIndex) {
    SNpcAICall("OnReachPathPt", m_Type, m_NpcIndex)
        .Val(uint32_t(pathId))
        .Val(uint32_t(pointId))
        .Val(pointIndex)
        .Run();
}

void SNpcAI::OnSkillDmgTrigger(unsigned skillId, int value) {
    if (m_Type != 0) SNpcAICall("OnSkillDmgTrig", m_Type, m_NpcIndex).Val(uint32_t(skillId)).Val(value).Run();
}

void SNpcAI::OnMinistunHurt(SNpc* attacker, int value) {
    if (m_Type != 0) SNpcAICall("OnMinistunHurt", m_Type, m_NpcIndex).Obj(attacker, "SNpc").Val(value).Run();
}

// The index is resolved to a player at the moment of the call, so no player pointer has to be kept
// between the dialogue and its answer.
void SNpcAI::OnDialgued(int playerIndex) {
    SNpcAICall("OnDialgued", m_Type, m_NpcIndex).Obj(SLivePlayer(playerIndex), "SPlayer").Run();
}

void SNpcAI::OnDlgCancel(int playerIndex) {
    // Index -1 means that there is no player, and the cancel then goes unreported.
    if (m_Type == 0 || playerIndex == -1) return;
    SNpcAICall("OnDlgCancel", m_Type, m_NpcIndex).Obj(SLivePlayer(playerIndex), "SPlayer").Run();
}

// The caster is looked up before the call is built: if it is no longer live, or the skill is null,
// the script is not called at all and needs no check of its own for either.
void SNpcAI::OnBeUsedSkill(int casterIndex, SSkill* skill) {
    SNpc* caster = SLiveNpc(casterIndex);
    if (m_Type == 0 || caster == nullptr || skill == nullptr) return;
    SNpcAICall("OnBeUsedSkill", m_Type, m_NpcIndex).Obj(caster, "SNpc").Obj(skill, "SSkill").Run();
}

// The script gets the value multiplied by 333: 3 arrives as 999.
void SNpcAI::OnLanded(int value) {
    SNpcAICall("OnLanded", m_Type, m_NpcIndex).Val(value * 333).Run();
}

// The script runs before StopCurAction, so the action has not yet been stopped while the death is
// handled. With type 0 both steps are skipped.
void SNpcAI::OnDeath(SNpc* killer) {
    if (m_Type == 0) return;
    SNpcAICall("OnDeath", m_Type, m_NpcIndex).Obj(killer, "SNpc").Run();
    StopCurAction();
}

void SNpcAI::OnAngerFull() {
    SNpcAICall("OnAngerFull", m_Type, m_NpcIndex).Run();
}

void SNpcAI::OnAngerEmpty() {
    SNpcAICall("OnAngerEmpty", m_Type, m_NpcIndex).Run();
}

// A new skill of the actor starts: it has hit nothing yet.
void SNpcAI::OnUseSkill(SSkill*) {
    m_LastAtkSkill = 0;
}

// The damage code reports a hit of the actor's skill.
void SNpcAI::OnSkillAttack(SSkill* skill) {
    // A null skill keeps the id of the earlier hit; 0 means no hit since the last OnUseSkill.
    if (skill != nullptr) m_LastAtkSkill = skill->GetSkillId();
}

// Teleports and map changes leave the AI as it is.
void SNpcAI::OnTrans(unsigned) {}
