/*
 * Sits between a player's client and the center's team manager. Requests from the player are
 * checked here and forwarded as named calls; the team itself changes when the center calls back,
 * through Create, ProcessJoin, Leaved, Kicked, Destroy or SwitchCaptain. The player's team id,
 * m_Role and m_MembNum are set and cleared together in those callbacks, while m_Registry points at
 * the world's shared record of the team and is set by RegInWorld. Registration reads the team id
 * from the player, so the id must be set before RegInWorld and still be there at UnRegInWorld.
 */
#include "social/zor_wplayerteamagent.h"

#include <cstring>

#include "actor/zor_npc.h"
#include "db/log/zor_worldstatisticmgr.h"
#include "map/zor_map.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "player/zor_playerset.h"
#include "player/zor_wplayersvruistate.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_time.h"
#include "script/zor_scriptvalpacker.h"
#include "server/zor_centershrdata.h"
#include "server/zor_scriptrpc.h"
#include "server/zor_stringres.h"
#include "server/zor_worldcomm.h"
#include "social/zor_teamproto.h"
#include "social/zor_worldteamagentmgr.h"
#include "social/zor_wteamregistry.h"
#include "task/zor_playertask.h"

using namespace teamproto;

namespace {

// World script calls to the center are built in a buffer of this size.
constexpr int32_t kCallCenterRoom = 10240;
// The center's team function switch: on (1, as the shared block starts) lets teams be made.
constexpr int32_t kTeamSwitchSlot = 6;
// Maps of this type belong to a team; leaving the team can remove the player from them, as
// DoLeaveMap decides.
constexpr int32_t kTeamMapType = 2;
// Longest role name accepted, in bytes and without the terminator.
constexpr size_t kNameMax = 16;
// Status events of joining a team and of leaving it.
constexpr int kStatusEventTeamJoin = 4;
constexpr int kStatusEventTeamLeave = 20;
// Society message of a member who logs out on a team map.
constexpr int kSocietyLogoutOnTeamMap = 138;
constexpr uint32_t kLogoutMsgShowMs = 4000;
constexpr int32_t kLogoutMsgDisplay = 2;
// The function a team's creation counts in the world statistics.
constexpr unsigned kStatFuncTeam = 8;
// Where a member record keeps its role name.
constexpr size_t kRecordNameAt = 9;

// Looks at no more than 17 bytes, so an overlong text is not scanned to its end: 16 bytes pass and
// 17 fail. Null and empty names fail too.
bool NameFits(const char* name) {
    return name != nullptr && name[0] != 0 && strnlen(name, kNameMax + 1) <= kNameMax;
}

// The status number comes from the player configuration; zero or a negative value means that no
// status is given.
void AddCommonStatus(SPlayer& player, int key) {
    if (const int status = SPlayerCommonVar(key); status > 0) player.AddStatus(uint32_t(status));
}

// A player without a body in the world has no status list, so the event is dropped.
void CommonEvent(SPlayer& player, int kind) {
    if (SNpc* body = player.GetNpc()) body->GetStatusList().OnCommonEvent(kind, 0, 0);
}

bool OnTeamMap(const SPlayer& player) {
    const SMap* map = player.GetMap();
    return map != nullptr && map->GetMapType() == kTeamMapType;
}

}  // namespace

// Values are packed in argument order behind the function name, so the order at each call site is
// part of the agreement with the center's function. If the header cannot be packed, nothing is
// sent.
template <class... Values>
void SWPlayerTeamAgent::CallCenter(const char* name, Values... values) {
    uint8_t buf[kCallCenterRoom];
    const int32_t header = SW2CRPCPackHeader(name, buf, kCallCenterRoom);
    if (header < 0) return;
    // A value that does not fit ends the list; what was packed goes out.
    SScriptValPacker packer(buf + header, kCallCenterRoom - header);
    (void)(packer.PushVal(values) && ...);
    SSendMsgToCenter(buf, uint32_t(header + packer.GetPackedSize()));
}

// ---- life cycle and queries

void SWPlayerTeamAgent::Init(int32_t slotIndex) {
    // The agent is reused with its player slot, so whatever an earlier player left behind has to
    // be reset here, above all the registry pointer.
    SPlayerFacet::Init(slotIndex);
    m_MembNum = 0;
    m_Registry = nullptr;
    m_Role = 0;
    // Starting at the present time means that a limited operation right after Init is refused; the
    // search and query timers start at 0 instead.
    m_LastOpTime = SGetMilliSecondes();
    m_LastSearchTime = m_LastQueryTime = 0;
    m_FlagMap = 0;
    m_FlagX = m_FlagY = m_FlagZ = -1;
    m_VoteAnswer = m_VoteInviteId = 0;
    m_MayStay = 0;
}

