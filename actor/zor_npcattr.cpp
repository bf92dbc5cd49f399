// The attribute values of an actor: unary, compound and range attributes with their change
// marks, life, mana, weapon energy, strength and value buffers, the map level fix, the
// periodic recoveries and the attribute synchronisation messages 32..37.
#include <cstring>

#include "actor/zor_actorproto.h"
#include "actor/zor_npc.h"
#include "actor/zor_npccfg.h"
#include "map/zor_map.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "player/zor_playerlvcfgmgr.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_time.h"

namespace {

// The level fix: its two methods, and the value of the player level table each fixed getter is
// scaled by in method 1.
constexpr int32_t kLvFixByLevel = 1;
constexpr int32_t kLvFixByParam = 2;
// A first login settles this long before the map counts as fresh; a map is fresh this long.
constexpr uint32_t kFirstLoginSettleSeconds = 30;
constexpr uint32_t kMapFreshMs = 1999;
// GetDotDamage adds the kind to kLvFixAttack, so kLvFixMagAttack has to stay directly behind it.
enum SLvFixColumn : int {
    kLvFixLife,
    kLvFixMana,
    kLvFixExplode,
    kLvFixExplodeResist,
    kLvFixAttack,  // kind 0; kind 1 the next
    kLvFixMagAttack,
    kLvFixDefense,
    kLvFixWeaponRec,
    kLvFixDecDmg,
    kLvFixIgnoreResist,
    kLvFixLifeRec,
    kLvFixManaRec,
    kLvFixElemAttack,
    kLvFixElemAttackProb,
    kLvFixElemProbResist
};

// The rank score slot a player body's compound attribute reports its current to (0: none):
// physical and magical defence, ignore defence, and the element attack, resist and ignore
// resist of ice, fire, thunder, dark and light (compounds 20 + 5e + 0, 1, 2).
struct SRankSlots {
    // Entries start as 0, which MarkCompound takes as no report. For element 2 the loop sets
    // compounds 30, 31 and 32 to slots 16, 29 and 22.
    uint8_t of[kNpcCompoundNum] = {};
    constexpr SRankSlots() {
        of[12] = 25;
        of[13] = 26;
        of[15] = 19;
        for (int e = 0; e < 5; ++e) {
            of[20 + 5 * e] = uint8_t(14 + e);
            of[21 + 5 * e] = uint8_t(27 + e);
            of[22 + 5 * e] = uint8_t(20 + e);
        }
    }
};
constexpr SRankSlots kRankSlotOfCompound;
// Range attribute k (physical, magical attack) reports (low + high) / 2 to slot 12 + k.
constexpr uint32_t kRankSlotOfRange = 12;

void ReportRankScore(const SNpc& npc, uint32_t slot, int32_t value) {
    if (npc.GetType() != npc_type_player) return;
    if (SPlayer* player = npc.GetPlayer()) player->GetRankAgent().SetScore(slot, value, -1, 0);
}

// The player level table's value that method 1 of the level fix scales by, by fix column;
// the element columns take the element.
int32_t TheoryValue(const SPlayerLvCfgQueyer& q, int fixCol, int element) {
    switch (fixCol) {
        case kLvFixLife:
            return q.GetTheroyMaxLifeuplimit();
        case kLvFixMana:
            return q.GetTheroyMaxManauplimit();
        case kLvFixExplode:
            return q.GetTheroyMaxExplode();
        case kLvFixExplodeResist:
            return q.GetTheroyMaxExplodeResist();
        case kLvFixAttack:
            return q.GetTheroyMaxAttack();
        case kLvFixMagAttack:
            return q.GetTheroyMaxMagAttack();
        case kLvFixDefense:
            return q.GetTheroyMaxDefense();
        case kLvFixWeaponRec:
            return q.GetTheroyMaxWeaponRec();
        case kLvFixDecDmg:
            return q.GetDecDmg();
        case kLvFixIgnoreResist:
            return q.GetIgnoreResist();
        case kLvFixLifeRec:
            return q.GetLifeRecovery();
        case kLvFixManaRec:
            return q.GetManaRecovery();
        case kLvFixElemAttack:
            return q.GetElemAtk(element);
        case kLvFixElemAttackProb:
            return q.GetElemAtkProb(element);
        case kLvFixElemProbResist:
            return q.GetElemProbResist(element);
        default:
            return 0;
    }
}

constexpr uint32_t kMemberMask = 0x7;  // base, append, percent

// Send method of each compound attribute: 2 to everyone around (current only), 1 to the
// body's own client (base, append, percent), 0 never.
int CompoundMethod(uint32_t id) {
    switch (id) {
        case 2:
        case 3:
        case 4:
        case 59:
            return 2;
        case 0:
        case 1:
        case 5:
        case 6:
        case 12:
        case 13:
        case 14:
            return 1;
        default:
            // Spans the element block 20 to 44 and the debuff block 45 to 56, besides 17 to 19.
            // Ids given 0, such as the recoveries 57 and 58, match neither pass of PackCompound
            // and are not sent.
            return id >= 17 && id <= 56 ? 1 : 0;
    }
}

int32_t Percent(int64_t value, int64_t max) {
    if (max < 1) return 0;
    const int64_t p = value * 100 / max;
    // Integer division rounds down, so 1 of 300 is 0 percent, and 350 of 300 is cut from 116 to
    // 100.
    return p < 0 ? 0 : (p > 100 ? 100 : int32_t(p));
}

int NpcCfg(int key) {
    const SNpcCfg* cfg = SGetNpcCfg();
    // -1 stands for a configuration that is not loaded; ChkLifeManaRecovery turns it into the
    // longest possible interval.
    return cfg != nullptr ? cfg->GetInt(kNpcCommonVar, key) : -1;
}

}  // namespace

