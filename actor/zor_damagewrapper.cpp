/*
 * Edits the damage records of one hit in place for the caller that owns them, while the hurt value
 * is a copy kept in the wrapper. The percent forms work out a delta and hand it to the matching
 * value form, so the limits of that form apply to both.
 */
#include "actor/zor_damagewrapper.h"

int64_t SClampDamage(int64_t v) {
    return v > kDamageMax ? kDamageMax : (v < -kDamageMax ? -kDamageMax : v);
}

int SDamageWrapper::Get(int i) const {
    return In(i) ? int(int32_t(uint32_t(uint64_t(m_Records[i].value)))) : 0;
}

void SDamageWrapper::Set(int i, int v) {
    if (In(i)) m_Records[i].value = v;
}

void SDamageWrapper::ModV(int i, int delta) {
    if (In(i)) m_Records[i].value = SClampDamage(m_Records[i].value + delta);
}

void SDamageWrapper::ModP(int i, int p) {
    if (!In(i)) return;
    // Value 200 with p -25 gives -50, which leaves 150.
    const int64_t q = int64_t(p) * m_Records[i].value / 100;
    ModV(i, int(SClampDamage(q)));
}

void SDamageWrapper::ModAllV(int delta) {
    for (int i = 0; i < m_Count; ++i) ModV(i, delta);
}

void SDamageWrapper::ModAllP(int p) {
    for (int i = 0; i < m_Count; ++i) ModP(i, p);
}

int SDamageWrapper::Calc() const {
    if (m_Records == nullptr || m_Count < 1) return 0;
    int64_t sum = 0;
    for (int i = 0; i < m_Count; ++i) sum += m_Records[i].value;
    return int(SClampDamage(sum));
}

void SDamageWrapper::ModHurtV(int delta) {
    const int32_t sum = int32_t(uint32_t(m_Hurt) + uint32_t(delta));
    m_Hurt = sum == INT32_MIN ? -2147483647 : sum;
}

void SDamageWrapper::ModHurtP(int p) {
    ModHurtV(int32_t(uint32_t(p) * uint32_t(m_Hurt)) / 100);
}
