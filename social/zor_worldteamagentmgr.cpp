/*
 * Routes team traffic from the center along two paths. Traffic for one player is resolved from the
 * player id to that player's team agent or client, while traffic for a whole team goes to its
 * registry in m_Teams. Binary messages enter through ProcessCenterMsg and each handler checks the
 * length itself; script calls arrive as typed arguments. Whatever finds no player or registry here
 * is dropped without a reply. CrtReg has to run for a team before its members can be registered or
 * its team messages take effect.
 */
#include "social/zor_worldteamagentmgr.h"

#include "player/zor_clientcall.h"
#include "map/zor_worldpos.h"
#include "player/zor_player.h"
#include "player/zor_playercominvite.h"
#include "player/zor_playerset.h"
#include "runtime/zor_bytecodec.h"
#include "script/zor_scriptenv.h"
#include "server/zor_servercore.h"
#include "server/zor_timetask.h"
#include "social/zor_wplayerteamagent.h"
#include "task/zor_playertask.h"

using namespace teamproto;

namespace {

constexpr uint32_t kTimeTaskLevel = 8;

// Gives null when there is no player set, no such player, or the player is not valid. The lookup
// is repeated for each message or call, so no player pointer is kept between them.
SPlayer* Here(uint32_t playerId) {
    SPlayerSet* players = SGetPlayerSet();
    SPlayer* player = players != nullptr ? players->FindPlayer(playerId) : nullptr;
    return player != nullptr && player->IsValid() ? player : nullptr;
}

SWPlayerTeamAgent* AgentOf(uint32_t playerId) {
    SPlayer* player = Here(playerId);
    return player != nullptr ? &player->GetTeamAgent() : nullptr;
}

// Does no bounds check of its own: the caller must already know that four bytes exist from at.
uint32_t U32At(const uint8_t* msg, size_t at) {
    return SByteReader(msg + at, 4).U32();
}

// A variable message: its head and whole records of size each, at most most of them.
bool Records(size_t len, size_t head, size_t each, size_t most) {
    // The size test comes first because len - head is unsigned and would wrap for a short message.
    // With head 10, each 4 and most 5, a len of 18 passes with two records, 19 fails on the
    // remainder and 34 fails with six. A bare head with no records passes.
    return len >= head && (len - head) % each == 0 && (len - head) / each <= most;
}

}  // namespace

// The position in this list is the sub-id, so the order must match the center's numbering. The
// array bound comes from the class declaration, so a forgotten entry at the end would still
// compile and leave a null pointer to be called.
const SWorldTeamAgentMgr::SHandler SWorldTeamAgentMgr::m_CenterProtocolProcess[] = {
    &SWorldTeamAgentMgr::ProcessAddMember,       &SWorldTeamAgentMgr::ProcessJoin,
    &SWorldTeamAgentMgr::ProcessMembRuntimeInfo, &SWorldTeamAgentMgr::ProcessUpdateReg,
    &SWorldTeamAgentMgr::ProcessMembChgGroup,    &SWorldTeamAgentMgr::ProcessEdit,
    &SWorldTeamAgentMgr::ProcessSumary,          &SWorldTeamAgentMgr::ProcessMemInfo,
    &SWorldTeamAgentMgr::ProcessTeamActivity,
};

SWorldTeamAgentMgr::~SWorldTeamAgentMgr() = default;

bool SWorldTeamAgentMgr::Init() {
    IScriptEnv* env = SGetScriptEnv();
    // The chain stops at the first failure, so the time task is registered only after the script
    // global is set. Both the script environment and the timer are handed this object's raw
    // address.
    if (env == nullptr || !env->PushVal(SSCRIPTOBJARG{this, "SWorldTeamAgentMgr"}) ||
        !env->SetGlobal("TeamMgr") ||
        !SRegTimeTask(kTimeTaskLevel, &SWorldTeamAgentMgr::ActiveInvoker, this)) {
        SSysDbgLog("SWorldTeamAgentMgr Init failed", kSysLogServer, kSysLevelImportant, kSysLogNoDb);
        return false;
    }
    return true;
}