// ---- unary

void SNpc::SetUnaryAttr(SNpcUnaryAttr id, int32_t value) {
    // An equal value returns before the mark is set, so writing the same value again sends
    // nothing.
    if (id >= npc_unary_num || m_Unary[id] == value) return;
    m_Unary[id] = value;
    m_UnaryMark[id] = 1;
    if (id == npc_unary_figureres) ++g_NpcPlaceEpoch;
}

void SNpc::ModUnaryAttr(SNpcUnaryAttr id, int32_t delta) {
    if (id >= npc_unary_num || delta == 0) return;
    // Added as unsigned because signed overflow is undefined in C++; the sum wraps and is not
    // clamped.
    m_Unary[id] = int32_t(uint32_t(m_Unary[id]) + uint32_t(delta));
    m_UnaryMark[id] = 1;
    if (id == npc_unary_figureres) ++g_NpcPlaceEpoch;
}

void SNpc::ModActAccPercent(int32_t delta) {
    ModUnaryAttr(npc_unary_actacc, delta);
}

void SNpc::SetBroadcastFlag(int32_t bits, bool on) {
    const int32_t flags = m_Unary[npc_unary_stateflag];
    // From flags 6 with bits 3, on gives 7 and off gives 4. Bits already in the wanted state
    // change nothing and set no mark.
    SetUnaryAttr(npc_unary_stateflag, on ? flags | bits : flags & ~bits);
}

// ---- compound and range

int32_t SNpc::GetCompoundAttr(uint32_t id, uint32_t member) const {
    return id < kNpcCompoundNum && member < compound_memnum ? m_Compound[id].m[member] : 0;
}

// Runs after a change, with the current value from before it. The written member is marked in any
// case, but the current value, the combat value and the rank score follow only when the current
// really moved.
void SNpc::MarkCompound(uint32_t id, uint32_t member, int32_t oldCurrent) {
    SCompoundVar& v = m_Compound[id];
    // Floored before the comparison: a current that was 0 and is pushed to -30 counts as
    // unchanged.
    if (v.m[compound_current_idx] < 0) v.m[compound_current_idx] = 0;
    m_CompoundMark[id] |= uint8_t(1u << member);
    if (v.m[compound_current_idx] != oldCurrent) {
        m_CompoundMark[id] |= uint8_t(1u << compound_current_idx);
        m_CombatValMark = 1;
        m_AttrChanged = 1;
        if (kRankSlotOfCompound.of[id] != 0)
            ReportRankScore(*this, kRankSlotOfCompound.of[id], v.m[compound_current_idx]);
    }
}

void SNpc::SetCompoundAttr(uint32_t id, uint32_t member, int32_t value) {
    if (id >= kNpcCompoundNum || member >= compound_memnum || m_Compound[id].m[member] == value) return;
    // Read before Set, because MarkCompound needs the old current to see whether it moved.
    const int32_t old = m_Compound[id].Current();
    m_Compound[id].Set(SCompoundVarMemIdx(member), value);
    MarkCompound(id, member, old);
}

void SNpc::ModCompoundAttr(uint32_t id, uint32_t member, int32_t delta) {
    if (id >= kNpcCompoundNum || member >= compound_memnum || delta == 0) return;
    const int32_t old = m_Compound[id].Current();
    m_Compound[id].Modify(SCompoundVarMemIdx(member), delta);
    MarkCompound(id, member, old);
}

int32_t SNpc::GetRangeAttr(uint32_t kind) const {
    return kind < kNpcRangeNum ? int32_t(m_Range[kind]) : 0;
}

int32_t SNpc::GetRangeAttr(uint32_t kind, uint32_t end, uint32_t member) const {
    if (kind >= kNpcRangeNum || end >= range_mem_num || member >= compound_memnum) return 0;
    return m_Range[kind].end[end].m[member];
}

