// The lifecycle of a world player: online and loading, entering the world and the game,
// the ways out, the final save and the end of the record.
#include <cstdio>
#include <cstring>
#include <iterator>

#include "actor/zor_npc.h"
#include "actor/zor_npcset.h"
#include "db/log/zor_logicloghelper.h"
#include "db/log/zor_worldstatisticmgr.h"
#include "db/zor_dbprocs.h"
#include "itemlist/zor_ibshopproto.h"
#include "map/zor_map.h"
#include "map/zor_maptemplate.h"
#include "pet/zor_ride.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "player/zor_worldplayertransport.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_time.h"
#include "script/zor_scriptcallhelper.h"
#include "server/zor_centercomm.h"
#include "server/zor_centershrdata.h"
#include "server/zor_runnerloger.h"
#include "server/zor_servercore.h"
#include "server/zor_stringres.h"

namespace {

constexpr int kTplInstanceCol = 10;
// Task value 1: bit 18 set once the role entered the game, bit 22 once the entry fix ran.
constexpr uint32_t kTaskRoleFlags = 1;
constexpr uint32_t kTaskBitEntered = 18;
constexpr uint32_t kTaskBitEntryFix = 22;
// Slot of the center's shared data that switches the transfer trace: while it holds 0, Trace and
// the long line in OnDBLoadReady write nothing.
constexpr int32_t kShrTransTrace = 6750;
constexpr int32_t kPKModeOnEnter = 1;
constexpr int32_t kStatusEventLogout = 19;
// Common game events of entering and leaving the game.
constexpr int32_t kEnterGameEvent = 55;
constexpr int32_t kLeaveGameEvent = 56;

void Log(SSysDbgLogEvent event, const char* text) {
    SSysDbgLog(text, event, kSysLevelImportant, kSysLogNoDb);
}

// Formats one position for the trace as label, template, instance and coordinates: template 12,
// instance 3 at 100,200,0 under " Enter:" becomes " Enter:12-3-100,200,0". A longer text is cut at
// size.
void PutPos(char* out, size_t size, const char* label, const SWorldPos& p) {
    std::snprintf(out, size, "%s%u-%u-%d,%d,%d", label, p.mapTemplateId, p.instanceId, p.x, p.y, p.z);
}

}  // namespace

// Runs the named script under PlayerEvent with the player as its first argument and, when level is
// not null, the level as its second. With no script environment, no valid call or a refused
// argument the event is skipped and the caller is not told.
void SPlayer::CallEvent(const char* name, const int32_t* level) {
    IScriptEnv* env = SGetScriptEnv();
    if (env == nullptr) return;
    SScriptCallHelper call(env, SSDataPath("PlayerEvent", name), 0);
    if (!call.IsValid() || !env->PushVal(SSCRIPTOBJARG{this, "SPlayer"})) return;
    if (level != nullptr && !env->PushVal(int(*level))) return;
    call.DoCall();
}

// The spy's own test comes first, so no string is looked up for an action it does not want. A
// mapTpl of 0 means that the action concerns no map and the table's text goes out alone.
void SPlayer::RecordAction(int32_t kind, int32_t stringIndex, uint32_t mapTpl) {
    if (!m_Spyer.IsNeedRecordAction(kind)) return;
    const SStringRes* strings = SGetStringRes();
    const char* text = strings != nullptr ? strings->PlayerResString(stringIndex) : nullptr;
    if (mapTpl == 0) {
        m_Spyer.RecordPlayerAction(kind, text);
        return;
    }
    // The map's template id follows the text; the table's text is never used as a format.
    char line[65];
    std::snprintf(line, sizeof line, "%s%u", text != nullptr ? text : "", mapTpl);
    m_Spyer.RecordPlayerAction(kind, line);
}

// Tests the center's switch before formatting, so a call costs little while tracing is off. The
// name is put directly before the text, which is why some callers begin theirs with a space.
void SPlayer::Trace(const char* text) const {
    if (SGetCenterComShrData(kShrTransTrace) == 0) return;
    char line[512];
    std::snprintf(line, sizeof line, "%s%s", GetName(), text);
    Log(kSysLogPlayer, line);
}

