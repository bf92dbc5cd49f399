/*
 * Keeps the center's player records in blocks of one pool, found by player id, role name and
 * unique id. Add builds a record, indexes it and asks the transport to log it in to a world;
 * Remove hands the session its next state, then takes the record out and frees it. World messages
 * and database results reach a record through the player id they carry. Init has to succeed before
 * Add, since it creates the pool and places the two cursors into the id index. From then on a
 * one-second task runs the player timers, removals, online reports, cash checks and the periodic
 * saves.
 */
#include "login/zor_centerplayermgr.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <numeric>

#include "db/zor_dbprocs.h"
#include "db/zor_dbservice.h"
#include "login/zor_centerloginmgr.h"
#include "login/zor_centerplayertransport.h"
#include "login/zor_payment.h"
#include "player/zor_playercfg.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_time.h"
#include "script/zor_scriptenv.h"
#include "server/zor_centercomm.h"
#include "server/zor_centercore.h"
#include "server/zor_centershrdata.h"
#include "server/zor_runnerloger.h"
#include "server/zor_servercore.h"
#include "server/zor_svrglobal.h"
#include "server/zor_timetask.h"

namespace {

constexpr uint32_t kTaskLevel10ms = 0;
constexpr uint32_t kTaskLevel1s = 8;
// The online count goes to the database and the platform every 30 s; the cash-sale check
// runs every 2 minutes, its result routed back here by context byte 1.
constexpr uint32_t kOnlineReportMs = 29999;
// Both intervals are tested with >, so 119999 fires once 120000 ms have passed and 29999 once
// 30000 have.
constexpr uint32_t kCashCheckMs = 119999;
constexpr int8_t kOnlineKindServer = 1;
constexpr int32_t kCashCheckRows = 100;
constexpr uint8_t kDbRetCashCheck = 2;
constexpr uint32_t kRoleNameRead = 256;
constexpr uint32_t kRelayBuffer = 8192;
constexpr int kPlayerTradeDefFix = 89;
constexpr int kPlayerTradeDefP = 90;

void Log(const char* text) {
    SSysDbgLog(text, kSysLogServer, kSysLevelImportant, kSysLogNoDb);
}

// The position of a SyncData or SyncPos message after the player id: the map as a signed
// 16-bit value, x, y, z, and the instance in SyncPos only.
SWorldPos ReadPos(SByteReader& in, bool withInstance) {
    SWorldPos pos;
    // The map is sign-extended before it becomes unsigned: a wire value of -1 gives 4294967295,
    // not 65535.
    pos.mapTemplateId = static_cast<uint32_t>(static_cast<int32_t>(in.I16()));
    pos.x = in.I32();
    pos.y = in.I32();
    pos.z = in.I32();
    pos.instanceId = withInstance ? in.U32() : 0;
    return pos;
}

}  // namespace

SCenterPlayerMgr::~SCenterPlayerMgr() {
    Unit();
}

bool SCenterPlayerMgr::Init() {
    m_SaveStagger = 0;
    m_PayReportTime = SGetMilliSecondes();
    m_GameRegistry.clear();
    const int32_t worlds = SGetWorldNum();
    if (worlds < 1) return false;
    m_WorldCounts.assign(static_cast<size_t>(worlds), 0);
    // The flag outlives Unit, so a second Init keeps the existing pool instead of creating it
    // again.
    if (m_PoolCreated == 0) {
        if (!m_Pool.Create(sizeof(SCPlayer), SGetMaxPlayerNum())) {
            Log("SCenterPlayerMgr alloc failed");
            return false;
        }
        m_PoolCreated = 1;
    }
    // Both cursors start at the end position: NextIterPlayer then returns null, and SaveSchedule
    // wraps to the first player on its first step.
    m_Iter = m_SaveCursor = m_Players.end();
    IScriptEnv* env = SGetScriptEnv();
    if (env == nullptr || !env->PushVal(SSCRIPTOBJARG{this, "SCenterPlayerMgr"}) ||
        !env->SetGlobal("CPlayerMgr")) {
        Log("SCenterPlayerMgr Init failed");
        return false;
    }
    if (!SRegTimeTask(kTaskLevel1s, TimeTrigger1FPSInvoker, this) ||
        !SRegTimeTask(kTaskLevel10ms, HeapTrimStepInvoker, this))
        return false;
    // The trade tax every world charges: PlayerCfg player_trade_def_fix and player_trade_def_p.
    SChgCenterComShrData(kCShrTradeTaxFix, SPlayerCommonVar(kPlayerTradeDefFix));
    SChgCenterComShrData(kCShrTradeTaxRate, SPlayerCommonVar(kPlayerTradeDefP));
    char line[96];
    const uint64_t bytes = uint64_t{sizeof(SCPlayer)} * static_cast<uint64_t>(SGetMaxPlayerNum());
    std::snprintf(line, sizeof line, "SCenterPlayerMgr MemUsed: %lluKB %llu MB",
                  static_cast<unsigned long long>(bytes / 1024),
                  static_cast<unsigned long long>(bytes >> 20));
    Log(line);
    return true;
}

