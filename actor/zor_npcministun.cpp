// The three ministun lines of an actor (normal, physical, magical), their changes and their
// recovery.
#include "actor/zor_npc.h"
#include "actor/zor_npccfg.h"
#include "actor/zor_npcstore.h"
#include "actor/zor_npctemplateset.h"
#include "runtime/zor_time.h"

namespace {

constexpr int32_t kFull = 100;
constexpr int32_t kEnableBits[3] = {kNpcStateMinistunNormal, kNpcStateMinistunPhysical,
                                    kNpcStateMinistunMagic};

// The lower bound is -2147483647, so a result can be negated without overflow.
int64_t Saturate(int64_t v) {
    return v > 2147483647 ? 2147483647 : (v < -2147483647 ? -2147483647 : v);
}

// A type that passes is also used as an index into the lines and kEnableBits, so the callers test
// it first.
bool IsLineType(int32_t type) {
    return type >= npc_ministun_normal && type <= npc_ministun_magic;
}

}  // namespace

void SNpc::StoreMinistun(int i, int32_t v) {
    if (v < 0) v = 0;
    if (v == m_Ministun[i]) return;
    m_Ministun[i] = v;
    if (i == 0)
        m_LifeManaMark = 1;
    else
        m_SpecialMinistunMark = 1;
}

// Does nothing on a dead actor or a line without a maximum. The sum is made in 64 bits and kept
// within 0 and the maximum: at 80 of 100, a delta of 50 gives 100 and -90 gives 0.
void SNpc::ModMinistunV(int i, int32_t delta) {
    const int32_t max = MinistunMax(i);
    if (IsDead() || delta == 0 || max < 1) return;
    int64_t v = int64_t(m_Ministun[i]) + delta;
    if (v > max) v = max;
    StoreMinistun(i, int32_t(v < 0 ? 0 : v));
}

// The percentage is of the maximum, not of the present value: -10 on a maximum of 250 takes off
// 25. Division drops fractions, so 1 percent of 50 changes nothing.
void SNpc::ModMinistunP(int i, int32_t p) {
    const int32_t max = MinistunMax(i);
    if (IsDead() || p == 0 || max < 1) return;
    ModMinistunV(i, int32_t(Saturate(int64_t(max) * p / 100)));
}

// Unlike the Mod methods this also works on a dead actor. A negative percentage is ignored rather
// than taken as 0.
void SNpc::SetMinistunPercent(int i, int32_t p) {
    const int32_t max = MinistunMax(i);
    if (p < 0 || max < 0) return;
    const int64_t v = int64_t(p) * max / 100;
    StoreMinistun(i, p == 0 ? 0 : int32_t(v > 2147483647 ? 2147483647 : v));
}

int32_t SNpc::MinistunPercent(int i) const {
    const int32_t max = MinistunMax(i);
    // Guards the division below; a line without a maximum reads as 0 percent.
    if (max < 1) return 0;
    const int64_t p = int64_t(m_Ministun[i]) * 100 / max;
    return int32_t(p < 0 ? 0 : (p > kFull ? kFull : p));
}

void SNpc::SetMinistunLine(int32_t v) {
    StoreMinistun(0, v);
}
void SNpc::SetPhyMinistunLine(int32_t v) {
    StoreMinistun(1, v);
}
void SNpc::SetMagMinistunLine(int32_t v) {
    StoreMinistun(2, v);
}
void SNpc::ModMinistunLV(int32_t delta) {
    ModMinistunV(0, delta);
}
void SNpc::ModPhyMinistunLV(int32_t delta) {
    ModMinistunV(1, delta);
}
void SNpc::ModMagMinistunLV(int32_t delta) {
    ModMinistunV(2, delta);
}
void SNpc::ModMinistunLP(int32_t p) {
    ModMinistunP(0, p);
}
void SNpc::ModPhyMinistunLP(int32_t p) {
    ModMinistunP(1, p);
}
void SNpc::ModMagMinistunLP(int32_t p) {
    ModMinistunP(2, p);
}
void SNpc::SetMinistunLinePercent(int32_t p) {
    SetMinistunPercent(0, p);
}
void SNpc::SetPhyMinistunLinePercent(int32_t p) {
    SetMinistunPercent(1, p);
}
void SNpc::SetMagMinistunLinePercent(int32_t p) {
    SetMinistunPercent(2, p);
}
int32_t SNpc::GetMinistunLinePercent() const {
    return MinistunPercent(0);
}
int32_t SNpc::GetPhyMinistunLinePercent() const {
    return MinistunPercent(1);
}
int32_t SNpc::GetMagMinistunLinePercent() const {
    return MinistunPercent(2);
}
int32_t SNpc::GetMinistunLinePByType(int32_t type) const {
    return IsLineType(type) ? MinistunPercent(type) : 0;
}

void SNpc::EnableMinsitunL(int32_t type, int32_t on) {
    if (!IsLineType(type)) return;
    int32_t flags = m_Unary[npc_unary_stateflag];
    flags = on != 0 ? flags | kEnableBits[type] : flags & ~kEnableBits[type];
    // Goes through the setter instead of writing m_Unary directly, with the bits of the other
    // lines kept.
    SetUnaryAttr(npc_unary_stateflag, flags);
}

