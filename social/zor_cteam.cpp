/*
 * Runs one team on the center: its members and captain, its open invitations and join requests,
 * and what the worlds are told about them. Req methods check rights and settings, then call the
 * methods that act. SetAddMember and SetRemoveMember between them keep the member map, groups,
 * captain pointer, sync cursor and each player's own team facet in step. Changes go out at once as
 * broadcasts or calls to a player's world. Active, run regularly, sends the totals, clears stale
 * invitations and requests and passes on one member's live state.
 */
#include "social/zor_cteam.h"

#include <cstdio>
#include <cstring>

#include "login/zor_centerplayermgr.h"
#include "login/zor_cplayer.h"
#include "map/zor_maptemplate.h"
#include "player/zor_playercfg.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_uuid.h"
#include "script/zor_scriptvalpacker.h"
#include "server/zor_centercomm.h"
#include "server/zor_rpcpack.h"
#include "server/zor_scriptrpc.h"
#include "server/zor_servercore.h"
#include "server/zor_stringres.h"
#include "social/zor_centerteammgr.h"
#include "social/zor_cplayerfriends.h"
#include "social/zor_friendproto.h"

using namespace teamproto;

namespace {

// World ids 1 to 64 fill the 64-bit mask in SyncRuntimeInfo; a larger limit would need a wider
// mask.
constexpr uint32_t kMaxWorlds = 64;
constexpr size_t kRefuseTextMax = 255;
// The status an engaged or married pair of members wears while both are in the team.
constexpr int kTeamCoupleStatus = 4316;

// Id 0 stands for nobody and gives null without a search.
SCPlayer* Online(uint32_t id) {
    SCenterPlayerMgr* mgr = SGetCenterPlayerMgr();
    return mgr != nullptr && id != 0 ? mgr->FindPlayer(id) : nullptr;
}

int32_t Shr(const SCPlayer& player, SPlayerShrWorldWIData slot) {
    // The const is dropped because GetShrData is called on a non-const player; the value is only
    // read.
    return const_cast<SCPlayer&>(player).GetShrData()->GetWorldShrIData(slot);
}

bool DataReady(const SCPlayer& player) {
    return (player.GetDataReady() & kCPlayerReadyWorld) != 0;
}

template <class... Values>
void CallAllWorlds(const char* name, Values... values) {
    uint8_t buf[kTeamCallRoom];
    if (const uint32_t len = SPackRPCCall(SC2WRPCPackHeader, buf, kTeamCallRoom, name, values...))
        SSendMsgToWorld(kAllWorlds, buf, len);
}

// A team string as a format of one text, filled with name.
void FormatTeamString(char* out, size_t room, int index, const char* name) {
    const SStringRes* res = SGetStringRes();
    const char* format = res != nullptr ? res->TeamResString(index) : "";
    // The whole format is copied first and stays as the result when it has no %s. Otherwise the
    // text is joined from the part before the mark, the name and the part after it: "%s declined"
    // with Ann gives "Ann declined". The resource text itself is not used as a printf format, so
    // other percent signs in it come out as they stand.
    std::snprintf(out, room, "%s", format);
    if (const char* at = std::strstr(format, "%s"))
        std::snprintf(out, room, "%.*s%s%s", int(at - format), format, name, at + 2);
}

}  // namespace

// buf holds the packed call up to common and must have kTeamCallRoom bytes in all. Each member's
// id is packed behind the common part, over the id of the member before, so the shared arguments
// are packed once and the id is the call's last argument. A member whose id cannot be packed is
// passed over.
void SCTeam::BroadcastRPC(uint8_t* buf, uint32_t common, const SCPlayer* skip) {
    const auto BroadCastRPCCallBack = [&](SCPlayer& member) {
        if (&member == skip) return;
        SScriptValPacker id(buf + common, kTeamCallRoom - int32_t(common));
        if (id.PushVal(member.GetID()))
            member.SendMsgToPlayerWorld(buf, common + uint32_t(id.GetPackedSize()));
    };
    ForEach(BroadCastRPCCallBack);
}

void SCTeam::BroadcastPack(uint8_t* msg, uint32_t len, const SCPlayer* skip) {
    const auto BroadCastPackCallBack = [&](SCPlayer& member) {
        if (&member == skip) return;
        // The module and message codes take bytes 0 and 1 and the player id starts at 2. Patching
        // it there lets one buffer serve each receiver, so whoever builds the message must leave
        // those four bytes for it.
        SByteWriter(msg, len).PutAt<uint32_t>(2, member.GetID());
        member.SendMsgToPlayerWorld(msg, len);
    };
    ForEach(BroadCastPackCallBack);
}

// ---- life cycle

