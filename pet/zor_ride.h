// SRide: one mount of a world player: its template, name, level and experience, 34 unary and
// 9 compound attributes (life limit, speed and seven mount attributes), up to ten normal skills
// and a special skill, evolution values, one passenger seat and seven ranking scores. It lives
// in a block of the process-wide mount store (SRideStore), is held by its owner's mount list
// and knows its owner only by player pool index. Setters only mark what changed; the
// once-a-second Active sends the changes. Called on the owning world core's thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "actor/zor_compoundvar.h"
#include "actor/zor_npcvalidater.h"
#include "pet/zor_rideproto.h"
#include "runtime/zor_uuid.h"

class SItem;
class SNpc;
class SPlayer;
class SSkill;

enum SRideUnaryAttr : int32_t {
    ride_ua_template = 0,
    ride_ua_life = 1,
    ride_ua_color = 2,
    ride_ua_revive = 3,
    ride_ua_feedlv = 4,
    ride_ua_maxfeedlv = 5,
    ride_ua_base0 = 6,  // base rolls of mount attributes 0..6 (6 the super attribute)
    ride_ua_feedfail = 13,
    ride_ua_grow0 = 14,  // growth rolls of mount attributes 0..6
    ride_ua_traded = 21,
    ride_ua_tradelock = 22,
    ride_ua_superattr = 23,
    ride_ua_spskill = 24,
    ride_ua_evolbonus0 = 25,  // evolution bonuses of mount attributes 0..6
    ride_ua_restemplate = 32,
    ride_ua_resstage = 33,
    ride_ua_num = 34
};

enum SRideCompoundAttr : int32_t {
    ride_ca_lifelimit = 0,
    ride_ca_speed = 1,
    ride_ca_attr0 = 2,  // mount attributes 0..6 (8 the super attribute)
    ride_ca_num = 9
};

enum SRideFoodType : int32_t { ride_food_plain = 0, ride_food_meat = 1 };
enum SRideFlag : int32_t { ride_flag_allattr = 1 };

constexpr int32_t kRideMountAttrNum = 7;  // mount attributes 0..5 and the super attribute
constexpr int32_t kRideNameSize = 32;     // 31 characters and the terminator
constexpr int32_t kRideScoreNum = 7;
constexpr uint32_t kRideScoreIntervalMs = 60000;
constexpr uint32_t kRidePassengerMissMax = 4;

class SRide {
public:
    SRide() = default;
    SRide(const SRide&) = delete;
    SRide& operator=(const SRide&) = delete;

    // ---- life
    // Resets every field for a new mount of the template at the level (-1 the template's) owned
    // by the player slot; false for a template past the table or when no UUID can be made.
    bool Init(uint32_t id, uint32_t templateId, int32_t level, int32_t owner);
    void Unit();
    // The once-a-second step: sends the changes, checks the seat and saves a score a minute.
    void Active();

    uint32_t GetId() const { return m_Id; }
    int32_t GetBelong() const { return m_Owner; }
    void SetBelong(int32_t owner) { m_Owner = owner; }
    const char* GetName() const { return m_Name; }
    void SetName(const char* name);
    const char* GetUUID() const { return m_UUID; }
    void SetUUID(const char* uuid);
    int64_t GetExp() const { return m_Exp; }
    void SetExp(int64_t exp) { m_Exp = exp; }
    int32_t GetLv() const { return m_Level; }
    void SetLv(int32_t level, int32_t sync);
    int32_t GetSeries() const { return m_Series; }
    uint32_t GetTemplateId() const { return uint32_t(m_Unary[ride_ua_template]); }

    // ---- attributes
    int32_t GetUnaryAttr(int32_t attr) const { return attr >= 0 && attr < ride_ua_num ? m_Unary[attr] : 0; }
    void SetUnaryAttr(int32_t attr, int32_t value, int32_t sync);
    const SCompoundVar& GetCompound(int32_t attr) const { return m_Compound[attr]; }
    int32_t GetCompoundAttr(int32_t attr) const {
        return attr >= 0 && attr < ride_ca_num ? m_Compound[attr].Current() : 0;
    }
    void SetCompoundAttr(int32_t attr, int32_t member, int32_t value);
    int32_t GetColor() const { return GetTemplateId() != 0 ? m_Unary[ride_ua_color] : 0; }
    bool CanRecordLog() const { return GetColor() != 0 && GetColor() != 1; }
    bool HasSuperAttr() const { return m_Unary[ride_ua_superattr] != 0; }

    // ---- template values
    int32_t GetEvolNum() const;
    const char* GetTemplateName() const;
    int32_t GetFoodType() const;
    int32_t GetUseLv() const;
    int32_t GetBagExtend() const;
    int32_t GetBaseSpeed() const;
    bool ChkFalg(int32_t bits) const;
    int32_t GetAttrType(int32_t i) const;
    const char* GetAtkAttrName(int32_t i) const;
    int32_t GetAtkAttrVal(int32_t i) const {
        return i >= 0 && i < kRideMountAttrNum ? GetCompoundAttr(ride_ca_attr0 + i) : 0;
    }
    int32_t GetAtkAttrGrowP(int32_t i) const {
        return i >= 0 && i < kRideMountAttrNum ? m_Unary[ride_ua_grow0 + i] : 0;
    }
    int32_t GetAtkAttrGrowVal(int32_t i) const;
    int32_t GetAtkAttrGrowMaxVal(int32_t i) const;
    int64_t CalcValueScore() const;

