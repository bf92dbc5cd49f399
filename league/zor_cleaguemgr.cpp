/*
 * Keeps the registry of loaded leagues and carries each league from its load to its release.
 * RequireLeague builds an object in a pool; one loaded by name waits in m_Pending until
 * ProcessDbRet receives the answer, and then Register puts it under its UUID and tells the worlds.
 * A one-second task walks the registry, lets leagues do their timed work, unregisters those whose
 * time has come and queues those due for deletion. An object is destroyed after the worlds have
 * let go of its shared data. Init must succeed before any of this, and whoever adds to or erases
 * from m_Leagues must set m_PassStale, because the walk uses a saved list of iterators.
 */
#include "league/zor_cleaguemgr.h"

#include <cstdio>
#include <new>

#include "db/zor_dbprocs.h"
#include "league/zor_cleagueproto.h"
#include "login/zor_centerloginmgr.h"
#include "login/zor_centerplayermgr.h"
#include "login/zor_cplayer.h"
#include "runtime/zor_atomic.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_time.h"
#include "script/zor_scriptbind.h"
#include "script/zor_scriptenv.h"
#include "server/zor_centercomm.h"
#include "server/zor_centershrdata.h"
#include "server/zor_servercore.h"
#include "server/zor_svrglobal.h"
#include "server/zor_timetask.h"
#include "social/zor_centerchatmgr.h"

using namespace cleagueproto;

namespace {

constexpr uint32_t kTimeTaskLevel1s = 8;
constexpr uint32_t kFuncSwitchLeagueWar = 3;
constexpr size_t kPassPrefetch = 8;
constexpr const char* kPreloadScript = "./scripts/status/preload_center.lua";
constexpr int32_t kScoreIds[2] = {56, 57};
// Society messages of an application to a league that cannot take it.
constexpr int32_t kSocietyNotUsable = 1;
constexpr int32_t kSocietyFull = 11;
constexpr int32_t kSocietyApplyStored = 27;
constexpr int32_t kSocietyApplyFull = 26;

SCPlayer* OnlinePlayer(uint32_t id) {
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    return players != nullptr ? players->FindPlayer(id) : nullptr;
}

}  // namespace

// Without a manager the built-in defaults are returned, so callers get a valid reference at any
// time. The reference to the manager's settings shows new values after RefreshSettings, as the
// same object is loaded again.
const SCLeagueSettings& SCLeagueSettingsOf() {
    static const SCLeagueSettings kDefaults;
    const SCLeagueMgr* mgr = SGetCenterLeagueMgr();
    return mgr != nullptr ? mgr->Settings() : kDefaults;
}

uint32_t SCLeagueNowMs() {
    const SCLeagueMgr* mgr = SGetCenterLeagueMgr();
    return mgr != nullptr ? mgr->NowMs() : SGetMilliSecondes();
}

// At most sizeof id bytes are copied and the search for the end stops there too, so a full-width
// text needs no terminator. A null text copies nothing.
SCLeagueMgr::SLeagueKey::SLeagueKey(const char* text) {
    if (text != nullptr) std::memcpy(id, text, strnlen(text, sizeof id));
}

SCLeagueMgr::~SCLeagueMgr() = default;

// A clock set in m_Clock replaces the system's milliseconds, and the league timing in this class
// goes through here so that it follows that clock.
uint32_t SCLeagueMgr::NowMs() const {
    return m_Clock != nullptr ? m_Clock() : SGetMilliSecondes();
}

// Serial 0 is never handed out: when the counter yields 0, at the start or after wrapping round, a
// second number is drawn.
uint32_t SCLeagueMgr::NextSerial() {
    uint32_t serial = uint32_t(SAtomExchangeAdd(reinterpret_cast<int32_t*>(&leagueSerial), 1));
    if (serial == 0) serial = uint32_t(SAtomExchangeAdd(reinterpret_cast<int32_t*>(&leagueSerial), 1));
    return serial;
}

