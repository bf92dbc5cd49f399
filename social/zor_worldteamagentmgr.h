// SWorldTeamAgentMgr: the world's team module (center message 6), published to the world
// scripts as "TeamMgr". It owns the registries of the teams the center announced (one per team,
// at a fixed address while it exists), dispatches the center's binary team messages by sub-id,
// hands the center's "TeamMgr:" calls to the addressed player's team agent, and drives the
// registries once a second. World core thread only.
#pragma once

#include <cstdint>
#include <map>

#include "server/zor_logicmodule.h"
#include "server/zor_moduleids.h"
#include "social/zor_wteamregistry.h"

class SWorldTeamAgentMgr : public IWorldLogicModule {
public:
    // Its routing ids, defined by the module list.
    static constexpr SWorldModuleIds kIds = zormodule::kWorldTeamAgentMgr;

    ~SWorldTeamAgentMgr() override;
    bool Init() override;
    void ProcessCenterMsg(const uint8_t* data, int32_t length) override;

    void CrtReg(uint32_t teamId);
    void DtyReg(uint32_t teamId);
    SWorldTeamRegestry* FindTeamRegistry(uint32_t teamId);
    void RegTeamMember(int32_t slotIndex, uint32_t teamId);
    void UnregTeamMember(int32_t slotIndex, uint32_t teamId);
    void Active();
    static void ActiveInvoker(void* module);
    uint32_t GetRegistryNum() const { return uint32_t(m_Teams.size()); }

    // ---- the center's calls, each for the player of that id on this world
    void Create(uint32_t playerId, uint32_t teamId);
    void Destroy(uint32_t playerId);
    void Kicked(uint32_t playerId);
    void Kick(uint32_t kickedId, uint32_t playerId);
    void Leaved(uint32_t playerId, uint32_t logout);
    void Leave(uint32_t leaverId, uint32_t playerId);
    void SwtCap(uint32_t captainId, uint32_t playerId);
    void SwtMod(uint32_t mode, uint32_t playerId);
    void SwtPMod(uint32_t mode, uint32_t playerId);
    void SwtPLine(int32_t line, uint32_t playerId);
    void ResCode(uint32_t playerId, uint32_t code);
    void Invite(uint32_t playerId, const char* captainName, uint32_t teamId, const char* inviterName);
    void ReqJoin(uint32_t playerId, uint32_t askerId, const char* askerName, const char* passerName);
    void Event(uint32_t type, uint32_t playerId, uint32_t value);
    void Mark(uint32_t target, int32_t mark, uint32_t playerId);
    // A team task offered to the member.
    void ReqTaskRcv(uint32_t task, uint32_t param1, uint32_t param2, uint32_t playerId);
    // The captain's transfer offer to a member who is not the captain.
    void InvTTrans(uint32_t teamId, uint32_t mapId, int32_t x, int32_t y, int32_t z, uint32_t instanceId,
                   uint32_t playerId);

private:
    using SHandler = void (SWorldTeamAgentMgr::*)(const uint8_t*, size_t);
    static const SHandler m_CenterProtocolProcess[teamproto::kCNum];

    void ProcessAddMember(const uint8_t* msg, size_t len);
    void ProcessJoin(const uint8_t* msg, size_t len);
    void ProcessMembRuntimeInfo(const uint8_t* msg, size_t len);
    void ProcessUpdateReg(const uint8_t* msg, size_t len);
    void ProcessMembChgGroup(const uint8_t* msg, size_t len);
    void ProcessEdit(const uint8_t* msg, size_t len);
    void ProcessSumary(const uint8_t* msg, size_t len);
    void ProcessMemInfo(const uint8_t* msg, size_t len);
    void ProcessTeamActivity(const uint8_t* msg, size_t len);

    std::map<uint32_t, SWorldTeamRegestry> m_Teams;
};

// The calling world core's module; null off the world threads.
SWorldTeamAgentMgr* SGetWorldTeamAgentMgr();
