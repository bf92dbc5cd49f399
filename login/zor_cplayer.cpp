/*
 * Keeps one role's record in the center from Init to Unit: it loads and saves the center's own
 * parts, passes messages to the hosting world and decides when the record may go. SetAllWorldData
 * starts the loading, and the answers return through ProcessDBRet, which sorts them by the context
 * that CtxOf wrote. Ready bits gather in m_DataReady until the offline messages can be asked for.
 * Messages go straight to the world, or into m_Cache while m_InTrans is set. Offline forces a last
 * save and starts the quit clock that CanQuit reads.
 */
#include "login/zor_cplayer.h"

#include <cstdio>
#include <cstring>

#include "center/zor_centeranswermgr.h"
#include "db/zor_dbprocs.h"
#include "login/zor_centerloginmgr.h"
#include "login/zor_centerplayermgr.h"
#include "runtime/zor_bytecodec.h"
#include "script/zor_scriptvalpacker.h"
#include "server/zor_centercomm.h"
#include "server/zor_runnerloger.h"
#include "server/zor_scriptrpc.h"
#include "server/zor_servercore.h"
#include "server/zor_svrglobal.h"
#include "social/zor_cteam.h"
#include "map/zor_maptemplate.h"

namespace {

constexpr uint32_t kQuitGrace = 10;
// In seconds. Save goes on only when more than 479 have passed, so an unforced base save comes
// after 480 seconds at the earliest.
constexpr uint32_t kBaseSaveInterval = 479;

void LogName(const SCPlayer* player, const char* text) {
    char line[128];
    std::snprintf(line, sizeof line, "%s%s", player->GetRoleName(), text);
    SSysDbgLog(line, kSysLogServer, kSysLevelImportant, kSysLogNoDb);
}

}  // namespace

// Takes 0.9 of the capacity and holds it between 1800 and 3600 seconds: 1000 gives 900 and so
// 1800, 3000 gives 2700, 5000 gives 4500 and so 3600. The product is formed in 64 bits so that it
// cannot overflow.
uint32_t SCPlayer::FriendSaveInterval(int32_t capacity) {
    const int32_t interval = static_cast<int32_t>(static_cast<int64_t>(capacity) * 1800 / 2000);
    return static_cast<uint32_t>(interval < 1800 ? 1800 : interval > 3600 ? 3600 : interval);
}

bool SCPlayer::Init(uint32_t playerId, IConnection* conn, const SAccountData& account, const char* uuid,
                    const char* name) {
    m_Connection = conn;
    m_WorldId = 0;
    m_PlayerId = playerId;
    m_Account = account;
    std::snprintf(m_UUID, sizeof m_UUID, "%s", uuid != nullptr ? uuid : "");
    std::snprintf(m_Name, sizeof m_Name, "%s", name != nullptr ? name : "");
    m_FinalSaved = 0;
    m_QuitTime = 0;
    m_OfflineReason = 0;
    m_LoginTime = SUnixTimeStamp();
    m_ExchangeKey[0] = '\0';
    m_ExchangeTarget = 0;
    m_ExchangeBack = 0;
    m_Instance.Init(this);
    m_InTrans = 0;
    m_CacheLen = 0;
    m_Pos = SWorldPos{};
    m_SecondCounter = 0;
    m_DataReady = kCPlayerReadyInit;
    // Zero lets the first unforced Save pass the base interval at once, unless SetNextAutoSaveTime
    // moves the clock; the friend clock starts at now and waits a full interval.
    m_BaseSaveTime = 0;
    m_FriendSaveTime = SUnixTimeStamp();
    m_DirtyMask = 0;
    m_Chater.Init(this);
    m_Friends.Init(this);
    m_Team.Init(this);
    m_Mail.Init(this);
    m_ShrData.Init();
    m_League.Init(this);
    m_OfflineMsg.Init(this);
    m_Rank.Init(this);
    m_Auction.Init(this);
    m_BattleRace.Init(this);
    m_Signuper.Init(this);
    m_ShrData.ChgCenterShrIData(player_shrc_enthral_exempt, static_cast<int32_t>(account.exemption));
    m_ShrData.ChgCenterShrIData(player_shrc_enthral_left, static_cast<int32_t>(account.allowance));
    m_ShrData.ChgCenterShrIData(player_shrc_acc_id, static_cast<int32_t>(account.accountId));
    m_ShrData.ChgCenterShrIData(player_shrc_role_id, static_cast<int32_t>(account.roleId));
    m_ShrData.ChgCenterShrIData(player_shrc_client_type, static_cast<int32_t>(account.clientType));
    m_ShrData.ChgCenterShrIData(player_shrc_svr_id, static_cast<int32_t>(account.serverId));
    m_ShrData.ChgCenterShrIData(player_shrc_data_svr, account.dbSelector);
    m_ShrData.ChgCenterShrIData(player_shrc_exchged, static_cast<int32_t>(account.exchangedHere));
    // No global boss participant number until the boss registers the player.
    m_ShrData.ChgCenterShrIData(player_shrc_gboss_slot, -1);
    return true;
}

