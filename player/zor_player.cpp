/*
 * Runs the world side of a player: the pool that holds the record, the timed work, and the
 * messages to client and center. The pool index is the identity that the facets and the spyer are
 * given, and they reach the player through it. Construction sets up only what a connection needs;
 * Init must follow to attach the remaining facets. GetNpc looks the body up afresh on each call,
 * so code that needs an actor or a map starts there and gives up when there is none.
 * TimeTrigger10FPS drives the periodic work, while SyncCurMap and CMapReady bracket a map load
 * with a counter.
 */
#include "player/zor_player.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "actor/zor_npc.h"
#include "actor/zor_npcstore.h"
#include "db/log/zor_worldstatisticmgr.h"
#include "db/zor_dbprocs.h"
#include "league/zor_leagueobj.h"
#include "map/zor_map.h"
#include "player/zor_clientcall.h"
#include "player/zor_playercfg.h"
#include "player/zor_playerproto.h"
#include "player/zor_playerset.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_time.h"
#include "script/zor_scriptenv.h"
#include "server/zor_servercore.h"
#include "server/zor_stringres.h"
#include "server/zor_worldcomm.h"
#include "task/zor_tasktimeobj.h"

SPlayerPool g_Players;

namespace {

constexpr uint32_t kMapReadyTimeoutMs = 60000;
// A player on a map owned by another team has this long before the map sends him out.
constexpr uint32_t kMapOwnerTeam = 2;
constexpr uint32_t kTeamMapGraceSeconds = 30;
// The largest value the uint8_t disable counts can hold.
constexpr uint8_t kActionCounterMax = 255;
// Body broadcast flags that hide a player (action 0) and hold it still (action 2).
constexpr int32_t kBroadcastHidden = 2;
constexpr int32_t kBroadcastStill = 1;
constexpr int32_t kFlagsSvrUiCloseOnMove = 32;
// Common status events of the client's hold and release inputs.
constexpr int kStatusEventInputHold = 16;
constexpr int kStatusEventInputRelease = 15;
constexpr int32_t kSavePartLevel = 17;
constexpr int32_t kRankLevel = 6;
constexpr size_t kSpyTextChars = 64;  // of a named action record
constexpr uint32_t kSecondsPerDay = 86400;
// Task value of the first day of the role's run of consecutive days in the game.
constexpr uint32_t kTaskContiOnlineFirstDay = 51;

}  // namespace

bool SPlayerPool::Create(int32_t count) {
    // The slots are sized only after the blocks exist, so a refused count or a failed allocation
    // leaves them unchanged.
    if (count < 1 || !blocks.Create(int32_t(sizeof(SPlayer)), count)) return false;
    slots.assign(size_t(count), nullptr);
    return true;
}

void SPlayerPool::Clear() {
    for (size_t i = 0; i < slots.size(); ++i) {
        // A slot can also point at a player that was not built in the pool's block. Such a player
        // is only forgotten here, because destroying it is its owner's business.
        if (slots[i] != nullptr && blocks.GetBlock(int32_t(i)) == slots[i]) Delete(int32_t(i));
    }
    slots.clear();
    slots.shrink_to_fit();
    blocks.Clear();
}

SPlayer* SPlayerPool::New(IConnection* connection, const char* roleName, int32_t batching) {
    const int32_t index = blocks.AllocIdx();
    if (index < 0) return nullptr;
    // The block pool rounds its capacity up to whole pages; slots beyond the count stay unused.
    if (uint32_t(index) >= Count() || slots[size_t(index)] != nullptr) {
        // The index was already taken from the block pool, so it goes back before giving up;
        // otherwise the block would stay occupied without a player.
        blocks.FreeIdx(index);
        return nullptr;
    }
    // The player is built inside the pool's block, so it must end through Delete, which runs the
    // destructor by hand, and never through the delete operator.
    SPlayer* player = new (blocks.GetBlock(index)) SPlayer(index, connection, roleName, batching);
    slots[size_t(index)] = player;
    return player;
}

void SPlayerPool::Delete(int32_t index) {
    SPlayer* player = Get(index);
    if (player == nullptr) return;
    // The slot is emptied before the destructor runs, so the slot table no longer offers a player
    // that is being torn down. The block is freed last because the object lives in it.
    slots[size_t(index)] = nullptr;
    player->~SPlayer();
    blocks.FreeIdx(index);
}

bool SWPlayerSpyer::IsNeedRecordProtocol() const {
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    // Level 1 records actions only; from level 2 on the client's messages are recorded as well.
    return player != nullptr && player->GetSpyLv() > 1;
}

bool SWPlayerSpyer::IsNeedRecordAction(int32_t) const {
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    return player != nullptr && player->GetSpyLv() > 0;
}

void SWPlayerSpyer::RecordC2SProtocol(const uint8_t* data, int32_t length) {
    // The last test also proves that the player exists, which is why the pointer fetched below is
    // used without a check.
    if (data == nullptr || length <= 0 || !IsNeedRecordProtocol()) return;
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    // The first two bytes are also passed separately, and a message of one byte gives 0 for the
    // second.
    SDBRecordProtocol(player->GetName(), player->GetAccount(), player->GetIP(), data[0],
                      length > 1 ? data[1] : 0u, SBinary{data, uint32_t(length)}, nullptr, 0,
                      player->GetDataSvr());
}