void SCenterPlayerMgr::Unit() {
    m_WorldCounts.clear();
}

// Returns the new record, or null when the pool is full, the record's Init fails, the id or role
// name is taken, or the world login cannot be started. Each failure gives the block back. The
// game's online count is raised only after the last of these tests, so no failure path has to
// lower it.
SCPlayer* SCenterPlayerMgr::Add(uint32_t playerId, const SAccountData& account, IConnection* conn,
                                const char* uuid, const char* name, uint32_t roleId, const SWorldPos& pos) {
    (void)roleId;  // the role id travels in the account data
    void* block = m_Pool.Alloc();
    if (block == nullptr) return nullptr;
    SCPlayer* player = new (block) SCPlayer();
    if (!player->Init(playerId, conn, account, uuid, name)) {
        player->~SCPlayer();
        m_Pool.Free(block);
        return nullptr;
    }
    // Tested after the record's Init because the name is compared as the record itself holds it.
    // Nothing is indexed yet, so a duplicate is simply freed and the player already present keeps
    // its entries.
    const char* duplicate = m_Players.count(playerId) != 0              ? "SCenterPlayerMgr Id Duplicated"
                            : m_Names.count(player->GetRoleName()) != 0 ? "SCenterPlayerMgr Name Duplicated"
                                                                        : nullptr;
    if (duplicate != nullptr) {
        Free(player);
        Log(duplicate);
        return nullptr;
    }
    m_Players[playerId] = player;
    m_Names[player->GetRoleName()] = player;
    m_UUIDs[player->GetUUID()] = player;
    SCenterPlayerTransport* trans = SGetCenterPlayerTransport();
    // The record is indexed before this call, which passes only the id, so a lookup by that id
    // already succeeds while the login runs. A failure takes all three entries out again.
    if (trans == nullptr || !trans->LoginToWorld(playerId, pos)) {
        m_Players.erase(playerId);
        m_Names.erase(player->GetRoleName());
        m_UUIDs.erase(player->GetUUID());
        char line[64];
        // The text is built before Free, as the name is read from the record.
        std::snprintf(line, sizeof line, "%scenter Login failed.", player->GetRoleName());
        Free(player);
        Log(line);
        return nullptr;
    }
    player->Online();
    // The stagger adds one second per login since Init, which spreads the first automatic saves:
    // three players logging in at second 1000 right after Init get 1000, 1001 and 1002.
    player->SetNextAutoSaveTime(SUnixTimeStamp() + m_SaveStagger);
    ++m_SaveStagger;
    ++m_GameRegistry[static_cast<uint32_t>(account.gameId)].online;
    return player;
}

// Ends a record made by placement new: Unit, the explicit destructor, then the block back to the
// pool. It leaves the indexes alone, so a caller erases the entries first.
void SCenterPlayerMgr::Free(SCPlayer* player) {
    player->Unit();
    player->~SCPlayer();
    m_Pool.Free(player);
}