// Prepares the manager, or returns false when the script environment, a pool, the time task or the
// preload script fails. It may be called again after Unit, so it resets the lists, serial and
// delete timer itself.
bool SCLeagueMgr::Init() {
    IScriptEnv* env = SGetScriptEnv();
    if (env == nullptr) return false;
    SScriptSetGlobalObj(env->GetState(), "CLeagueMgr", this, "SCLeagueMgr");
    // The pools and the one-second task outlive Unit: a manager started again keeps them.
    if (leaguePool.GetBlockSize() == 0 &&
        (!leaguePool.Create(int32_t(sizeof(SCLeagueObj)), SGetMaxPlayerNum()) ||
         !statusPool.Create(int32_t(sizeof(SLeagueStatus)), -1) ||
         !SRegTimeTask(kTimeTaskLevel1s, &SCLeagueMgr::TimeTrigger1FPS, this)))
        return false;
    m_PassOrder.clear();
    m_PassStale = true;
    leagueSerial = 0;
    lastDeletePassMs = NowMs();
    memberSortBuffer.reserve(kMemberSortRoom);
    coreMemberResult.reserve(kMemberSortRoom);
    quitMemberResult.reserve(kApplySortRoom);
    applyInSortBuffer.reserve(kApplySortRoom);
    applyLandSortBuffer.reserve(kApplySortRoom);
    // Emptying the remembered sources makes RefreshSettings see a change and load, unless all the
    // sources are null. This happens before m_Activity starts.
    m_SettingsFrom = {};
    RefreshSettings();
    m_Activity.Init();
    m_IBStores.Start(SGetSvrId(), SUnixTimeStamp());
    return ReloadScripts();
}

// Compares the addresses of the six sources with those of the last load and reads the settings
// again when one differs. This makes the call cheap enough for every second, but a change made in
// place at the same address goes unnoticed.
void SCLeagueMgr::RefreshSettings() {
    const std::array<const void*, 6> sources = SCLeagueSettings::Sources();
    if (sources == m_SettingsFrom) return;
    m_SettingsFrom = sources;
    m_Settings.Load();
}

bool SCLeagueMgr::ReloadScripts() {
    IScriptEnv* env = SGetScriptEnv();
    return env != nullptr && env->DoFile(kPreloadScript);
}

// Shuts the manager down. Registered leagues are saved and given an unregister time first, unless
// the data limit forbids writing; pending ones have no loaded data and are just released. The
// pools are cleared last, when no object in them is in use.
void SCLeagueMgr::Unit() {
    const uint32_t now = SUnixTimeStamp();
    for (auto& [key, league] : m_Leagues) {
        if (!SIsCurSvrDataLimit()) {
            league->SaveStrategy();
            SDBSetSocietyUnRegTime(league->GetUUID(), now, nullptr, 0, -1);
        }
        // The map keeps a dead pointer from here until m_Leagues is cleared below, so nothing in
        // between may look a league up.
        AbandonLeague(league);
    }
    for (auto& [league, kind] : m_Pending) AbandonLeague(league);
    m_Pending.clear();
    m_Leagues.clear();
    m_Activity.Unit();
    deleteQueue.clear();
    m_PassOrder.clear();
    m_PassStale = true;
    memberSortBuffer.clear();
    coreMemberResult.clear();
    quitMemberResult.clear();
    applyInSortBuffer.clear();
    applyLandSortBuffer.clear();
    leaguePool.Clear();
    statusPool.Clear();
}

SCLeagueObj* SCLeagueMgr::FindLeague(const char* id) const {
    if (id == nullptr) return nullptr;
    auto it = m_Leagues.find(SLeagueKey(id));
    return it != m_Leagues.end() ? it->second : nullptr;
}

// Compares the name with every registered league in turn, byte for byte and with regard to case.
// Leagues waiting in m_Pending are not seen, and the cost grows with the number loaded.
SCLeagueObj* SCLeagueMgr::FindLeagueByName(const char* name) const {
    if (name == nullptr) return nullptr;
    for (const auto& [key, league] : m_Leagues)
        if (std::strcmp(league->GetLeagueName(), name) == 0) return league;
    return nullptr;
}

SCLeagueMgr::SLeagueDelInfo* SCLeagueMgr::FindDelLeague(const char* id) {
    auto it = deleteQueue.find(SLeagueKey(id));
    return it != deleteQueue.end() ? &it->second : nullptr;
}

int32_t SCLeagueMgr::GetLandAreaByMapTmpId(uint32_t mapTmpId) {
    // The leading :: picks the free function. Without it this member would call itself without
    // end, and the same holds for the next one.
    return ::GetLandAreaByMapTmpId(mapTmpId);
}

uint32_t SCLeagueMgr::GetMapTmpIdByLandArea(int32_t area) {
    return ::GetMapTmpIdByLandArea(area);
}

