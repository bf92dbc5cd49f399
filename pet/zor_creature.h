// SCreature: one pet of a world player, a collected card brought to life: its template, the
// attributes drawn at birth, level and experience, nine learned passive skills, four equipment
// slots, six fighting attributes, a guard state and an optional change into another form. It
// lives in a block of the process-wide pet store (SCreatureStore), is held by pointer in its
// owner's pet list and knows its owner only by player pool index. Setters only mark what changed;
// the once-a-second Active sends the changes. Called on the owning world core's thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "actor/zor_compoundvar.h"
#include "actor/zor_npcvalidater.h"
#include "pet/zor_creatureattr.h"
#include "pet/zor_creaturetimers.h"
#include "runtime/zor_bytecodecfwd.h"
#include "runtime/zor_uuid.h"

class SItem;
class SNpc;
class SPlayer;
class SSkill;
struct SCrtFightCrtInfo;
struct SCreatureTransferDataV4;

enum SCreatureInvalid : int32_t {
    creature_invalid_no = 0,
    creature_invalid_overtime = 1,
    creature_invalid_lesslv = 2,
};

// The answers of an up-mix request.
enum SCreatureUpmixError : int32_t {
    creature_upmix_error_no = 0,
    creature_upmix_error_less_creature = 1,
    creature_upmix_error_more_uselv = 2,
    creature_upmix_error_less_genius = 3,
    creature_upmix_error_less_money = 4,
    creature_upmix_error_faild = 5,
    creature_upmix_error_presettimer = 6,
};

// The pet system messages (SWorldSendCreatureMsg) the pet itself shows.
enum SCreatureStringResIdx : int32_t {
    creature_str_overdate = 3,
    creature_str_lesslv = 4,
    creature_str_dismiss = 5,
    creature_str_locked = 6,
    creature_str_grasp = 7,
    creature_str_resetkind = 8,  // only an original or a variation pet can be reset
    creature_str_timelimit = 9,  // a pet with an expiry time cannot be trained
    creature_str_nobagroom = 10,
    creature_str_optime = 11,  // a request too soon, or an arena challenge refused
    creature_str_num = 12,
};

constexpr int32_t kCrtNameSize = 17;  // 16 characters and the terminator
constexpr int32_t kCrtSkillSlots = 9;
constexpr int32_t kCrtEquipSlots = 4;
constexpr int32_t kCrtEquipAttrNum = 118;
constexpr int32_t kCrtScoreNum = 6;
constexpr int32_t kCrtScorePointFirst = 44;  // ranking point of score 0
constexpr uint32_t kCrtSkillIdMax = 4000;    // skill ids 1..4000 are skills
constexpr int32_t kCrtMaxMixTimes = 2;
constexpr uint32_t kCrtScoreIntervalMs = 60000;

inline bool SIsCrtSkillId(int64_t id) {
    return id >= 1 && id <= kCrtSkillIdMax;
}
// The skill module's description of a pet skill id; null for an id outside the pet skills or
// off a world core.
SSkill* SCrtDescSkill(int64_t id);

class SCreature {
public:
    SCreature() = default;
    SCreature(const SCreature&) = delete;
    SCreature& operator=(const SCreature&) = delete;

    // ---- creation and template
    // Resets every field, draws a new unique id and loads the template; false when the id cannot
    // be drawn or the template is missing. equip names four item pool indices to keep, or null.
    bool Init(uint32_t id, uint32_t templateId, const int32_t* equip);
    bool LoadFromTemplate(uint32_t templateId);
    void RandomGen();
    // Removes the follower actor and, with destroyEquip, destroys the equipment items.
    void Unit(int32_t destroyEquip);