// An unknown id is ignored. The session is found under the player id, and the record's offline
// reason decides what becomes of it: back to the role list, on to the exchange, or a delayed shut
// followed by Offline. The record is still whole during these calls, since the session reads from
// it.
void SCenterPlayerMgr::Remove(uint32_t playerId) {
    auto it = m_Players.find(playerId);
    if (it == m_Players.end()) return;
    SCPlayer* player = it->second;
    // Erasing the entry would leave a cursor on it invalid, so either cursor standing here first
    // moves to the next player. This lets a removal happen in the middle of a save round or an
    // iteration.
    if (m_SaveCursor == it) ++m_SaveCursor;
    if (m_Iter == it) ++m_Iter;
    --m_GameRegistry[static_cast<uint32_t>(player->GetAccount().gameId)].online;
    SCenterLoginMgr* login = SGetCenterLoginMgr();
    if (SCPlayerSession* session = login != nullptr ? login->FindSession(playerId) : nullptr) {
        switch (player->GetOfflineReason()) {
            case kOfflineToRoleList:
                session->ReturnToRoleLs(player);
                break;
            case kOfflineExchange:
                session->ExcExchgeSvr(player);
                break;
            default:
                session->DlyShut(14);
                session->Offline(player);
        }
    }
    // The index keys are read from the record, so the erasures come before Free.
    m_UUIDs.erase(player->GetUUID());
    m_Names.erase(player->GetRoleName());
    m_Players.erase(it);
    Free(player);
}

SCPlayer* SCenterPlayerMgr::FindPlayer(uint32_t id) const {
    auto it = m_Players.find(id);
    return it != m_Players.end() ? it->second : nullptr;
}

SCPlayer* SCenterPlayerMgr::FindPlayerByName(const char* name) const {
    if (name == nullptr) return nullptr;
    auto it = m_Names.find(name);
    return it != m_Names.end() ? it->second : nullptr;
}

SCPlayer* SCenterPlayerMgr::FindPlayerByUUID(const char* uuid) const {
    if (uuid == nullptr) return nullptr;
    // The key is cut to 49 characters and a terminating zero, so a longer argument is looked up by
    // its first 49 characters.
    char key[50] = {};
    std::snprintf(key, sizeof key, "%s", uuid);
    auto it = m_UUIDs.find(key);
    return it != m_UUIDs.end() ? it->second : nullptr;
}

SCPlayer* SCenterPlayerMgr::FindPlayerByAccId(uint32_t accId) const {
    // There is no index by account, so this and the two lookups below walk all the players and
    // return the first match; their cost grows with the number online.
    for (const auto& entry : m_Players)
        if (entry.second->GetAccount().accountId == accId) return entry.second;
    return nullptr;
}

SCPlayer* SCenterPlayerMgr::FindPlayerByAccGame(const char* account, uint32_t gameId) const {
    if (account == nullptr) return nullptr;
    for (const auto& entry : m_Players) {
        const SAccountData& a = entry.second->GetAccount();
        // Both parts must match, because the same account name may exist under different game ids.
        if (static_cast<uint32_t>(a.gameId) == gameId && std::strcmp(a.account, account) == 0)
            return entry.second;
    }
    return nullptr;
}

SCPlayer* SCenterPlayerMgr::FindPlayerByPaymentInfo(uint32_t accountId, uint32_t gameId) const {
    for (const auto& entry : m_Players) {
        const SAccountData& a = entry.second->GetAccount();
        if (static_cast<uint32_t>(a.gameId) == gameId && a.accountId == accountId) return entry.second;
    }
    return nullptr;
}

void SCenterPlayerMgr::ChgLgLine(uint32_t maxPlayers) {
    if (SCenterLoginMgr* login = SGetCenterLoginMgr()) login->ChgLgLine(maxPlayers);
}

void SCenterPlayerMgr::ReqExchgSvr(uint32_t playerId, uint32_t map, int32_t x, int32_t y, int32_t z,
                                   uint32_t instance) {
    if (SCPlayer* player = FindPlayer(playerId)) player->ReqExchgSvr(map, x, y, z, instance);
}

void SCenterPlayerMgr::ReqExchgBackSvr(uint32_t playerId, uint32_t back) {
    if (SCPlayer* player = FindPlayer(playerId)) player->ReqExchgBackSvr(back);
}

// The cursor moves on before the player is returned, so the caller may remove that player. At the
// end it returns null and does not rewind.
SCPlayer* SCenterPlayerMgr::NextIterPlayer() {
    if (m_Iter == m_Players.end()) return nullptr;
    return (m_Iter++)->second;
}

