// SCreatureList: the pets of a world player, a facet of its player record held by value. It
// owns its pets (blocks of the pet store), the two guard slots (category 0 guards or walks beside
// the player, category 1 lends its soul), the collected cards, the pets offered in a trade, the
// selection of the training requests, two auto-feed slots and the player's mixing and arena
// parts. It enforces the pet count limit, adds and removes pets with their logs, statistics and
// ranking points, loads and saves the player's "Creature" record, answers the database results of
// pet work and runs its pets once a second, those with work in that second (SCreatureTimers).
// Called on the owning world core's thread only.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "pet/zor_creatureactivity.h"
#include "pet/zor_creatureattr.h"
#include "pet/zor_creaturemix.h"
#include "pet/zor_creaturetimers.h"
#include "player/zor_playerfacet.h"

class IProcResult;
class SCreature;
class SItem;
class SNpc;
class SPlayer;
struct SCreatureTransferDataV4;

enum SCreatureCateType : int32_t {
    creature_catetype_guard = 0,
    creature_catetype_soul = 1,
    creature_catetype_num = 2
};

// One guard category's slot.
struct SCrtGuardSlot {
    uint32_t m_ActiveCrtId = 0;  // stays set while the pet is in, so it can go out again
    int32_t m_State = 0;         // the active pet's present state, 0 while it is in
    int32_t m_PrevState = 0;     // its state before it was last taken in
};

class SCreatureList : public SPlayerFacet {
public:
    struct SCrtCardData {
        uint32_t NormalExp = 0;
        uint32_t VariationExp = 0;
    };

    // The change energy and the energy gained this week, kept in the player's task values.
    static constexpr uint32_t kTaskValEnergy = 102;
    static constexpr uint32_t kTaskValWeekEnergy = 103;
    static constexpr int32_t kTradeOfferMax = 5;  // pets and mounts in one offer
    static constexpr uint32_t kGuardOpIntervalMs = 500;

    SCreatureList() = default;
    SCreatureList(const SCreatureList&) = delete;
    SCreatureList& operator=(const SCreatureList&) = delete;

    // ---- life of the list (called by the player)
    bool Init(int32_t playerIdx);
    void Unit();
    void Online() { m_Activity.Load(); }
    void Offline() {}
    // The pets with work this second (woken or due in the next-timer index) run their step in
    // list order; the others would find nothing to do and are not touched.
    void Active1FPS();
    void Active3FPS() {}
    void OnPlayerLvUp();
    void SetDirtyFlag() const;
    void MarkRefDirtyFlag(int32_t flag) { m_Activity.MarkRefDirtyFlag(flag, 0); }
    void ProcessDbRet(IProcResult* result);

    // ---- pets
    int32_t GetCreatureCnt() const { return int32_t(m_Creatures.size()); }
    SCreature* GetCreatureByIdx(int32_t i) const {
        return i >= 0 && i < GetCreatureCnt() ? m_Creatures[size_t(i)] : nullptr;
    }
    SCreature* SearchID(uint32_t id) const;
    int32_t FindSame(uint32_t id) const;  // position, or the count when absent
    SCreature* FindCrtByUUID(const char* uuid) const;
    SPlayer* GetBelongPlayer() const;
    int32_t GetCreatureMaxCnt() const;
    int32_t IsCreatureCntLimit() const { return GetCreatureCnt() >= GetCreatureMaxCnt() ? 1 : 0; }
    int32_t IsExtend() const;
    int32_t GetExtendNum() const { return m_ExtendNum; }
    void SetExtendNum(int32_t n);
    void ModExtendNum(int32_t delta);
    bool CanAddCreature(const SCreature* pet) const;
    int32_t Add(SCreature* pet, int32_t countStat, int32_t logReason, int32_t noAutoGuard);
    SCreature* Add(uint32_t templateId, int32_t n, int32_t logReason);
    SCreature* Add(uint32_t templateId, int32_t kind, int32_t fitpAdd, int32_t baseExtra, int32_t randomNpc,
                   int32_t expirySeconds, int32_t level, int32_t logReason);
    // The script forms: (template, n) and (template, kind, fitpAdd, baseExtra, randomNpc, expiry,
    // level) with log reason 195.
    SCreature* Add(uint32_t templateId, int32_t n) { return Add(templateId, n, -1); }
    SCreature* Add(uint32_t templateId, int32_t kind, int32_t fitpAdd, int32_t baseExtra, int32_t randomNpc,
                   int32_t expirySeconds, int32_t level) {
        return Add(templateId, kind, fitpAdd, baseExtra, randomNpc, expirySeconds, level, 195);
    }
    SCreature* DoRemove(uint32_t id, int32_t logReason);
    int32_t Remove(uint32_t id, int32_t logReason);
    int32_t RemoveByIdx(int32_t i, int32_t logReason);
    void ReqDismiss(uint32_t id, int32_t sealMode);
    void ChoiceCreature(uint32_t id);
    SCreature* GetCurSelCreature() const { return SearchID(m_CurSelCrtId); }
    SCreature* GetCurMainUIShowCreature() const { return SearchID(m_Guard[0].m_ActiveCrtId); }
    void ResetName(uint32_t id, const char* name);
    void ReqPlayerLock(uint32_t id, int32_t on);
    int32_t ChkInvalidCreature(uint32_t id) const;
    void SendCreatureViewTo(uint32_t viewerPlayerId, uint32_t petId) const;
    void SendCreatureViewTo(uint32_t viewerPlayerId, const char* uuid) const;
    void NotifyMaximum() const;
    void SendRemoveCreature(uint32_t id) const;
    bool ChkMoney(int32_t n) const;
    bool CostMoney(int32_t n);
    void EnableAutoFeedParam(int32_t slot, uint32_t param, uint32_t enable);
    uint32_t GetAutoFeedEnableParam(int32_t slot) const { return InFeed(slot) ? m_AutoFeed[slot].Param : 0; }
    uint32_t GetAutoFeedEnableState(int32_t slot) const { return InFeed(slot) ? m_AutoFeed[slot].Enable : 0; }
    int32_t UsedAutoFeedItem(int32_t genre, int32_t detail, int32_t particular, int32_t level);
    SCreatureActivity& GetActivity() { return m_Activity; }
    SCreatureActivity* GetActivityObj() { return &m_Activity; }
    SCreatureMix* GetCreatureMix() { return &m_Mix; }
    const SCreatureMix& GetCreatureMix() const { return m_Mix; }