    uint32_t GetId() const { return m_Id; }
    int32_t GetPlayerIdx() const { return m_PlayerIdx; }
    const char* GetName() const { return m_Name; }
    const char* GetUUID() const { return m_UUID; }
    uint32_t GetTemplateID(int32_t changed) const;
    uint32_t GetNpcTemplateID(int32_t changed) const;
    int32_t GetMaunualSkillCfgIdx(int32_t changed) const;
    int32_t GetMaunualSkillCfgIdx() const { return GetMaunualSkillCfgIdx(1); }
    uint32_t GetTemplateID() const { return GetTemplateID(0); }
    int32_t GetTemplateIntVal(int32_t column, int32_t changed) const;
    const char* GetTemplateStrVal(int32_t column, int32_t changed) const;
    int32_t GetMaunualSkillID(int32_t changed) const;
    SSkill* GetMaunualSkill(int32_t changed) const;
    bool IsChanged() const { return m_ChangeTemplateId > 0; }
    bool IsVariation(int32_t ignoreChange) const;
    int32_t IsVariation() const { return IsVariation(0) ? 1 : 0; }
    int32_t IsOriginal() const { return m_Type == creature_original ? 1 : 0; }
    int32_t GetType() const { return m_Type; }
    int32_t GetGender() const { return m_Gender; }
    int32_t GetGenius() const { return m_Genius; }
    int32_t GetGrow() const { return m_Grow; }
    int32_t GetCharacter() const { return m_Character; }
    int32_t GetFitpP() const { return m_FitpP; }
    int32_t GetBaseExtra() const { return m_BaseExtra; }
    int32_t GetBaseStarP() const { return m_BaseStarP; }
    // Stored directly, without refresh or message (scripts and the template forms of Add).
    void SetType(int32_t type) { m_Type = type; }
    void SetGrow(int32_t grow) { m_Grow = grow; }
    void SetBaseExtra(int32_t extra) { m_BaseExtra = extra; }
    void AddFitpP(int32_t delta) { m_FitpP += delta; }
    void RandomNpcTemplateId() { RandomNpcTemplateId(0); }
    void RandomNpcTemplateId(int32_t changed);

    // ---- attributes
    int32_t GetUnaryAttr(int32_t attr) const { return InRange(attr) ? m_UnaryAttr[attr] : 0; }
    void SetUnaryAttr(int32_t attr, int32_t value);
    void ModUnaryAttr(int32_t attr, int32_t delta);
    // Writes an attribute without validation, side effect or message (the loaders).
    void StoreUnaryAttr(int32_t attr, int32_t value) {
        if (!InRange(attr)) return;
        m_UnaryAttr[attr] = value;
        Wake();
    }
    void Lock() { ModUnaryAttr(creature_ua_lock, 1); }
    void Unlock() { ModUnaryAttr(creature_ua_lock, -1); }
    void SwitchGuardState(int32_t state) { SetUnaryAttr(creature_ua_state, state); }
    int32_t AddMixTimes(int32_t n);
    bool ChkEnableMix() const { return m_UnaryAttr[creature_ua_mixtimes] < kCrtMaxMixTimes; }
    void ChgSpecialFlag(int32_t flag, int32_t on);
    void OnlySetSpecialFlag(int32_t flag, int32_t on);
    void UnBindOp();
    int32_t GetCompoundAttr(int32_t attr, int32_t member) const;
    void SetCompoundAttr(int32_t attr, int32_t member, int32_t value);
    void ModCompoundAttr(int32_t attr, int32_t member, int32_t delta);
    int32_t GetBaseRandomP(int32_t i) const { return i >= 0 && i < creature_ca_num ? m_BaseRandomP[i] : 0; }
    void SetBaseRandomP(int32_t i, int32_t value) {
        if (i >= 0 && i < creature_ca_num) m_BaseRandomP[i] = value;
    }
    bool IsOverdate() const;
    // -1 when the pet may take guard states 1..3, else the message of the reason (3, 6 or 4).
    int32_t ChkCanBeActive() const;
    int32_t ChkInvalid() const;
    int32_t GetCurLvUpLimit() const;
    int32_t GetCurLvExpUpLimit() const;
    int32_t GetGuardCate() const;
    bool CanBeTrade() const;
    bool CanRecordLog() const;
    bool ChkMoney(int32_t n) const;
    bool CostMoney(int32_t n);
    int32_t GetMaxFit() const;
    int32_t GetMaxLoyal() const;
    int32_t GetMaxGenius() const;
    int32_t GetMaxLifeTime() const;
    int32_t GetUnBindCntLmt() const;
    int32_t GetFitAddP() const;

