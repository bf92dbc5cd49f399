// SNpcNumeric: the attribute algebra of one actor. Every other subsystem changes actor
// attributes through its tables, indexed by small ids: 59 getters (attribute id), 118
// modifiers (2 * attribute id + kind: 0 adds to append, 1 to percent), 16 constellation
// stamp modifiers and 15 combat-value calculators; plus the level formulas and the
// kill-experience share. A small value object bound to an actor by pool index; callers
// check the ids before they index the tables. The tables are fixed; the calls run on the
// world core that owns the actor.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

class SNpc;

constexpr int kNpcAttrNum = 59;
constexpr int item_append_attr_null = -1;
constexpr int item_append_attr_num = 118;
constexpr int constell_stamp_attr_num = 16;
constexpr int kNpcCalcValNum = 15;

class SNpcNumeric {
public:
    using SGetter = int32_t (*)(const SNpc& npc, uint32_t member);
    using SModifier = void (*)(SNpc& npc, int32_t amount);
    using SCalculator = int32_t (SNpcNumeric::*)() const;

    static const std::array<SGetter, kNpcAttrNum> m_GetAttr;
    static const std::array<SModifier, item_append_attr_num> m_Modifiers;
    static const std::array<SModifier, constell_stamp_attr_num> m_StampModifiers;
    static const std::array<SCalculator, kNpcCalcValNum> m_CalcNpcVal;

    // Binds to the actor of pool slot index (null when the slot holds none).
    void Init(int32_t actorIndex);
    void Unit() {}
    SNpc* GetNpc() const { return m_Npc; }
    // Binds directly to an actor.
    void Bind(SNpc* npc) { m_Npc = npc; }

    // Combat-value points of one attribute value under calculator k's settings.
    int32_t CalcOneAttrVal(int32_t value, int k) const;
    int32_t CalcCombatVal() const;
    int32_t CalcCtrlVal() const;
    int32_t CalcDamageVal() const { return 0; }
    void CalcTotalDamage(int64_t out[2]) const;
    void CalcTotalDefense(int64_t out[2]) const;

    int32_t CalcLifeLimitVal() const;
    int32_t CalcManaLimitVal() const;
    int32_t CalcAttackVal() const;
    int32_t CalcDefenseVal() const;
    int32_t CalcExplodeVal() const;
    int32_t CalcElemAttackVal() const;
    int32_t CalcElemResistVal() const;
    int32_t CalcElemEffectVal() const;
    int32_t CalcSkillEffectVal() const;
    int32_t CalcLifeRecoveryVal() const;
    int32_t CalcManaRecoveryVal() const;
    int32_t CalcRunSpeedVal() const;
    int32_t CalcAttackSpeedVal() const;
    int32_t CalcMinistunVal() const;
    int32_t CalcOtherVal() const;

    // Damage of this actor's hit on target (zor_npcdamage.cpp), scaled by p * q / 10000; 0
    // without a target. kind 0 physical, 1 magical; a hit that is not hostile heals (negative).
    int64_t GetPhyMagDamageTo(int kind, const SNpc* target, int hostile, int64_t extra, int64_t p,
                              int64_t q) const;
    int64_t GetIgnoreDefenseDamageTo(const SNpc* target, int64_t extra, int64_t p, int64_t q) const;
    int64_t GetElemDamageTo(const SNpc* target, int hostile, int element, int64_t extra, int64_t p,
                            int64_t q) const;
    // Percentage chances that an element effect or a debuff triggers on target.
    int64_t GetElemDmgTrigProb(const SNpc* target, int element) const;
    int64_t GetDebuffDmgTrigProb(const SNpc* target, int debuff, int64_t base) const;

    // Level formulas computed without overflow, clamped to 0..2147483647.
    static int32_t LevelComput(int64_t level, int64_t factor, int64_t square, int64_t linear,
                               int64_t constant);
    static int32_t LevelComputLine(int64_t level, int64_t rate, int64_t base);
    static int32_t LevelComputLine2(int64_t level, int64_t factor, int64_t rate, int64_t base);
    // The experience share of a kill under the gain parameters lo, hi and f
    // ("player_exp_gain_param1..3"): 0 below lo, growing up to hi, falling beyond; never negative.
    static int64_t KillExpCalc(int victimLevel, int killerLevel, int64_t baseExp, int lo, int hi, int f);
    // The same with lo, hi and f read from the calling core's player configuration.
    static int64_t KillExpCalc(int victimLevel, int killerLevel, int64_t baseExp);
    // "npc_lv_data_func_a" * level + "npc_lv_data_func_b", 32-bit.
    static int32_t CalcDamageLvFunc(int level);

private:
    // The current of compound id without level fix.
    int32_t Cur(int id) const;
    int32_t Sum(std::initializer_list<int> ids, int k) const;

    SNpc* m_Npc = nullptr;
};