int32_t SCLeagueMgr::GetScoreIdByScoreIdx(int32_t idx) {
    return idx >= 0 && idx < 2 ? kScoreIds[idx] : -1;
}

// Returns null when the pool is full or Init fails, and then nothing is left behind. Otherwise the
// caller owns the next step: a load of a pending kind is finished by TakePending, while any other
// object must be put into m_Leagues by the caller. A sync value other than 0 tells the worlds at
// once, which needs a known id.
SCLeagueObj* SCLeagueMgr::RequireLeague(const char* id, const char* name, uint32_t sync, int32_t loadKind,
                                        uint32_t playerId, const uint8_t* extra, uint32_t extraLen) {
    void* block = leaguePool.Alloc();
    if (block == nullptr) return nullptr;
    SCLeagueObj* league = new (block) SCLeagueObj();
    if (!league->Init(id, name, NextSerial(), loadKind, playerId, extra, extraLen)) {
        AbandonLeague(league);
        return nullptr;
    }
    // The pointer itself is the key, together with the kind of load. TakePending accepts an answer
    // if both agree.
    if (loadKind >= kDbLoadToMap && loadKind <= kDbLoadToApply) m_Pending[league] = uint32_t(loadKind);
    if (sync != 0) SyncLeagueReg(id, league);
    return league;
}

// The object was built inside a pool block, so its destructor is called by hand before the block
// goes back. The caller must also take the pointer out of m_Leagues or m_Pending.
void SCLeagueMgr::AbandonLeague(SCLeagueObj* league) {
    if (league == nullptr) return;
    league->Unit();
    league->~SCLeagueObj();
    leaguePool.Free(league);
}

SLeagueStatus* SCLeagueMgr::RequireStatus(uint32_t& id) {
    void* block = statusPool.Alloc();
    if (block == nullptr) return nullptr;
    // Adding 1 turns a drawn 0xFFFFFFFF into 0, which is not a usable id, so the next line draws
    // again.
    id = uint32_t(SAtomExchangeAdd(reinterpret_cast<int32_t*>(&statusSerial), 1)) + 1;
    if (id == 0) id = uint32_t(SAtomExchangeAdd(reinterpret_cast<int32_t*>(&statusSerial), 1)) + 1;
    return new (block) SLeagueStatus();
}

void SCLeagueMgr::AbandonStatus(SLeagueStatus* status) {
    if (status == nullptr) return;
    status->~SLeagueStatus();
    statusPool.Free(status);
}

void SCLeagueMgr::SyncLeagueReg(const char* id, SCLeagueObj* league) {
    if (league == nullptr) return;
    uint8_t msg[kRegLen];
    SByteWriter w(msg, sizeof msg);
    // The worlds receive the address of the shared data and not a copy. The object must therefore
    // stay where it is until league_shrw_reg_cnt has dropped to 0, which PassLeague waits for.
    w.U8(kWorldModule).U8(kSubReg).Field(id, kIdSize).U64(reinterpret_cast<uintptr_t>(&league->GetShrData()));
    SSendMsgToWorld(kAllWorlds, msg, sizeof msg);
}

// First half of the release: tells the worlds to let go and marks the league as unregistered. The
// object stays in the registry and in memory, and a later pass destroys it.
void SCLeagueMgr::PreAbandonLeague(SCLeagueObj* league) {
    if (league == nullptr) return;
    uint8_t msg[kUnRegLen];
    SByteWriter w(msg, sizeof msg);
    w.U8(kWorldModule).U8(kSubUnReg).Field(league->GetUUID(), kIdSize);
    SSendMsgToWorld(kAllWorlds, msg, sizeof msg);
    league->SetUnregistered();
}

void SCLeagueMgr::DeleteLeague(const char* id, const char* name) {
    if (name == nullptr || name[0] == '\0') return;
    uint8_t ctx[kCtxLeagueDeleteLen] = {};
    SByteWriter w(ctx, sizeof ctx);
    // The name goes into the context because ProcDBToDelete needs it when the answer comes, and
    // the league object may be gone by then.
    w.U8(kDbModule).U8(kDbDelete).Field(id, kIdSize).Seek(kCtxDeleteName).Text(name, kNameSize);
    SDBDeleteSociety(id, ctx, sizeof ctx, -1);
}

