/*
 * Gives one skill instance its working values: cooldown, level, costs, damage, threat and
 * enhancements. Template columns are read through Row(), Int and IntOr0, per-level numbers through
 * Rt, and the instance's own changes are added on top. Changes made through SetSyncAttr are marked
 * in m_Dirty, and PackSyncAttr writes the marked values into one message and clears the marks.
 * Enhancement slots are bits of one synced value; Enhance and Dehance change a bit and apply or
 * take back the slot's row, while missile effects are summed when asked for. Init has to run
 * first, since it sets the id and the starting values.
 */
#include "skill/zor_skill.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "actor/zor_npc.h"
#include "actor/zor_npcstore.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_time.h"
#include "server/zor_stringres.h"
#include "server/zor_worldcore.h"
#include "skill/zor_skillcfgs.h"
#include "skill/zor_skillmgr.h"
#include "skill/zor_skillseries.h"

namespace {

// The upper end of int32; the code writes the lower end as -kMax - 1, which does not overflow
// because the constant is 64-bit.
constexpr int64_t kMax = 2147483647;
// One low bit per slot, so GetEnhancedCount ignores bits above the last slot.
constexpr uint32_t kEnhanceBits = (1u << kSkillEnhanceSlots) - 1;

// Enhancement effect types the skill instance applies itself, and those of its missiles.
enum SEnhanceEffect : int {
    // These values are compared with the first column of an effect. ApplyEnhanceRow handles
    // action, cast speed and param, FetchMissleEnhanceData the missile ones; a type listed in
    // neither has no effect there.
    enhance_missle_life = 1,
    enhance_missle_collide = 2,
    enhance_missle_speed = 3,
    enhance_action = 4,
    enhance_cast_speed = 5,
    enhance_missle_count = 6,
    enhance_missle_fly_dist = 7,
    enhance_param = 9
};

// Callers add in 64 bits first, so a sum is limited here instead of overflowing; lo and hi must
// themselves fit in 32 bits.
int32_t Clamp(int64_t v, int64_t lo, int64_t hi) {
    return int32_t(std::clamp(v, lo, hi));
}

// The product in 32 bits, as the tables' scaling uses it, divided by 100.
int32_t Percent32(int32_t a, int32_t b) {
    // The unsigned product wraps without undefined behaviour, then the signed division truncates
    // toward zero: 250 and 130 give 325, -5 and 50 give -2.
    return int32_t(uint32_t(a) * uint32_t(b)) / 100;
}

}  // namespace

// Gives null both for an absent actor and for a record that is not valid, so callers need only one
// test.
SNpc* SSkillValidNpc(int index) {
    SNpc* npc = g_NpcStore.GetNpc(index);
    return npc != nullptr && npc->IsValid() ? npc : nullptr;
}

// ---- lifecycle and state

int SSkill::Init(unsigned int id, SSkillStatus status) {
    // The id is set before Row() is asked for, since that call takes no id of its own.
    m_Id = id;
    const SSkillAttrQueryer q = Row();
    m_NextCastTime = 0;
    // The start values are written straight into m_Sync and m_Dirty is cleared at the end, so
    // PackSyncAttr sends none of them; only later changes go out.
    std::fill(std::begin(m_Sync), std::end(m_Sync), 0);
    m_Sync[skill_sync_status] = status;
    m_Sync[skill_sync_chgdir_flag] = q.GetInt(skill_attr_chgdir_flag);
    m_Sync[skill_sync_interrupt_cond] = q.GetInt(skill_attr_intterupt_cond);
    m_BaseLevel = q.GetInt(skill_attr_lv);
    // -1 stands for no override; ApplyEnhanceRow takes an action only while it finds this value.
    m_ActionOverride = -1;
    m_EnhanceParam = -1;
    m_Owner = -1;
    m_ExtraCastSpeed = m_ExtraExplodeProb = m_ExtraExplodeDamage = m_ExtraMaxTargets = 0;
    m_SummonId = m_SummonEnhance = 0;
    m_ExtraMinistun = m_ExtraMinistunResist = m_ExtraAtkMinistunTime = m_ExtraHurtDist = 0;
    std::fill(std::begin(m_ExtraHurtaway), std::end(m_ExtraHurtaway), 0);
    m_ExtraCastTimeScale = m_ExtraEnvSpeed = m_EnhanceContiLimit = 0;
    m_StrengthCost = q.IsValid() ? q.GetInt(skill_attr_strength) : 0;
    m_SelfStatusId = m_SelfStatusProb = m_TargetStatusId = m_TargetStatusProb = -1;
    m_TriggerFlags = uint32_t(q.GetInt(skill_attr_notify_trigger_flag));
    m_ThreatBonus = q.GetInt(skill_attr_threat);
    m_ThreatScale = q.GetInt(skill_attr_theat_scale);
    std::fill(std::begin(m_Dirty), std::end(m_Dirty), 0);
    return 0;
}