    // ---- fighting values
    int32_t GetBaseAttrVal(int32_t i, int32_t useMax) const;
    int32_t GetResultAttrVal(int32_t i) const;
    void RefreshCompoundAttr();
    int32_t CalcBaseStarP() const;
    int32_t GetFitDelta(int32_t i, int32_t fit) const;
    int32_t CalcLifeVal() const;
    // Adds every live equipment item's attributes into out (kCrtEquipAttrNum values by id).
    void GetEquipAttr(int32_t* out) const;
    // Attack and defence with the equipment bonus of the attributes e (none for null).
    int32_t CalcFinalAtk(const int32_t* e) const;
    int32_t CalcFinalDef(const int32_t* e) const;
    // The strength that ranks the pets for the arena.
    int32_t CalcFightVal() const;
    // The arena snapshot of the pet: its identity, final values and nine description skills.
    void FillFightSnapshot(SCrtFightCrtInfo& out) const;
    bool GetSpecialFlag(int32_t flag) const { return (m_UnaryAttr[creature_ua_specialflag] & flag) != 0; }

    // ---- equipment
    int32_t GetEquip(int32_t slot) const { return slot >= 0 && slot < kCrtEquipSlots ? m_Equip[slot] : -1; }
    SItem* GetEquipItem(int32_t slot) const;
    int32_t GetHaveEquipNum() const;
    void ActiveEquip();
    void DeactiveEquip();
    void UnitEquip();
    void DoChgEquip(int32_t slot, int32_t itemIdx);
    void SyncEquip() const;

    // ---- skills
    void LoadAllDescSkill();
    bool RandomDescSkillId(int32_t index);
    int32_t GetDescSkillCnt() const { return int32_t(m_DescSkills.size()); }
    uint32_t GetDescSkillIdByIdx(int32_t i) const {
        return i >= 0 && i < GetDescSkillCnt() ? m_DescSkills[size_t(i)] : 0;
    }
    // The skill description of slot i; null for an empty slot.
    SSkill* GetDescSkillByIdx(int32_t i) const { return SCrtDescSkill(GetDescSkillIdByIdx(i)); }
    bool ChkIsOriginalSkill(uint32_t id) const;
    bool ChkIsGraspSkill(uint32_t id) const;
    int32_t LoadDescSkillId(int32_t i) const;
    int32_t GraspSkill(int32_t useProb);
    // A skill book studied with k = the locked slots: a new slot, or a random unlocked one
    // replaced at once (replaceNow) or offered to the owner.
    void StudyDescSkill(uint32_t skillId, uint32_t replaceNow = 0, int32_t lock1 = -1, int32_t lock2 = -1,
                        int32_t lock3 = -1);
    int32_t ReplaceDescSkill(uint32_t skillId, int32_t slot);
    bool HasExpiry() const { return m_UnaryAttr[creature_ua_overdate] != 0; }
    int32_t RmvSkill(uint32_t id);
    // Extraction, run by the extraction status's script: removes a skill of the category.
    int32_t IsExtractSkill(int32_t category) const;
    uint32_t DoExtractSkill(int32_t category);
    // Up-mix, run by the fit raise status's script: fit + 1 on success, else the degraded fit.
    int32_t DoUpmix();
    int32_t GetUpMixDegrade() const;
    int32_t GetSvrUpMixPro() const;
    int32_t GetUpMixPro() const;
    // Reset, run by the reset statuses' scripts: the template draws the pet anew under a new
    // unique id, keeping its level, experience, expiry, mixes, flags, equipment and owner and
    // the parts asked for; each p above 0 replaces a base percentage. The ranking points of
    // the old unique id are removed, the new id's are saved as the scores are.
    void ResetAttr(int32_t keepCharacter, int32_t keepGrow, int32_t keepManual, int32_t keepSkills,
                   int32_t grow, int32_t p0, int32_t p1, int32_t p2, int32_t p3, int32_t p4, int32_t p5,
                   int32_t kind, int32_t fitpAdd, int32_t baseExtra, int32_t randomNpc);
    int32_t GetSkillCnt() const { return GetDescSkillCnt() + 1; }

