// SNpcSkillList: the skills one actor owns, at most 256, keyed by skill id 1..4000 in ascending
// order. It owns the SSkill instances (taken from and returned to the skill pool), the common
// cooldown, the cooldown groups, the skill points spent on enhancements, the passive statuses of
// passive skills, the skill effect groups (refreshed lazily, one per 20 Hz step) and the pray
// rank of a player body. Messages ('Y', 'b', 'V', "AddSkill", "RmvSkill") go only to player
// bodies. A player body's list is saved as the role data "SkillList" (zor_skillsave.cpp) and
// learns and levels skills at a trainer (zor_skilllearn.cpp). Called on the owning world
// core's thread only.
#pragma once

#include <cstdint>
#include <map>

class IProcResult;
class SNpc;
class SPlayer;
class SSkill;
struct SSkillCondFailedInfo;

constexpr uint32_t kNpcSkillMax = 256;
constexpr uint32_t kSkillEffectGroupNum = 512;
// Effect-group entries one 20 Hz step looks at.
constexpr uint32_t kSkillEffectGroupScan = 30;

// Operations of the 'Y' message.
enum SS2CSkillOp : uint8_t { s2c_skill_op_cd = 0, s2c_skill_op_clear_cd = 1 };

class SNpcSkillList {
public:
    SNpcSkillList() { m_Cursor = m_Cache = m_Skills.end(); }
    SNpcSkillList(const SNpcSkillList&) = delete;
    SNpcSkillList& operator=(const SNpcSkillList&) = delete;
    // The actor record is reset by assigning a fresh one: this list's skills go back to the
    // pool and it takes the other's.
    SNpcSkillList& operator=(SNpcSkillList&& other) noexcept;

    // ---- lifecycle
    void Init(int32_t npcIndex);
    // Returns every skill to the pool.
    void Unit();

    // ---- lookup
    // Null for ids outside 1..4000 and ids not learned.
    SSkill* FindSkill(unsigned int id);
    SSkill* FindSameSubSkill(unsigned int id) { return FindSkill(id); }
    SSkill* BeginInterator();
    SSkill* NextInterator();
    uint32_t GetSkillCount() const { return uint32_t(m_Skills.size()); }

    // ---- adding and removing
    // 1 when added; 0 for a full list, a known id, a status above 2, no template row or an
    // empty pool.
    int AddSkill(unsigned int id, int status);
    // The level-up teaching of a skill: added with the template's initial status.
    int AddSkill(unsigned int id);
    void RemoveSkill(unsigned int id);
    void ReqRmvSkill(unsigned int id);
    void ActiveSkill(unsigned int id, unsigned int usable);

    // ---- casting: 0 when the cast may go ahead, else a skill_string_* code
    int CanCast(unsigned int id, int skillArg, int target, int targetArg, unsigned int flags,
                SSkillCondFailedInfo* info, SSkill** out);

    // ---- cooldown
    void CoolDown(unsigned int id, int ms);
    void CoolDown(unsigned int id) { CoolDown(id, -1); }
    void CoolDownSkill(SSkill* skill, int ms);
    void ClearCoolDown(unsigned int id);
    void ClearCateCoolDown(int category);
    void CommonCD();
    void SetComCoolTime(int ms);
    void ClearCommmonCD() { SetComCoolTime(0); }
    bool IsCommonCD() const;

    // ---- levels
    void ChgSkillLv(SSkill* skill, int level);
    void ModSkillLExtraLv(unsigned int id, int delta);
    int GetSkillMainTriggerType(unsigned int id) const;
    int GetCostValByID(unsigned int id);
    int GetCostTypeByID(unsigned int id);

    // ---- skill points and enhancement
    void ModSkillPoint(int delta);
    int SyncSkillPoint();
    int GetSkillPoint() const { return m_SkillPoints; }
    int Enhance(unsigned int id, int slot);
    int ModEnhance(unsigned int id, int slot);
    int ModDehance(unsigned int id, int slot);
    void DehanceAll();
    void ChgAllEnance(int state);