void SWPlayerSpyer::RecordPlayerAction(int32_t kind, const char* text) {
    if (!IsNeedRecordAction(kind)) return;
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    SDBRecordPlayerAction(player->GetUUIDStr(), kind, text, nullptr, 0, player->GetDataSvr());
}

void SWPlayerSpyer::RecordNamedAction(int32_t kind, int32_t stringIndex, const char* name) {
    RecordFilledAction(kind, stringIndex, "%s", name != nullptr ? name : "");
}

void SWPlayerSpyer::RecordAmountAction(int32_t kind, int32_t stringIndex, int32_t amount) {
    RecordFilledAction(kind, stringIndex, "%d", std::to_string(amount).c_str());
}

void SWPlayerSpyer::RecordFilledAction(int32_t kind, int32_t stringIndex, const char* mark,
                                       const char* fill) {
    // RecordPlayerAction tests this again; testing here first avoids building a text that nobody
    // records.
    if (!IsNeedRecordAction(kind)) return;
    const SStringRes* strings = SGetStringRes();
    const char* text = strings != nullptr ? strings->PlayerResString(stringIndex) : nullptr;
    // The table's text is never used as a format.
    std::string line = text != nullptr ? text : "";
    // Only the first mark is filled, and a text without one is recorded unchanged. A missing
    // string table or entry gives an empty line, which is still recorded.
    const size_t at = line.find(mark);
    // The 2 is the length of both marks in use, "%s" and "%d". With amount 15, "got %d coins"
    // becomes "got 15 coins". A longer mark would need its own length here.
    if (at != std::string::npos) line.replace(at, 2, fill);
    // The limit applies after the fill, so a long name counts toward the 64 bytes.
    if (line.size() > kSpyTextChars) line.resize(kSpyTextChars);
    RecordPlayerAction(kind, line.c_str());
}

SPlayer::SPlayer(int32_t index, IConnection* connection, const char* roleName, int32_t batching)
    : m_Index(index), m_RoleName(roleName != nullptr ? roleName : "") {
    // These three are ready before Init, so the connection can be served and spied on as soon as
    // the player is constructed. They get the index rather than a pointer to the player.
    m_Messager.Init(index, connection, batching);
    m_Spyer.Init(index);
    m_SyncMgr.Init(index);
    m_OnlineTime = SUnixTimeStamp();
}

// The shared block is kept by address and is not owned here. It may be null: GetDataSvr then gives
// -1, and the level and friend count exchanges do nothing.
void SPlayer::Init(uint32_t playerId, const char* uuid, SCWPlayerShrData* shrData) {
    m_ID = playerId;
    // A longer uuid is cut to the buffer, and the text is terminated in either case.
    snprintf(m_UUID, sizeof m_UUID, "%s", uuid != nullptr ? uuid : "");
    m_ShrData = shrData;
    // Every facet learns its owner's slot in construction order; the verification last.
    m_Exp.Init(m_Index);
    m_ItemList.Init(m_Index);
    m_BuySell.Init(m_Index);
    m_Task.Init(m_Index);
    m_Fight.Init(m_Index);
    m_Trade.Init(m_Index);
    m_ShortCut.Init(m_Index);
    m_ItemViewer.Init(m_Index);
    m_Movie.Init(m_Index);
    m_Fatigue.Init(m_Index);
    m_InstChoicer.Init(m_Index);
    m_GodViewer.Init(m_Index);
    m_ComInvite.Init(m_Index);
    m_Compound.Init(m_Index);
    m_BattleMan.Init(m_Index);
    m_Vote.Init(m_Index);
    m_House.Init(m_Index);
    m_League.Init(m_Index);
    m_Marriager.Init(m_Index);
    m_Achievement.Init(m_Index);
    m_Title.Init(m_Index);
    m_TalentList.Init(m_Index);
    m_CreatureList.Init(m_Index);
    m_RideList.Init(m_Index);
    m_Sale.Init(m_Index);
    m_Signgup.Init(m_Index);
    m_CreatureViewer.Init(m_Index);
    m_Constellation.Init(m_Index);
    m_Prayer.Init(m_Index);
    m_IBProvider.Init(m_Index);
    m_FirstGift.Init(m_Index);
    m_TreasureBowl.Init(m_Index);
    m_Answer.Init(m_Index);
    m_RideViewer.Init(m_Index);
    m_MarriageCooper.Init(m_Index);
    m_CoolDownAgent.Init(m_Index);
    m_FuncSwitch.Init(m_Index);
    m_InstClean.Init(m_Index);
    m_RechargeRank.Init(m_Index);
    m_WelfareHouse.Init(m_Index);
    m_PowerList.Init(m_Index);
    m_PowerViewer.Init(m_Index);
    m_BattleRace.Init(m_Index);
    m_DBMgr.Init(m_Index);
    m_SyncMgr.Init(m_Index);
    m_AutoAction.Init(m_Index);
    m_ActionDelayer.Init(m_Index);
    m_SvrUIState.Init(m_Index);
    m_Dialogue.Init(m_Index);
    m_Chater.Init(m_Index);
    m_TeamAgent.Init(m_Index);
    m_FriendAgent.Init(m_Index);
    m_MailAgent.Init(m_Index);
    m_AucAgent.Init(m_Index);
    m_Instance.Init(m_Index);
    m_Stat.Init(m_Index);
    m_Signuper.Init(m_Index);
    m_RankAgent.Init(m_Index);
    m_IBAgent.Init(m_Index);
    m_IBShopAgent.Init(m_Index);
    m_Antienthral.Init(m_Index);
    m_GMAgent.Init(m_Index);
    m_Gifter.Init(m_Index);
    m_Verify.Init(m_Index);
    m_State = kPlayerStateLoading;
    m_CanRemove = 1;
    // These values are written straight into the arrays, not through ChgSyncAttr or EnableAction,
    // so nothing is sent to the client or set on a body during Init.
    m_SyncAttr[kSyncFlags] = kFlagsSvrUiCloseOnMove;
    m_SyncAttr[kSyncOfflinePrayItem] = -1;
    // A count of 1 means the action starts disabled; one EnableAction call with a nonzero second
    // argument lifts it.
    m_ActionDisable[kActionSysReport] = 1;
    m_InputTime = SGetMilliSecondes();
}

