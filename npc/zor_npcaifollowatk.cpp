// The follow-attack action: a monster follows one target, manoeuvring around it in the normal
// state and, once its attack interval has passed, choosing one of up to five attack skills,
// closing to that skill's range and casting it.
#include "actor/zor_npc.h"
#include "npc/zor_npcai.h"
#include "npc/zor_npcaiground.h"
#include "runtime/zor_time.h"
#include "skill/zor_skill.h"
#include "skill/zor_skillmgr.h"

namespace {

// Fight flags of the action (template column "npcta_ai_atkattr" and SetFollowAtkAttr).
constexpr uint32_t kFightManoeuvre = 0x4;
// Read only when kFightManoeuvre is set too; alone it changes nothing in ProcAtkstateNormal.
constexpr uint32_t kFightFlank = 0x8;
constexpr uint32_t kFightStepBack = 0x10;
constexpr uint32_t kFightChase = 0x20;
constexpr uint32_t kFightNoDistLimit = 0x80;
constexpr uint32_t kFightKeepSkill = 0x100000;
constexpr uint32_t kFightKeepRoll = 0x200000;
// Set for a cast that must go out at once: it skips the range check in ProcAtkstateAttack and
// suspends most of ActiveFollowAtkEvent until the flag is cleared.
constexpr uint32_t kFightImmediate = 0x400000;
constexpr uint32_t kFightApproach = kFightKeepSkill | kFightKeepRoll;
// The bits that live for one attack only. A successful cast or OnAtkStateAttackEnd clears them;
// the lower bits are settings and must survive that.
constexpr uint32_t kFightHeld = kFightKeepSkill | kFightKeepRoll | kFightImmediate;

// Compared with a squared distance, so it is a 64-bit product: 20000 squared is 400000000, and
// sums of squares on a large map can exceed 32 bits.
constexpr int64_t kGiveUpDist2 = int64_t(20000) * 20000;
constexpr uint32_t kRechooseMs = 1999;
constexpr unsigned kSkillIdMax = 4000;
// Immediate follow-up casts that may nest inside one attack: a cycle of follow-ups that all
// cast at once ends here instead of exhausting the stack.
constexpr int kImmediateDepthMax = SNpcAI::kAtkSkillNum;

SSkill* DescSkill(uint32_t id) {
    SSkillMgr* mgr = SGetSkillMgr();
    return mgr != nullptr ? mgr->GetDescSkill(id) : nullptr;
}

}  // namespace

void SNpcAI::ActionFollowAtk(SNpc* target, int exactPercent, int mode, unsigned intervalMs, unsigned skill1,
                             int life1, unsigned skill2, int life2, unsigned skill3, int life3,
                             unsigned skill4, int life4, unsigned skill5, int life5, int graceMs,
                             unsigned attackLimitMs) {
    SNpc* npc = GetNpc();
    if (target == nullptr || npc == nullptr || npc->IsDestroyPending() || npc->IsDead()) return;
    const unsigned ids[kAtkSkillNum] = {skill1, skill2, skill3, skill4, skill5};
    const int lives[kAtkSkillNum] = {life1, life2, life3, life4, life5};
    bool anyId = false;
    for (unsigned id : ids) anyId = anyId || (id >= 1 && id <= kSkillIdMax);
    if (!anyId) return;
    StopCurAction();

    SFollowAtkParam& f = m_ActParam.followAtk;
    const uint32_t selMode = mode >= 1 && mode <= 3 ? uint32_t(mode) : 0;
    int count = 0;
    for (int i = 0; i < kAtkSkillNum; ++i) {
        // Skills the actor lacks are skipped and the rest packed, so a record's index can differ
        // from the argument's position: with only skill2 and skill4 owned, they become records 0
        // and 1, each with its own life value.
        if (!IsNpcHaveSkill(ids[i])) continue;
        SNpcAIAtkSkill& rec = f.skills[count++];
        rec = SNpcAIAtkSkill{};
        rec.skillId = ids[i];
        rec.lifeThreshold = uint32_t(lives[i]);
        rec.selKind = selMode;
    }
    if (count == 0) return;

    const uint32_t now = SGetMilliSecondes();
    m_Action = npc_ai_act_followatk;
    m_ActStartTime = now;
    f.atkState = 0;
    f.exactPercent = exactPercent < 0 ? 0 : (exactPercent > 100 ? 100 : exactPercent);
    f.atkInterval = intervalMs;
    f.selMode = selMode;
    f.skillCount = count;
    // The grace period is kept in action steps, not milliseconds. At 20 steps a second, 1000 ms
    // becomes 20 steps, and 30 ms, which would divide to 0, becomes 1. GetActFPS has to lie in
    // 1..1000 for both divisions to work.
    const int stepMs = 1000 / GetActFPS();
    f.grace = graceMs / stepMs;
    if (f.grace == 0 && graceMs != 0) f.grace = 1;
    f.chosen = -1;
    f.lastCastSkill = 0;
    f.chosenTime = 0;
    // Counting from now makes the first attack wait a full interval as well.
    f.lastAtkTime = now;
    f.atkStateStart = 0;
    f.castCount = 0;
    f.atkStateLimit = attackLimitMs;
    f.fightFlags = uint32_t(npc->GetAIAtkAttr());
    f.exactRoll = RandPercent(exactPercent) != 0 ? 1 : 0;
    f.dir = npc_dir_auto;
    // Actors with neighbouring indices flank on opposite sides.
    f.side = npc->GetIndex() % 2;

    npc->SetTargetNpc(target);
    if (!npc->IsActionBusy()) npc->TurnTo(target->GetPos(), 0, 1);
    // The first step runs inside this call, so the action can already be over when it returns.
    ProcessActionFollowAtk();
}

