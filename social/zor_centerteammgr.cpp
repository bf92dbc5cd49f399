/*
 * Carries a team from its pool block to its release, and a player's request from the script call
 * to the answer. Create enters a team in m_Teams only after the team's own Create succeeds;
 * lookups by id and the timed pass then reach it through that map until Destroy or Unit frees it.
 * A request on a team resolves the player id, finds the player's own team or one by id, and lets
 * SCTeam decide. Report and ByOwnTeam keep success silent, while requests that must confirm
 * success call SendResult themselves. An offline asker gets no message.
 */
#include "social/zor_centerteammgr.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <type_traits>

#include "login/zor_centerplayermgr.h"
#include "login/zor_cplayer.h"
#include "map/zor_centerinstshrdata.h"
#include "map/zor_centermapmgr.h"
#include "map/zor_maptemplate.h"
#include "map/zor_maptplcols.h"
#include "runtime/zor_bytecodec.h"
#include "script/zor_scriptenv.h"
#include "server/zor_centercomm.h"
#include "server/zor_servercore.h"
#include "server/zor_timetask.h"

using namespace teamproto;

namespace {

constexpr uint32_t kTimeTaskLevel = 8;

// Null both for a player who is not online and for a missing player manager, so the requests treat
// the two alike.
SCPlayer* Online(uint32_t id) {
    SCenterPlayerMgr* mgr = SGetCenterPlayerMgr();
    return mgr != nullptr ? mgr->FindPlayer(id) : nullptr;
}

void LogFail(const char* text) {
    SSysDbgLog(text, kSysLogServer, kSysLevelImportant, kSysLogNoDb);
}

}  // namespace

// Unit empties m_Teams, so a second run from here after an earlier Unit finds no team to free
// twice.
SCenterTeamMgr::~SCenterTeamMgr() {
    Unit();
}

bool SCenterTeamMgr::Init() {
    m_LastId = 4294966296u;
    IScriptEnv* env = SGetScriptEnv();
    if (env == nullptr || !env->PushVal(SSCRIPTOBJARG{this, "SCenterTeamMgr"}) ||
        !env->SetGlobal("CTeamMgr")) {
        LogFail("SCenterTeamMgr Init failed: script");
        return false;
    }
    m_Arranger.Init();
    if (!SRegTimeTask(kTimeTaskLevel, &SCenterTeamMgr::TimeTrigger1FPSInvoker, this)) {
        LogFail("SCenterTeamMgr Init failed: time task");
        return false;
    }
    return true;
}

void SCenterTeamMgr::Unit() {
    m_Arranger.Unit();
    // The teams were built with placement new in pool blocks, so each needs its destructor called
    // by hand before its block goes back. The map holds dead pointers until the clear below.
    for (auto& [id, team] : m_Teams) {
        team->~SCTeam();
        m_Pool.Free(team);
    }
    m_Teams.clear();
}

// Byte 1 is the message kind, hence the minimum length of 2. Any other kind is dropped without an
// answer.
void SCenterTeamMgr::ProcessWorldMsg(uint32_t, const uint8_t* data, int32_t length) {
    if (data != nullptr && length >= 2 && data[1] == kWEnter) ProcessEnter(data, length);
}

void SCenterTeamMgr::ProcessEnter(const uint8_t* data, int32_t length) {
    SEnterMsg msg;
    // The sign test must come before the cast: a length of -1 would turn into a huge size_t and
    // defeat the reader's bounds.
    if (length < 0 || !SEnterMsg::Read(data, size_t(length), msg)) return;
    if (SCTeam* team = FindTeam(msg.team))
        team->EnterInstance(msg.mapId, msg.level, msg.mode, msg.position, msg.create, msg.data, kEnterDataNum,
                            msg.sourceMapId, msg.sourceInstanceId);
}