// Writing the value already held sets no mark. Several changes between two packs send only the
// last value, as the mark does not count them.
void SSkill::SetSyncAttr(uint32_t attr, int32_t v) {
    if (attr >= skill_sync_num || m_Sync[attr] == v) return;
    m_Sync[attr] = v;
    m_Dirty[attr] = 1;
}

// Packing clears the marks as it goes, so a change appears in one message only; a second call
// straight after returns 0.
uint32_t SSkill::PackSyncAttr(std::span<uint8_t> buf) {
    SByteWriter p(buf);
    p.U8(kSkillSyncMsg).U16(uint16_t(m_Id));
    for (uint32_t a = 0; a < skill_sync_num; ++a) {
        if (m_Dirty[a] == 0) continue;
        p.U8(uint8_t(a)).I32(m_Sync[a]);
        m_Dirty[a] = 0;
    }
    // The head takes 3 bytes and an entry 5, so two changed attributes give 13. A length of 3
    // means nothing was marked and becomes 0, which SyncAttr does not send.
    return p.Pos() == 3 ? 0 : uint32_t(p.Pos());
}

void SSkill::SyncAttr(int playerIndex) {
    uint8_t buf[kSkillSyncMsgMax];
    const uint32_t len = PackSyncAttr(buf);
    if (len != 0) SSendMsgToPlayer(playerIndex, buf, len, 0);
}

void SSkill::SetStatus(int status) {
    if (status >= skill_status_inactive && status < skill_status_num) SetSyncAttr(skill_sync_status, status);
}

// ---- cooldown

void SSkill::CoolDown(uint32_t ms) {
    // A length of 0 leaves a running cooldown as it is; it does not end it.
    if (ms != 0) m_NextCastTime = SGetMilliSecondes() + ms;
}

// The clock wraps every 49 days: the end is compared by the signed distance to now.
int SSkill::IsCooling() const {
    // With the end at 500 and the clock at 4294967000, just before the wrap, the distance is 796
    // and the skill still cools. The separate test for 0 is needed because a skill that never
    // cooled would otherwise seem to be cooling while the clock is above 2^31.
    return m_NextCastTime != 0 && int32_t(m_NextCastTime - SGetMilliSecondes()) > 0 ? 1 : 0;
}

uint32_t SSkill::GetLeftCDTime() const {
    const int32_t left = int32_t(m_NextCastTime - SGetMilliSecondes());
    return m_NextCastTime != 0 && left > 0 ? uint32_t(left) : 0;
}

// The per-level cut starts at level 2: a template cooldown of 10000, a param of 200 and level 5
// give 10000 - 4 * 200 = 9200. The extra part may be negative, and the result stops at 0.
int SSkill::GetCoolDown() const {
    int64_t cd = int64_t(Int(skill_attr_cooldown)) + m_Sync[skill_sync_extra_cooldown];
    const int level = GetLevel();
    if (level >= 1) cd -= int64_t(Int(skill_attr_cooldown_param)) * (level - 1);
    return Clamp(cd, 0, kMax);
}

// Adds to the extra part, whereas SetCoolDown replaces it. Both change the length that GetCoolDown
// returns and leave a cooldown already running alone.
void SSkill::ChgCoolDown(int ms) {
    SetSyncAttr(skill_sync_extra_cooldown,
                Clamp(int64_t(m_Sync[skill_sync_extra_cooldown]) + ms, -kMax - 1, kMax));
}

