// SSkill: one skill an actor has learned (or a scratch copy made to describe or cast a skill
// once). It holds the skill id, the cooldown end, the base level, the 50 attributes that are
// synchronised to the owning player's client (status, extra cooldown and cost, enhancement
// state, extra damage, level, proficiency, ...) with their change marks, and the modifiers that
// talents, statuses, mounts and scripts add. Everything else is read from the skill's row of the
// skill template table on each use and scaled by the per-level table "SkillRtCfg". A plain
// record without virtual operations; instances live in the skill pool and belong to one actor's
// skill list, used on the thread of the world core that owns that actor only.
#pragma once

#include <cstdint>
#include <span>

#include "runtime/zor_logicvector.h"
#include "skill/zor_skillproto.h"
#include "skill/zor_skilltemplate.h"

class SNpc;
class SSkillEnhanceQueryer;
struct SMotionData;
struct SMotionSkillDmgKeyFrame;
struct SNavBaseShape;
struct SDamageRecord;
struct SDirSkillFilterParam;
struct SOutputDamageInfo;
class SDamageHelper;
class SMissle;
class SPlayer;
class SZone;

enum SSkillStatus : int32_t {
    skill_status_inactive = 0,
    skill_status_active = 1,
    skill_status_usable = 2,
    skill_status_num = 3
};

// The synchronised attributes; extra damage value and percent of kind k are 7 + 2k and 8 + 2k.
enum SSkillSyncAttr : uint32_t {
    skill_sync_status = 0,
    skill_sync_extra_cooldown = 1,
    skill_sync_extra_cost_val = 2,
    skill_sync_extra_cost_p = 3,
    skill_sync_enhance_state = 4,
    skill_sync_extra_flags = 5,
    skill_sync_extra_conti_lv = 6,
    skill_sync_extra_damage_val_0 = 7,
    skill_sync_extra_damage_p_0 = 8,
    skill_sync_extra_atk_radius = 43,
    skill_sync_extra_atk_width = 44,
    skill_sync_extra_atk_angle = 45,
    skill_sync_proficiency = 46,
    skill_sync_extra_level = 47,
    skill_sync_chgdir_flag = 48,
    skill_sync_interrupt_cond = 49,
    skill_sync_num = 50
};

// Bits of the extra flags (attribute 5), each or-ed with a template rule.
enum SSkillExtraFlag : uint32_t {
    skill_extra_jump_interrupt = 1,
    skill_extra_force_ctrl = 2,
    skill_extra_turn_cast = 4,
    skill_extra_run_cast = 8,
    skill_extra_ministun = 16,
    skill_extra_run_interrupt = 32,
    skill_extra_jump_cast = 64
};

// The skill messages, also the result codes of the cast checks.
enum SSkillStringResIdx : int32_t {
    skill_string_sucess = 0,
    skill_string_commonfailed = 1,
    skill_string_cooldowning = 2,
    skill_string_unuseable = 3,
    skill_string_costmanafailed = 4,
    skill_string_costlifefailed = 5,
    skill_string_targetneeded = 6,
    skill_string_wrongtarget = 7,
    skill_string_weaponneed = 8,
    skill_string_targetobjstacle = 9,
    skill_string_faraway = 10,
    skill_string_invalid_place = 11,
    skill_string_costwpenergyfailed = 12,
    skill_string_costphysicalfailed = 13,
    skill_string_invalid_talent = 14,
    skill_string_fightstateneed = 15,
    skill_string_talent_cooldown = 16,
    skill_string_noact_cond_jump = 17,
    skill_string_noact_cond_landing = 18,
    skill_string_noact_cond_hurt = 19,
    skill_string_noact_cond_hurtaway = 20,
    skill_string_noact_cond_sky = 21,
    skill_string_num = 22
};

// The live actor of a pool index, null for none.
SNpc* SSkillValidNpc(int index);

// Why a cast was refused, as far as the caller can act on it: bit 0 of flags says the target or
// point lies out of range, at pos.
struct SSkillCondFailedInfo {
    static constexpr uint32_t kOutOfRange = 1;
    uint32_t flags = 0;
    SLogicVectorBase pos{-1, -1, -1};
};

// Check flags of CanCastSkill: the conditions, the range; every caller passes all of them.
constexpr unsigned int kSkillChkCond = 2;
constexpr unsigned int kSkillChkRange = 4;
constexpr unsigned int kSkillChkAll = 7;

// What the enhancements of a skill change in the missiles it casts.
struct SSkillMissleEnhanceData {
    int32_t lifeTime = 0;
    int32_t collide = 0;
    int32_t speed = 0;
    int32_t flyDistLimit = 0;
    int32_t count = 0;
};

// The environment of one hit: the damage rate in percent (100 for the caster's own hit, the
// missile's rate for a missile's).
struct SSkillCalcEnv {
    int32_t damageRate = 100;
};

// The best candidate of a nearest-target search.
struct SDirAtkWeight {
    int32_t index = -1;
    int32_t output = 0;
    int64_t distance2 = 0;
};

// Honor marks of a damage group.
enum SSkillHonor : int {
    kSkillHonorMinistun = 1,
    kSkillHonorSky = 2,
    kSkillHonorLand = 4,
    kSkillHonorRollback = 8,
    kSkillHonorRecover = 16,
    kSkillHonorFinalKill = 64,
    kSkillHonorBreak = 128,
    kSkillHonorMultikill = 256,
    kSkillHonorImekill = 512,
    kSkillHonorExplodeHarm = 2048,
    kSkillHonorExplodeHeal = 4096
};

