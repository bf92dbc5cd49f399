/*
 * Maps numeric attribute ids to reads and changes of an actor's attributes, and condenses those
 * attributes into single ratings. Three static tables hold plain function pointers: one getter per
 * attribute, a value and a percent modifier per attribute, and a separate set for stamps. The
 * rating methods take current values from the actor bound by Init(), weight them through
 * configuration and are added up by CalcCombatVal() through a fourth table. The level and
 * experience formulas at the end use no actor. Wide intermediates and saturation keep large values
 * from wrapping.
 */
#include "actor/zor_npcnumeric.h"

#include <algorithm>
#include <utility>

#include "actor/zor_npc.h"
#include "actor/zor_npccfg.h"
#include "actor/zor_npcstore.h"
#include "config/zor_iniconfig.h"
#include "player/zor_playercfg.h"

namespace {

// Clamped to 0..2147483647; the formulas' products are formed without overflow.
int32_t Clamp128(__int128 v) {
    return v < 0 ? 0 : (v > kCompoundMax ? kCompoundMax : int32_t(v));
}

int CfgInt(int section, int key) {
    const SNpcCfg* cfg = SGetNpcCfg();
    // Without a configuration every entry reads as -1, so callers see a negative type, divisor or
    // factor and have to cope with it.
    return cfg != nullptr ? cfg->GetInt(section, key) : -1;
}

// The two parts a modifier can change; they give the V and P function names their endings.
constexpr uint32_t kV = compound_append_idx;
constexpr uint32_t kP = compound_percent_idx;

// ---- the getters of slots 0..19, 57 and 58 of m_GetAttr (each reads one member)
int32_t GetRunspeed(const SNpc& n, uint32_t m) {
    return n.GetCompoundAttr(npc_compound_runspeed, m);
}
int32_t GetAtkspeed(const SNpc& n, uint32_t m) {
    return n.GetCompoundAttr(npc_compound_attackspeed, m);
}
// The limits, explode values, damage, defence and energy are read through the actor's own getters
// rather than as bare compounds.
int32_t GetLifeUpLimit(const SNpc& n, uint32_t m) {
    return n.GetLifeUpLimit(m);
}
int32_t GetManaUpLimit(const SNpc& n, uint32_t m) {
    return n.GetManaUpLimit(m);
}
// Read through the actor's method, while the matching modifiers change compound
// npc_compound_exploderesist directly.
int32_t GetExplodeResist(const SNpc& n, uint32_t m) {
    return n.GetExplodeRist(m);
}
int32_t GetExplode(const SNpc& n, uint32_t m) {
    return n.GetExplode(m);
}
int32_t GetMinistun(const SNpc& n, uint32_t m) {
    return n.GetCompoundAttr(npc_compound_ministun, m);
}
int32_t GetMinistunResisit(const SNpc& n, uint32_t m) {
    return n.GetCompoundAttr(npc_compound_ministunresist, m);
}
// Read as GetDotDamage(), while the modifiers below write the range attribute, so a read need not
// equal the number just added.
int32_t GetPhyDmgLow(const SNpc& n, uint32_t m) {
    return n.GetDotDamage(npc_range_phy, range_low_idx, m);
}
int32_t GetPhyDmgHigh(const SNpc& n, uint32_t m) {
    return n.GetDotDamage(npc_range_phy, range_high_idx, m);
}
int32_t GetPhyDefens(const SNpc& n, uint32_t m) {
    return n.GetDotDefense(npc_range_phy, m);
}
int32_t GetMagDmgLow(const SNpc& n, uint32_t m) {
    return n.GetDotDamage(npc_range_mag, range_low_idx, m);
}
int32_t GetMagDmgHigh(const SNpc& n, uint32_t m) {
    return n.GetDotDamage(npc_range_mag, range_high_idx, m);
}
int32_t GetMagDefens(const SNpc& n, uint32_t m) {
    return n.GetDotDefense(npc_range_mag, m);
}
int32_t GetEnergy(const SNpc& n, uint32_t m) {
    return n.GetWeaponEnergyRec(m);
}
int32_t GetIgnoreResist(const SNpc& n, uint32_t m) {
    return n.GetCompoundAttr(npc_compound_ignoreresist, m);
}
int32_t GetDecDmg(const SNpc& n, uint32_t m) {
    return n.GetCompoundAttr(npc_compound_decdmg, m);
}
int32_t GetPhval(const SNpc& n, uint32_t m) {
    return n.GetCompoundAttr(npc_compound_phyval, m);
}
int32_t GetMagval(const SNpc& n, uint32_t m) {
    return n.GetCompoundAttr(npc_compound_magval, m);
}
int32_t GetElemval(const SNpc& n, uint32_t m) {
    return n.GetCompoundAttr(npc_compound_elemval, m);
}
int32_t GetLifeRec(const SNpc& n, uint32_t m) {
    return n.GetCompoundAttr(npc_compound_liferecovery, m);
}
int32_t GetManaRec(const SNpc& n, uint32_t m) {
    return n.GetCompoundAttr(npc_compound_manarecovery, m);
}

// Slots 20..44: element e, value v of attribute 20 + 5e + v, with the map's level fix; slots
// 45..56: the debuff compound of the same id.
template <int A>
int32_t GetElemSlot(const SNpc& n, uint32_t m) {
    // For attribute 33 the rest is 13, which is element 2 and value 3. The division happens at
    // compile time, one function per id.
    return n.GetElemAttr(uint32_t(A - 20) / 5, uint32_t(A - 20) % 5, m);
}
template <int A>
int32_t GetDebuffSlot(const SNpc& n, uint32_t m) {
    return n.GetCompoundAttr(uint32_t(A), m);
}

// ---- the modifiers of attributes 0..19, 57 and 58: V adds to append, P to percent
void ModRunspeedV(SNpc& n, int32_t a) {
    n.ModCompoundAttr(npc_compound_runspeed, kV, a);
}
void ModRunspeedP(SNpc& n, int32_t a) {
    n.ModCompoundAttr(npc_compound_runspeed, kP, a);
}
void ModAtkspeedV(SNpc& n, int32_t a) {
    n.ModCompoundAttr(npc_compound_attackspeed, kV, a);
}
void ModAtkspeedP(SNpc& n, int32_t a) {
    n.ModCompoundAttr(npc_compound_attackspeed, kP, a);
}
// The limits are changed through their own methods, not through ModCompoundAttr() like most of the
// others.
void ModLifeUpLimitV(SNpc& n, int32_t a) {
    n.ModLifeUpLimit(kV, a);
}
void ModLifeUpLimitP(SNpc& n, int32_t a) {
    n.ModLifeUpLimit(kP, a);
}
void ModManaUpLimitV(SNpc& n, int32_t a) {
    n.ModManaUpLimit(kV, a);
}
void ModManaUpLimitP(SNpc& n, int32_t a) {
    n.ModManaUpLimit(kP, a);
}
void ModExplodeResistV(SNpc& n, int32_t a) {
    n.ModCompoundAttr(npc_compound_exploderesist, kV, a);
}
void ModExplodeResistP(SNpc& n, int32_t a) {
    n.ModCompoundAttr(npc_compound_exploderesist, kP, a);
}
void ModExplodeV(SNpc& n, int32_t a) {
    n.ModCompoundAttr(npc_compound_explode, kV, a);
}
void ModExplodeP(SNpc& n, int32_t a) {
    n.ModCompoundAttr(npc_compound_explode, kP, a);
}
void ModMinistunV(SNpc& n, int32_t a) {
    n.ModCompoundAttr(npc_compound_ministun, kV, a);
}
void ModMinistunP(SNpc& n, int32_t a) {
    n.ModCompoundAttr(npc_compound_ministun, kP, a);
}
void ModMinistunResisitV(SNpc& n, int32_t a) {
    n.ModCompoundAttr(npc_compound_ministunresist, kV, a);
}
void ModMinistunResisitP(SNpc& n, int32_t a) {
    n.ModCompoundAttr(npc_compound_ministunresist, kP, a);
}
// The low and high ends of a damage range are separate attributes, and nothing here keeps low
// below high.
void ModPhyDmgLowV(SNpc& n, int32_t a) {
    n.ModRangeAttr(npc_range_phy, range_low_idx, kV, a);
}
void ModPhyDmgLowP(SNpc& n, int32_t a) {
    n.ModRangeAttr(npc_range_phy, range_low_idx, kP, a);
}
void ModPhyDmgHighV(SNpc& n, int32_t a) {
    n.ModRangeAttr(npc_range_phy, range_high_idx, kV, a);
}
void ModPhyDmgHighP(SNpc& n, int32_t a) {
    n.ModRangeAttr(npc_range_phy, range_high_idx, kP, a);
}
void ModPhyDefensV(SNpc& n, int32_t a) {
    n.ModCompoundAttr(npc_compound_phydefense, kV, a);
}
void ModPhyDefensP(SNpc& n, int32_t a) {
    n.ModCompoundAttr(npc_compound_phydefense, kP, a);
}
void ModMagDmgLowV(SNpc& n, int32_t a) {
    n.ModRangeAttr(npc_range_mag, range_low_idx, kV, a);
}
void ModMagDmgLowP(SNpc& n, int32_t a) {
    n.ModRangeAttr(npc_range_mag, range_low_idx, kP, a);
}
void ModMagDmgHighV(SNpc& n, int32_t a) {
    n.ModRangeAttr(npc_range_mag, range_high_idx, kV, a);
}
void ModMagDmgHighP(SNpc& n, int32_t a) {
    n.ModRangeAttr(npc_range_mag, range_high_idx, kP, a);
}
void ModMagDefensV(SNpc& n, int32_t a) {
    n.ModCompoundAttr(npc_compound_magdefense, kV, a);
}
void ModMagDefensP(SNpc& n, int32_t a) {
    n.ModCompoundAttr(npc_compound_magdefense, kP, a);
}
void ModEnergyV(SNpc& n, int32_t a) {
    n.ModCompoundAttr(npc_compound_weaponenergy, kV, a);
}
void ModEnergyP(SNpc& n, int32_t a) {
    n.ModCompoundAttr(npc_compound_weaponenergy, kP, a);
}
void ModIgnoreResistV(SNpc& n, int32_t a) {
    n.ModCompoundAttr(npc_compound_ignoreresist, kV, a);
}
void ModIgnoreResistP(SNpc& n, int32_t a) {
    n.ModCompoundAttr(npc_compound_ignoreresist, kP, a);
}
void ModDecDmgV(SNpc& n, int32_t a) {
    n.ModCompoundAttr(npc_compound_decdmg, kV, a);
}
void ModDecDmgP(SNpc& n, int32_t a) {
    n.ModCompoundAttr(npc_compound_decdmg, kP, a);
}
void ModPhvalV(SNpc& n, int32_t a) {
    n.ModCompoundAttr(npc_compound_phyval, kV, a);
}
void ModPhvalP(SNpc& n, int32_t a) {
    n.ModCompoundAttr(npc_compound_phyval, kP, a);
}
void ModMagvalV(SNpc& n, int32_t a) {
    n.ModCompoundAttr(npc_compound_magval, kV, a);
}
void ModMagvalP(SNpc& n, int32_t a) {
    n.ModCompoundAttr(npc_compound_magval, kP, a);
}
void ModElemvalV(SNpc& n, int32_t a) {
    n.ModCompoundAttr(npc_compound_elemval, kV, a);
}
void ModElemvalP(SNpc& n, int32_t a) {
    n.ModCompoundAttr(npc_compound_elemval, kP, a);
}
void ModLifeRecV(SNpc& n, int32_t a) {
    n.ModCompoundAttr(npc_compound_liferecovery, kV, a);
}
void ModLifeRecP(SNpc& n, int32_t a) {
    n.ModCompoundAttr(npc_compound_liferecovery, kP, a);
}
void ModManaRecV(SNpc& n, int32_t a) {
    n.ModCompoundAttr(npc_compound_manarecovery, kV, a);
}
void ModManaRecP(SNpc& n, int32_t a) {
    n.ModCompoundAttr(npc_compound_manarecovery, kP, a);
}

// Modifiers 40..113: kind M % 2 of attribute M / 2, an element or debuff compound of that id.
template <int M>
void ModCompoundSlot(SNpc& n, int32_t a) {
    // Even slots change the append part and odd ones the percent part: slot 41 is the percent part
    // of attribute 20, slot 113 that of attribute 56.
    n.ModCompoundAttr(uint32_t(M / 2), M % 2 == 0 ? kV : kP, a);
}

// ---- the stamp modifiers that no attribute id has: all four damage ends, all five element attacks
void ModDmgOf(SNpc& n, uint32_t member, int32_t a) {
    for (uint32_t kind : {npc_range_phy, npc_range_mag}) {
        n.ModRangeAttr(kind, range_low_idx, member, a);
        n.ModRangeAttr(kind, range_high_idx, member, a);
    }
}
void ModDmgV(SNpc& n, int32_t a) {
    ModDmgOf(n, kV, a);
}
void ModDmgP(SNpc& n, int32_t a) {
    ModDmgOf(n, kP, a);
}
void ModFullElemAttackOf(SNpc& n, uint32_t member, int32_t a) {
    // Value 0 of an element is its attack, the one CalcElemAttackVal() reads as ids 20, 25, 30, 35
    // and 40.
    for (uint32_t e = 0; e < 5; ++e) n.ModElemAttr(e, 0, member, a);
}
void ModFullElemAttackV(SNpc& n, int32_t a) {
    ModFullElemAttackOf(n, kV, a);
}
void ModFullElemAttackP(SNpc& n, int32_t a) {
    ModFullElemAttackOf(n, kP, a);
}

// Expands the index sequence into one function pointer per id; with 25 indices these are
// attributes 20 to 44.
template <size_t... I>
constexpr std::array<SNpcNumeric::SGetter, sizeof...(I)> ElemGetters(std::index_sequence<I...>) {
    return {&GetElemSlot<20 + int(I)>...};
}
// Starts at 45; with 12 indices it ends at 56.
template <size_t... I>
constexpr std::array<SNpcNumeric::SGetter, sizeof...(I)> DebuffGetters(std::index_sequence<I...>) {
    return {&GetDebuffSlot<45 + int(I)>...};
}
// Starts at slot 40, which is the value modifier of attribute 20.
template <size_t... I>
constexpr std::array<SNpcNumeric::SModifier, sizeof...(I)> SlotModifiers(std::index_sequence<I...>) {
    return {&ModCompoundSlot<40 + int(I)>...};
}

}  // namespace