void SSkill::SetCoolDown(int ms) {
    if (ms >= 0) SetSyncAttr(skill_sync_extra_cooldown, ms);
}

// All bits set tells a missing template row apart from group 0.
unsigned int SSkill::GetCDGroup() const {
    const SSkillAttrQueryer q = Row();
    return q.IsValid() ? unsigned(q.GetInt(skill_attr_cdgroup)) : 0xFFFFFFFFu;
}

// ---- levels

int SSkill::GetMaxLevel() const {
    // A valid owner raises the limit by its GetTransCnt: a template maximum of 10, 2 per count and
    // a count of 3 give 16. A negative product counts as 0, so it never lowers the limit.
    int64_t max = Int(skill_attr_max_lv);
    const SNpc* owner = SSkillValidNpc(m_Owner);
    if (owner != nullptr)
        max += std::max<int64_t>(0, int64_t(Int(skill_attr_trans_add_maxlv)) * owner->GetTransCnt());
    return Clamp(max, -kMax - 1, kMax);
}

// Moves only the extra level and keeps the base. A step that would leave 0..max is refused whole,
// not cut short: base 8, extra 1 and delta 2 with a maximum of 10 change nothing.
void SSkill::ModLevel(int delta) {
    if (!Row().IsValid()) return;
    // GetMaxLevel is the fallback when the first limit is below 1.
    int max = GetOrignalMaxLevel();
    if (max < 1) max = GetMaxLevel();
    const int64_t level = int64_t(m_BaseLevel) + m_Sync[skill_sync_extra_level] + delta;
    if (level < 0 || level > max) return;
    SetSyncAttr(skill_sync_extra_level, m_Sync[skill_sync_extra_level] + delta);
}

int SSkill::GetLvUpReq(int level) const {
    return IntOr0(skill_attr_lv_param_a) * level + IntOr0(skill_attr_lv_param_b);
}

// ---- per-level values

int SSkill::Rt(int level, int col) {
    // Without the per-level table the answer is 0, so the costs and values scaled by it become 0
    // too.
    const SSkillLvRtCfg* rt = SGetSkillRtCfgSet();
    return rt != nullptr ? rt->GetLvVal(level, col) : 0;
}

// Levels past the last table row use that row: with 100 rows, level 120 reads row 100. Damage and
// threat go through this, while the cost getters pass their level on unchanged.
int SSkill::LevelCapped() const {
    const SSkillLvRtCfg* rt = SGetSkillRtCfgSet();
    const int level = GetLevel();
    return rt != nullptr && level > rt->GetRowNum() ? rt->GetRowNum() : level;
}

int SSkill::GetLvCostVal(int level) const {
    // The table column is a percentage of the template cost: 200 at 150 gives 300. Levels below 1
    // cost nothing.
    if (!Row().IsValid() || level < 1) return 0;
    return Percent32(Int(skill_attr_cost_val), Rt(level, skill_lv_manacost));
}

int SSkill::GetLvCostP(int level) const {
    if (!Row().IsValid()) return 0;
    return Percent32(Int(skill_attr_cost_p), Rt(level, skill_lv_manacost));
}

// The flat extra cost cannot drop below 0; a discount has to come through ChgCostPExtra, which
// accepts negative totals.
void SSkill::ChgCostValExtra(int v) {
    SetSyncAttr(skill_sync_extra_cost_val, Clamp(int64_t(m_Sync[skill_sync_extra_cost_val]) + v, 0, kMax));
}

void SSkill::SetCostValExtra(int v) {
    if (v >= 0) SetSyncAttr(skill_sync_extra_cost_val, v);
}

void SSkill::ChgCostPExtra(int v) {
    SetSyncAttr(skill_sync_extra_cost_p,
                Clamp(int64_t(m_Sync[skill_sync_extra_cost_p]) + v, -kMax - 1, kMax));
}

