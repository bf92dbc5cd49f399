// The numbering of a pet's attributes and of their values: the unary attributes SCreature keeps
// in one array (guard type, level, experience, fit ... special flags), the six compound
// fighting attributes, the guard states, the pet types and the special flag bits. Shared by
// SCreature, the pet list that lends a guard's fighting attributes to its owner, and the
// scripts. Constants only; safe from any thread.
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

enum SCreatureCompoundAttr : int32_t {
    creature_ca_phy_atk = 0,
    creature_ca_mag_atk = 1,
    creature_ca_phy_def = 2,
    creature_ca_mag_def = 3,
    creature_ca_fatal = 4,
    creature_ca_fatal_resist = 5,
    creature_ca_num = 6
};

enum SCreatureState : int32_t {
    creature_state_null = 0,
    creature_state_guard = 1,
    creature_state_view = 2,
    creature_state_soul = 3
};

enum SCreatureType : int32_t {
    creature_original = 0,
    creature_sub = 1,
    creature_variation = 2,
    creature_rarity = 3
};

enum SCreatureSpecialFlag : int32_t {
    creature_sflag_recordlog = 1,
    creature_sflag_fightdirty = 2,
    creature_sflag_playerlock = 4,
};
// The special flags a saved record keeps.
constexpr int32_t kCrtSavedFlags = creature_sflag_recordlog | creature_sflag_playerlock;