// The time task hands back the pointer given to it in Init. The cast is valid because that was a
// SCenterTeamMgr*; registering a base class pointer instead would break it.
void SCenterTeamMgr::TimeTrigger1FPSInvoker(void* module) {
    static_cast<SCenterTeamMgr*>(module)->TimeTrigger1FPS();
}

void SCenterTeamMgr::TimeTrigger1FPS() {
    // While a team's pass runs, the members of the teams kMembersAhead on and the teams
    // kTeamsAhead on load.
    constexpr int kMembersAhead = 2, kTeamsAhead = 4;
    // Both iterators run ahead of the pass. Before it starts, teams 0 to 3 and the members of
    // teams 0 and 1 are requested; the step for team 0 then adds team 4 and the members of team 2.
    // Near the end they stop at end() while the pass goes on.
    auto members = m_Teams.begin(), teams = m_Teams.begin();
    for (int step = 0; step < kTeamsAhead && teams != m_Teams.end(); ++step) {
        teams++->second->PrefetchTeam();
        if (step < kMembersAhead) members++->second->PrefetchMembers();
    }
    for (auto it = m_Teams.begin(); it != m_Teams.end();) {
        SCTeam* team = it->second;
        // Moves on before Active runs, so that a team destroyed in its own pass does not take the
        // loop's iterator with it. The two prefetch iterators are also past this team by then, and
        // a map erase invalidates only the erased node.
        ++it;
        if (members != m_Teams.end()) members++->second->PrefetchMembers();
        if (teams != m_Teams.end()) teams++->second->PrefetchTeam();
        team->Active();
    }
}

// Id 0 is never handed out. From the start value 4294966296 the first id is 4294966297, the 999th
// is 4294967295, and the next increment wraps to 0 and gives 1.
uint32_t SCenterTeamMgr::GenID() {
    if (++m_LastId == 0) m_LastId = 1;
    return m_LastId;
}

SCTeam* SCenterTeamMgr::FindTeam(uint32_t id) const {
    auto it = m_Teams.find(id);
    return it != m_Teams.end() ? it->second : nullptr;
}

// A linear walk over all teams in ascending id order, unlike the map lookup by id; if two teams
// matched, the lower id would win.
SCTeam* SCenterTeamMgr::FindTeam(const char* uuid) const {
    if (uuid == nullptr) return nullptr;
    // The 50-byte fields compare up to their terminators.
    for (const auto& [id, team] : m_Teams)
        if (std::strncmp(team->GetUUID(), uuid, kUUIDField) == 0) return team;
    return nullptr;
}

int32_t SCenterTeamMgr::Create(SCPlayer* player, uint32_t passive) {
    if (player == nullptr) return kTeamOpFailed;
    // The size test caps the teams at the pool size, which is also the number of map nodes
    // m_TeamRoom is sized for. A full pool answers kTeamOpBusy before an id is used.
    void* block = m_Teams.size() < kTeamPoolSize ? m_Pool.Alloc() : nullptr;
    if (block == nullptr) return kTeamOpBusy;
    SCTeam* team = new (block) SCTeam();
    team->Init(GenID());
    // Any non-zero code is a failure. The team is not in m_Teams yet, so it is taken apart right
    // here, and the id it was given stays used up.
    if (const int32_t code = team->Create(player, passive)) {
        team->Unit();
        team->~SCTeam();
        m_Pool.Free(block);
        return code;
    }
    m_Teams[team->GetId()] = team;
    return kTeamOpSuccess;
}

// The order matters: the id is read while the object lives, and the team's own Destroy runs while
// FindTeam can still find it. It leaves the map before its memory is released. Every pointer to
// the team is dead afterwards.
void SCenterTeamMgr::Destroy(SCTeam* team) {
    if (team == nullptr) return;
    const uint32_t id = team->GetId();
    team->Destroy();
    m_Teams.erase(id);
    team->Unit();
    team->~SCTeam();
    m_Pool.Free(team);
}