// World numbers start at 1, and 0 means there is no world. Only a strictly smaller count replaces
// the choice, so a tie goes to the lower number: counts 5, 3, 3 give world 2.
uint32_t SCenterPlayerMgr::FindFreeworld() const {
    uint32_t best = 0;
    for (uint32_t w = 0; w < m_WorldCounts.size(); ++w) {
        if (best == 0 || m_WorldCounts[w] < m_WorldCounts[best - 1]) best = w + 1;
    }
    return best;
}

uint32_t SCenterPlayerMgr::GetInWorldsCount() const {
    return std::accumulate(m_WorldCounts.begin(), m_WorldCounts.end(), 0u);
}

// Counts players from a successful Add to Remove, whereas GetInWorldsCount follows the enter and
// leave calls; the two differ while a player is between worlds.
uint32_t SCenterPlayerMgr::GetByGameCount() const {
    uint32_t n = 0;
    for (const auto& [game, registry] : m_GameRegistry) n += registry.online;
    return n;
}

uint32_t SCenterPlayerMgr::GetWorldCount(uint32_t world) const {
    return world >= 1 && world <= m_WorldCounts.size() ? m_WorldCounts[world - 1] : 0;
}

void SCenterPlayerMgr::OnPlayerEnterWorld(SCPlayer* player, uint32_t world) {
    (void)player;
    if (world >= 1 && world <= m_WorldCounts.size()) ++m_WorldCounts[world - 1];
}

void SCenterPlayerMgr::OnPlayerLeaveWorld(SCPlayer* player, uint32_t world) {
    (void)player;
    // The test for a count above 0 keeps a leave without a matching enter from wrapping the
    // unsigned count.
    if (world >= 1 && world <= m_WorldCounts.size() && m_WorldCounts[world - 1] > 0)
        --m_WorldCounts[world - 1];
}

// Rebuilds a world's message for its target. The input is two head bytes, the target id, the
// toWorld flag and the payload; the relay has a new head (3, 0), the id and the payload, without
// the flag. It is therefore one byte shorter: 20 bytes in carry 13 of payload and leave as 6 + 13
// = 19.
void SCenterPlayerMgr::TransPack(SCPlayer* target, const uint8_t* msg, uint32_t len) {
    if (target == nullptr || len < 7) return;
    const uint32_t relayLen = len - 1;
    if (relayLen > kMaxRelayLen) return;
    SByteReader in(msg, len);
    const uint32_t targetId = in.Seek(2).U32();
    const uint8_t toWorld = in.U8();
    uint8_t relay[kRelayBuffer];
    SByteWriter(relay, sizeof relay).U8(3).U8(0).U32(targetId).Bytes(in.Cur(), in.Left());
    if (toWorld != 0) {
        target->SendMsgToPlayerWorld(relay, relayLen);
    } else {
        target->DoSendPack(relay, relayLen);
    }
}

void SCenterPlayerMgr::ProcessWorldMsg(uint32_t world, const uint8_t* msg, int32_t len) {
    (void)world;
    // Six bytes cover the two head bytes and the player id, which is all that is read before the
    // message kind is known. Each kind checks its own length afterwards.
    if (msg == nullptr || len < 6) return;
    SByteReader in(msg, static_cast<size_t>(len));
    in.Skip(2);
    const uint32_t playerId = in.U32();
    SCPlayer* player = FindPlayer(playerId);
    switch (msg[1]) {
        case kWMsgSyncData:
            if (player != nullptr && len >= static_cast<int32_t>(kSyncDataLen))
                player->SetAllWorldData(ReadPos(in, false));
            break;
        case kWMsgSyncPos:
            if (player != nullptr && len >= static_cast<int32_t>(kSyncPosLen)) {
                player->SetWorldPos(ReadPos(in, true));
            }
            break;
        case kWMsgTransPack:
            TransPack(player, msg, static_cast<uint32_t>(len));
            break;
        case kWMsgTransViewEquipTo:
            // Gets the raw message even when no player was found, unlike the two sync cases.
            TransViewEquipTo(msg, uint32_t(len));
            break;
        default:
            break;
    }
}

void SCenterPlayerMgr::ProcessDbRet(IProcResult* result) {
    uint32_t len = 0;
    const uint8_t* ctx = result->GetParam(len);
    if (ctx == nullptr || len < 2) return;
    // Tested before the length check below, because the cash check sends a context of only two
    // bytes and would be dropped there.
    if (ctx[1] == kDbRetCashCheck) {
        OnCashCheckRet(result);
        return;
    }
    // A player's context holds the player id in bytes 3 to 6, hence at least 7 bytes. The result
    // of a player who has left meanwhile is dropped.
    if (len < 7) return;
    if (SCPlayer* player = FindPlayer(SByteReader(ctx, len).At<uint32_t>(3))) player->ProcessDBRet(result);
}