bool SPlayer::SyncCurPlayer() {
    // Id, the UUID (50), the name (17) and account (32) fields, whether play time is limited,
    // the time.
    uint8_t msg[kS2CSyncCurPlayerLength] = {};
    // Play time counts as limited unless the center's record says otherwise, so a player without a
    // shared record is reported as limited.
    const bool limited =
        m_ShrData == nullptr || m_ShrData->GetCenterShrIData(player_shrc_enthral_exempt) == 0;
    SByteWriter(msg, sizeof msg)
        .U8(kS2CSyncCurPlayer)
        .U32(m_ID)
        .Text(m_UUID, 50)
        .Text(GetName(), 17)
        .Text(m_Account, 32)
        .U8(limited ? 1 : 0)
        .U32(SUnixTimeStamp());
    // The whole buffer is sent whatever the fields fill, and it starts zeroed, so bytes left
    // unwritten reach the client as 0.
    return SendMsgToClient(msg, sizeof msg, 0);
}

// Valid only while loading. The client is told who it is before the load is started, and if that
// message cannot be sent nothing is loaded. OnDBLoadReady, which accepts the same state only,
// carries the entry on.
bool SPlayer::Online() {
    if (m_State != kPlayerStateLoading || !SyncCurPlayer()) return false;
    return m_DBMgr.LoadAll();
}

// Chooses where the loaded role appears, queues the fallbacks and starts the entry. It relies on
// m_ExchgPos holding the saved position that ApplyBaseRecord put there.
void SPlayer::OnDBLoadReady() {
    if (m_State != kPlayerStateLoading) return;
    // A template with 0 in this column has no instances of its own to return to, so a saved
    // instance id of 7 becomes 0 before a map is looked up with it.
    if (SMapTemplateQueryer(m_ExchgPos.mapTemplateId).GetInt(kTplInstanceCol) == 0) m_ExchgPos.instanceId = 0;
    if (m_EnterPos.IsUsable()) {
        // A requested entry position takes precedence over the saved one, which moves to
        // m_LeavePos. Emptying m_ExchgPos makes AttachMap skip its direct attempt and go straight
        // to the queued points.
        m_ChgToPos = m_EnterPos;
        m_LeavePos = m_ExchgPos;
        m_ExchgPos.Unset(true);
    } else {
        m_ChgToPos = m_ExchgPos;
    }
    if (SGetCenterComShrData(kShrTransTrace) != 0) {
        char a[64], b[64], c[64], d[64], line[320];
        PutPos(a, sizeof a, " Enter:", m_EnterPos);
        PutPos(b, sizeof b, " ChgTo:", m_ChgToPos);
        PutPos(c, sizeof c, " Leave:", m_LeavePos);
        PutPos(d, sizeof d, " Exchging:", m_ExchgPos);
        std::snprintf(line, sizeof line, "--%sDBLoadReady!%s%s%s%s", GetName(), a, b, c, d);
        Log(kSysLogPlayer, line);
    }
    // The schedule has to stand before AttachWorld is called: AttachMap falls back on it, and
    // without one a failed first attempt would end in OnAttachFailed at once.
    BeginScheduleTrans(kTransEnterWorld);
    PushScheduleTransTask(kTransPointChgTo);
    // During a server exchange the revive position is no fallback, so a destination that fails
    // leads directly to the give-up point.
    if (!IsSvrExchging()) PushScheduleTransTask(kTransPointRevive);
    PushScheduleTransTask(kTransPointGiveUp);
    AttachWorld();
}

// Puts the player into this world once a map has taken the body. If AttachMap leaves it without a
// map, because the attempt failed or another world was asked, nothing is registered and
// m_IsInWorld stays 0, so the call can be repeated.
void SPlayer::AttachWorld() {
    if (m_IsInWorld != 0) return;
    AttachMap();
    if (GetMap() == nullptr) return;
    // Set only after the body is placed: while it is 0, GoToMap uses AttachNpcToMap for a body
    // that stands on no map, and afterwards it uses LocalChangeMap.
    m_IsInWorld = 1;
    m_TeamAgent.RegInWorld();
    m_League.AttachWolrd();
    m_DBMgr.AttachWorld();
    m_Messager.AttachWorld();
    ExchangeDone();
}

