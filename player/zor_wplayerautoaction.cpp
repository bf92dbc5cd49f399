/*
 * Holds a forced and a repeated cast and tries them from the player's tick. ContiAutoCast and
 * ForceAutoCast go through Start, which switches casting on, and only then store their cast;
 * Active counts the wait down or calls ProcessAutoCast, which hands the chosen cast to TryCast and
 * turns its result into the next wait. A pending forced cast keeps the repeated one from being
 * tried.
 */
#include "player/zor_wplayerautoaction.h"

#include "actor/zor_npc.h"
#include "actor/zor_npcset.h"
#include "player/zor_player.h"
#include "skill/zor_npcskilllist.h"
#include "skill/zor_skill.h"

namespace {

constexpr int32_t kModeCasting = 1;
constexpr int32_t kTargetIsActorId = -1;
constexpr uint32_t kCheckAll = 7;
constexpr int32_t kCastStarted = 0;
constexpr int32_t kCastRun = 1;
constexpr int32_t kCastRefused = 2;
constexpr int32_t kCastNoTarget = 3;
constexpr int32_t kCastHeld = 4;

SNpc* LivingBody(int32_t playerIndex, SPlayer** player = nullptr) {
    SPlayer* p = g_Players.Get(playerIndex);
    if (player != nullptr) *player = p;
    SNpc* body = p != nullptr ? p->GetNpc() : nullptr;
    return body != nullptr && body->IsAlive() ? body : nullptr;
}

}  // namespace

bool SWPlayerAutoAction::Start() {
    SPlayer* player = nullptr;
    if (LivingBody(m_PlayerIndex, &player) == nullptr) return false;
    if (m_Mode != kModeCasting) {
        // StopCurAction zeroes all automatic-action flags, so the casting bit has to be set after
        // it. When casting already runs this block is skipped, and the other stored cast survives.
        StopCurAction();
        m_Mode = kModeCasting;
        player->SetAutoActFlags(player->GetAutoActFlags() | kFlagCasting);
    }
    return true;
}

void SWPlayerAutoAction::ContiAutoCast(uint32_t skill, int32_t skillArg, int32_t target, int32_t targetArg) {
    if (Start()) m_Conti = SCast{skill, skillArg, target, targetArg};
}

void SWPlayerAutoAction::ForceAutoCast(uint32_t skill, int32_t skillArg, int32_t target, int32_t targetArg) {
    if (Start()) m_Force = SCast{skill, skillArg, target, targetArg};
}

void SWPlayerAutoAction::StopCurAction() {
    m_Force = SCast();
    m_Conti = SCast();
    m_Mode = 0;
    m_Wait = 0;
    if (SPlayer* player = g_Players.Get(m_PlayerIndex)) player->SetAutoActFlags(0);
}

void SWPlayerAutoAction::Active() {
    // A wait of 4 uses up four ticks and the fifth makes the next attempt.
    if (m_Wait > 0) {
        --m_Wait;
        return;
    }
    if (m_Mode == kModeCasting) ProcessAutoCast();
}

int32_t SWPlayerAutoAction::TryCast(const SCast& cast) {
    // The body is used unchecked: ProcessAutoCast has just found it alive.
    SNpc* body = LivingBody(m_PlayerIndex);
    int32_t target = cast.target;
    if (cast.skillArg == kTargetIsActorId) {
        const SNpcSet* set = SGetNpcSet();
        // The actor id is looked up again on each attempt, so a target that has gone is noticed.
        target = set != nullptr ? set->FindNpcIdxByID(uint32_t(cast.target)) : -1;
        if (target < 0) return kCastNoTarget;
    }
    SSkillCondFailedInfo failure;
    SSkill* skill = nullptr;
    const int32_t verdict = body->GetSkillList().CanCast(cast.skill, cast.skillArg, target, cast.targetArg,
                                                         kCheckAll, &failure, &skill);
    if (verdict == 0) {
        if (body->IsCasting()) return kCastHeld;
        body->GetAction().ForceCastSkill(cast.skill, cast.skillArg, target, cast.targetArg, 1);
        return kCastStarted;
    }
    if ((failure.flags & SSkillCondFailedInfo::kOutOfRange) != 0) {
        body->GetAction().ForceRun(failure.pos.x, failure.pos.y, 0, 0);
        return kCastRun;
    }
    return kCastRefused;
}

void SWPlayerAutoAction::ProcessAutoCast() {
    SNpc* body = LivingBody(m_PlayerIndex);
    if (body == nullptr) return;
    if (IsSet(m_Force)) {
        switch (TryCast(m_Force)) {
            case kCastStarted:
                m_Wait = kWaitAfterCast;
                m_Force = SCast();
                SendForceCastResult(1);
                break;
            case kCastRun:
                // The forced cast stays set while the body runs, and is tried again after the
                // wait.
                m_Wait = kWaitAfterTry;
                break;
            case kCastRefused:
                m_Force = SCast();
                SendForceCastResult(0);
                break;
            default:
                break;
        }
        return;
    }
    // The repeated cast is tried only from a standing body, so a run started by TryCast is not
    // restarted on the way.
    if (!IsSet(m_Conti) || body->GetAction().GetDoing() != npc_doing_stand) return;
    switch (TryCast(m_Conti)) {
        case kCastStarted:
            m_Wait = kWaitAfterCast;
            break;
        // Nothing was started, so no wait is set and the next tick looks for the target again.
        case kCastNoTarget:
            break;
        default:
            m_Wait = kWaitAfterTry;
            break;
    }
}