void SCTeam::Init(uint32_t id) {
    m_Id = id;
    m_Captain = nullptr;
    // A cursor at the end makes the next SyncRuntimeInfo start with the first member.
    m_SyncCursor = m_Members.end();
    m_TeamMode = kTeamModeNormal;
    m_Settings = kTeamSetAll;
    m_LevelSum = 0;
    // Makes the first Active pass send the totals.
    m_AttrChged = 1;
    m_Passive = 0;
    std::memset(m_Text, 0, sizeof m_Text);
    m_ActivityType = -1;
    m_ActivityId = m_ActivityLevel = 0;
    m_Setting4 = m_Setting5 = m_Setting6 = 0;
    m_PickMode = 0;
    m_PickLine = kTeamDefPickLine;
    SUUID uuid;
    SUUID::Generate(uuid);
    uuid.ToString(m_UUID, sizeof m_UUID);
    m_UUID[sizeof m_UUID - 1] = 0;
    m_Tickets.Clear();
    m_RandomReq.Clear();
}

void SCTeam::Unit() {
    CleanRandomInst();
    m_Tickets.Clear();
    m_Id = 0;
    m_SyncCursor = m_Members.end();
}

// Replaces the UUID that Init generated, as SCPlayerTeam does when it sets up a team under an
// earlier UUID. Null gives an empty string, and a longer text is cut to the field.
void SCTeam::SetUUID(const char* uuid) {
    std::snprintf(m_UUID, sizeof m_UUID, "%s", uuid != nullptr ? uuid : "");
}

// ---- membership

int32_t SCTeam::Create(SCPlayer* player, uint32_t passive) {
    // The checks come before any change, so a refusal leaves the team as it was.
    if (player == nullptr) return kTeamOpFailed;
    if (!DataReady(*player)) return kTeamOpBusy;
    if (player->GetTeam() != nullptr) return kTeamOpCreateInTeam;
    if ((player->GetPlayerTeam().GetPermissions() & kTeamPermCreate) == 0) return kTeamOpPrivilege;
    SetAddMember(player, kTeamMemCaptain);
    // Points into the member map, so it can be set only after SetAddMember has made the entry.
    m_Captain = &m_Members.at(player->GetID());
    m_Passive = passive != 0 ? 1 : 0;
    // The worlds are sent the new team id before the captain's world gets its Create call for it.
    SendCreateReg();
    SendCreate(player);
    SwitchPickLine(kTeamDefPickLine);
    SwitchPickMode(kTeamCreatePickMode);
    return kTeamOpSuccess;
}

// The groups and m_Captain hold addresses of map entries, so m_Members must keep an entry in place
// while others are added or erased. The new member goes into the first group with room: when group
// 0 is full, the loop goes on to group 1.
void SCTeam::SetAddMember(SCPlayer* player, uint32_t type) {
    if (player == nullptr) return;
    STeamMembData& entry = m_Members[player->GetID()];
    entry = STeamMembData{};
    entry.player = player;
    entry.type = type;
    for (int32_t g = 0; g < kTeamGroups; ++g) {
        if (m_Groups[g].size() >= kTeamGroupMax) continue;
        m_Groups[g][player->GetID()] = &entry;
        entry.group = g;
        break;
    }
    player->GetPlayerTeam().SetTeam(this, 0);
    RefreshLvs();
    // Set even if the level sum stayed the same, because the update also carries the member count.
    m_AttrChged = 1;
}

// Accepted invitations and join requests end here, so room and joining conditions are judged at
// the moment of joining, not only when the question was asked.
int32_t SCTeam::Add(SCPlayer* player) {
    if (player == nullptr) return kTeamOpNotOnline;
    if (IsFull()) return kTeamOpFull;
    if (IsPlayerIn(player->GetID())) return kTeamOpAlreadyInTeam;
    if (SCenterTeamMgr* mgr = SGetCenterTeamMgr()) {
        if (const int32_t code = mgr->ChkJoinTeamCond(player)) return code;
    }
    m_Passive = 0;
    SetAddMember(player, kTeamMemNormal);
    const STeamMembData& entry = m_Members.at(player->GetID());
    // The others get the one new record, while the newcomer gets the records of everyone else.
    // Both messages use his group, so they follow SetAddMember.
    BroadcastAddMemb(entry);
    SendJoin(entry);
    RunIntimacyStatus(player, true);
    RefreshRandomInst();
    return kTeamOpSuccess;
}

// Everything that refers to the entry has to let go before the erase. The player's facet is told
// while the entry still exists, the group drops its pointer, a cursor on this entry moves to the
// next one, and a captain pointer to it becomes null. The level sum comes last, so that it is
// taken over the remaining members.
void SCTeam::SetRemoveMember(SMembers::iterator entry, uint32_t reason) {
    if (entry == m_Members.end()) return;
    entry->second.player->GetPlayerTeam().SetTeam(nullptr, reason);
    if (entry->second.group >= 0 && entry->second.group < kTeamGroups)
        m_Groups[entry->second.group].erase(entry->first);
    if (m_SyncCursor == entry) ++m_SyncCursor;
    if (m_Captain == &entry->second) m_Captain = nullptr;
    m_Members.erase(entry);
    RefreshLvs();
    m_AttrChged = 1;
}

