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
    return cfg != nullptr ? cfg->GetInt(section, key) : -1;
}

// ---- the getter of attribute id a
int32_t GetAttrOf(const SNpc& npc, int a, uint32_t member) {
    switch (a) {
        case 0:
            return npc.GetCompoundAttr(2, member);
        case 1:
            return npc.GetCompoundAttr(4, member);
        case 2:
            return npc.GetLifeUpLimit(member);
        case 3:
            return npc.GetManaUpLimit(member);
        case 4:
            return npc.GetExplodeRist(member);
        case 5:
            return npc.GetExplode(member);
        case 6:
            return npc.GetCompoundAttr(7, member);
        case 7:
            return npc.GetCompoundAttr(8, member);
        case 8:
            return npc.GetDotDamage(0, range_low_idx, member);
        case 9:
            return npc.GetDotDamage(0, range_high_idx, member);
        case 10:
            return npc.GetDotDefense(0, member);
        case 11:
            return npc.GetDotDamage(1, range_low_idx, member);
        case 12:
            return npc.GetDotDamage(1, range_high_idx, member);
        case 13:
            return npc.GetDotDefense(1, member);
        case 14:
            return npc.GetWeaponEnergyRec(member);
        default:
            break;
    }
    if (a >= 20 && a < 45) return npc.GetElemAttr(uint32_t(a - 20) / 5, uint32_t(a - 20) % 5, member);
    return npc.GetCompoundAttr(uint32_t(a), member);  // 15..19, 45..58: the compound of the same id
}

// ---- the modifier of attribute id a, kind 0 append, 1 percent
void ModAttrOf(SNpc& npc, int a, int kind, int32_t amount) {
    const uint32_t member = kind == 0 ? compound_append_idx : compound_percent_idx;
    switch (a) {
        case 0:
            return npc.ModCompoundAttr(2, member, amount);
        case 1:
            return npc.ModCompoundAttr(4, member, amount);
        case 2:
            return npc.ModLifeUpLimit(member, amount);
        case 3:
            return npc.ModManaUpLimit(member, amount);
        case 4:
            return npc.ModCompoundAttr(5, member, amount);
        case 5:
            return npc.ModCompoundAttr(6, member, amount);
        case 6:
            return npc.ModCompoundAttr(7, member, amount);
        case 7:
            return npc.ModCompoundAttr(8, member, amount);
        case 8:
            return npc.ModRangeAttr(0, range_low_idx, member, amount);
        case 9:
            return npc.ModRangeAttr(0, range_high_idx, member, amount);
        case 10:
            return npc.ModCompoundAttr(12, member, amount);
        case 11:
            return npc.ModRangeAttr(1, range_low_idx, member, amount);
        case 12:
            return npc.ModRangeAttr(1, range_high_idx, member, amount);
        case 13:
            return npc.ModCompoundAttr(13, member, amount);
        case 14:
            return npc.ModCompoundAttr(14, member, amount);
        default:
            return npc.ModCompoundAttr(uint32_t(a), member, amount);  // 15..58: same id
    }
}

void ModStampOf(SNpc& npc, int stamp, int32_t amount) {
    const uint32_t member = stamp % 2 == 0 ? compound_append_idx : compound_percent_idx;
    switch (stamp / 2) {
        case 0:
            for (uint32_t kind = 0; kind < 2; ++kind) {
                npc.ModRangeAttr(kind, range_low_idx, member, amount);
                npc.ModRangeAttr(kind, range_high_idx, member, amount);
            }
            return;
        case 1:
            return npc.ModCompoundAttr(6, member, amount);
        case 2:
            return npc.ModCompoundAttr(5, member, amount);
        case 3:
            return npc.ModCompoundAttr(12, member, amount);
        case 4:
            return npc.ModCompoundAttr(13, member, amount);
        case 5:
            return npc.ModLifeUpLimit(member, amount);
        case 6:
            return npc.ModManaUpLimit(member, amount);
        default:
            for (uint32_t e = 0; e < 5; ++e) npc.ModElemAttr(e, 0, member, amount);
            return;
    }
}

template <int A>
int32_t GetSlot(const SNpc& npc, uint32_t member) {
    return GetAttrOf(npc, A, member);
}
template <int M>
void ModSlot(SNpc& npc, int32_t amount) {
    ModAttrOf(npc, M / 2, M % 2, amount);
}
template <int S>
void StampSlot(SNpc& npc, int32_t amount) {
    ModStampOf(npc, S, amount);
}