// Hit marks of a damage record set by the honors.
constexpr uint8_t kSkillRecordBreak = 2;
constexpr uint8_t kSkillRecordKeep = 4;

// The live missile of a slot index, null for none.
const SMissle* SSkillLiveMissle(int index);

// The largest message of changed attributes (kSkillSyncMsg).
constexpr uint32_t kSkillSyncMsgMax = 3 + 5 * skill_sync_num;

// Launch kinds of a hit's missiles: one at each target hit, the skill's own salvo, one at a
// target hit chosen at random.
constexpr int kSkillLaunchEach = 1;
constexpr int kSkillLaunchOwn = 2;
constexpr int kSkillLaunchRandom = 4;

class SSkill {
public:
    // ---- lifecycle and state
    // Sets every field from the template row (or its defaults without one); returns 0.
    int Init(unsigned int id, SSkillStatus status);
    void Unit() { m_Owner = -1; }
    unsigned int GetSkillId() const { return m_Id; }
    int32_t GetOwner() const { return m_Owner; }
    void SetOwner(int32_t index) { m_Owner = index; }
    int32_t GetBaseLevel() const { return m_BaseLevel; }
    void SetBaseLevel(int32_t level) { m_BaseLevel = level; }
    // Base level plus extra level: the level everything in the skills works with.
    int32_t GetLevel() const { return m_BaseLevel + m_Sync[skill_sync_extra_level]; }
    int32_t GetSyncAttr(uint32_t attr) const { return attr < skill_sync_num ? m_Sync[attr] : 0; }
    // Stores and marks the attribute when the value differs; nothing for attr > 49.
    void SetSyncAttr(uint32_t attr, int32_t v);
    bool IsSyncAttrDirty(uint32_t attr) const { return attr < skill_sync_num && m_Dirty[attr] != 0; }
    // The 'X' message of the marked attributes into buf (at least kSkillSyncMsgMax bytes);
    // clears their marks. Its length, 0 when nothing is marked.
    uint32_t PackSyncAttr(std::span<uint8_t> buf);
    // Sends the marked attributes to the player; nothing when none is marked.
    void SyncAttr(int playerIndex);
    int GetStatus() const { return m_Sync[skill_sync_status]; }
    // Accepts 0..2 only.
    void SetStatus(int status);
    bool NeedSave() const { return IntOr0(skill_attr_save) != 0; }

    // ---- cooldown
    void CoolDown(uint32_t ms);
    int IsCooling() const;
    uint32_t GetLeftCDTime() const;
    void ClearCoolDown() { m_NextCastTime = 0; }
    void SetNextCastTime(uint32_t t) { m_NextCastTime = t; }
    uint32_t GetNextCastTime() const { return m_NextCastTime; }
    int GetCoolDown() const;
    float GetCoolDownSeconds() const { return float(GetCoolDown()) / 1000.0f; }
    void ChgCoolDown(int ms);
    void SetCoolDown(int ms);
    unsigned int GetCDGroup() const;
    int IsCommonCDAffect() const { return Int(skill_attr_commoncooldown); }
    bool IsCreatureCDAffect() const { return Int(skill_attr_usercd) == 2; }
    int NeedSpecialCD() const { return Int(skill_attr_special_cdnotify); }

    // ---- levels
    int GetMaxLevel() const;
    int GetOrignalMaxLevel() const { return Int(skill_attr_original_lv_max); }
    // Changes the extra level when the result stays within 0..the level cap; else nothing.
    void ModLevel(int delta);
    int GetLvUpReq(int level) const;

    // ---- per-level values
    int GetCostVal() const { return GetLvCostVal(LevelCapped()); }
    int GetLvCostVal(int level) const;
    int GetLvCostP(int level) const;
    int GetCostType() const { return Int(skill_attr_cost_type); }
    int GetCostValExtra() const { return m_Sync[skill_sync_extra_cost_val]; }
    void ChgCostValExtra(int v);
    void SetCostValExtra(int v);
    void ChgCostPExtra(int v);
    int GetTotalCostByNpcIdx(int actorIndex) const;
    int GetLvUpCostProfeciency(int level) const;
    int GetLvUpCostEnergy(int level) const;
    int GetLvUpCostContribute(int level) const;
    int GetLvUpLeagueRes(int level) const;
    // The experience and money a level-up costs, in 64 bits clamped to 0..2147483647.
    int GetLvUpCostExp(int level) const;
    int GetLvUpCostMoney(int level) const;
    int GetLvRideCnt(int level) const;
    int GetDamageVal(int k) const;
    int GetDamageLvP(int k) const;
    int CalcCurDamageVal(const SNpc* actor, int k) const;
    int CalcCurNpcDmgP(int k) const;
    void ChgExtraDamageV(int k, int v);
    void ChgExtraDamageP(int k, int v);
    void ChgExtraDamageVP(int k, int p);
    int GetThreat() const;
    int CalcThreat(int v) const { return int(int64_t(m_ThreatScale) * v / 100) + GetThreat(); }
    int GetThreatScale() const { return m_ThreatScale; }
    int GetCostStrength() const { return m_StrengthCost < 0 ? 0 : m_StrengthCost; }