// Each end owns four bits of m_RangeMark: end 0 has 0 to 3, end 1 has 4 to 7, with the current
// value in the top bit of each group. Member 2 of end 1 is bit 6.
void SNpc::MarkRange(uint32_t kind, uint32_t end, uint32_t member, int32_t oldCurrent) {
    SCompoundVar& v = m_Range[kind].end[end];
    if (v.m[compound_current_idx] < 0) v.m[compound_current_idx] = 0;
    m_RangeMark[kind] |= uint8_t(1u << (member + 4 * end));
    if (v.m[compound_current_idx] != oldCurrent) {
        m_RangeMark[kind] |= uint8_t(1u << (3 + 4 * end));
        m_CombatValMark = 1;
        m_AttrChanged = 1;
        const SRangeVar& range = m_Range[kind];
        // The mean is taken over both ends whichever one changed, and summed in 64 bits so that
        // two large ends do not overflow: 100 and 151 report 125.
        ReportRankScore(
            *this, kRankSlotOfRange + kind,
            int32_t((int64_t(range.end[range_low_idx].Current()) + range.end[range_high_idx].Current()) / 2));
    }
}

void SNpc::SetRangeAttr(uint32_t kind, uint32_t end, uint32_t member, int32_t value) {
    if (kind >= kNpcRangeNum || end >= range_mem_num || member >= compound_memnum) return;
    SCompoundVar& v = m_Range[kind].end[end];
    if (v.m[member] == value) return;
    const int32_t old = v.Current();
    v.Set(SCompoundVarMemIdx(member), value);
    MarkRange(kind, end, member, old);
}

void SNpc::ModRangeAttr(uint32_t kind, uint32_t end, uint32_t member, int32_t delta) {
    if (kind >= kNpcRangeNum || end >= range_mem_num || member >= compound_memnum || delta == 0) return;
    SCompoundVar& v = m_Range[kind].end[end];
    const int32_t old = v.Current();
    v.Modify(SCompoundVarMemIdx(member), delta);
    MarkRange(kind, end, member, old);
}

void SNpc::SetElemAttr(uint32_t element, uint32_t v, uint32_t member, int32_t value) {
    // Each element takes five consecutive compounds from 20 on, so element 3 with v 4 is 39.
    // Without the check on v a larger one would land in the next element's block.
    if (element < 5 && v < 5) SetCompoundAttr(20 + 5 * element + v, member, value);
}

void SNpc::ModElemAttr(uint32_t element, uint32_t v, uint32_t member, int32_t delta) {
    if (element < 5 && v < 5) ModCompoundAttr(20 + 5 * element + v, member, delta);
}

void SNpc::SetDebuffAttr(uint32_t debuff, uint32_t v, uint32_t member, int32_t value) {
    // Debuffs follow the elements with two compounds each from 45 on: debuff 5 with v 1 is 56, the
    // last.
    if (debuff < 6 && v < 2) SetCompoundAttr(45 + 2 * debuff + v, member, value);
}

void SNpc::ModDebuffAttr(uint32_t debuff, uint32_t v, uint32_t member, int32_t delta) {
    if (debuff < 6 && v < 2) ModCompoundAttr(45 + 2 * debuff + v, member, delta);
}

int32_t SNpc::GetDebuffAttr(uint32_t debuff, uint32_t v, uint32_t member) const {
    return debuff < 6 && v < 2 ? GetCompoundAttr(45 + 2 * debuff + v, member) : 0;
}

void SNpc::ModDotDefense(uint32_t kind, uint32_t member, int32_t delta) {
    if (kind < 2) ModCompoundAttr(12 + kind, member, delta);
}

// Against the stored value: the reading getters already cap at the maximum, so a stored
// value above a lowered maximum would otherwise stay and be sent in message 32.
void SNpc::ClampLifeToMax() {
    const int32_t max = GetLifeUpLimit(compound_current_idx);
    if (max < m_Life) SetLife(max);
}

void SNpc::ClampManaToMax() {
    const int32_t max = GetManaUpLimit(compound_current_idx);
    if (max < m_Mana) SetMana(max);
}

void SNpc::ModLifeUpLimit(uint32_t member, int32_t delta) {
    // Compound 0 is the life maximum. It changes first, since the clamp reads the new maximum.
    ModCompoundAttr(0, member, delta);
    ClampLifeToMax();
}

void SNpc::SetLifeUpLimit(uint32_t member, int32_t value) {
    SetCompoundAttr(0, member, value);
    ClampLifeToMax();
}

void SNpc::ModManaUpLimit(uint32_t member, int32_t delta) {
    ModCompoundAttr(1, member, delta);
    ClampManaToMax();
}