// Indexed by attribute id, so the order of the list is part of the contract. The first 20 are
// written out, and an entry added among them would shift everything behind it.
const std::array<SNpcNumeric::SGetter, kNpcAttrNum> SNpcNumeric::m_GetAttr = []() constexpr {
    std::array<SGetter, kNpcAttrNum> t = {
        &GetRunspeed,     &GetAtkspeed,  &GetLifeUpLimit,     &GetManaUpLimit, &GetExplodeResist,
        &GetExplode,      &GetMinistun,  &GetMinistunResisit, &GetPhyDmgLow,   &GetPhyDmgHigh,
        &GetPhyDefens,    &GetMagDmgLow, &GetMagDmgHigh,      &GetMagDefens,   &GetEnergy,
        &GetIgnoreResist, &GetDecDmg,    &GetPhval,           &GetMagval,      &GetElemval};
    const auto elem = ElemGetters(std::make_index_sequence<25>());
    const auto debuff = DebuffGetters(std::make_index_sequence<12>());
    // The offsets must match the first id of each template helper: 20 to 44 for elements, then 45
    // to 56 for debuffs, which leaves 57 and 58 for the recoveries.
    std::copy(elem.begin(), elem.end(), t.begin() + 20);
    std::copy(debuff.begin(), debuff.end(), t.begin() + 45);
    t[57] = &GetLifeRec;
    t[58] = &GetManaRec;
    return t;
}();
// Indexed by twice the attribute id, plus 1 for the percent form. Life recovery, attribute 57,
// therefore sits at 114 and 115.
const std::array<SNpcNumeric::SModifier, item_append_attr_num> SNpcNumeric::m_Modifiers = []() constexpr {
    std::array<SModifier, item_append_attr_num> t = {
        &ModRunspeedV,        &ModRunspeedP,     &ModAtkspeedV,    &ModAtkspeedP,      &ModLifeUpLimitV,
        &ModLifeUpLimitP,     &ModManaUpLimitV,  &ModManaUpLimitP, &ModExplodeResistV, &ModExplodeResistP,
        &ModExplodeV,         &ModExplodeP,      &ModMinistunV,    &ModMinistunP,      &ModMinistunResisitV,
        &ModMinistunResisitP, &ModPhyDmgLowV,    &ModPhyDmgLowP,   &ModPhyDmgHighV,    &ModPhyDmgHighP,
        &ModPhyDefensV,       &ModPhyDefensP,    &ModMagDmgLowV,   &ModMagDmgLowP,     &ModMagDmgHighV,
        &ModMagDmgHighP,      &ModMagDefensV,    &ModMagDefensP,   &ModEnergyV,        &ModEnergyP,
        &ModIgnoreResistV,    &ModIgnoreResistP, &ModDecDmgV,      &ModDecDmgP,        &ModPhvalV,
        &ModPhvalP,           &ModMagvalV,       &ModMagvalP,      &ModElemvalV,       &ModElemvalP};
    // 74 slots cover attributes 20 to 56 twice over, filling 40 to 113.
    const auto slots = SlotModifiers(std::make_index_sequence<74>());
    std::copy(slots.begin(), slots.end(), t.begin() + 40);
    t[114] = &ModLifeRecV;
    t[115] = &ModLifeRecP;
    t[116] = &ModManaRecV;
    t[117] = &ModManaRecP;
    return t;
}();
// Stamps number their attributes on their own, so an index from m_Modifiers must not be used here.
// The entries again alternate value and percent.
const std::array<SNpcNumeric::SModifier, constell_stamp_attr_num> SNpcNumeric::m_StampModifiers = {
    &ModDmgV,           &ModDmgP,           &ModExplodeV,        &ModExplodeP,
    &ModExplodeResistV, &ModExplodeResistP, &ModPhyDefensV,      &ModPhyDefensP,
    &ModMagDefensV,     &ModMagDefensP,     &ModLifeUpLimitV,    &ModLifeUpLimitP,
    &ModManaUpLimitV,   &ModManaUpLimitP,   &ModFullElemAttackV, &ModFullElemAttackP};