    // ---- enhancement of the skill itself (slots 0..6)
    int GetMaxEnhanceCount() const;
    int GetEnhanceState() const { return m_Sync[skill_sync_enhance_state]; }
    int IsEnhanced(int i) const;
    int GetEnhancedCount() const;
    int GetEnhancePrecond(int i) const;
    int GetEnhanceRelyRoleLevel(int i) const;
    int GetEnhanceCost(int i) const;
    int GetEnhanceStatusId(int i) const;
    int GetDehanceStatusId(int i) const;
    const char* GetEnahnceName(int i) const;
    const char* GetEnhanceDesc(int i) const;
    const char* GetEnhanceImage(int i) const;
    // 1 when slot i was enhanced (its effects applied and its status run on the actor).
    int Enhance(int actorIndex, int i, bool checkRequirements);
    void Dehance(int actorIndex, int i);
    void ChgEnhance(int actorIndex, int newState);
    void FetchMissleEnhanceData(SSkillMissleEnhanceData& data, unsigned int missileId) const;
    // The enhancement bits the saved skill list keeps: those of slots that are not hidden.
    int CalcSavableEnhanceState() const;

    // ---- modifiers
    void ModEnhanceFlags(uint32_t bits, bool on);
    void ModExtraContiLv(int v);
    void ModExtraAtkRadius(int v) {
        SetSyncAttr(skill_sync_extra_atk_radius, m_Sync[skill_sync_extra_atk_radius] + v);
    }
    void ModExtraAtkWidth(int v) {
        SetSyncAttr(skill_sync_extra_atk_width, m_Sync[skill_sync_extra_atk_width] + v);
    }
    void ModExtraAtkAngle(int degrees);
    void ModProfecency(int v) { SetSyncAttr(skill_sync_proficiency, m_Sync[skill_sync_proficiency] + v); }
    void ModChgDirFlag(uint32_t bits, bool on);
    void ModIntteruptCond(uint32_t bits, bool on);
    void ModExtraHurtDist(int v) { m_ExtraHurtDist += v; }
    void ModExtraChgEnvV(int v) { m_ExtraEnvSpeed += v; }
    void ModExtraCastTimeScale(int v) { m_ExtraCastTimeScale += v; }
    void ModExtraHurtaway(int dist, int height, int third, int airRate);
    void ModEnhanceContiLimitTime(int v) { m_EnhanceContiLimit += v; }
    void ModExtraMinistun(int v) { m_ExtraMinistun += v; }
    void ModExtraMinistunRist(int v) { m_ExtraMinistunResist += v; }
    void ModExtraAtkMinistumTime(int ms) { m_ExtraAtkMinistunTime += ms; }
    void ModTheat(int v) { m_ThreatBonus += v; }
    void ModTheatScale(int v) { m_ThreatScale += v; }
    void ModCostStrength(int v) { m_StrengthCost += v; }
    void ChgCostStringth(int v) { m_StrengthCost = v; }
    void ChgSummonId(uint32_t id) { m_SummonId = id; }
    void EnhanceSummonSkill(uint32_t bit, bool on) { SetBit(m_SummonEnhance, bit, on); }
    void EnableTrigger(uint32_t bit, bool on) { SetBit(m_TriggerFlags, bit, on); }
    void ChgSelfExtraIncosStatus(int id, int n);
    void ChgTargetExtraIncosStatus(int id, int n);
    void ChgExtraExplodeProb(int v);
    void ChgExtraExplodeDamage(int v);
    void ChgExtraMaxAtkTarget(int v);

    // ---- modifier fields as the skill parts read them
    int GetExtraExplodeProb() const { return m_ExtraExplodeProb; }
    int GetExtraExplodeDamage() const { return m_ExtraExplodeDamage; }
    int GetExtraMaxAtkTarget() const { return m_ExtraMaxTargets; }
    uint32_t GetSummonId() const;
    uint32_t GetSummonEnhance() const { return m_SummonEnhance; }
    int GetExtraMinistun() const { return m_ExtraMinistun; }
    int GetExtraMinistunResist() const { return m_ExtraMinistunResist; }
    // The extra mini-stun time in 50 ms steps.
    int GetExtraAtkMinistunFrames() const { return m_ExtraAtkMinistunTime / 50; }
    int GetExtraHurtDist() const { return m_ExtraHurtDist; }
    int GetExtraHurtaway(int i) const { return i >= 0 && i < 4 ? m_ExtraHurtaway[i] : 0; }
    int GetExtraCastTimeScale() const { return m_ExtraCastTimeScale; }
    int GetSelfExtraStatusId() const { return m_SelfStatusId; }
    int GetSelfExtraStatusProb() const { return m_SelfStatusProb; }
    int GetTargetExtraStatusId() const { return m_TargetStatusId; }
    int GetTargetExtraStatusProb() const { return m_TargetStatusProb; }
    uint32_t GetTriggerFlags() const { return m_TriggerFlags; }
    int GetEnhanceParam() const { return m_EnhanceParam; }