void SWorldTeamAgentMgr::ProcessCenterMsg(const uint8_t* data, int32_t length) {
    // Byte 1 is the sub-id. The length test also turns away negative values, which would become
    // huge in the cast to size_t below.
    if (data == nullptr || length < 2 || data[1] >= kCNum) return;
    (this->*m_CenterProtocolProcess[data[1]])(data, size_t(length));
}

// ---- registries

void SWorldTeamAgentMgr::CrtReg(uint32_t teamId) {
    // A repeated announcement of a known team leaves its registry as it is, because Init runs only
    // for a newly added entry.
    auto [it, added] = m_Teams.try_emplace(teamId);
    if (added) it->second.Init(teamId);
}

void SWorldTeamAgentMgr::DtyReg(uint32_t teamId) {
    m_Teams.erase(teamId);
}

// The returned pointer survives the adding and removing of other teams, since std::map does not
// move its entries. DtyReg of this same team ends its life, so look it up again rather than store
// it.
SWorldTeamRegestry* SWorldTeamAgentMgr::FindTeamRegistry(uint32_t teamId) {
    auto it = m_Teams.find(teamId);
    return it != m_Teams.end() ? &it->second : nullptr;
}

void SWorldTeamAgentMgr::RegTeamMember(int32_t slotIndex, uint32_t teamId) {
    // Members are registered by slot index, not by player id. An unknown team is ignored and not
    // created here.
    if (SWorldTeamRegestry* reg = FindTeamRegistry(teamId)) reg->Reg(slotIndex);
}

void SWorldTeamAgentMgr::UnregTeamMember(int32_t slotIndex, uint32_t teamId) {
    if (SWorldTeamRegestry* reg = FindTeamRegistry(teamId)) reg->Unreg(slotIndex);
}

void SWorldTeamAgentMgr::ActiveInvoker(void* module) {
    static_cast<SWorldTeamAgentMgr*>(module)->Active();
}

void SWorldTeamAgentMgr::Active() {
    // Nothing reached from a registry's Active may erase the team being visited, as that would
    // invalidate the loop's iterator.
    for (auto& [id, reg] : m_Teams) reg.Active();
}

// ---- the center's binary messages

void SWorldTeamAgentMgr::ProcessAddMember(const uint8_t* msg, size_t len) {
    if (len < kAddMemberLen) return;
    if (SWPlayerTeamAgent* agent = AgentOf(U32At(msg, 2))) agent->ProcessAddMemb(msg, len);
}

void SWorldTeamAgentMgr::ProcessJoin(const uint8_t* msg, size_t len) {
    // The tail must be whole member records, at most kMaxMembers of them, before the agent gets
    // the message.
    if (!Records(len, kJoinHead, kMemberRecord, kMaxMembers)) return;
    if (SWPlayerTeamAgent* agent = AgentOf(U32At(msg, 2))) agent->ProcessJoin(msg, len);
}

void SWorldTeamAgentMgr::ProcessMembRuntimeInfo(const uint8_t* msg, size_t len) {
    if (len < kRuntimeLen) return;
    // Addressed by the team id at byte 6, so the registry gets the update even if the player it
    // concerns is not on this world.
    SWorldTeamRegestry* reg = FindTeamRegistry(U32At(msg, 6));
    if (reg == nullptr) return;
    uint8_t packet[kPackRuntimeLen];
    SByteWriter out(packet, sizeof packet);
    // The client packet leaves out the team id: the four bytes at 2 are followed directly by the
    // runtime block from byte 10.
    out.U8(kFamily).U8(kPackRuntime).Bytes(msg + 2, 4).Bytes(msg + 10, kRuntimeBlock);
    reg->BroadcastPack(packet, uint32_t(out.Pos()));
}

void SWorldTeamAgentMgr::ProcessUpdateReg(const uint8_t* msg, size_t len) {
    SUpdateReg update;
    // Read decides whether the message is well formed; update is not used when it refuses.
    if (!SUpdateReg::Read(msg, len, update)) return;
    if (SWorldTeamRegestry* reg = FindTeamRegistry(update.team))
        reg->Update(update.members, update.levelSum, update.teamMode, update.pickMode, update.pickLine);
}