// Returns the league at once even if its data is still on the way, so the caller may get an object
// that is not filled yet. A null player gets null, even for a loaded league.
SCLeagueObj* SCLeagueMgr::GetLeagueQueryer(SCPlayer* player, const char* id) {
    if (player == nullptr) return nullptr;
    if (SCLeagueObj* league = FindLeague(id)) return league;
    SCLeagueObj* league = RequireLeague(id, "", 1, kDbLoadById, player->GetID(), nullptr, 0);
    if (league == nullptr) return nullptr;
    // The id is known here, so the league is registered without waiting for the answer. A second
    // request for the same id then finds this object instead of starting another load.
    m_Leagues[SLeagueKey(id)] = league;
    m_PassStale = true;
    uint8_t ctx[kCtxIdLen] = {};
    SByteWriter w(ctx, sizeof ctx);
    w.U8(kDbModule).U8(kDbOfflineOp).Field(id, kIdSize);
    SDBQueryOfflineOp(id, -1, -1, -1, 0, ctx, sizeof ctx, player->GetAccount().dbSelector);
    return league;
}

// Settings are refreshed first, so that the passes after it work with the current values. The
// activity has its turn while its global switch is on.
void SCLeagueMgr::TimeTrigger1FPS(void* self) {
    SCLeagueMgr* mgr = static_cast<SCLeagueMgr*>(self);
    mgr->RefreshSettings();
    mgr->LeagueCircleHandle();
    mgr->DelLeagueCircleHandle();
    mgr->m_IBStores.AskAgain();
    if (SIsEnableGlobalFuncSwitch(kFuncSwitchLeagueWar) != 0) mgr->m_Activity.TimeTrigger1FPS();
}

// Walks a saved copy of the registry's order, rebuilt when m_PassStale says that leagues came or
// went. A league added during the walk is not in the copy and gets its first turn a second later.
void SCLeagueMgr::LeagueCircleHandle() {
    if (m_PassStale) {
        m_PassOrder.clear();
        for (auto it = m_Leagues.begin(); it != m_Leagues.end(); ++it) m_PassOrder.push_back({it, it->second});
        m_PassStale = false;
    }
    const uint32_t now = SUnixTimeStamp(), nowMs = NowMs();
    const size_t count = m_PassOrder.size();
    // Prefetching stops 8 turns before the end: with 10 leagues, turns 0 and 1 fetch leagues 8 and
    // 9, and the others fetch none. The count is fixed beforehand, since PassLeague may shrink the
    // registry but not this list.
    for (leagueCursor = 0; leagueCursor < count; ++leagueCursor) {
        // The leagues a few turns ahead are fetched while this one is looked at.
        if (leagueCursor + kPassPrefetch < count) 
            m_PassOrder[leagueCursor + kPassPrefetch].league->PrefetchQuiet();
        const SPassTurn& turn = m_PassOrder[leagueCursor];
        // A league with nothing to do this second is left here, before the fuller checks of
        // PassLeague.
        if (turn.league->QuietSecond(now, nowMs)) continue;
        PassLeague(turn.entry);
    }
}

// One second of one league. It ticks normally until it is due for deletion or unregistering. A
// deletion is queued and the unregister time set to the present, which leads the league into the
// second half: wait for the land map to empty, tell the worlds, wait for them to let go, then
// destroy. Each of these steps returns, so the way takes several passes.
void SCLeagueMgr::PassLeague(SRegistry::iterator entry) {
    SCLeagueObj* league = entry->second;
    if (!league->IsTimeToUnReg()) {
        if (!league->IsTimeToDelete()) {
            league->TimeTrigger1FPS();
            return;
        }
        SLeagueDelInfo& del = deleteQueue[entry->first];
        std::snprintf(del.name, sizeof del.name, "%s", league->GetLeagueName());
        del.state = kDelWaiting;
        league->SetUnRegTime(NowMs());
        league->SetUnaryAttr(league_unary_state, league_state_deleting);
        return;
    }
    if (league->IsUnregistered() == 0) {
        // Players on the land map keep the league, which goes on with its second; one due for
        // deletion waits for them to go.
        if (league->GetPlayerCntInLeagueMap() > 0) {
            league->RefUnRegTime();
            // The call repeats just when the renewed time is no longer due, so it enters the first
            // branch and the league still gets its tick for this second.
            if (!league->IsTimeToUnReg()) PassLeague(entry);
            return;
        }
        PreAbandonLeague(league);
        return;
    }
    if (league->GetShrData().GetWorldShrIData(league_shrw_reg_cnt) >= 1) return;
    // A league due for deletion skips the final work before release, as its data is about to be
    // removed from the database.
    if (!league->IsTimeToDelete()) league->PreUnRegOp();
    // The pointer was copied at the top because entry is no longer valid after this line. The
    // league leaves the registry before it is destroyed, so a lookup cannot return a dead object.
    m_Leagues.erase(entry);  // the other entries of the pass order stay valid
    m_PassStale = true;
    AbandonLeague(league);
}