// The position of each method equals the k it passes to CalcOneAttrVal(), which selects its weight
// in the configuration. A new rating needs both numbers to agree.
const std::array<SNpcNumeric::SCalculator, kNpcCalcValNum> SNpcNumeric::m_CalcNpcVal = {
    &SNpcNumeric::CalcLifeLimitVal,    &SNpcNumeric::CalcManaLimitVal,    &SNpcNumeric::CalcAttackVal,
    &SNpcNumeric::CalcDefenseVal,      &SNpcNumeric::CalcExplodeVal,      &SNpcNumeric::CalcElemAttackVal,
    &SNpcNumeric::CalcElemResistVal,   &SNpcNumeric::CalcElemEffectVal,   &SNpcNumeric::CalcSkillEffectVal,
    &SNpcNumeric::CalcLifeRecoveryVal, &SNpcNumeric::CalcManaRecoveryVal, &SNpcNumeric::CalcRunSpeedVal,
    &SNpcNumeric::CalcAttackSpeedVal,  &SNpcNumeric::CalcMinistunVal,     &SNpcNumeric::CalcOtherVal};

// Binds the object to an actor by store index. If the store has none, m_Npc is null and the
// ratings return 0.
void SNpcNumeric::Init(int32_t actorIndex) {
    m_Npc = g_NpcStore.GetNpc(actorIndex);
}