void SPlayer::ExchangeDone() {
    // The center hears that this transfer ended before the entry may ask for another (a remote
    // revive does): it holds its messages to the player from a transfer's start to its end.
    if (SWorldPlayerTransport* trans = SGetWorldPlayerTransport()) trans->NotiTransDone(m_ID);
    if (m_State == kPlayerStateLoading) {
        // The state changes before the entry runs. If a step of OnEnterGame leads to another
        // transfer, the next ExchangeDone finds the player in the game and does not run the entry
        // a second time.
        m_State = kPlayerStateInGame;
        OnEnterGame();
    }
    if (SNpc* body = GetNpc()) body->RefreshTrap();
}

void SPlayer::OnEnterGame() {
    // The resets due since the last login run before anything else of the entry and before the
    // player can act: a count made at once (an instance entered, a new role's gift) would
    // otherwise be wiped by the first pass's reset.
    const uint32_t now = SUnixTimeStamp();
    m_Task.ActivePerday(now);
    m_Task.ActivePerweak(now);
    CallEvent("OnEnterGame");
    SyncEnd();
    // The block for a new role runs while the bit is clear and sets it as its last step, so the
    // OnNewRole script still sees the bit unset.
    if (!m_Task.GetTaskValBit(kTaskRoleFlags, kTaskBitEntered)) {
        CallEvent("OnNewRole");
        EnableAction(kActionSysReport, 1);
        SSendClientCall(m_Index, "ChkSys");
        m_Task.ChgTaskValBit(kTaskRoleFlags, kTaskBitEntered, 1);
    }
    // The stored life goes back on the new body before its life is looked at: only a role
    // that left the game dead is revived at its revive position, not every role that logs in.
    m_DBMgr.OnEnterGame();
    SNpc* body = GetNpc();
    // The body's life is below 1 only for a role stored dead. This revive may start a transfer to
    // another world, which ExchangeDone has allowed for by reporting the finished one first.
    if (body != nullptr && body->GetLife() < 1) ExcRevive(kReviveRemote, 1);
    SendCenterData();
    // Until here m_IP holds the address stored with the role by ApplyBaseRecord; from now on it is
    // that of the present connection. Code that needs the stored one must run earlier.
    m_IP = m_Messager.GetIp();
    m_DBMgr.Online();
    LogStayEvent(kEnterGameEvent, true);
    m_ItemList.Online();
    m_BattleMan.OnEnterGame();
    m_BattleRace.Online();
    RecordAction(kSpyEnterGame, kStrEnterGame, 0);
    if (body != nullptr) body->ChgPKMode(kPKModeOnEnter);
    m_Antienthral.Online();
    m_IBAgent.UpdateIB();
    m_Prayer.Online();
    m_Task.Online();
    m_CreatureList.Online();
    m_RankAgent.Online();
    m_Constellation.Online();
    m_League.Online();
    m_GMAgent.Online();
    // A configured id of 0 or below means that there is no online buff; the test also keeps a
    // negative value from turning into a huge unsigned template id.
    if (const int32_t buff = SPlayerCommonVar(kPlayerOnlineBuffId); buff > 0) AddStatus(uint32_t(buff));
    OnEnterGameFix();
    ReqOnlineStatus();
    ChkContiOnlineTime();
    m_CoolDownAgent.Online();
    m_FuncSwitch.Online();
    m_Sale.Online();
    m_Signgup.Online();
    m_FirstGift.Online();
    m_Answer.Online();
    // Called last, so the script finds the parts above already online, whereas OnEnterGame and
    // OnNewRole run before them.
    CallEvent("OnEnterGameDone");
}