    // ---- template accessors
    const char* GetName() const { return Row().GetStr(skill_attr_name); }
    // The skill's id names a row of the skill templates.
    bool HasTemplate() const { return Row().IsValid(); }
    int GetStyle() const { return Int(skill_attr_style); }
    int GetActStyle() const { return Int(skill_attr_act_style); }
    int GetType() const { return Int(skill_attr_type); }
    int GetAttackType() const { return Int(skill_attr_target); }
    bool IsPhysical() const { return Int(skill_attr_basictype) == 0; }
    int GetAttackRadius() const { return Int(skill_attr_attack_radius); }
    int GetCastRadius() const { return Int(skill_attr_cast_radius); }
    int GetAttackH() const { return Int(skill_attr_attack_h); }
    int GetDoSkillRadius() const { return GetStyle() == 3 ? GetCastRadius() : GetAttackRadius(); }
    bool NeedTarget() const { return NeedStyle(0); }
    bool NeedDir() const { return NeedStyle(2); }
    bool NeedPos() const { return NeedStyle(3); }
    bool HurtEFPosRelative() const { return GetStyle() == 0 || GetStyle() == 2; }
    bool NeedRayChk() const { return GetStyle() == 0 && GetDoSkillRadius() > 1600; }
    bool NeedFull3DChk() const { return IntOr0(skill_attr_filter_type) == 0 && Row().IsValid(); }
    int GetEffectGroup() const { return Int(skill_attr_effectgroup); }
    int GetTalentGroup() const { return Int(skill_attr_talent_req); }
    int IsGroup(int g) const { return Int(skill_attr_group) == g ? 1 : 0; }
    int GetInterruptMode() const { return Int(skill_attr_interruptmode); }
    bool CanRunInterrupt() const { return RuleOr(skill_attr_interruptmode, 1, skill_extra_run_interrupt); }
    bool CanJumpInterrupt() const { return RuleOr(skill_attr_interruptmode, 64, skill_extra_jump_interrupt); }
    bool CanRunCast() const { return RuleOr(skill_attr_canmovecast, 1, skill_extra_run_cast); }
    bool CanJumpCast() const { return RuleOr(skill_attr_canmovecast, 2, skill_extra_jump_cast); }
    bool CanTurnCast() const;
    bool ForceCtrl() const { return IntOr0(skill_attr_force_ctrl) != 0 || HasFlag(skill_extra_force_ctrl); }
    int GetCatchEF() const { return Int(skill_attr_catchef); }
    int GetCatchedActId() const { return Int(skill_attr_catched_actid); }
    int GetActionId() const { return m_ActionOverride != -1 ? m_ActionOverride : Int(skill_attr_castacion); }
    int CalcTotalCastSpeed() const { return Int(skill_attr_castspeed) + m_ExtraCastSpeed; }
    int GetNeedWeaponType() const { return Int(skill_attr_needweapon); }
    bool IsNeedWeapon(int t) const;
    int GetSpecialFlag() const { return Int(skill_special_flag); }
    bool CanUiDragout() const { return (uint32_t(GetSpecialFlag()) & 2) == 0; }
    bool CanNoFightUse() const;
    int GetDefFunc() const { return Int(skill_attr_def_use_type); }
    const char* GetDefFuncStr() const;
    int CanUserCast() const { return Int(skill_attr_canuser_cast); }
    int GetCtrlType() const { return Int(skill_attr_ctrltype); }
    int GetContiLv() const { return Int(skill_insect_lv) + m_Sync[skill_sync_extra_conti_lv]; }
    int GetContiCastLimitTime() const;
    int DirectInsectSkillId() const { return Int(skill_attr_direct_insect_skill); }
    int CauseAutoInsect() const { return Int(skill_attr_auto_insect_skill); }
    int GetAutoInsectParam() const { return Int(skill_attr_auto_insect_param); }
    int GetAutoInsectParamEx() const { return Int(skill_attr_auto_insect_paramex); }
    bool IsDirectUsable() const;
    int GetSkillMixRunType() const { return Int(skill_mixrun_type); }
    int GetChgDirLimit() const { return Int(skill_attr_chgdir_angle_limit); }
    int GetChgEnvChgSpeed() const { return Int(skill_contichg_speed_val) + m_ExtraEnvSpeed; }
    int CanUserChgEnv() const { return Int(skill_contichg_speed_op); }
    int GetChgEnvBeginTime() const { return Int(skill_contichg_speed_def_begintime); }
    int GetChgEnvEndTime() const { return Int(skill_contichg_speed_def_endtime); }
    int GetChgEnvLimitTimes() const { return Int(skill_contichg_speed_limit_times); }
    int GetChgEnvLimitInterval() const { return Int(skill_contichg_speed_limit_interval); }
    int GetCheEnvLimitDist() const { return Int(skill_contichg_speed_limit_dist); }
    int GetHurtawayAirRate() const { return Int(skill_attr_flyrate) + m_ExtraHurtaway[3]; }
    int IsHurtawayPitchAffect() const { return Int(skill_attr_flypitchaf); }
    int GetHurtawayDirPersuit() const { return IntOr0(skill_attr_flyflag); }
    int GetFlyStyle() const { return IntOr0(skill_attr_flystyle); }
    int GetFlyDist() const { return IntOr0(skill_attr_flydist); }
    int GetFlyH() const { return IntOr0(skill_attr_flyhight); }
    int GetFlyG() const { return IntOr0(skill_attr_flyg); }
    int GetHurtawayProb() const { return IntOr0(skill_attr_hurtaway_prob); }
    int GetHurtbackProb() const { return IntOr0(skill_attr_hurtback_prob); }
    int HurtbackDist() const { return Int(skill_attr_hurtback_dist); }
    int GetHurtnormalActType() const { return IntOr0(skill_attr_hurtnormal_type); }
    int GetPreCalcFrame() const { return GetHurtawayProb() != 0 || GetHurtbackProb() != 0 ? 2 : 3; }
    int GetMinistun() const { return IntOr0(skill_attr_ministun); }
    int GetMinistunTime() const { return IntOr0(skill_attr_ministuntime); }
    int GetMinistunResistDoing() const { return IntOr0(skill_attr_ministunresist_doing); }
    int GetMinistunResistDone() const { return IntOr0(skill_attr_ministunresist_done); }
    int IsFadeMinistunAllowed() const { return IntOr0(skill_attr_fadehurt_allow); }
    int GetCastType() const { return IntOr0(skill_attr_casttype); }
    int GetSpecialActType() const { return IntOr0(skill_attr_special_act); }
    int GetSpecialActParam(int i) const {
        return i >= 0 && i < 2 ? IntOr0(skill_attr_special_act_param_0 + i) : 0;
    }
    int GetSpecialEF() const { return IntOr0(skill_attr_special_ef); }
    int SplitCombat() const { return Int(skill_attr_splitcombat_info); }
    int GetMissleId() const { return IntOr0(skill_attr_missle_id); }
    int GetAtkMissleType() const { return Int(skill_attr_missle_atk_type); }
    int GetAtkMissleParam() const { return Int(skill_attr_missle_atk_param); }
    bool CanAtkMissle() const { return GetAtkMissleType() != 0; }
    int IsPitchAf() const { return Int(skill_attr_pitch_af); }
    int IsDirSensitive() const { return IntOr0(skill_attr_dirsensitive); }
    int IsPossensitive() const { return IntOr0(skill_attr_possensitive); }
    int IsEnanceMainSkill() const { return Int(skill_attr_enhance_main); }
    int GetDamagePercent() const { return Int(skill_attr_npcdamage_percent); }
    int GetCombatVal() const { return IntOr0(skill_special_userdata_0); }
    int GetCurUserDataVal(int i) const;
    int GetConnectSkill(int i) const { return i >= 0 && i < 5 ? IntOr0(skill_lv_connecet_0 + i) : 0; }
    const char* GetUnableImage() const { return Row().GetStr(skill_unable_image); }
    unsigned int GetMainSeriesId() const;
    // A skill whose proficiency counts (a life skill).
    bool IsProficiencyAve() const;
    int GetPrficiency() const { return m_Sync[skill_sync_proficiency]; }

