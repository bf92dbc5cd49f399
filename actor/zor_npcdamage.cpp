// The damage formulas of an attacker's numeric object and the damage intake of a victim.
#include <algorithm>

#include "actor/zor_damagewrapper.h"
#include "actor/zor_npc.h"
#include "actor/zor_npccfg.h"
#include "actor/zor_npcstore.h"
#include "player/zor_player.h"
#include "skill/zor_damagehelper.h"

namespace {

constexpr int kLifeKind = 0;
constexpr int kManaKind = 1;
constexpr int kElemNum = 5;
constexpr int kDebuffNum = 6;

// Reads 0 where no configuration is available, so the formulas below must cope with parameters
// that are all zero.
int64_t Cfg(int key) {
    const SNpcCfg* cfg = SGetNpcCfg();
    return cfg != nullptr ? cfg->GetInt(kNpcCommonVar, key) : 0;
}

// p and q both act as percentages, hence the 10000. Multiplying first keeps the precision: 150, 80
// and 200 give 2400000 / 10000 = 240.
int64_t Scaled(int64_t p, int64_t q, int64_t d) {
    return p * q * d / 10000;
}

SNpc* LiveNpc(int32_t index) {
    SNpc* npc = g_NpcStore.GetNpc(index);
    return npc != nullptr && npc->IsValid() ? npc : nullptr;
}

}  // namespace

// ---- damage formulas (the attacker's numeric object)

int64_t SNpcNumeric::GetPhyMagDamageTo(int kind, const SNpc* target, int hostile, int64_t extra, int64_t p,
                                       int64_t q) const {
    if (target == nullptr || m_Npc == nullptr || kind < 0 || kind > 1) return 0;
    const int64_t a = m_Npc->GetDotDamage(uint32_t(kind));
    // A non-hostile hit skips defense and floor and yields a negative amount, which RecvDamage
    // later subtracts and so turns into a gain.
    if (hostile == 0) return Scaled(p, q, -(a + extra));
    int64_t d = a + extra - target->GetDotDefense(uint32_t(kind), compound_current_idx);
    // The floor grows with the attacker's level: a parameter of 50 at level 30 gives 15. It is
    // applied before the scaling, so small p and q can still bring the result below it.
    const int32_t floor = int32_t(Cfg(kNpcDmgCalParamMin)) * m_Npc->GetCalcLevel() / 100;
    d = std::max<int64_t>(d, floor);
    return std::max<int64_t>(Scaled(p, q, d), 0);
}

int64_t SNpcNumeric::GetIgnoreDefenseDamageTo(const SNpc* target, int64_t extra, int64_t p, int64_t q) const {
    if (target == nullptr || m_Npc == nullptr) return 0;
    const int64_t i = m_Npc->GetIgnoreDefDamage(compound_current_idx);
    const int64_t f = target->GetFinalDecDamage(compound_current_idx);
    // Unlike the physical and magic formula there is no level floor here; a reduction larger than
    // the damage simply ends at 0.
    return std::max<int64_t>(Scaled(p, q, i + extra - f), 0);
}