// Adds the flat cost, then a share that depends on the cost type, then the extra percentage on the
// whole sum. With cost 100, extra 20, type 1, a mana limit of 5000, a cost_p of 3 and an extra
// percentage of -10: 120 + 150 = 270, less 27, gives 243.
int SSkill::GetTotalCostByNpcIdx(int actorIndex) const {
    int64_t total = int64_t(GetCostVal()) + m_Sync[skill_sync_extra_cost_val];
    const SNpc* actor = SSkillValidNpc(actorIndex);
    // Without a valid actor only the flat part is returned, with neither the share nor the extra
    // percentage.
    if (actor == nullptr) return Clamp(total, -kMax - 1, kMax);
    const int64_t costP = IntOr0(skill_attr_cost_p);
    switch (GetCostType()) {
        case 0:
            total += int64_t(actor->GetLifeUpLimit(compound_current_idx)) * costP / 100;
            break;
        case 1:
            total += int64_t(actor->GetManaUpLimit(compound_current_idx)) * costP / 100;
            break;
        case 2:
            // This type does not look at the actor: a cost_p of 3 adds 300.
            total += costP * 100;
            break;
        default:
            break;
    }
    total += total * m_Sync[skill_sync_extra_cost_p] / 100;
    return Clamp(total, 0, kMax);
}

int SSkill::GetLvUpCostProfeciency(int level) const {
    return Rt(level, skill_lv_profeciency);
}

int SSkill::GetLvUpCostEnergy(int level) const {
    return Rt(level, skill_lv_costenergyp);
}

int SSkill::GetLvUpCostContribute(int level) const {
    return Rt(level, skill_lv_costcontribute);
}

int SSkill::GetLvUpLeagueRes(int level) const {
    return Rt(level, skill_lv_leagueres);
}

// Styles 4, 2 and 3 read an absolute amount from their own column. Other styles scale the
// template's lv_exp by a percentage: 300 at 250 gives 750.
int SSkill::GetLvUpCostExp(int level) const {
    int64_t cost = 0;
    switch (GetActStyle()) {
        case 4:
            cost = Rt(level, skill_lv_ride_costexp);
            break;
        case 2:
        case 3:
            cost = Rt(level, skill_lv_costexp_life);
            break;
        default:
            cost = int64_t(IntOr0(skill_attr_lv_exp)) * Rt(level, skill_lv_costexp) / 100;
            break;
    }
    return Clamp(cost, 0, kMax);
}

// Picks its column by style in the same way as GetLvUpCostExp, so a new style has to be added to
// both switches.
int SSkill::GetLvUpCostMoney(int level) const {
    int64_t cost = 0;
    switch (GetActStyle()) {
        case 4:
            cost = Rt(level, skill_lv_ride_costmoney);
            break;
        case 2:
        case 3:
            cost = Rt(level, skill_lv_costmoney_life);
            break;
        default:
            cost = int64_t(IntOr0(skill_attr_lv_money)) * Rt(level, skill_lv_costmoney) / 100;
            break;
    }
    return Clamp(cost, 0, kMax);
}

int SSkill::GetLvRideCnt(int level) const {
    return GetActStyle() == 4 ? Rt(level, skill_lv_ride) : 0;
}

// The columns of one damage kind lie two after those of the kind before, hence 2 * k; the same
// step is used for the extra values in m_Sync.
int SSkill::GetDamageVal(int k) const {
    if (k < 0 || k >= kSkillDamageKinds || !Row().IsValid()) return 0;
    return Percent32(Int(skill_attr_damage_val_0 + 2 * k), Rt(LevelCapped(), skill_lv_dmg));
}

int SSkill::GetDamageLvP(int k) const {
    if (k < 0 || k >= kSkillDamageKinds || !Row().IsValid()) return 0;
    return Percent32(Int(skill_attr_damage_lvp_0 + 2 * k), Rt(LevelCapped(), skill_lv_dmg));
}

// The level share is in ten-thousandths: damage 500, extra 50, a GetDamageLvP of 2000 and an actor
// level of 80 give 500 + 50 + 16 = 566.
int SSkill::CalcCurDamageVal(const SNpc* actor, int k) const {
    if (actor == nullptr || k < 0 || k >= kSkillDamageKinds) return 0;
    const int64_t v = int64_t(GetDamageVal(k)) + m_Sync[skill_sync_extra_damage_val_0 + 2 * k] +
                      int64_t(GetDamageLvP(k)) * actor->GetCalcLevel() / 10000;
    return Clamp(v, -kMax - 1, kMax);
}