void SPlayer::SetAccount(const char* account) {
    snprintf(m_Account, sizeof m_Account, "%s", account != nullptr ? account : "");
}

int32_t SPlayer::GetDataSvr() const {
    return m_ShrData != nullptr ? m_ShrData->GetCenterShrIData(player_shrc_data_svr) : -1;
}

uint32_t SPlayer::GetOnlineTime() const {
    return SUnixTimeStamp() - m_OnlineTime;
}

uint32_t SPlayer::GetEnterMapDeltaTime() const {
    // The unsigned difference stays right when the millisecond clock wraps around once between the
    // two readings.
    return SGetMilliSecondes() - m_EnterMapTime;
}

bool SPlayer::HasStoneSetup() const {
    return m_ItemList.GetCurActiveStone() != nullptr;
}

bool SPlayer::SendMsgToClient(const void* data, uint32_t length, uint32_t flags) {
    return m_Messager.SendMsg(data, length, int32_t(flags)) != 0;
}

SNpc* SPlayer::GetNpc() const {
    SNpc* npc = g_NpcStore.GetNpc(m_NpcIndex);
    // The stored index alone is not proof, since the actor at it may be invalid or belong to
    // someone else. The body counts only while it is valid and names this player as its owner, so
    // the owner must be set on the actor as well as the index here.
    return npc != nullptr && npc->IsValid() && npc->GetOwnPlayerIdx() == m_Index ? npc : nullptr;
}

bool SPlayer::SendNpcPackToClient(int32_t npcIndex, const void* data, uint32_t length, int affinity, int32_t,
                                  int32_t) {
    // The last two arguments are ignored, and zeros are passed on in their place.
    return m_SyncMgr.SendNpcPackToClient(npcIndex, data, length, affinity, 0, 0);
}

void SPlayer::MsgRoutine(const SReceivePass& pass) {
    // Logout is tested before the connection, so a player who is already leaving is not kicked for
    // a closed link.
    if (m_State == kPlayerStateLogout) return;
    if (!m_Messager.IsConnecting()) {
        Kick(kKickDisconnected);
        return;
    }
    m_Messager.ProcessClientMsg(pass);
}

void SPlayer::OnClientMsgSample(uint8_t family, uint32_t milliseconds) {
    if (SPlayerSet* set = SGetPlayerSet()) set->ProcClientMsgSample(family, 0, int32_t(milliseconds));
}

uint32_t SPlayer::IncCounter(uint32_t counter, uint32_t n) {
    if (counter >= kCounterNum) return 0;
    // Comparing n with the room left avoids an overflow in the sum: at 0xFFFFFFFE the room is 1,
    // so adding 3 stops at 0xFFFFFFFF instead of wrapping to 1.
    m_Counter[counter] = n > 0xFFFFFFFFu - m_Counter[counter] ? 0xFFFFFFFFu : m_Counter[counter] + n;
    return m_Counter[counter];
}

uint32_t SPlayer::DecCounter(uint32_t counter, uint32_t n) {
    if (counter >= kCounterNum) return 0;
    // Taking more than is there stops at 0, which CMapReady reads as no map load outstanding.
    m_Counter[counter] = n > m_Counter[counter] ? 0 : m_Counter[counter] - n;
    return m_Counter[counter];
}