    // ---- cast checks and cost (zor_skillcast.cpp)
    // 0 when the caster may cast the skill with the parameters (p1, p2, p3), else the
    // skill_string_* code of the first check that fails; info (may be null) learns an
    // out-of-range point.
    int CanCastSkill(int casterIndex, int p1, int p2, int p3, unsigned int flags, SSkillCondFailedInfo* info);
    // 1 when the cost can be paid (checkOnly non-zero) or was paid, else 0.
    int Cost(int casterIndex, int checkOnly);
    // For a passive skill, takes its statuses off the caster; 0 without a template row.
    int DeCast(int casterIndex);
    static bool IsInShootRange(int64_t distanceSquare, int range);
    static bool IsInShootRange(const SLogicVectorBase& a, const SLogicVectorBase& b, int targetRadius,
                               int targetHeight, int range, int heightLimit, bool full3d);
    static bool IsInShootRange(const SLogicVectorBase& point, int targetIndex, int range, int heightLimit,
                               bool full3d);
    static bool IsInShootRange(int casterIndex, int targetIndex, int range, bool full3d);
    // Whether nothing blocks the straight line, both ends raised by 128.
    static bool CanTravTo(int mapIndex, const SLogicVectorBase& from, const SLogicVectorBase& to);
    static bool CanTravToTargetPos(int casterIndex, const SLogicVectorBase& point);
    static bool CanTravTo(const SLogicVectorBase& point, int actorIndex);
    static bool CanTravTo(int casterIndex, int targetIndex);
    // The direction and pitch of a cast from its parameters; the pitch stays within a quarter
    // turn up or down. Returns 1.
    static int FetchExtraDir(const SLogicVectorBase& casterPos, int p1, int p2, int p3, int& dir, int& pitch);

    // ---- the reach of the skill's act (zor_skillcast.cpp)
    // The act record of the skill's action on the actor's figure; null without an action or
    // record.
    const SMotionData* GetActData(const SNpc& actor) const;
    // Hit key hitIndex of that act record, null when there is none.
    const SMotionSkillDmgKeyFrame* GetDmgData(const SNpc& actor, int hitIndex) const;
    // The direction from the caster to the point, else to the target; the caster's facing
    // when neither gives one, 0 without a caster.
    static int DetectSkillDir(const SNpc* caster, const SNpc* target, const SLogicVectorBase* point);
    // The three cast parameters against a target actor and/or a point: 0 when found; 1 without a
    // caster, for a special act or a position skill without a point; 6 when no target is found.
    int DetectSkillParam(SNpc* caster, SNpc* target, const SLogicVectorBase* point, int& p1, int& p2,
                         int& p3) const;
    // The same with the direction and pitch given instead of detected; a target that is not
    // found gives 1.
    int SelectSkillParam(SNpc* caster, SNpc* target, const SLogicVectorBase* point, int direction, int pitch,
                         int& p1, int& p2, int& p3) const;
    int CalcAtkRadius(const SNpc* caster, int hitIndex) const;
    // The attack height, radius and angle the AI plans with.
    void GetAiAtkInfo(int& height, int& radius, int& angle, const SNpc* attacker) const;
    // The tangent of the climb towards the ground point distance along direction, within 30
    // degrees; 0 for a bad map, distance 0 or no step.
    static int CalcZAngleForMissle(int mapIndex, const SLogicVectorBase& from, int direction, int distance);
    // The shortest time in ms between two casts by the caster.
    int CalcMincastInterval(int casterIndex) const;