// A kind out of range still gets the template percentage, just without an extra.
int SSkill::CalcCurNpcDmgP(int k) const {
    const int extra = k >= 0 && k < kSkillDamageKinds ? m_Sync[skill_sync_extra_damage_p_0 + 2 * k] : 0;
    return Int(skill_attr_npcdamage_percent) + extra;
}

// The extra damage of kinds 0 and 1 changes without a change mark: the client does not show it.
void SSkill::ChgExtraDamageV(int k, int v) {
    if (k != 0 && k != 1) return;
    int32_t& a = m_Sync[skill_sync_extra_damage_val_0 + 2 * k];
    a = Clamp(int64_t(a) + v, 0, kMax);
}

void SSkill::ChgExtraDamageP(int k, int v) {
    if (k != 0 && k != 1) return;
    int32_t& a = m_Sync[skill_sync_extra_damage_p_0 + 2 * k];
    a = Clamp(int64_t(a) + v, -kMax, kMax);
}

// Turns a percentage of the present level's damage into a flat amount: damage 500 and p 20 add
// 100. The amount is fixed at the call and does not follow later level changes.
void SSkill::ChgExtraDamageVP(int k, int p) {
    if (k != 0 && k != 1) return;
    int32_t& a = m_Sync[skill_sync_extra_damage_val_0 + 2 * k];
    a = Clamp(int64_t(a) + int64_t(GetDamageVal(k)) * p / 100, -kMax, kMax);
}

int SSkill::GetThreat() const {
    if (!Row().IsValid()) return 0;
    return Percent32(Int(skill_attr_threat), Rt(LevelCapped(), skill_lv_threat)) + m_ThreatBonus;
}

// ---- enhancement

int SSkill::EnhanceCol(int i, int member) const {
    // Member 0 is the enhancement row id, 1 the slot required first, 2 the role level, 3 the cost,
    // and 4 decides whether the slot is savable.
    return skill_attr_enhance_0_id + kSkillEnhanceStride * i + member;
}

// A negative column becomes a large unsigned number and therefore gives all kSkillEnhanceSlots.
int SSkill::GetMaxEnhanceCount() const {
    return int(std::min<uint32_t>(uint32_t(IntOr0(skill_attr_enhance_max_num)), kSkillEnhanceSlots));
}

// A slot out of range counts as not enhanced; the range test also keeps the shift within the width
// of the state.
int SSkill::IsEnhanced(int i) const {
    return i >= 0 && i < kSkillEnhanceSlots && (uint32_t(GetEnhanceState()) >> i & 1) != 0 ? 1 : 0;
}

int SSkill::GetEnhancedCount() const {
    return std::popcount(uint32_t(GetEnhanceState()) & kEnhanceBits);
}

int SSkill::GetEnhancePrecond(int i) const {
    return i >= 0 && i < kSkillEnhanceSlots ? IntOr0(EnhanceCol(i, 1)) : 0;
}

// -1 means no level requirement; Enhance relies on this value.
int SSkill::GetEnhanceRelyRoleLevel(int i) const {
    return i >= 0 && i < kSkillEnhanceSlots && Row().IsValid() ? Int(EnhanceCol(i, 2)) : -1;
}

// A slot of an existing row costs at least 1; 0 is returned only for a slot out of range or a
// missing row.
int SSkill::GetEnhanceCost(int i) const {
    if (i < 0 || i >= kSkillEnhanceSlots || !Row().IsValid()) return 0;
    const int cost = Int(EnhanceCol(i, 3));
    return cost > 0 ? cost : 1;
}

SSkillEnhanceQueryer SSkill::SlotEnhance(int i) const {
    return SSkillEnhanceQueryer(i >= 0 && i < kSkillEnhanceSlots ? unsigned(IntOr0(EnhanceCol(i, 0))) : 0u);
}

int SSkill::GetEnhanceStatusId(int i) const {
    const SSkillEnhanceQueryer e = SlotEnhance(i);
    return e.IsValid() ? e.GetInt(skill_enhance_cfg_attr_status_id) : 0;
}