    // ---- rolls and computed values
    // Rolls a new mount (mode 0), a revival with a new colour (1) or one keeping it (2).
    void Gen(int32_t mode);
    void RefreshBaseAttr();
    void RefreshSpeed();
    void RefreshEvolSeries();
    void RandomSuperAttrP();
    // The ride-speed and ride-experience columns of the owner's level table at the mount's level.
    int32_t GetAppendSpeed() const;
    int64_t GetExpLimit() const;
    int32_t GetCurLvMax() const;
    int32_t GetEvolWelfare(int32_t i) const;

    // ---- the body
    void Apply();
    void DeApply();

    // ---- growth
    void ModLife(int32_t delta);
    void ModLifeUpLimit(int32_t delta);
    int32_t GetFeedSucRate() const;
    int32_t GetFeedSucExtraRate() const;
    int32_t GetFeedLvLimit() const;
    int32_t Feed(int32_t& success, int32_t& figureChanged);
    void AddExp(int64_t amount);
    int32_t ChkLvUp(int32_t sync);
    void LvUp();
    int32_t ReGen(int32_t mode);
    void ReTemplate();
    void ChgTemplateId(uint32_t templateId);
    void Rename(const char* name);
    SItem* GetDropGainItem() const;
    int32_t GetDropGainItemCnt() const;
    void SyncExpLv() const;

    // ---- skills
    void RandomSkill(int32_t profession);
    void AddSkillToPlayer() const;
    void RmvSkillToPlayer() const;
    void ClearSkillList();
    void AppendSkill(uint32_t id) { m_Skills.push_back(id); }
    int32_t GetSkillCnt() const { return int32_t(m_Skills.size()); }
    uint32_t GetSkillIdByIdx(int32_t slot) const;
    SSkill* GetSkillByIdx(int32_t slot) const;
    bool ChkIsSelfSkill(uint32_t id) const;
    void SyncSkillList() const;
    void StudySkill(uint32_t skill, uint32_t protectedSkill, int32_t replaceNow);
    int32_t ReplaceSkill(uint32_t skill, int32_t slot);
    bool ChkSpSkillIsEnhance() const;
    SSkill* GetSpecialSkill() const;
    const char* GetSpAttrName() const;
    const char* GetSpAttrIcon() const;
    const char* GetSpGrowAttrIcon() const;

    // ---- figure, riding status and seat
    int32_t GetFigureId(int32_t feedLevel, int32_t ignoreChosen) const;
    int32_t GetResId() const { return GetFigureId(-1, 0); }
    int32_t GetFigureBuffId() const;
    int32_t GetStatusId() const { return GetFigureBuffId(); }
    bool Seat(SNpc* actor);
    void UnSeet(SNpc* actor);
    void UnSeetAll();
    void SeetChkValid();
    bool CanSeet() const { return m_Passenger.GetId() == 0; }
    uint32_t GetPassengerMisses() const { return passengerMisses; }
    const SNpcValidater& GetPassenger() const { return m_Passenger; }

    // ---- trade and scores
    bool CanBeTrade() const;
    void SetScore(int32_t i, int64_t value);
    int32_t GetScore(int32_t i) const { return i >= 0 && i < kRideScoreNum ? m_Score[i] : 0; }
    bool IsScoreDirty(int32_t i) const { return i >= 0 && i < kRideScoreNum && scoreDirty[i] != 0; }
    static int32_t GetScoreIdByScoreIdx(int32_t i);
    void SaveScore();
    void SetScoreSaveTime(uint32_t ms) { scoreSaveTime = ms; }

    // ---- messages and records
    void SyncUnaryAttr();
    void SyncCompoundAttr();
    void SyncAll() const;
    void SendViewTo(uint32_t viewerPlayerId) const;
    // The 163-byte whole mount; 'T' puts the viewer after it (167 bytes).
    uint32_t PackWhole(uint8_t letter, uint32_t viewer, uint8_t* out) const;
    void GetRideTransfersData(SPlayerRideDBInfo& record) const;
    void SetRideTransfersData(const SPlayerRideDBInfo& record);

private:
    SPlayer* Owner() const;
    SNpc* OwnerBody() const;
    void MarkOwnerDirty() const;
    void SendToOwner(const void* data, uint32_t length) const;
    int32_t ColorParam() const;
    int32_t RollFloor(int32_t floor) const;

    uint32_t m_Id = 0;
    int32_t m_Owner = -1;
    char m_Name[kRideNameSize] = {};
    int64_t m_Exp = 0;
    int32_t m_Level = 1;
    int32_t m_Unary[ride_ua_num] = {};
    SCompoundVar m_Compound[ride_ca_num];
    int32_t m_Series = -1;
    std::vector<uint32_t> m_Skills;
    uint8_t m_UnaryChanged = 0;
    uint8_t unaryDirty[ride_ua_num] = {};
    uint8_t m_CompoundChanged = 0;
    uint8_t compoundDirty[ride_ca_num] = {};
    SCompoundVar m_Applied[kRideMountAttrNum];  // compound 2..8 as applied to the body
    SNpcValidater m_Passenger;
    uint32_t passengerMisses = 0;
    char m_UUID[kUUIDTextSize + 1] = {};
    int32_t m_Score[kRideScoreNum] = {};
    uint8_t scoreDirty[kRideScoreNum] = {};
    uint32_t scoreSaveTime = 0;  // milliseconds
    uint32_t scoreCursor = 0;
};