// Sets ended to 1 when the removal finished the whole team, and callers must then stop using it. A
// leaving captain first hands over to another member: with members 7 and 9 and captain 7, the loop
// skips 7 and SwitchCaptain(9) succeeds. With nobody left to take over, the team manager is asked
// to destroy the team.
int32_t SCTeam::DoDelMember(uint32_t id, uint32_t& ended, uint32_t reason) {
    ended = 0;
    auto entry = m_Members.find(id);
    if (entry == m_Members.end()) return kTeamOpTargetNotInTeam;
    // Has to run while the member is still in the map with his partner, because the search goes
    // through the members.
    RunIntimacyStatus(entry->second.player, false);
    if (m_Captain == &entry->second) {
        bool passed = false;
        for (auto it = m_Members.begin(); it != m_Members.end() && !passed; ++it)
            passed = it->first != id && SwitchCaptain(it->first) == kTeamOpSuccess;
        if (!passed) {
            ended = 1;
            if (SCenterTeamMgr* mgr = SGetCenterTeamMgr()) mgr->Destroy(this);
            return kTeamOpSuccess;
        }
    }
    SetRemoveMember(m_Members.find(id), reason);
    return kTeamOpSuccess;
}

int32_t SCTeam::Leave(uint32_t id, uint32_t reason) {
    uint32_t ended = 0;
    if (const int32_t code = DoDelMember(id, ended, reason)) return code;
    if (ended != 0) return kTeamOpSuccess;
    // The leaver is off the list by now and the broadcast no longer reaches him, so he gets a call
    // of his own. He is looked up by id and may already be offline.
    if (SCPlayer* leaver = Online(id)) SendLeave(leaver, reason);
    BroadcastLeave(id);
    return kTeamOpSuccess;
}

int32_t SCTeam::ReqLeave(SCPlayer* player, uint32_t reason) {
    if (player == nullptr) return kTeamOpFailed;
    if ((m_Settings & kTeamSetLeave) == 0) return kTeamOpSetting;
    return Leave(player->GetID(), reason);
}

int32_t SCTeam::Kick(uint32_t id) {
    uint32_t ended = 0;
    // Reason 0 makes SetTeam clear the saved UUID, so a kicked player is not put back into the
    // team after his next login. A leave with a non-zero reason keeps it.
    if (const int32_t code = DoDelMember(id, ended, 0)) return code;
    if (ended != 0) return kTeamOpSuccess;
    if (SCPlayer* kicked = Online(id)) SendKick(kicked);
    BroadcastKick(id);
    return kTeamOpSuccess;
}

int32_t SCTeam::ReqKick(SCPlayer* player, uint32_t id) {
    if (player == nullptr) return kTeamOpFailed;
    if (!IsCaptain(player)) return kTeamOpPrivilege;
    if ((m_Settings & kTeamSetKick) == 0) return kTeamOpSetting;
    return Kick(id);
}

int32_t SCTeam::ReqDissmiss(SCPlayer* player) {
    if (player == nullptr) return kTeamOpFailed;
    if (!IsCaptain(player)) return kTeamOpPrivilege;
    if ((m_Settings & kTeamSetDismiss) == 0) return kTeamOpSetting;
    if (SCenterTeamMgr* mgr = SGetCenterTeamMgr()) mgr->Destroy(this);
    return kTeamOpSuccess;
}

void SCTeam::Destroy() {
    // Has to come first, because the broadcast goes through the members that the loop below
    // removes.
    BroadcastDistroy();
    SendDistroyReg();
    m_Captain = nullptr;
    while (!m_Members.empty()) SetRemoveMember(m_Members.begin(), 0);
    // Invited players are not members yet, so the broadcast did not reach them.
    for (const STeamInviteInfo& entry : m_Invites)
        if (SCPlayer* invited = Online(entry.playerId)) SendEvent(invited, kTeamEventTeamEnded, m_Id);
    m_Invites.clear();
    m_Requires.clear();
    m_SyncCursor = m_Members.end();
    m_Passive = 0;
}

