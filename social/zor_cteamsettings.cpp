// The team's settings, modes, groups, marks, flags and summaries: the requests of SCTeam that
// change or report the team's shape without changing its membership.
#include <cstring>

#include "login/zor_cplayer.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_centercomm.h"
#include "social/zor_cteam.h"

using namespace teamproto;

// The captain's right is tested before the team's setting, so a member who is not captain gets
// kTeamOpPrivilege even when mode changes are switched off. The pick and group requests keep this
// order.
int32_t SCTeam::ReqSwitchTeamMode(SCPlayer* player, uint32_t mode) {
    if (player == nullptr) return kTeamOpFailed;
    if (!IsCaptain(player)) return kTeamOpPrivilege;
    if ((m_Settings & kTeamSetMode) == 0) return kTeamOpSetting;
    return SwitchTeamMode(mode);
}

int32_t SCTeam::ReqSwitchPickMode(SCPlayer* player, uint32_t mode) {
    if (player == nullptr) return kTeamOpFailed;
    if (!IsCaptain(player)) return kTeamOpPrivilege;
    if ((m_Settings & kTeamSetPick) == 0) return kTeamOpSetting;
    return SwitchPickMode(mode);
}

int32_t SCTeam::ReqSwitchPickLine(SCPlayer* player, int32_t line) {
    if (player == nullptr) return kTeamOpFailed;
    if (!IsCaptain(player)) return kTeamOpPrivilege;
    if ((m_Settings & kTeamSetPick) == 0) return kTeamOpSetting;
    return SwitchPickLine(line);
}

int32_t SCTeam::ReqModify(SCPlayer* player, int32_t type, uint32_t id, uint32_t level, const char* text,
                          uint32_t s4, uint32_t s5, uint32_t s6) {
    if (player == nullptr) return kTeamOpFailed;
    // Here the setting is tested first: with editing off, a member who is not captain gets
    // kTeamOpSetting.
    if ((m_Settings & kTeamSetEdit) == 0) return kTeamOpSetting;
    if (!IsCaptain(player)) return kTeamOpPrivilege;
    return DoModify(type, id, level, text, s4, s5, s6);
}

int32_t SCTeam::ReqCG(SCPlayer* player, uint32_t memberId, int32_t group) {
    if (player == nullptr) return kTeamOpFailed;
    if (!IsCaptain(player)) return kTeamOpPrivilege;
    if ((m_Settings & kTeamSetGroup) == 0) return kTeamOpSetting;
    return ChgGroup(memberId, group);
}

// Open to every member, not just the captain. The mark is kept in the sender's own entry, where a
// later one replaces it, while the target is broadcast but not stored.
void SCTeam::ReqMark(SCPlayer* player, uint32_t target, int32_t mark) {
    if (player == nullptr) return;
    auto entry = m_Members.find(player->GetID());
    if (entry == m_Members.end()) return;
    entry->second.mark = mark;
    BroadcastCall("TeamMgr:Mark", nullptr, target, int(mark));
}

// The position is only stored in the sender's entry; unlike a mark, it is not broadcast here.
void SCTeam::ReqFlag(SCPlayer* player, uint32_t map, int32_t x, int32_t y, int32_t z) {
    if (player == nullptr) return;
    auto entry = m_Members.find(player->GetID());
    if (entry == m_Members.end()) return;
    entry->second.flagMap = map;
    entry->second.reserved = 0;
    entry->second.flagX = x;
    entry->second.flagY = y;
    entry->second.flagZ = z;
}

// The answer goes through the player's world, so a world id below 1 fails at once. No member count
// is written: the records follow the fixed head up to the end of the message.
int32_t SCTeam::ReqSummary(SCPlayer* player) {
    if (player == nullptr || player->GetWorldID() < 1) return kTeamOpFailed;
    uint8_t msg[kSummaryHead + kMaxMembers * kSummaryRecord];
    SByteWriter out(msg, sizeof msg);
    out.U8(kCenterModule).U8(kCSummary).U32(player->GetID()).U32(0).Text(m_Text, kTextField);
    out.U8(uint8_t(MemberLimit()));
    for (auto& [id, entry] : m_Members) {
        SCWPlayerShrData* shr = entry.player->GetShrData();
        out.Text(entry.player->GetRoleName(), kNameField)
            .U8(uint8_t(shr->GetWorldShrIData(player_shrw_level)));
        // Job and type share one byte, with the job in the upper four bits: job 3 and type 2 give
        // 50. Both must stay below 16 to be read back whole.
        out.U8(uint8_t((shr->GetWorldShrIData(player_shrw_job) << 4) | int32_t(entry.type)));
    }
    if (out.Ok()) SSendMsgToWorld(player->GetWorldID(), msg, uint32_t(out.Pos()));
    return kTeamOpSuccess;
}

