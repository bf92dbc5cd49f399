// SCTeam: one team on the center: its members with their roles, groups, marks and flags, the
// invitations and join requests waiting for an answer, its settings, modes and text, its UUID
// and the instance tickets it holds per map template. It tells the worlds of its members
// through the players' paths and all worlds of its registry. It lives in an element of the
// center team manager's pool, which alone creates and destroys teams; the team does not own
// its members' center players. Center core thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <utility>

#include "map/zor_instanceticketset.h"
#include "server/zor_rpcpack.h"
#include "social/zor_randomteamarranger.h"
#include "social/zor_teamnoderoom.h"
#include "social/zor_teamproto.h"

class SCPlayer;

// Center script calls to the worlds are built in a buffer of this size.
constexpr int32_t kTeamCallRoom = 8192;

// Member types, the u32 type of a member record.
enum STeamMemType : uint32_t { kTeamMemNull = 0, kTeamMemNormal = 1, kTeamMemCaptain = 2 };

// Team strings used by the center.
constexpr int kTeamStrRequireFailed = 32;
constexpr int kTeamStrRequireNoName = 33;
constexpr int kTeamStrJoinFailed = 35;
constexpr int kTeamStrJoinNoName = 36;

// Team modes and their member limits; groups.
constexpr uint32_t kTeamModeNormal = 0;
constexpr uint32_t kTeamModeBattle = 1;
constexpr uint32_t kTeamNormalMax = 5;
constexpr uint32_t kTeamBattleMax = 30;
constexpr int32_t kTeamGroups = 4;
constexpr uint32_t kTeamGroupMax = 5;
constexpr size_t kTeamPendingMax = 30;
// The pick mode and line of a new team.
constexpr uint32_t kTeamCreatePickMode = 1;
constexpr int32_t kTeamDefPickLine = 2;

// STeamSetting: each bit guards one kind of request.
enum STeamSetting : uint32_t {
    kTeamSetKick = 0x1,
    kTeamSetInvite = 0x2,
    kTeamSetLeave = 0x4,
    kTeamSetMode = 0x8,
    kTeamSetDismiss = 0x10,
    kTeamSetCaptain = 0x20,
    kTeamSetPick = 0x40,
    kTeamSetGroup = 0x80,
    kTeamSetEdit = 0x100,
    kTeamSetTrans = 0x200,
    kTeamSetAll = 0x3FF,
};

// Events of "TeamMgr:Event".
constexpr uint32_t kTeamEventInviteExpired = 0;
constexpr uint32_t kTeamEventTeamEnded = 1;
constexpr uint32_t kTeamEventTeamFull = 2;
constexpr uint32_t kTeamEventJoinExpired = 3;
constexpr uint32_t kTeamEventAskerOffline = 4;
constexpr uint32_t kTeamEventAskerInTeam = 5;

class SCTeam {
public:
    struct STeamMembData {
        SCPlayer* player = nullptr;
        uint32_t type = kTeamMemNull;
        uint32_t flagMap = 0;
        uint32_t reserved = 0;
        int32_t flagX = -1, flagY = -1, flagZ = -1;
        int32_t mark = 0;
        int32_t group = -1;
    };
    struct STeamInviteInfo {
        uint32_t playerId = 0;
        uint32_t expiry = 0;
        uint32_t proposerId = 0;
    };
    // SRefuseInviteReason and SRefuseJoinReason.
    enum SRefuseReason : int32_t {
        kRefuseAnswer = 0,
        kRefuseExpired = 1,
        kRefuseOffline = 2,
        kRefuseInTeam = 3,
        kRefuseFull = 4,
    };
    using SMemberValue = std::pair<const uint32_t, STeamMembData>;
    // Room in the team for the member nodes of a team of five: a tree node is four link words
    // and the value.
    using SMemberRoom = STeamNodeRoom<kTeamNormalMax, sizeof(SMemberValue) + 4 * sizeof(void*)>;
    using SMembers =
        std::map<uint32_t, STeamMembData, std::less<uint32_t>, STeamNodeAlloc<SMemberValue, SMemberRoom>>;
    using SPending = std::list<STeamInviteInfo>;