int64_t SNpcNumeric::GetElemDamageTo(const SNpc* target, int hostile, int e, int64_t extra, int64_t p,
                                     int64_t q) const {
    if (target == nullptr || m_Npc == nullptr || e < 0 || e >= kElemNum) return 0;
    const int64_t elem = m_Npc->GetElemAttr(uint32_t(e), 0, compound_current_idx);
    // An attacker without a value in this element deals nothing with it, and extra is then not
    // counted either.
    if (elem == 0) return 0;
    if (hostile == 0) return Scaled(p, q, -elem);
    const int64_t resist = target->GetElemAttr(uint32_t(e), 1, compound_current_idx);
    const int64_t ignore = m_Npc->GetElemAttr(uint32_t(e), 2, compound_current_idx);
    // Only the resistance left after the attacker's ignore value counts. With a parameter of 1,
    // elem 500, resist 300 and ignore 100, the cut is 500 * 200 / 1000 = 100, leaving 400. An
    // ignore value above the resistance raises the damage.
    int64_t d = elem - Cfg(kNpcDmgCalParamA) * elem * (resist - ignore) / 1000;
    const int64_t diff =
        int64_t(target->GetPhyVal(compound_current_idx)) - m_Npc->GetMagVal(compound_current_idx);
    const int64_t slop = Cfg(kNpcElemSlopParam);
    // s is the divisor of the next step and is held at slop or more. With slop 100 and diff 30, 50
    // + 30 = 80 is raised to 100, the factor is 10000 - 3000 = 7000, and 400 becomes 280. A
    // negative diff raises the damage instead.
    int64_t s = slop / 2 + diff;
    if (s < slop) s = slop;
    if (s != 0) d = (10000 - diff * 10000 / s) * d / 10000;
    const int64_t ca = Cfg(kNpcElemDmgParamA);
    const int64_t cb = Cfg(kNpcElemDmgParamB);
    // The cap is left out when its divisor would be zero. At diff 0 it equals elem. With ca 100,
    // cb 50, diff 30 and elem 500 it is 11500 * 500 / 130 / 100 = 442, so a d of 280 passes
    // unchanged.
    if (ca + diff != 0) {
        const int64_t cap = (cb * diff + int32_t(ca * 100)) * elem / (ca + diff) / 100;
        d = std::min(d, cap);
    }
    // The minimum of 1 holds before extra and the scaling are applied, so the returned damage can
    // still be 0.
    if (d < 1) d = 1;
    return std::max<int64_t>(Scaled(p, q, d + extra), 0);
}

int64_t SNpcNumeric::GetElemDmgTrigProb(const SNpc* target, int e) const {
    if (target == nullptr || m_Npc == nullptr || e < 0 || e >= kElemNum) return 0;
    const int64_t a = m_Npc->GetElemAttr(uint32_t(e), 3, compound_current_idx);
    const int64_t r = target->GetElemAttr(uint32_t(e), 4, compound_current_idx);
    const int64_t n = a + r + Cfg(kNpcElemCalcParamA);
    // n is the divisor below; a sum of zero means no chance at all.
    if (n == 0) return 0;
    const int64_t result = Cfg(kNpcElemCalcParamB) * (a / n) + Cfg(kNpcElemCalcParamC);
    return std::max<int64_t>(result, 0);
}

int64_t SNpcNumeric::GetDebuffDmgTrigProb(const SNpc* target, int debuff, int64_t base) const {
    if (target == nullptr || m_Npc == nullptr || debuff < 0 || debuff >= kDebuffNum) return 0;
    const int32_t diff = m_Npc->GetDebuffAttr(uint32_t(debuff), 0, compound_current_idx) -
                         target->GetDebuffAttr(uint32_t(debuff), 1, compound_current_idx);
    // Resistance can cancel the attacker's share but does not eat into base. A diff of 30 with a
    // parameter of 50 and base 10 gives 25; a diff of -30 gives 10.
    return std::max<int64_t>(std::max(diff, 0) * Cfg(kNpcDebuffCalcParamA) / 100 + base, 0);
}

// ---- intake (the victim)

int32_t SNpc::GetAttackDmgType() const {
    if (m_Type != npc_type_player) return 7;
    return m_Profession == 0 || m_Profession == 1 ? 5 : 6;
}

// The strict comparison starting at 0 gives a tie to the lower index and leaves -1 when no element
// has a positive value.
int32_t SNpc::GetMaxElemDmgType() const {
    int32_t best = -1, bestValue = 0;
    for (int e = 0; e < kElemNum; ++e) {
        const int32_t v = GetElemAttr(uint32_t(e), 0, compound_current_idx);
        if (v > bestValue) {
            best = e;
            bestValue = v;
        }
    }
    return best;
}

