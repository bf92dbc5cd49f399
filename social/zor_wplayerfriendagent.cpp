/*
 * Turns a player's friend requests into calls to the center, and the center's notices into client
 * calls, without holding a friend list. A request finds its player, runs its local checks, and
 * then either answers with a friend code through Msg or goes out through SCallCenterRpc. Summoning
 * takes two players: ReqSummon marks the summoner with a status, OnReqSummon asks the target's
 * client, and ReplyReqSummon marks the target or sends a cancel. The rate-limited requests share
 * the one timestamp of ChkOpTime, so one kind can hold back another. Init must run first, because
 * the player is found through the index it stores.
 */
#include "social/zor_wplayerfriendagent.h"

#include <cstring>

#include "actor/zor_npc.h"
#include "actor/zor_npcstatuslist.h"
#include "map/zor_map.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "runtime/zor_time.h"
#include "server/zor_centercall.h"
#include "server/zor_centercomm.h"
#include "server/zor_centershrdata.h"
#include "server/zor_rpcpack.h"
#include "server/zor_servercore.h"
#include "server/zor_stringres.h"
#include "server/zor_worldcomm.h"
#include "social/zor_friendproto.h"
#include "social/zor_worldchatmgr.h"

using namespace frdproto;

namespace {

constexpr uint32_t kFriendMsgShowMs = 2000;
constexpr int32_t kSocietyDataLimited = 129;
constexpr int32_t kFriendServiceSlot = 5;
constexpr int32_t kSummonMapType = 4;
// Group names in requests must stay one byte below kMaxGroupName; the length comes from strlen, so
// the limit counts bytes and not characters.
constexpr size_t kMaxGroupRequestName = kMaxGroupName - 1;
// Cancel reasons sent to the center: 1 when the target declined, 2 when it accepted but cannot be
// moved or its reply could not be sent. OnReqSummon sends 0 when the target is unable before its
// client is even asked.
constexpr uint32_t kCancelTargetRefused = 1;
constexpr uint32_t kCancelTargetStuck = 2;

// A 0 in the center's shared slot stops the requests that ask here; ReqSetFeel and
// ReqAddAppendRelation are among those that do not ask.
bool ServiceOff() {
    return SGetCenterComShrData(kFriendServiceSlot) == 0;
}

size_t Len(const char* text) {
    return text != nullptr ? std::strlen(text) : 0;
}

const char* OrEmpty(const char* text) {
    return text != nullptr ? text : "";
}

// Applied to both ends of a summon: a player who is dead or still has an action in the delayer can
// neither summon nor be moved.
bool Busy(SPlayer& player) {
    return player.IsDead() || player.GetActionDelayer().HasAction();
}

}  // namespace

void SWPlayerFriendAgent::Init(int32_t playerIndex) {
    SPlayerFacet::Init(playerIndex);
    // Starting from the current time makes ChkOpTime refuse requests during the first second after
    // Init.
    m_LastOpTime = SGetMilliSecondes();
    m_CoupleName[0] = '\0';
    m_Married = 0;
    SPlayer* player = g_Players.Get(playerIndex);
    // Sets the limit back to the configured base, overwriting whatever ModFriendsLimit had added,
    // so extra room must be granted again after each Init.
    if (player != nullptr && player->GetShrData() != nullptr)
        player->GetShrData()->ChgWorldShrIData(player_shrw_friend_limit,
                                               SPlayerCommonVar(kPlayerCommonFriendBaseCnt));
}

void SWPlayerFriendAgent::Unit() {
    SPlayerFacet::Unit();
}

// The count lives in the player's task values and not in a field of the agent; GetFriendCnt reads
// the same value back.
void SWPlayerFriendAgent::OnFriendCntChg(int32_t count) {
    if (SPlayer* player = g_Players.Get(m_PlayerIndex))
        player->GetTask().ChgTaskVal(kTaskFriendCnt, uint32_t(count));
}

int32_t SWPlayerFriendAgent::GetFriendCnt() const {
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    return player != nullptr ? int32_t(player->GetTask().GetTaskVal(kTaskFriendCnt)) : 0;
}