    // ---- the statuses a skill puts on and takes off (zor_skillcast.cpp)
    // The skill's statuses from launcher to target for the modes (1 self, 2 target, 3 passive).
    void ApplyStatus(int launcherIndex, int targetIndex, int mode);
    void DeppendStatus(int actorIndex);

    // ---- targets of a hit (zor_skilltarget.cpp)
    // Computes one hit into the current group of the helper: picks the targets by the hit key
    // or the template's shape and fills one record each. framesAhead: the steps before the hit
    // frame; missileIndex: the missile carrying the hit or -1; castTime: charged 50 ms steps.
    void Calc(SDamageHelper* helper, int casterIndex, int p1, int p2, int p3, int framesAhead,
              int missileIndex, int hitIndex, int castTime);
    void CalcSingleTarget(SDamageHelper* helper, int casterIndex, int targetIndex,
                          const SLogicVectorBase& centre, int direction, int framesAhead, int hitIndex,
                          const SSkillCalcEnv& env, int missileIndex, int scaledCastTime);
    void CalcMultiTarget(SDamageHelper* helper, int casterIndex, int mapIndex, int zoneIndex,
                         const SLogicVectorBase& centre, int direction, int framesAhead, int hitIndex,
                         const SSkillCalcEnv& env, int missileIndex, int scaledCastTime);
    // The actors of one zone; maxTargets -1 for no cap. The largest pause of its targets goes to
    // bestPause and bestRecord when above them.
    void CalcTargetInZone(int maxTargets, SDamageHelper* helper, int casterIndex, SZone* zone,
                          const SLogicVectorBase& centre, int direction, int framesAhead, int* bestPause,
                          SDamageRecord* bestRecord, int hitIndex, const SSkillCalcEnv& env, int missileIndex,
                          int scaledCastTime);
    // The filter kind (0 sphere, 1 rectangle, 2 spread, 3 ring) with its parameters, range and
    // height; moves centre by the hit key's offset. 0 for bad arguments.
    int FetchFilterParams(int casterIndex, int hitIndex, int direction, SDirSkillFilterParam* out, int* range,
                          int* height, SLogicVectorBase& centre) const;
    // The weak point of the target's barrier the hit's shape at position touches: the number
    // its touched layer flags carry above bit 21, 0 when it touches none.
    int CalcWeakpointAtk(int casterIndex, int targetIndex, int hitIndex, int direction,
                         const SLogicVectorBase& position, int missileIndex) const;
    void CalcTarget(SDamageHelper* helper, int casterIndex, int targetIndex, const SLogicVectorBase& centre,
                    int direction, int framesAhead, int* pause, SDamageRecord* pauseRecord, int hitIndex,
                    const SSkillCalcEnv& env, int missileIndex, int scaledCastTime, bool noStatus);
    // The nearest actor the caster may attack within a quarter turn of direction, in its zone
    // and the 8 around it; -1 for none.
    int FindDirAtkable(int casterIndex, int direction) const;
    void FindDirAtkableInZone(int casterIndex, int direction, SZone* zone, SDirAtkWeight* best) const;
    // The charged time scaled by the extra cast time scale.
    int32_t ScaleCastTime(int castTime) const;

    // ---- damage of a hit (zor_skilldamage.cpp)
    bool ChkPositiveDmg() const;
    void CalcDamage(SDamageRecord& record, int casterIndex, const SLogicVectorBase& centre, int direction,
                    int targetIndex, int hitIndex, int framesAhead, int* pause, SDamageRecord* pauseRecord,
                    const SSkillCalcEnv& env, int missileIndex, int scaledCastTime, bool noStatus,
                    SDamageHelper* helper);
    static void CalcHurtawayParam(int direction, int distance, int height, int& x, int& y, int& z);
    // The hurt-back distance of base d plus the random part r, at least push when d is positive;
    // a negative result pulls the target in until it stands that far from centre.
    static int CalcHurtBackDist(int d, int r, int push, const SLogicVectorBase& centre,
                                const SLogicVectorBase& at);
    static bool ExcHurtBack(int casterIndex, int targetIndex, int probability);
    static bool ExcHurtAway(int casterIndex, int targetIndex, int probability);
    void ApplyDamage(const SDamageRecord& record, int casterIndex, int targetIndex, int hitIndex);
    // One missile hit on one target, computed, shown and applied; 0 for a bad target or row.
    int Damage(int casterIndex, int targetIndex, const SLogicVectorBase& centre, int direction,
               int missileIndex);

    // ---- carrying out a hit (zor_skillapply.cpp)
    // Computes, shows and applies one hit; 1 when done, 0 for bad parameters.
    int Cast(int casterIndex, int p1, int p2, int p3, int missileIndex, int hitIndex, int castTime,
             int pursuitDir);
    // Applies the helper's group at its apply index and moves it on.
    void Apply(SDamageHelper* helper, int casterIndex, int p1, int p2, int p3, int missileIndex, int hitIndex,
               int castTime, int pursuitDir);
    void ApplyTarget(const SDamageRecord& record, int casterIndex, int targetIndex, int hitIndex);
    // The actor the hit summons near position: its index, 0 for none, negative when the summon
    // itself failed.
    int CastSummonSkill(int casterIndex, const SLogicVectorBase& position, int direction, int hitIndex);