void SWorldTeamAgentMgr::ProcessMembChgGroup(const uint8_t* msg, size_t len) {
    if (len < kChgGroupLen) return;
    if (SWPlayerTeamAgent* agent = AgentOf(U32At(msg, 2))) agent->ProcessChgGroup(msg);
}

void SWorldTeamAgentMgr::ProcessEdit(const uint8_t* msg, size_t len) {
    if (len < kEditLen) return;
    // The fields are read strictly in wire order, each read moving the reader on, so no line here
    // can be moved or dropped alone. The type is signed: a byte of 0xFF arrives as -1.
    SByteReader in(msg, len);
    in.Skip(2);
    const uint32_t team = in.U32();
    const int32_t type = in.I8();
    const uint32_t id = in.U32();
    const uint32_t level = in.U8();
    char text[kTextField];
    in.Text(text, sizeof text);
    // Declarators are evaluated left to right. Reading these bytes inside the Edit argument list
    // instead would leave their order unspecified.
    const uint8_t s4 = in.U8(), s5 = in.U8(), s6 = in.U8();
    if (SWorldTeamRegestry* reg = FindTeamRegistry(team))
        reg->Edit(type, int32_t(id), int32_t(level), text, s4, s5, s6);
}

void SWorldTeamAgentMgr::ProcessSumary(const uint8_t* msg, size_t len) {
    if (!Records(len, kSummaryHead, kSummaryRecord, kMaxMembers)) return;
    if (SWPlayerTeamAgent* agent = AgentOf(U32At(msg, 2))) agent->ProcessSummary(msg, len);
}

void SWorldTeamAgentMgr::ProcessMemInfo(const uint8_t* msg, size_t len) {
    if (!Records(len, kMemInfoHead, kMemInfoRecord, kMaxMembers)) return;
    if (SWPlayerTeamAgent* agent = AgentOf(U32At(msg, 2))) agent->ProcessMemInfo(msg, len);
}

void SWorldTeamAgentMgr::ProcessTeamActivity(const uint8_t* msg, size_t len) {
    // The head length is tested before the count at byte 6 is read, and the count is capped before
    // it sizes anything. A count of 2 needs the head plus two records; extra bytes after them are
    // accepted and not forwarded.
    if (len < kActivityHead || msg[6] > kMaxActivityTeams || len < kActivityHead + msg[6] * kActivityRecord)
        return;
    SPlayer* player = Here(U32At(msg, 2));
    if (player == nullptr) return;
    const size_t n = msg[6];
    // Sized for the three header bytes and the largest count let through above, so the copy below
    // fits.
    uint8_t packet[3 + kMaxActivityTeams * kActivityRecord];
    SByteWriter out(packet, sizeof packet);
    out.U8(kFamily).U8(kPackActivity).U8(uint8_t(n)).Bytes(msg + kActivityHead, n * kActivityRecord);
    SSendMsgToPlayer(player->GetIndex(), packet, uint32_t(out.Pos()), 0);
}

// ---- the center's calls

void SWorldTeamAgentMgr::Create(uint32_t playerId, uint32_t teamId) {
    // As in the calls that follow, a player who is not on this world makes the call a no-op.
    if (SWPlayerTeamAgent* agent = AgentOf(playerId)) agent->Create(teamId);
}

void SWorldTeamAgentMgr::Destroy(uint32_t playerId) {
    if (SWPlayerTeamAgent* agent = AgentOf(playerId)) agent->Destroy();
}

void SWorldTeamAgentMgr::Kicked(uint32_t playerId) {
    if (SWPlayerTeamAgent* agent = AgentOf(playerId)) agent->Kicked();
}

void SWorldTeamAgentMgr::Kick(uint32_t kickedId, uint32_t playerId) {
    // The agent addressed is the one being told, not the one kicked: Kick(7, 9) tells player 9's
    // agent that player 7 was kicked. Leave uses its two ids the same way.
    if (SWPlayerTeamAgent* agent = AgentOf(playerId)) agent->Kick(kickedId);
}

