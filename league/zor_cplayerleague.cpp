/*
 * Keeps one center player's league membership and counters in step with the member row, the league
 * object's member cache and the player's world. Load queues the row, OnLoad fills the values and
 * attaches the league, and Offline saves and detaches. In between, changes go through SetUnaryAttr
 * and SetSyncAttr, which drop unchanged values, pass new ones on and mark a save group in
 * m_SaveDirty. SaveMemStrategy later turns the marked groups into procedure calls, which need
 * m_League to be still set. Most league actions go through GetUsableLeague, so a league still
 * being founded counts as none for them.
 */
#include "league/zor_cplayerleague.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "center/zor_centergmcmd.h"
#include "db/zor_dbprocs.h"
#include "db/zor_dbservice.h"
#include "league/zor_cleaguemgr.h"
#include "league/zor_cleagueproto.h"
#include "login/zor_cplayer.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_time.h"
#include "server/zor_centercomm.h"
#include "server/zor_runnerloger.h"
#include "server/zor_servercore.h"
#include "server/zor_stringres.h"
#include "social/zor_centerchatmgr.h"

using namespace cleagueproto;

namespace {

// Stands for no membership in joinTime. It differs from 0, which OnLoad stores when the row has no
// join time.
constexpr uint32_t kNoTime = 0xFFFFFFFFu;
constexpr uint32_t kChannelSystem = 11;
constexpr const char* kRefundTitle = "League refund";
constexpr const char* kRefundText = "The money the league could not use comes back to you.";
// Row columns of LoadSocietyMem.
constexpr uint32_t kColLevel = 1, kColPosition = 3, kColStatFirst = 7, kColWeekStamp = 22, kColMonthStamp = 23;
constexpr uint32_t kColLeague = 26, kColPrayCnt = 27, kColPrayStamp = 28, kColLandId = 29, kColLandArea = 30;
constexpr uint32_t kColJoinTime = 32;

// Hides both an empty result and a column that gives no value behind the caller's default, so a
// partly filled row still loads.
int32_t IntAt(IProcResult* r, uint32_t col, int32_t absent) {
    int v = absent;
    if (r->GetRowCount() == 0 || r->GetData(0, col, v) == 0) return absent;
    return v;
}

bool SameDay(const _ZOR_DATETIME& a, const _ZOR_DATETIME& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

}  // namespace

// Clearing m_Loaded matters most here: OnLoad ignores an answer while it is set.
bool SCPlayerLeague::Init(SCPlayer* player) {
    m_Player = player;
    m_League = nullptr;
    m_Position = kNoPosition;
    joinTime = kNoTime;
    m_Loaded = 0;
    m_SaveDirty = 0;
    m_Creating = 0;
    createName[0] = '\0';
    createDeclaration[0] = '\0';
    m_SystemCreate = 0;
    ClearValues();
    return true;
}

// Only drops the pointers. Saving and leaving the league's member list are Offline's work, which
// needs both pointers and so has to run before this.
void SCPlayerLeague::Unit() {
    m_Player = nullptr;
    m_League = nullptr;
}

void SCPlayerLeague::ClearValues() {
    for (int32_t& v : m_Unary) v = 0;
    for (int32_t& v : m_Sync) v = 0;
}

// A context longer than kCtxMax is refused, not cut short, and a null one is refused even with
// length 0. True means only that the call was accepted; the row arrives in OnLoad.
bool SCPlayerLeague::Load(const uint8_t* ctx, uint32_t length) {
    if (m_Player == nullptr) return false;
    uint8_t copy[kCtxMax] = {};
    if (ctx == nullptr || length > sizeof copy) return false;
    std::memcpy(copy, ctx, length);
    return SDBLoadSocietyMem(m_Player->GetUUID(), copy, length, m_Player->GetAccount().dbSelector) != 0;
}

void SCPlayerLeague::OnLoad(IProcResult* result) {
    if (m_Loaded != 0 || m_Player == nullptr) return;
    // Set before the result is looked at, so a failed load also counts as loaded and a second
    // answer is ignored.
    m_Loaded = 1;
    // A failed load still tells the record its league part is ready: the player goes on
    // without a league instead of never becoming ready.
    if (result->GetRetCode() == 0 || result->GetExeCode() != 0 || result->GetRowCount() == 0) {
        m_Player->ModDataReady(kCPlayerReadyLeague);
        return;
    }
    // The zeroed buffer makes a missing league id read as an empty string, which below means the
    // player has no league. The extra byte keeps a full-length id terminated.
    char league[kIdSize + 1] = {};
    result->GetData(0, kColLeague, league, kIdSize);
    league[kIdSize] = '\0';
    if (league[0] == '\0') {
        m_Player->ModDataReady(kCPlayerReadyLeague);
        return;
    }
    SetUnaryAttr(league_memunary_level, IntAt(result, kColLevel, 0));
    const int32_t position = IntAt(result, kColPosition, 4);
    // The statistics sit in 15 adjacent columns in the order of m_Unary. Kind 2 for the month is i
    // = 2 * 3 + 1 = 7 and so column 14. They are written straight into the array because
    // SetUnaryAttr would mark values that just came from the database as changed.
    for (int32_t i = 0; i < kStatKinds * kTimeTypes; ++i)
        m_Unary[i] = IntAt(result, kColStatFirst + uint32_t(i), 0);
    m_Unary[league_memunary_week_stamp] = IntAt(result, kColWeekStamp, 0);
    m_Unary[league_memunary_month_stamp] = IntAt(result, kColMonthStamp, 0);
    // Needs the statistics and both stamps in place, as it decides from the stamps what to reset.
    // No league is attached yet, so a reset here only marks save groups and leaves the league's
    // member cache alone.
    DoChkStatistic();
    m_Unary[league_memunary_pray_stamp] = IntAt(result, kColPrayStamp, 0);
    AttachLeague(league, position, 0);
    // A league whose row is still loading reports readiness itself; one that failed to attach
    // leaves the player without a league, ready all the same.
    if (m_League == nullptr || m_League->IsLoaded() != 0) m_Player->ModDataReady(kCPlayerReadyLeague);
    // These follow AttachLeague, so the world gets the attach message before the values.
    // SetSyncAttr skips unchanged values, so a 0 from the row is not sent while the field is still
    // 0.
    SetSyncAttr(league_memsync_pray_cnt, IntAt(result, kColPrayCnt, 0), 1);
    SetSyncAttr(league_memsync_land_id, IntAt(result, kColLandId, 0), 1);
    SetSyncAttr(league_memsync_land_area, IntAt(result, kColLandArea, 0), 1);
    joinTime = uint32_t(IntAt(result, kColJoinTime, 0));
}

bool SCPlayerLeague::Save() {
    // On a server under the data limit the groups stay marked, because SaveMemStrategy clears each
    // mark even when its save function refuses to run.
    if (!SIsCurSvrDataLimit() && m_Loaded != 0) SaveMemStrategy();
    return true;
}

void SCPlayerLeague::Online() {
    if (m_Player == nullptr) return;
    // The contributions come from the player's shared data, not from the member row. A total of 0
    // or less is dropped by SetUnaryAttr and leaves the earlier value.
    SetUnaryAttr(league_memunary_cur_contribute, m_Player->GetShrData()->GetWorldShrIData(player_shrw_lg_cur_contrib));
    SetUnaryAttr(league_memunary_all_contribute, m_Player->GetShrData()->GetWorldShrIData(player_shrw_lg_all_contrib));
}

void SCPlayerLeague::Offline() {
    if (m_Loaded == 0) return;
    // Must come before the detach, which clears m_League and the values that the save functions
    // read.
    SaveMemStrategy();
    DettachLeague(0, "", 0, "", 0);
}

// Does nothing while a league is attached, so a change of league has to detach first. isNewMember
// separates a real joining, which changes the member count, from a known member coming online.
void SCPlayerLeague::AttachLeague(const char* leagueUuid, int32_t position, uint32_t isNewMember) {
    if (m_League != nullptr || m_Player == nullptr || leagueUuid == nullptr || leagueUuid[0] == '\0') return;
    m_Position = position;
    SCLeagueMgr* leagues = SGetCenterLeagueMgr();
    m_League = leagues != nullptr ? leagues->GetLeagueQueryer(m_Player, leagueUuid) : nullptr;
    if (m_League == nullptr) {
        char line[256];
        std::snprintf(line, sizeof line, "Attach league failed, player name:%s,LgUUID:%s", m_Player->GetRoleName(),
                      leagueUuid);
        SSysDbgLog(line, kSysLogServer, kSysLevelImportant, kSysLogNoDb);
        return;
    }
    // Layout: module byte, sub byte, 4-byte player id, league id of kIdSize bytes, position in one
    // byte. The whole buffer is sent, so kMemAttachLen has to change together with the fields.
    uint8_t msg[kMemAttachLen] = {};
    SByteWriter w(msg, sizeof msg);
    w.U8(kWorldModule).U8(kSubMemAttach).U32(m_Player->GetID()).Field(leagueUuid, kIdSize).U8(uint8_t(position));
    SSendMsgToWorld(kAllWorlds, msg, sizeof msg);
    m_League->RegMemb(m_Player);
    // A member who only comes online is already in the count and has his join time in the row, so
    // this branch is for joining alone.
    if (isNewMember != 0) {
        m_League->SetUnaryAttr(league_unary_memcnt, m_League->GetUnaryAttr(league_unary_memcnt) + 1);
        m_League->PushCacheMemData(m_Player);
        joinTime = SUnixTimeStamp();
        // WelcomeToLeague uses m_League without a check, so a league must be attached before it is
        // called.
        if (GetUsableLeague() != nullptr) WelcomeToLeague();
    }
    // An offline time of 0 marks the member as online; DettachLeague writes the current time
    // instead. It follows the push above so that a new member is handed to the cache first.
    m_League->SetCacheMemOffline(m_Player->GetRoleName(), 0);
}

// With isQuit 0 the player merely goes offline: he stays in the member count and the cache, and
// reason and the land values are not used. Otherwise he is taken out of both, and his application
// for leadership is withdrawn.
void SCPlayerLeague::DettachLeague(uint32_t isQuit, const char* reason, int32_t landCount, const char* landOwner,
                                   int32_t landArea) {
    if (m_League == nullptr || m_Player == nullptr) return;
    m_League->UnregMemb(m_Player);
    if (isQuit != 0) {
        m_League->SetUnaryAttr(league_unary_memcnt, m_League->GetUnaryAttr(league_unary_memcnt) - 1);
        m_League->PopCacheMemData(m_Player->GetRoleName(), reason, landCount, landOwner, landArea);
        m_League->CancelApplyLeader(m_Player->GetUUID());
    } else {
        m_League->SetCacheMemOffline(m_Player->GetRoleName(), SUnixTimeStamp());
    }
    // Everything that needs the league is done above. With the pointer cleared first, the level
    // set below cannot reach the old league's member cache.
    m_League = nullptr;
    m_Position = kNoPosition;
    joinTime = kNoTime;
    // Writes the arrays directly, so the world is not told of the zeros and no save group is
    // marked.
    ClearValues();
    // The level belongs to the player and not to the membership, so it is put back after the
    // clearing.
    SetUnaryAttr(league_memunary_level, m_Player->GetLevel());
}

void SCPlayerLeague::WelcomeToLeague() {
    SStringRes* res = SGetStringRes();
    if (res == nullptr) return;
    const std::string text =
        SFillResText(SIdToString(res->SocietyStringID(kStrWelcome)), {m_League->GetLeagueName()}, 256);
    m_Player->GetChater().SysMsg(text.c_str(), kStrWelcome, kChannelSystem, 0, 1);
    SCenterChatMgr* chat = SGetCenterChatMgr();
    const std::string args[1] = {chat != nullptr ? chat->GetPlayerLinkStr(m_Player->GetRoleName()) : ""};
    m_League->LeagueMsg(kStrJoined, args, 1);
}

// Drops the league without calling back into it: unlike DettachLeague it neither unregisters the
// player nor touches the member count or cache.
void SCPlayerLeague::LeagueUnRegOp() {
    m_League = nullptr;
    m_Position = kNoPosition;
    ClearValues();
    if (m_Player != nullptr) SetUnaryAttr(league_memunary_level, m_Player->GetLevel());
}

const char* SCPlayerLeague::GetLeagueUUID() const {
    return m_League != nullptr ? m_League->GetUUID() : nullptr;
}

SCLeagueObj* SCPlayerLeague::GetUsableLeague() const {
    return m_League != nullptr && m_League->GetUnaryAttr(league_unary_state) == league_state_created ? m_League
                                                                                                     : nullptr;
}

// The one path for a changed value: it stores it, copies it to the member cache of a usable
// league, marks the save group and flags the player record. An unchanged value stops at the first
// line and causes no save.
void SCPlayerLeague::SetUnaryAttr(int32_t index, int32_t value) {
    if (index < 0 || index >= league_memunary_num || m_Unary[index] == value) return;
    // The all-time contribution only takes positive values here; 0 is reached through ClearValues.
    if (index == league_memunary_all_contribute && value <= 0) return;
    m_Unary[index] = value;
    SCLeagueObj* league = GetUsableLeague();
    if (league != nullptr && m_Player != nullptr) {
        const char* name = m_Player->GetRoleName();
        // Indexes 0 to 14 hold the statistics as kind * 3 + time, with time 0 the week, 1 the
        // month and 2 all time. Index 7 is thus kind 2, month. The division also gives the save
        // group, because the first five save masks have the same numbers as the kinds; reordering
        // either breaks this.
        if (index < kStatKinds * kTimeTypes)
            league->SetCacheMemStatistic(name, index / kTimeTypes, index % kTimeTypes, uint32_t(value));
        else if (index == league_memunary_cur_contribute)
            league->SetCacheMemCurContribute(name, value);
        else if (index == league_memunary_all_contribute)
            league->SetCacheMemAllContribute(name, value);
        else if (index == league_memunary_level)
            league->SetCacheMemLevel(name, value);
    }
    if (index < kStatKinds * kTimeTypes)
        MakeSaveDirtyFlag(SLeagueMemSaveMaskType(index / kTimeTypes));
    else if (index == league_memunary_week_stamp)
        MakeSaveDirtyFlag(league_memsave_week_stamp);
    else if (index == league_memunary_month_stamp)
        MakeSaveDirtyFlag(league_memsave_month_stamp);
    else if (index == league_memunary_cur_contribute || index == league_memunary_all_contribute)
        MakeSaveDirtyFlag(league_memsave_contribute);
    else if (index == league_memunary_pray_stamp)
        MakeSaveDirtyFlag(league_memsave_pray_info);
    // Also reached for the level, which has no save group of its own: the record is flagged but
    // SaveMemStrategy writes nothing for it.
    SetDirtyFlag();
}

int32_t SCPlayerLeague::GetStatisticVal(int32_t kind, int32_t time) const {
    if (kind < 0 || kind >= kStatKinds || time < 0 || time >= kTimeTypes) return 0;
    return m_Unary[kind * kTimeTypes + time];
}

void SCPlayerLeague::SetStatisticVal(int32_t kind, int32_t time, int32_t value) {
    if (kind < 0 || kind >= kStatKinds || time < 0 || time >= kTimeTypes) return;
    SetUnaryAttr(kind * kTimeTypes + time, value);
}

void SCPlayerLeague::ModStatisticVal(int32_t kind, int32_t time, int32_t delta) {
    // The sum is formed in 64 bits so that it cannot overflow before it is limited. A negative
    // result becomes 0: a value of 5 with a delta of -8 is stored as 0.
    const int64_t value = int64_t(GetStatisticVal(kind, time)) + delta;
    SetStatisticVal(kind, time, value < 0 ? 0 : SSaturate32(value));
}

void SCPlayerLeague::ModStatisticAllTimeVal(int32_t kind, int32_t delta) {
    for (int32_t time = 0; time < kTimeTypes; ++time) ModStatisticVal(kind, time, delta);
}

// The counterpart of SetUnaryAttr for values the world also holds. Only the prayer count has a
// save group here; land id and area are passed on but not saved by this class.
void SCPlayerLeague::SetSyncAttr(int32_t index, int32_t value, uint32_t sendToWorld) {
    if (index < 0 || index >= league_memsync_num || m_Sync[index] == value) return;
    m_Sync[index] = value;
    if (index == league_memsync_pray_cnt) MakeSaveDirtyFlag(league_memsave_pray_info);
    if (sendToWorld != 0) SyncAttr(SLeagueMemSyncAttrType(index), value);
    SetDirtyFlag();
}

void SCPlayerLeague::SyncAttr(SLeagueMemSyncAttrType index, int32_t value) {
    if (m_Player != nullptr) m_Player->CallPlayerWorld("LeagueMgr:SyncAttr", m_Player->GetID(), int32_t(index), value);
}

// Resets the week and month statistics when their period has passed and never touches the all-time
// ones. The stamps hold the time of the last reset, so repeated calls on the same day change
// nothing more.
void SCPlayerLeague::DoChkStatistic() {
    if (m_Player == nullptr) return;
    const uint32_t now = SUnixTimeStamp();
    _ZOR_DATETIME today = {}, month = {}, week = {};
    SToDataTime(time_t(now), today);
    // The stamps are stored signed. Going through uint32_t keeps a time past the signed 32-bit
    // range from turning into a negative time_t.
    SToDataTime(time_t(uint32_t(m_Unary[league_memunary_month_stamp])), month);
    SToDataTime(time_t(uint32_t(m_Unary[league_memunary_week_stamp])), week);
    if (month.year == today.year && month.month == today.month) {
        // Within the same month the week values are cleared only on a day with weekday 1, and
        // once, since the week stamp then carries that day's date.
        if (today.weekday != 1 || SameDay(week, today)) return;
        for (int32_t kind = 0; kind < kStatKinds; ++kind) SetStatisticVal(kind, 0, 0);
        SetUnaryAttr(league_memunary_week_stamp, int32_t(now));
        return;
    }
    // A new month clears the week values too, whatever the weekday. With a month stamp of 30 April
    // and a call on 1 May, both go to 0 and both stamps become now. A stamp of 0 lies decades back
    // and also ends here.
    for (int32_t kind = 0; kind < kStatKinds; ++kind) {
        SetStatisticVal(kind, 0, 0);
        SetStatisticVal(kind, 1, 0);
    }
    SetUnaryAttr(league_memunary_week_stamp, int32_t(now));
    SetUnaryAttr(league_memunary_month_stamp, int32_t(now));
}

// Refills the prayer count once per calendar day from the level of the league's shop building.
// Without a usable league the stamp stays as it is, so the refill is still due when one is
// available.
void SCPlayerLeague::DoChkPrayCnt() {
    SCLeagueObj* league = GetUsableLeague();
    if (m_Player == nullptr || league == nullptr) return;
    const uint32_t now = SUnixTimeStamp();
    _ZOR_DATETIME today = {}, stamp = {};
    SToDataTime(time_t(now), today);
    SToDataTime(time_t(uint32_t(m_Unary[league_memunary_pray_stamp])), stamp);
    if (SameDay(stamp, today)) return;
    SetSyncAttr(league_memsync_pray_cnt,
                SCLeagueSettingsOf().GetExchangeCnt(league->GetBuildLevel(league_build_shop)), 1);
    SetUnaryAttr(league_memunary_pray_stamp, int32_t(now));
}

// m_SaveDirty tells which groups to write, while SetDirtyFlag tells the player record that the
// league part has something to write; SetUnaryAttr and SetSyncAttr set both kinds.
void SCPlayerLeague::MakeSaveDirtyFlag(SLeagueMemSaveMaskType mask) {
    if (mask >= 0 && mask < league_memsave_num) m_SaveDirty |= 1u << mask;
}

void SCPlayerLeague::SetDirtyFlag() {
    if (m_Player != nullptr) m_Player->SetDBDirtyFlag(kCPlayerDirtyLeague, 1);
}

// The save functions by SLeagueMemSaveMaskType.
const SCPlayerLeague::SSaveFn SCPlayerLeague::kSaveTable[league_memsave_num] = {
    &SCPlayerLeague::SaveMemBuildCnt,  &SCPlayerLeague::SaveMemProtectCnt,  &SCPlayerLeague::SaveMemStoreGold,
    &SCPlayerLeague::SaveMemStoreIB,   &SCPlayerLeague::SaveMemRaceCnt,     &SCPlayerLeague::SaveWeekTimestamp,
    &SCPlayerLeague::SaveMonthTimestamp, &SCPlayerLeague::SaveContribute,   &SCPlayerLeague::SavePrayInfo,
};

// Bit m belongs to entry m of kSaveTable, so the table must keep the order of
// SLeagueMemSaveMaskType. With m_SaveDirty at 0x84, bits 2 and 7 are set and SaveMemStoreGold and
// SaveContribute run.
void SCPlayerLeague::SaveMemStrategy() {
    uint32_t bit = 1;
    for (const SSaveFn save : kSaveTable) {
        const bool dirty = (m_SaveDirty & bit) != 0;
        // Cleared before the save and whatever it returns, so a group is written again only after
        // it has been marked again.
        m_SaveDirty &= ~bit;
        bit <<= 1;
        if (dirty) (this->*save)();
    }
}

bool SCPlayerLeague::SaveMemBuildCnt() {
    return SaveStatistic(league_memsave_build_cnt);
}

bool SCPlayerLeague::SaveMemProtectCnt() {
    return SaveStatistic(league_memsave_protect_cnt);
}

bool SCPlayerLeague::SaveMemStoreGold() {
    return SaveStatistic(league_memsave_store_gold);
}

bool SCPlayerLeague::SaveMemStoreIB() {
    return SaveStatistic(league_memsave_store_ib);
}

bool SCPlayerLeague::SaveMemRaceCnt() {
    return SaveStatistic(league_memsave_race_cnt);
}

bool SCPlayerLeague::SaveWeekTimestamp() {
    return SaveStamp(league_memunary_week_stamp);
}

bool SCPlayerLeague::SaveMonthTimestamp() {
    return SaveStamp(league_memunary_month_stamp);
}

bool SCPlayerLeague::CanSave() const {
    return !SIsCurSvrDataLimit() && m_Player != nullptr && m_League != nullptr;
}

// kind indexes kSaves without a check and must be 0 to 4; the callers pass the matching save mask.
// All three periods are written together, so a change to one of them saves the whole kind.
bool SCPlayerLeague::SaveStatistic(int32_t kind) {
    if (!CanSave() || GetUsableLeague() == nullptr) return false;
    using Save = int (*)(const char*, const char*, const char*, unsigned int, unsigned int, unsigned int,
                         unsigned char*, unsigned int, int);
    static constexpr Save kSaves[kStatKinds] = {&SDBSetSocietyMemBuildCnt, &SDBSetSocietyMemProtectCnt,
                                                &SDBSetSocietyMemStoreGold, &SDBSetSocietyMemStoreIB,
                                                &SDBSetSocietyMemRaceCnt};
    // The three periods of a kind are adjacent: for kind 3 this points at m_Unary[9], and v[0] to
    // v[2] are week, month and all time.
    const int32_t* v = &m_Unary[kind * kTimeTypes];
    return kSaves[kind](m_Player->GetUUID(), m_Player->GetRoleName(), m_League->GetUUID(), uint32_t(v[0]),
                        uint32_t(v[1]), uint32_t(v[2]), nullptr, 0, -1) != 0;
}

bool SCPlayerLeague::SaveStamp(int32_t index) {
    if (!CanSave() || GetUsableLeague() == nullptr) return false;
    // Any index other than the week stamp is saved as the month stamp, so callers may pass only
    // these two.
    const auto save = index == league_memunary_week_stamp ? &SDBSetSocietyMemWeekTimestamp
                                                          : &SDBSetSocietyMemMonthTimestamp;
    return save(m_Player->GetUUID(), m_Player->GetRoleName(), m_League->GetUUID(), m_Unary[index], nullptr, 0,
                -1) != 0;
}

bool SCPlayerLeague::SaveContribute() {
    // Unlike the statistics, the contributions are also saved while the attached league is not
    // usable.
    if (!CanSave()) return false;
    return SDBSetSocietyMemContribute(m_Player->GetUUID(), m_Player->GetRoleName(), m_League->GetUUID(),
                                      m_Unary[league_memunary_cur_contribute],
                                      uint32_t(m_Unary[league_memunary_all_contribute]), nullptr, 0, -1) != 0;
}

// The count lives in m_Sync and its day stamp in m_Unary. One call writes both, which is why a
// change to either marks the same save group.
bool SCPlayerLeague::SavePrayInfo() {
    if (!CanSave()) return false;
    return SDBSetSocietyMemPrayInfo(m_Player->GetUUID(), m_Player->GetRoleName(), m_League->GetUUID(),
                                    m_Sync[league_memsync_pray_cnt], m_Unary[league_memunary_pray_stamp], nullptr, 0,
                                    -1) != 0;
}

// Asks the attached league in whatever state it is. Callers that need a usable one test that
// separately, as CanPray does.
bool SCPlayerLeague::HavePower(uint32_t mask) const {
    return m_League != nullptr && m_League->HavePower(m_Position, mask) != 0;
}

// Only a usable league stands in the way here, so a player attached to one still being founded
// passes whatever his position.
bool SCPlayerLeague::CanInLeague() const {
    if (m_Player == nullptr || m_Player->GetLevel() < SCLeagueSettingsOf().useLv) return false;
    return GetUsableLeague() == nullptr;
}

bool SCPlayerLeague::FreeForLeague(int32_t level) const {
    if (m_Player == nullptr || m_Player->GetLevel() < level) return false;
    if (m_League == nullptr) return true;
    const int32_t state = m_League->GetUnaryAttr(league_unary_state);
    if (state == league_state_created) return false;
    // In a league still being founded position 0 is the founder, who is not free; the others
    // attached to it are. A league in any further state does not hold the player back.
    return state != league_state_applying || m_Position != 0;
}

bool SCPlayerLeague::CanCrtLeague() const {
    return FreeForLeague(SCLeagueSettingsOf().createLv);
}

bool SCPlayerLeague::CanApplyLeague() const {
    return FreeForLeague(SCLeagueSettingsOf().useLv);
}

// Stricter than CanApplyLeague by one case: position 4 in a league still being founded is refused,
// while CanApplyLeague accepts it.
bool SCPlayerLeague::CanRespondLeague() const {
    if (!FreeForLeague(SCLeagueSettingsOf().useLv)) return false;
    return m_League == nullptr || m_League->GetUnaryAttr(league_unary_state) != league_state_applying ||
           m_Position != 4;
}

bool SCPlayerLeague::NotifyBaseEvent(int32_t event, int32_t value) {
    return m_Player != nullptr && m_Player->CallPlayerWorld("LeagueMgr:NtyBaseEvent", m_Player->GetID(), event, value);
}

// The money goes one way only. It is handed over in the world when the player is on one, is not in
// transfer and the call succeeds; if any of these fails, including the call itself, it is mailed.
void SCPlayerLeague::OnRevertPlayerGold(int32_t amount, int32_t kind) {
    if (m_Player == nullptr) return;
    // A player on no world (between worlds, or gone) cannot be paid there: the refund is mailed.
    if (m_Player->GetWorldID() != 0 && m_Player->IsInTrans() == 0 &&
        m_Player->CallPlayerWorld("LeagueMgr:RevertPlyGold", m_Player->GetID(), amount, kind))
        return;
    MailRefund(m_Player->GetRoleName(), amount, m_Player->GetAccount().dbSelector);
}

// Static and fed by name and database, so a refund needs no player record. Without the command
// object nothing is sent.
void SCPlayerLeague::MailRefund(const char* roleName, int32_t amount, int32_t dbSelector) {
    if (SCenterGMCmd* gm = SGetCenterGMCmd())
        gm->SendMailToPlayer(roleName, kRefundTitle, kRefundText, 0, amount, 0, 0, 0, 0, 0, 0, 0, -1, -1,
                             dbSelector);
}

namespace {
constexpr uint32_t kPowerModPractice = 64;
}  // namespace

bool SCPlayerLeague::CanPray(uint32_t id) const {
    const SCLeagueObj* league = GetUsableLeague();
    return league != nullptr && HavePower(kPowerModPractice) && league->GetPrayData().CanPray(id);
}

// The limit is the level of the league building itself; the argument has no effect on it.
int32_t SCPlayerLeague::GetPrayCntLmt(uint32_t) const {
    const SCLeagueObj* league = GetUsableLeague();
    return league != nullptr ? league->GetBuildLevel(league_build_league) : 0;
}

bool SCPlayerLeague::AddPrayable(uint32_t group, uint32_t id) {
    SCLeagueObj* league = GetUsableLeague();
    return league != nullptr && HavePower(kPowerModPractice) && league->AddPrayable(group, id);
}

void SCPlayerLeague::RmvPrayable(uint32_t group, uint32_t id) {
    SCLeagueObj* league = GetUsableLeague();
    if (league != nullptr && HavePower(kPowerModPractice)) league->RmvPrayable(group, id);
}

int32_t SCPlayerLeague::GetLgresource() const {
    const SCLeagueObj* league = GetUsableLeague();
    return league != nullptr ? league->GetUnaryAttr(league_unary_resource) : 0;
}

// The amount is added, so a cost has to be passed as a negative number: a resource of 100 with -30
// becomes 70. The sum is made in 64 bits before it is limited, and no floor at 0 is applied here.
void SCPlayerLeague::CostLgResource(int32_t amount) {
    if (SCLeagueObj* league = GetUsableLeague())
        league->SetUnaryAttr(league_unary_resource,
                             SSaturate32(int64_t(league->GetUnaryAttr(league_unary_resource)) + amount));
}

int32_t SCPlayerLeague::GetSkillLv(uint32_t skill) const {
    const SCLeagueObj* league = GetUsableLeague();
    return league != nullptr ? league->GetSkillLv(skill) : 0;
}

int32_t SCPlayerLeague::GetSkillLvLmt(uint32_t skill) const {
    const SCLeagueObj* league = GetUsableLeague();
    return league != nullptr ? league->GetSkillLvLmt(skill) : 0;
}