// Uses m_Npc unchecked, so each caller tests the pointer first. The id is a compound id, which
// below 20 does not follow the order of m_GetAttr: run speed is compound 2 but attribute 0.
int32_t SNpcNumeric::Cur(int id) const {
    return m_Npc->GetCompoundAttr(uint32_t(id), compound_current_idx);
}

// Each attribute is weighted and rounded on its own before adding: with a factor of 50, two values
// of 3 give 1 + 1 = 2, not 3.
int32_t SNpcNumeric::Sum(std::initializer_list<int> ids, int k) const {
    int64_t sum = 0;
    for (int id : ids) sum += CalcOneAttrVal(Cur(id), k);
    return SSaturate32(sum);
}

// Turns one attribute value into rating points for rating k. An index out of range, no actor or an
// unknown type gives 0, and that includes the -1 of a missing configuration.
int32_t SNpcNumeric::CalcOneAttrVal(int32_t value, int k) const {
    if (k < 0 || k >= kNpcCalcValNum || m_Npc == nullptr) return 0;
    // Type and factor lie side by side, so rating 3 uses keys 6 and 7.
    const int type = CfgInt(kNpcValueSettings, 2 * k);
    const int factor = CfgInt(kNpcValueSettings, 2 * k + 1);
    // Type 0 is a plain percentage: a value of 200 with factor 150 gives 300.
    if (type == 0) return SSaturate32(int64_t{factor} * value / 100);
    // Type 1 also grows with the level: 200 at level 10 with factor 5 gives 100. Three 32-bit
    // factors can exceed 64 bits, hence the wider product.
    if (type == 1) return SSaturate32(__int128(value) * m_Npc->GetLevel() * factor / 100);
    return 0;
}