    // ---- trade (called by the player trade)
    int32_t AddTradeCreature(uint32_t id, int32_t& tmplOut, int32_t& inOfferOut);
    int32_t RmvTradeCreature(uint32_t id, int32_t& tmplOut, int32_t& inOfferOut);
    void ChgSelfTradeCrt(int32_t partnerIdx, uint32_t id, uint32_t add);
    void BeginTradeCrtIter() { m_TradeIter = m_TradeCrts.begin(); }
    SCreature* NexttradeCrtIter();
    int32_t GetTradeCrtCnt() const { return int32_t(m_TradeCrts.size()); }
    void CancelTrade();
    bool ChkPreTrade(int32_t partnerIdx) const;
    // Moves every offered pet to the partner: the partner's new pet is added before the giver's
    // is removed, so a pet that cannot be added stays where it was.
    void DoTradeTo(int32_t partnerIdx);

    // ---- saved record (part 8, "Creature")
    bool Save(unsigned char* context, uint32_t contextLength);
    bool Load(unsigned char* context, uint32_t contextLength);
    bool OnLoadRet(IProcResult* result);
    bool LoadFromBuff(const uint8_t* data, int32_t length);
    bool LoadCreatureEquip();
    // A pet the player keeps whatever the present limit (a loaded one, or one a trade gives
    // back): added, not sent out, not counted.
    int32_t AddKept(SCreature* pet) { return AddPastLimit(pet, 0, -1, 1); }
    void RestoreSpiritEffectStatus(uint32_t status) { m_SpiritEffectStatus = status; }
    int32_t GetPlayerIndex() const { return m_PlayerIndex; }