void SCenterPlayerMgr::OnCashCheckRet(IProcResult* result) {
    if (result->GetRetCode() == 0 || result->GetExeCode() != 0) return;
    for (uint32_t row = 0; row < result->GetRowCount(); ++row) {
        // One byte more than is read, and zeroed, so a name that fills all 256 bytes still ends in
        // zero.
        char name[kRoleNameRead + 1] = {};
        result->GetData(row, 0, name, kRoleNameRead);
        if (SCPlayer* player = FindPlayerByName(name)) player->ReqUpateIB();
    }
}

void SCenterPlayerMgr::TimeTrigger1FPSInvoker(void* self) {
    static_cast<SCenterPlayerMgr*>(self)->TimeTrigger1FPS(SGetMilliSecondes());
}

void SCenterPlayerMgr::HeapTrimStepInvoker(void* self) {
    static_cast<SCenterPlayerMgr*>(self)->m_HeapTrim.Step();
}

void SCenterPlayerMgr::TimeTrigger1FPS(uint32_t now) {
    uint32_t quitting = 0;
    for (auto it = m_Players.begin(); it != m_Players.end();) {
        // The iterator moves on before the player is handled, because Remove below erases that
        // player's entry.
        SCPlayer* player = (it++)->second;
        player->TimeTrigger1FPS();
        if (player->CanQuit())
            Remove(player->GetID());
        else if (player->GetQuitTime() != 0)
            ++quitting;
    }
    if (now - m_PayReportTime > kOnlineReportMs) ReportOnline(now);
    // Unsigned subtraction keeps the elapsed time right when the millisecond counter wraps.
    if (!SIsCurSvrDataLimit() && now - m_CashCheckTime > kCashCheckMs) {
        uint8_t ctx[2] = {kCPlayerDbId, kDbRetCashCheck};
        SDBCheckDiamondSale(kCashCheckRows, ctx, sizeof ctx, -1);
        m_CashCheckTime = now;
    }
    SaveSchedule();
    // Logouts are under way while a record waits for its final save or a database call (a
    // world's final save, its Offline) has no answer taken yet.
    const bool busy = quitting != 0 || (g_DBService != nullptr && g_DBService->GetPendingCalls() != 0);
    m_HeapTrim.Tick(GetCount(), busy);
}

void SCenterPlayerMgr::ReportOnline(uint32_t now) {
    // The interval holds with or without a platform: the database gets one report per interval.
    m_PayReportTime = now;
    // The database gets the number of player records; the platform below gets the login module's
    // total, which also counts sessions without a player and exchanged roles.
    SDBUpdateUMSOnline(kOnlineKindServer, int32_t(GetCount()), uint32_t(SGetTime()), nullptr, 0, -1);
    SCenterLoginMgr* login = SGetCenterLoginMgr();
    // The platform count goes out under the first game id in the registry. Remove lowers a game's
    // count but keeps its entry, so the registry is empty only until the first login after Init.
    IPayment* payment = login != nullptr ? login->GetPayment() : nullptr;
    if (payment != nullptr && !m_GameRegistry.empty())
        payment->SendOnlineCount(login->GetTotalOnlineCount(), m_GameRegistry.begin()->first);
}

// Visits a few players a pass and continues at the cursor next time, so the cost of a pass stays
// bounded however many are online. Going from the end back to the first player uses up a step
// without a visit.
void SCenterPlayerMgr::SaveSchedule() {
    const Index::iterator start = m_SaveCursor;
    for (uint32_t step = 0; step < kSaveStepsPerPass; ++step) {
        if (m_SaveCursor == m_Players.end()) {
            m_SaveCursor = m_Players.begin();
        } else {
            (m_SaveCursor++)->second->Save(0);
        }
        // Back at the starting point, everyone has been visited once, so a small player list is
        // not gone over twice in a pass. With no players the first step ends here, as begin equals
        // end.
        if (m_SaveCursor == start) break;
    }
}