void SWorldTeamAgentMgr::Leaved(uint32_t playerId, uint32_t logout) {
    if (SWPlayerTeamAgent* agent = AgentOf(playerId)) agent->Leaved(logout);
}

void SWorldTeamAgentMgr::Leave(uint32_t leaverId, uint32_t playerId) {
    if (SWPlayerTeamAgent* agent = AgentOf(playerId)) agent->Leave(leaverId);
}

void SWorldTeamAgentMgr::SwtCap(uint32_t captainId, uint32_t playerId) {
    if (SWPlayerTeamAgent* agent = AgentOf(playerId)) agent->SwitchCaptain(captainId);
}

void SWorldTeamAgentMgr::SwtMod(uint32_t mode, uint32_t playerId) {
    if (SWPlayerTeamAgent* agent = AgentOf(playerId)) agent->SwitchMode(mode);
}

void SWorldTeamAgentMgr::SwtPMod(uint32_t mode, uint32_t playerId) {
    if (SWPlayerTeamAgent* agent = AgentOf(playerId)) agent->SwitchPickMode(mode);
}

void SWorldTeamAgentMgr::SwtPLine(int32_t line, uint32_t playerId) {
    if (SWPlayerTeamAgent* agent = AgentOf(playerId)) agent->SwitchPickLine(line);
}

void SWorldTeamAgentMgr::ResCode(uint32_t playerId, uint32_t code) {
    // Goes straight to the client without passing through the team agent, as Mark does.
    if (SPlayer* player = Here(playerId)) SSendClientCall(player->GetIndex(), "TeamCode", int32_t(code));
}

void SWorldTeamAgentMgr::Invite(uint32_t playerId, const char* captainName, uint32_t teamId,
                                const char* inviterName) {
    if (SWPlayerTeamAgent* agent = AgentOf(playerId)) agent->Invited(captainName, teamId, inviterName);
}

void SWorldTeamAgentMgr::ReqJoin(uint32_t playerId, uint32_t askerId, const char* askerName,
                                 const char* passerName) {
    // The agent takes the asker's name before the id, the reverse of this call's order.
    if (SWPlayerTeamAgent* agent = AgentOf(playerId)) agent->NotiReqJoin(askerName, askerId, passerName);
}

void SWorldTeamAgentMgr::Event(uint32_t type, uint32_t playerId, uint32_t value) {
    if (SWPlayerTeamAgent* agent = AgentOf(playerId)) agent->Event(type, value);
}

void SWorldTeamAgentMgr::Mark(uint32_t target, int32_t mark, uint32_t playerId) {
    if (SPlayer* player = Here(playerId)) SSendClientCall(player->GetIndex(), "TMark", target, mark);
}

void SWorldTeamAgentMgr::ReqTaskRcv(uint32_t task, uint32_t param1, uint32_t param2, uint32_t playerId) {
    if (SWPlayerTeamAgent* agent = AgentOf(playerId)) agent->RcvTask(task, param1, param2);
}

void SWorldTeamAgentMgr::InvTTrans(uint32_t teamId, uint32_t mapId, int32_t x, int32_t y, int32_t z,
                                   uint32_t instanceId, uint32_t playerId) {
    constexpr uint32_t kTransInviteMs = 10000;
    SPlayer* player = Here(playerId);
    // The offer counts only while the player is still in the team that made it, so one that
    // arrives after a change of team is dropped. The captain gets none.
    if (player == nullptr || uint32_t(player->GetTeamId()) != teamId || player->GetTeamAgent().IsCaptain()) return;
    SWorldPos pos;
    pos.mapTemplateId = mapId;
    pos.instanceId = instanceId;
    pos.x = x;
    pos.y = y;
    pos.z = z;
    // The invitation carries the full destination, including the instance id, and is given a time
    // of 10000 ms, or ten seconds.
    player->GetComInvite().AddTeamTransInvite(teamId, pos, kTransInviteMs);
}
