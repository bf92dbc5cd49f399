// SWorldTeamRegestry: what a world keeps of one team the center announced: the team's members
// present on this world (player id to player slot), the team's settings as the center last
// reported them, the captain's team text and activity with the search text built from them, the
// loot waiting for a roll or the captain's choice (whose items it owns until decided) and the
// recreate-instance vote. Owned by the world team module, which keeps each registry at one address while it
// exists; members are referred to by id and slot only. World core thread only.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <vector>

#include "social/zor_teamproto.h"

class SMap;
class SNpc;
class SItem;
class SPlayer;
struct SWorldPos;

// Pick modes.
constexpr uint32_t player_team_pick_free = 0;
constexpr uint32_t player_team_pick_roll = 1;
constexpr uint32_t player_team_pick_circle = 2;
constexpr uint32_t player_team_pick_assign = 3;
// Roll choices.
constexpr uint32_t team_roll_need = 0;
constexpr uint32_t team_roll_greedy = 1;
constexpr uint32_t team_roll_reject = 2;
// Vote types.
constexpr uint32_t kTeamVoteNone = 0;
constexpr uint32_t kTeamVoteReCreateInst = 1;

// One member's roll: 1 to 100, 0 passed.
struct SGambleRec {
    uint32_t playerId = 0;
    int32_t roll = 0;
};

// An open roll for a picked-up item.
struct SWTeamGambleData {
    int32_t item = -1;
    int32_t pickupParam = -1;
    uint32_t picker = 0;
    std::list<SGambleRec> rolls;
    uint32_t map = 0;  // the picker's map index when the roll opened
    uint32_t startTime = 0;
};

// An item waiting for the captain to assign it.
struct SWTeamAssignData {
    int32_t item = -1;
    int32_t pickupParam = -1;
    uint32_t picker = 0;
    uint32_t startTime = 0;
    uint32_t map = 0;  // the picker's map index
};

constexpr size_t ZOR_MAX_TEAM_DESC_LEN = teamproto::kTextField;
constexpr size_t kTeamSearchTextLen = 1024;

class SWorldTeamRegestry {
public:
    static constexpr size_t kDescSize = ZOR_MAX_TEAM_DESC_LEN;
    using SMembers = std::map<uint32_t, int32_t>;

    SWorldTeamRegestry() = default;
    SWorldTeamRegestry(const SWorldTeamRegestry&) = delete;
    SWorldTeamRegestry& operator=(const SWorldTeamRegestry&) = delete;
    // Destroys the items of the open rolls and assignments.
    ~SWorldTeamRegestry();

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
    void DoEnterInstance(uint32_t mapId, int32_t level, int32_t mode, uint32_t position,
                         uint32_t useGivenData, int32_t d0, int32_t d1, int32_t d2, int32_t d3,
                         const SMap* sourceMap) const;

    // ---- loot, money and kill experience
    bool ShareItem(int32_t itemIndex, int32_t pickupParam, int32_t pickerSlot);
    void SharePickupMoney(int32_t amount, int32_t pickerSlot, int32_t bindFlag);
    void ShareKillExp(int32_t baseExp, SNpc* killed, int32_t killedLevel);
    // The next member in turn (the first after the end); null without members.
    SPlayer* NextPicker();
    bool GambleItem(int32_t pickerSlot, int32_t item, int32_t pickupParam);
    void RplyGamble(int32_t playerSlot, uint32_t itemId, uint32_t choice);
    bool AssignItem(int32_t pickerSlot, int32_t item, int32_t pickupParam);
    void RplyAssign(int32_t playerSlot, uint32_t itemId, uint32_t targetId);
    size_t GetGambleNum() const { return m_Gambles.size(); }
    size_t GetAssignNum() const { return m_Assigns.size(); }

    // ---- team trap, instance entry and the recreate vote
    bool TrapTo(uint32_t mapId, int32_t point, SPlayer* trigger, int32_t value4, int32_t level,
                uint32_t statusId);
    void ReqChooseInstance(SPlayer* player, uint32_t group);
    bool IsAllInstanceReady() const;
    void ReqEnterInstance();
    void ReqSelInstanceMode(uint32_t mode);
    void ReqSelInstanceLv(int32_t level);
    void ReqInstanceCanEnter(int32_t slotIndex);
    void BroadcastInstanceChoiceRes(int32_t result, uint32_t playerId);
    void ReqReCreateInst();
    void StartVote(uint32_t type, uint32_t duration);
    void ProcessVote();
    uint32_t GetVoteType() const { return m_VoteType; }

    // ---- team-wide effects at a position
    void AddStatusByTplId(const SWorldPos& pos, int32_t range, uint32_t statusId, uint32_t p1, uint32_t p2,
                          int32_t p3, uint32_t p4);
    void RmvStatusByTplId(const SWorldPos& pos, int32_t range, uint32_t statusId);
    void RmvStatusByCate(const SWorldPos& pos, int32_t range, int32_t category);
    void AvgBlood(const SWorldPos& pos, int32_t range, uint32_t effect, int32_t p1, int32_t p2);
    // The members present whose body is near the position (same copy; within range unless it
    // is -1).
    static bool IsNear(const SPlayer& member, const SWorldPos& pos, int32_t range);

    // The valid player of a member slot, else null.
    static SPlayer* LiveMember(int32_t slot);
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
    // Calls fn with each valid member present, in ascending player id; the next member is
    // taken first.
    template <class Fn>
    void EachMember(Fn fn) const {
        for (auto it = m_Members.begin(); it != m_Members.end();) {
            SPlayer* player = LiveMember((it++)->second);
            if (player != nullptr) fn(*player);
        }
    }
    void BroadcastTeamMsg(uint32_t index, const char* text);
    void DoGambleJurge(SWTeamGambleData& roll);
    void ChkAutoRoll(SWTeamGambleData& roll, SItem* item);
    // The winning roll's player id, 0 when everybody passed.
    uint32_t FindRollMaxMemb(const SWTeamGambleData& roll);
    bool BroadcastGambleExceptOtherMap(SWTeamGambleData& roll, const SMap* pickerMap);
    bool TryAssignJurge(const SWTeamAssignData& record, uint32_t playerId);
    void DoAssignJurge(const SWTeamAssignData& record, uint32_t itemId);
    void ProcessLoot();
    void EndVoteSuc();
    void EndVoteFailed(SPlayer* refuser);
    void EndVoteCommon();
    // A member present on the captain's map fails the entry conditions of the parent map.
    bool VoteEntryFails(SPlayer* captain, uint32_t parent, int32_t level) const;

    SMembers m_Members;
    SMembers::iterator m_WalkCursor = m_Members.end();
    SMembers::iterator m_PickCursor = m_Members.end();
    std::map<uint32_t, SWTeamGambleData> m_Gambles;
    std::map<uint32_t, SWTeamAssignData> m_Assigns;
    std::vector<uint32_t> m_RollWinners;
    uint32_t m_VoteType = kTeamVoteNone;
    uint64_t m_VoteDeadline = 0;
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