// Gives a mask with one bit set, so element 3 becomes 8. Actors that are not players give 0, as do
// players without a positive element.
int32_t SNpc::GetAttackElemDmgType() const {
    const int32_t e = m_Type == npc_type_player ? GetMaxElemDmgType() : -1;
    return e >= 0 ? 1 << e : 0;
}

// Adds up the records by kind, lets the victim's status list alter both totals, then applies the
// no-damage state. It reads kDamageRecordNum entries whatever count is passed, so the array must
// hold that many.
void SNpc::CalcDamage(int32_t attacker, const SOutputDamageInfo* records, int32_t, int& life, int& mana,
                      int a, unsigned int b, int zeroIsHit, int zeroAsDamage) {
    life = 0;
    mana = 0;
    if (LiveNpc(attacker) == nullptr || records == nullptr) return;
    int64_t l = 0, m = 0;
    for (int i = 0; i < kDamageRecordNum; ++i) (records[i].kind == kLifeKind ? l : m) += records[i].value;
    l = SClampDamage(l);
    m = SClampDamage(m);
    // This comes before the status hooks, so they are given the replaced value and not the zero.
    if (zeroIsHit != 0 && l == 0) l = zeroAsDamage != 0 ? 1 : -1;
    // Both hooks run even while damage is blocked; the block below acts only on what they return.
    const int lv = m_StatusList.OnBloodDmgIn(attacker, int(l), a, b);
    const int mv = m_StatusList.OnManaDmgIn(attacker, int(m), a, b);
    if (m_NoDamage < 1) {
        life = lv;
        mana = mv;
    } else {
        // Under the no-damage state only gains get through: 120 becomes 0, while -50 stays -50.
        life = lv < 0 ? lv : 0;
        mana = mv < 1 ? mv : 0;
    }
}

// Positive amounts hurt and negative ones restore. The AI, the pet and the delayed action are told
// before life changes, so they still see the values from before the hit. A pure gain tells none of
// them.
void SNpc::RecvDamage(int32_t attacker, int life, int mana, int d1, int d2, int d3, int d4, int d5,
                      SSkill* skill) {
    if (LiveNpc(attacker) == nullptr) return;
    if (life >= 1 || mana > 0) {
        // OnRecvDamage takes mana before life, the reverse of this method's own order.
        OnRecvDamage(attacker, mana, life, skill);
        // Damage interrupts the player's pending delayed action.
        if (SPlayer* player = life != 0 && IsPlayerBody() ? GetPlayer() : nullptr)
            player->GetActionDelayer().OnEvent(kDelayedEventHurt, nullptr);
    }
    if (life != 0) ModLifeV(-life);
    if (mana != 0) ModManaV(-mana);
    // Death needs a life change in this very call, so a mana hit on an actor already at 0 does not
    // start one.
    if (life != 0 && m_Life == 0 && m_NoDamageApply == 0) ForceDead(attacker, d1, d2, d3, d4, d5);
}

void SNpc::OnRecvDamage(int32_t attacker, int mana, int life, SSkill* skill) {
    if (m_AI.GetAIType() != 0) m_AI.OnReciveDamage(attacker, mana, life, skill);
    if (SNpc* creature = GetCreature()) creature->OnOwnerRecvDamage(attacker, mana, life, skill);
    m_DeathPunisher.RefreshBelong(attacker);
}