// Runs once per role, guarded by its task bit. The bit is set even if no ride is activated, so a
// ride activated later is not adjusted by it.
void SPlayer::OnEnterGameFix() {
    if (m_Task.GetTaskValBit(kTaskRoleFlags, kTaskBitEntryFix)) return;
    if (SRide* ride = m_RideList.GetCurActivatedRide())
        ride->ModLife(ride->GetCompoundAttr(ride_ca_lifelimit));
    m_Task.ChgTaskValBit(kTaskRoleFlags, kTaskBitEntryFix, 1);
}

// Only sends the query. The context names the kind of result and the player's id, so that the
// answer can be matched to this role when it arrives.
void SPlayer::ReqOnlineStatus() {
    uint8_t context[kDBPartContextLength] = {};
    SByteWriter(context, sizeof context).U8(kPlayerDBRetId).U8(kDBRetOnlineStatus).U32(m_ID);
    SDBGetSpecialStatus(m_Messager.GetIp(), context, kDBContextLength, GetDataSvr());
}

// False means either that the player has no body or that the status list refused the status; the
// two are not told apart.
bool SPlayer::AddStatus(uint32_t templateId) {
    SNpc* body = GetNpc();
    return body != nullptr && body->GetStatusList().AddStatus(body->GetIndex(), templateId, 0, 0, 0, 0,
                                                              nullptr, 0, 0, kStatusPersistKeep) != 0;
}

bool SPlayer::IsHaveStatus(uint32_t templateId) {
    SNpc* body = GetNpc();
    return body != nullptr && body->GetStatusList().IsHaveStatusByTemplateID(templateId);
}

// True says only that there was a body to work on, not that it carried the status. Use
// IsHaveStatus beforehand if that matters.
bool SPlayer::RmvStatusByTpltId(uint32_t templateId) {
    SNpc* body = GetNpc();
    if (body == nullptr) return false;
    body->GetStatusList().RmvStatusByTemplateID(templateId, 1);
    return true;
}

// True when the center's record names another server than this one: a record with 3 on server 5
// gives true. Without a shared record the player counts as not exchanging.
bool SPlayer::IsSvrExchging() const {
    return m_ShrData != nullptr && SGetSvrId() != uint32_t(m_ShrData->GetCenterShrIData(player_shrc_svr_id));
}

void SPlayer::Kick(uint8_t reason) {
    // Every kick is in the core's log with the role and the reason, for the operator.
    static const char* const kWhy[] = {"a client message failed the protocol check",
                                       "idle: silent too long",
                                       "the world prepares to shut down",
                                       "the connection is closed",
                                       "a part of the role's data failed to load",
                                       "the center refused the transfer",
                                       "no map could take the player",
                                       "",
                                       "",
                                       "the player asked to log out"};
    char text[160];
    // The reason is the index into kWhy, so the table must keep the order of the kick codes: 9
    // prints the logout request. Codes past its end, such as 12, print the number with no words
    // after it.
    std::snprintf(text, sizeof text, "%s Kick reason:%u %s", GetName(), unsigned(reason),
                  reason < std::size(kWhy) ? kWhy[reason] : "");
    Log(kSysLogConnection, text);
    // The connection is told before the state changes. A repeated kick is logged and sent again,
    // but ToLogout ignores it once the player is logging out.
    m_Messager.Kick(reason);
    ToLogout();
}

// True once the player is logging out and none of the mail, shop, creature mix or battle race
// requests is open. A caller that waits for it does not take the record away under an answer still
// to come.
bool SPlayer::CanExcLogout() const {
    return m_State == kPlayerStateLogout && m_Counter[kCounterMail] == 0 && !m_IBAgent.IsAwaitingAnswer() &&
           m_IBShopAgent.GetComplexOp() == ibshop::kOpNone &&
           !m_CreatureList.GetCreatureMix().IsAwaitingAnswer() && !m_BattleRace.IsAwaitingAnswer();
}

// Tells the map of the logout and ignores its answer, so a map cannot hold back a logout as it can
// hold back ReqLeave.
void SPlayer::OnReqLogout() {
    if (SMap* map = GetMap()) map->OnPlayerReqLeave(this);
}