void SWPlayerFriendAgent::ModFriendsLimit(int32_t delta) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr || player->GetShrData() == nullptr) return;
    SCWPlayerShrData* shr = player->GetShrData();
    // Summed in 64 bits so that a large delta cannot wrap before the cap is applied. With a limit
    // of 140, a delta of 20 gives 160 and is stored as 150.
    const int64_t sum = int64_t(shr->GetWorldShrIData(player_shrw_friend_limit)) + delta;
    shr->ChgWorldShrIData(player_shrw_friend_limit, int32_t(sum > kMaxFriendLimit ? kMaxFriendLimit : sum));
}

void SWPlayerFriendAgent::SetCouple(const char* name, uint32_t married) {
    // strncpy writes no terminator when the name fills all kMaxName bytes, so the next line sets
    // one; a longer name is cut. A null name is stored as empty, which HasUnmarriagedCouple reads
    // as no partner.
    std::strncpy(m_CoupleName, OrEmpty(name), kMaxName);
    m_CoupleName[kMaxName] = '\0';
    m_Married = married;
}

void SWPlayerFriendAgent::EnableSumAct(int32_t summoner, int32_t enable) {
    // A nonzero summoner switches the right to summon, which CanSummon tests; 0 switches the right
    // to be moved, which OnReqSummon and CanTrans test.
    if (SPlayer* player = g_Players.Get(m_PlayerIndex))
        player->EnableAction(summoner != 0 ? kActionFriendSummon : kActionFriendTrans, enable);
}

bool SWPlayerFriendAgent::ChkOpTime() {
    const uint32_t now = SGetMilliSecondes();
    // The unsigned difference stays right when the millisecond counter wraps: last 0xFFFFFF00 and
    // now 0x00000400 give 1280, which passes. A gap of exactly 1000 is refused, and a refusal
    // leaves the time alone, so repeated tries do not prolong the wait.
    if (now - m_LastOpTime <= kOpIntervalMs) return false;
    m_LastOpTime = now;
    return true;
}

bool SWPlayerFriendAgent::IsSelf(const char* name) const {
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    // True only for a byte-exact match with the role name. A null name or a missing player gives
    // false, so callers test for an empty name themselves.
    return player != nullptr && name != nullptr && std::strcmp(name, player->GetRoleName()) == 0;
}

void SWPlayerFriendAgent::Msg(int32_t code, uint32_t notify) const {
    if (notify != 0) SWorldSendFriendMsg(m_PlayerIndex, code);
}

// ---- requests

void SWPlayerFriendAgent::ReqAddFrd(const char* name, uint32_t group, uint32_t notify) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr) return;
    if (SIsCurSvrDataLimit()) {
        SWorldSendSocietyMsg(m_PlayerIndex, kSocietyDataLimited, 0);
        return;
    }
    // ChkOpTime comes first and takes the slot, so a request refused below for its name or group
    // still holds back the next one.
    if (!ChkOpTime() || ServiceOff()) return Msg(kFrdBusy, notify);
    if (Len(name) == 0) return Msg(kFrdNoRole, notify);
    if (IsSelf(name)) return Msg(kFrdFailed, notify);
    if (Len(name) > kMaxName) return Msg(kFrdNoRole, notify);
    if (group == 0) return Msg(kFrdFailed, notify);
    SCallCenterRpc("CFrdMgr:ReqAddFrd", player->GetID(), name, group, notify);
}

// Not rate-limited, so several proposals can be answered within the same second.
void SWPlayerFriendAgent::ReplyReqAddFrd(uint32_t accept, const char* name, uint32_t group, uint32_t notify) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr) return;
    if (ServiceOff()) return Msg(kFrdBusy);
    if (Len(name) == 0) return Msg(kFrdNoRole);
    if (IsSelf(name)) return Msg(kFrdFailed, notify);
    SCallCenterRpc("CFrdMgr:ReplyReqAddFrd", player->GetID(), accept, name, group, notify);
}

void SWPlayerFriendAgent::ReqRmvFrd(const char* name) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr) return;
    if (SIsCurSvrDataLimit()) {
        SWorldSendSocietyMsg(m_PlayerIndex, kSocietyDataLimited, 0);
        return;
    }
    // The partner cannot be removed as a friend. Testing this ahead of ChkOpTime means the refusal
    // does not use up the request slot.
    if (std::strcmp(OrEmpty(name), m_CoupleName) == 0) return Msg(kFrdPartner);
    if (ServiceOff()) return Msg(kFrdBusy);
    if (Len(name) == 0) return Msg(kFrdNoRole);
    if (Len(name) > kMaxName) return Msg(kFrdNotAdded);
    // Tested last, so only a removal that passed the other checks takes the slot.
    if (!ChkOpTime()) return Msg(kFrdBusy);
    SCallCenterRpc("CFrdMgr:RmvFrd", player->GetID(), name);
}