// The time of the last attack is not touched, so a shorter interval can make an attack due on the
// very next step.
void SNpcAI::SetAtkTimeInt(unsigned ms) {
    if (m_Action == npc_ai_act_followatk) m_ActParam.followAtk.atkInterval = ms;
}

// For each switch, -1 keeps the bit, 0 clears it and any other value sets it. With flags 0x18, the
// call (1, -1, 0, -1) adds 0x4 and removes 0x10, giving 0x0C.
void SNpcAI::SetFollowAtkAttr(int manoeuvre, int flank, int stepBack, int chase) {
    if (m_Action != npc_ai_act_followatk) return;
    uint32_t& flags = m_ActParam.followAtk.fightFlags;
    const struct {
        int value;
        uint32_t bit;
    } switches[] = {
        {manoeuvre, kFightManoeuvre}, {flank, kFightFlank}, {stepBack, kFightStepBack}, {chase, kFightChase}};
    for (const auto& s : switches) {
        if (s.value == -1) continue;
        if (s.value != 0)
            flags |= s.bit;
        else
            flags &= ~s.bit;
    }
}

// Accepts only a skill that was recorded when the action started; an unknown id gives a negative
// index and is ignored.
void SNpcAI::AtkImmCastSkill(unsigned skillId, unsigned exact) {
    if (m_Action != npc_ai_act_followatk || skillId < 1 || skillId > kSkillIdMax) return;
    const int index = GetAtkSkillIdxByID(skillId);
    if (index >= 0) AtkImmCastSkllByIdx(index, exact);
}

// One step of the action: validity of the target, then the planned move, then events, then the
// attack state. The move and the events can both end the action, so m_Action is tested again
// before the action's parameters are used further.
void SNpcAI::ProcessActionFollowAtk() {
    SNpc* npc = GetNpc();
    if (npc == nullptr || npc->IsDestroyPending() || npc->IsDead()) return;
    SNpc* target = GetCurActionTarget();
    if (target == nullptr || target->IsDestroyPending() || target->IsDead() ||
        !npc->IsAttackTarget(target->GetIndex(), kNpcAtkHostile)) {
        // A lost target uses up grace steps instead of ending the action at once. Nothing here
        // refills them when the target becomes valid again, so they are a budget for the whole
        // action.
        TickFollowAtkStop();
        return;
    }
    if (IsActionReachPoint(target->GetPos())) {
        StopCurAction();
        return;
    }
    if ((m_ActParam.followAtk.fightFlags & kFightNoDistLimit) == 0 &&
        SNpcAIPlaneDist2(npc->GetPos(), target->GetPos()) > kGiveUpDist2) {
        npc->StopRun(1);
        TickFollowAtkStop();
        return;
    }
    // While in this state the actor does not attack; RunAway moves it only if the target is within
    // 300.
    if (npc->GetAction().GetDoing() == npc_doing_special) {
        RunAway(target, 300);
        return;
    }
    ActiveMove();
    if (m_Action != npc_ai_act_followatk) return;
    ActiveFollowAtkEvent();
    if (m_Action != npc_ai_act_followatk) return;
    ActiveAtkstateProc(-1);
}

// Returns 0 while grace remains and 1 once the action is stopped. With a grace of 3, three calls
// return 0 and the fourth stops.
int SNpcAI::TickFollowAtkStop() {
    if (m_Action == npc_ai_act_followatk && m_ActParam.followAtk.grace > 0) {
        --m_ActParam.followAtk.grace;
        return 0;
    }
    StopCurAction();
    return 1;
}