int32_t SCTeam::SwitchCaptain(uint32_t id) {
    // Choosing the present captain again is a failure, not a success without effect. A team
    // without a captain cannot hand over either.
    if (m_Captain == nullptr || m_Captain->player->GetID() == id) return kTeamOpFailed;
    auto entry = m_Members.find(id);
    if (entry == m_Members.end()) return kTeamOpTargetNotInTeam;
    m_Captain->type = kTeamMemNormal;
    entry->second.type = kTeamMemCaptain;
    m_Captain = &entry->second;
    BroadcastSwitchCaptain(id);
    // Open join requests were shown to the earlier captain. Each asker who is still online is put
    // before the new one, since ReqReplyJoin takes an answer from the captain only.
    for (const STeamInviteInfo& pending : m_Requires)
        if (SCPlayer* asker = Online(pending.playerId)) SendReqJoin(m_Captain->player, asker, nullptr);
    return kTeamOpSuccess;
}

int32_t SCTeam::ReqSwitchCaptain(SCPlayer* player, uint32_t id) {
    if (player == nullptr) return kTeamOpFailed;
    if (!IsCaptain(player)) return kTeamOpPrivilege;
    if ((m_Settings & kTeamSetCaptain) == 0) return kTeamOpSetting;
    return SwitchCaptain(id);
}

// ---- invitations

int32_t SCTeam::ReqInvite(SCPlayer* player, uint32_t targetId) {
    if (player == nullptr) return kTeamOpFailed;
    if ((m_Settings & kTeamSetInvite) == 0) return kTeamOpSetting;
    // A null proposer means that the captain invites. Another member is passed on by name, so that
    // the invited player sees who asked and the member hears of a refusal.
    return DoReqInvite(Online(targetId), IsCaptain(player) ? nullptr : player);
}

int32_t SCTeam::DoReqInvite(SCPlayer* target, SCPlayer* proposer) {
    if (target == nullptr) return kTeamOpNotOnline;
    if ((m_Settings & kTeamSetInvite) == 0) return kTeamOpSetting;
    if (IsFull()) return kTeamOpFull;
    if (!DataReady(*target)) return kTeamOpBusy;
    if (target->GetTeam() != nullptr) return kTeamOpAlreadyInTeam;
    if (IsInInviting(target->GetID())) return kTeamOpInvitedAlready;
    if (m_Invites.size() >= kTeamPendingMax) return kTeamOpBusy;
    // With an expire time of 30, an invitation made at 1000 has run out for the first pass at or
    // after 1030.
    const uint32_t expiry = SUnixTimeStamp() + uint32_t(SPlayerCommonVar(kPlayerTeamInviteExpireTime));
    // Ids are stored instead of pointers, because either player may log out before the answer
    // comes. A proposer id of 0 stands for the captain.
    m_Invites.push_back({target->GetID(), expiry, proposer != nullptr ? proposer->GetID() : 0});
    SendInvite(target, proposer);
    return kTeamOpSuccess;
}

int32_t SCTeam::ReplyInvite(uint32_t targetId, uint32_t answer) {
    auto entry = FindInvite(targetId);
    if (entry == m_Invites.end()) return kTeamOpFailed;
    SCPlayer* invited = Online(targetId);
    if (answer == 0) {
        RefuseInvite(kRefuseAnswer, entry, invited);
        return kTeamOpSuccess;
    }
    m_Invites.erase(entry);
    // Whatever code Add refuses with, the answer here is kTeamOpFailed. An invited player who went
    // offline arrives as null and ends the same way.
    return Add(invited) != kTeamOpSuccess ? kTeamOpFailed : kTeamOpSuccess;
}

// A text goes out as a chat system message; with a null text, code is sent through the team
// manager instead. A proposer who is offline is passed over.
void SCTeam::ToCaptainAndProposer(const STeamInviteInfo& entry, const char* text, int32_t code) {
    SCPlayer* proposer = entry.proposerId != 0 ? Online(entry.proposerId) : nullptr;
    SCenterTeamMgr* mgr = SGetCenterTeamMgr();
    for (SCPlayer* to : {GetCaptain(), proposer}) {
        if (to == nullptr || (to == proposer && proposer == GetCaptain())) continue;
        if (text != nullptr)
            to->GetChater().SysMsg(text, 0, 0, 0, 0);
        else if (mgr != nullptr)
            mgr->SendResult(to, code);
    }
}

// The reason decides who hears what. Expiry and a full team send the invited player an event. A
// refusal, expiry or going offline is reported to the inviting side, by name while the player can
// still be found and with a code otherwise. The entry is read until the end and erased last, so
// the caller's iterator must not be used afterwards.
void SCTeam::RefuseInvite(int32_t reason, SPending::iterator entry, SCPlayer* invited) {
    if (entry == m_Invites.end()) return;
    if (invited != nullptr && reason == kRefuseExpired) SendEvent(invited, kTeamEventInviteExpired, m_Id);
    if (invited != nullptr && reason == kRefuseFull) SendEvent(invited, kTeamEventTeamFull, m_Id);
    if (reason == kRefuseAnswer || reason == kRefuseExpired || reason == kRefuseOffline) {
        if (invited != nullptr) {
            char text[kRefuseTextMax + 1];
            FormatTeamString(text, sizeof text, kTeamStrRequireFailed, invited->GetRoleName());
            ToCaptainAndProposer(*entry, text, 0);
        } else {
            ToCaptainAndProposer(*entry, nullptr, kTeamStrRequireNoName);
        }
    } else if (reason == kRefuseInTeam) {
        ToCaptainAndProposer(*entry, nullptr, kTeamOpAlreadyInTeam);
    }
    m_Invites.erase(entry);
}