void SNpc::SetManaUpLimit(uint32_t member, int32_t value) {
    SetCompoundAttr(1, member, value);
    ClampManaToMax();
}

// ---- level fix

bool SNpc::IsNeedLvFix() const {
    const SMap* map = GetMap();
    return m_Type == npc_type_player && map != nullptr && map->NeedLvFix();
}

// Method 1 scales the value by the player level table's value at the map's reference level
// over the one at the body's own level; method 2 replaces it by the map's parameter.
int32_t SNpc::LvFix(int32_t value, int fixCol, int fixParam, int element) const {
    if (!IsNeedLvFix()) return value;
    const SMap* map = GetMap();
    const int32_t method = map->GetLvFixMethord();
    // The value passed in is dropped and fixParam picks the replacement. The getters below use
    // parameters 0 to 27 without sharing one, so a new getter needs an index of its own.
    if (method == kLvFixByParam) return map->GetLvFixMethordParam(fixParam);
    const SPlayer* player = GetPlayer();
    if (method != kLvFixByLevel || player == nullptr) return value;
    // In method 1 parameter 0 of the map is the reference level, while in method 2 GetExplode
    // reads the same parameter as its value.
    const SPlayerLvCfgQueyer atRef =
        SGetPlayerLvCfg(m_Profession, player->GetSeries(), map->GetLvFixMethordParam(0));
    const SPlayerLvCfgQueyer atOwn = SGetPlayerLvCfg(m_Profession, player->GetSeries(), m_Level);
    if (!atRef.IsValid() || !atOwn.IsValid()) return value;
    // With a value of 1000, 500 in the table at the own level and 300 at the reference level, the
    // result is 1000 * 300 / 500 = 600.
    const int32_t own = TheoryValue(atOwn, fixCol, element);
    // Avoids dividing by zero and leaves the value unscaled where the table has no figure for the
    // own level.
    if (own == 0) return value;
    // The product wraps in 32 bits.
    return int32_t(uint32_t(value) * uint32_t(TheoryValue(atRef, fixCol, element))) / own;
}

int32_t SNpc::LvFixMember(int32_t value, uint32_t member, int fixCol, int fixParam) const {
    // Base, append and percent stay raw; only the current value takes part in the fix.
    return member == compound_current_idx ? LvFix(value, fixCol, fixParam, 0) : value;
}

int32_t SNpc::GetLifeUpLimit(uint32_t member) const {
    return LvFixMember(GetCompoundAttr(0, member), member, kLvFixLife, 6);
}
int32_t SNpc::GetManaUpLimit(uint32_t member) const {
    return LvFixMember(GetCompoundAttr(1, member), member, kLvFixMana, 7);
}
int32_t SNpc::GetExplode(uint32_t member) const {
    return LvFixMember(GetCompoundAttr(6, member), member, kLvFixExplode, 0);
}
int32_t SNpc::GetExplodeRist(uint32_t member) const {
    return LvFixMember(GetCompoundAttr(5, member), member, kLvFixExplodeResist, 1);
}
int32_t SNpc::GetDotDamage(uint32_t kind, uint32_t end, uint32_t member) const {
    return LvFixMember(GetRangeAttr(kind, end, member), member, kLvFixAttack + int(kind), 2 + int(kind));
}
int32_t SNpc::GetDotDamage(uint32_t kind) const {
    // The bound is checked here because kind also shifts the fix column and the parameter.
    return kind < kNpcRangeNum ? LvFix(GetRangeAttr(kind), kLvFixAttack + int(kind), 2 + int(kind), 0) : 0;
}
int32_t SNpc::GetDotDefense(uint32_t kind, uint32_t member) const {
    // Both kinds scale by the same column in method 1 but have parameters of their own, 4 and 5,
    // in method 2.
    return kind < 2 ? LvFixMember(GetCompoundAttr(12 + kind, member), member, kLvFixDefense, 4 + int(kind))
                    : 0;
}
int32_t SNpc::GetWeaponEnergyRec(uint32_t member) const {
    return LvFixMember(GetCompoundAttr(14, member), member, kLvFixWeaponRec, 8);
}
int32_t SNpc::GetFinalDecDamage(uint32_t member) const {
    return LvFixMember(GetCompoundAttr(16, member), member, kLvFixDecDmg, 24);
}
int32_t SNpc::GetIgnoreDefDamage(uint32_t member) const {
    return LvFixMember(GetCompoundAttr(15, member), member, kLvFixIgnoreResist, 25);
}
int32_t SNpc::GetLifeRec() const {
    return LvFix(GetCompoundAttr(57, compound_current_idx), kLvFixLifeRec, 26, 0);
}
int32_t SNpc::GetManaRec() const {
    return LvFix(GetCompoundAttr(58, compound_current_idx), kLvFixManaRec, 27, 0);
}
int32_t SNpc::GetElemAttr(uint32_t element, uint32_t v, uint32_t member) const {
    if (element >= 5 || v >= 5) return 0;
    // Element 2 with v 3 reads compound 33 and, in method 2, parameter 16. Values 1 and 2 of v
    // have no fix and come back raw.
    const int32_t raw = GetCompoundAttr(20 + 5 * element + v, member);
    if (v == 0) return LvFix(raw, kLvFixElemAttack, 9 + int(element), int(element));
    if (v == 3) return LvFix(raw, kLvFixElemAttackProb, 14 + int(element), int(element));
    if (v == 4) return LvFix(raw, kLvFixElemProbResist, 19 + int(element), int(element));
    return raw;
}

