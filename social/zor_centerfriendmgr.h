// SCenterFriendMgr: the center's friend module (world message id 6, database id 3), published
// to the center scripts as "CFrdMgr". The worlds' friend requests arrive as script calls of its
// bound methods; it finds the online player they name and hands the work to that player's
// friend facet or to the intimacy, marriage and summon rules here, and routes the results of
// the friend procedures. It owns the intimacy records of all pairs (the only writer of the
// intimacy table); friend entries of online players point into that store, so a record keeps its
// address while it is stored. Center core thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "server/zor_logicmodule.h"
#include "server/zor_moduleids.h"
#include "social/zor_friend.h"

class SCPlayer;

class SCenterFriendMgr : public ICenterLogicModule {
public:
    // Its routing ids, defined by the module list.
    static constexpr SCenterModuleIds kIds = zormodule::kCenterFriendMgr;

    ~SCenterFriendMgr() override;

    bool Init() override;
    void Unit() override;
    void ProcessDbRet(IProcResult* result) override;

    // ---- the intimacy store
    void DBSetIntimity(const SFrdIntimityInfo* record);
    void RmvIntimityImp(const char* recordId);
    SFrdIntimityInfo* FindIntimity(const char* recordId);
    // A new record of the pair (first, second) in the store and the database; null when no id
    // could be made.
    SFrdIntimityInfo* NewIntimity(const char* first, const char* second);
    size_t GetIntimityCnt() const { return m_Intimity.size(); }

    // ---- the worlds' calls ("CFrdMgr:...")
    void GainDta(uint32_t playerId);
    void AddFrd(uint32_t playerId, const char* name, uint32_t group, uint32_t notify);
    void ReqAddFrd(uint32_t playerId, const char* name, uint32_t group, uint32_t notify);
    void ReplyReqAddFrd(uint32_t replierId, uint32_t accept, const char* requester, uint32_t group,
                        uint32_t notify);
    void RmvFrd(uint32_t playerId, const char* name);
    void CrtGrp(uint32_t playerId, const char* name);
    void DelGrp(uint32_t playerId, uint32_t group);
    void RenGrp(uint32_t playerId, uint32_t group, const char* name);
    void ChgF(uint32_t playerId, const char* text);
    void SetPreventUnFam(uint32_t playerId, uint32_t flag);
    void ReqAddContacter(uint32_t playerId, const char* name);
    void BroadcastFrdMsg(uint32_t playerId, const char* message, uint32_t onlineOnly,
                         uint32_t includePartner);
    void ReqTBowlFrd(uint32_t playerId, const char* friendName);
    void ReqImtAction(uint32_t playerId, const char* friendName, uint32_t notify);
    void ReplyReqImtAction(uint32_t replierId, uint32_t accept, const char* name, uint32_t proposerId,
                           uint32_t notify);
    int32_t AddIntimity(const char* first, const char* second, int32_t amount);
    int32_t ChgAppellation(const char* first, const char* second, uint32_t appellation);
    int32_t EngagePreChk(const char* first, const char* second);
    int32_t ChgDivorceTime(const char* name, const char* partner, uint32_t time);
    void ForceDivorce(uint32_t playerId);
    int32_t AddAppendRelation(const char* first, const char* second, uint32_t flag);
    int32_t RmvAppendRelation(const char* first, const char* second, uint32_t flag);
    void ReqSummon(uint32_t playerId, const char* target, uint32_t notify, int32_t sameLeagueOnly);
    void ReplyReqSummon(uint32_t replierId, uint32_t accept, const char* name, uint32_t summonerId,
                        uint32_t notify);
    void CancelSummon(uint32_t summonerId, uint32_t targetId, uint32_t reason);

private:
    // The pair's record through whichever of the two is online; self is the player it was
    // found through (null when none), other the other name.
    SFrdIntimityInfo* FindPair(const char* first, const char* second, SCPlayer*& self, const char*& other);
    void OnLoadIntimity(SCPlayer* player, IProcResult* result);
    // "Me:AddStatus(n)" on the player's world, or stored for a player who is offline.
    void GiveStatus(SCPlayer* player, const char* name, int32_t status);

    std::map<std::string, SFrdIntimityInfo> m_Intimity;
};

// The center core's module; null without a center core. Center thread.
SCenterFriendMgr* SGetCenterFriendMgr();