// Disables nest: each call with enable 0 adds one, each other call takes one off, and the action
// is enabled only at 0. Two independent reasons to hold a player therefore need two releases.
void SPlayer::EnableAction(uint32_t action, int32_t enable) {
    if (action >= kActionNum) return;
    uint8_t& count = m_ActionDisable[action];
    const bool wasEnabled = count == 0;
    if (enable != 0) {
        // An enable at 0 is not stored as credit, so the next disable still takes effect.
        if (count > 0) --count;
    } else if (count < kActionCounterMax) {
        // The count stops at its maximum, because wrapping to 0 would read as enabled.
        ++count;
    }
    // The body is touched only when the count moves between 0 and nonzero. Going from 1 to 2
    // changes nothing that others can see.
    if (wasEnabled == (count == 0)) return;
    SNpc* body = GetNpc();
    if (body == nullptr) return;
    if (action == kActionShow) body->SetBroadcastFlag(kBroadcastHidden, count != 0);
    if (action == kActionMove) body->SetBroadcastFlag(kBroadcastStill, count != 0);
}

void SPlayer::SetSyncAttr(uint32_t attr, int32_t value, int32_t) {
    // Stores the value silently; ChgSyncAttr is the variant that also tells the client.
    if (attr < kSyncAttrNum) m_SyncAttr[attr] = value;
}

void SPlayer::ChgSyncAttr(uint32_t attr, int32_t value, int32_t sync) {
    // An unchanged value ends here, so callers may set attributes repeatedly without causing
    // messages.
    if (attr >= kSyncAttrNum || m_SyncAttr[attr] == value) return;
    m_SyncAttr[attr] = value;
    SyncAttr(attr, sync);
}

bool SPlayer::SyncAttr(uint32_t attr, int32_t sync) {
    if (attr >= kSyncAttrNum) return false;
    const uint32_t value = uint32_t(m_SyncAttr[attr]);
    uint8_t msg[kS2CSyncAttrLength];
    // One byte carries both the attribute, in its low seven bits, and the lowest bit of sync on
    // top: attribute 5 with sync 1 is sent as 133. Attribute numbers must therefore stay below
    // 128.
    SByteWriter(msg, sizeof msg)
        .U8(kS2CSyncAttr)
        .U8(uint8_t((attr & 127) | uint32_t(sync & 1) << 7))
        .U32(value);
    return SendMsgToClient(msg, sizeof msg, 0);
}

void SPlayer::ChgFlags(int32_t bits, int32_t on) {
    const int32_t flags = m_SyncAttr[kSyncFlags];
    // With flags 32, turning bit 1 on gives 33, and turning it off again gives 32. Bits that
    // already stand as asked send nothing.
    ChgSyncAttr(kSyncFlags, on != 0 ? flags | bits : flags & ~bits, 1);
}

void SPlayer::ModHitCnt(int32_t delta) {
    if (delta == 0) return;
    // Only a gain restarts the clear timer; a loss lets the running time go on.
    if (delta > 0) m_HitTime = SGetMilliSecondes();
    ChgSyncAttr(kSyncHitCnt, m_SyncAttr[kSyncHitCnt] + delta, 1);
}

void SPlayer::ClearHitCnt() {
    // A hit time of 0 doubles as the mark that no hit count is running.
    if (m_HitTime == 0) return;
    // The instance is told first, while the attribute still holds the count that is about to be
    // lost.
    m_Instance.OnClearHit(m_SyncAttr[kSyncHitCnt]);
    m_HitTime = 0;
    ChgSyncAttr(kSyncHitCnt, 0, 1);
}

void SPlayer::ChkHitCnt() {
    if (m_HitTime == 0) return;
    const int32_t clearTime = SPlayerCommonVar(kPlayerHitClearTime);
    // Both sides are widened to 64 bits, so a negative setting is not turned into a huge unsigned
    // time in the comparison.
    if (int64_t{SGetMilliSecondes() - m_HitTime} >= int64_t{clearTime}) ClearHitCnt();
}

void SPlayer::CMapReady() {
    // A ready report that no SyncCurMap is waiting for is dropped, since it would otherwise
    // release a hold set for another reason.
    if (m_Counter[kCounterMapReady] == 0) return;
    // Only the last outstanding report releases the player. After two maps sent in a row, the
    // first report takes the count from 2 to 1 and he stays hidden and still; the second brings it
    // to 0.
    if (DecCounter(kCounterMapReady, 1) != 0) return;
    EnableAction(kActionShow, 1);
    EnableAction(kActionMove, 1);
    m_MapReadyWaitTime = 0;
}

void SPlayer::TimeTrigger10FPS() {
    ++m_TickCnt;
    // The remainder of the player's id picks the tick, which spreads the slower work of many
    // players over time. Id 7 runs the once-a-second pass on counts ending in 7, and the other two
    // on remainders 1 of 3 and 2 of 5.
    if (m_TickCnt % 3 == m_ID % 3) TimeTrigger3FPS();
    if (m_TickCnt % 5 == m_ID % 5) TimeTrigger2FPS();
    if (m_TickCnt % 10 == m_ID % 10) TimeTrigger1FPS();
    m_AutoAction.Active();
    m_SyncMgr.Active();
    m_Instance.TimeTrigger10FPS();
}

void SPlayer::TimeTrigger3FPS() {
    m_Task.Active();
    m_CreatureList.Active3FPS();
    m_ActionDelayer.Active();
}

