// The actor in combat: its target and the target of its cast, the skill-target test, the
// fight state with its automatic end, the PK mode request, the AI trigger values of gamers,
// and statuses given to other actors, the team and the actors around.
#include <vector>

#include "actor/zor_npc.h"
#include "actor/zor_npcset.h"
#include "actor/zor_npcstore.h"
#include "map/zor_map.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"

namespace {

// The counter is raised first and then compared with >, so the state ends at the 601st check after
// the last reset.
constexpr uint32_t kFightStateEnd = 600;      // once-a-second checks
constexpr uint32_t kStateNoSkill = 0x2;       // state flag: the actor can use no skill
constexpr int32_t kSpecialFightFixed = 0x80;  // template special flag: no automatic fight state
constexpr uint32_t kMapPKFixed = 0x1;
constexpr int32_t kSelfOnlyPersist = -2;
// "PlayerCommonVar" keys: the PK protection level and the AI trigger lines and decays.
constexpr int kPlayerPkProtectLevel = 11;
// Trigger i reads key 164 + i for its line and 170 + i for its decay. More than six triggers would
// make the two key ranges overlap.
constexpr int kPlayerAiTriggerLine = 164;
constexpr int kPlayerAiTriggerRec = 170;

SNpc* LiveNpc(int32_t index) {
    SNpc* npc = g_NpcStore.GetNpc(index);
    return npc != nullptr && npc->IsValid() ? npc : nullptr;
}

int32_t PlayerCommonVar(int key) {
    const SPlayerCfg* cfg = SGetPlayerCfg();
    // Without a configuration every variable reads as 0, so no level is protected and the trigger
    // lines are 0.
    return cfg != nullptr ? cfg->GetInt(kPlayerCommonVar, key) : 0;
}

// Lets a creature be judged by its owner's relations instead of its own.
const SNpc* OwnerOrSelf(const SNpc* npc) {
    const SNpc* owner = npc->GetOwner();
    return owner != nullptr ? owner : npc;
}

// The player a gamer belongs to: its own for a body, its owner's for a creature.
const SPlayer* RelatedPlayer(const SNpc* npc) {
    if (npc->IsPlayerBody()) return npc->GetPlayer();
    return npc->IsGamerType() ? npc->GetOwnerPlayer() : nullptr;
}

}  // namespace

// ---- targets

void SNpc::SetTarget(int32_t index) {
    if (index == -1) {
        m_TargetIdx = -1;
        SetUnaryAttr(npc_unary_target, 0);
        return;
    }
    const SNpc* target = LiveNpc(index);
    if (target == nullptr) return;
    // The id is compared as well as the index, since an index can be used again by another actor.
    // Only an equal pair means nothing changed.
    if (index == m_TargetIdx && int32_t(target->GetId()) == m_Unary[npc_unary_target]) return;
    const int32_t oldIndex = m_TargetIdx;
    const uint32_t oldId = uint32_t(m_Unary[npc_unary_target]);
    m_TargetIdx = index;
    SetUnaryAttr(npc_unary_target, int32_t(target->GetId()));
    OnTargetChged(oldIndex, oldId);
}

// The stored index may have outlived its actor, so the id and index are checked together and a
// stale pair is cleared. Id 0 means no target.
void SNpc::ValidateTarget() {
    if (m_Unary[npc_unary_target] == 0) return;
    const SNpcValidater handle(uint32_t(m_Unary[npc_unary_target]), m_TargetIdx);
    if (!handle.IsValidToNpc(m_Index)) SetTarget(-1);
}

SNpc* SNpc::GetTargetNpc() {
    ValidateTarget();
    return m_Unary[npc_unary_target] != 0 ? LiveNpc(m_TargetIdx) : nullptr;
}

void SNpc::ResetSkillTarget(int32_t index) {
    // Cleared first, so an invalid index ends with no skill target rather than the previous one.
    m_SkillTarget.Clear();
    if (const SNpc* npc = LiveNpc(index)) m_SkillTarget = SNpcValidater(npc->GetId(), index);
}