    // ---- passive skills, effect groups, pray rank and the timed work
    void RefreshSkillPassive(SSkill* skill);
    void OnSkillCondChg();
    void MarkGrpDirtyFlag(const SSkill* skill);
    void RefreshGrpSkillEffect(unsigned int group);
    void ActiveEffectGroup();
    void Active20() { ActiveEffectGroup(); }
    // Once a second: the changed skill attributes to the player, then the pray rank.
    void Active();
    void RefreshPrayRank();
    int GetEffectGroupLevel(unsigned int group) const {
        return group >= 1 && group <= kSkillEffectGroupNum ? m_EffectGroups[group - 1].level : 0;
    }
    bool IsEffectGroupDirty(unsigned int group) const {
        return group >= 1 && group <= kSkillEffectGroupNum && m_EffectGroups[group - 1].dirty != 0;
    }
    uint32_t GetActStyleCount(int style) const { return style >= 0 && style < 6 ? m_ActStyles[style] : 0; }

    // ---- modifiers by skill id: each applies the skill's own operation when the skill is there
    void ModTheatScale(unsigned int id, int delta);
    void ModTheat(unsigned int id, int delta);
    void ModSkillProf(unsigned int id, int delta);
    void ChgStrengthCost(unsigned int id, int cost);
    void ModStrengthCost(unsigned int id, int delta);
    void ModIntteruptCond(unsigned int id, int bits, int on);
    void ModChgDirFlag(unsigned int id, int bits, int on);
    void ModExtraFlags(unsigned int id, int bits, int on);
    void ModExtraContiLimitTime(unsigned int id, int delta);
    void ModExtraAtkHurtAway(unsigned int id, int dist, int height, int third, int airRate);
    void ModTriggerFlag(unsigned int id, int bit, int on);
    void ModExtraAtkHurtDist(unsigned int id, int delta);
    void ModExtraCastTimeScale(unsigned int id, int delta);
    void ModExtraChgEnvV(unsigned int id, int delta);
    void ModExtraContiLv(unsigned int id, int delta);
    void ModExtraAtkMinistumTime(unsigned int id, int ms);
    void ModExtraAtkAngle(unsigned int id, int degrees);
    void ModExtraAtkRadius(unsigned int id, int delta);
    void ModExtraAtkWidth(unsigned int id, int delta);
    void ModExtraMinistunRist(unsigned int id, int delta);
    void ModExtraMinistun(unsigned int id, int delta);
    void EnhanceSummonSkill(unsigned int id, int bit, int on);
    void ChgSummonID(unsigned int id, int summonId);
    void ChgDamageValPByID(unsigned int id, int percent, int damageKind);
    void ChgDamageValByID(unsigned int id, int value, int damageKind);
    void ChgDamageNpcPByID(unsigned int id, int percent, int damageKind);
    void ChgExplodePByID(unsigned int id, int delta);
    void ChgExplodeProbByID(unsigned int id, int delta);
    void ChgTargetExtraIncosStatus(unsigned int id, int statusId, int probDelta);
    void ChgSelfExtraIncosStatus(unsigned int id, int statusId, int probDelta);
    void ChgCostPByID(unsigned int id, int delta);
    void ChgCostByID(unsigned int id, int delta);
    void ChgCDByID(unsigned int id, int ms);

    // ---- client messages; each returns the send result (see zor_npcskilllist.cpp)
    int SendCDOpe(unsigned int id, int ms);
    int SendCCDOpe(unsigned int id);
    int SendAllSkill();
    int SendAddSkill(unsigned int id, int status);
    int SendRemoveSkill(unsigned int id);

    // ---- the saved record "SkillList" of a player body (zor_skillsave.cpp)
    // The record of the savable skills in id order, at most 255 of them, into buffer: its
    // length, or -1 when not even the head fits.
    int32_t PackSaveRecord(uint8_t* buffer, int32_t capacity) const;
    // Queue SetRoleData / GetRoleData of the record with the caller's context; false for an
    // actor that is not a player body or a call that was not queued.
    bool Save(unsigned char* context, uint32_t contextLength);
    bool Load(unsigned char* context, uint32_t contextLength);
    // The answer of Load: false for a failed call; no row is an empty record.
    bool OnLoadRet(IProcResult* result);
    // Restores the list from a record (an empty one changes nothing), the cooldowns less the
    // time the player was away, then sends 'V'. False for a record of a wrong length or
    // version, or a skill without a template row; skills of earlier records stay.
    bool LoadFromBuff(const unsigned char* data, int length);
    // The same at a given Unix time and millisecond clock.
    bool LoadFromBuffAt(const unsigned char* data, int length, uint32_t nowSeconds, uint32_t nowMs);