// ---- life and mana

int32_t SNpc::GetLife() const {
    const int32_t max = GetLifeUpLimit(compound_current_idx);
    // The stored life can exceed the maximum, for instance when the level fix lowers it, so
    // reading caps it without writing m_Life.
    return m_Life < max ? m_Life : max;
}

int32_t SNpc::GetLifePercent() const {
    const int32_t max = GetLifeUpLimit(compound_current_idx);
    const int32_t life = GetLife();
    const int32_t p = Percent(life, max);
    // Keeps a living actor from showing 0 percent: 5 of 1000 rounds down to 0 and is reported as
    // 1.
    return p == 0 && max >= 1 && life >= 1 ? 1 : p;
}

// Floors at 0 but does not cap at the maximum; ModLifeV and ClampLifeToMax do that themselves.
void SNpc::SetLife(int32_t value) {
    if (value < 0) value = 0;
    if (value == m_Life) return;
    m_Life = value;
    m_LifeManaMark = 1;
    if (SPlayer* player = IsPlayerBody() ? GetPlayer() : nullptr) player->OnLifeChged(GetLifePercent());
}

void SNpc::ModLifeV(int32_t delta) {
    const int32_t max = GetLifeUpLimit(compound_current_idx);
    // A dead actor is left alone, so healing through here cannot revive it; SetLife and
    // SetLifePercent have no such check.
    if (IsDead() || delta == 0 || max < 1) return;
    const int64_t v = int64_t{m_Life} + delta;
    // Life 900 of 1000 with +300 ends at 1000. The sum is taken in 64 bits, so a large delta
    // cannot overflow before the clamp.
    SetLife(v < 0 ? 0 : (v > max ? max : int32_t(v)));
}

void SNpc::ModLifeP(int32_t percent) {
    const int32_t max = GetLifeUpLimit(compound_current_idx);
    if (IsDead() || percent == 0 || max < 1) return;
    // The percentage is of the maximum, not of the life left: 10 percent of 2000 adds 200. A
    // result that rounds to 0 does nothing in ModLifeV.
    ModLifeV(SSaturate32(int64_t{max} * percent / 100));
}

void SNpc::SetLifePercent(int32_t percent) {
    const int32_t max = GetLifeUpLimit(compound_current_idx);
    if (percent < 0 || max < 0) return;
    const int64_t v = int64_t{percent} * max / 100;
    // Limited by kCompoundMax only, so a percent above 100 can store more than the maximum, and
    // GetLife caps it when read.
    SetLife(v > kCompoundMax ? kCompoundMax : int32_t(v));
}

int32_t SNpc::GetMana() const {
    const int32_t max = GetManaUpLimit(compound_current_idx);
    return m_Mana < max ? m_Mana : max;
}

int32_t SNpc::GetManaPercent() const {
    // No lower limit of 1 here, unlike life: 5 of 1000 mana shows as 0.
    return Percent(GetMana(), GetManaUpLimit(compound_current_idx));
}

void SNpc::SetMana(int32_t value) {
    if (value < 0) value = 0;
    if (value == m_Mana) return;
    m_Mana = value;
    m_LifeManaMark = 1;
    if (SPlayer* player = IsPlayerBody() ? GetPlayer() : nullptr) player->OnManaChged(GetManaPercent());
}

void SNpc::ModManaV(int32_t delta) {
    const int32_t max = GetManaUpLimit(compound_current_idx);
    if (IsDead() || delta == 0 || max < 1) return;
    const int64_t v = int64_t{m_Mana} + delta;
    SetMana(v < 0 ? 0 : (v > max ? max : int32_t(v)));
}

void SNpc::ModManaP(int32_t percent) {
    const int32_t max = GetManaUpLimit(compound_current_idx);
    if (IsDead() || percent == 0 || max < 1) return;
    ModManaV(SSaturate32(int64_t{max} * percent / 100));
}