bool SNpc::IsInRange(const SNpc* other, int32_t r) const {
    // Compares squares, which needs no root. 64 bits are needed because a range of 50000 already
    // squares to 2500000000. An actor at exactly r is outside.
    return other != nullptr && DistanceSquareTo(other) < int64_t(r) * r;
}

// Rules out invalid, blocked, protected, dead and reviving cases first, then lets the relation
// choose which flag must be set. SelectAround uses it as its friend and foe filter.
bool SNpc::IsAttackTarget(int32_t index, uint32_t flags) const {
    const SNpc* target = LiveNpc(index);
    if (target == nullptr || target->GetMapIdx() != m_MapIdx || GetMap() == nullptr) return false;
    const uint32_t own = uint32_t(m_Unary[npc_unary_stateflag]);
    const uint32_t its = uint32_t(target->GetUnaryAttr(npc_unary_stateflag));
    // The no-skill flag on either side forbids the skill, while the no-attack flag counts only on
    // the target.
    if ((own & kStateNoSkill) != 0 || (its & (kStateNoSkill | kNpcStateNoAttack)) != 0) return false;
    if ((flags & kNpcAtkBodyEnemy) != 0 && target != this && IsGamerType() && target->IsGamerType() &&
        RelatedPlayer(this) != nullptr && RelatedPlayer(target) != nullptr) {
        // Both sides must have reached the protection level. With 30, an actor of level 29 can
        // neither hit one of level 45 nor be hit by it.
        const int32_t k = PlayerCommonVar(kPlayerPkProtectLevel);
        if (k > m_Level || k > target->GetLevel()) return false;
    }
    if ((flags & kNpcAtkDeadToo) == 0 && (target->IsDead() || IsDead())) return false;
    if (target->GetAction().GetDoing() == npc_doing_revive) return false;
    // The relation is taken between the owners, but body below looks at the target itself. An
    // enemy player's creature thus needs the flag for enemy actors, not the one for enemy bodies.
    const int32_t relation = SNpcSet::GetRelation(OwnerOrSelf(this), OwnerOrSelf(target));
    const bool body = target->IsPlayerBody();
    switch (relation) {
        case npc_relation_friend:
            return (flags & (body ? kNpcAtkBodyFriend : kNpcAtkNpcFriend)) != 0;
        case npc_relation_enemy:
            return (flags & (body ? kNpcAtkBodyEnemy : kNpcAtkNpcEnemy)) != 0;
        case npc_relation_self:
            return (flags & kNpcAtkRelSelf) != 0;
        default:
            return false;
    }
}

// ---- fight state

bool SNpc::IsFightStateAutoChg() const {
    return m_Type != npc_type_player && (GetSpecialFlags() & kSpecialFightFixed) == 0;
}

void SNpc::SetFightState(int32_t on, int32_t holdOpen) {
    // Reset even if the state stays the same, so each repeated call starts the time until the
    // automatic end afresh.
    m_FightCounter = holdOpen != 0 ? kNpcFightHoldOpen : 0;
    const bool was = IsFightState();
    SetBroadcastFlag(kNpcStateFight, on != 0);
    if (was == IsFightState()) return;
    m_Action.OnFightStateChged();
    m_StatusList.OnFightChged();
    // Players send the new flag at once; other types leave it to their next SyncStrategy turn.
    if (m_Type == npc_type_player) SyncUnaryAttr();
}

void SNpc::ChkFightState() {
    if (!IsFightStateAutoChg() || !IsFightState() || m_FightCounter == kNpcFightHoldOpen) return;
    if (++m_FightCounter > kFightStateEnd) SetFightState(0, 0);
}

void SNpc::ReqChgPKMode(int32_t mode) {
    const SMap* map = GetMap();
    // Such a map refuses the request without a message. ChgPKMode itself doesn't look at the map,
    // so direct callers aren't bound by this.
    if (map != nullptr && (map->GetSpecialFlags() & kMapPKFixed) != 0) return;
    ChgPKMode(mode);
}

// ---- AI trigger values

int32_t SNpc::GetAiTriggerVal(int32_t i) const {
    return i >= 0 && i < kNpcAiTriggerNum && IsGamerType() ? m_AiTrigger[i] : 0;
}