int32_t SNpcNumeric::CalcLifeLimitVal() const {
    return m_Npc != nullptr ? Sum({0}, 0) : 0;
}
int32_t SNpcNumeric::CalcManaLimitVal() const {
    return m_Npc != nullptr ? Sum({1}, 1) : 0;
}
// Rates the middle of each damage range, so raising only the high end by 10 counts as 5.
int32_t SNpcNumeric::CalcAttackVal() const {
    if (m_Npc == nullptr) return 0;
    int64_t sum = 0;
    for (uint32_t kind = 0; kind < kNpcRangeNum; ++kind) {
        const int32_t lo = m_Npc->GetRangeAttr(kind, range_low_idx, compound_current_idx);
        const int32_t hi = m_Npc->GetRangeAttr(kind, range_high_idx, compound_current_idx);
        // The ends are added in 64 bits before halving, because two large 32-bit values would
        // overflow.
        sum += CalcOneAttrVal(int32_t((int64_t{lo} + hi) / 2), 2);
    }
    return SSaturate32(sum);
}
int32_t SNpcNumeric::CalcDefenseVal() const {
    return m_Npc != nullptr ? Sum({12, 13}, 3) : 0;
}
int32_t SNpcNumeric::CalcExplodeVal() const {
    return m_Npc != nullptr ? Sum({5, 6}, 4) : 0;
}
// Only the strongest element counts, so spreading attack over several elements adds nothing.
// Starting at 0 keeps negative attacks out.
int32_t SNpcNumeric::CalcElemAttackVal() const {
    if (m_Npc == nullptr) return 0;
    int32_t best = 0;
    for (int e = 0; e < 5; ++e) best = std::max(best, Cur(20 + 5 * e));
    return CalcOneAttrVal(best, 5);
}
// Takes values 1 and 2 of each of the five elements.
int32_t SNpcNumeric::CalcElemResistVal() const {
    return m_Npc != nullptr ? Sum({21, 22, 26, 27, 31, 32, 36, 37, 41, 42}, 6) : 0;
}
// Takes values 3 and 4 of each element, which together with the attack and the resists covers all
// 25 element attributes.
int32_t SNpcNumeric::CalcElemEffectVal() const {
    return m_Npc != nullptr ? Sum({23, 24, 28, 29, 33, 34, 38, 39, 43, 44}, 7) : 0;
}
// Covers the debuff attributes 45 to 56, all with the same weight.
int32_t SNpcNumeric::CalcSkillEffectVal() const {
    return m_Npc != nullptr ? Sum({45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56}, 8) : 0;
}
int32_t SNpcNumeric::CalcLifeRecoveryVal() const {
    return m_Npc != nullptr ? Sum({57}, 9) : 0;
}
int32_t SNpcNumeric::CalcManaRecoveryVal() const {
    return m_Npc != nullptr ? Sum({58}, 10) : 0;
}
int32_t SNpcNumeric::CalcRunSpeedVal() const {
    return m_Npc != nullptr ? Sum({2}, 11) : 0;
}
int32_t SNpcNumeric::CalcAttackSpeedVal() const {
    return m_Npc != nullptr ? Sum({4}, 12) : 0;
}
// Uses compounds 8 to 10; compound 7, which CalcCtrlVal() reads as ministun, is not part of this
// rating.
int32_t SNpcNumeric::CalcMinistunVal() const {
    return m_Npc != nullptr ? Sum({8, 9, 10}, 13) : 0;
}
int32_t SNpcNumeric::CalcOtherVal() const {
    return m_Npc != nullptr ? Sum({17, 18, 19}, 14) : 0;
}