SCTeam::SPending::iterator SCTeam::FindInvite(uint32_t id) {
    for (auto it = m_Invites.begin(); it != m_Invites.end(); ++it)
        if (it->playerId == id) return it;
    return m_Invites.end();
}

SCTeam::SPending::iterator SCTeam::FindRequirer(uint32_t id) {
    for (auto it = m_Requires.begin(); it != m_Requires.end(); ++it)
        if (it->playerId == id) return it;
    return m_Requires.end();
}

// ---- join requests

int32_t SCTeam::ReqJoin(SCPlayer* player) {
    if (player == nullptr) return kTeamOpFailed;
    if ((m_Settings & kTeamSetInvite) == 0) return kTeamOpSetting;
    if (IsFull()) return kTeamOpFull;
    if (!DataReady(*player)) return kTeamOpBusy;
    if (player->GetTeam() != nullptr) return kTeamOpAlreadyJoin;
    // Asking twice counts as success, but adds no second entry and does not extend the first one's
    // expiry.
    if (IsInRequiring(player->GetID())) return kTeamOpSuccess;
    if (m_Requires.size() >= kTeamPendingMax) return kTeamOpBusy;
    const uint32_t expiry = SUnixTimeStamp() + uint32_t(SPlayerCommonVar(kPlayerTeamInviteExpireTime));
    m_Requires.push_back({player->GetID(), expiry, 0});
    if (SCPlayer* captain = GetCaptain()) SendReqJoin(captain, player, nullptr);
    return kTeamOpSuccess;
}

int32_t SCTeam::ReqReplyJoin(SCPlayer* player, uint32_t askerId, uint32_t answer) {
    if (player == nullptr) return kTeamOpFailed;
    if (!IsCaptain(player)) return kTeamOpPrivilege;
    auto entry = FindRequirer(askerId);
    if (entry == m_Requires.end()) return kTeamOpFailed;
    SCPlayer* asker = Online(askerId);
    if (answer == 0) {
        RefuseJoin(kRefuseAnswer, entry, asker);
        return kTeamOpSuccess;
    }
    // Taken out before Add, so the request is used up even when Add refuses.
    m_Requires.erase(entry);
    return Add(asker) != kTeamOpSuccess ? kTeamOpFailed : kTeamOpSuccess;
}

// Mirror of RefuseInvite for players who asked to join. The captain gets an event for expiry,
// going offline or joining elsewhere. The asker gets a text with the captain's name for a refusal
// or expiry, a code when the team has no captain to name, and the full-team code when there is no
// room. The entry is erased last because its player id goes into the events.
void SCTeam::RefuseJoin(int32_t reason, SPending::iterator entry, SCPlayer* asker) {
    if (entry == m_Requires.end()) return;
    SCPlayer* captain = GetCaptain();
    if (captain != nullptr) {
        if (reason == kRefuseExpired) SendEvent(captain, kTeamEventJoinExpired, entry->playerId);
        if (reason == kRefuseOffline) SendEvent(captain, kTeamEventAskerOffline, entry->playerId);
        if (reason == kRefuseInTeam) SendEvent(captain, kTeamEventAskerInTeam, entry->playerId);
    }
    SCenterTeamMgr* mgr = SGetCenterTeamMgr();
    if (asker != nullptr && (reason == kRefuseAnswer || reason == kRefuseExpired)) {
        if (captain != nullptr) {
            char text[kRefuseTextMax + 1];
            FormatTeamString(text, sizeof text, kTeamStrJoinFailed, captain->GetRoleName());
            asker->GetChater().SysMsg(text, 0, 0, 0, 0);
        } else if (mgr != nullptr) {
            mgr->SendResult(asker, kTeamStrJoinNoName);
        }
    } else if (asker != nullptr && reason == kRefuseFull && mgr != nullptr) {
        mgr->SendResult(asker, kTeamOpFull);
    }
    m_Requires.erase(entry);
}