void SNpc::SetManaPercent(int32_t percent) {
    const int32_t max = GetManaUpLimit(compound_current_idx);
    if (percent < 0 || max < 0) return;
    const int64_t v = int64_t{percent} * max / 100;
    SetMana(v > kCompoundMax ? kCompoundMax : int32_t(v));
}

void SNpc::SetWeaponEnergy(int32_t value) {
    if (value == m_WeaponEnergy) return;
    m_WeaponEnergy = value < 0 ? 0 : (value > ZOR_NPC_WEAPON_ENERGY_LMT ? ZOR_NPC_WEAPON_ENERGY_LMT : value);
    m_LifeManaMark = 1;
}

void SNpc::ModWeaponEnergy(int32_t delta) {
    // Saturates so that a huge delta reaches the clamp with the right sign instead of wrapping.
    SetWeaponEnergy(SSaturate32(int64_t{m_WeaponEnergy} + delta));
}

void SNpc::SetStrength(int32_t value) {
    if (value == m_Strength) return;
    const int32_t max = m_Compound[11].Current();
    const int32_t s = value < 0 ? 0 : (value > max ? max : value);
    // Compared again after the clamp to compound 11: pushing full strength further changes nothing
    // and does not call OnStrengthFull a second time.
    if (s == m_Strength) return;
    m_Strength = s;
    if (m_AI.GetAIType() == 0) return;
    if (s == 0) m_AI.OnStrengthEmpty();
    // Not an else: with a maximum of 0, strength falling to 0 is empty and full at once, and both
    // callbacks run in this order.
    if (s == max) m_AI.OnStrengthFull();
}

void SNpc::ModStrength(int32_t delta) {
    SetStrength(SSaturate32(int64_t{m_Strength} + delta));
}

int32_t SNpc::GetStrengthPercent() const {
    return Percent(m_Strength, m_Compound[11].Current());
}

void SNpc::SetValueBuffVal(uint32_t i, int32_t value, int32_t broadcast) {
    if (i > 5 || m_ValueBuff[i] == value) return;
    m_ValueBuff[i] = value;
    SyncValueBuffVal(i, value, broadcast);
}

int32_t SNpc::GetCalcLevel() const {
    return m_Level + NpcCfg(kNpcAttrInitLvAppend);
}

int32_t SNpc::GetTransLevel() const {
    const int32_t cycle = SPlayerCommonVar(kPlayerEvolutionLevel);
    if (cycle == 0) return m_Level;
    const int32_t rest = m_Level % cycle;
    return rest == 0 ? cycle : rest;
}

int32_t SNpc::GetTransCnt() const {
    const int32_t cycle = SPlayerCommonVar(kPlayerEvolutionLevel);
    // Subtracting 1 keeps the last level of a cycle in that cycle: with 60, level 60 gives 0 and
    // level 61 gives 1, in step with GetTransLevel, which returns 60 and 1 for them.
    return cycle != 0 ? (m_Level - 1) / cycle : 0;
}

bool SNpc::IsPraying() const {
    return m_Action.GetMotionCtrl().GetAct() == SPlayerCommonVar(kPlayerPrayActId);
}

bool SNpc::IsMapFresh() const {
    const SPlayer* player = m_Type == npc_type_player ? GetPlayer() : nullptr;
    if (player == nullptr) return false;
    // A first login is not fresh while still settling, even though it entered the map moments ago.
    if (player->IsFirstLogin() && player->GetOnlineTime() < kFirstLoginSettleSeconds) return false;
    return player->GetEnterMapDeltaTime() <= kMapFreshMs;
}

void SNpc::BeginCombatLvFix() {
    if (!IsNeedLvFix()) return;
    const int64_t rawLife = m_Compound[0].Current();
    if (rawLife != 0)
        SetLife(SSaturate32(GetLife() * int64_t{GetLifeUpLimit(compound_current_idx)} / rawLife));
    const int64_t rawMana = m_Compound[1].Current();
    if (rawMana != 0)
        SetMana(SSaturate32(GetMana() * int64_t{GetManaUpLimit(compound_current_idx)} / rawMana));
    // Set by hand because SetLife and SetMana leave the mark alone when the number comes out the
    // same; this way a sync follows in both cases.
    m_LifeManaMark = 1;
}

void SNpc::EndCombatLvFix() {
    // The map must still ask for the fix when this runs; after that the method does nothing.
    if (!IsNeedLvFix()) return;
    const int64_t fixedLife = GetLifeUpLimit(compound_current_idx);
    // Goes back by the ratio of the raw to the fixed maximum: 300 of a fixed 600 becomes 500 of a
    // raw 1000.
    if (fixedLife != 0) SetLife(SSaturate32(GetLife() * int64_t{m_Compound[0].Current()} / fixedLife));
    const int64_t fixedMana = GetManaUpLimit(compound_current_idx);
    if (fixedMana != 0) SetMana(SSaturate32(GetMana() * int64_t{m_Compound[1].Current()} / fixedMana));
    m_LifeManaMark = 1;
}