// Answers true once more than kDeletePassMs has gone by, and that answer itself starts the next
// interval. Calling it just to look would therefore delay the deletions.
bool SCLeagueMgr::ChkDeleteOpTime() {
    const uint32_t now = NowMs();
    if (now <= lastDeletePassMs + kDeletePassMs) return false;
    lastDeletePassMs = now;
    return true;
}

// Sends at most one deletion per pass, which spreads the load on the database. An entry goes from
// waiting to issued here, to done in ProcDBToDelete, and is erased by a later pass. Issued entries
// are stepped over until their answer comes.
void SCLeagueMgr::DelLeagueCircleHandle() {
    if (!ChkDeleteOpTime()) return;
    for (auto deleteCursor = deleteQueue.begin(); deleteCursor != deleteQueue.end();) {
        if (deleteCursor->second.state == kDelWaiting) {
            DeleteLeague(deleteCursor->first.id, deleteCursor->second.name);
            deleteCursor->second.state = kDelIssued;
            return;
        }
        deleteCursor = deleteCursor->second.state == kDelDone ? deleteQueue.erase(deleteCursor) : std::next(deleteCursor);
    }
}

// Routes each database answer by the second byte of its context, the kind written when the query
// was sent. Contexts too short for that byte are dropped. An answer for a league or player no
// longer here finds no object and has no effect.
void SCLeagueMgr::ProcessDbRet(IProcResult* result) {
    uint32_t length = 0;
    const uint8_t* ctx = result != nullptr ? result->GetParam(length) : nullptr;
    if (ctx == nullptr || length < 2) return;
    const uint8_t sub = ctx[1];
    switch (sub) {
        case kDbLoadToMap:
            return ProcDBToLgMap(result);
        case kDbLoadToRespond:
            return ProcDBToRspond(result);
        case kDbLoadToSrhMem:
            return ProcDBToSrhMem(result);
        case kDbLoadToApply:
            return ProcDBToApply(result);
        default:
            break;
    }
    if (sub == kDbApplyOflOp) {
        ProcDBApplyOflOp(result);
        return;
    }
    if (sub == kDbDelete) {
        ProcDBToDelete(result);
        return;
    }
    if (sub == 0 || sub == 5 || (sub >= 7 && sub <= 10) || sub == 12) {
        if (length < kCtxIdLen) return;
        // The id sits right after the two leading bytes. The array has one byte more than the
        // field so that the text ends even when the id fills it.
        char id[kIdSize + 1] = {};
        std::memcpy(id, ctx + 2, kIdSize);
        if (SCLeagueObj* league = FindLeague(id)) league->ProcessDbRet(result);
        return;
    }
    if (sub >= kDbPlayerFirst && sub <= kDbPlayerLast) {
        // Six bytes are the two leading ones and the 4-byte player id read at offset 2.
        if (length < 6) return;
        if (SCPlayer* player = OnlinePlayer(SByteReader(ctx, length).At<uint32_t>(2)))
            player->GetLeague().ProcessDbRet(result);
        return;
    }
    if (sub == kDbLoadWarData) m_Activity.ProcDBLoadWarData(result);
    if (sub == kDbLoadWarOfflineMsg) m_Activity.ProcDBLoadOfflinemMsg(result);
    if (sub == kDbTransferAnswer) ProcDBGMTrfLeader(result);
    if (sub == kDbGmRemove) ProcDBRemoveMember(result);
    if (sub == kDbStoreIB) ProcDBStoreIB(result);
    if (sub == kDbLoadIBStores) m_IBStores.Loaded(result);
}