    // ---- guard slots and states
    int32_t SwitchGuardState(uint32_t id, int32_t state, int32_t category);
    int32_t SwitchGuardState(uint32_t id, int32_t state) { return SwitchGuardState(id, state, 0); }
    void ReqSwitchGuardState(uint32_t id, int32_t state, int32_t category);
    int32_t ChkCanSwitchState(uint32_t id, int32_t state, int32_t category) const;
    void SetCurCrtNotGuardState(int32_t category, int32_t forget);
    void SetCurCrtNotGuardState() { SetCurCrtNotGuardState(0, 0); }
    void DeactiveCreatureByCate(int32_t category) { SetCurCrtNotGuardState(category, 0); }
    void ActiveCreatureByCate(int32_t category);
    int32_t AutoActiveCreature(int32_t category);
    void AutoDeactiveSelCreature();
    void AutoActiveSelCreature();
    void ForceShowActiveCreature();
    void ForceHideActiveCreature();
    uint32_t GetActiveCreatureId(int32_t category) const {
        return InCate(category) ? m_Guard[category].m_ActiveCrtId : 0;
    }
    int32_t GetActiveCretureState(int32_t category) const {
        return InCate(category) ? m_Guard[category].m_State : 0;
    }
    SCreature* GetCurGuardCreture(int32_t category, int32_t onlyOut) const;
    SCreature* GetCurGuardCreture(int32_t category) const { return GetCurGuardCreture(category, 1); }
    int32_t GetCurGuardCretureIdx(int32_t category) const;
    SNpc* GetCurGuardCrtNpc(int32_t category) const;
    SNpc* GetCurGuardCrtNpc() const { return GetCurGuardCrtNpc(0); }
    int32_t CanOpGuard() const { return 1; }
    int32_t CanOpView() const { return 1; }
    int32_t CanActive() const;
    void SendCurGuardCreature(uint32_t id, int32_t state, int32_t category);
    void AddGuardStatus(int32_t category) const;
    void RmvGuardStatus(int32_t category) const;
    void AddSpiritEffectStatus() const;
    void RmvSpiritEffectStatus() const;
    void ChgSpiritEffectStatus(uint32_t statusId);
    uint32_t GetSpiritEffectStatus() const { return m_SpiritEffectStatus; }
    void EnterMap();
    void LeaveMap();
    void RevivalGuardCreature();
    void AddAttrToPlayer(int32_t phyAtk, int32_t phyDef, int32_t magAtk, int32_t magDef, int32_t explode,
                         int32_t explodeResist, int32_t category);
    void RmvAttrToPlayer(int32_t category);
    void ModGuardCreatureExp(int64_t exp);
    void SetAddExpP(int32_t percent) { m_AddExpP = percent; }
    void ReqAddLoyal() const;
    // The one cooldown of all pet skills the player casts: over once the clock reaches its
    // end. Begin starts it for seconds (at least 1) when none runs; Clean ends it at once. Each
    // change tells the client "SSkillCD" with the seconds (0 when ended); Notify tells it the
    // seconds left after loading (only for 0 or more).
    bool CanBeCoolDownSkill() const;
    void BeginCoolDownSkill(int32_t seconds);
    void CleanSkillCD();
    void NotifyCoolDownSkill(int32_t seconds) const;
    uint32_t GetSkillCDEndTime() const { return m_SkillCDEndTime; }
    void SetSkillCDEndTime(uint32_t end) { m_SkillCDEndTime = end; }
    void SwitchGuardType(uint32_t id, int32_t type);
    void OpenChgGuardType() const;
    int32_t CalcSwitchGuardTypeCost() const;
    void ActiveCrtDoChgEquip(int32_t slot, int32_t itemIdx);
    int32_t GetActiveCrtEquip(int32_t slot) const;
    SItem* GetActiveCrtEquipItem(int32_t slot) const;
    int32_t GetCurGuradCreatureEquip(int32_t category, int32_t* out4) const;
    void OnEquipAttrChgd(const SItem* item);
    const SCreatureTimers& GetTimers() const { return m_Timers; }

    // ---- cards and change of form
    void Collect(uint32_t templateId, int32_t variation, int32_t notify);
    void Collect(uint32_t templateId, int32_t variation) { Collect(templateId, variation, 1); }
    void Seal(uint32_t templateId, int32_t kind, int32_t mode);
    void CalcCardLvAndExp(uint32_t templateId, int32_t variation, int32_t& levelOut, int32_t& expOut) const;
    int32_t GetCardLv(uint32_t templateId, int32_t variation) const;
    int32_t GetCardExp(uint32_t templateId, int32_t variation) const;
    int32_t GetCardTotalExp(uint32_t templateId, int32_t variation) const;
    int32_t CostCardExp(uint32_t templateId, int32_t variation, int32_t amount);
    int32_t GetCreatureCardCnt() const { return int32_t(m_Cards.size()); }
    int32_t GetCardTransfersData(uint8_t* buffer, int32_t size, int32_t& countOut) const;
    int32_t SetCardTransfersData(const uint8_t* data, int32_t len, int32_t count);
    void SyncCreatureCard() const;
    int32_t GetChangeEnergy() const;
    void SetChangeEnergy(int32_t v);
    int32_t CostChangeEnergy(int32_t n);
    int32_t GetCurWeekEnergy() const;
    void SetCurWeekEnergy(int32_t v);
    void ClearWeekEnergy();
    int32_t GetChangeEnergyLmt() const;
    int32_t GetChangeEnergyWeekLmt() const;
    int32_t ChgChangeEnergy(int32_t amount, int32_t weekly, int32_t noTotalLimit);
    int32_t CanChange(uint32_t templateId, int32_t chgIdx, int32_t variation) const;
    void ChangeCreature(uint32_t petId, uint32_t templateId, int32_t chgIdx, int32_t variation,
                        int32_t addStatus);