// The player must not be null. The first failing test picks the code, so a player who has a team
// and is also not ready gets kTeamOpAlreadyInTeam.
int32_t SCenterTeamMgr::ChkJoinTeamCond(SCPlayer* player) const {
    if (player->GetTeam() != nullptr) return kTeamOpAlreadyInTeam;
    if ((player->GetDataReady() & kCPlayerReadyWorld) == 0) return kTeamOpBusy;
    if ((player->GetPlayerTeam().GetPermissions() & kTeamPermJoin) == 0) return kTeamOpPrivilege;
    return kTeamOpSuccess;
}

// May free the team, so a caller must not touch its pointer after this call.
void SCenterTeamMgr::ChkDestroyPassiveTeam(SCTeam* team) {
    if (team != nullptr && team->IsPassive() && !team->HasPending()) Destroy(team);
}

void SCenterTeamMgr::SendResult(SCPlayer* player, int32_t code) {
    if (player != nullptr) player->CallPlayerWorld("TeamMgr:ResCode", player->GetID(), uint32_t(code));
}

SCTeam* SCenterTeamMgr::OwnTeam(SCPlayer* player) {
    SCTeam* team = player->GetTeam();
    if (team == nullptr) SendResult(player, kTeamOpFailed);
    return team;
}

SCTeam* SCenterTeamMgr::TeamById(SCPlayer* player, uint32_t teamId) {
    SCTeam* team = FindTeam(teamId);
    if (team == nullptr) SendResult(player, kTeamOpFailed);
    return team;
}

int32_t SCenterTeamMgr::Report(SCPlayer* player, int32_t code) {
    if (code != kTeamOpSuccess) SendResult(player, code);
    return code == kTeamOpSuccess ? 1 : 0;
}

// Args comes from the team method's signature and Values from the call, as one shared pack would
// fail to deduce when the types differ. Each value is converted to the method's own parameter
// type, so both packs need the same length. The team is not used after op returns, since op may
// have ended it.
template <class R, class... Args, class... Values>
int32_t SCenterTeamMgr::ByOwnTeam(uint32_t playerId, R (SCTeam::*op)(SCPlayer*, Args...), Values... values) {
    SCPlayer* player = Online(playerId);
    SCTeam* team = player != nullptr ? OwnTeam(player) : nullptr;
    if (team == nullptr) return 0;
    // A void method has no code to pass on, and handing its result to Report would not compile.
    if constexpr (std::is_void_v<R>) {
        (team->*op)(player, Args(values)...);
        return 1;
    } else {
        return Report(player, (team->*op)(player, Args(values)...));
    }
}

// ---- the worlds' requests

int32_t SCenterTeamMgr::ReqCreate(uint32_t playerId, uint32_t passive) {
    SCPlayer* player = Online(playerId);
    return player != nullptr ? Report(player, Create(player, passive)) : 0;
}

int32_t SCenterTeamMgr::ReqCreateCustomized(int32_t type, int32_t id, int32_t level, const char* text,
                                            int32_t s4, int32_t s5, int32_t s6, uint32_t playerId,
                                            uint32_t passive) {
    // The steps are not undone together: if the team is created but ReqModify fails, the result is
    // 0 and the team remains. ReqModify finds the new team through the player.
    return ReqCreate(playerId, passive) != 0 && ReqModify(playerId, type, id, level, text, s4, s5, s6) != 0
               ? 1
               : 0;
}

int32_t SCenterTeamMgr::ReqInviteId(uint32_t playerId, uint32_t targetId) {
    SCPlayer* player = Online(playerId);
    SCTeam* team = player != nullptr ? OwnTeam(player) : nullptr;
    if (team == nullptr) return 0;
    const int32_t code = team->ReqInvite(player, targetId);
    // Success is answered too, with kTeamOpInviteSuccess, which is why this does not go through
    // ByOwnTeam.
    SendResult(player, code == kTeamOpSuccess ? kTeamOpInviteSuccess : code);
    return code == kTeamOpSuccess ? 1 : 0;
}