void SCPlayer::Unit() {
    // The world is left first, while the parts are still up, since the player manager is handed
    // this object in OnPlayerLeaveWorld.
    SetWorldID(0);
    m_OfflineMsg.Unit();
    m_Rank.Unit();
    m_Auction.Unit();
    m_BattleRace.Unit();
    m_Signuper.Unit();
    m_League.Unit();
    m_Team.Unit();
    m_Chater.Unit();
    m_Friends.Unit();
    m_Mail.Unit();
    m_Instance.Unit();
    m_ShrData.Unit();
}

void SCPlayer::Offline(int32_t reason) {
    if (m_QuitTime != 0) return;
    m_OfflineReason = static_cast<uint32_t>(reason);
    // The answer to a forced base save sets m_FinalSaved later, in ProcessDBRet. When a part
    // failed to save, or the data limit made SaveBase return without writing, there is no answer
    // to count on, so the flag is set here and CanQuit need not wait out the grace time.
    if (!Save(1) || SIsCurSvrDataLimit()) m_FinalSaved = 1;
    m_League.Offline();
    m_BattleRace.Offline();
    // Before the team is left: a captain hears of a member leaving the team's activity queue.
    m_Signuper.Offline();
    // After the forced save, so the saved record carries the team's UUID for a rejoin.
    if (SCTeam* team = m_Team.GetTeam()) team->Leave(m_PlayerId, 1);
    m_QuitTime = SUnixTimeStamp();
    // Zero means "not quitting" to Offline and CanQuit, so a clock reading of 0 is stored as 1.
    if (m_QuitTime == 0) m_QuitTime = 1;
}

int32_t SCPlayer::GetTeamMaxLv() const {
    const SCTeam* team = m_Team.GetTeam();
    return team != nullptr ? team->CalcMaxLv() : GetLevel();
}

bool SCPlayer::IsBusy() const {
    if (m_ShrData.GetWorldShrIData(player_shrw_activity_task) != 0) return true;
    const SMapTemplateQueryer row(m_Pos.mapTemplateId);
    if (!row.IsValid()) return false;
    const int32_t kind = row.GetInt(kMapTplType);
    return kind != 0 && kind != 5 && kind != 6;
}

bool SCPlayer::CanQuit() const {
    if (m_QuitTime == 0) return false;
    // Gives up waiting for the save's answer: with a grace of 10 seconds the record may go from
    // the 11th second on.
    if (SUnixTimeStamp() - m_QuitTime > kQuitGrace) return true;
    return m_FinalSaved != 0;
}

void SCPlayer::CtxOf(uint8_t* ctx, uint8_t kind, uint8_t part) const {
    SByteWriter(ctx, 7).U8(kCPlayerDbId).U8(kind).U8(part).U32(m_PlayerId);
}

void SCPlayer::Load() {
    uint8_t ctx[7];
    CtxOf(ctx, kCPlayerDbLoad, kCPlayerPartFriend);
    m_Friends.Load(ctx, sizeof ctx);
    CtxOf(ctx, kCPlayerDbLoad, kCPlayerPartBase);
    SDBGetRoleData(m_Name, const_cast<char*>(kBaseRecordName), ctx, sizeof ctx, m_Account.dbSelector);
    // The league part is ready once the member row (and the member's league) answered.
    if (!LoadLeague()) ModDataReady(kCPlayerReadyLeague);
    // Every player learns the count of his new mails when he comes online.
    m_Mail.QueryNewMail();
}

