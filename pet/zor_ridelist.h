// SRideList: the mounts of a world player, a facet of its player record held by value. It owns
// its mounts (blocks of the mount store) and the copy kept from before the last evolution,
// keeps which mount is active (its attributes, skills and bag room lent to the player), the
// summon (a riding status and a run-speed bonus on the body), the mounts offered in a trade and
// the skill and special-skill replacements waiting for the player's answer. It loads and saves
// the player's "Ride" record and runs every mount once a second. Called on the owning world
// core's thread only.
#pragma once

#include <cstdint>
#include <map>
#include <set>

#include "actor/zor_compoundvar.h"
#include "pet/zor_ride.h"
#include "pet/zor_rideevolution.h"

class IProcResult;
class SItem;
class SNpc;
class SPlayer;

class SRideList {
public:
    static constexpr int32_t kTradeOfferMax = 5;  // pets and mounts in one offer
    static constexpr int32_t kMountBagRoom = 11;

    SRideList() { m_Evolution.Init(); }
    SRideList(const SRideList&) = delete;
    SRideList& operator=(const SRideList&) = delete;

    // ---- life (called by the player)
    void Init(int32_t playerIndex);
    void Unit();
    void Active();
    void OnPlayerLvUp();
    void OnExpIn(int64_t /*amount*/) {}
    int32_t GetPlayerIndex() const { return m_Player; }
    bool IsLoaded() const { return m_Loaded != 0; }

    // ---- mounts
    SRide* CreateOnly(uint32_t templateId, int32_t level);
    int32_t Create(uint32_t templateId, int32_t level, int32_t roll, int32_t logReason);
    int32_t Create(uint32_t templateId, int32_t level) { return Create(templateId, level, 1, 213); }
    int32_t Add(SRide* ride);
    int32_t Rmv(uint32_t id);
    int32_t Destroy(uint32_t id, int32_t logReason);
    void Destroy(uint32_t id) { Destroy(id, 214); }
    SRide* FindRideByID(uint32_t id) const;
    SRide* BeginIterRides();
    SRide* IterNextRides();
    int32_t GetRideCnt() const { return int32_t(m_Mounts.size()); }
    int32_t GetMaxRideCnt() const;
    int32_t IsFull() const { return GetRideCnt() >= GetMaxRideCnt() ? 1 : 0; }
    int32_t CanAdd() const { return IsFull() != 0 ? 0 : 1; }
    SRide* GetPreEvolution() const { return preEvolution; }

    // ---- the active mount
    void ReqActiveRide(uint32_t id);
    void ExcActiveRide(SRide* ride);
    SRide* GetCurActivatedRide() const { return m_Active; }
    int32_t IsHaveActiveRide() const { return m_Active != nullptr ? 1 : 0; }
    int32_t GetCurBagExtend() const { return m_Active != nullptr ? m_Active->GetBagExtend() : 0; }
    int32_t GetRideLife() const { return m_Active != nullptr ? m_Active->GetUnaryAttr(ride_ua_life) : 0; }
    int32_t GetRideEvolNum() const { return m_Active != nullptr ? m_Active->GetEvolNum() : 0; }
    int32_t GetCurRideFeedLv() const {
        return m_Active != nullptr ? m_Active->GetUnaryAttr(ride_ua_feedlv) : 0;
    }
    int32_t GetCurRideColor() const { return m_Active != nullptr ? m_Active->GetColor() : 0; }
    const char* GetCurRideName() const { return m_Active != nullptr ? m_Active->GetName() : ""; }
    void ModRideLife(int32_t delta);
    void ModRideLifeUpLimit(int32_t delta);
    void ModRideSpeedApp(int32_t delta) { extraSpeed.Modify(compound_append_idx, delta); }
    int32_t HaveCurSuperAttr() const { return m_Active != nullptr && m_Active->HasSuperAttr() ? 1 : 0; }
    int32_t HaveCurSpecialSkill() const;
    void SendRideViewTo(uint32_t viewerPlayerId, uint32_t id) const;
    static int32_t GetTmpBaseSpeed(uint32_t templateId);
    static const char* GetTmpDesc(uint32_t templateId);
    static const char* GetTmpIcon(uint32_t templateId);
    int32_t GetTmpAppendSpeed(uint32_t templateId, int32_t level) const;
    static SItem* GetDefaultSkillItem(int32_t i);

    // ---- riding and seat
    int32_t CanSummon() const;
    void SummonRide(int32_t on);
    void OnRideStateChg();
    void ForceCancelSummon();
    uint32_t GetSummonStatus() const { return summonStatus; }
    int32_t GetSummonSpeed() const { return summonSpeed; }
    void Seet(SNpc* actor);
    bool ChkCanSeet() const;
    bool CanSeet() const { return m_Active != nullptr && m_Active->CanSeet(); }
    void UnSeat(SNpc* actor);