void SWPlayerTeamAgent::Unit() {
    SPlayerFacet::Unit();
    m_MembNum = 0;
}

SPlayer* SWPlayerTeamAgent::Owner() const {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

// Zero means no team, and also stands for a slot without a valid player.
uint32_t SWPlayerTeamAgent::TeamId() const {
    const SPlayer* player = Owner();
    return player != nullptr ? uint32_t(player->GetTeamId()) : 0;
}

// Counts the members known to this world's registry. The separate m_MembNum follows the center's
// messages and is the number told to the client in Leave and Kick.
int32_t SWPlayerTeamAgent::GetMembNum() const {
    return m_Registry != nullptr ? m_Registry->GetMemberCount() : 0;
}

// A successful check restarts the interval, so call it once per operation and after any test that
// should not use up the player's turn. A refused attempt leaves the time alone. Unsigned
// subtraction covers a clock that wraps.
bool SWPlayerTeamAgent::ChkOpTime() {
    const uint32_t now = SGetMilliSecondes();
    if (now - m_LastOpTime <= kOpIntervalMs) return false;
    m_LastOpTime = now;
    return true;
}

uint32_t SWPlayerTeamAgent::GetOpDeltaTime() const {
    const uint32_t now = SGetMilliSecondes();
    // A clock that reads lower than the last operation has wrapped; the largest value then reports
    // the interval as long past.
    return now < m_LastOpTime ? 0xFFFFFFFFu : now - m_LastOpTime;
}

void SWPlayerTeamAgent::RegInWorld() {
    const uint32_t team = TeamId();
    SWorldTeamAgentMgr* mgr = SGetWorldTeamAgentMgr();
    if (team == 0 || mgr == nullptr) return;
    mgr->RegTeamMember(m_PlayerIndex, team);
    // The pointer is borrowed from the manager and kept for later calls, so it must be dropped
    // through UnRegInWorld when the player leaves the team.
    m_Registry = mgr->FindTeamRegistry(team);
}

void SWPlayerTeamAgent::UnRegInWorld() {
    const uint32_t team = TeamId();
    if (SWorldTeamAgentMgr* mgr = SGetWorldTeamAgentMgr(); mgr != nullptr && team != 0)
        mgr->UnregTeamMember(m_PlayerIndex, team);
    // Cleared even when no team id is left, so that later calls find no registry.
    m_Registry = nullptr;
}

void SWPlayerTeamAgent::Active() {
    if (m_Registry != nullptr && TeamId() != 0) m_Registry->BroadcastRuntimeInfo(m_PlayerIndex);
}

void SWPlayerTeamAgent::Offline() {
    if (SPlayer* player = Owner(); player != nullptr && player->GetTeamId() != 0)
        AddCommonStatus(*player, kPlayerCommonTeamLeave);
}

// Counts by map index, so members in another instance of the same map are left out. Without a
// registry or a map the answer is 0.
int32_t SWPlayerTeamAgent::GetMapTeamMembCnt() const {
    const SPlayer* player = Owner();
    const SMap* map = player != nullptr ? player->GetMap() : nullptr;
    return m_Registry != nullptr && map != nullptr ? m_Registry->CalcMembNumInMap(map->GetIndex()) : 0;
}

// The block is written even when the player has no body or map; its fields then keep their
// defaults, and a reader still finds a block in its place.
void SWPlayerTeamAgent::FillRuntime(SByteWriter& out) const {
    SPlayer* player = Owner();
    SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    SMap* map = player != nullptr ? player->GetMap() : nullptr;
    SRuntimeBlock block;
    if (body != nullptr && map != nullptr) {
        block.level = uint8_t(player->GetLevel());
        block.life = uint8_t(body->GetLifePercent());
        block.mana = uint8_t(body->GetManaPercent());
        block.map = map->GetTemplateId();
        block.line = map->IsInstance() ? 0 : uint8_t(map->GetInstanceId());
        block.x = body->GetPosX();
        block.y = body->GetPosY();
        block.z = body->GetPosZ();
        block.combat = uint32_t(player->GetCombatVal());
        // The two bits are independent: a player with no life left and the trap value set carries
        // both.
        block.flags = uint8_t((body->GetLife() < 1 ? kRuntimeDead : 0) |
                              (player->GetShrData() != nullptr &&
                                       player->GetShrData()->GetWorldShrIData(player_shrw_team_trap) != 0
                                   ? kRuntimeWait
                                   : 0));
    }
    block.flagMap = m_FlagMap;
    block.flagX = m_FlagX;
    block.flagY = m_FlagY;
    block.Write(out);
}

// ---- the player's requests

void SWPlayerTeamAgent::SendOPResult(int32_t code) {
    SSendClientCall(m_PlayerIndex, "TeamCode", code);
}

// Sends the code and returns null, so that the checks below can refuse in a single return.
SPlayer* SWPlayerTeamAgent::Refuse(int32_t code) {
    SendOPResult(code);
    return nullptr;
}

// Gives the player when a team may be created, otherwise null with a code already sent. The
// interval is checked first, so an attempt refused for one of the later reasons still uses it up.
SPlayer* SWPlayerTeamAgent::Creator() {
    SPlayer* player = Owner();
    if (player == nullptr) return nullptr;
    if (!ChkOpTime()) return Refuse(kTeamOpTooFast);
    if (SGetCenterComShrData(kTeamSwitchSlot) == 0) return Refuse(kTeamOpBusy);
    if (player->GetTeamId() != 0) return Refuse(kTeamOpFailed);
    return player;
}

// Gives the player when he leads a team, otherwise null with a code already sent. Callers pass
// false for replies and forwarded commands that may follow each other quickly; those neither wait
// for the interval nor restart it.
SPlayer* SWPlayerTeamAgent::Captain(bool limited) {
    SPlayer* player = Owner();
    if (player == nullptr) return nullptr;
    if (limited && !ChkOpTime()) return Refuse(kTeamOpTooFast);
    if (player->GetTeamId() == 0) return Refuse(kTeamOpFailed);
    if (!IsCaptain()) return Refuse(kTeamOpPrivilege);
    return player;
}

// Differs from Captain in that it refuses silently, has no time limit and needs the registry.
SPlayer* SWPlayerTeamAgent::RegisteredCaptain() const {
    SPlayer* player = Owner();
    return player != nullptr && m_Registry != nullptr && IsCaptain() ? player : nullptr;
}

// Queries have their own timer and are dropped without a code when they come too fast, so they do
// not delay team operations.
SPlayer* SWPlayerTeamAgent::Querier() {
    SPlayer* player = Owner();
    const uint32_t now = SGetMilliSecondes();
    if (player == nullptr || now - m_LastQueryTime <= kQueryIntervalMs) return nullptr;
    m_LastQueryTime = now;
    return player;
}

// Local searches use a third timer with the same interval as queries, but tell the client when it
// is refused. The timer restarts before the map is looked up, so a failed search counts too.
SMap* SWPlayerTeamAgent::SearchMap() {
    SPlayer* player = Owner();
    if (player == nullptr) return nullptr;
    const uint32_t now = SGetMilliSecondes();
    if (now - m_LastSearchTime <= kQueryIntervalMs) {
        SendOPResult(kTeamOpTooFast);
        return nullptr;
    }
    m_LastSearchTime = now;
    SMap* map = player->GetMap();
    if (map == nullptr) SendOPResult(kTeamOpFailed);
    return map;
}

void SWPlayerTeamAgent::ReqCreate(uint32_t passive) {
    // Nothing changes here yet; the team id and the captain's role are set when the center answers
    // through Create. MayInvite passes 1 for passive.
    if (SPlayer* player = Creator()) CallCenter("CTeamMgr:ReqCreate", player->GetID(), passive);
}

void SWPlayerTeamAgent::ReqCreateCustomized(int32_t type, int32_t id, int32_t level, const char* text,
                                            int32_t s4, int32_t s5, int32_t s6, uint32_t passive) {
    if (SPlayer* player = Creator())
        CallCenter("CTeamMgr:ReqCreateCustomized", int(type), int(id), int(level),
                   text != nullptr ? text : "", int(s4), int(s5), int(s6), player->GetID(), passive);
}

void SWPlayerTeamAgent::ReqJoinByPlayerName(const char* name) {
    SPlayer* player = Owner();
    // A bad name or an existing team ends the request without a code, whereas ReqJoin reports an
    // existing team to the client.
    if (!NameFits(name) || player == nullptr || player->GetTeamId() != 0) return;
    CallCenter("CTeamMgr:ReqJoinNM", player->GetID(), name);
}

void SWPlayerTeamAgent::ReqJoin(uint32_t teamId) {
    SPlayer* player = Owner();
    if (player == nullptr) return;
    if (player->GetTeamId() != 0) return SendOPResult(kTeamOpAlreadyJoin);
    CallCenter("CTeamMgr:ReqJoin", player->GetID(), teamId);
}

void SWPlayerTeamAgent::ReplyInvite(uint32_t teamId, uint32_t answer) {
    SPlayer* player = Owner();
    if (player == nullptr) return;
    if (player->GetTeamId() != 0) return SendOPResult(kTeamOpFailed);
    CallCenter("CTeamMgr:ReplyInvite", player->GetID(), teamId, answer);
}

void SWPlayerTeamAgent::ReplyJoin(uint32_t askerId, uint32_t answer) {
    // Without the time limit a captain can answer several askers one after another.
    if (SPlayer* player = Captain(false)) CallCenter("CTeamMgr:ReplyJoin", player->GetID(), askerId, answer);
}

void SWPlayerTeamAgent::ReqSearchMemInfo(uint32_t teamId) {
    if (SPlayer* player = Querier()) CallCenter("CTeamMgr:ReqSearchMemInfo", player->GetID(), teamId);
}

void SWPlayerTeamAgent::ReqSummary(uint32_t teamId) {
    SPlayer* player = Querier();
    const SMap* map = player != nullptr ? player->GetMap() : nullptr;
    // A summary is given just for teams present on the player's own map. Querier has already
    // restarted its timer by now, so a request dropped here still counts.
    if (map == nullptr || !map->IsTeamIn(teamId)) return;
    CallCenter("CTeamMgr:ReqSum", player->GetID(), teamId);
}

void SWPlayerTeamAgent::ReqSwitchPMod(uint32_t mode) {
    SPlayer* player = Captain(true);
    if (player == nullptr) return;
    // Asking for the mode already in force succeeds at once without troubling the center. With no
    // registry the current mode is taken as 0.
    if ((m_Registry != nullptr ? m_Registry->GetPickMode() : 0) == mode) return SendOPResult(kTeamOpSuccess);
    CallCenter("CTeamMgr:ReqSwtPMod", player->GetID(), mode);
}

void SWPlayerTeamAgent::ReqSwitchMod(uint32_t mode) {
    SPlayer* player = Captain(true);
    if (player == nullptr) return;
    // The registry's mode is reduced to 0 or 1 before comparing: a stored 3 counts as 1, so a
    // request for 1 is answered with success at once.
    const uint32_t current = m_Registry != nullptr && m_Registry->GetTeamMode() != 0 ? 1 : 0;
    if (current == mode) return SendOPResult(kTeamOpSuccess);
    CallCenter("CTeamMgr:ReqSwtMod", player->GetID(), mode);
}

void SWPlayerTeamAgent::ReqSwitchCap(uint32_t captainId) {
    if (SPlayer* player = Captain(true)) CallCenter("CTeamMgr:ReqSwtCap", player->GetID(), captainId);
}

// The player stays in the team until the center confirms through Leaved; the logout value passes
// through the center call and decides there how DoLeave treats the map.
void SWPlayerTeamAgent::ReqLeave(uint32_t logout) {
    SPlayer* player = Owner();
    if (player == nullptr) return;
    if (!ChkOpTime()) return SendOPResult(kTeamOpTooFast);
    if (player->GetTeamId() == 0) return;
    CallCenter("CTeamMgr:ReqLeave", player->GetID(), logout);
}

void SWPlayerTeamAgent::ReqKick(uint32_t targetId) {
    if (SPlayer* player = Captain(true)) CallCenter("CTeamMgr:ReqKick", player->GetID(), targetId);
}

void SWPlayerTeamAgent::ReqDissmiss() {
    if (SPlayer* player = Captain(true)) CallCenter("CTeamMgr:ReqDissmiss", player->GetID());
}

// A player without a team first asks for one, and the invitation follows behind that request.
// ReqCreate checks the interval itself, so checking it again here would refuse the invitation
// right after the creation had restarted the timer.
bool SWPlayerTeamAgent::MayInvite() {
    if (TeamId() == 0) {
        ReqCreate(1);
        return true;
    }
    if (ChkOpTime()) return true;
    SendOPResult(kTeamOpTooFast);
    return false;
}

void SWPlayerTeamAgent::ReqInviteName(const char* name) {
    SPlayer* player = Owner();
    if (player == nullptr) return;
    if (name == nullptr || name[0] == 0) return SendOPResult(kTeamOpFailed);
    // A name that is too long is dropped silently. NameFits stands before MayInvite so that a bad
    // name neither creates a team nor uses up the interval.
    if (NameFits(name) && MayInvite()) CallCenter("CTeamMgr:ReqInviteNM", player->GetID(), name);
}

void SWPlayerTeamAgent::ReqInviteId(uint32_t targetId) {
    SPlayer* player = Owner();
    if (player != nullptr && MayInvite()) CallCenter("CTeamMgr:ReqInviteId", player->GetID(), targetId);
}

void SWPlayerTeamAgent::ReqSearchActivityLs(uint32_t activity) {
    if (SPlayer* player = Owner()) CallCenter("CTeamMgr:ReqSearchActivityTeam", player->GetID(), activity);
}

void SWPlayerTeamAgent::ReqModify(int32_t type, int32_t id, int32_t level, const char* text, int32_t s4,
                                  int32_t s5, int32_t s6) {
    SPlayer* player = RegisteredCaptain();
    if (player == nullptr) return;
    if (text == nullptr) text = "";
    // The text must leave one byte of its field for the terminator, so a length equal to
    // kTextField is already too long.
    if (strnlen(text, kTextField) >= kTextField) return SendOPResult(kTeamOpTextTooLong);
    CallCenter("CTeamMgr:ReqModify", player->GetID(), int(type), int(id), int(level), text, int(s4), int(s5),
               int(s6));
}

void SWPlayerTeamAgent::ReqChgGroup(uint32_t memberId, int32_t group) {
    if (SPlayer* player = RegisteredCaptain())
        CallCenter("CTeamMgr:ReqCG", player->GetID(), memberId, int(group));
}

void SWPlayerTeamAgent::ReqMark(uint32_t target, int32_t mark) {
    if (SPlayer* player = RegisteredCaptain())
        CallCenter("CTeamMgr:ReqMark", player->GetID(), target, int(mark));
}

// The flag is remembered even when no player or team is there to receive it. FillRuntime repeats
// the map, x and y in each runtime block; the height goes out in this call alone.
void SWPlayerTeamAgent::ReqFlag(uint32_t map, int32_t x, int32_t y, int32_t z) {
    m_FlagMap = map;
    m_FlagX = x;
    m_FlagY = y;
    m_FlagZ = z;
    if (SPlayer* player = Owner())
        CallCenter("CTeamMgr:ReqFlag", player->GetID(), map, int(x), int(y), int(z));
}

void SWPlayerTeamAgent::ReqSearchLocalPlayers(const char* name, int32_t prof, int32_t minLv, int32_t maxLv,
                                              const char* league, int32_t a, int32_t b, int32_t c) {
    // Answered by the map itself from the players on it; the center is not asked.
    if (SMap* map = SearchMap()) map->SearchLocalPlayerTo(Owner(), name, prof, minLv, maxLv, league, a, b, c);
}

void SWPlayerTeamAgent::ReqSearchLocalLs(const char* pattern, int32_t page) {
    if (SMap* map = SearchMap()) map->SearchLocalTeamTo(Owner(), pattern, page);
}

void SWPlayerTeamAgent::ReqRstInst(uint32_t mapId) {
    if (SPlayer* player = Captain(false)) CallCenter("CTeamMgr:ReqRstInst", player->GetID(), mapId);
}

void SWPlayerTeamAgent::ReqTaskRcv(uint32_t task, uint32_t param1, uint32_t param2) {
    if (SPlayer* player = Captain(false))
        CallCenter("CTeamMgr:ReqTaskRcv", player->GetID(), task, param1, param2);
}

void SWPlayerTeamAgent::ReqRandomTeam(int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5, int32_t v6,
                                      int32_t v7, int32_t v8, int32_t p1, int32_t p2, int32_t p3) {
    SPlayer* player = Owner();
    if (player == nullptr) return;
    // A player alone may ask for a random team. Within one, the captain alone may, and with at
    // most 4 members: a team of 5 is turned away without a code.
    if (m_Registry != nullptr && (!IsCaptain() || m_Registry->GetMemberCount() > 4)) return;
    // Comes before the window check, so a request made with another window open still uses up the
    // interval.
    if (!ChkOpTime()) return SendOPResult(kTeamOpTooFast);
    if (player->GetSvrUIState().GetCurUIType() != player_svr_ui_randomteam) return;
    CallCenter("CTeamMgr:ReqRT", player->GetID(), v1, v2, v3, v4, v5, v6, v7, v8, p1, p2, p3);
}

void SWPlayerTeamAgent::ReqTransToCaptain(int32_t value) {
    SPlayer* player = Owner();
    const SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    if (m_Registry == nullptr || body == nullptr || body->GetMap() == nullptr) return;
    CallCenter("CTeamMgr:ReqTransToCap", player->GetID(), value);
}

void SWPlayerTeamAgent::ReqTeamTrans() {
    SPlayer* player = Owner();
    // The order matters: ChkOpTime comes after the captain test, so a member who is not captain
    // does not lose his interval by asking.
    if (m_Registry == nullptr || player == nullptr || !IsCaptain() || !ChkOpTime() ||
        player->GetSvrUIState().GetCurUIType() != player_svr_ui_randomteam)
        return;
    const SNpc* body = player->GetNpc();
    const SMap* map = body != nullptr ? body->GetMap() : nullptr;
    if (map == nullptr) return;
    // Position and map are read from the same body, so the center gets a place that belongs
    // together.
    const SLogicVectorBase& pos = body->GetPos();
    CallCenter("CTeamMgr:ReqTeamTrans", player->GetID(), map->GetTemplateId(), pos.x, pos.y, pos.z,
               map->GetInstanceId());
}

void SWPlayerTeamAgent::ReqEditInfo() {
    if (RegisteredCaptain() != nullptr) SendEditInfo();
}

// ---- the center's calls

void SWPlayerTeamAgent::OnJoined() {
    SPlayer* player = Owner();
    player->OnJoinTeam();
    AddCommonStatus(*player, kPlayerCommonTeamJoin);
}

// The record begins with the member's id. Contacts are added just for other members found in this
// world's player set, so the player himself and members elsewhere are passed over.
void SWPlayerTeamAgent::AddContactOf(const uint8_t* record) {
    SPlayer* player = Owner();
    SPlayerSet* players = SGetPlayerSet();
    const uint32_t id = SByteReader(record, kMemberRecord).U32();
    SPlayer* member =
        players != nullptr && player != nullptr && id != player->GetID() ? players->FindPlayer(id) : nullptr;
    if (member == nullptr || !member->IsValid()) return;
    char name[kNameField];
    SByteReader(record + kRecordNameAt, kNameField).Text(name, sizeof name);
    player->GetFriendAgent().ReqAddContacter(name);
}

void SWPlayerTeamAgent::Create(uint32_t teamId) {
    SPlayer* player = Owner();
    if (player == nullptr) return;
    player->SetTeamId(teamId);
    // Role 2 is the captain, as SwitchCaptain shows.
    m_Role = 2;
    m_MembNum = 1;
    m_VoteAnswer = 0;
    SSendClientCall(m_PlayerIndex, "CTeam", teamId);
    if (SWorldStatisticMgr* stat = SGetWorldStatistic()) stat->UseFunc(kStatFuncTeam, player->GetLevel());
    OnJoined();
}

// Bytes 6 to 9 hold the team id and the low four bits of byte 10 the player's role; member records
// follow from kJoinHead. The message must be at least that long, because the length arithmetic is
// unsigned.
void SWPlayerTeamAgent::ProcessJoin(const uint8_t* msg, size_t len) {
    SPlayer* player = Owner();
    if (player == nullptr) return;
    SByteReader in(msg, len);
    in.Skip(6);
    player->SetTeamId(in.U32());
    m_VoteAnswer = 0;
    m_Role = msg[10] & 0x0F;
    // The records describe the other members, so the player is added on top: three records make a
    // team of 4.
    m_MembNum = int32_t((len - kJoinHead) / kMemberRecord + 1);
    uint8_t packet[kCenterMsgMax];
    SByteWriter out(packet, sizeof packet);
    // The client gets the center's data unchanged from byte 6 on, behind its own two-byte head.
    out.U8(kFamily).U8(kPackJoin).Bytes(msg + 6, len - 6);
    SSendMsgToPlayer(m_PlayerIndex, packet, uint32_t(out.Pos()), 1);
    OnJoined();
    // Walks whole records only; a shorter rest at the end is left unread.
    for (size_t at = kJoinHead; at + kMemberRecord <= len; at += kMemberRecord) AddContactOf(msg + at);
    CommonEvent(*player, kStatusEventTeamJoin);
}

// The length is not looked at here, so the message must hold a complete member record behind its
// six-byte head.
void SWPlayerTeamAgent::ProcessAddMemb(const uint8_t* msg, size_t) {
    SPlayer* player = Owner();
    if (player == nullptr) return;
    ++m_MembNum;
    uint8_t packet[kPackAddMemberLen];
    SByteWriter out(packet, sizeof packet);
    out.U8(kFamily).U8(kPackAddMember).Bytes(msg + 6, kMemberRecord);
    SSendMsgToPlayer(m_PlayerIndex, packet, uint32_t(out.Pos()), 1);
    AddContactOf(msg + 6);
    CommonEvent(*player, kStatusEventTeamJoin);
}

// Another member has left; the player's own departure goes through Leaved. The count is lowered
// first, so a team of 3 is reported to the client as 2.
void SWPlayerTeamAgent::Leave(uint32_t leaverId) {
    if (TeamId() == 0) return;
    --m_MembNum;
    SSendClientCall(m_PlayerIndex, "LTMemb", leaverId, uint32_t(m_MembNum));
}

void SWPlayerTeamAgent::Kick(uint32_t kickedId) {
    if (TeamId() == 0) return;
    --m_MembNum;
    SSendClientCall(m_PlayerIndex, "KTMemb", kickedId, uint32_t(m_MembNum));
}

void SWPlayerTeamAgent::Leaved(uint32_t logout) {
    SPlayer* player = Owner();
    if (player == nullptr || player->GetTeamId() == 0) return;
    // Event and status come before DoLeave, while the player is still a member and on his map.
    // DoLeave clears the team id, so a repeated call ends at the test above.
    CommonEvent(*player, kStatusEventTeamLeave);
    AddCommonStatus(*player, kPlayerCommonTeamLeave);
    DoLeave(logout);
    SSendClientCall(m_PlayerIndex, "LTeam");
}

// Like Leaved, but without the leave status, and with the map always handled as for a player who
// stays online.
void SWPlayerTeamAgent::Kicked() {
    SPlayer* player = Owner();
    if (player == nullptr || player->GetTeamId() == 0) return;
    CommonEvent(*player, kStatusEventTeamLeave);
    DoLeave(0);
    SSendClientCall(m_PlayerIndex, "KTeam");
}

void SWPlayerTeamAgent::RcvTask(uint32_t task, uint32_t param1, uint32_t param2) {
    SPlayer* player = Owner();
    if (player != nullptr && player->GetTeamId() != 0) player->GetTask().ProcTaskRcv(task, param1, param2, 1);
}

// A dissolved team raises neither the leave event nor the leave status.
void SWPlayerTeamAgent::Destroy() {
    SPlayer* player = Owner();
    if (player == nullptr || player->GetTeamId() == 0) return;
    DoLeave(0);
    SSendClientCall(m_PlayerIndex, "DTeam");
}

// Shared end of Leaved, Kicked and Destroy. A player who stays online may have to leave the team
// map; one who logs out stays where he is, and the members on team maps are told instead. Both
// branches read m_Registry, so they must run before the player is unregistered.
void SWPlayerTeamAgent::DoLeave(uint32_t logout) {
    SPlayer* player = Owner();
    if (player == nullptr) return;
    if (logout == 0) {
        DoLeaveMap();
    } else if (m_Registry != nullptr && OnTeamMap(*player)) {
        const SStringRes* res = SGetStringRes();
        const uint32_t id = res != nullptr ? res->SocietyStringID(kSocietyLogoutOnTeamMap) : 0;
        // The iteration position is kept in the registry, not here, so nothing inside the loop may
        // start another pass over the same team.
        m_Registry->BeginIter();
        while (SPlayer* member = m_Registry->NextIter()) {
            if (!OnTeamMap(*member)) continue;
            member->GetChater().SysMsgID(id, kSocietyLogoutOnTeamMap, 0, player->GetName(), "", "", "", 0,
                                         kLogoutMsgShowMs, kLogoutMsgDisplay, 0);
        }
    }
    // Called while the team id is still set, so that code run from it can tell which team is being
    // left; UnRegInWorld, for one, needs the id.
    player->OnLeavTeam();
    player->SetTeamId(0);
    m_Role = 0;
    m_MembNum = 0;
}

// Removes the player from a team map, or sets m_MayStay and leaves him there. With two or more
// registered members he stays if none of the others is on the same map. If A leaves while B shares
// the map, A is removed; if B and C are elsewhere, A may stay.
void SWPlayerTeamAgent::DoLeaveMap() {
    SPlayer* player = Owner();
    SMap* map = player != nullptr ? player->GetMap() : nullptr;
    if (map == nullptr) return;
    if (map->GetMapType() != kTeamMapType) {
        m_MayStay = 1;
        return;
    }
    if (m_Registry != nullptr && m_Registry->GetMemberCount() >= 2) {
        bool shared = false;
        for (const auto& [id, slot] : m_Registry->GetMembers()) {
            SPlayer* member = g_Players.Get(slot);
            // Maps are compared by address, so a member in another instance of the same template
            // does not count as sharing it. Empty slots and the player himself are skipped.
            shared = shared || (member != nullptr && member != player && member->GetMap() == map);
        }
        if (!shared) {
            m_MayStay = 1;
            return;
        }
    }
    map->KickPlayer(player);
    m_MayStay = 0;
}

void SWPlayerTeamAgent::SwitchCaptain(uint32_t captainId) {
    SPlayer* player = Owner();
    if (player == nullptr) return;
    // The old captain is lowered before the new one is raised, so naming the present captain again
    // takes him from 2 to 1 and back to 2. Other members keep their role.
    if (m_Role == 2) m_Role = 1;
    if (player->GetID() == captainId) m_Role = 2;
    SSendClientCall(m_PlayerIndex, "STCap", captainId);
}

void SWPlayerTeamAgent::SwitchMode(uint32_t mode) {
    SSendClientCall(m_PlayerIndex, "TeamM", mode);
}

void SWPlayerTeamAgent::SwitchPickMode(uint32_t mode) {
    SSendClientCall(m_PlayerIndex, "TeamPM", mode);
}

void SWPlayerTeamAgent::SwitchPickLine(int32_t line) {
    SSendClientCall(m_PlayerIndex, "TeamPL", line);
}

void SWPlayerTeamAgent::Invited(const char* captainName, uint32_t teamId, const char* inviterName) {
    SSendClientCall(m_PlayerIndex, "TInvite", captainName, teamId, inviterName);
}

void SWPlayerTeamAgent::NotiReqJoin(const char* askerName, uint32_t askerId, const char* passerName) {
    SSendClientCall(m_PlayerIndex, "TNotiJn", askerName, askerId, passerName);
}

void SWPlayerTeamAgent::Event(uint32_t type, uint32_t value) {
    SSendClientCall(m_PlayerIndex, "TeamEvent", type, value);
}

void SWPlayerTeamAgent::ProcessChgGroup(const uint8_t* msg) {
    uint8_t packet[kPackChgGroupLen];
    SByteWriter out(packet, sizeof packet);
    // The client gets bytes 10 to 13 and byte 14 of the message; bytes 6 to 9 are left out.
    out.U8(kFamily).U8(kPackChgGroup).Bytes(msg + 10, 4).U8(msg[14]);
    SSendMsgToPlayer(m_PlayerIndex, packet, uint32_t(out.Pos()), 1);
}

void SWPlayerTeamAgent::ProcessSummary(const uint8_t* msg, size_t len) {
    // Room for the largest team; the copy takes the center's data from byte 6 on, behind the
    // client's own head.
    uint8_t packet[kSummaryHead + kMaxMembers * kSummaryRecord];
    SByteWriter out(packet, sizeof packet);
    out.U8(kFamily).U8(kPackSummary).Bytes(msg + 6, len - 6);
    SSendMsgToPlayer(m_PlayerIndex, packet, uint32_t(out.Pos()), 0);
}

void SWPlayerTeamAgent::ProcessMemInfo(const uint8_t* msg, size_t len) {
    uint8_t packet[kMemInfoHead + kMaxMembers * kMemInfoRecord];
    SByteWriter out(packet, sizeof packet);
    out.U8(kFamily).U8(kPackMemInfo).Bytes(msg + 6, len - 6);
    SSendMsgToPlayer(m_PlayerIndex, packet, uint32_t(out.Pos()), 0);
}

// Reads the team's settings from the registry as this world knows them, without asking the center,
// so a change requested through ReqModify shows up once the registry has it.
void SWPlayerTeamAgent::SendEditInfo() {
    if (m_Registry == nullptr) return;
    uint8_t packet[kPackEditLen];
    SByteWriter out(packet, sizeof packet);
    out.U8(kFamily).U8(kPackEdit).U8(uint8_t(m_Registry->GetActivityType()));
    out.U32(uint32_t(m_Registry->GetActivityId())).U8(uint8_t(m_Registry->GetActivityLevel()));
    out.Text(m_Registry->GetDesc(), kTextField);
    for (int i = 0; i < 3; ++i) out.U8(uint8_t(m_Registry->GetSetting(i)));
    SSendMsgToPlayer(m_PlayerIndex, packet, uint32_t(out.Pos()), 0);
}