void SPlayer::TimeTrigger2FPS() {
    m_Exp.Active();
}

// Work here may lag by up to a second, and that includes position changes for the center and the
// notices the center leaves in the shared block.
void SPlayer::TimeTrigger1FPS() {
    m_GodViewer.Active();
    m_RideList.Active();
    m_PowerList.Active();
    m_Constellation.Active();
    m_Fight.Active();
    m_RankAgent.Active();
    m_CreatureList.Active1FPS();
    m_ItemList.Active();
    ChkSendCenterData();
    ChkHitCnt();
    ChkMapValid();
    m_Stat.Active();
    m_TeamAgent.Active();
    m_Fatigue.Active();
    m_InstChoicer.Active();
    m_ComInvite.OnTime();
    m_Marriager.Active();
    m_Title.Active();
    m_Antienthral.Active();
    m_Sale.Active();
    m_Prayer.Active();
    m_InstClean.Active();
    m_IBShopAgent.Active();
    RefOnlineTime();
    ShrDataNotify();
}

void SPlayer::ChkSendCenterData() {
    // The mark stays set while the player is on no map, so the position goes out on the first pass
    // after he has one. Several moves within a second cost one message.
    if (m_PosDirty == 0 || GetMap() == nullptr) return;
    SendCenterPos();
    m_PosDirty = 0;
}

void SPlayer::ChkMapValid() {
    // Stands in for a client that does not report its map as ready. The start time is cleared only
    // with the last outstanding report, so with two outstanding, one pass takes the first and the
    // next pass the second.
    if (m_MapReadyWaitTime != 0 && SGetMilliSecondes() - m_MapReadyWaitTime > kMapReadyTimeoutMs &&
        m_Counter[kCounterMapReady] != 0)
        CMapReady();
    // Another team's map: a count-down of 30 s, shown every 3 s, then the map sends the player out.
    SMap* map = GetMap();
    if (map == nullptr) return;
    const uint32_t now = SGetMilliSecondes();
    if (map->GetOwnerType() != kMapOwnerTeam) {
        // Refreshed on each pass on any other map, so the grace time starts from the last such
        // pass.
        m_MapTeamChkTime = now;
        return;
    }
    if (m_TeamAgent.MayStayOnTeamMap() != 0 || uint32_t(GetTeamId()) == map->GetOwnTeam()) return;
    // Whole seconds since that refresh. At 27, three are left and the text is shown; at 28, two
    // are left and nothing is shown; at 30 the map sends the player out.
    const uint32_t t = (now - m_MapTeamChkTime) / 1000;
    if (t >= kTeamMapGraceSeconds) {
        map->KickPlayer(this);
    } else if ((kTeamMapGraceSeconds - t) % 3 == 0) {
        // The text's one number is filled in place; nothing else of it is read as a format.
        const char* format = SIdToString(kTeamMapLeaveStr);
        const char* at = std::strstr(format, "%d");
        char text[256];
        if (at != nullptr)
            snprintf(text, sizeof text, "%.*s%u%s", int(at - format), format, kTeamMapGraceSeconds - t,
                     at + 2);
        else
            snprintf(text, sizeof text, "%s", format);
        m_Chater.SysMsg(text, 0, 0, 0);
    }
}

void SPlayer::ShrDataNotify() {
    if (m_ShrData == nullptr) return;
    // Taking the mask also clears it, so each notice is handled once. The count is read after the
    // take, which is what guarantees that it is at least as new as the bit.
    if ((m_ShrData->TakeCenterNotify() & kShrcNotifyFriendCnt) != 0)
        m_FriendAgent.OnFriendCntChg(m_ShrData->GetCenterShrIData(player_shrc_friend_cnt));
}

void SPlayer::ChkContiOnlineTime() {
    const uint32_t now = SUnixTimeStamp();
    const uint32_t first = m_Task.GetTaskVal(kTaskContiOnlineFirstDay);
    _ZOR_DATETIME today{}, left{}, dayAfter{};
    SToDataTime(time_t(now), today);
    SToDataTime(time_t(m_OfflineTime), left);
    SToDataTime(time_t(m_OfflineTime) + kSecondsPerDay, dayAfter);
    // Only the day of the month is compared, so the two-day limit is needed to rule out the same
    // number in another month. Leaving on the 14th at 23:00 and returning on the 15th at 22:00
    // continues the run. Returning on the 16th at 01:00 is within the limit but matches neither 14
    // nor 15, so the run starts over.
    if (first != 0 && now - m_OfflineTime <= 2 * kSecondsPerDay &&
        (today.day == left.day || today.day == dayAfter.day)) {
        RefOnlineTime();
        return;
    }
    // A new run begins now; its status is left to the RefOnlineTime call of the once-a-second
    // pass.
    m_Task.ChgTaskVal(kTaskContiOnlineFirstDay, now);
}

