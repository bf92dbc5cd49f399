// SCompoundItemDesc: which items qualify, as nine optional criteria (-1 any) written as up
// to nine "|"-separated numbers; SItemCompoundRuleHelper parses such texts and matches live
// items against them, and checks and carries out compound rules for a player. Parsing and
// matching use no state of the helper; one helper serves one check-and-execute request, its
// state carrying the check's selection into the execution. Used on a world core's thread.
#pragma once

#include <cstdint>

#include "script/zor_scriptconsts.h"

struct SCompoundItemDesc {
    int32_t genre = -1;
    int32_t detail = -1;
    int32_t particular = -1;
    int32_t level = -1;
    int32_t count = -1;  // compared only on request; a compound material's quantity
    int32_t quality = -1;
    int32_t colour = -1;
    int32_t bound = -1;
    int32_t upgrade = -1;
};

constexpr int kCompoundOffered = 7;

// The choice of a check without offered materials: two item ids; the first must be 0, the
// second, when set, names a gem stone of the player.
struct SCompoundChoiceParam {
    uint32_t first = 0;
    uint32_t second = 0;
};

class SItemCompoundRuleQueryer;
class SPlayer;

class SItemCompoundRuleHelper {
public:
    SItemCompoundRuleHelper() = default;

    // Checks a rule against the offered items (seven ids, 0 for none); on 0 the helper holds
    // how many units each offered item gives. A repeated offered id or one equal to the source
    // id is refused with 1.
    int32_t OnlyChkRule(uint32_t ruleId, int32_t player, uint32_t srcId, const uint32_t* materials,
                        uint32_t reserved, uint32_t creatureId);
    // 1 for an invalid player, 4 for a missing rule, else OnlyChkRule.
    int32_t ChkRule(uint32_t ruleId, int32_t player, uint32_t srcId, const uint32_t* materials,
                    uint32_t reserved, uint32_t creatureId);
    // The bag-only check of a rule with the player's choice: 2 for an invalid player, 4 for a
    // missing rule or a first choice, 8 below two free cells, 9 for a chosen item that is not
    // held or no gem stone, 5 for a locked one, 3 when the bag's unlocked units in cell order
    // fall short of a counted material.
    int32_t ChkRule(uint32_t ruleId, int32_t player, const SCompoundChoiceParam& choice) const;
    // Checks, runs the operation status, draws and creates the result and hands it to the
    // player, and only then takes the selected units; 1 with nothing taken when nothing is
    // drawn, the result cannot be made or the player cannot receive it.
    int32_t ExcRule(uint32_t ruleId, int32_t player, uint32_t srcId, const uint32_t* materials,
                    uint32_t reserved, uint32_t creatureId);
    // Runs a rule times over with materials from the bag by description; the same guarantee.
    int32_t ExcRuleExceptSrc(int32_t player, uint32_t ruleId, int32_t times);
    // The smith action's run of a rule that passed the choice check: the batch form once, where
    // a rule without counted materials is carried out too (its operation status does the work)
    // and a rule type that makes no item draws no result.
    int32_t ExcChosenRule(int32_t player, uint32_t ruleId);
    static bool ChkIsCreatureRuleType(int32_t type) { return type >= 5 && type <= 8; }
    // A creature rule's pet around its operation status: taken out of guard state (kept as the
    // active pet) and switched back into it, when it is the player's active pet of category 0.
    static void AutoDeactiveCreature(int32_t player, uint32_t creatureId);
    static void AutoActiveCreature(int32_t player, uint32_t creatureId);
    static int32_t RandomResultItemRowId(int32_t /*unused*/) { return 0; }
    // The draw value of a rule without a fixed result over the accumulated material value, and
    // the random table row it chooses: false when none does.
    bool DrawResult(const SItemCompoundRuleQueryer& rule, const char*& text, int32_t& count) const;
    int32_t GetMaterialValue() const { return m_Value; }
    // The life skill the rule asks for; false when the body lacks it or its level.
    static bool ChkLifeSkill(const SItemCompoundRuleQueryer& rule, const SPlayer& player);
    // Whether the bag holds times over the unlocked units of every counted material: 0, 3
    // when one falls short (or the product passes 32 bits), 4 when no material is counted.
    static int32_t ChkBatchMaterials(const SItemCompoundRuleQueryer& rule, const SPlayer& player,
                                     int32_t times);
    int32_t GetTake(int place) const { return place >= 0 && place < kCompoundOffered ? m_Take[place] : 0; }

    // Reads "%d|%d|..." up to the first field that is missing or no number; the others stay
    // -1. False (out untouched) for null or empty text or when every field is -1.
    static bool ParseTargetItemDesc(const char* text, SCompoundItemDesc& out);
    // A live item meeting every criterion that is not -1; the count only when exactCount is
    // non-zero.
    static bool MatchDesc(int32_t poolIndex, const SCompoundItemDesc& desc, uint32_t exactCount);
    // At least one field is not 0 (nine zeros fill unused description places).
    static bool ItemDescIsValid(const SCompoundItemDesc& desc);

private:
    void ClearSelection();
    static void TrainLifeSkill(const SItemCompoundRuleQueryer& rule, SPlayer& player, int32_t times);
    // Creates the result and adds it to the player; false (nothing left behind) otherwise.
    // gemStone receives the pool index of a gem-stone stack the result ended in (else -1).
    static bool GiveResult(const SItemCompoundRuleQueryer& rule, SPlayer& player, uint32_t ruleId,
                           const char* text, int64_t count, int32_t* gemStone);
    // The batch form; chosen: the smith's run of a rule the choice check passed.
    int32_t RunBatch(int32_t player, uint32_t ruleId, int32_t times, bool chosen);

    int32_t m_CondType[kCompoundOffered] = {};
    int32_t m_Satisfied[kCompoundOffered] = {};
    int32_t m_Missing[kCompoundOffered] = {};
    int32_t m_Used[kCompoundOffered] = {};
    int32_t m_Take[kCompoundOffered] = {};
    int32_t m_Value = 0;
};