// Looks through the members for one whose friend record names this member as engaged or married,
// then has the same script command run for both of them in their worlds. The longer command with
// 4316 filled in takes 26 characters, so it fits the 48-byte buffer.
void SCTeam::RunIntimacyStatus(SCPlayer* member, bool add) {
    char command[48];
    if (add)
        std::snprintf(command, sizeof command, "Me:AddStatus(%d)", kTeamCoupleStatus);
    else
        std::snprintf(command, sizeof command, "Me:RmvStatusByTpltId(%d)", kTeamCoupleStatus);
    for (const auto& [id, entry] : m_Members) {
        const char* recordId = nullptr;
        SFrdIntimityInfo* record = nullptr;
        // record starts as null and still being null means that there is no such relation.
        entry.player->GetFriends().GetIntimityInfo(member->GetRoleName(), recordId, record);
        if (record == nullptr ||
            (record->appellation != frdproto::kAppEngaged && record->appellation != frdproto::kAppMarried))
            continue;
        entry.player->WorldExcScript(command);
        member->WorldExcScript(command);
        // The first match ends the search, so at most one pair is handled in a call.
        return;
    }
}

// ---- queries

bool SCTeam::IsCaptain(const SCPlayer* player) const {
    // A null player is not the captain, even when the team has none.
    return m_Captain != nullptr && player != nullptr && m_Captain->player == player;
}

// The pointer leads into the member map and ends with the member's removal.
const SCTeam::STeamMembData* SCTeam::FindMember(uint32_t id) const {
    auto it = m_Members.find(id);
    return it != m_Members.end() ? &it->second : nullptr;
}

int32_t SCTeam::CalcMaxLv() const {
    // Also the result for a team without members.
    int32_t most = 0;
    for (const auto& [id, entry] : m_Members) most = std::max(most, Shr(*entry.player, player_shrw_level));
    return most;
}

int32_t SCTeam::GetBusyTeamMembNum() const {
    int32_t busy = 0;
    for (const auto& [id, entry] : m_Members) busy += entry.player->IsBusy() ? 1 : 0;
    return busy;
}

void SCTeam::RefreshLvs() {
    uint32_t sum = 0;
    for (const auto& [id, entry] : m_Members) sum += uint32_t(Shr(*entry.player, player_shrw_level));
    // Unchanged levels cause no update. Levels 30 and 40 give 70; when the second rises to 41, the
    // sum of 71 differs and the totals are sent in the next pass.
    if (sum != m_LevelSum) {
        m_LevelSum = sum;
        m_AttrChged = 1;
    }
}

// ---- the per-second pass

void SCTeam::SendAttrUpdate() {
    uint8_t msg[kUpdateRegLen];
    SUpdateReg reg;
    reg.team = m_Id;
    reg.members = uint32_t(m_Members.size());
    reg.pickMode = m_PickMode;
    reg.teamMode = m_TeamMode;
    reg.pickLine = uint32_t(m_PickLine);
    reg.levelSum = m_LevelSum;
    // A written length of 0 means that there is no message to send.
    if (const size_t len = reg.Write(msg)) SSendMsgToWorld(kAllWorlds, msg, uint32_t(len));
}

void SCTeam::Active() {
    // Levels change without any call to the team, so they are added up again in each pass before
    // the flag is tested.
    RefreshLvs();
    if (m_AttrChged != 0) {
        SendAttrUpdate();
        m_AttrChged = 0;
    }
    const uint32_t now = SUnixTimeStamp();
    for (auto it = m_Invites.begin(); it != m_Invites.end();) {
        // The iterator moves on first, because RefuseInvite erases the entry it is given.
        auto entry = it++;
        SCPlayer* invited = Online(entry->playerId);
        // The first reason that fits wins, so an expired invitation to a full team counts as
        // expired. One that fits none stays open for the next pass.
        if (invited == nullptr)
            RefuseInvite(kRefuseOffline, entry, nullptr);
        else if (invited->GetPlayerTeam().GetTeamId() != 0)
            RefuseInvite(kRefuseInTeam, entry, invited);
        else if (now >= entry->expiry)
            RefuseInvite(kRefuseExpired, entry, invited);
        else if (IsFull())
            RefuseInvite(kRefuseFull, entry, invited);
    }
    for (auto it = m_Requires.begin(); it != m_Requires.end();) {
        auto entry = it++;
        SCPlayer* asker = Online(entry->playerId);
        if (asker == nullptr)
            RefuseJoin(kRefuseOffline, entry, nullptr);
        else if (asker->GetPlayerTeam().GetTeamId() != 0)
            RefuseJoin(kRefuseInTeam, entry, asker);
        else if (now >= entry->expiry)
            RefuseJoin(kRefuseExpired, entry, asker);
        else if (IsFull())
            RefuseJoin(kRefuseFull, entry, asker);
    }
    SyncRuntimeInfo();
    // Kept last, so that nothing in this pass uses the team after a call that may end it.
    if (SCenterTeamMgr* mgr = SGetCenterTeamMgr()) mgr->ChkDestroyPassiveTeam(this);
}