// Takes delta as a gain and flips it into damage for the hooks. A delta of 50 enters as -50 and,
// if no hook alters it, RecvDamage ends up adding 50. Without a source the actor counts as acting
// on itself.
void SNpc::CombatModV(int kind, int delta, SNpc* source, unsigned int skillId, int sourceKind, int hitMarks) {
    if (IsDead()) return;
    const int32_t acting = source != nullptr ? source->GetIndex() : m_Index;
    const int x = kind == kLifeKind ? m_StatusList.OnBloodDmgIn(acting, -delta, sourceKind, skillId)
                                    : m_StatusList.OnManaDmgIn(acting, -delta, sourceKind, skillId);
    if (x == 0) return;
    SOutputDamageInfo first[kDamageRecordNum], second[kDamageRecordNum];
    first[0] = {kind, x};
    SDamageWrapper w1(first, kDamageRecordNum, 0), w2(second, kDamageRecordNum, 0);
    SNpc* out = source != nullptr ? source : this;
    // The acting side's hook runs before the victim's, and both work on the same records. Only
    // record 0 of the first set is read back, so a hook can change or cancel the amount there.
    out->GetStatusList().OnDotOut(m_Index, w1, w2, sourceKind, skillId);
    m_StatusList.OnDotIn(acting, w1, w2, sourceKind, skillId);
    const int v = w1.Get(0);
    if (v == 0) return;
    const int32_t before = kind == kLifeKind ? m_Life : m_Mana;
    if (kind == kLifeKind)
        RecvDamage(acting, v, 0, 0, 0, 0, 0, 0, nullptr);
    else
        RecvDamage(acting, 0, v, 0, 0, 0, 0, 0, nullptr);
    // Clients are told the difference measured on the actor, not v, so a change cut short by a
    // limit is shown at its real size and one without effect is not sent.
    const int32_t change = (kind == kLifeKind ? m_Life : m_Mana) - before;
    if (change == 0) return;
    SDamageHelper::SyncSingle(acting, m_Index, sourceKind, skillId, kind == kLifeKind ? change : 0,
                              kind == kLifeKind ? 0 : change, 0, hitMarks, 0, 0, 0);
}

void SNpc::CombatModLifeV(int delta, SNpc* source, unsigned int skillId, int sourceKind, int hitMarks) {
    CombatModV(kLifeKind, delta, source, skillId, sourceKind, hitMarks);
}

void SNpc::CombatModManaV(int delta, SNpc* source, unsigned int skillId, int sourceKind, int hitMarks) {
    CombatModV(kManaKind, delta, source, skillId, sourceKind, hitMarks);
}

void SNpc::CombatModLifeP(int percent, SNpc* source, unsigned int skillId, int sourceKind, int hitMarks) {
    const int32_t max = GetLifeUpLimit(compound_current_idx);
    if (IsDead() || percent == 0 || max < 1) return;
    // The percentage is taken of the upper limit, not of the current life: 2000 and -15 give -300.
    // The product is 64-bit and clamped before it is narrowed to int.
    CombatModLifeV(int(SClampDamage(int64_t(max) * percent / 100)), source, skillId, sourceKind, hitMarks);
}

void SNpc::CombatModManaP(int percent, SNpc* source, unsigned int skillId, int sourceKind, int hitMarks) {
    const int32_t max = GetManaUpLimit(compound_current_idx);
    if (IsDead() || percent == 0 || max < 1) return;
    CombatModManaV(int(SClampDamage(int64_t(max) * percent / 100)), source, skillId, sourceKind, hitMarks);
}

// Kind 1 takes value as an amount, kind 2 as a percentage of the upper limit; another kind does
// nothing.
void SNpc::ComModLife(int kind, int value, SNpc* source, unsigned int skillId, int sourceKind) {
    if (kind == 1) CombatModLifeV(value, source, skillId, sourceKind, 0);
    if (kind == 2) CombatModLifeP(value, source, skillId, sourceKind, 0);
}

void SNpc::ComModMana(int kind, int value, SNpc* source, unsigned int skillId, int sourceKind) {
    if (kind == 1) CombatModManaV(value, source, skillId, sourceKind, 0);
    if (kind == 2) CombatModManaP(value, source, skillId, sourceKind, 0);
}

void SNpc::OnHurt(int value) {
    if (SPlayer* player = IsPlayerBody() ? GetPlayer() : nullptr) player->OnHurt();
    m_StatusList.OnHurtTrigger(value);
}