    // ---- guard effects on the owner
    SNpc* CreateSelfNpc();
    // Names an actor after this pet: its appended name the pet's, its colour the template's and
    // its name string 690 with the owner's role name.
    void NameActor(SNpc& npc) const;
    void KillSelfNpc();
    SNpc* GetSelfNpc() const;
    void AddOneSkillToPlayer(uint32_t id) const;
    void RmvOneSkillToPlayer(uint32_t id) const;
    void AddMaunualSkillToPlayer() const;
    void RmvMaunualSkillToPlayer() const;
    void AddDescSkillToPlayer() const;
    void ReAddDescSkillToPlayer() const { AddDescSkillToPlayer(); }
    void RmvDescSkillToPlayer() const;

    // ---- identity and messages
    bool SetName(const char* name);
    int32_t FormatName2Buffer(SByteWriter& out) const;
    void SyncCreature(int32_t playerIdx);
    void SyncResetCreatureAttr(int32_t playerIdx);
    void SyncUnaryAttr();
    void SyncCompoundAttr();
    void SyncDescSkills() const;
    // The [136][0] layout (98 bytes) into out; the first 72 of them are the [136][4] head.
    void PackWhole(uint8_t* out, uint8_t sub) const;
    void NotifyOverdate();

    // ---- the saved record
    void GetCreatureTransfersData(SCreatureTransferDataV4& record) const;
    bool SetCreatureTransfersData(const SCreatureTransferDataV4& record, int32_t playerIdx);

    // ---- scores
    void SetScore(int32_t i, int32_t value);
    int32_t GetScore(int32_t i) const { return i >= 0 && i < kCrtScoreNum ? m_Score[i] : 0; }
    void SaveScore();
    static int32_t GetScoreIdByScoreIdx(int32_t i) {
        return i >= 0 && i < kCrtScoreNum ? kCrtScorePointFirst + i : -1;
    }

    // ---- change of form
    void DoChange(uint32_t templateId, int32_t chgIdx, int32_t variation, int32_t addStatus);
    void OnChange(uint32_t templateId, int32_t chgIdx, int32_t variation, int32_t addStatus);
    void ModChangeTime(int32_t seconds);
    int32_t GetChangeResidueTime() const;
    void ActiveChange();
    uint32_t GetChangeEndTime() const { return m_ChangeEndTime; }

    // ---- once a second
    void Active();
    // When Active next has work of a timer kind (SCreatureTimers::SKind) on that kind's clock:
    // false when the kind has none.
    bool GetTimerDue(int32_t kind, uint32_t& due) const;