int SSkill::GetDehanceStatusId(int i) const {
    const SSkillEnhanceQueryer e = SlotEnhance(i);
    return e.IsValid() ? e.GetInt(skill_enhance_cfg_attr_dehance_status_id) : 0;
}

const char* SSkill::GetEnahnceName(int i) const {
    return SlotEnhance(i).GetStr(skill_enhance_cfg_attr_name);
}

const char* SSkill::GetEnhanceDesc(int i) const {
    return SlotEnhance(i).GetStr(skill_enhance_cfg_attr_desc);
}

const char* SSkill::GetEnhanceImage(int i) const {
    return SlotEnhance(i).GetStr(skill_enhance_cfg_attr_image);
}

// Apply and undo must mirror each other, as the instance keeps only the results. Cast speed is a
// sum, so several slots add up, while the action override holds a single value.
bool SSkill::ApplyEnhanceRow(int i, bool apply) {
    const SSkillEnhanceQueryer e = SlotEnhance(i);
    if (!e.IsValid()) return false;
    for (int j = 0; j < kSkillEnhanceEffects; ++j) {
        const int type = e.GetInt(skill_enhance_effect_0 + kSkillEnhanceEffectStride * j);
        const int param = e.GetInt(skill_enhance_effect_0 + kSkillEnhanceEffectStride * j + 1);
        if (type == enhance_cast_speed) {
            m_ExtraCastSpeed += apply ? param : -param;
        } else if (type == enhance_param) {
            m_EnhanceParam = apply ? param : -1;
        } else if (type == enhance_action) {
            // The first action applied keeps its place against later slots, and undoing clears it
            // only when the slot's own action is the one in force.
            if (apply && m_ActionOverride == -1 && param != -1) m_ActionOverride = param;
            if (!apply && m_ActionOverride == param) m_ActionOverride = -1;
        }
    }
    return true;
}

// Adds the status and removes it at once by the id AddStatus returned, so it does not stay on the
// actor. An id of 0 means there is nothing to remove.
void SSkill::PulseStatus(int actorIndex, int statusId) {
    SNpc* actor = SSkillValidNpc(actorIndex);
    if (actor == nullptr || statusId <= 0) return;
    const unsigned int id = actor->GetStatusList().AddStatus(actorIndex, unsigned(statusId), 0, 0, 0, 0,
                                                             nullptr, 0, 0, kStatusPersistKeep);
    if (id != 0) actor->GetStatusList().RmvStatusByID(id);
}

// Returns 1 only when the slot was newly enhanced; a slot already on gives 0. No skill points are
// taken here.
int SSkill::Enhance(int actorIndex, int i, bool checkRequirements) {
    if (i < 0 || i >= GetMaxEnhanceCount() || IsEnhanced(i)) return 0;
    if (checkRequirements) {
        const int rely = GetEnhanceRelyRoleLevel(i);
        const SNpc* actor = SSkillValidNpc(actorIndex);
        // With a level requirement set, a missing actor is refused as well.
        if (rely != -1 && (actor == nullptr || rely > actor->GetLevel())) return 0;
        // The precondition is a slot number, so 0 names the first slot and only -1 means none.
        const int precond = GetEnhancePrecond(i);
        if (precond != -1 && !IsEnhanced(precond)) return 0;
    }
    // A slot whose enhancement row is missing is refused before anything changes.
    if (!ApplyEnhanceRow(i, true)) return 0;
    SetSyncAttr(skill_sync_enhance_state, int32_t(uint32_t(GetEnhanceState()) | 1u << i));
    PulseStatus(actorIndex, GetEnhanceStatusId(i));
    return 1;
}

// The bit goes off even when the enhancement row is missing; only the undo and the status need the
// row. Slots that had this one as precondition stay on.
void SSkill::Dehance(int actorIndex, int i) {
    if (!IsEnhanced(i)) return;
    SetSyncAttr(skill_sync_enhance_state, int32_t(uint32_t(GetEnhanceState()) & ~(1u << i)));
    if (Row().IsValid() && ApplyEnhanceRow(i, false)) PulseStatus(actorIndex, GetDehanceStatusId(i));
}