bool SCPlayer::LoadLeague() {
    uint8_t ctx[7];
    CtxOf(ctx, kCPlayerDbLoad, kCPlayerPartLeague);
    return m_League.Load(ctx, sizeof ctx);
}

void SCPlayer::SaveLeague() {
    m_League.Save();
}

void SCPlayer::SetAllWorldData(const SWorldPos& pos) {
    m_Pos = pos;
    ModDataReady(kCPlayerReadyWorld);
    OnWorldDataReady();
}

void SCPlayer::OnWorldDataReady() {
    Load();
}

void SCPlayer::ModDataReady(uint32_t bits) {
    // Comparing the mask before and after makes OnAllDataReady run only on the call that completes
    // it. From 1 after Init, the bits 2, 8 and 4 give 3, 11 and 15; setting 4 again leaves 15 and
    // starts nothing.
    const uint32_t before = m_DataReady;
    m_DataReady |= bits;
    if (before != kCPlayerReadyAll && m_DataReady == kCPlayerReadyAll) OnAllDataReady();
}

void SCPlayer::OnAllDataReady() {
    LoadOfflineMsg();
}

void SCPlayer::LoadOfflineMsg() {
    uint8_t ctx[7];
    CtxOf(ctx, kCPlayerDbLoad, kCPlayerPartOflMsg);
    m_OfflineMsg.Load(ctx, sizeof ctx);
}

void SCPlayer::ProcessDBRet(IProcResult* result) {
    uint32_t len = 0;
    const uint8_t* ctx = result->GetParam(len);
    if (ctx == nullptr || len < 7) return;
    if (ctx[1] == kCPlayerDbLoad && ctx[2] == kCPlayerPartBase) OnLoadBaseRet(result);
    if (ctx[1] == kCPlayerDbLoad && ctx[2] == kCPlayerPartFriend) m_Friends.OnLoaded(result);
    if (ctx[1] == kCPlayerDbLoad && ctx[2] == kCPlayerPartLeague) m_League.OnLoad(result);
    if (ctx[1] == kCPlayerDbLoad && ctx[2] == kCPlayerPartOflMsg) m_OfflineMsg.OnLoad(result);
    // Byte 7 is the forced mark that SaveBase adds to the usual 7 bytes. The answer ends the wait
    // whatever its result; the answer to an unforced save does not.
    if (ctx[1] == kCPlayerDbSave && ctx[2] == kCPlayerPartBase && len >= 8 && ctx[7] != 0) m_FinalSaved = 1;
}

void SCPlayer::OnLoadBaseRet(IProcResult* result) {
    // After a failed load the base bit stays unset, so SaveBase refuses to write and the stored
    // record is not replaced by one without its team.
    if (result->GetRetCode() == 0 || result->GetExeCode() != 0) return;
    uint8_t record[kBaseRecordLen] = {};
    const uint32_t n = result->GetRowCount() > 0 ? result->GetData(0, 0, record, sizeof record) : 0;
    SByteReader in(record, n);
    // A role with no row, a record of another length or a version below 2 has no team to restore,
    // but the part still becomes ready.
    if (n == kBaseRecordLen && in.U8() > 1) {
        const uint32_t now = SUnixTimeStamp();
        const uint32_t saved = in.U32();
        char uuid[teamproto::kUUIDField];
        in.Text(uuid, sizeof uuid);
        // A save time ahead of this clock is cut to now, so the team part gets no time in the
        // future.
        m_Team.OnLoaded(uuid, saved > now ? now : saved);
    }
    ModDataReady(kCPlayerReadyBase);
}