    // ---- missiles of a hit (zor_misslelaunch.cpp)
    // The hit's missiles of one launch kind (kSkillLaunch*) with the hit's seed; true when the
    // template's salvo applied or a hit key slot made a missile.
    bool CastMissle(int kind, uint32_t seed, int casterIndex, int p1, int p2, int p3, int missileIndex,
                    int hitIndex, int castTime, int pursuitDir);
    void CastLineMissle(int casterIndex, int p1, int p2, int p3, const SSkillMissleEnhanceData& data,
                        int missileIndex, uint32_t seed);
    void CastWallMissle(int casterIndex, int p1, int p2, int p3, const SSkillMissleEnhanceData& data,
                        int missileIndex, uint32_t seed);
    void CastSpreedMissle(int casterIndex, int p1, int p2, int p3, const SSkillMissleEnhanceData& data,
                          int missileIndex, uint32_t seed);
    void CastCircleMissle(int casterIndex, int p1, int p2, int p3, const SSkillMissleEnhanceData& data,
                          int missileIndex, uint32_t seed);
    // One missile of the caster's map, set up to fly; templateId 0 is the skill's own. Its pool
    // index, or -1.
    int CreateMissle(int casterIndex, int targetIndex, const SSkillMissleEnhanceData& data,
                     const SLogicVectorBase& start, const SLogicVectorBase& vector, int waitSteps,
                     uint32_t templateId, uint32_t flags);
    // The farthest a missile of the hit key's slots flies with the skill's enhancements (the
    // slots it launches), 100 less when above 200; 0 without the key.
    int CalcMissleRadius(const SNpc* caster, int hitIndex) const;
    // Destroys or slows the missiles of attackable launchers within the hit's shape.
    void AtkMultiMissle(int casterIndex, int mapIndex, int zoneIndex, const SLogicVectorBase& centre,
                        int direction, int hitIndex);
    void AtkMissleInZone(int casterIndex, SZone* zone, const SLogicVectorBase& centre, int direction,
                         int hitIndex);
    // The '[', '7' or '8' message of a launch to the players around.
    void SyncMissleApply(int casterIndex, int p1, int p2, int p3, int missileIndex, int hitIndex, int castTime,
                         int pursuitDir, uint32_t seed, int kind);

    // ---- honors (zor_skillhonor.cpp); actors of gamer type with a player only
    void OnHonorMinistun(int casterIndex, SDamageHelper* helper);
    void OnHonorSky(int casterIndex, SDamageHelper* helper);
    void OnHonorLand(int casterIndex, SDamageHelper* helper);
    void OnHonorRecover(int casterIndex, SDamageHelper* helper, int ratio);
    void OnHonorBreak(int casterIndex, int targetIndex, SDamageHelper* helper, SDamageRecord* record);
    void OnHonorExplode(int casterIndex, SDamageHelper* helper, bool harming);
    void OnHonorKeep(int targetIndex, SDamageRecord* record);
    // The kill honors mark the group being applied.
    void OnHonorFinalKill(int casterIndex, SDamageHelper* helper);
    void OnHonorMultikill(int casterIndex, SDamageHelper* helper, int kills);
    void OnHonorImekill(int casterIndex, SDamageHelper* helper);
    void OnHonorRollback(int actorIndex);
    // The player who earns an actor's honors: its own, or its owner's for a player's pet.
    static SPlayer* GetHonorPlayer(int actorIndex);