int32_t SNpc::GetAiTriggerDec(int32_t i) const {
    return i >= 0 && i < kNpcAiTriggerNum && IsGamerType() ? m_AiTriggerDec[i] : 0;
}

void SNpc::ModAiTriggerVal(int32_t i, int32_t delta) {
    if (i < 0 || i >= kNpcAiTriggerNum || !IsGamerType()) return;
    // Added as unsigned, so an overflow wraps instead of being undefined. ModAITriggerValDec holds
    // its sum between 0 and INT32_MAX instead.
    m_AiTrigger[i] = int32_t(uint32_t(m_AiTrigger[i]) + uint32_t(delta));
}

void SNpc::ModAITriggerValDec(int32_t i, int32_t delta) {
    if (i < 0 || i >= kNpcAiTriggerNum || !IsGamerType()) return;
    const int64_t v = int64_t(m_AiTriggerDec[i]) + delta;
    m_AiTriggerDec[i] = v < 0 ? 0 : int32_t(v > INT32_MAX ? INT32_MAX : v);
}

void SNpc::ChkDecAITriggerVal() {
    if (!IsGamerType()) return;
    for (int i = 0; i < kNpcAiTriggerNum; ++i) {
        // Lowers each value by its decay and stops at 0: 5 with a decay of 8 becomes 0. The 64-bit
        // difference can't overflow.
        const int64_t v = int64_t(m_AiTrigger[i]) - m_AiTriggerDec[i];
        m_AiTrigger[i] = v < 0 ? 0 : int32_t(v);
    }
}

bool SNpc::ChkAiTriggerVal(int32_t i, int32_t delta) const {
    if (i < 0 || i >= kNpcAiTriggerNum || !IsGamerType()) return false;
    // Tests what the value would be without changing it. The line must be passed, not just
    // reached: 90 plus 10 fails a line of 100, 90 plus 11 passes.
    return int64_t(m_AiTrigger[i]) + delta > PlayerCommonVar(kPlayerAiTriggerLine + i);
}

void SNpc::LoadAiTriggerDec() {
    if (m_Type != npc_type_player) return;
    for (int i = 0; i < kNpcAiTriggerNum; ++i) {
        const int32_t rec = PlayerCommonVar(kPlayerAiTriggerRec + i);
        m_AiTriggerDec[i] = rec < 0 ? 0 : rec;
    }
}

// ---- statuses beyond the actor

unsigned int SNpc::AddStatusTo(SNpc* target, uint32_t tpl, uint32_t x1, uint32_t x2, int32_t x3, uint32_t x4,
                               uint32_t x5) {
    if (target == nullptr) return 0;
    // x3 goes last in AddStatus, behind x4 and x5, so the argument order differs from this
    // method's own.
    return target->GetStatusList().AddStatus(m_Index, tpl, 0, 0, x1, x2, nullptr, x4, x5, x3);
}

void SNpc::ShareStatus(uint32_t tpl, uint32_t x1, uint32_t x2, int32_t x3, uint32_t x4, int32_t toTeam,
                       uint32_t x6) {
    // Looks for the actor's own player first and then for its master. Without a player in a team
    // the status goes to the actor itself.
    SPlayer* player = toTeam != 0 ? (GetPlayer() != nullptr ? GetPlayer() : GetMasterPlayer()) : nullptr;
    if (player != nullptr && player->GetTeamId() != 0)
        return player->GetTeamAgent().AddStatusByTplId(tpl, int32_t(x6), x1, x2, x3, x4);
    AddStatusTo(this, tpl, x1, x2, x3, x4, 0);
}

// The player of a body in a team, else null.
static SPlayer* TeamedPlayer(const SNpc* npc) {
    if (!npc->IsPlayerBody() || npc->GetUnaryAttr(npc_unary_teamid) == 0) return nullptr;
    return npc->GetPlayer();
}

// A body without a team whose caller asks for itself then.
static bool SelfWithoutTeam(const SNpc* npc, int32_t selfIfNoTeam) {
    return npc->IsPlayerBody() && npc->GetUnaryAttr(npc_unary_teamid) == 0 && selfIfNoTeam != 0;
}