// Touches only the slots that differ: going from state 1 to 2 dehances slot 0 and enhances slot 1.
// Requirements are skipped because slots are walked in ascending order, where a precondition may
// come later. Enhance can still refuse a slot, and its bit then stays off.
void SSkill::ChgEnhance(int actorIndex, int newState) {
    if (GetEnhanceState() == newState) return;
    for (int i = 0; i < kSkillEnhanceSlots; ++i) {
        const bool now = IsEnhanced(i) != 0;
        const bool wanted = (uint32_t(newState) >> i & 1) != 0;
        if (now == wanted) continue;
        if (now) {
            Dehance(actorIndex, i);
        } else {
            Enhance(actorIndex, i, false);
        }
    }
}

// Clears the caller's data first, then sums over the enhanced slots: two slots with speed 100 and
// 50 for this missile give 150.
void SSkill::FetchMissleEnhanceData(SSkillMissleEnhanceData& data, unsigned int missileId) const {
    data = SSkillMissleEnhanceData();
    if (!Row().IsValid()) return;
    for (int i = 0; i < GetMaxEnhanceCount(); ++i) {
        if (!IsEnhanced(i)) continue;
        const SSkillEnhanceQueryer e = SlotEnhance(i);
        for (int j = 0; j < kSkillEnhanceEffects && e.IsValid(); ++j) {
            const int base = skill_enhance_effect_0 + kSkillEnhanceEffectStride * j;
            const int param0 = e.GetInt(base + 1);
            // -1 makes the effect count for every missile; another value must equal the missile
            // id.
            if (param0 != -1 && unsigned(param0) != missileId) continue;
            const int param1 = e.GetInt(base + 2);
            switch (e.GetInt(base)) {
                case enhance_missle_life:
                    data.lifeTime += param1;
                    break;
                case enhance_missle_collide:
                    data.collide += param1;
                    break;
                case enhance_missle_speed:
                    data.speed += param1;
                    break;
                case enhance_missle_fly_dist:
                    data.flyDistLimit += param1;
                    break;
                case enhance_missle_count:
                    data.count += param1;
                    break;
                default:
                    break;
            }
        }
    }
}

// Keeps the slots whose member 4 is 0: with slots 0 and 1 on and a 1 there for slot 1, state 3 is
// saved as 1.
int SSkill::CalcSavableEnhanceState() const {
    if (!Row().IsValid()) return 0;
    uint32_t bits = 0;
    for (int i = 0; i < kSkillEnhanceSlots; ++i) {
        if (IsEnhanced(i) && Int(EnhanceCol(i, 4)) == 0) bits |= 1u << i;
    }
    return int(bits);
}

// ---- modifiers

void SSkill::ModEnhanceFlags(uint32_t bits, bool on) {
    SetBits(skill_sync_extra_flags, bits, on);
}

void SSkill::ModExtraContiLv(int v) {
    SetSyncAttr(skill_sync_extra_conti_lv,
                Clamp(int64_t(m_Sync[skill_sync_extra_conti_lv]) + v, -kMax, kMax));
}

// Converts degrees to units of 65536 per full turn: 90 adds 16384, and 1 adds 182 after
// truncation.
void SSkill::ModExtraAtkAngle(int degrees) {
    SetSyncAttr(skill_sync_extra_atk_angle,
                m_Sync[skill_sync_extra_atk_angle] + int32_t(int64_t(degrees) * 65536 / 360));
}

void SSkill::ModChgDirFlag(uint32_t bits, bool on) {
    SetBits(skill_sync_chgdir_flag, bits, on);
}

void SSkill::ModIntteruptCond(uint32_t bits, bool on) {
    SetBits(skill_sync_interrupt_cond, bits, on);
}

// The four parts add up, so a caller takes a change back by passing the negated values. They lie
// outside m_Sync and are not sent by PackSyncAttr.
void SSkill::ModExtraHurtaway(int dist, int height, int third, int airRate) {
    m_ExtraHurtaway[0] += dist;
    m_ExtraHurtaway[1] += height;
    m_ExtraHurtaway[2] += third;
    m_ExtraHurtaway[3] += airRate;
}

void SSkill::ChgSelfExtraIncosStatus(int id, int n) {
    m_SelfStatusId = id;
    m_SelfStatusProb += n;
}