// The league goes out whenever it is dirty, friends and base only once their interval has passed,
// and a forced call overrides dirty bits and intervals alike. The result is false only when a
// forced save of friends or base failed.
bool SCPlayer::Save(uint32_t forced) {
    const uint32_t now = SUnixTimeStamp();
    bool saved = true;
    if ((m_DirtyMask & kCPlayerDirtyLeague) != 0 || forced != 0) {
        SaveLeague();
        m_DirtyMask &= ~kCPlayerDirtyLeague;
    }
    if (forced != 0 || now - m_FriendSaveTime > FriendSaveInterval(g_MaxPlayerCount)) {
        if (forced != 0 || (m_DirtyMask & kCPlayerDirtyFriend) != 0) {
            if (SaveFriend()) {
                m_DirtyMask &= ~kCPlayerDirtyFriend;
            } else if (forced != 0) {
                LogName(this, "Friend Saved failed");
                saved = false;
            } else {
                m_DirtyMask &= ~kCPlayerDirtyFriend;
            }
        }
        // The clock restarts even when nothing was dirty, so a change made just after a check
        // waits for the next one. The base clock below works the same way.
        m_FriendSaveTime = now;
    }
    if (forced == 0 && now - m_BaseSaveTime <= kBaseSaveInterval) return saved;
    m_BaseSaveTime = now;
    if ((m_DirtyMask & kCPlayerDirtyBase) == 0 && forced == 0) return saved;
    if (!SaveBase(forced) && forced != 0) {
        LogName(this, "Instance Saved failed");
        return false;
    }
    m_DirtyMask &= ~kCPlayerDirtyBase;
    return saved;
}

bool SCPlayer::SaveFriend() {
    uint8_t ctx[7];
    CtxOf(ctx, kCPlayerDbSave, kCPlayerPartFriend);
    return m_Friends.Save(ctx, sizeof ctx);
}

bool SCPlayer::SaveBase(uint32_t forced) {
    if (SIsCurSvrDataLimit()) return true;
    if ((m_DataReady & kCPlayerReadyBase) == 0) return false;
    uint8_t record[kBaseRecordLen] = {};
    SByteWriter(record, sizeof record)
        .U8(kBaseRecordVersion)
        .U32(SUnixTimeStamp())
        .Text(m_Team.GetSavedUUID(), teamproto::kUUIDField);
    uint8_t ctx[8];
    CtxOf(ctx, kCPlayerDbSave, kCPlayerPartBase);
    SByteWriter(ctx, sizeof ctx).PutAt<uint8_t>(7, forced != 0 ? 1 : 0);
    return SDBSetRoleData(m_Name, kBaseRecordName, SBinary{record, sizeof record}, ctx, sizeof ctx,
                          m_Account.dbSelector) != 0;
}

void SCPlayer::SetWorldID(uint32_t world) {
    SCenterPlayerMgr* mgr = SGetCenterPlayerMgr();
    // The old world is left before the new one is entered. While OnPlayerEnterWorld runs,
    // m_WorldId is still 0, so DoSendPack refuses messages until that call has returned.
    if (m_WorldId != 0) {
        if (mgr != nullptr) mgr->OnPlayerLeaveWorld(this, m_WorldId);
        m_WorldId = 0;
    }
    if (world != 0) {
        if (mgr != nullptr) mgr->OnPlayerEnterWorld(this, world);
        m_WorldId = world;
    }
}

bool SCPlayer::DoSendPack(const uint8_t* msg, uint32_t len) {
    return m_WorldId != 0 && SSendMsgToWorld(m_WorldId, msg, len);
}

bool SCPlayer::SendMsgToPlayerWorld(const uint8_t* msg, uint32_t len) {
    return m_InTrans != 0 ? CachePack(msg, len) : DoSendPack(msg, len);
}

bool SCPlayer::CachePack(const uint8_t* msg, uint32_t len) {
    // A message takes its length plus 2 bytes: with 8180 bytes in use, one of 10 bytes just fits
    // and one of 11 is refused whole.
    if (len + 2 > kTransCacheSize - m_CacheLen) {
        LogName(this, "TransCache overflow");
        return false;
    }
    SByteWriter out(m_Cache, kTransCacheSize);
    out.Seek(m_CacheLen).U16(static_cast<uint16_t>(len)).Bytes(msg, len);
    m_CacheLen = static_cast<uint32_t>(out.Pos());
    return true;
}

void SCPlayer::FlushTransCache() {
    SByteReader in(m_Cache, m_CacheLen);
    // Messages leave in the order they were cached. DoSendPack is called directly, since
    // SendMsgToPlayerWorld would put them back into m_Cache while m_InTrans is still set.
    while (in.Left() >= 2) {
        const uint16_t len = in.U16();
        const uint8_t* msg = in.Take(len);
        if (msg == nullptr || !DoSendPack(msg, len)) {
            LogName(this, "TransCache failed Sendbuff overflow");
            break;
        }
    }
    m_CacheLen = 0;
}