    // ---- learning and levelling at a trainer, player bodies only (zor_skilllearn.cpp)
    // Learns the skill when the list lacks it, else raises its base level by 1: every check
    // passes, the add included, before any cost, and a cost that fails gives the earlier back.
    // 1 on success (the level-up's "SkillLvUp" send result); 0 and, for a refused level-up or a
    // cast in progress, skill message 1.
    int LevelUpSkill(unsigned int id, int kind, unsigned int unionPay);
    int LearnSkill(unsigned int id, int kind, unsigned int unionPay);
    int CanLevelUpSkill(unsigned int id, int kind);
    bool IsLearnableSkill(unsigned int id);
    bool ChkLearnCond(unsigned int id);
    bool InnerCanLearnSkill(unsigned int id, int kind);
    bool ChkLevelUpCond(unsigned int id);
    bool InnerCanLevelUpSkill(SSkill* skill, int kind);
    // Raises the level by 1 without checks or costs.
    int ExcLevelUp(SSkill* skill);
    int ConsumeUpdateCost(unsigned int id, int kind, unsigned int unionPay);
    // The cost of the next step: of base level + 1 for a learned skill, of level 1 otherwise.
    int GetLevelUpMoneyCost(unsigned int id);
    int GetLevelUpExp(unsigned int id);
    int GetLevelUpProfeciency(unsigned int id);
    int GetLevelUpEnergyP(unsigned int id);
    int GetLevelUpContribute(unsigned int id);
    int GetLevelUpLeagueRes(unsigned int id);
    static bool CanComsumeHistroy(unsigned int id);
    static bool NeedLeagueLmt(unsigned int id);
    bool CanEnergyLearn(unsigned int id, int league);
    // Non-zero while the trainer or pray-setting window works for the player's league.
    int IsCurLeagueOp();
    int SendSkillLevelUp(unsigned int id, int kind, unsigned int);
    // Changes whether a skill may be prayed, from the pray-setting window only.
    void ReqChgPray(unsigned int id, int enable);

private:
    using SkillMap = std::map<uint32_t, SSkill*>;
    struct SEffectGroup {
        uint16_t level = 0;
        uint8_t dirty = 0;
    };

    SkillMap::iterator ChkCache(unsigned int id);
    bool InnerAddSkill(unsigned int id, int status);
    // Puts a skill made for this list into it.
    void AttachSkill(SSkill* skill);
    // The learning helpers (zor_skilllearn.cpp).
    int StepCost(unsigned int id, int (SSkill::*getter)(int) const);
    bool HasMoneyFor(unsigned int id, int cost);
    bool CanPayKind(unsigned int id, int kind);
    bool InLeague();
    void InnerRemoveSkill(SkillMap::iterator it);
    void OnSkillAdd(SSkill* skill);
    void OnSkillRmv(SSkill* skill);
    // The passive statuses of a passive skill on, when its cast check passes, or off.
    void ApplyPassive(SSkill* skill);
    void RemovePassive(SSkill* skill);
    SNpc* Owner() const;
    // The player of a player body, null for other actors.
    SPlayer* OwnerPlayer() const;
    int32_t OwnerPlayerIndex() const;
    // Whether the pet skill cooldown of the player behind the actor (a pet's master) has run out.
    bool PetSkillCoolDownOver() const;
    // Marks the player's skill part dirty when the skill is savable (or always with force).
    void MarkSave(const SSkill* skill, bool force = false);
    // The skill by id, then the operation on it.
    template <class Fn>
    void WithSkill(unsigned int id, Fn fn) {
        if (SSkill* s = FindSameSubSkill(id)) fn(*s);
    }

    SkillMap::iterator m_Cursor;
    SkillMap m_Skills;
    int32_t m_Owner = -1;
    uint32_t m_CommonCDEnd = 0;  // SGetMilliSecondes at which the common cooldown ends
    int32_t m_SkillPoints = 0;
    uint32_t m_ActStyles[6] = {};
    uint32_t m_PrayDirty = 0;
    SkillMap::iterator m_Cache;
    SEffectGroup m_EffectGroups[kSkillEffectGroupNum] = {};
    uint16_t m_EffectCursor = 0;
};