void SWPlayerFriendAgent::ReqAddContacter(const char* name) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    // Every refusal here is silent, unlike in ReqAddFrd.
    if (player == nullptr || ServiceOff() || Len(name) == 0 || IsSelf(name)) return;
    SCallCenterRpc("CFrdMgr:ReqAddContacter", player->GetID(), name);
}

void SWPlayerFriendAgent::ReqCrtGrp(const char* name) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr) return;
    if (!ChkOpTime() || ServiceOff()) return Msg(kFrdBusy);
    if (Len(name) == 0 || Len(name) > kMaxGroupRequestName) return Msg(kFrdGroupNameRule);
    SCallCenterRpc("CFrdMgr:CrtGrp", player->GetID(), name);
}

void SWPlayerFriendAgent::ReqRenGrp(uint32_t group, const char* name) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr) return;
    if (!ChkOpTime() || ServiceOff()) return Msg(kFrdBusy);
    if (Len(name) == 0) return Msg(kFrdGroupNameRule);
    // The groups from kGroupDefault to kGroupContact are fixed and keep their names; group 0 is
    // turned down separately below.
    if (group >= kGroupDefault && group <= kGroupContact) return Msg(kFrdFailed);
    if (Len(name) > kMaxGroupRequestName) return Msg(kFrdGroupNameRule);
    if (group == 0) return Msg(kFrdFailed);
    SCallCenterRpc("CFrdMgr:RenGrp", player->GetID(), group, name);
}

void SWPlayerFriendAgent::ReqDelGrp(uint32_t group) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr) return;
    if (!ChkOpTime() || ServiceOff()) return Msg(kFrdBusy);
    // One comparison covers 0 and the fixed groups, since the id is unsigned; only ids above
    // kGroupContact can be deleted.
    if (group <= kGroupContact) return Msg(kFrdFailed);
    SCallCenterRpc("CFrdMgr:DelGrp", player->GetID(), group);
}

void SWPlayerFriendAgent::ReqSetFeel(const char* text) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    // Null is dropped silently, but an empty text passes and goes to the center.
    if (player == nullptr || text == nullptr) return;
    if (Len(text) > kMaxMood) return Msg(kFrdMoodLong);
    SCallCenterRpc("CFrdMgr:ChgF", player->GetID(), text);
}

void SWPlayerFriendAgent::RspSetPreventUnFam(uint32_t flag) {
    if (SPlayer* player = g_Players.Get(m_PlayerIndex))
        SCallCenterRpc("CFrdMgr:SetPreventUnFam", player->GetID(), flag);
}

void SWPlayerFriendAgent::BroadcastFrdMsg(const char* text, uint32_t onlineOnly, uint32_t includeCouple) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr || Len(text) == 0) return;
    SCallCenterRpc("CFrdMgr:BroadcastFrdMsg", player->GetID(), text, onlineOnly, includeCouple);
}

void SWPlayerFriendAgent::AddIntimity(const char* name, int32_t amount) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr) return;
    if (ServiceOff()) return Msg(kFrdBusy);
    if (Len(name) == 0) return Msg(kFrdNoRole);
    // Both sides are given by role name here, the own name first, whereas ReqAddFrd and
    // ReqImtAction identify the player by id.
    SCallCenterRpc("CFrdMgr:AddIntimity", player->GetRoleName(), name, int(amount));
}

void SWPlayerFriendAgent::ReqImtAction(const char* name, uint32_t notify) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr) return;
    if (ServiceOff()) return Msg(kFrdBusy);
    if (Len(name) == 0) return Msg(kFrdNoRole);
    if (IsSelf(name)) return Msg(kFrdFailed, notify);
    SCallCenterRpc("CFrdMgr:ReqImtAction", player->GetID(), name, notify);
}

