// SCreature: one pet of a player, with its 13 unary attributes (level, guard state, lock
// count, ...). The pet list of a player owns its pets. Called on the owning world core's
// thread only.
#pragma once

#include <cstdint>

enum SCreatureUnaryAttr : int32_t {
    creature_ua_guardtype = 0,
    creature_ua_level = 1,
    creature_ua_exp = 2,
    creature_ua_fit = 3,
    creature_ua_loyal = 4,
    creature_ua_lifetime = 5,
    creature_ua_state = 6,
    creature_ua_mixtimes = 7,
    creature_ua_lock = 8,
    creature_ua_overdate = 9,
    creature_ua_bind = 10,
    creature_ua_unbindcnt = 11,
    creature_ua_specialflag = 12,
    creature_ua_num = 13
};

class SCreature {
public:
    // 0 for an id outside 0..12.
    int32_t GetUnaryAttr(int32_t attr) const { return InRange(attr) ? m_UnaryAttr[attr] : 0; }
    // Nothing for an id outside 0..12.
    void SetUnaryAttr(int32_t attr, int32_t value) {
        if (InRange(attr)) m_UnaryAttr[attr] = value;
    }

private:
    static bool InRange(int32_t attr) { return attr >= 0 && attr < creature_ua_num; }

    int32_t m_UnaryAttr[creature_ua_num] = {};
};
