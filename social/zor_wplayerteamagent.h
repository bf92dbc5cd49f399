// SWPlayerTeamAgent: the team facet of a world player, held by value in SPlayer. It turns the
// player's team requests into calls to the center team manager after the checks it can make
// here, applies the center's answers to the player (team id, role, member count, statuses, the
// registration in its team's registry, the team map rule) and tells the client; once a second
// it sends the player's runtime information to the members on this world. It holds a pointer
// to its team's registry while registered (owned by the world team module). The team id itself
// is the player's body attribute. Called on the player's world core thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "player/zor_playerfacet.h"
#include "runtime/zor_bytecodecfwd.h"

class SMap;
class SNpc;
class SPlayer;
class SWorldTeamRegestry;

class SWPlayerTeamAgent : public SPlayerFacet {
public:
    // The gap the operation limit asks between two accepted operations, and the searches'.
    static constexpr uint32_t kOpIntervalMs = 1000;
    static constexpr uint32_t kQueryIntervalMs = 999;

    void Init(int32_t slotIndex);
    void Unit();
    bool IsCaptain() const { return m_Role == 2; }
    int32_t GetMembNum() const;
    bool ChkOpTime();
    uint32_t GetOpDeltaTime() const;
    void RegInWorld();
    void UnRegInWorld();
    // The facet's once-a-second step of the player pass.
    void Active();
    // The player goes offline: in a team, the leave status goes on.
    void Offline();
    void OnLeaveMap() { m_MayStay = 0; }
    uint32_t GetRole() const { return m_Role; }
    SWorldTeamRegestry* GetRegistry() const { return m_Registry; }
    // 1 when the player may stay on a team map after leaving the team.
    uint32_t MayStayOnTeamMap() const { return m_MayStay; }
    // The members of the player's team on the player's map, the player among them; 0 without a team.
    int32_t GetMapTeamMembCnt() const;
    // The player's 37-byte runtime block.
    void FillRuntime(SByteWriter& out) const;

    // ---- the player's requests
    void ReqCreate(uint32_t passive);
    void ReqCreateCustomized(int32_t type, int32_t id, int32_t level, const char* text, int32_t s4,
                             int32_t s5, int32_t s6, uint32_t passive);
    void ReqJoinByPlayerName(const char* name);
    void ReqJoin(uint32_t teamId);
    void ReplyInvite(uint32_t teamId, uint32_t answer);
    void ReplyJoin(uint32_t askerId, uint32_t answer);
    void ReqSearchMemInfo(uint32_t teamId);
    void ReqSummary(uint32_t teamId);
    void ReqSwitchPMod(uint32_t mode);
    void ReqSwitchMod(uint32_t mode);
    void ReqSwitchCap(uint32_t captainId);
    void ReqLeave(uint32_t logout);
    void ReqKick(uint32_t targetId);
    void ReqDissmiss();
    void ReqInviteName(const char* name);
    void ReqInviteId(uint32_t targetId);
    void ReqSearchActivityLs(uint32_t activity);
    void ReqModify(int32_t type, int32_t id, int32_t level, const char* text, int32_t s4, int32_t s5,
                   int32_t s6);
    void ReqChgGroup(uint32_t memberId, int32_t group);
    void ReqMark(uint32_t target, int32_t mark);
    void ReqFlag(uint32_t map, int32_t x, int32_t y, int32_t z);
    void ReqSearchLocalPlayers(const char* name, int32_t prof, int32_t minLv, int32_t maxLv,
                               const char* league, int32_t a, int32_t b, int32_t c);
    void ReqSearchLocalLs(const char* pattern, int32_t page);
    void ReqEditInfo();
    // Asks the center to reset the team's copy of an instance map.
    void ReqRstInst(uint32_t mapId);
    void ReqSwitchPLine(int32_t) {}

    // ---- the center's calls applied to the player
    void Create(uint32_t teamId);
    void ProcessJoin(const uint8_t* msg, size_t len);
    void ProcessAddMemb(const uint8_t* msg, size_t len);
    void Leave(uint32_t leaverId);
    void Kick(uint32_t kickedId);
    void Leaved(uint32_t logout);
    void Kicked();
    void Destroy();
    // A task offer shared by a team mate, taken up while the player is in a team.
    void RcvTask(uint32_t task, uint32_t param1, uint32_t param2);
    void SwitchCaptain(uint32_t captainId);
    void SwitchMode(uint32_t mode);
    void SwitchPickMode(uint32_t mode);
    void SwitchPickLine(int32_t line);
    void Invited(const char* captainName, uint32_t teamId, const char* inviterName);
    void NotiReqJoin(const char* askerName, uint32_t askerId, const char* passerName);
    void Event(uint32_t type, uint32_t value);
    void ProcessChgGroup(const uint8_t* msg);
    void ProcessSummary(const uint8_t* msg, size_t len);
    void ProcessMemInfo(const uint8_t* msg, size_t len);
    void SendEditInfo();
    void SendOPResult(int32_t code);