template <size_t... I>
constexpr std::array<SNpcNumeric::SGetter, sizeof...(I)> Getters(std::index_sequence<I...>) {
    return {&GetSlot<int(I)>...};
}
template <size_t... I>
constexpr std::array<SNpcNumeric::SModifier, sizeof...(I)> Modifiers(std::index_sequence<I...>) {
    return {&ModSlot<int(I)>...};
}
template <size_t... I>
constexpr std::array<SNpcNumeric::SModifier, sizeof...(I)> Stamps(std::index_sequence<I...>) {
    return {&StampSlot<int(I)>...};
}

}  // namespace

const std::array<SNpcNumeric::SGetter, kNpcAttrNum> SNpcNumeric::m_GetAttr =
    Getters(std::make_index_sequence<kNpcAttrNum>());
const std::array<SNpcNumeric::SModifier, item_append_attr_num> SNpcNumeric::m_Modifiers =
    Modifiers(std::make_index_sequence<item_append_attr_num>());
const std::array<SNpcNumeric::SModifier, constell_stamp_attr_num> SNpcNumeric::m_StampModifiers =
    Stamps(std::make_index_sequence<constell_stamp_attr_num>());
const std::array<SNpcNumeric::SCalculator, kNpcCalcValNum> SNpcNumeric::m_CalcNpcVal = {
    &SNpcNumeric::CalcLifeLimitVal,    &SNpcNumeric::CalcManaLimitVal,    &SNpcNumeric::CalcAttackVal,
    &SNpcNumeric::CalcDefenseVal,      &SNpcNumeric::CalcExplodeVal,      &SNpcNumeric::CalcElemAttackVal,
    &SNpcNumeric::CalcElemResistVal,   &SNpcNumeric::CalcElemEffectVal,   &SNpcNumeric::CalcSkillEffectVal,
    &SNpcNumeric::CalcLifeRecoveryVal, &SNpcNumeric::CalcManaRecoveryVal, &SNpcNumeric::CalcRunSpeedVal,
    &SNpcNumeric::CalcAttackSpeedVal,  &SNpcNumeric::CalcMinistunVal,     &SNpcNumeric::CalcOtherVal};

void SNpcNumeric::Init(int32_t actorIndex) {
    m_Npc = g_NpcStore.GetNpc(actorIndex);
}

int32_t SNpcNumeric::Cur(int id) const {
    return m_Npc->GetCompoundAttr(uint32_t(id), compound_current_idx);
}

int32_t SNpcNumeric::Sum(std::initializer_list<int> ids, int k) const {
    int64_t sum = 0;
    for (int id : ids) sum += CalcOneAttrVal(Cur(id), k);
    return SSaturate32(sum);
}

int32_t SNpcNumeric::CalcOneAttrVal(int32_t value, int k) const {
    if (k < 0 || k >= kNpcCalcValNum || m_Npc == nullptr) return 0;
    const int type = CfgInt(kNpcValueSettings, 2 * k);
    const int factor = CfgInt(kNpcValueSettings, 2 * k + 1);
    if (type == 0) return SSaturate32(int64_t{factor} * value / 100);
    if (type == 1) return SSaturate32(__int128(value) * m_Npc->GetLevel() * factor / 100);
    return 0;
}