// Turns the address carried in the context back into a pointer, but follows it just if m_Pending
// still holds it with the same kind. After Unit the list is empty, so a late answer cannot reach a
// destroyed league. The entry is removed, and from then on the caller owns the object.
SCLeagueObj* SCLeagueMgr::TakePending(const uint8_t* ctx, uint32_t length) {
    if (length < kCtxByNameLen) return nullptr;
    SByteReader r(ctx, length);
    SCLeagueObj* league = reinterpret_cast<SCLeagueObj*>(uintptr_t(r.At<uint64_t>(kCtxObjAt)));
    auto it = m_Pending.find(league);
    if (it == m_Pending.end() || it->second != ctx[1]) return nullptr;
    m_Pending.erase(it);
    return league;
}

// Two players may ask by name for the same league before it is loaded, and each request builds an
// object. The second answer finds the slot filled, so its object is destroyed and the first is
// returned. Callers must go on with the returned pointer, not the one they passed.
SCLeagueObj* SCLeagueMgr::Register(SCLeagueObj* league) {
    SCLeagueObj*& slot = m_Leagues[SLeagueKey(league->GetUUID())];
    if (slot != nullptr && slot != league) {
        AbandonLeague(league);
        return slot;
    }
    slot = league;
    m_PassStale = true;
    SyncLeagueReg(league->GetUUID(), league);
    return league;
}

// Shared course of the by-name loads. The UUID is read first because Register needs it as the key,
// and the rest is loaded into the object that Register returns. A null result with league set
// means that the player has left meanwhile; the league stays loaded all the same.
SCPlayer* SCLeagueMgr::ProcDBToLoad(IProcResult* result, uint8_t sub, SCLeagueObj*& league) {
    uint32_t length = 0;
    const uint8_t* ctx = result->GetParam(length);
    league = TakePending(ctx, length);
    if (league == nullptr) return nullptr;
    if (!league->LoadLeagueUUID(result)) {
        AbandonLeague(league);
        league = nullptr;
        return nullptr;
    }
    SByteReader r(ctx, length);
    const uint32_t playerId = r.At<uint32_t>(kCtxPlayerAt);
    league = Register(league);
    league->OnLoad(result);
    QueryCaches(league, sub, playerId, r);
    return OnlinePlayer(playerId);
}

void SCLeagueMgr::ProcDBToLgMap(IProcResult* result) {
    SCLeagueObj* league = nullptr;
    if (SCPlayer* player = ProcDBToLoad(result, kDbLoadToMap, league)) league->TransPlayerToMap(player, 0, 1);
}

void SCLeagueMgr::ProcDBToRspond(IProcResult* result) {
    SCLeagueObj* league = nullptr;
    if (SCPlayer* player = ProcDBToLoad(result, kDbLoadToRespond, league)) league->RspRespond(player);
}

void SCLeagueMgr::ProcDBToSrhMem(IProcResult* result) {
    SCLeagueObj* league = nullptr;
    ProcDBToLoad(result, kDbLoadToSrhMem, league);  // the member query of the load answers the player
}

void SCLeagueMgr::ProcDBToApply(IProcResult* result) {
    SCLeagueObj* league = nullptr;
    SCPlayer* player = ProcDBToLoad(result, kDbLoadToApply, league);
    // A null player covers both a failed load and an applicant who has gone offline, so league is
    // not touched before this test.
    if (player == nullptr) return;
    uint32_t length = 0;
    const uint8_t* ctx = result->GetParam(length);
    char reason[kCtxApplyText] = {};
    if (length >= kCtxApplyLen) SByteReader(ctx, length).Seek(kCtxExtraLenAt).Text(reason, kCtxApplyText);
    reason[kCtxApplyText - 1] = '\0';
    ApplyToLoaded(player, league, reason);
}

