// SWorldTeamAgentMgr: the world's team agent (center id 6). It keeps the registries of the teams
// known on this world: each team's id, member count and what its captain set for the team search.
// SWorldTeamRegestry is one such registry; it keeps no members present here, so it finds no
// captain here. World core thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "server/zor_logicmodule.h"

class SMap;
class SPlayer;

class SWorldTeamRegestry {
public:
    static constexpr size_t kDescSize = 64;

    void Init(uint32_t team) { m_Team = team; }
    uint32_t GetTeamId() const { return m_Team; }
    // The first member on this world whose team agent holds the captain role; none here.
    SPlayer* FindCaptain() const { return nullptr; }
    // Asks the center to move the team into a copy of an instance map at an entry position
    // (revive row), with the given map data when useGivenData is set, else the source map's.
    void DoEnterInstance(uint32_t mapId, int32_t level, int32_t mode, uint32_t position,
                         uint32_t useGivenData, int32_t d0, int32_t d1, int32_t d2, int32_t d3,
                         const SMap* sourceMap) const;

    // What the captain sets for the team search, in this order.
    void Edit(uint8_t first, uint32_t second, uint8_t third, const char* desc, uint8_t fourth, uint8_t fifth,
              uint8_t sixth);
    uint8_t GetEditU8(int i) const { return i >= 0 && i < 5 ? m_EditU8[i] : 0; }
    uint32_t GetEditU32() const { return m_EditU32; }
    const char* GetDesc() const { return m_Desc.c_str(); }
    // The text a team search pattern is matched against.
    const char* GetSearchText() const { return m_Desc.c_str(); }
    int32_t GetMemberCount() const { return m_MemberCount; }
    void SetMemberCount(int32_t count) { m_MemberCount = count; }

private:
    uint32_t m_Team = 0;
    uint8_t m_EditU8[5] = {};  // first, third, fourth, fifth, sixth edit values
    uint32_t m_EditU32 = 0;    // second edit value
    std::string m_Desc;
    int32_t m_MemberCount = 0;
};

class SWorldTeamAgentMgr : public IWorldLogicModule {
public:
    // Its routing ids, defined by the module list.
    static const SWorldModuleIds kIds;

    ~SWorldTeamAgentMgr() override;

    // The registry of a team known here; null for one that is not.
    SWorldTeamRegestry* FindTeamRegistry(uint32_t team);
    // The registry of a team, made when it is not known yet (team updates from the center).
    SWorldTeamRegestry& RequireTeamRegistry(uint32_t team);
    void RemoveTeamRegistry(uint32_t team) { m_Teams.erase(team); }

private:
    std::map<uint32_t, SWorldTeamRegestry> m_Teams;
};

// The calling world core's module; null off the world threads.
SWorldTeamAgentMgr* SGetWorldTeamAgentMgr();