namespace {

constexpr size_t kCacheLine = 64;

// Goes in steps of 64 bytes: a size of 65 touches offsets 0 and 64, two cache lines. A prefetch is
// a hint to the processor and changes no data.
void PrefetchBytes(const void* from, size_t size) {
    const char* at = static_cast<const char*>(from);
    for (size_t off = 0; off < size; off += kCacheLine) __builtin_prefetch(at + off);
}

}  // namespace

// Covers the bytes from m_Id to the end of m_SyncCursor, so m_Id has to be declared before
// m_SyncCursor; in the other order the size would wrap to a huge number.
void SCTeam::PrefetchTeam() const {
    const char* first = reinterpret_cast<const char*>(&m_Id);
    PrefetchBytes(first, size_t(reinterpret_cast<const char*>(&m_SyncCursor + 1) - first));
}

void SCTeam::PrefetchMembers() const {
    for (const auto& [id, entry] : m_Members) {
        // The head of the player's record (its id, name and world) and its shared block.
        PrefetchBytes(entry.player->GetRoleName(), kCacheLine + 1);
        PrefetchBytes(entry.player->GetShrData(), sizeof(SCWPlayerShrData));
    }
    // Makes the same choice as SyncRuntimeInfo: the member at the cursor, or the first one when
    // the cursor is at the end. Only that member's position will be read.
    const auto next = m_SyncCursor != m_Members.end() ? m_SyncCursor : m_Members.begin();
    if (next != m_Members.end()) __builtin_prefetch(&next->second.player->GetWorldPos());
}

// msg must have room for kRuntimeLen bytes. The message names the synced member and the team but
// no receiver, which is why one copy can go to several worlds.
void SCTeam::FillRuntime(const STeamMembData& entry, uint8_t* msg) const {
    SCPlayer& player = *entry.player;
    const SWorldPos& pos = player.GetWorldPos();
    const SMapTemplateQueryer row(pos.mapTemplateId);
    SRuntimeBlock block;
    block.level = uint8_t(Shr(player, player_shrw_level));
    block.life = uint8_t(Shr(player, player_shrw_life_pct));
    block.mana = uint8_t(Shr(player, player_shrw_mana_pct));
    block.map = pos.mapTemplateId;
    block.line = row.IsValid() && row.GetInt(kMapTplIsInstance) == 0 ? uint8_t(pos.instanceId) : 0;
    block.x = pos.x;
    block.y = pos.y;
    block.z = pos.z;
    block.combat = uint32_t(Shr(player, player_shrw_combat_val));
    // Both flags can be set together, for a dead member who is also marked by team_trap.
    block.flags = uint8_t((Shr(player, player_shrw_alive) == 0 ? kRuntimeDead : 0) |
                          (Shr(player, player_shrw_team_trap) != 0 ? kRuntimeWait : 0));
    block.flagMap = entry.flagMap;
    block.flagX = entry.flagX;
    block.flagY = entry.flagY;
    SByteWriter out(msg, kRuntimeLen);
    out.U8(kCenterModule).U8(kCRuntime).U32(player.GetID()).U32(m_Id);
    block.Write(out);
}

// Handles one member in a call and moves the cursor on, so a team of five needs five passes to
// refresh everyone. This keeps the cost of a pass to one message for each world involved.
void SCTeam::SyncRuntimeInfo() {
    if (m_SyncCursor == m_Members.end()) m_SyncCursor = m_Members.begin();
    if (m_SyncCursor == m_Members.end()) return;
    uint8_t msg[kRuntimeLen];
    FillRuntime(m_SyncCursor->second, msg);
    // Bit w - 1 for world w: the worlds that have the message, the synced member's own first.
    uint64_t sent = 0;
    const uint32_t own = m_SyncCursor->second.player->GetWorldID();
    // The member's own world counts as served and gets no message. World 3 sets bit 2, the value
    // 4.
    if (own >= 1 && own <= kMaxWorlds) sent = uint64_t{1} << (own - 1);
    const auto STeamMembSyncCallback = [&](SCPlayer& member) {
        const uint32_t world = member.GetWorldID();
        // The range test comes before the shift, which is undefined for a count of 64 or more.
        // With the synced member in world 3 and others in 3, 5 and 5, world 5 gets the message
        // once and world 3 none.
        if (world < 1 || world > kMaxWorlds || (sent >> (world - 1) & 1) != 0) return;
        sent |= uint64_t{1} << (world - 1);
        SSendMsgToWorld(world, msg, uint32_t(kRuntimeLen));
    };
    ForEach(STeamMembSyncCallback);
    ++m_SyncCursor;
}

// ---- senders