// Queues the three caches of people. For most loads the member query carries answer 0 and just
// fills the cache; for a member search it carries the player and his page with answer 1, and
// OnQueryMemOp replies to him.
void SCLeagueMgr::QueryCaches(SCLeagueObj* league, uint8_t sub, uint32_t playerId, SByteReader& ctx) {
    if (sub != kDbLoadToSrhMem) {
        league->QuerySocietyMem(0, 0, 0, 0, 0, 0, 0, 0);
        league->QuerySocietyQuitMem();
        league->QuerySocietyCourse();
        return;
    }
    league->QuerySocietyQuitMem();
    league->QuerySocietyCourse();
    // The page the player asked for, carried as the load's extra data.
    const uint32_t extraLen = ctx.At<uint32_t>(kCtxExtraLenAt);
    uint8_t extra[kSrhMemExtraLen] = {};
    // The page is taken when both the stated length and the real size of the context cover it.
    // Otherwise the zeros stay and a page of all zeros is asked for.
    if (extraLen >= kSrhMemExtraLen && ctx.Size() >= kCtxExtraAt + kSrhMemExtraLen)
        std::memcpy(extra, ctx.Data() + kCtxExtraAt, kSrhMemExtraLen);
    SByteReader e(extra, sizeof extra);
    // The extra data holds the list kind at 0, the core flag at 1, the count at 2 to 5, the start
    // at 6 to 9, and the sort key and direction at 10 and 11 as signed bytes.
    const uint32_t listKind = e.At<uint8_t>(0), coreOnly = e.At<uint8_t>(1);
    const int32_t count = int32_t(e.At<uint32_t>(2)), begin = int32_t(e.At<uint32_t>(6));
    const int32_t sortKey = int8_t(e.At<uint8_t>(10)), direction = int8_t(e.At<uint8_t>(11));
    league->QuerySocietyMem(1, playerId, listKind, coreOnly, count, begin, sortKey, direction);
}

// The first check that fails decides the message: state, then member count, then the number of
// applications. State comes first, since the counts matter only for a league that has been
// created.
void SCLeagueMgr::ApplyToLoaded(SCPlayer* player, SCLeagueObj* league, const char* reason) {
    if (league->GetUnaryAttr(league_unary_state) != league_state_created)
        SCenterSendSocietyMsg(player, kSocietyNotUsable, 0);
    else if (league->GetUnaryAttr(league_unary_memcnt) >= league->GetMemCntLmt())
        SCenterSendSocietyMsg(player, kSocietyFull, 0);
    else if (league->GetApplyInCnt() > size_t(kApplyInMax))
        SCenterSendSocietyMsg(player, kSocietyApplyFull, 0);
    else
        player->GetLeague().RspApply(league->GetLeagueName(), reason);
}

// Return code 1 hands the result to the league named in column 2 of the first row, if it is
// loaded. Return code 4 is reported to the applicant, whose name comes from the context and who
// must be online to hear it. Other codes are ignored.
void SCLeagueMgr::ProcDBApplyOflOp(IProcResult* result) {
    uint32_t length = 0;
    const uint8_t* ctx = result->GetParam(length);
    if (result->GetRetCode() == 1) {
        char id[kIdSize] = {};
        result->GetData(0, 2, id, sizeof id);
        if (SCLeagueObj* league = FindLeague(id)) league->ProcessDbRet(result);
        return;
    }
    if (result->GetRetCode() != 4 || length <= kCtxApplyRoleName) return;
    SByteReader r(ctx, length);
    char name[kNameSize] = {};
    r.Seek(kCtxApplyRoleName).Text(name, kNameSize);
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    if (SCPlayer* player = players != nullptr ? players->FindPlayerByName(name) : nullptr)
        SCenterSendSocietyMsg(player, kSocietyApplyStored, 0);
}

// Finishes a deletion that the database has confirmed with return code 1. The league is taken off
// both score lists, its queue entry is marked done so that DelLeagueCircleHandle can erase it, and
// the login manager is told. With another code the entry stays issued.
void SCLeagueMgr::ProcDBToDelete(IProcResult* result) {
    if (result->GetRetCode() != 1) return;
    uint32_t length = 0;
    const uint8_t* ctx = result->GetParam(length);
    if (length < kCtxLeagueDeleteLen) return;
    char id[kIdSize + 1] = {}, name[kNameSize] = {};
    std::memcpy(id, ctx + 2, kIdSize);
    SByteReader(ctx, length).Seek(kCtxDeleteName).Text(name, kNameSize);
    for (int idx = 0; idx < 2; ++idx) SDBRmvPoint(GetScoreIdByScoreIdx(idx), id, nullptr, 0, -1);
    if (SLeagueDelInfo* del = FindDelLeague(id)) del->state = kDelDone;
    // Without a row the three numbers stay 0 and the request still goes out. Note the order below:
    // the third column is passed first.
    unsigned int c[3] = {};
    for (uint32_t col = 0; col < 3 && result->GetRowCount() > 0; ++col) result->GetData(0, col, c[col]);
    if (SCenterLoginMgr* login = SGetCenterLoginMgr()) login->ReqSocialDestroy(c[2], c[0], c[1], name);
}