// The overall rating: the sum of all ratings in the table, divided by a configured number. With no
// actor every part is 0, and so is the result.
int32_t SNpcNumeric::CalcCombatVal() const {
    int64_t sum = 0;
    // Each rating is already limited to 32 bits, so the 64-bit sum cannot overflow.
    for (SCalculator calc : m_CalcNpcVal) sum += (this->*calc)();
    const int d = CfgInt(kNpcCommonVar, kNpcValueParam);
    // A divisor below 1 means no scaling, which also covers the -1 of a missing configuration and
    // prevents a division by zero.
    return SSaturate32(d >= 1 ? sum / d : sum);
}

// Raises the sum of defence and damage by a bonus from ministun and its resistance, which weakens
// as the level term in den grows.
int32_t SNpcNumeric::CalcCtrlVal() const {
    if (m_Npc == nullptr) return 0;
    const int64_t level = m_Npc->GetCalcLevel();
    const int64_t fa = CfgInt(kNpcCommonVar, kNpcDamageFuncA);
    const int64_t fb = CfgInt(kNpcCommonVar, kNpcDamageFuncB);
    const int64_t fc = CfgInt(kNpcCommonVar, kNpcDamageFuncC);
    const int64_t den = fc * 1000 + fb * level;
    // Depends on configuration and level together, so it has to be tested here, right before it is
    // used as divisor.
    if (den == 0) return 0;
    const int64_t ministun = Cur(7);
    const int64_t resist = Cur(8);
    // Adding den to the numerator stands for the 1 in "1 + bonus" without losing the fraction.
    // With fa 1, fb 100, fc 10 and level 100, den is 20000; ministun and resistance of 10 each
    // give 40000, so a sum of 500 becomes 1000.
    const __int128 num =
        (__int128(fa * resist + fa * ministun) * 1000 + den) * (__int128(CalcDefenseVal()) + CalcDamageVal());
    const __int128 q = num / den;
    return q < 0 ? 0 : (q > kCompoundMax ? kCompoundMax : int32_t(q));
}