    void Init(uint32_t id);
    void Unit();

    // ---- membership
    int32_t Create(SCPlayer* player, uint32_t passive);
    int32_t Add(SCPlayer* player);
    void SetAddMember(SCPlayer* player, uint32_t type);
    void SetRemoveMember(SMembers::iterator entry, uint32_t reason);
    int32_t DoDelMember(uint32_t id, uint32_t& ended, uint32_t reason);
    int32_t Leave(uint32_t id, uint32_t reason);
    int32_t ReqLeave(SCPlayer* player, uint32_t reason);
    int32_t Kick(uint32_t id);
    int32_t ReqKick(SCPlayer* player, uint32_t id);
    int32_t ReqDissmiss(SCPlayer* player);
    // The end of the team; only through SCenterTeamMgr::Destroy.
    void Destroy();
    int32_t SwitchCaptain(uint32_t id);
    int32_t ReqSwitchCaptain(SCPlayer* player, uint32_t id);

    // ---- invitations and join requests
    int32_t ReqInvite(SCPlayer* player, uint32_t targetId);
    int32_t DoReqInvite(SCPlayer* target, SCPlayer* proposer);
    int32_t ReplyInvite(uint32_t targetId, uint32_t answer);
    int32_t ReqJoin(SCPlayer* player);
    int32_t ReqReplyJoin(SCPlayer* player, uint32_t askerId, uint32_t answer);
    void RefuseInvite(int32_t reason, SPending::iterator entry, SCPlayer* invited);
    void RefuseJoin(int32_t reason, SPending::iterator entry, SCPlayer* asker);
    SPending::iterator FindInvite(uint32_t id);
    SPending::iterator FindRequirer(uint32_t id);
    bool IsInInviting(uint32_t id) { return FindInvite(id) != m_Invites.end(); }
    bool IsInRequiring(uint32_t id) { return FindRequirer(id) != m_Requires.end(); }

    // ---- settings, modes, groups, marks, flags and summaries
    int32_t ReqSwitchTeamMode(SCPlayer* player, uint32_t mode);
    int32_t ReqSwitchPickMode(SCPlayer* player, uint32_t mode);
    int32_t ReqSwitchPickLine(SCPlayer* player, int32_t line);
    int32_t ReqModify(SCPlayer* player, int32_t type, uint32_t id, uint32_t level, const char* text,
                      uint32_t s4, uint32_t s5, uint32_t s6);
    int32_t ReqCG(SCPlayer* player, uint32_t memberId, int32_t group);
    void ReqMark(SCPlayer* player, uint32_t target, int32_t mark);
    void ReqFlag(SCPlayer* player, uint32_t map, int32_t x, int32_t y, int32_t z);
    int32_t ReqSummary(SCPlayer* player);
    int32_t ReqSearchMemInfo(SCPlayer* player);
    int32_t SwitchTeamMode(uint32_t mode);
    int32_t SwitchPickMode(uint32_t mode);
    int32_t SwitchPickLine(int32_t line);
    int32_t DoModify(int32_t type, uint32_t id, uint32_t level, const char* text, uint32_t s4, uint32_t s5,
                     uint32_t s6);
    int32_t ChgGroup(uint32_t memberId, int32_t group);
    void SetTeamSetting(uint32_t bits, uint32_t on) {
        m_Settings = on != 0 ? m_Settings | bits : m_Settings & ~bits;
    }

    // ---- the per-second pass and attribute updates
    void Active();
    // Start loading into the cache what the pass reads: the team's own fields and member nodes
    // (PrefetchTeam), and the members' shared blocks and the position of the member whose
    // runtime information goes out next (PrefetchMembers).
    void PrefetchTeam() const;
    void PrefetchMembers() const;
    // The level sum of the members; a change sets the attributes-changed flag.
    void RefreshLvs();
    void SendAttrUpdate();