    // ---- training windows and results kept for the training rules
    void OpenUpMix() const;
    // A skill book studied by a pet; locked slots are paid in premium currency first, and the
    // book is taken once they are paid.
    void ReqStudySkill(uint32_t petId, uint32_t itemId, uint32_t replaceNow, int32_t lock1, int32_t lock2,
                       int32_t lock3);
    void OnStudySkillResult(uint32_t ok, uint32_t petId, uint32_t skillId, uint32_t replaceNow, int32_t lock1,
                            int32_t lock2, int32_t lock3);
    // The offer of a study that replaces a slot: kept until the owner answers.
    void RefStudySkillInfo(uint32_t petId, uint32_t skillId, int32_t slot);
    void ReqReplaceSkill(uint32_t confirm);
    // Extraction and up-mix (pet i2 merged into pet i1, list positions).
    void ReqExtractSkill(uint32_t petId, int32_t category);
    int32_t ChkUpMix(int32_t i1, int32_t i2) const;
    int32_t CalcUpmixCost(int32_t i) const;
    int32_t DoUpmix(int32_t i1, int32_t i2);
    void ReqUpmix(int32_t i1, int32_t i2);
    // Fit raise with the item of the pet's fit range, and reset with a stone (or, bought with
    // premium currency, a pearl); keepSkills also takes a lock item. Item descriptions, or null.
    void ReqUpFitByItem(uint32_t petId);
    SItem* GetUpFitItem(uint32_t petId) const;
    void ReqReset(uint32_t petId, int32_t keepSkills) { ReqResetWith(petId, keepSkills, false); }
    void ReqResetByIB(uint32_t petId, int32_t keepSkills) { ReqResetWith(petId, keepSkills, true); }
    SItem* GetResetItem(uint32_t petId) const { return ResetItemOf(petId, false); }
    SItem* GetResetItemByIB(uint32_t petId) const { return ResetItemOf(petId, true); }

    // ---- mixing results
    void ReqDrawCreature();
    void ProcessDbGetMix(IProcResult* result);
    void SendGetMixError(int32_t code) const;

private:
    static bool InCate(int32_t category) { return category >= 0 && category < creature_catetype_num; }
    static bool InFeed(int32_t slot) { return slot == 0 || slot == 1; }
    SNpc* OwnerNpc() const;
    // Add without the count limit: a loaded player keeps every saved pet.
    int32_t AddPastLimit(SCreature* pet, int32_t countStat, int32_t logReason, int32_t noAutoGuard);
    bool ChkOpTime();
    // A pet whose record is filled in: made from the record's template, filled, or null.
    static SCreature* MakeFromRecord(const SCreatureTransferDataV4& record, int32_t playerIdx);
    void LogLost(const char* what, const SCreature& pet) const;
    int32_t DoNormalSwitchState(SCreature* pet, int32_t state, int32_t category);
    int32_t DoChangeSwitchState(SCreature* pet, int32_t state, int32_t category);
    // The statuses of a pet that came out in a state of a category.
    void AddStatusOfState(int32_t state, int32_t category, bool cameOut) const;
    void ApplyPlayerAttr(int32_t category, int32_t sign) const;
    void AddStatusToOwner(uint32_t statusId, uint32_t p0 = 0) const;
    // A training status put on the owner's body for a pet: the pet is selected while it is
    // taken in, gets the status (whose script changes the selected pet) and goes out again;
    // the selection is then put back.
    void AddTrainingStatus(uint32_t petId, uint32_t statusId, uint32_t p0);
    void ReqResetWith(uint32_t petId, int32_t keepSkills, bool byIB);
    SItem* ResetItemOf(uint32_t petId, bool byIB) const;
    void RmvStatusOfOwner(uint32_t statusId) const;

    SCreatureMix m_Mix;
    SCreatureActivity m_Activity;
    std::vector<SCreature*> m_Creatures;
    SCreatureTimers m_Timers;        // which pets the once-a-second step runs
    std::vector<SCreature*> m_Pass;  // Active1FPS's scratch: the pets to run, by position
    SCrtGuardSlot m_Guard[creature_catetype_num];
    int32_t m_ExtendNum = 0;
    std::map<uint32_t, int32_t> m_TradeCrts;  // offered pet id -> template id
    std::map<uint32_t, int32_t>::iterator m_TradeIter = m_TradeCrts.end();
    uint32_t m_SkillCDEndTime = 0;  // Unix seconds
    std::map<uint32_t, SCrtCardData> m_Cards;
    uint32_t m_CurSelCrtId = 0;
    uint32_t m_SpiritEffectStatus = 0;
    struct SAutoFeed {
        uint32_t Param = 0;
        uint32_t Enable = 0;
    } m_AutoFeed[2];
    int32_t m_AddExpP = 0;
    int32_t m_PlayerAttr[creature_catetype_num][creature_ca_num] = {};
    uint32_t m_LastOpTime = 0;  // millisecond clock of the last accepted guard request
    struct SPendingStudy {
        uint32_t crtId = 0;
        uint32_t skillId = 0;
        int32_t slot = -1;
    } m_PendingStudy;
    uint32_t m_StudyBookId = 0;  // the book of a study waiting for its lock price, 0 for none
};