// A body in a team gives the status to the team. A body without one takes it itself if
// selfIfNoTeam is set. For all other actors nothing happens.
void SNpc::AddTeamStatusByTplId(uint32_t tpl, int32_t range, int32_t selfIfNoTeam) {
    if (SPlayer* player = TeamedPlayer(this))
        return player->GetTeamAgent().AddStatusByTplId(tpl, range, 0, 0, -2, 0);
    if (SelfWithoutTeam(this, selfIfNoTeam))
        m_StatusList.AddStatus(m_Index, tpl, 0, 0, 0, 0, nullptr, 0, 0, kSelfOnlyPersist);
}

void SNpc::RmvTeamStatusByTplId(uint32_t tpl, int32_t range, int32_t selfIfNoTeam) {
    if (SPlayer* player = TeamedPlayer(this)) return player->GetTeamAgent().RmvStatusByTplId(tpl, range);
    if (SelfWithoutTeam(this, selfIfNoTeam)) m_StatusList.RmvStatusByTemplateID(tpl, 1);
}

void SNpc::RmvTeamStatusByCate(int32_t cate, int32_t range, int32_t selfIfNoTeam) {
    if (SPlayer* player = TeamedPlayer(this)) return player->GetTeamAgent().RmvStatusByCate(cate, range);
    if (SelfWithoutTeam(this, selfIfNoTeam)) m_StatusList.RmvStatusByCate(cate);
}

void SNpc::AvgTeamBlood(int32_t range, uint32_t effect, int32_t p1, int32_t p2) {
    // There is no fallback to the actor itself here: without a team nothing happens.
    if (SPlayer* player = TeamedPlayer(this)) player->GetTeamAgent().AvgBlood(range, effect, p1, p2);
}

// The actors within radius of npc (itself included) that pass the around-status filter:
// 0x2 friendly targets only, 0x4 hostile targets only.
static std::vector<SNpc*> SelectAround(SNpc* npc, int32_t radius, uint32_t flags) {
    std::vector<SNpc*> around;
    npc->CollectAround(radius, around);
    // Added by hand so that the caller goes through the same filter as the others.
    around.push_back(npc);
    std::vector<SNpc*> out;
    for (SNpc* other : around) {
        // With both bits set an actor must pass both tests; with neither, everybody in the radius
        // is taken.
        if (((flags & 0x2) != 0 && !npc->IsAttackTarget(other->GetIndex(), kNpcAtkFriendly)) ||
            ((flags & 0x4) != 0 && !npc->IsAttackTarget(other->GetIndex(), kNpcAtkHostile)))
            continue;
        out.push_back(other);
    }
    return out;
}

void SNpc::AddAroundStatusByTplId(uint32_t tpl, int32_t radius, uint32_t flags, uint32_t x4, uint32_t x5,
                                  int32_t x6, uint32_t x7, uint32_t x8) {
    // Bit 0x1 means the actor alone: radius and the x values are ignored and the status is added
    // with zeros.
    if ((flags & 0x1) != 0) {
        m_StatusList.AddStatus(m_Index, tpl, 0, 0, 0, 0, nullptr, 0, 0, kSelfOnlyPersist);
        return;
    }
    for (SNpc* npc : SelectAround(this, radius, flags))
        npc->GetStatusList().AddStatus(m_Index, tpl, 0, 0, x4, x5, nullptr, x7, x8, x6);
}

void SNpc::RmvAroundStatusByTplId(uint32_t tpl, int32_t radius, uint32_t flags) {
    if ((flags & 0x1) != 0) {
        m_StatusList.RmvStatusByTemplateID(tpl, 1);
        return;
    }
    // Selects by who is around now, not by who got the status earlier, so an actor that has since
    // left the radius keeps it.
    for (SNpc* npc : SelectAround(this, radius, flags)) npc->GetStatusList().RmvStatusByTemplateID(tpl, 1);
}

bool SNpc::SyncIme() const {
    return m_Type == npc_type_dialoger || m_Type == npc_type_sceneobj || IsFresh() ||
           m_Action.GetDoing() == npc_doing_revive;
}