// Writes both entries in every case, with zeros when there is no actor, so the caller need not
// clear the array.
void SNpcNumeric::CalcTotalDamage(int64_t out[2]) const {
    for (uint32_t k = 0; k < 2; ++k) out[k] = m_Npc != nullptr ? m_Npc->GetDotDamage(k) : 0;
}

void SNpcNumeric::CalcTotalDefense(int64_t out[2]) const {
    for (uint32_t k = 0; k < 2; ++k)
        out[k] = m_Npc != nullptr ? m_Npc->GetDotDefense(k, compound_current_idx) : 0;
}

// A quadratic in the level, scaled by a percentage. Level 10 with square 2, linear 3, constant 5
// and factor 50 gives 235 * 50 / 100 = 117. The division comes last, so rounding happens once.
int32_t SNpcNumeric::LevelComput(int64_t level, int64_t factor, int64_t square, int64_t linear,
                                 int64_t constant) {
    return Clamp128(((__int128(square) * level + linear) * level + constant) * factor / 100);
}

// The linear form without a percentage: rate 3, level 10 and base 5 give 35. A negative result
// becomes 0.
int32_t SNpcNumeric::LevelComputLine(int64_t level, int64_t rate, int64_t base) {
    return Clamp128(__int128(rate) * level + base);
}