void SPlayer::RefOnlineTime() {
    const uint32_t now = SUnixTimeStamp();
    _ZOR_DATETIME today{}, last{};
    SToDataTime(time_t(now), today);
    SToDataTime(time_t(m_ContiOnlineTime), last);
    // Lets the rest run once per calendar day. The 24-hour limit keeps an equal day number from
    // another month from passing as today.
    if (now - m_ContiOnlineTime <= kSecondsPerDay && today.day == last.day) return;
    m_ContiOnlineTime = now;
    const int32_t status = SPlayerCommonVar(kPlayerCommonContiOnlineBuff);
    SNpc* body = GetNpc();
    if (status <= 0 || body == nullptr) return;
    struct tm date {};
    const uint32_t midnight = STaskTimeObj::FixPointDayTime(now, 0, date);
    const uint32_t firstMidnight =
        STaskTimeObj::FixPointDayTime(m_Task.GetTaskVal(kTaskContiOnlineFirstDay), 0, date);
    // Counts the days after the first one: equal midnights give 1 / 86400 = 0, and midnights four
    // days apart give 345601 / 86400 = 4.
    const uint32_t days = (midnight + 1 - firstMidnight) / kSecondsPerDay;
    body->GetStatusList().AddStatus(body->GetIndex(), uint32_t(status), days, 0, 0, 0, nullptr, 0, 0,
                                    kStatusPersistKeep);
}

SMap* SPlayer::GetMap() const {
    const SNpc* body = GetNpc();
    return body != nullptr ? body->GetMap() : nullptr;
}

void SPlayer::ExcScript(const char* text) {
    IScriptEnv* env = SGetScriptEnv();
    if (text == nullptr || text[0] == '\0' || env == nullptr) return;
    const int top = env->GetTopIdx();
    // Global writes are opened only around this run, because setting "Me" needs them; each path
    // from here on must reach the call that closes them.
    env->EnableGlobalDataModify(1);
    if (env->PushVal(SSCRIPTOBJARG{this, "SPlayer"})) env->SetGlobal("Me");
    env->DoString(text);
    // "Me" is overwritten once the text has run, so later scripts do not keep reaching this player
    // through it.
    if (env->PushVal()) env->SetGlobal("Me");
    env->EnableGlobalDataModify(0);
    // Drops whatever the text or a failed push left on the script stack.
    env->SetTopIdx(top);
}

int32_t SPlayer::GetTransCnt() const {
    const SNpc* body = GetNpc();
    return body != nullptr ? body->GetTransCnt() : 0;
}

int32_t SPlayer::GetLevel() const {
    const SNpc* body = GetNpc();
    return body != nullptr ? body->GetLevel() : 0;
}

int32_t SPlayer::GetTransLevel() const {
    const SNpc* body = GetNpc();
    return body != nullptr ? body->GetTransLevel() : 0;
}

// The order and width of the fields are the message layout. The constant zeros hold their places,
// so removing one would shift everything behind it.
bool SPlayer::SyncBaseInfo() {
    uint8_t msg[kS2CBaseInfoLength] = {};
    SByteWriter out(msg, sizeof msg);
    out.U8(kS2CBaseInfo);
    out.U32(uint32_t(m_BaseVal));
    out.U64(uint64_t(m_Exp.GetExp()));
    out.U32(uint32_t(m_Fatigue.GetTotal()));
    out.U8(uint32_t(m_GMFlag));
    out.U8(uint32_t(m_SyncAttr[kSyncSeries]));
    out.U16(uint32_t(m_SyncAttr[kSyncFlags]));
    out.U32(uint32_t(m_SyncAttr[kSyncNewRoleFlags]));
    out.U32(0);
    out.U32(m_IP);
    out.U32(IsFirstLogin() ? 1 : 0);
    // The plain money of all boxes comes first and the bound money of all boxes after it, not in
    // pairs per box.
    for (int box = 0; box < SPlayerItemList::kMoneyBoxes; ++box) out.U32(uint32_t(m_ItemList.GetMoney(box)));
    for (int box = 0; box < SPlayerItemList::kMoneyBoxes; ++box)
        out.U32(uint32_t(m_ItemList.GetBindMoney(box)));
    out.U32(uint32_t(m_SyncAttr[kSyncIB]));
    out.U32(uint32_t(m_SyncAttr[kSyncBindIB]));
    out.U8(0);
    out.U32(m_Chater.GetChatBanEnd());
    return SendMsgToClient(msg, sizeof msg, 0);
}