void SNpc::TimeTrigger1FPSAttr() {
    if (m_StrengthRecov != 0 && (m_ServerFlags & kNpcSvrFlagStrengthRecover) != 0) {
        SetStrength(SSaturate32(int64_t{m_Strength} + m_StrengthRecov));
    }
    if (m_WeaponEnergy != ZOR_NPC_WEAPON_ENERGY_LMT) {
        const int64_t rec = GetWeaponEnergyRec(compound_current_idx);
        const int64_t f = SNpcNumeric::CalcDamageLvFunc(m_Level);
        const int64_t a = NpcCfg(kNpcWeaponEnergyA);
        // With rec 50, a 10 and f 20 this adds 5000 / 200 = 25. Zero in a or f would divide by
        // zero, so the step is skipped.
        if (a != 0 && f != 0) ModWeaponEnergy(SSaturate32(rec * 100 / (a * f)));
    }
}

void SNpc::ChkLifeManaRecovery() {
    const uint32_t now = SGetMilliSecondes();
    // The unsigned difference stays right when the millisecond counter wraps: from 4294967291 to 5
    // it is 10. Without a configuration the interval becomes 4294967295 and recovery practically
    // stops.
    if (now - m_RecoveryMs < uint32_t(NpcCfg(kNpcLifeManaRecoveryInterval))) return;
    const int32_t r = GetLifeRec();
    const int32_t m = GetManaRec();
    if (r > 0) ModLifeV(r);
    if (m > 0) ModManaV(m);
    // Counts from now rather than from the moment the interval ended, so time past the interval is
    // not made up.
    m_RecoveryMs = now;
}

namespace {

// Copies the text with its closing zero and moves the caller's pointer behind it, so successive
// Format calls put strings one after another; abc returns 4. The caller has to provide the room,
// as no size is passed.
uint32_t CopyOut(char*& p, const char* text) {
    const size_t n = strlen(text) + 1;
    memcpy(p, text, n);
    p += n;
    return uint32_t(n);
}

}  // namespace

uint32_t SNpc::FormatName2Buffer(char*& p) const {
    return CopyOut(p, m_Name);
}
uint32_t SNpc::FormatAppendName2Buffer(char*& p) const {
    return CopyOut(p, m_AppendName);
}
uint32_t SNpc::FormatDescribe2Buffer(char*& p) const {
    return CopyOut(p, m_Describe);
}
uint32_t SNpc::FormatMasterName2Buffer(char*& p) const {
    return CopyOut(p, m_MasterName);
}

// ---- synchronisation messages

uint32_t SNpc::PackUnary(std::span<uint8_t> buf, int method) {
    SByteWriter p(buf);
    p.U8(kNpcMsgUnary).U32(m_Id);
    if (method != 2) return 0;  // every unary attribute is broadcast
    for (uint32_t id = 0; id < npc_unary_num; ++id) {
        if (m_UnaryMark[id] == 0) continue;
        m_UnaryMark[id] = 0;
        p.U8(uint8_t(id)).I32(m_Unary[id]);
    }
    // The header is 5 bytes, so a position of 5 means no attribute was marked; the 0 tells the
    // caller to send nothing.
    return p.Ok() && p.Pos() > 5 ? uint32_t(p.Pos()) : 0;
}

uint32_t SNpc::PackCompound(std::span<uint8_t> buf, int method) {
    SByteWriter p(buf);
    p.U8(kNpcMsgCompound).U32(m_Id);
    // Method 2 sends the current value alone, method 1 just base, append and percent.
    const uint32_t allowed = method == 2 ? 1u << compound_current_idx : kMemberMask;
    for (uint32_t id = 0; id < kNpcCompoundNum; ++id) {
        // The method is tested before the mark is cleared, so the pass for everyone around leaves
        // the marks meant for the own client, and the other way round.
        if (CompoundMethod(id) != method || m_CompoundMark[id] == 0) continue;
        const uint32_t mask = m_CompoundMark[id] & allowed;
        // The whole mark goes, including bits outside allowed. A mark of base and current becomes
        // mask 1 in method 1, and the entry is id, mask and one value.
        m_CompoundMark[id] = 0;
        if (mask == 0) continue;
        p.U8(uint8_t(id)).U8(uint8_t(mask));
        for (uint32_t m = 0; m < compound_memnum; ++m) {
            if ((mask & (1u << m)) != 0) p.I32(m_Compound[id].m[m]);
        }
    }
    return p.Ok() && p.Pos() > 5 ? uint32_t(p.Pos()) : 0;
}