// The percentage covers the base as well: the same 35 with factor 150 gives 52.
int32_t SNpcNumeric::LevelComputLine2(int64_t level, int64_t factor, int64_t rate, int64_t base) {
    return Clamp128((__int128(rate) * level + base) * factor / 100);
}

// Scales the experience for a kill by the level difference. The bonus grows up to hi and then
// drops below the full amount, so far stronger victims do not pay off.
int64_t SNpcNumeric::KillExpCalc(int victimLevel, int killerLevel, int64_t baseExp, int lo, int hi, int f) {
    const int d = victimLevel - killerLevel;
    // Victims too far below the killer give nothing; the test for 0 guards the division by f.
    if (d < lo || f == 0) return 0;
    // With hi 5 and f 20, a difference of 3 gives 23/20, so 1000 becomes 1150. A difference of 5
    // gives 1250, but 6 gives 19/20, or 950.
    const int64_t factor = d <= hi ? int64_t{f} + d : int64_t{f} + hi - d;
    const __int128 share = __int128(factor) * baseExp / f;
    // A very large difference makes the factor negative, which ends as 0 instead of taking
    // experience away.
    return share < 0 ? 0 : (share > INT64_MAX ? INT64_MAX : int64_t(share));
}

// The same formula with lo, hi and f taken, in that order, from the player configuration.
int64_t SNpcNumeric::KillExpCalc(int victimLevel, int killerLevel, int64_t baseExp) {
    return KillExpCalc(victimLevel, killerLevel, baseExp, SPlayerCommonVar(kPlayerExpGainParam1),
                       SPlayerCommonVar(kPlayerExpGainParam2), SPlayerCommonVar(kPlayerExpGainParam3));
}

// Linear in the level and limited to the 32-bit range at both ends; unlike the LevelComput
// functions it may return a negative value.
int32_t SNpcNumeric::CalcDamageLvFunc(int level) {
    return SSaturate32(int64_t{CfgInt(kNpcCommonVar, kNpcLvDataFuncA)} * level +
                       CfgInt(kNpcCommonVar, kNpcLvDataFuncB));
}