    // ---- script views
    int32_t GetLv() const { return m_UnaryAttr[creature_ua_level]; }
    int32_t GetFit() const { return m_UnaryAttr[creature_ua_fit]; }
    int32_t GetLoyal() const { return m_UnaryAttr[creature_ua_loyal]; }
    int32_t GetLifetime() const { return m_UnaryAttr[creature_ua_lifetime]; }
    int32_t IsBind() const { return m_UnaryAttr[creature_ua_bind]; }
    int32_t IsUnBindCntLmt() const { return m_UnaryAttr[creature_ua_unbindcnt] >= GetUnBindCntLmt() ? 1 : 0; }
    int32_t CanStudyDescSkill() const {
        return m_UnaryAttr[creature_ua_state] == creature_state_null ? 1 : 0;
    }
    int32_t IsLvUpLimit() const { return GetLv() >= GetCurLvUpLimit() ? 1 : 0; }
    int32_t IsMaxFitp() const { return GetFit() >= GetMaxFit() ? 1 : 0; }
    int32_t GetPhyAtk() const { return m_CompoundAttr[creature_ca_phy_atk].Current(); }
    int32_t GetMagAtk() const { return m_CompoundAttr[creature_ca_mag_atk].Current(); }
    int32_t GetPhyDefense() const { return m_CompoundAttr[creature_ca_phy_def].Current(); }
    int32_t GetMagDefense() const { return m_CompoundAttr[creature_ca_mag_def].Current(); }
    int32_t GetExplode() const { return m_CompoundAttr[creature_ca_fatal].Current(); }
    int32_t GetExplodeDefense() const { return m_CompoundAttr[creature_ca_fatal_resist].Current(); }
    void SetLv(int32_t value) { SetUnaryAttr(creature_ua_level, value); }
    void SetExp(int32_t value) { SetUnaryAttr(creature_ua_exp, value); }
    void ModExp(int32_t delta) { ModUnaryAttr(creature_ua_exp, delta); }
    void ChgBind(int32_t value) { SetUnaryAttr(creature_ua_bind, value); }
    // Loyalty and lifetime are changed by the pet's own rules only.
    void ModLoyal(int32_t) {}
    void ModLiftTime(int32_t) {}

private:
    friend class SCreatureTimers;
    static bool InRange(int32_t attr) { return attr >= 0 && attr < creature_ua_num; }
    // Tells the holding list's index that the next once-a-second step has work for this pet.
    void Wake() {
        if (m_Timer.timers != nullptr) m_Timer.timers->Wake(this);
    }
    void MarkUnaryDirty(int32_t attr) {
        m_UnaryDirty[attr] = 1;
        Wake();
    }
    void MarkCompoundDirty(int32_t attr, uint8_t bits) {
        m_CompoundDirty[attr] |= bits;
        Wake();
    }
    SPlayer* Owner() const;
    SNpc* OwnerNpc() const;
    // The validation of a new value: false when refused, value clamped in place.
    bool ChkChgUnaryAttr(int32_t attr, int32_t& value);
    void DoChgUnaryAttr(int32_t attr, int32_t before);
    void OnStateChanged(int32_t before);
    void CalcMaxBaseP();
    int32_t GetRandBaseP() const;
    int32_t GetRandFitpP() const;
    int32_t GetRandGrowVal() const;
    int32_t GetRandLiftTime() const;
    int32_t GetRandomMaunualSkillIdx() const;
    void MarkOwnerDirty() const;
    void SendToOwner(const void* data, uint32_t length) const;

    uint32_t m_Id = 0;
    uint32_t m_NpcTemplateId = 0;
    int32_t m_PlayerIdx = -1;
    uint32_t m_TemplateId = 0;
    char m_Name[kCrtNameSize] = {};
    int32_t m_Type = 0;
    int32_t m_Gender = 0;
    int32_t m_BaseExtra = 0;
    int32_t m_FitpP = 0;
    int32_t m_Genius = 0;
    int32_t m_Grow = 0;
    int32_t m_Character = 0;
    int32_t m_BaseStarP = 0;
    int32_t m_ManualSkillIdx = -1;
    std::vector<uint32_t> m_DescSkills;
    int32_t m_UnaryAttr[creature_ua_num] = {};
    SCompoundVar m_CompoundAttr[creature_ca_num];
    int32_t m_BaseRandomP[creature_ca_num] = {};
    int32_t m_MaxBaseP = 0;  // 0 until computed
    int32_t m_Equip[kCrtEquipSlots] = {-1, -1, -1, -1};
    uint32_t m_ChangeEndTime = 0;
    uint32_t m_ChangeTemplateId = 0;
    uint32_t m_ChangeNpcTemplateId = 0;
    int32_t m_ChangeManualSkillIdx = -1;
    uint8_t m_UnaryDirty[creature_ua_num] = {};
    uint8_t m_CompoundDirty[creature_ca_num] = {};  // member bits; bit 3 the current value
    std::vector<int32_t> m_GraspCandidates;         // GraspSkill's scratch list
    std::vector<int32_t> m_SlotCandidates;          // the study's and the extraction's slot draws
    char m_UUID[kUUIDTextSize] = {};
    SNpcValidater m_SelfNpc;
    int32_t m_OverdateNotified = 0;
    int32_t m_Score[kCrtScoreNum] = {};
    uint8_t m_ScoreDirty[kCrtScoreNum] = {};
    uint32_t m_NextScoreTime = 0;  // millisecond clock of the last score save
    int32_t m_ScoreCursor = 0;
    int32_t m_StudyCnt = 0;
    SCreatureTimerState m_Timer;  // the pet's place in its list's next-timer index
};