// A logout to the outside. The team and the map are told while the player is still in the game,
// because Kick moves the state to logout. The remembered position outside an instance is dropped.
void SPlayer::ReqLogout() {
    m_LogoutType = kLogoutPlain;
    m_InstanceRemPos.Unset();
    m_TeamAgent.ReqLeave(1);
    OnReqLogout();
    Kick(kKickLogout);
}

void SPlayer::ReqLogoutToRoleLs() {
    // A role that is here by a server exchange is not logged out on this server: the center is
    // asked to send it back, and the state and the logout type stay as they are.
    if (IsSvrExchging()) {
        ReqExchgBackSvr(1);
        return;
    }
    m_LogoutType = kLogoutToRoleList;
    m_TeamAgent.ReqLeave(1);
    OnReqLogout();
    // Kick is not used here, so the client gets no kick message; DettachWorld sends it the notice
    // for the role list when the player leaves the world.
    ToLogout();
}

void SPlayer::CmdExchgeSvr() {
    // A logout already under way keeps the type it started with; an exchange command that comes
    // after it changes nothing.
    if (m_State == kPlayerStateLogout) return;
    m_LogoutType = kLogoutExchangeSvr;
    m_InstanceRemPos.Unset();
    m_Messager.ExchgeSvr();
    ToLogout();
}

void SPlayer::OnTransReqFailed() {
    Kick(kKickTransFailed);
    char text[64];
    std::snprintf(text, sizeof text, "%s OnTransReqFailed wrong kick\n", GetName());
    Log(kSysLogConnection, text);
}

// The one place here that enters the logout state. The early return makes the logout event on the
// body's statuses fire once and the transport be asked once, however many kicks and requests
// arrive.
void SPlayer::ToLogout() {
    if (m_State == kPlayerStateLogout) return;
    if (SNpc* body = GetNpc()) body->GetStatusList().OnCommonEvent(kStatusEventLogout, 0, 0);
    m_State = kPlayerStateLogout;
    if (SWorldPlayerTransport* trans = SGetWorldPlayerTransport()) trans->ReqLogout(m_ID);
}

// Takes the player out of the game and queues the final save. It may be called again until it
// returns true; m_LeftGame keeps the leaving steps from being repeated on those further calls.
bool SPlayer::Offline() {
    if (m_IsInWorld == 0) return false;
    if (m_LeftGame == 0) {
        m_LeftGame = 1;
        OnLeaveGame();
    }
    // Until every part is queued the record stays; the transport calls again.
    m_CanRemove = 0;
    // m_CanRemove is cleared before the save is queued because OnDBFinalSaveReady sets it;
    // clearing it afterwards could wipe out a completion that had already been reported.
    if (!m_DBMgr.SaveAll(1)) return false;
    m_DBMgr.ClearLoadedMask();
    // The items go only after the save has been queued. Emptied earlier, they would be missing
    // when a refused save is tried again.
    m_ItemList.Clear();
    m_TeamAgent.Offline();
    return true;
}

// Runs before Offline queues the save, so what these steps change is still written with the role.
void SPlayer::OnLeaveGame() {
    // The body still stands on the map here, so OnLeaveMap can record its last position;
    // DettachMap takes it off only later, in DettachWorld.
    if (SMap* map = GetMap()) OnLeaveMap(map);
    m_Dialogue.UnregDialogueNpc();
    m_SvrUIState.OnLeaveGame();
    m_Trade.Cancel(1);
    CallEvent("OnLeaveGame");
    m_ItemList.Offline();
    m_WelfareHouse.Offline();
    m_RankAgent.Offline();
    m_League.Offline();
    m_Answer.Offline();
    LogStayEvent(kLeaveGameEvent, false);
    RecordAction(kSpyLeaveGame, kStrLeaveGame, 0);
    SWorldStatisticMgr* stats = SGetWorldStatistic();
    if (SNpc* body = GetNpc(); body != nullptr && stats != nullptr) stats->CommonAttrChg(body);
}

