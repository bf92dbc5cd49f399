// SOutputDamageInfo and SDamageWrapper: one damage value of a hit (kind 0 life, 1 mana;
// positive damage, negative healing) and the view over a hit's records that status scripts
// change. The wrapper owns nothing; it lives for one intake call on the owning world core's
// thread.
#pragma once

#include <cstdint>

constexpr int kDamageRecordNum = 8;
constexpr int64_t kDamageMax = 2147483647;

struct SOutputDamageInfo {
    int32_t kind = 0;
    int64_t value = 0;
};

// v clamped to -2147483647..2147483647.
int64_t SClampDamage(int64_t v);

class SDamageWrapper {
public:
    SDamageWrapper(SOutputDamageInfo* records, int count, int hurt)
        : m_Records(records), m_Count(count), m_Hurt(hurt) {}

    // The low 32 bits of value i; 0 outside 0..count-1.
    int Get(int i) const;
    void Set(int i, int v);
    // value + delta clamped; ignored outside the range.
    void ModV(int i, int delta);
    // p percent of the value, added through ModV with the sum held to 32 bits.
    void ModP(int i, int p);
    void ModAllV(int delta);
    void ModAllP(int p);
    // The sum of every value, clamped; 0 for a count below 1.
    int Calc() const;
    int GetHurt() const { return m_Hurt; }
    void SetHurt(int hurt) { m_Hurt = hurt; }
    // hurt + delta wrapping in 32 bits, -2147483648 taken as -2147483647.
    void ModHurtV(int delta);
    void ModHurtP(int p);

private:
    bool In(int i) const { return m_Records != nullptr && i >= 0 && i < m_Count; }

    SOutputDamageInfo* m_Records;
    int m_Count;
    int m_Hurt;
};