SCPlayer* SCenterTeamMgr::NamedOnline(SCPlayer* player, const char* name) {
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    SCPlayer* named = players != nullptr ? players->FindPlayerByName(name) : nullptr;
    if (named == nullptr) SendResult(player, kTeamOpNotOnline);
    return named;
}

int32_t SCenterTeamMgr::ReqInviteNM(uint32_t playerId, const char* name) {
    SCPlayer* player = Online(playerId);
    // The team is checked before the name, so an asker without a team gets kTeamOpFailed rather
    // than kTeamOpNotOnline, and only one code is sent.
    if (player == nullptr || name == nullptr || OwnTeam(player) == nullptr) return 0;
    SCPlayer* target = NamedOnline(player, name);
    return target != nullptr ? ReqInviteId(playerId, target->GetID()) : 0;
}

int32_t SCenterTeamMgr::ReqJoin(uint32_t playerId, uint32_t teamId) {
    SCPlayer* player = Online(playerId);
    SCTeam* team = player != nullptr ? TeamById(player, teamId) : nullptr;
    if (team == nullptr) return 0;
    const int32_t code = team->ReqJoin(player);
    SendResult(player, code == kTeamOpSuccess ? kTeamOpPassed : code);
    return code == kTeamOpSuccess ? 1 : 0;
}

int32_t SCenterTeamMgr::ReqJoinNM(uint32_t playerId, const char* name) {
    SCPlayer* player = Online(playerId);
    SCPlayer* member = player != nullptr && name != nullptr ? NamedOnline(player, name) : nullptr;
    if (member == nullptr) return 0;
    if (member->GetTeam() == nullptr) {
        SendResult(player, kTeamOpTargetNotInTeam);
        return 0;
    }
    // The name only serves to find the team id; ReqJoin then looks the team up again and sends the
    // answer.
    return ReqJoin(playerId, member->GetPlayerTeam().GetTeamId());
}

int32_t SCenterTeamMgr::ReplyInvite(uint32_t playerId, uint32_t teamId, uint32_t answer) {
    SCPlayer* player = Online(playerId);
    // The team comes by id because the invited player is not expected to have it as his own team
    // yet.
    SCTeam* team = player != nullptr ? TeamById(player, teamId) : nullptr;
    if (team == nullptr) return 0;
    const int32_t code = team->ReplyInvite(playerId, answer);
    // After answer 0 a passive team with nothing else pending is destroyed. Report below needs
    // only the player and the saved code.
    if (code == kTeamOpSuccess && answer == 0) ChkDestroyPassiveTeam(team);
    return Report(player, code);
}

int32_t SCenterTeamMgr::ReplyJoin(uint32_t playerId, uint32_t askerId, uint32_t answer) {
    SCPlayer* player = Online(playerId);
    SCTeam* team = player != nullptr ? OwnTeam(player) : nullptr;
    if (team == nullptr) return 0;
    const int32_t code = team->ReqReplyJoin(player, askerId, answer);
    if (code == kTeamOpSuccess && answer == 0) ChkDestroyPassiveTeam(team);
    return Report(player, code);
}

int32_t SCenterTeamMgr::ReqLeave(uint32_t playerId, uint32_t logout) {
    return ByOwnTeam(playerId, &SCTeam::ReqLeave, logout);
}

int32_t SCenterTeamMgr::ReqKick(uint32_t playerId, uint32_t targetId) {
    return ByOwnTeam(playerId, &SCTeam::ReqKick, targetId);
}

int32_t SCenterTeamMgr::ReqDissmiss(uint32_t playerId) {
    return ByOwnTeam(playerId, &SCTeam::ReqDissmiss);
}

int32_t SCenterTeamMgr::ReqSwtCap(uint32_t playerId, uint32_t targetId) {
    return ByOwnTeam(playerId, &SCTeam::ReqSwitchCaptain, targetId);
}

