// SCPlayerTeam: the team facet of a center player, held by value in SCPlayer: the player's team
// (not owned: the team manager's), a copy of that team's UUID that outlives a logout and goes
// into the saved "InstanceList" record, the player's team permissions and his waiting random
// instance request. After a login it puts
// the player back into the team the player had before. Center core thread only.
#pragma once

#include <cstdint>

#include "social/zor_randomteamarranger.h"
#include "social/zor_teamproto.h"

class SCPlayer;
class SCTeam;

// Permission bits.
constexpr uint8_t kTeamPermCreate = 0x1;
constexpr uint8_t kTeamPermJoin = 0x2;
// A rejoin is made only within this many seconds of the save.
constexpr uint32_t kTeamRejoinSeconds = 600;
// map_instance_reenterable of the instances a member re-enters with the team.
constexpr int32_t kReenterWithTeam = 2;

class SCPlayerTeam {
public:
    void Init(SCPlayer* owner);
    void Unit();
    void Active() {}

    // Called by the team whenever the player is added (team) or removed (null); a removal for a
    // non-zero reason (a logout) keeps the UUID copy.
    void SetTeam(SCTeam* team, uint32_t reason);
    SCTeam* GetTeam() const { return m_Team; }
    uint32_t GetTeamId() const;
    const char* GetTeamUUID() const;
    // The UUID copy that the saved record carries.
    const char* GetSavedUUID() const { return m_UUID; }
    void SetSavedUUID(const char* uuid);
    bool IsCaptain() const;
    uint8_t GetPermissions() const { return m_Permissions; }

    // The rejoin after a login: the saved team UUID and the save time (Unix seconds).
    void OnLoaded(const char* uuid, uint32_t saveTime);
    void OnDealWithTeam(const char* uuid);
    // A valid map template that is an instance re-entered with the team.
    static bool IsTeamInstance(uint32_t mapTemplateId);

    // A random instance request (eight instance ids, three pool indexes): the team's when the
    // player is in one, else the player's own; 0 when it was taken, else the refusal's code.
    int32_t RandomInst(const int32_t (&values)[SRandomInstReq::kValueNum]);
    // Withdraws the player's waiting request from the arranger and forgets it.
    void CleanRandomInst();
    const SRandomInstReq& GetRandomInst() const { return m_RandomReq; }

private:
    SCPlayer* m_Owner = nullptr;
    SCTeam* m_Team = nullptr;
    char m_UUID[teamproto::kUUIDField] = {};
    uint8_t m_Permissions = kTeamPermCreate | kTeamPermJoin;
    SRandomInstReq m_RandomReq;  // the player's waiting random instance request
};