// Passing 0 or 1 forces that state, any other value keeps the current one. Forcing 1 while already
// attacking does not restart atkStateStart, so the attack's time limit keeps running.
void SNpcAI::ActiveAtkstateProc(int state) {
    if (m_Action != npc_ai_act_followatk) return;
    SFollowAtkParam& f = m_ActParam.followAtk;
    if ((state == 0 || state == 1) && uint32_t(state) != f.atkState) {
        f.atkState = uint32_t(state);
        if (state == 1) f.atkStateStart = SGetMilliSecondes();
    }
    if (f.atkState == 0) {
        const uint32_t now = SGetMilliSecondes();
        // Unsigned subtraction stays correct when the millisecond counter wraps: from 0xFFFFFF00
        // to 0x100 is 512 ms.
        if (now - f.lastAtkTime < f.atkInterval) {
            ProcAtkstateNormal();
            return;
        }
        // The interval is over, so the attack begins in this same step rather than in the next.
        f.atkState = 1;
        f.atkStateStart = now;
    }
    // A result of 1 can also mean that the cast ended the action; the state is then left alone,
    // because f no longer belongs to a running follow-attack.
    if (ProcAtkstateAttack() != 0 && m_Action == npc_ai_act_followatk) f.atkState = 0;
}

void SNpcAI::ProcAtkstateNormal() {
    SNpc* npc = GetNpc();
    SNpc* target = GetCurActionTarget();
    if (npc == nullptr || target == nullptr || !npc->GetAction().CanActRun()) return;
    SFollowAtkParam& f = m_ActParam.followAtk;
    if ((f.fightFlags & kFightManoeuvre) == 0)
        RunFace(target, 300, 0, 0);
    else if ((f.fightFlags & kFightFlank) != 0 && RandPercent(70) != 0)
        RunBehind(target, uint32_t(f.side), 300, 1000, 0);
    else
        RunAround(target, f.dir, 0, 300, 1000, 3);
}

// Returns 1 when this attack is over and 0 to stay in the attack state and try again on the next
// step. Choosing, approaching and casting may thus spread over many steps.
int SNpcAI::ProcAtkstateAttack() {
    SNpc* npc = GetNpc();
    SNpc* target = GetCurActionTarget();
    if (npc == nullptr || target == nullptr) return 0;
    SFollowAtkParam& f = m_ActParam.followAtk;
    const uint32_t now = SGetMilliSecondes();
    if (f.atkStateLimit != 0 && now - f.atkStateStart > f.atkStateLimit) return OnAtkStateAttackEnd();
    // Without a held skill the choice is renewed after 1999 ms, or on each step while none is
    // found.
    if ((f.fightFlags & kFightKeepSkill) == 0 && (f.chosen < 0 || now - f.chosenTime > kRechooseMs)) {
        f.chosen = GetAtkSkillByTime();
        f.chosenTime = now;
    }
    if (f.chosen < 0 || f.chosen >= kAtkSkillNum) return 0;
    // A skill that has become unusable ends the attack and restarts the interval.
    if (CanUseSkillRealtime(f.chosen) == 0) return OnAtkStateAttackEnd();
    // Rolled again on each step until an approach begins; from then on the roll is held, so that
    // the range rule is not judged by a different roll while closing in.
    if ((f.fightFlags & kFightKeepRoll) == 0) f.exactRoll = RandPercent(f.exactPercent) != 0 ? 1 : 0;

    const int index = f.chosen;
    const uint32_t skillId = f.skills[index].skillId;
    SSkill* desc = DescSkill(skillId);
    if (desc != nullptr && (f.fightFlags & kFightImmediate) == 0 && desc->GetDoSkillRadius() > 0) {
        // The rule is either one of two markers, wait or cast, or the distance to which the actor
        // should close.
        const int rule = GetAtkRangeRule(desc, target, f.exactRoll);
        if (rule == kAtkRangeWait) {
            f.fightFlags |= kFightApproach;
            return 0;
        }
        if (rule != kAtkRangeCast) {
            f.fightFlags |= kFightApproach;
            RunFace(target, rule, 80, 1);
            return 0;
        }
    }

    // With the lowest attack type bit set, the actor itself is the target of the cast.
    SNpc* castAt = desc != nullptr && (desc->GetAttackType() & 1) != 0 ? npc : target;
    // A refused cast changes nothing here and is retried next step, until atkStateLimit ends the
    // attack if one is set.
    if (CastSkillTo(skillId, castAt, f.exactRoll != 0 ? 3 : 2, 0, f.exactPercent) == 0) return 0;
    if (m_Action != npc_ai_act_followatk) return 1;
    f.fightFlags &= ~kFightHeld;
    ++f.castCount;
    f.lastCastSkill = skillId;
    f.lastAtkTime = SGetMilliSecondes();
    ++f.skills[index].castCount;
    OnCastedSkill(index);
    unsigned immediate = 0;
    const int next = TrigNextAtkSkill(index, immediate);
    if (next < 0) return 1;
    if (immediate != 0) {
        // An immediate follow-up comes back into this method through AtkImmCastSkill and
        // ActiveAtkstateProc. The counter is shared by all actors on the thread, so each increment
        // needs its decrement.
        static thread_local int depth = 0;
        if (depth >= kImmediateDepthMax) return 1;
        ++depth;
        AtkImmCastSkill(f.skills[next].skillId, f.exactRoll);
        --depth;
        // The nested call has already set the state. Returning 1 would put the action back to
        // normal even if the follow-up was still waiting to be cast.
        return 0;
    }
    // A follow-up that is not immediate waits for the next interval; the held flag keeps
    // GetAtkSkillByTime from replacing it.
    f.chosen = next;
    f.fightFlags |= kFightKeepSkill;
    return 1;
}