int32_t SCTeam::ReqSearchMemInfo(SCPlayer* player) {
    if (player == nullptr || player->GetWorldID() < 1) return kTeamOpFailed;
    uint8_t msg[kMemInfoHead + kMaxMembers * kMemInfoRecord];
    SByteWriter out(msg, sizeof msg);
    out.U8(kCenterModule).U8(kCMemInfo).U32(player->GetID()).U32(0).U8(uint8_t(MemberLimit()));
    // Five bytes for each member, the id and then the type, so four members add 20 bytes.
    for (const auto& [id, entry] : m_Members) out.U32(id).U8(uint8_t(entry.type));
    if (out.Ok()) SSendMsgToWorld(player->GetWorldID(), msg, uint32_t(out.Pos()));
    return kTeamOpSuccess;
}

int32_t SCTeam::SwitchTeamMode(uint32_t mode) {
    // Asking for the current mode succeeds before the size rules apply, and nothing is broadcast.
    if (mode == m_TeamMode) return kTeamOpSuccess;
    if (mode == kTeamModeNormal && m_Members.size() > kTeamNormalMax) return kTeamOpMembTooMany;
    // Every mode but the normal one needs two members, also when switching between two such modes.
    if (mode != kTeamModeNormal && m_Members.size() < 2) return kTeamOpMembLow;
    m_TeamMode = mode;
    m_AttrChged = 1;
    BroadcastSwitchMode(mode);
    return kTeamOpSuccess;
}

int32_t SCTeam::SwitchPickMode(uint32_t mode) {
    if (mode == m_PickMode) return kTeamOpSuccess;
    m_PickMode = mode;
    m_AttrChged = 1;
    BroadcastSwitchPickMode(mode);
    return kTeamOpSuccess;
}

int32_t SCTeam::SwitchPickLine(int32_t line) {
    if (line == m_PickLine) return kTeamOpSuccess;
    m_PickLine = line;
    m_AttrChged = 1;
    BroadcastSwitchPickLine(line);
    return kTeamOpSuccess;
}

void SCTeam::BroadcastSwitchMode(uint32_t mode) {
    BroadcastCall("TeamMgr:SwtMod", nullptr, mode);
}

void SCTeam::BroadcastSwitchPickMode(uint32_t mode) {
    BroadcastCall("TeamMgr:SwtPMod", nullptr, mode);
}

void SCTeam::BroadcastSwitchPickLine(int32_t line) {
    BroadcastCall("TeamMgr:SwtPLine", nullptr, int(line));
}

int32_t SCTeam::DoModify(int32_t type, uint32_t id, uint32_t level, const char* text, uint32_t s4,
                         uint32_t s5, uint32_t s6) {
    m_ActivityType = type;
    m_ActivityId = id;
    m_ActivityLevel = level;
    // Clearing first and copying at most one byte less than the field keeps the last byte 0, since
    // strncpy adds no terminator to a text that fills its limit. A null text leaves the field
    // empty.
    std::memset(m_Text, 0, sizeof m_Text);
    if (text != nullptr) std::strncpy(m_Text, text, sizeof m_Text - 1);
    m_Setting4 = s4;
    m_Setting5 = s5;
    m_Setting6 = s6;
    // The message is built from the fields, so this has to come after all of them are set.
    SendModiedAttr();
    return kTeamOpSuccess;
}

void SCTeam::SendModiedAttr() {
    uint8_t msg[kEditLen];
    SEdit edit;
    edit.team = m_Id;
    edit.type = m_ActivityType;
    edit.id = m_ActivityId;
    edit.level = m_ActivityLevel;
    edit.text = m_Text;
    edit.s4 = m_Setting4;
    edit.s5 = m_Setting5;
    edit.s6 = m_Setting6;
    if (const size_t len = edit.Write(msg)) SSendMsgToWorld(kAllWorlds, msg, uint32_t(len));
}

int32_t SCTeam::ChgGroup(uint32_t memberId, int32_t group) {
    auto entry = m_Members.find(memberId);
    if (entry == m_Members.end()) return kTeamOpFailed;
    // Tested before the room check, so a member of a full group may ask for that same group and
    // succeed.
    if (entry->second.group == group) return kTeamOpSuccess;
    // The cast turns a negative group into a huge number, -1 into 4294967295, so one comparison
    // refuses both ends. It must stand left of the size test, which uses the value as an index.
    if (uint32_t(group) >= uint32_t(kTeamGroups) || m_Groups[group].size() >= kTeamGroupMax)
        return kTeamOpFailed;
    // A member's current group may lie outside the range; then there is no group to leave.
    if (entry->second.group >= 0 && entry->second.group < kTeamGroups)
        m_Groups[entry->second.group].erase(memberId);
    entry->second.group = group;
    // The group holds a pointer to the member's entry, so an entry must leave its group before it
    // is erased from m_Members.
    m_Groups[group][memberId] = &entry->second;
    uint8_t msg[kChgGroupLen];
    SByteWriter out(msg, sizeof msg);
    out.U8(kCenterModule).U8(kCChgGroup).U32(0).U32(m_Id).U32(memberId).U8(uint8_t(group));
    if (out.Ok()) BroadcastPack(msg, uint32_t(out.Pos()), nullptr);
    return kTeamOpSuccess;
}