bool SNpc::IsMinistunTypeEnabled(int32_t type) const {
    return IsLineType(type) && (m_Unary[npc_unary_stateflag] & kEnableBits[type]) != 0;
}

// Decides how the normal line refills: 0 at regular intervals, 1 once after a hit, 2 on unlocking.
// Players, and actors without a template row, use 1.
int32_t SNpc::GetMinistunLRecType() const {
    SNpcTemplateQueryer t(m_TemplateId);
    return m_Type != npc_type_player && t.IsValid() ? t.GetInt(kNpcTaMinistunRecType) : 1;
}

// The wait in seconds. Players get 0, so their line refills at the first check more than 0 ms
// after the hit.
int32_t SNpc::GetMinistunLRecParam() const {
    SNpcTemplateQueryer t(m_TemplateId);
    return m_Type != npc_type_player && t.IsValid() ? t.GetInt(kNpcTaMinistunRecParam) : 0;
}

int32_t SNpc::GetMinistunResistContent() const {
    const SNpcCfg* cfg = SGetNpcCfg();
    if (cfg == nullptr) return 0;
    // Professions 0 to 4 of players have consecutive keys of their own; other actors and
    // professions share the common one.
    const bool body = m_Type == npc_type_player && m_Profession >= 0 && m_Profession < 5;
    return cfg->GetInt(kNpcCommonVar,
                       body ? kNpcMinistunResistProf + m_Profession : kNpcMinistunResistCommon);
}

namespace {

int32_t TemplateCol(uint32_t templateId, int col) {
    SNpcTemplateQueryer t(templateId);
    return t.IsValid() ? t.GetInt(col) : 0;
}

}  // namespace

int32_t SNpc::GetForceMinistunType() const {
    return TemplateCol(m_TemplateId, kNpcTaForceMinistunType);
}
int32_t SNpc::GetForceMinistunParam() const {
    return TemplateCol(m_TemplateId, kNpcTaForceMinistunParam);
}
int32_t SNpc::GetPhyForceMinistunTime() const {
    return TemplateCol(m_TemplateId, kNpcTaPhyFixMinistunTime);
}
int32_t SNpc::GetMagForceMinistunTime() const {
    return TemplateCol(m_TemplateId, kNpcTaMagFixMinistunTime);
}

int32_t SNpc::GetMinistunDmgP() const {
    SNpcTemplateQueryer t(m_TemplateId);
    return m_Type != npc_type_player && t.IsValid() ? t.GetInt(kNpcTaMinistunDmgP) : 100;
}

void SNpc::RecvMinistun(int32_t attacker, int32_t amount) {
    const SNpc* from = g_NpcStore.GetNpc(attacker);
    if (from == nullptr || !from->IsValid() || amount == 0) return;
    ModMinistunLV(-amount);
    // Each such hit restarts the wait, so type 1 refills after a pause in the hits.
    if (GetMinistunLRecType() == 1) m_MinistunTime = SGetMilliSecondes();
}

void SNpc::ChkMinistunRecovery() {
    ChkMinistunRecovery(SGetMilliSecondes());
}

// Type 0 refills again after each wait, while type 1 refills once and then clears its time, 0
// meaning that no recovery is pending. A held lock stops both, and type 2 is left to
// UnlockMinistunRecovery.
void SNpc::ChkMinistunRecovery(uint32_t nowMs) {
    if (m_MinistunLock >= 1) return;
    const int32_t type = GetMinistunLRecType();
    const int64_t wait = int64_t(GetMinistunLRecParam()) * 1000;
    // Unsigned subtraction stays right when the millisecond clock wraps: a stamp of 4294967000 and
    // a present time of 500 give 796.
    const int32_t passed = int32_t(nowMs - m_MinistunTime);
    if (type == 0 && passed > wait) {
        SetMinistunLinePercent(kFull);
        m_MinistunTime = nowMs;
    } else if (type == 1 && m_MinistunTime != 0 && passed > wait) {
        SetMinistunLinePercent(kFull);
        m_MinistunTime = 0;
    }
}

// Locks are counted, so with two held the first unlock changes nothing but the count. Type 2
// refills when the last one goes, unless the actor is still in its hurt action.
void SNpc::UnlockMinistunRecovery() {
    if (--m_MinistunLock > 0) return;
    if (GetMinistunLRecType() == 2 && m_Action.GetDoing() != npc_doing_hurt) SetMinistunLinePercent(kFull);
}

void SNpc::ChkSpecialMinistunRecovery() {
    // r per mille of the maximum is added each second to each special line.
    const int32_t rates[2] = {m_PhyMinistunRecov, m_MagMinistunRecov};
    for (int i = 1; i <= 2; ++i) {
        const int32_t r = rates[i - 1];
        const int32_t max = MinistunMax(i);
        // A rate of 50 on a maximum of 400 adds 20; a rate of 1 on 500 rounds down to 0 and adds
        // nothing. Going through ModMinistunV keeps the line at its maximum and leaves dead actors
        // alone.
        if (r > 0 && max > 0) ModMinistunV(i, int32_t(Saturate(int64_t(r) * max / 1000)));
    }
}