void SWPlayerFriendAgent::ReplyReqImtAction(uint32_t accept, const char* name, uint32_t proposerId,
                                            uint32_t notify) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr) return;
    if (ServiceOff()) return Msg(kFrdBusy);
    if (Len(name) == 0) return Msg(kFrdNoRole);
    if (IsSelf(name)) return Msg(kFrdFailed, notify);
    SCallCenterRpc("CFrdMgr:ReplyReqImtAction", player->GetID(), accept, name, proposerId, notify);
}

void SWPlayerFriendAgent::ReqAddAppendRelation(const char* name, uint32_t kind) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    // Only kinds 0 and 1 are accepted; a higher one is dropped without a message.
    if (player == nullptr || kind > 1) return;
    if (Len(name) == 0) return Msg(kFrdNoRole);
    if (IsSelf(name)) return Msg(kFrdFailed);
    if (Len(name) > kMaxName) return Msg(kFrdNoRole);
    // The named player goes first and the own name second, the reverse of AddIntimity; the same
    // order holds for RmvAppendRelation.
    SCallCenterRpc("CFrdMgr:AddAppendRelation", name, player->GetRoleName(), kind);
}

void SWPlayerFriendAgent::ReqRmvAppendRelation(const char* name, uint32_t kind) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr || kind > 1) return;
    if (!ChkOpTime()) return Msg(kFrdBusy);
    if (Len(name) == 0) return Msg(kFrdNoRole);
    if (IsSelf(name)) return Msg(kFrdFailed);
    if (Len(name) > kMaxName) return Msg(kFrdNoRole);
    SCallCenterRpc("CFrdMgr:RmvAppendRelation", name, player->GetRoleName(), kind);
}

int32_t SWPlayerFriendAgent::CanSummon() const {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    if (body == nullptr) return kFrdFailed;
    // Tested ahead of the general checks so that a summon still under way gets its own code and
    // not the plain failure.
    if (body->GetStatusList().IsHaveStatusByTemplateID(uint32_t(SPlayerCommonVar(kPlayerFrdSummonStatus))))
        return kFrdSummonPending;
    if (!player->IsActionEnabled(kActionFriendSummon) || Busy(*player)) return kFrdFailed;
    return kFrdOk;
}

bool SWPlayerFriendAgent::CanTrans() const {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    // The body test must stay first: a non-null body implies a non-null player, which the later
    // terms dereference.
    return body != nullptr && player->IsActionEnabled(kActionFriendTrans) &&
           !body->GetStatusList().IsHaveStatusByTemplateID(
               uint32_t(SPlayerCommonVar(kPlayerFrdTransStatus))) &&
           !Busy(*player);
}

void SWPlayerFriendAgent::ReqSummon(const char* name, uint32_t notify) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr) return;
    if (ServiceOff()) return Msg(kFrdBusy);
    if (Len(name) == 0) return Msg(kFrdNoRole);
    if (IsSelf(name)) return Msg(kFrdFailed, notify);
    // The code from CanSummon is shown even when notify is 0.
    if (const int32_t code = CanSummon(); code != kFrdOk) return Msg(code);
    SNpc* body = player->GetNpc();
    SMap* map = player->GetMap();
    if (body == nullptr || map == nullptr) return;
    const int32_t sameLeague = map->GetMapType() == kSummonMapType ? 1 : 0;
    // The status goes on only after the call was sent. CanSummon refuses while it is present, so
    // adding it after a failed call would block summoning with no request under way.
    if (SCallCenterRpc("CFrdMgr:ReqSummon", player->GetID(), name, notify, int(sameLeague)))
        body->GetStatusList().AddStatus(int(body->GetId()),
                                        uint32_t(SPlayerCommonVar(kPlayerFrdSummonStatus)), 0, 0, 0, 0,
                                        nullptr, 0, 0, -2);
}