int32_t SNpcNumeric::CalcLifeLimitVal() const {
    return m_Npc != nullptr ? Sum({0}, 0) : 0;
}
int32_t SNpcNumeric::CalcManaLimitVal() const {
    return m_Npc != nullptr ? Sum({1}, 1) : 0;
}
int32_t SNpcNumeric::CalcAttackVal() const {
    if (m_Npc == nullptr) return 0;
    int64_t sum = 0;
    for (uint32_t kind = 0; kind < kNpcRangeNum; ++kind) {
        const int32_t lo = m_Npc->GetRangeAttr(kind, range_low_idx, compound_current_idx);
        const int32_t hi = m_Npc->GetRangeAttr(kind, range_high_idx, compound_current_idx);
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
int32_t SNpcNumeric::CalcElemAttackVal() const {
    if (m_Npc == nullptr) return 0;
    int32_t best = 0;
    for (int e = 0; e < 5; ++e) best = std::max(best, Cur(20 + 5 * e));
    return CalcOneAttrVal(best, 5);
}
int32_t SNpcNumeric::CalcElemResistVal() const {
    return m_Npc != nullptr ? Sum({21, 22, 26, 27, 31, 32, 36, 37, 41, 42}, 6) : 0;
}
int32_t SNpcNumeric::CalcElemEffectVal() const {
    return m_Npc != nullptr ? Sum({23, 24, 28, 29, 33, 34, 38, 39, 43, 44}, 7) : 0;
}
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
int32_t SNpcNumeric::CalcMinistunVal() const {
    return m_Npc != nullptr ? Sum({8, 9, 10}, 13) : 0;
}
int32_t SNpcNumeric::CalcOtherVal() const {
    return m_Npc != nullptr ? Sum({17, 18, 19}, 14) : 0;
}

int32_t SNpcNumeric::CalcCombatVal() const {
    int64_t sum = 0;
    for (SCalculator calc : m_CalcNpcVal) sum += (this->*calc)();
    const int d = CfgInt(kNpcCommonVar, kNpcValueParam);
    return SSaturate32(d >= 1 ? sum / d : sum);
}

int32_t SNpcNumeric::CalcCtrlVal() const {
    if (m_Npc == nullptr) return 0;
    const int64_t level = m_Npc->GetCalcLevel();
    const int64_t fa = CfgInt(kNpcCommonVar, kNpcDamageFuncA);
    const int64_t fb = CfgInt(kNpcCommonVar, kNpcDamageFuncB);
    const int64_t fc = CfgInt(kNpcCommonVar, kNpcDamageFuncC);
    const int64_t den = fc * 1000 + fb * level;
    if (den == 0) return 0;
    const int64_t ministun = Cur(7);
    const int64_t resist = Cur(8);
    const __int128 num =
        (__int128(fa * resist + fa * ministun) * 1000 + den) * (__int128(CalcDefenseVal()) + CalcDamageVal());
    const __int128 q = num / den;
    return q < 0 ? 0 : (q > kCompoundMax ? kCompoundMax : int32_t(q));
}

void SNpcNumeric::CalcTotalDamage(int64_t out[2]) const {
    for (uint32_t k = 0; k < 2; ++k) out[k] = m_Npc != nullptr ? m_Npc->GetDotDamage(k) : 0;
}

void SNpcNumeric::CalcTotalDefense(int64_t out[2]) const {
    for (uint32_t k = 0; k < 2; ++k)
        out[k] = m_Npc != nullptr ? m_Npc->GetDotDefense(k, compound_current_idx) : 0;
}

int32_t SNpcNumeric::LevelComput(int64_t level, int64_t factor, int64_t a, int64_t b, int64_t c) {
    return Clamp128(((__int128(a) * level + b) * level + c) * factor / 100);
}

int32_t SNpcNumeric::LevelComputLine(int64_t level, int64_t a, int64_t b) {
    return Clamp128(__int128(a) * level + b);
}

int32_t SNpcNumeric::LevelComputLine2(int64_t level, int64_t factor, int64_t a, int64_t b) {
    return Clamp128((__int128(a) * level + b) * factor / 100);
}

int64_t SNpcNumeric::KillExpCalc(int victimLevel, int killerLevel, int64_t baseExp, int lo, int hi, int f) {
    const int d = victimLevel - killerLevel;
    if (d < lo || f == 0) return 0;
    const int64_t factor = d <= hi ? int64_t{f} + d : int64_t{f} + hi - d;
    const __int128 share = __int128(factor) * baseExp / f;
    return share < 0 ? 0 : (share > INT64_MAX ? INT64_MAX : int64_t(share));
}

int64_t SNpcNumeric::KillExpCalc(int victimLevel, int killerLevel, int64_t baseExp) {
    return KillExpCalc(victimLevel, killerLevel, baseExp, SPlayerCommonVar(kPlayerExpGainParam1),
                       SPlayerCommonVar(kPlayerExpGainParam2), SPlayerCommonVar(kPlayerExpGainParam3));
}

int32_t SNpcNumeric::CalcDamageLvFunc(int level) {
    return SSaturate32(int64_t{CfgInt(kNpcCommonVar, kNpcLvDataFuncA)} * level +
                       CfgInt(kNpcCommonVar, kNpcLvDataFuncB));
}