bool SPlayer::SyncCurMap() {
    const SNpc* body = GetNpc();
    const SMap* map = body != nullptr ? body->GetMap() : nullptr;
    // Returning before the counter is raised matters: without a message the client would have
    // nothing to report, and the player would stay held.
    if (map == nullptr) return false;
    // Only the first outstanding load adds the two disables, matching the single release in
    // CMapReady. Adding them for each load would leave the player hidden for good.
    if (m_Counter[kCounterMapReady] == 0) {
        EnableAction(kActionShow, 0);
        EnableAction(kActionMove, 0);
    }
    IncCounter(kCounterMapReady, 1);
    // Each map sent restarts the wait, so the timeout runs from the latest one.
    m_MapReadyWaitTime = SGetMilliSecondes();
    uint8_t msg[kS2CCurMapLength] = {};
    SByteWriter out(msg, sizeof msg);
    out.U8(kS2CCurMap);
    out.U16(map->GetTemplateId());
    out.U32(map->GetInstanceId());
    out.U8(IsFirstLogin() && GetOnlineTime() <= kNewRoleSeconds ? 1 : 0);
    const SLogicVectorBase& pos = body->GetPos();
    out.U32(uint32_t(pos.x));
    out.U32(uint32_t(pos.y));
    out.U32(uint32_t(pos.z));
    out.U8(uint32_t(map->GetCreateVal(0)));
    out.U8(uint32_t(map->GetCreateVal(1)));
    // Bytes 22..277: the name of the league owning the map, NUL-padded, the last byte always 0.
    if (const SLeagueObj* league = map->GetOwnLeague())
        out.Field(std::string_view(league->GetName(), strnlen(league->GetName(), SLeagueObj::kNameMax)),
                  out.Left());
    return SendMsgToClient(msg, sizeof msg, 0);
}

bool SPlayer::SyncExp() {
    uint8_t msg[kS2CSyncExpLength] = {};
    SByteWriter out(msg, sizeof msg);
    out.U8(kS2CSyncExp);
    out.U64(uint64_t(m_Exp.GetExp()));
    return SendMsgToClient(msg, sizeof msg, 0);
}

// The body must already have its new level when this is called: the center and the rank score read
// it from the body, while the script event and the statistics use the argument.
void SPlayer::OnLevelUp(int32_t level) {
    CallEvent("OnLvUp", &level);
    SyncLvChg2Center();
    m_Instance.NotifyInstanceCondChged();
    m_House.OnPlayerLvUp();
    m_DBMgr.SetDirtyFlag(kSavePartLevel, 1);
    m_Stat.LvUp(1);
    m_CreatureList.OnPlayerLvUp();
    m_RideList.OnPlayerLvUp();
    SNpc* body = GetNpc();
    if (SWorldStatisticMgr* stats = SGetWorldStatistic())
        stats->PlayerLvChg(level, body != nullptr ? body->GetProfession() : 0, GetTotalGameTime());
    // The steps above also run without a body; those below act on it.
    if (body == nullptr) return;
    body->ModLifeP(100);
    body->ModManaP(100);
    if (const int32_t status = SPlayerCommonVar(kPlayerComLvUpEvent); status != 0)
        AddStatus(uint32_t(status));
    m_RankAgent.SetScore(kRankLevel, body->GetLevel(), -1, 0);
}

void SPlayer::SyncLvChg2Center() {
    if (m_ShrData == nullptr) return;
    m_ShrData->ChgWorldShrIDataNotify(player_shrw_level, GetLevel(), kShrwNotifyLevel);
}

bool SPlayer::SyncLeaveMap() {
    // Waiting appearances and removals are forgotten first, so no later pass sends the client an
    // actor of the map he has left.
    m_SyncMgr.OnLeaveMap();
    return SendMsgToClient(&kS2CLeaveMap, 1, 0);
}

bool SPlayer::SyncEnd() {
    return SendMsgToClient(&kS2CSyncEnd, 1, 0);
}

bool SPlayer::SendCenterData() {
    return SendCenterPosition(0, kW2CPlayerDataLength);
}

bool SPlayer::SendCenterPos() {
    return SendCenterPosition(1, kW2CPlayerPosLength);
}

// Both messages share one layout and differ in kind and length. The common fields fill bytes 0 to
// 19 and the instance id bytes 20 to 23, so the id must stay last for the shorter message to be a
// plain prefix.
bool SPlayer::SendCenterPosition(uint8_t kind, uint32_t length) {
    const SNpc* body = GetNpc();
    const SMap* map = body != nullptr ? body->GetMap() : nullptr;
    if (map == nullptr) return false;
    uint8_t msg[kW2CPlayerPosLength] = {};
    SByteWriter out(msg, sizeof msg);
    out.U8(kCenterPlayerMgrModule);
    out.U8(kind);
    out.U32(m_ID);
    out.U16(map->GetTemplateId());
    const SLogicVectorBase& pos = body->GetPos();
    out.U32(uint32_t(pos.x));
    out.U32(uint32_t(pos.y));
    out.U32(uint32_t(pos.z));
    out.U32(map->GetInstanceId());  // only the position message carries it
    return SSendMsgToCenter(msg, length);
}

bool SPlayer::SendPrepareExistLs() {
    return SSendClientCall(m_Index, "PrExit2Ls");
}

bool SPlayer::ShowGameVS(uint32_t a, const char* text1, const char* text2, int32_t first, int32_t second,
                         const char* text3, const char* text4) {
    return SSendClientCall(m_Index, "ShowVs", a, text1, text2, first, second, text3, text4);
}