    // ---- constant answers and parameter helpers
    bool IsSensitive(const SNpc*) const { return false; }
    bool IsHitTheTarget(const SNpc*, const SNpc*) const { return true; }
    int CalcHurtKeepFrame(const SNpc*, const SNpc*, int frames) const { return frames; }
    // Clears what a kind of cast parameters does not use: the pitch of a direction skill (p3)
    // and of a target skill (the low 16 bits of p3).
    static int ZeroExtraPitch(int& p1, int& p2, int& p3);
    // The cast-time ratio of the actor's cast speed and the skill's; unchanged without an actor.
    void CalcCastAct(const SNpc* actor, float& ratio) const;

private:
    // The cast parameters for a direction and pitch; noTarget is the result when a target skill
    // finds none.
    int FillSkillParam(SNpc* caster, SNpc* target, const SLogicVectorBase* point, int direction, int pitch,
                       int noTarget, int& p1, int& p2, int& p3) const;
    SSkillAttrQueryer Row() const { return SSkillAttrQueryer(m_Id); }
    int Int(int col) const { return Row().GetInt(col); }
    // The column, 0 without a row.
    int IntOr0(int col) const {
        const SSkillAttrQueryer q = Row();
        return q.IsValid() ? q.GetInt(col) : 0;
    }
    bool HasFlag(uint32_t bit) const { return (uint32_t(m_Sync[skill_sync_extra_flags]) & bit) != 0; }
    bool RuleOr(int col, uint32_t ruleBit, uint32_t flag) const {
        return (uint32_t(IntOr0(col)) & ruleBit) != 0 || HasFlag(flag);
    }
    bool NeedStyle(int style) const { return GetActStyle() != 1 && GetStyle() == style; }
    // The current level capped at the per-level table's rows.
    int LevelCapped() const;
    // rt(level, column) of "SkillRtCfg"; 0 without the table.
    static int Rt(int level, int col);
    int EnhanceCol(int i, int member) const;
    // The enhancement row of slot i; unbound for a bad slot or id.
    SSkillEnhanceQueryer SlotEnhance(int i) const;
    static void SetBit(uint32_t& word, uint32_t bit, bool on) {
        if (bit < 32) word = on ? word | (1u << bit) : word & ~(1u << bit);
    }
    void SetBits(uint32_t attr, uint32_t bits, bool on) {
        const uint32_t v = uint32_t(m_Sync[attr]);
        SetSyncAttr(attr, int32_t(on ? v | bits : v & ~bits));
    }
    // Applies or undoes the cast-speed, parameter and action effects of slot i's enhancement
    // row; false without the row.
    bool ApplyEnhanceRow(int i, bool apply);
    // Adds the status to the actor as its own caster and removes it at once: its add and
    // remove hooks carry an enhancement's effect.
    static void PulseStatus(int actorIndex, int statusId);
    // ---- parts of a hit
    void CalcDamageSlots(SDamageRecord& record, SNpc& caster, SNpc& target, int damageRate, int explodeRate,
                         SDamageHelper* helper, SOutputDamageInfo* slots, SOutputDamageInfo* back);
    bool HasReaction(const SMotionSkillDmgKeyFrame* key) const;
    void CalcReaction(SDamageRecord& record, SNpc& caster, SNpc& target, const SLogicVectorBase& centre,
                      int direction, int hitIndex, int framesAhead, int* pause, SDamageRecord* pauseRecord,
                      const int32_t* lineHits, int missileIndex, SDamageHelper* helper);
    void CalcMiniStun(SDamageRecord& record, int time, SNpc& caster, SNpc& target,
                      const SLogicVectorBase& centre, int direction, int hitIndex, int framesAhead);
    // Where a normal mini-stun leaves the target: pushed along direction out of the caster's
    // reach when the bodies overlap and fitted to the ground, else targetPoint; the push length.
    static int CalcNormalMinistunPos(const SLogicVectorBase& centre, int direction, SNpc& caster,
                                     SNpc& target, const SLogicVectorBase& targetPoint,
                                     SLogicVectorBase& out);
    // The knock-away of a stunned target into its record; false when the hit does not knock
    // it away.
    bool CalcHurtaway(SDamageRecord& record, int time, SNpc& caster, SNpc& target, const SLogicVectorBase& centre,
                      int direction, int hitIndex, SLogicVectorBase point);
    void ApplyReaction(SDamageRecord& record, SNpc& caster, SNpc& target, int hitIndex, int framesAhead,
                       SDamageHelper* helper);
    // The hit key's status (or the skill's own) from caster to target; mode 1 self, 2 target.
    void ApplyKeyStatus(SNpc& caster, SNpc& target, const SMotionSkillDmgKeyFrame* key, int hitIndex,
                        int mode);
    // The hit's shape at position as a collision shape: a live missile's sphere, else the hit
    // key's shape or, without the key (hitIndex -1), the template's filter (a sphere, a box
    // ahead, a sector or ring sector), moved by the key's offset; false for a hit of no range.
    bool FetchHitShape(int casterIndex, int hitIndex, int direction, const SLogicVectorBase& position,
                       int missileIndex, SNavBaseShape& out) const;
    bool IsShapeHit(int kind, int style, const SDirSkillFilterParam& shape, const SLogicVectorBase& centre,
                    const SLogicVectorBase& point, int radius, int height) const;
    void MarkHurtHonor(int casterIndex, SDamageHelper* helper, int bit);
    // The cost of Cost without the strength auto cost.
    int Pay(SNpc& caster, bool checkOnly);

    uint32_t m_Id = 0;
    uint32_t m_NextCastTime = 0;  // SGetMilliSecondes at which the cooldown ends, 0 none
    int32_t m_Sync[skill_sync_num] = {};
    int32_t m_BaseLevel = 0;
    int32_t m_ActionOverride = -1;
    int32_t m_EnhanceParam = -1;  // enhancement effect 9's parameter
    int32_t m_ExtraCastSpeed = 0;
    int32_t m_Owner = -1;  // pool index of the owning actor, set by the skill list
    int32_t m_ExtraExplodeProb = 0;
    int32_t m_ExtraExplodeDamage = 0;
    int32_t m_ExtraMaxTargets = 0;
    uint32_t m_SummonId = 0;
    uint32_t m_SummonEnhance = 0;
    int32_t m_ExtraMinistun = 0;
    int32_t m_ExtraMinistunResist = 0;
    int32_t m_ExtraAtkMinistunTime = 0;  // ms
    int32_t m_ExtraHurtDist = 0;
    int32_t m_ExtraHurtaway[4] = {};  // fly distance, fly height, a third value, air rate
    int32_t m_EnhanceContiLimit = 0;
    int32_t m_ExtraCastTimeScale = 0;
    int32_t m_StrengthCost = 0;
    int32_t m_SelfStatusId = -1;
    int32_t m_SelfStatusProb = -1;
    int32_t m_TargetStatusId = -1;
    int32_t m_TargetStatusProb = -1;
    int32_t m_ExtraEnvSpeed = 0;
    uint32_t m_TriggerFlags = 0;
    int32_t m_ThreatBonus = 0;
    int32_t m_ThreatScale = 0;
    uint8_t m_Dirty[skill_sync_num] = {};
};