int32_t SCenterTeamMgr::ReqSwtMod(uint32_t playerId, uint32_t mode) {
    return ByOwnTeam(playerId, &SCTeam::ReqSwitchTeamMode, mode);
}

int32_t SCenterTeamMgr::ReqSwtPMod(uint32_t playerId, uint32_t mode) {
    return ByOwnTeam(playerId, &SCTeam::ReqSwitchPickMode, mode);
}

int32_t SCenterTeamMgr::ReqSwtPLine(uint32_t playerId, int32_t line) {
    return ByOwnTeam(playerId, &SCTeam::ReqSwitchPickLine, line);
}

int32_t SCenterTeamMgr::ReqModify(uint32_t playerId, int32_t type, int32_t id, int32_t level,
                                  const char* text, int32_t s4, int32_t s5, int32_t s6) {
    return ByOwnTeam(playerId, &SCTeam::ReqModify, type, id, level, text, s4, s5, s6);
}

int32_t SCenterTeamMgr::ReqCG(uint32_t playerId, uint32_t memberId, int32_t group) {
    return ByOwnTeam(playerId, &SCTeam::ReqCG, memberId, group);
}

int32_t SCenterTeamMgr::ReqMark(uint32_t playerId, uint32_t target, int32_t mark) {
    return ByOwnTeam(playerId, &SCTeam::ReqMark, target, mark);
}

int32_t SCenterTeamMgr::ReqFlag(uint32_t playerId, uint32_t map, int32_t x, int32_t y, int32_t z) {
    return ByOwnTeam(playerId, &SCTeam::ReqFlag, map, x, y, z);
}

int32_t SCenterTeamMgr::ReqSum(uint32_t playerId, uint32_t teamId) {
    SCPlayer* player = Online(playerId);
    // Looked up by id, so the asker may ask about a team he does not belong to.
    SCTeam* team = player != nullptr ? TeamById(player, teamId) : nullptr;
    return team != nullptr ? Report(player, team->ReqSummary(player)) : 0;
}

int32_t SCenterTeamMgr::ReqSearchMemInfo(uint32_t playerId, uint32_t teamId) {
    SCPlayer* player = Online(playerId);
    SCTeam* team = player != nullptr ? TeamById(player, teamId) : nullptr;
    return team != nullptr ? Report(player, team->ReqSearchMemInfo(player)) : 0;
}

int32_t SCenterTeamMgr::ReqSearchActivityTeam(uint32_t playerId, uint32_t activity) {
    SCPlayer* player = Online(playerId);
    if (player == nullptr) return 0;
    SCenterMapMgr* maps = SGetCenterMapMgr();
    uint8_t msg[kActivityHead + kMaxActivityTeams * kActivityRecord];
    SByteWriter out(msg, sizeof msg);
    // The head is module, kind, player id and a count still at 0. The count sits at offset 1 + 1 +
    // 4 = 6, where it is filled in after the loop.
    out.U8(kCenterModule).U8(kCActivity).U32(playerId).U8(0);
    uint8_t listed = 0;
    for (const auto& [id, team] : m_Teams) {
        // The buffer has room for kMaxActivityTeams records. When more teams match, those with the
        // lowest ids are listed.
        if (listed >= kMaxActivityTeams) break;
        SCPlayer* captain = team->GetCaptain();
        if (captain == nullptr ||
            uint32_t(captain->GetShrData()->GetWorldShrIData(player_shrw_activity_task)) != activity ||
            maps == nullptr)
            continue;
        const SWorldPos& pos = captain->GetWorldPos();
        const SCenterInstanceShrData* shared = maps->FindInstShrData(pos.mapTemplateId, pos.instanceId);
        // Every reason to skip a team is tested before its first byte is written, so no partial
        // record reaches the message. A field added below must also be counted in kActivityRecord.
        if (shared == nullptr) continue;
        out.U32(id).Text(captain->GetRoleName(), kNameField).Text(team->GetText(), kTextField);
        out.U8(uint8_t(captain->GetLevel()))
            .U8(uint8_t(team->GetTeamMemNum()))
            .U32(uint32_t(shared->GetComData(kInstShrActivity)));
        ++listed;
    }
    out.PutAt<uint8_t>(6, listed);
    // The list is sent even when it is empty. The result is 1 only if the writer reports no error
    // and the send succeeds.
    return out.Ok() && SSendMsgToWorld(player->GetWorldID(), msg, uint32_t(out.Pos())) ? 1 : 0;
}