void SNpcAI::ActiveFollowAtkEvent() {
    SNpc* npc = GetNpc();
    SNpc* target = GetCurActionTarget();
    if (npc == nullptr || target == nullptr) return;
    SFollowAtkParam& f = m_ActParam.followAtk;
    SNpcAction& action = npc->GetAction();
    if (action.IsContiCasting() && action.IsActionCanTurn(0)) npc->TurnTo(target->GetPos(), 0, 1);
    if ((f.fightFlags & kFightImmediate) != 0) return;

    const int selfIndex = GetAtkSkillBySelfState();
    if (selfIndex >= 0) {
        AtkImmCastSkllByIdx(selfIndex, 1);
        if (m_Action != npc_ai_act_followatk) return;
    }
    if (f.lastCastSkill != 0 && action.IsCurSkillDone()) {
        // Cleared so that the end of a cast is handled once.
        f.lastCastSkill = 0;
        // By count of casts: at 5, 10 and so on the move is certain, at 1, 6, 11 it never happens,
        // otherwise it has a 10 percent chance.
        const int rest = f.castCount % 5;
        if ((f.fightFlags & kFightStepBack) != 0 && (rest == 0 || (rest > 1 && RandPercent(10) != 0))) {
            RunFace(target, 200, 80, 0);
            return;
        }
    }
    if ((f.fightFlags & kFightChase) != 0 && (target->IsLanding() || target->IsCmdHurtawaySkying()) &&
        action.CanActRun()) {
        // Fallback reach when no skill is chosen or it has no description: radii of 30 and 40 give
        // 220.
        int32_t chase = npc->GetCollideR() + target->GetCollideR() + 150;
        if (f.chosen >= 0 && f.chosen < kAtkSkillNum) {
            if (SSkill* desc = DescSkill(f.skills[f.chosen].skillId)) chase = desc->GetCastRadius();
        }
        if (SNpcAIPlaneDist2(npc->GetPos(), target->GetPos()) >= int64_t(chase) * chase)
            RunFace(target, chase, 0, 0);
    }
}

// Holds skill, roll and immediacy together, so ProcAtkstateAttack neither chooses again nor checks
// the range. The index must be that of a filled record.
void SNpcAI::AtkImmCastSkllByIdx(int index, unsigned exact) {
    if (m_Action != npc_ai_act_followatk) return;
    SFollowAtkParam& f = m_ActParam.followAtk;
    f.fightFlags |= kFightHeld;
    f.chosen = index;
    f.exactRoll = exact;
    f.chosenTime = SGetMilliSecondes();
    ActiveAtkstateProc(1);
}

uint32_t SNpcAI::GetAtkState() const {
    return m_Action == npc_ai_act_followatk ? m_ActParam.followAtk.atkState : 0;
}

// 0 stands for no action of this kind or no skill chosen yet.
uint32_t SNpcAI::GetAtkChosenSkill() const {
    if (m_Action != npc_ai_act_followatk) return 0;
    const SFollowAtkParam& f = m_ActParam.followAtk;
    return f.chosen >= 0 && f.chosen < kAtkSkillNum ? f.skills[f.chosen].skillId : 0;
}

// Ends an attack without a cast: releases the held choice, restarts the interval and returns 1 for
// ProcAtkstateAttack to pass on.
int SNpcAI::OnAtkStateAttackEnd() {
    SFollowAtkParam& f = m_ActParam.followAtk;
    f.fightFlags &= ~kFightHeld;
    f.lastAtkTime = SGetMilliSecondes();
    return 1;
}
