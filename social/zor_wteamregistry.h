// SWorldTeamRegestry: what a world keeps of one team the center announced: the team's members
// present on this world (player id to player slot), the team's settings as the center last
// reported them, and the captain's team text and activity with the search text built from them.
// Owned by the world team module, which keeps each registry at one address while it exists;
// members are referred to by id and slot only. World core thread only.
#pragma once

#include <cstdint>
#include <map>

#include "social/zor_teamproto.h"

class SMap;
class SPlayer;

constexpr size_t ZOR_MAX_TEAM_DESC_LEN = teamproto::kTextField;
constexpr size_t kTeamSearchTextLen = 1024;

class SWorldTeamRegestry {
public:
    static constexpr size_t kDescSize = ZOR_MAX_TEAM_DESC_LEN;
    using SMembers = std::map<uint32_t, int32_t>;

    void Init(uint32_t teamId);
    void Update(uint32_t memberCount, uint32_t levelSum, uint32_t teamMode, uint32_t pickMode,
                uint32_t pickLine);
    void Edit(int32_t type, int32_t id, int32_t level, const char* text, int32_t s4, int32_t s5, int32_t s6);
    void Reg(int32_t slotIndex);
    void Unreg(int32_t slotIndex);
    SPlayer* FindLocalMemb(uint32_t playerId) const;
    SPlayer* FindCaptain() const;
    void BeginIter() { m_WalkCursor = m_Members.begin(); }
    SPlayer* NextIter();
    // Calls fn(slotIndex, context) for each member; the next member is taken first.
    void Foreach(void (*fn)(int32_t, void*), void* context);
    void BroadcastPack(const uint8_t* packet, uint32_t len);
    void BroadcastSysMsg(const char* text, uint32_t code, uint32_t type);
    void BroadcastSysMsgId(uint32_t stringId, uint32_t code, uint32_t type);
    void BroadcastRuntimeInfo(int32_t slotIndex);
    int32_t GetMinLvInWorld() const;
    int32_t CalcMembNumInMap(int32_t mapIndex) const;
    void ProcesSearch();
    void Active();
    // Asks the center to move the team into a copy of an instance map at an entry position
    // (revive row), with the given map data when useGivenData is set, else the source map's.
    void DoEnterInstance(uint32_t mapId, int32_t level, int32_t mode, uint32_t position, uint32_t useGivenData,
                         int32_t d0, int32_t d1, int32_t d2, int32_t d3, const SMap* sourceMap) const;

    uint32_t GetTeamId() const { return m_TeamId; }
    int32_t GetMemberCount() const { return int32_t(m_MemberCount); }
    uint32_t GetTeamMode() const { return m_TeamMode; }
    uint32_t GetPickMode() const { return m_PickMode; }
    uint32_t GetPickLine() const { return m_PickLine; }
    uint32_t GetLevelSum() const { return m_LevelSum; }
    const char* GetDesc() const { return m_Text; }
    const char* GetSearchText() const { return m_SearchText; }
    int32_t GetActivityType() const { return m_ActivityType; }
    int32_t GetActivityId() const { return m_ActivityId; }
    int32_t GetActivityLevel() const { return m_ActivityLevel; }
    // Settings 4 to 6 by index 0 to 2; 0 for another index.
    int32_t GetSetting(int i) const { return i >= 0 && i < 3 ? m_Settings[i] : 0; }
    uint32_t GetEditFlag() const { return m_EditFlag; }
    const SMembers& GetMembers() const { return m_Members; }

private:
    SMembers m_Members;
    SMembers::iterator m_WalkCursor = m_Members.end();
    uint32_t m_TeamId = 0;
    uint32_t m_MemberCount = 0;
    uint32_t m_PickMode = 0;
    uint32_t m_PickLine = 2;
    uint32_t m_TeamMode = 0;
    uint32_t m_LevelSum = 0;
    uint32_t m_EditFlag = 0;
    char m_Text[ZOR_MAX_TEAM_DESC_LEN] = {};
    char m_SearchText[kTeamSearchTextLen] = {};
    int32_t m_ActivityType = -1;
    int32_t m_ActivityId = 0;
    int32_t m_ActivityLevel = 0;
    int32_t m_Settings[3] = {};
};