int32_t SCenterTeamMgr::ReqRstInst(uint32_t playerId, uint32_t mapId) {
    SCPlayer* player = Online(playerId);
    SCTeam* team = player != nullptr ? OwnTeam(player) : nullptr;
    if (team == nullptr) return 0;
    const int32_t code = team->ReqResetInstance(player, mapId);
    SendResult(player, code);
    return code == kTeamOpSuccess ? 1 : 0;
}

int32_t SCenterTeamMgr::ReqTaskRcv(uint32_t playerId, uint32_t task, uint32_t param1, uint32_t param2) {
    return ByOwnTeam(playerId, &SCTeam::ReqTaskRcv, task, param1, param2);
}

int32_t SCenterTeamMgr::ReqRT(uint32_t playerId, int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5,
                              int32_t v6, int32_t v7, int32_t v8, int32_t p1, int32_t p2, int32_t p3) {
    SCPlayer* player = Online(playerId);
    if (player == nullptr) return 0;
    // The order is fixed: v1 to v8 fill indexes 0 to 7 and p1 to p3 fill 8 to 10, so kValueNum
    // must be at least 11 to compile.
    const int32_t values[SRandomInstReq::kValueNum] = {v1, v2, v3, v4, v5, v6, v7, v8, p1, p2, p3};
    const int32_t code = player->GetPlayerTeam().RandomInst(values);
    SendResult(player, code == kTeamOpSuccess ? kTeamOpSuccess : kTeamOpPassed);
    return 1;
}

void SCenterTeamMgr::ReqTransToCap(uint32_t playerId, int32_t mapKind) {
    SCPlayer* player = Online(playerId);
    if (player == nullptr) return;
    SCTeam* team = FindTeam(player->GetPlayerTeam().GetTeamId());
    if (team == nullptr) return SendResult(player, kTeamOpFailed);
    SCPlayer* captain = team->GetCaptain();
    if (captain == nullptr) return;
    const SWorldPos& pos = captain->GetWorldPos();
    // Static, so the column is looked up on the first call only.
    static const int32_t kCateCol = SMapTplCol("map_cate");
    // A mapKind of 0 or less accepts any map. A mismatch ends the request without a message, as
    // does a missing captain above.
    if (mapKind > 0 && SMapTemplateQueryer(pos.mapTemplateId).GetInt(kCateCol) != mapKind) return;
    char command[96];
    // The longest command, with 10-digit unsigned and 11-character signed values, takes 71
    // characters and a terminator, so 96 bytes hold it uncut.
    std::snprintf(command, sizeof command, "Me:ChangeMap(%u,%d,%d,%d,%u)", pos.mapTemplateId, pos.x, pos.y, pos.z,
                  pos.instanceId);
    player->WorldExcScript(command);
}

void SCenterTeamMgr::ReqTeamTrans(uint32_t playerId, uint32_t mapId, int32_t x, int32_t y, int32_t z,
                                  uint32_t instanceId) {
    SCPlayer* player = Online(playerId);
    if (player == nullptr) return;
    SCTeam* team = FindTeam(player->GetPlayerTeam().GetTeamId());
    if (team == nullptr) return SendResult(player, kTeamOpFailed);
    const int32_t code = team->ReqTeamTrans(player, mapId, x, y, z, instanceId);
    // Success is confirmed with kTeamOpPassed, as in ReqJoin; any other code goes out unchanged.
    SendResult(player, code == kTeamOpSuccess ? kTeamOpPassed : code);
}