void SSkill::ChgTargetExtraIncosStatus(int id, int n) {
    m_TargetStatusId = id;
    m_TargetStatusProb += n;
}

void SSkill::ChgExtraExplodeProb(int v) {
    m_ExtraExplodeProb = Clamp(int64_t(m_ExtraExplodeProb) + v, 0, kMax);
}

void SSkill::ChgExtraExplodeDamage(int v) {
    m_ExtraExplodeDamage = Clamp(int64_t(m_ExtraExplodeDamage) + v, 0, kMax);
}

void SSkill::ChgExtraMaxAtkTarget(int v) {
    m_ExtraMaxTargets = Clamp(int64_t(m_ExtraMaxTargets) + v, 0, kMax);
}

// A summon id of 0 means no replacement is set, and the template's id is used.
uint32_t SSkill::GetSummonId() const {
    return m_SummonId != 0 ? m_SummonId : uint32_t(Int(skill_attr_summon_id));
}

// ---- template accessors

bool SSkill::CanTurnCast() const {
    if (!Row().IsValid()) return false;
    return Int(skill_attr_canturncast) != 0 || HasFlag(skill_extra_turn_cast);
}

// True means that bit t - 1 is not in the mask: with mask 5, types 1 and 3 give false and type 2
// gives true. Types outside 1..32 give true before the shift is reached.
bool SSkill::IsNeedWeapon(int t) const {
    if (t < 1 || t > 32) return true;
    return (uint32_t(GetNeedWeaponType()) >> (t - 1) & 1) == 0;
}

bool SSkill::CanNoFightUse() const {
    if (!Row().IsValid()) return false;
    const int use = GetDefFunc();
    return use == 15 || use == 20 || (uint32_t(GetSpecialFlag()) & 16) != 0;
}

const char* SSkill::GetDefFuncStr() const {
    const SStringRes* res = SGetStringRes();
    return res != nullptr ? res->GetDefSkillUseTypename(GetDefFunc()) : "";
}

// The enhancement lengthens only a limit of at least 1; 0 and negative values are returned
// unchanged.
int SSkill::GetContiCastLimitTime() const {
    const int limit = Int(skill_attr_contitime);
    return limit >= 1 ? limit + m_EnhanceContiLimit : limit;
}

// A skill with a parent group of 1 or more is not directly usable, whatever its status.
bool SSkill::IsDirectUsable() const {
    if (!Row().IsValid()) return false;
    return GetStatus() == skill_status_usable && Int(skill_attr_parent_skill_group) < 1;
}

int SSkill::GetCurUserDataVal(int i) const {
    return i >= 0 && i < 3 ? IntOr0(skill_special_userdata_0 + kSkillUserDataStride * i) : 0;
}

unsigned int SSkill::GetMainSeriesId() const {
    const SMainSeriesRelationSet* series = SGetMainSeriesRelationSet();
    return series != nullptr ? series->GetSeriesOfSkill(m_Id) : 0;
}

bool SSkill::IsProficiencyAve() const {
    return SSkillMgr::IsProficientcyAve(m_Id);
}

// ---- parameter helpers

int SSkill::ZeroExtraPitch(int& p1, int&, int& p3) {
    // -2 clears p3 entirely, while -1 clears only its low 16 bits: 0x00030014 becomes 0x00030000.
    // Other values leave it alone.
    if (p1 == -2) p3 = 0;
    if (p1 == -1) p3 = int(uint32_t(p3) & 0xFFFF0000u);
    return 1;
}

// Multiplies two percentages: attack speed 20 and cast speed 50 give 120 * 150 / 10000 = 1.8. A
// sum below 1 is replaced by 100, which is neutral, so the ratio stays positive. A null actor
// leaves the caller's ratio untouched.
void SSkill::CalcCastAct(const SNpc* actor, float& ratio) const {
    if (actor == nullptr) return;
    int a = actor->GetAttackSpeed(compound_current_idx) + 100;
    int b = CalcTotalCastSpeed() + 100;
    if (a < 1) a = 100;
    if (b < 1) b = 100;
    ratio = float(int64_t(a) * b) / 10000.0f;
}