void SWPlayerFriendAgent::ReplyReqSummon(uint32_t accept, const char* name, uint32_t summonerId,
                                         uint32_t notify) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    if (body == nullptr) return;
    // Declining needs no check of the target's own state, so it comes before CanTrans.
    if (accept == 0) return SendCancelSummon(summonerId, player->GetID(), kCancelTargetRefused);
    // Checked again at reply time, because the player may have died, begun an action or lost the
    // right since OnReqSummon. The player sees a failure and the summoner's request is cancelled.
    if (!CanTrans()) {
        Msg(kFrdFailed);
        return SendCancelSummon(summonerId, player->GetID(), kCancelTargetStuck);
    }
    // The target is marked only when the acceptance went out; CanTrans then refuses a second one
    // while the status lasts. If the call fails, a cancel is sent so that the summoner's request
    // is not left open.
    if (SCallCenterRpc("CFrdMgr:ReplyReqSummon", player->GetID(), accept, OrEmpty(name), summonerId, notify))
        body->GetStatusList().AddStatus(int(body->GetId()), uint32_t(SPlayerCommonVar(kPlayerFrdTransStatus)),
                                        0, 0, 0, 0, nullptr, 0, 0, -2);
    else
        SendCancelSummon(summonerId, player->GetID(), kCancelTargetStuck);
}

void SWPlayerFriendAgent::SendCancelSummon(uint32_t summonerId, uint32_t targetId, uint32_t reason) {
    SCallCenterRpc("CFrdMgr:CancelSummon", summonerId, targetId, reason);
}

// ---- notices

void SWPlayerFriendAgent::OnReqAddFrd(const char* name) {
    SSendClientCall(m_PlayerIndex, "FOnReqAddFrd", OrEmpty(name));
}

void SWPlayerFriendAgent::OnReqImtAction(const char* name, uint32_t proposerId) {
    SSendClientCall(m_PlayerIndex, "FOnReqImtAction", OrEmpty(name), proposerId);
}

void SWPlayerFriendAgent::OnReqSummon(const char* name, uint32_t summonerId) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr) return;
    // A target who cannot be moved is never asked: the cancel goes back at once with reason 0 and
    // the client sees nothing.
    if (!player->IsActionEnabled(kActionFriendTrans) || Busy(*player))
        return SendCancelSummon(summonerId, player->GetID(), 0);
    SSendClientCall(m_PlayerIndex, "FOnReqSummon", OrEmpty(name), summonerId);
}

void SWPlayerFriendAgent::CrtGrp(uint32_t group, const char* name) {
    SSendClientCall(m_PlayerIndex, "FCrtGrp", group, OrEmpty(name));
}

void SWPlayerFriendAgent::RenGrp(uint32_t group, const char* name) {
    SSendClientCall(m_PlayerIndex, "FRenGrp", group, OrEmpty(name));
}

void SWPlayerFriendAgent::ChgGrp(const char* name, uint32_t group) {
    SSendClientCall(m_PlayerIndex, "FChgGrp", OrEmpty(name), group);
}

void SWPlayerFriendAgent::DelGrp(uint32_t group) {
    SSendClientCall(m_PlayerIndex, "FDelGrp", group);
}

void SWPlayerFriendAgent::RmvFrd(const char* name) {
    SSendClientCall(m_PlayerIndex, "FRmvFrd", OrEmpty(name));
}

void SWPlayerFriendAgent::SetPreventSuc(uint32_t flag) {
    SSendClientCall(m_PlayerIndex, "FSetPvtSuc", flag);
}

void SWPlayerFriendAgent::OnChgNpcCoupleName(const char* name, int32_t broadcast) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    if (body == nullptr) return;
    if (broadcast == 0) {
        SSendClientCall(m_PlayerIndex, "CC", body->GetId(), OrEmpty(name));
        return;
    }
    // Packed once here, so that everyone around the body receives the same bytes; a packed length
    // of 0 sends nothing.
    uint8_t buf[kClientCallBuffer];
    const uint32_t len =
        SPackRPCCall(SS2CRPCPackHeader, buf, kClientCallBuffer, "CC", body->GetId(), OrEmpty(name));
    if (len != 0) body->Broadcast(buf, len, 0, 0, 0, 0xFFFFFFFFu, 0);
}

void SWorldSendFriendMsg(int32_t playerIndex, int32_t code) {
    SPlayer* player = g_Players.Get(playerIndex);
    const SStringRes* res = SGetStringRes();
    if (player == nullptr || res == nullptr) return;
    // The code serves twice: it selects the string to show and travels along as the message's own
    // code.
    player->GetChater().SysMsgID(res->FriendResStringID(code), code, frdproto::kSysMsgType, "", "", "", "", 0,
                                 kFriendMsgShowMs, 1, 0);
}