void SCTeam::SendCreateReg() {
    CallAllWorlds("TeamMgr:CrtReg", m_Id);
}

void SCTeam::SendDistroyReg() {
    CallAllWorlds("TeamMgr:DtyReg", m_Id);
}

void SCTeam::SendCreate(SCPlayer* player) {
    if (player == nullptr) return;
    player->GetPlayerTeam().SetTeam(this, 0);
    player->CallPlayerWorld("TeamMgr:Create", player->GetID(), m_Id);
}

void SCTeam::SendInvite(SCPlayer* invited, SCPlayer* proposer) {
    SCPlayer* captain = GetCaptain();
    if (invited == nullptr || captain == nullptr) return;
    // An empty proposer name tells the invited player's world that no other member proposed him.
    invited->CallPlayerWorld("TeamMgr:Invite", invited->GetID(), captain->GetRoleName(), m_Id,
                             proposer != nullptr ? proposer->GetRoleName() : "");
}

void SCTeam::SendReqJoin(SCPlayer* captain, SCPlayer* asker, SCPlayer* passer) {
    if (captain == nullptr || asker == nullptr) return;
    captain->CallPlayerWorld("TeamMgr:ReqJoin", captain->GetID(), asker->GetID(), asker->GetRoleName(),
                             passer != nullptr ? passer->GetRoleName() : "");
}

void SCTeam::SendEvent(SCPlayer* player, uint32_t type, uint32_t value) {
    if (player != nullptr) player->CallPlayerWorld("TeamMgr:Event", type, player->GetID(), value);
}

void SCTeam::SendLeave(SCPlayer* player, uint32_t reason) {
    if (player != nullptr) player->CallPlayerWorld("TeamMgr:Leaved", player->GetID(), reason);
}

void SCTeam::SendKick(SCPlayer* player) {
    if (player != nullptr) player->CallPlayerWorld("TeamMgr:Kicked", player->GetID());
}

// Shared by the message about a newcomer and the list he receives, so both describe a member in
// the same way. The numeric values other than the player id are cut to one byte each.
void SCTeam::FillMemberRecord(const STeamMembData& entry, SMemberRecord& out) const {
    const SCPlayer& player = *entry.player;
    out.playerId = player.GetID();
    out.profession = uint8_t(Shr(player, player_shrw_job));
    out.sex = uint8_t(Shr(player, player_shrw_sex));
    out.role = uint8_t(entry.type);
    out.figure = uint8_t(Shr(player, player_shrw_figure));
    out.group = uint8_t(entry.group);
    out.mark = uint8_t(entry.mark);
    out.name = player.GetRoleName();
}

void SCTeam::BroadcastAddMemb(const STeamMembData& entry) {
    uint8_t msg[kAddMemberLen];
    SByteWriter out(msg, sizeof msg);
    // The player id is 0 for now; BroadcastPack writes each receiver's id over it.
    out.U8(kCenterModule).U8(kCAddMember).U32(0);
    SMemberRecord record;
    FillMemberRecord(entry, record);
    record.Write(out);
    if (out.Ok()) BroadcastPack(msg, uint32_t(out.Pos()), entry.player);
}

void SCTeam::SendJoin(const STeamMembData& entry) {
    uint8_t msg[kCenterMsgMax];
    SByteWriter out(msg, sizeof msg);
    out.U8(kCenterModule).U8(kCJoin).U32(entry.player->GetID()).U32(m_Id);
    out.U8(uint8_t((m_TeamMode << 4) | (entry.type & 0x0F)))
        .U8(uint8_t((m_PickMode << 4) | (m_PickLine & 0x0F)));
    out.U8(uint8_t(entry.group)).U8(uint8_t(entry.mark));
    for (const auto& [id, other] : m_Members) {
        // Compares addresses, so entry must be the object inside m_Members, as Add passes it, and
        // not a copy.
        if (&other == &entry) continue;
        SMemberRecord record;
        FillMemberRecord(other, record);
        record.Write(out);
    }
    // When the records do not fit the buffer, no list is sent at all instead of a cut one.
    if (out.Ok()) entry.player->SendMsgToPlayerWorld(msg, uint32_t(out.Pos()));
}

// Nobody has to be skipped, because Leave calls this after the member is off the list.
void SCTeam::BroadcastLeave(uint32_t id) {
    BroadcastCall("TeamMgr:Leave", nullptr, id);
}

void SCTeam::BroadcastKick(uint32_t id) {
    BroadcastCall("TeamMgr:Kick", nullptr, id);
}

void SCTeam::BroadcastSwitchCaptain(uint32_t id) {
    BroadcastCall("TeamMgr:SwtCap", nullptr, id);
}

void SCTeam::BroadcastDistroy() {
    BroadcastCall("TeamMgr:Destroy", nullptr);
}