    // ---- trade (called by the player trade)
    SRide* BeginTradeRideIter();
    SRide* NextTradeRideIter();
    int32_t AddTradeRide(uint32_t id, int32_t& templateOut, int32_t& inOfferOut);
    int32_t RmvTradeRide(uint32_t id, int32_t& templateOut, int32_t& inOfferOut);
    void ChgTradeRide(int32_t partner, uint32_t id, uint32_t add);
    int32_t GetTradeRideCnt() const { return int32_t(tradeSet.size()); }
    void CancelTrade();
    bool ChkPreTrade(int32_t partner) const;

    // ---- saved record (part 2, "Ride")
    bool Load(unsigned char* context, uint32_t contextLength);
    bool OnLoadRet(IProcResult* result);
    bool LoadFromBuff(const uint8_t* data, int32_t length);
    // Writes the record into out (kRideBlobMax bytes): its length, 0 when it does not fit.
    uint32_t SaveToBuff(uint8_t* out) const;
    bool Save(unsigned char* context, uint32_t contextLength) const;
    void SetDirtyFlag() const;

    // ---- growth
    void ReqFeed(int32_t number);
    int32_t IsCurCanFeed() const;
    void SetCurFeedLv(int32_t level);
    void SetCurColor(int32_t color);
    void AddCurExp(int64_t amount);
    void ReqRevive(int32_t number, int32_t keepColor);
    void ReqRenameRide(uint32_t id, const char* name);
    void ReqDropRide(uint32_t id);

    // ---- skills
    void ReqStudySkill(uint32_t id, uint32_t bookItemId, uint32_t protectedSkill, uint32_t lockItemId,
                       int32_t replaceNow);
    void RefStudySkillInfo(uint32_t id, uint32_t skill, int32_t slot);
    void ReqReplaceSkill(int32_t accept);

    // ---- evolution, super attributes, special skills and appearance
    void RefreshEvolTmp(int32_t step) { m_Evolution.Reset(step, m_Active); }
    SRideEvolution& GetEvolution() { return m_Evolution; }
    int32_t CanEvolution(uint32_t materialId, int32_t genre, int32_t detail, int32_t particular,
                         int32_t level);
    int32_t ChkEvolMaterial(int32_t evolNum, uint32_t materialId, int32_t genre, int32_t detail,
                            int32_t particular, int32_t level) const;
    static int32_t ChkEvolMaterialByRide(int32_t evolNum, const SRide* material);
    void ReqEvolution(uint32_t materialId, int32_t genre, int32_t detail, int32_t particular, int32_t level);
    int32_t CachePreEvolRide();
    void DoEvolution();
    void ReturnPreEvolRide();
    void GMSetEvolutionRide();
    void GMEvolution();
    static int32_t RandomSuperAttr();
    void SetCurSuperAttr(int32_t row);
    void RandomCurSuperAttr();
    static uint32_t DoRandomSpecialSkill();
    static uint32_t CalcEnhanceSpecialSkill(uint32_t skill);
    void RandomCurSpecialSkill(int32_t enhance);
    void ReqChgSpSkill(uint32_t id, int32_t acceptNow);
    void ReqReplaceSpSkill(int32_t accept);
    int32_t CanChgRes(int32_t step, int32_t stage) const;
    void DoChgRes(int32_t step, int32_t stage);
    void ReqChgRes(int32_t step, int32_t stage);

    // The pending replacements, for their tests and the client's answer.
    struct SPending {
        uint32_t mount = 0;
        uint32_t skill = 0;
        int32_t slot = -1;
    };
    const SPending& GetPendingSkill() const { return pendingSkill; }
    const SPending& GetPendingSpecialSkill() const { return pendingSpecialSkill; }

private:
    SPlayer* Owner() const;
    SNpc* OwnerBody() const;
    // A record's mount: made from its template and level and filled, or null.
    SRide* MakeFromRecord(const SPlayerRideDBInfo& record);
    void FreeRide(SRide* ride);

    SRide* m_Active = nullptr;
    SRide* preEvolution = nullptr;
    SRideEvolution m_Evolution;
    std::set<uint32_t> tradeSet;
    std::set<uint32_t>::iterator m_TradeIter = tradeSet.end();
    uint32_t summonStatus = 0;
    int32_t summonSpeed = 0;
    uint32_t m_Loaded = 0;
    uint32_t summonClock = 0;  // milliseconds
    SCompoundVar extraSpeed;   // speed other subsystems grant to the next summon
    uint32_t summonTime = 0;   // Unix seconds
    SPending pendingSkill;
    SPending pendingSpecialSkill;
    std::map<uint32_t, SRide*> m_Mounts;
    std::map<uint32_t, SRide*>::iterator m_Iter = m_Mounts.end();
    int32_t m_Player = -1;
};