// Entering adds the play time exemption as a fourth value: level 30, 5 vouchers and 100 energy
// give "30,5,100,0" on entry without an exemption and "30,5,100" on leaving. A reader of the log
// must expect both lengths.
void SPlayer::LogStayEvent(int32_t event, bool entering) {
    char text[64];
    const int32_t level = GetLevel(), vouchers = m_SyncAttr[kSyncVoucher], energy = GetEnergyPoint();
    if (entering) {
        const int32_t exempt =
            m_ShrData != nullptr ? m_ShrData->GetCenterShrIData(player_shrc_enthral_exempt) : 0;
        snprintf(text, sizeof text, "%d,%d,%d,%d", level, vouchers, energy, exempt);
    } else {
        snprintf(text, sizeof text, "%d,%d,%d", level, vouchers, energy);
    }
    SLogicLogHelper::LogPlayerComEvent(m_Index, event, m_ItemList.GetItemboxMoney(),
                                       uint32_t(m_Exp.GetHistroy()), m_Exp.GetExp(), text);
}

// The record may be removed only if the finished save belongs to a logout; a completion reported
// in another state is ignored.
void SPlayer::OnDBFinalSaveReady() {
    if (m_State == kPlayerStateLogout) m_CanRemove = 1;
}

// The counterpart of AttachWorld, and like it without effect when repeated, since m_IsInWorld is
// tested first and reset last.
void SPlayer::DettachWorld() {
    if (m_IsInWorld == 0) return;
    m_TeamAgent.UnRegInWorld();
    m_League.DettachWolrd();
    DettachMap();
    // Sent before the messager is detached from the world, while the player's connection is still
    // attached to it.
    if (m_State == kPlayerStateLogout && m_LogoutType == kLogoutToRoleList) SendPrepareExistLs();
    m_Messager.DettachWorld();
    m_DBMgr.DettachWorld();
    m_IsInWorld = 0;
}

// Ends the record: the body is destroyed first, then the parts are released.
void SPlayer::Unit() {
    if (GetNpc() != nullptr) SGetNpcSet()->Destroy(m_NpcIndex);
    m_NpcIndex = -1;
    // The connection goes back to the center's session, which alone shuts it down: a second
    // shutdown would close whichever client the network server had given the slot to since.
    m_BattleRace.Unit();
    m_PowerViewer.Unit();
    m_PowerList.Unit();
    m_WelfareHouse.Unit();
    m_RechargeRank.Unit();
    m_InstClean.Unit();
    m_FuncSwitch.Unit();
    m_CoolDownAgent.Unit();
    m_MarriageCooper.Unit();
    m_RideViewer.Unit();
    m_Exp.Unit();
    m_ItemList.Unit();
    m_BuySell.Unit();
    m_Task.Unit();
    m_Fight.Unit();
    m_Trade.Unit();
    m_ShortCut.Unit();
    m_ItemViewer.Unit();
    m_Movie.Unit();
    m_Fatigue.Unit();
    m_InstChoicer.Unit();
    m_GodViewer.Unit();
    m_ComInvite.Unit();
    m_Compound.Unit();
    m_BattleMan.Unit();
    m_Vote.Unit();
    m_House.Unit();
    m_League.Unit();
    m_Marriager.Unit();
    m_Achievement.Unit();
    m_Title.Unit();
    m_TalentList.Unit();
    m_CreatureList.Unit();
    m_RideList.Unit();
    m_Signgup.Unit();
    m_CreatureViewer.Unit();
    m_Constellation.Unit();
    m_IBProvider.Unit();
    m_FirstGift.Unit();
    m_TreasureBowl.Unit();
    m_Answer.Unit();
    m_TransPoints.clear();
    m_DBMgr.Unit();
    m_Verify.Unit();
    m_SyncMgr.Unit();
    m_AutoAction.Unit();
    m_ActionDelayer.Unit();
    m_SvrUIState.Unit();
    m_Dialogue.Unit();
    m_Chater.Unit();
    m_TeamAgent.Unit();
    m_FriendAgent.Unit();
    m_MailAgent.Unit();
    m_AucAgent.Unit();
    m_Instance.Unit();
    m_Stat.Unit();
    m_Signuper.Unit();
    m_RankAgent.Unit();
    m_IBAgent.Unit();
    m_IBShopAgent.Unit();
    m_Antienthral.Unit();
    m_GMAgent.Unit();
    // The shared data is only let go, not freed. It, the id and the index are cleared last, so the
    // parts above could still tell whose they were during their own release.
    m_ShrData = nullptr;
    m_ID = 0;
    m_Index = -1;
}