    // ---- queries
    uint32_t GetId() const { return m_Id; }
    const char* GetUUID() const { return m_UUID; }
    // Replaces the UUID (kept NUL-terminated within its 50 bytes).
    void SetUUID(const char* uuid);
    bool IsFull() const { return m_Members.size() >= MemberLimit(); }
    uint32_t MemberLimit() const { return m_TeamMode == kTeamModeNormal ? kTeamNormalMax : kTeamBattleMax; }
    bool IsPlayerIn(uint32_t id) const { return m_Members.count(id) != 0; }
    bool IsCaptain(const SCPlayer* player) const;
    bool IsPassive() const { return m_Passive != 0; }
    void ClearPassive() { m_Passive = 0; }
    bool HasPending() const { return !m_Invites.empty() || !m_Requires.empty(); }
    SCPlayer* GetCaptain() const { return m_Captain != nullptr ? m_Captain->player : nullptr; }
    int32_t GetTeamMemNum() const { return int32_t(m_Members.size()); }
    int32_t CalcMaxLv() const;
    int32_t GetBusyTeamMembNum() const;
    uint32_t GetTeamMode() const { return m_TeamMode; }
    uint32_t GetPickMode() const { return m_PickMode; }
    int32_t GetPickLine() const { return m_PickLine; }
    uint32_t GetLevelSum() const { return m_LevelSum; }
    uint32_t GetSettings() const { return m_Settings; }
    const char* GetText() const { return m_Text; }
    int32_t GetActivityType() const { return m_ActivityType; }
    const STeamMembData* FindMember(uint32_t id) const;
    const SPending& GetInvites() const { return m_Invites; }
    const SPending& GetRequires() const { return m_Requires; }
    // The members of a group, 0 to 3; 0 for another group.
    size_t GroupSize(int32_t group) const {
        return group >= 0 && group < kTeamGroups ? m_Groups[group].size() : 0;
    }

    // Calls fn with each member's center player in ascending player id order; the next member is
    // taken first, so fn may remove the member it is given.
    template <class Fn>
    void ForEach(Fn fn) {
        for (auto it = m_Members.begin(); it != m_Members.end();) {
            SCPlayer* player = it->second.player;
            ++it;
            fn(*player);
        }
    }

    // ---- instances, random instances, transfers and task offers
    SInstanceTicketSet& GetInstTickets() { return m_Tickets; }
    // Finds or creates the team's copy of a map and moves the members there; data: up to four
    // values for the new copy's script integers.
    void EnterInstance(uint32_t map, int32_t level, int32_t mode, uint32_t position, uint32_t create,
                       const int32_t* data, int32_t count, uint32_t sourceMap, uint32_t sourceInstance);
    // The copy the team should enter for the map, 0 for none.
    uint32_t FindEnterableInstance(uint32_t map);
    // A new copy for the team; its id, 0 on failure.
    uint32_t CreateInstance(uint32_t map, int32_t level, int32_t mode, const int32_t* data, int32_t count);
    void DoEnterMap(uint32_t map, uint32_t instance, uint32_t position, uint32_t sourceMap,
                    uint32_t sourceInstance);
    // Forgets the template's ticket when it names that copy.
    void OnInstDestroy(uint32_t tmpl, uint32_t id) {
        if (m_Tickets.GetInstanceID(tmpl) == id) m_Tickets.SetInstanceID(tmpl, 0);
    }
    void ResetInstance(uint32_t map) { m_Tickets.SetInstanceID(map, 0); }
    int32_t ReqResetInstance(SCPlayer* player, uint32_t map);
    int32_t RandomInst(SCPlayer* player, const int32_t (&values)[SRandomInstReq::kValueNum]);
    void RefreshRandomInst();
    void CleanRandomInst();
    const SRandomInstReq& GetRandomInst() const { return m_RandomReq; }
    int32_t ReqTeamTrans(SCPlayer* player, uint32_t map, int32_t x, int32_t y, int32_t z, uint32_t instance);
    void ReqTaskRcv(SCPlayer* player, uint32_t task, uint32_t param1, uint32_t param2);
    void OnTeamReqRecv(uint32_t taskId);