bool SPlayer::ShowGameBillboard(uint32_t a, int32_t b, const char* t1, const char* t2, const char* t3,
                                const char* t4, const char* t5, const char* t6, const char* t7,
                                const char* t8, const char* t9, const char* t10, const char* t11,
                                const char* t12, const char* t13, const char* t14, const char* t15,
                                const char* t16, const char* t17, const char* t18, const char* t19,
                                const char* t20) {
    const char* const texts[] = {t1,  t2,  t3,  t4,  t5,  t6,  t7,  t8,  t9,  t10,
                                 t11, t12, t13, t14, t15, t16, t17, t18, t19, t20};
    // The texts are packed one by one, not as a table, so the client's function receives a, b and
    // then t1 to t20 as separate arguments.
    return SSendClientCall(m_Index, "ShowBib", a, b, std::span<const char* const>(texts));
}

bool SPlayer::ShowGuide(int32_t guide) {
    return SSendClientCall(m_Index, "Guide", guide);
}

bool SPlayer::PlayAudio(uint32_t id, uint32_t b) {
    return SSendClientCall(m_Index, "PlayAudio", id, b);
}

bool SPlayer::StopAudio(uint32_t id) {
    return SSendClientCall(m_Index, "StopAudio", id);
}

bool SPlayer::ForceAutoPath(uint32_t a, uint32_t b) {
    return SSendClientCall(m_Index, "ForceAutoRun", a, b);
}

bool SPlayer::NotifyClientInput(int32_t n) {
    return SSendClientCall(m_Index, "NotiyInput", n);
}

int32_t SPlayer::ShowBanner(uint32_t id, uint32_t time, int32_t, const char* text1, const char* text2,
                            const char* text3, const char* text4, int32_t bannerArg, int32_t kind,
                            int32_t msgArg, int32_t value) {
    m_Chater.SysMsgToPlayer(id, time, value, 0, text1, text2, text3, text4, bannerArg, kind, msgArg, 0, 0, 1);
    // The result is 1 in every case and says nothing about delivery.
    return 1;
}

void SPlayer::DialogTo(uint32_t actorId) {
    SNpc* body = GetNpc();
    SMap* map = body != nullptr ? body->GetMap() : nullptr;
    // The map test also covers a missing body, which is why the body is used without a check of
    // its own.
    if (map == nullptr || body->IsActionBusy() || body->IsDead()) return;
    // The actor is searched on the player's own map only, so an id from elsewhere starts nothing.
    SNpc* npc = g_NpcStore.GetNpc(map->FindNpcIdx(actorId));
    if (npc == nullptr || npc->IsDead() || !npc->ChkDialog(m_Index)) return;
    uint8_t msg[kS2CDialogLength];
    SByteWriter(msg, sizeof msg).U8(kS2CDialog).U32(actorId);
    SendMsgToClient(msg, sizeof msg, 0);
    const int32_t delay = npc->GetDialgTime();
    if (delay <= 0) {
        // Without a delay the dialogue opens within this call, after the client has been sent its
        // message.
        DoDialg(actorId);
        return;
    }
    SPlayerDelayedAction action(m_Index, kDelayedDialog, delay, kDelayedShowDialog);
    // The actor's id is carried through the wait, not its index. DoDialg looks it up again, so an
    // actor that has gone from the map by then opens nothing.
    action.SetParam(1, int32_t(actorId));
    body->StopRun(1);
    m_ActionDelayer.NewAction(action, 0);
}

void SPlayer::DoDialg(uint32_t actorId) {
    const SMap* map = GetMap();
    const int32_t index = map != nullptr ? map->FindNpcIdx(actorId) : -1;
    SNpc* npc = g_NpcStore.GetNpc(index);
    if (npc == nullptr) return;
    // The partner is registered before its dialogue runs, so the dialogue facet already knows whom
    // the player is talking to.
    m_Dialogue.RegDialogueNpc(index);
    npc->Dialog(m_Index);
}

void SPlayer::OnClientInput(int32_t state) {
    SNpc* body = GetNpc();
    if (body == nullptr || (state != 0 && state != 1)) return;
    // State 0 raises the hold event and 1 the release event; any other value was turned away
    // above.
    body->GetStatusList().OnCommonEvent(state == 0 ? kStatusEventInputHold : kStatusEventInputRelease, state,
                                        0);
}

void SPlayer::ReqUserInput(int32_t kind, uint32_t interval) {
    m_InputType = kind;
    m_InputInterval = interval;
    m_InputCnt = 0;
    // The clock starts with the request, so even the first input has to wait out the interval.
    m_InputTime = SGetMilliSecondes();
    SSendClientCall(m_Index, "ReqUserInput", kind, interval);
}

void SPlayer::StopUserInput() {
    // The count is kept and can still be read. Inputs of a nonzero kind no longer match from here
    // on.
    m_InputType = 0;
    SSendClientCall(m_Index, "StopUserInput", SClientNil{});
}

void SPlayer::UserInput(int32_t kind) {
    const uint32_t now = SGetMilliSecondes();
    // A refused input leaves the clock alone, so fast repeats do not delay the next counted one.
    // With an interval of 500 ms, inputs at 400, 500, 900 and 1000 ms after the request count at
    // 500 and 1000.
    if (kind != m_InputType || now - m_InputTime < m_InputInterval) return;
    ++m_InputCnt;
    m_InputTime = now;
}