uint32_t SNpc::PackRange(std::span<uint8_t> buf) {
    SByteWriter p(buf);
    p.U8(kNpcMsgRange).U32(m_Id);
    for (uint32_t kind = 0; kind < kNpcRangeNum; ++kind) {
        // The mask is 0x77, which leaves out the current value of both ends, bits 3 and 7.
        const uint32_t mask = m_RangeMark[kind] & (kMemberMask | kMemberMask << 4);
        m_RangeMark[kind] = 0;
        if (mask == 0) continue;
        p.U8(uint8_t(kind)).U8(uint8_t(mask));
        for (uint32_t end = 0; end < range_mem_num; ++end) {
            for (uint32_t m = 0; m < 3; ++m) {
                if ((mask & (1u << (m + 4 * end))) != 0) p.I32(m_Range[kind].end[end].m[m]);
            }
        }
    }
    return p.Ok() && p.Pos() > 5 ? uint32_t(p.Pos()) : 0;
}

uint32_t SNpc::PackManaLife(std::span<uint8_t> buf) const {
    SByteWriter p(buf);
    p.U8(kNpcMsgManaLife).U32(m_Id).I32(m_Life).I32(m_Mana).I32(int32_t(m_Ministun[0])).I32(m_WeaponEnergy);
    return uint32_t(p.Pos());
}

uint32_t SNpc::PackPercents(std::span<uint8_t> buf) const {
    SByteWriter p(buf);
    p.U8(kNpcMsgPercents).U32(m_Id).U8(uint8_t(GetLifePercent())).U8(uint8_t(GetManaPercent()));
    p.U8(uint8_t(Percent(m_Ministun[0], m_Compound[8].Current())));
    return uint32_t(p.Pos());
}

uint32_t SNpc::PackSpecialLines(std::span<uint8_t> buf) const {
    SByteWriter p(buf);
    p.U8(kNpcMsgSpecialLines).U32(m_Id).I32(Percent(m_Ministun[1], m_Compound[9].Current()));
    p.I32(Percent(m_Ministun[2], m_Compound[10].Current()));
    return uint32_t(p.Pos());
}

void SNpc::SendToOwnClient(const void* msg, uint32_t len) const {
    if (SPlayer* player = GetPlayer()) player->SendNpcPackToClient(m_Index, msg, len, 0);
}

void SNpc::SyncUnaryAttr() {
    uint8_t buf[512];
    if (const uint32_t n = PackUnary(buf, 2)) Broadcast(buf, n, 0, 0, 1, 0xFFFFFFFFu, 0);
}

void SNpc::SyncCompoundAttr() {
    uint8_t buf[512];
    // Packed and sent before the second pass, which reuses the same buffer.
    if (const uint32_t n = PackCompound(buf, 2)) Broadcast(buf, n, 0, 0, 1, 0xFFFFFFFFu, 0);
    if (m_Type != npc_type_player) return;
    if (const uint32_t n = PackCompound(buf, 1)) SendToOwnClient(buf, n);
}

void SNpc::SyncRangeAttr() {
    if (m_Type != npc_type_player) return;
    uint8_t buf[64];
    if (const uint32_t n = PackRange(buf)) SendToOwnClient(buf, n);
}

void SNpc::SyncManaLifeMinistunL() {
    if (m_LifeManaMark == 0) return;
    uint8_t buf[32];
    // A player's own client gets exact numbers, the broadcast only percentages. For another actor
    // with a user id the broadcast carries the exact numbers.
    if (m_Type == npc_type_player) {
        SendToOwnClient(buf, PackManaLife(buf));
        Broadcast(buf, PackPercents(buf), 1, 0, 1, 0xFFFFFFFFu, 0);
    } else if (m_UserId != 0) {
        Broadcast(buf, PackManaLife(buf), 0, 0, 1, 0xFFFFFFFFu, 0);
    } else {
        Broadcast(buf, PackPercents(buf), 0, 0, 1, 0xFFFFFFFFu, 0);
    }
    // Cleared on every path, so that a changed value is sent once.
    m_LifeManaMark = 0;
}

void SNpc::SyncSpecialMinistunL() {
    if (m_SpecialMinistunMark == 0) return;
    uint8_t buf[16];
    Broadcast(buf, PackSpecialLines(buf), 0, 0, 1, 0xFFFFFFFFu, 0);
    m_SpecialMinistunMark = 0;
}

void SNpc::SyncCombatVal() {
    if (m_CombatValMark != 0 && m_Type == npc_type_player) {
        // Computed here and not on each attribute change, so a batch of changes costs one
        // calculation.
        if (SPlayer* player = GetPlayer()) player->OnCombatValChged(m_Numeric.CalcCombatVal());
    }
    m_CombatValMark = 0;
}