void SCPlayer::WorldExcScript(const char* command) {
    CallPlayerWorld("PlayerSet:PlayerExc", m_PlayerId, command);
}

void SCPlayer::OnParentDisconnect() {
    if (!m_Signuper.IsRemoteSignuping()) return;
    m_Signuper.QuitRemote();
    CallPlayerWorld("WSignupMgr:RspQuit", m_PlayerId, 1u, 2);
}

void SCPlayer::ExcChgSvr(uint32_t server, const char* key) {
    // Target and key are stored before the world is told, because the session's ExcExchgeSvr later
    // reads both for the redirect message.
    std::snprintf(m_ExchangeKey, sizeof m_ExchangeKey, "%s", key != nullptr ? key : "");
    m_ExchangeTarget = server;
    WorldExcScript("Me:CmdExchgeSvr()");
}

void SCPlayer::ReqExchgSvr(uint32_t map, int32_t x, int32_t y, int32_t z, uint32_t instance) {
    SCenterLoginMgr* login = SGetCenterLoginMgr();
    if (SGetSvrType() == 1 || login == nullptr) return;
    login->ReqExchgSvr(this, SWorldPos{map, instance, x, y, z}, 0);
}

void SCPlayer::ReqExchgBackSvr(uint32_t back) {
    SCenterLoginMgr* login = SGetCenterLoginMgr();
    if (SGetSvrType() == 0 || login == nullptr) return;
    login->ReqExchgSvr(this, SWorldPos{}, back);
    m_ExchangeBack = back;
}

void SCPlayer::TimeTrigger1FPS() {
    ++m_SecondCounter;
    m_Friends.Active();
    ShrDataNotify();
}

void SCPlayer::ShrDataNotify() {
    // The quiz hears score changes; the mask is taken so that the world's next changes are seen.
    const int32_t snapshot = m_ShrData.GetWorldNotify();
    if ((snapshot & kShrwNotifyAnswerScore) != 0) {
        if (SCenterAnswerMgr* quiz = SGetCenterAnswerMgr())
            quiz->OnPlyAnswerScoreChg(m_PlayerId, m_ShrData.GetWorldShrIData(player_shrw_answer_score));
    }
    // The league facet follows the level and contributions the world reports.
    if ((snapshot & kShrwNotifyLevel) != 0) m_League.OnMemLevelChg(GetLevel());
    if ((snapshot & kShrwNotifyCurContrib) != 0)
        m_League.OnCurContributeChg(m_ShrData.GetWorldShrIData(player_shrw_lg_cur_contrib));
    if ((snapshot & kShrwNotifyAllContrib) != 0)
        m_League.OnAllContributeChg(m_ShrData.GetWorldShrIData(player_shrw_lg_all_contrib));
    // Only the bits of the snapshot are cleared, so another kind of change that the world flags
    // meanwhile is handled on the next call.
    if (snapshot != 0) m_ShrData.ClearWorldNotify(snapshot);
}

uint64_t SCPlayer::GetExp() const {
    // Both halves pass through uint32_t so that a negative slot value is not sign-extended: low -1
    // and high 1 give 0x1FFFFFFFF.
    const uint32_t lo = static_cast<uint32_t>(m_ShrData.GetWorldShrIData(player_shrw_exp_lo));
    const uint32_t hi = static_cast<uint32_t>(m_ShrData.GetWorldShrIData(player_shrw_exp_hi));
    return (uint64_t{hi} << 32) | lo;
}

uint32_t SCPlayer::GetOnlineTime() const {
    return SUnixTimeStamp() - m_LoginTime;
}

uint32_t SCPlayer::GetAntienthralLeftTime() const {
    // Signed 64-bit arithmetic lets the difference fall below zero: an allowance of 18000 after
    // 20000 seconds online gives -2000 and returns 0, where unsigned values would wrap to a huge
    // number.
    const int64_t left = int64_t{m_Account.allowance} - GetOnlineTime();
    return left > 0 ? static_cast<uint32_t>(left) : 0;
}