// Spreads the loaded base record over the player and its parts. It has to run before
// OnDBLoadReady, which takes the saved position from m_ExchgPos.
void SPlayer::ApplyBaseRecord(const SPlayerDBBaseInfo& info) {
    m_BaseVal = info.baseVal;
    m_SyncAttr[kSyncSeries] = int32_t(info.series);
    SyncAttr(kSyncSeries, 1);
    m_GMFlag = info.gmFlag;
    m_Exp.SetExp(int64_t(info.exp));
    m_Exp.OnHistroyLoaded(info.history1, info.history2);
    m_SpyLv = uint32_t(info.spyLv);
    m_ItemList.SetMoney(int32_t(info.money[0]), int32_t(info.money[1]), 0);
    m_ItemList.SetBindMoney(int32_t(info.bindMoney[0]), int32_t(info.bindMoney[1]));
    m_ItemList.SetPwd(info.itemPwd);
    // The lock follows from whether a password exists, so this must come after SetPwd; asked
    // earlier, the item list would answer for the previous password.
    m_ItemList.SwitchLock(m_ItemList.IsProtectPwdExist() ? 1 : 0);
    m_ItemList.SetLockMaskVal(info.lockMask);
    m_BattleMan.ChgGiftScore(info.battleGift, 0);
    m_SyncAttr[kSyncVoucher] = info.vouchers;
    SyncAttr(kSyncVoucher, 1);
    m_SyncAttr[kSyncEnergyPoint] = info.energy;
    m_Prayer.ResetOfflinePrayItem(info.prayItem);
    m_AccOnlineTime = info.gameTime;
    m_CreateTime = info.createTime;
    m_OfflineTime = info.saveTime;
    m_IP = info.ip;
    m_RevivePredefMap = info.reviveMap;
    m_RevivePredefPoint = info.revivePoint;
    m_ExchgPos = info.pos;
    // The saved map and instance are also published in the shared data, when the player has a
    // record there.
    if (m_ShrData != nullptr) {
        m_ShrData->ChgWorldShrIData(player_shrw_save_map, int32_t(info.pos.mapTemplateId));
        m_ShrData->ChgWorldShrIData(player_shrw_save_inst, int32_t(info.pos.instanceId));
    }
    int32_t reserve[4];
    SByteReader values(info.reserve, sizeof info.reserve);
    // The values start after 2 bytes and take 4 bytes each, so value 0 is at byte 2, value 1 at
    // byte 6 and value 2 at byte 10. Changing the skip would shift them all.
    values.Skip(2);
    for (int32_t& v : reserve) v = values.I32();
    m_PKVal = uint32_t(reserve[0]);
    m_ReserveVal = reserve[1];
    m_SyncAttr[kSyncNewRoleFlags] = reserve[2];
    // The record stores how long the ban still lasts and the chat part wants its end: 600 loaded
    // at time 1000000 gives 1000600. A stored 0 sets no ban.
    if (info.chatBan != 0) m_Chater.SetChatBanEnd(SUnixTimeStamp() + info.chatBan);
}

// Names the part that handles a database record of its own. Any number other than kDBPray gives an
// empty record, which the caller must expect.
SPlayer::SPartRecord SPlayer::GetPartRecord(int32_t part) {
    switch (part) {
        case kDBPray:
            return {&m_Prayer, "PrayData"};
        default:
            return {};
    }
}