    // ---- team loot, money and kill experience (zor_wplayerteamplay.cpp)
    // A picked-up item shared by the team's pick mode; true when it left the ground.
    bool ShareItem(int32_t itemIndex, int32_t pickupParameter);
    // Picked-up money split among the members on the picker's map (the picker alone without a
    // registry); false when the picker could not hold it.
    bool SharePickupMoney(int32_t amount, int32_t bindFlag);
    void ReqGamble(uint32_t itemId, uint32_t choice);
    void ReqAssign(uint32_t itemId, uint32_t targetId);
    void ShareKillExp(int32_t baseExp, SNpc* killed, int32_t killedLevel);
    void ShareInstKill(SNpc* killed);

    // ---- team instance entry, transfers and the recreate vote
    int32_t TrapTo(uint32_t mapId, int32_t point, int32_t value4, int32_t level, uint32_t statusId);
    int32_t TransAll(uint32_t mapId, int32_t point, int32_t value4, int32_t level);
    void ReqChooseInstance(uint32_t group);
    void ReqSelInstance(int32_t index);
    void ReqSelInstanceMode(uint32_t mode);
    void ReqSelInstanceLv(int32_t level);
    void ReqSelInstanceClose();
    void OnSelInstanceClose();
    void OnMemberLeave() { OnSelInstanceClose(); }
    void ReqEnterInstance();
    void ReqInstanceCanEnter();
    void ReqReCreateInst();
    void SendInsResult(int32_t v0, int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5, int32_t v6,
                       int32_t v7, int32_t v8, int32_t v9);
    void ReqRandomTeam(int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5, int32_t v6, int32_t v7,
                       int32_t v8, int32_t p1, int32_t p2, int32_t p3);
    void ReqTransToCaptain(int32_t value);
    void ReqTeamTrans();
    // Offers a task (with the offer's two values) to the members of the player's team.
    void ReqTaskRcv(uint32_t task, uint32_t param1, uint32_t param2);
    // The member's vote on recreating the team's instance: 0 none, 1 yes, 2 no.
    void SetReInstVote(uint32_t vote) { m_VoteAnswer = vote; }
    uint32_t GetReInstVote() const { return m_VoteAnswer; }
    // A recreate vote asks this member: no answer yet, and an instance-recreation invitation
    // (10 s) whose id the agent keeps.
    void StartVoteRecreateInst();
    // The vote ended: the pending invitation, if any, is removed and its id cleared.
    void EndVote();
    uint32_t GetVoteInviteId() const { return m_VoteInviteId; }

    // ---- team-wide effects and member queries
    void AddStatusByTplId(uint32_t statusId, int32_t range, uint32_t p1, uint32_t p2, int32_t p3,
                          uint32_t p4);
    void RmvStatusByTplId(uint32_t statusId, int32_t range);
    void RmvStatusByCate(int32_t category, int32_t range);
    void AvgBlood(int32_t range, uint32_t effect, int32_t p1, int32_t p2);
    void ReqRevive(uint32_t memberId);
    void ReqView(uint32_t memberId);
    void BeginIterMemb();
    SPlayer* NextIterMemb(int32_t range);
    int32_t GetNearMembCount(int32_t range) const;
    int32_t GetAvgLv() const;
    int32_t GetMinLocalMembLv() const;

private:
    // The player when it is valid.
    SPlayer* Owner() const;
    // Sends the code to the client; null.
    SPlayer* Refuse(int32_t code);
    // The player when it may ask for a team (operation limit, team switch, outside a team);
    // otherwise the refusal's code goes to the client.
    SPlayer* Creator();
    // The player when it is a team's captain (and, when limited, within the operation limit);
    // otherwise the refusal's code goes to the client.
    SPlayer* Captain(bool limited);
    // The player when it is the captain of a team registered here; null and no code otherwise.
    SPlayer* RegisteredCaptain() const;
    // The player when the query limit lets a center query through (the time is then taken).
    SPlayer* Querier();
    // The player's map when the search limit lets a search through (the time is then taken);
    // a refusal's code goes to the client.
    SMap* SearchMap();
    // An invitation outside a team makes one first; in a team it waits for the operation limit.
    bool MayInvite();
    uint32_t TeamId() const;
    void DoLeave(uint32_t logout);
    void DoLeaveMap();
    void OnJoined();
    // The member of a 26-byte member record becomes a recent contact when present on this world.
    void AddContactOf(const uint8_t* record);
    template <class... Values>
    void CallCenter(const char* name, Values... values);

    int32_t m_MembNum = 0;
    uint32_t m_Role = 0;
    SWorldTeamRegestry* m_Registry = nullptr;
    uint32_t m_LastOpTime = 0;
    uint32_t m_LastSearchTime = 0;
    uint32_t m_LastQueryTime = 0;
    uint32_t m_FlagMap = 0;
    int32_t m_FlagX = -1, m_FlagY = -1, m_FlagZ = -1;
    uint32_t m_VoteAnswer = 0;
    uint32_t m_VoteInviteId = 0;
    uint32_t m_MayStay = 0;
};
