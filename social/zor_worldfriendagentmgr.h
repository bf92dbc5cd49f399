// SWorldFriendAgentMgr: the world's friend module (center message id 7, database id 10),
// published to the world scripts as "FrdMgr". It turns the center's friend messages (all
// friends, friend added, friend state changed) into the client's friend messages of family 129
// and keeps the players' couple mirrors up to date from them; the center's script calls on
// "FrdMgr" reach its bound methods, which pass notices to the players' friend agents, move
// summoned players and put the friend statuses on bodies. It holds no state. World core thread
// only.
#pragma once

#include <cstdint>

#include "server/zor_logicmodule.h"
#include "server/zor_moduleids.h"
#include "social/zor_friendproto.h"

class SWorldFriendAgentMgr : public IWorldLogicModule {
public:
    // Its routing ids, defined by the module list.
    static constexpr SWorldModuleIds kIds = zormodule::kWorldFriendAgentMgr;

    ~SWorldFriendAgentMgr() override;

    bool Init() override;
    void ProcessDbRet(IProcResult* result) override;
    void ProcessCenterMsg(const uint8_t* data, int32_t length) override;

    // ---- the center's calls ("FrdMgr:...")
    void DBRdy(uint32_t playerId);
    void CrtGrp(uint32_t playerId, uint32_t group, const char* name);
    void RenGrp(uint32_t playerId, uint32_t group, const char* name);
    void ChgGrp(uint32_t playerId, const char* name, uint32_t group);
    void DelGrp(uint32_t playerId, uint32_t group);
    void RmvFrd(uint32_t playerId, const char* name);
    void SetPreventSuc(uint32_t playerId, uint32_t flag);
    void OnReqAddFrd(uint32_t playerId, const char* name);
    void OnReqImtAction(uint32_t playerId, const char* name, uint32_t proposerId);
    void OnReqSummon(uint32_t playerId, const char* name, uint32_t summonerId);
    void DoTransTo(uint32_t playerId, uint32_t summonerId, uint32_t map, int32_t x, int32_t y, int32_t z,
                   int32_t instance);
    void ChgSumSta(uint32_t playerId, uint32_t summoner, uint32_t on);
    void DoImtAction(uint32_t playerA, uint32_t playerB, int32_t action);
    void DoDivorce(uint32_t playerId);
    void AddIntimity(const char* nameA, const char* nameB, int32_t amount);
    void ChgAppellation(const char* nameA, const char* nameB, uint32_t appellation);
    void AddAppendRelation(const char* nameA, const char* nameB, uint32_t kind);
    void RmvAppendRelation(const char* nameA, const char* nameB, uint32_t kind);
    void FrdTBowl(uint32_t playerId, const char* helperName, int32_t count);
    void TBowlFrdSuc(uint32_t playerId, const char* friendName);
    void RefFrdTBowl(uint32_t playerId, const char* friendName, int32_t count);

private:
    using CenterProcess = void (SWorldFriendAgentMgr::*)(const uint8_t*, int32_t);
    void ProcessSyncAll(const uint8_t* data, int32_t length);
    void ProcessAddFriend(const uint8_t* data, int32_t length);
    void ProcessUpdateFriend(const uint8_t* data, int32_t length);

    static const CenterProcess m_CenterProtocolProcess[frdproto::kCenterSubNum];
};

// The calling world core's module; null off the world threads.
SWorldFriendAgentMgr* SGetWorldFriendAgentMgr();