    // ---- senders
    void SendCreateReg();
    void SendDistroyReg();
    void SendCreate(SCPlayer* player);
    void SendInvite(SCPlayer* invited, SCPlayer* proposer);
    void SendReqJoin(SCPlayer* captain, SCPlayer* asker, SCPlayer* passer);
    void SendEvent(SCPlayer* player, uint32_t type, uint32_t value);
    void SendLeave(SCPlayer* player, uint32_t reason);
    void SendKick(SCPlayer* player);
    void BroadcastAddMemb(const STeamMembData& entry);
    void SendJoin(const STeamMembData& entry);
    void BroadcastLeave(uint32_t id);
    void BroadcastKick(uint32_t id);
    void BroadcastSwitchCaptain(uint32_t id);
    void BroadcastDistroy();
    void BroadcastSwitchMode(uint32_t mode);
    void BroadcastSwitchPickMode(uint32_t mode);
    void BroadcastSwitchPickLine(int32_t line);
    void SendModiedAttr();

private:
    // A script call packed once with the common values, each member's id appended as its last
    // argument, sent through each member's path; skip names one member to leave out (or none).
    template <class... Values>
    void BroadcastCall(const char* name, const SCPlayer* skip, Values... values) {
        uint8_t buf[kTeamCallRoom];
        if (const uint32_t common = SPackRPCCall(SC2WRPCPackHeader, buf, kTeamCallRoom, name, values...))
            BroadcastRPC(buf, common, skip);
    }
    // Sends the call packed in buf (common bytes) to each member but skip, the member's id last.
    void BroadcastRPC(uint8_t* buf, uint32_t common, const SCPlayer* skip);
    // A binary message to each member but skip with the member's id in bytes 2 to 5.
    void BroadcastPack(uint8_t* msg, uint32_t len, const SCPlayer* skip);
    void FillMemberRecord(const STeamMembData& entry, teamproto::SMemberRecord& out) const;
    void FillRuntime(const STeamMembData& entry, uint8_t* msg) const;
    // The runtime information of the member at the sync cursor, once to each world 1..64 that
    // hosts another member, that member's own world left out; the cursor moves on.
    void SyncRuntimeInfo();
    // The captain or online proposer of an entry, each once.
    void ToCaptainAndProposer(const STeamInviteInfo& entry, const char* text, int32_t code);
    // Puts on (add) or takes off the couple status for the first member, in ascending ids, whose
    // friend facet holds an engaged or married record of member's name, and for member: one pair.
    void RunIntimacyStatus(SCPlayer* member, bool add);

    // What the per-second pass reads comes first, from m_Id to m_SyncCursor (PrefetchTeam).
    uint32_t m_Id = 0;
    uint32_t m_TeamMode = kTeamModeNormal;
    uint32_t m_LevelSum = 0;
    uint32_t m_AttrChged = 0;
    uint32_t m_PickMode = 0;
    int32_t m_PickLine = kTeamDefPickLine;
    uint32_t m_Passive = 0;
    SMemberRoom m_MemberRoom;
    SMembers m_Members{SMembers::allocator_type(&m_MemberRoom)};
    SPending m_Invites;
    SPending m_Requires;
    SMembers::iterator m_SyncCursor;  // the member whose runtime information goes out next
    STeamMembData* m_Captain = nullptr;
    uint32_t m_Settings = kTeamSetAll;
    char m_Text[teamproto::kTextField] = {};
    int32_t m_ActivityType = -1;
    uint32_t m_ActivityId = 0;
    uint32_t m_ActivityLevel = 0;
    uint32_t m_Setting4 = 0, m_Setting5 = 0, m_Setting6 = 0;
    std::map<uint32_t, STeamMembData*> m_Groups[kTeamGroups];
    SInstanceTicketSet m_Tickets;
    SRandomInstReq m_RandomReq;  // the team's waiting random instance request
    char m_UUID[teamproto::kUUIDField] = {};
};
