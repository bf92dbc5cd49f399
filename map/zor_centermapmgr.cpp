/*
 * Keeps the center's record of the running map copies and steers their lives across the worlds.
 * CreateInstance picks the least loaded world, ties the copy to its owner, stores it in m_Regs,
 * orders it from that world and announces it to all. An end takes several steps: DestroyInstance
 * only asks the host, the host's report marks the entry as closing, and Remove drops it once all
 * worlds have answered. The one-second timer asks thinly used lines to close and repeats failed
 * database work on the start counter. StartupLoop reports ready only after that counter is
 * settled.
 */
#include "map/zor_centermapmgr.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "db/zor_dbprocs.h"
#include "league/zor_cleaguemgr.h"
#include "login/zor_centerplayermgr.h"
#include "login/zor_cplayer.h"
#include "map/zor_instanceproto.h"
#include "map/zor_mapblocks.h"
#include "map/zor_maptemplate.h"
#include "map/zor_maptplcols.h"
#include "player/zor_playercfg.h"
#include "runtime/zor_bytecodec.h"
#include "script/zor_scriptenv.h"
#include "script/zor_scriptvalpacker.h"
#include "server/zor_centercomm.h"
#include "server/zor_centercore.h"
#include "server/zor_centershrdata.h"
#include "server/zor_crosssvrhandler.h"
#include "server/zor_gcrosssvr.h"
#include "server/zor_logicrand.h"
#include "server/zor_runnerloger.h"
#include "server/zor_scriptrpc.h"
#include "server/zor_servercore.h"
#include "server/zor_stringres.h"
#include "server/zor_timetask.h"
#include "social/zor_centerchatmgr.h"
#include "social/zor_centerteammgr.h"

namespace {

constexpr uint32_t kTaskLevel1s = 8;
constexpr int32_t kRpcBuffer = 8192;
constexpr int32_t kDumpBuffer = 32768;
// Age in seconds a line must reach before it may be asked to close. A new line starts empty and
// would otherwise be the first choice at once.
constexpr int32_t kRecycleMinAge = 180;
// Free places required on top of the recycle threshold before a line of a template is given up.
constexpr int32_t kRecycleFreeRoom = 20;
// Bounds the work of one timer call; m_RecycleCursor remembers where the next call goes on.
constexpr int32_t kRecycleTemplatesPerPass = 256;
constexpr int32_t kExchangeMargin = 20;
// The largest int32_t, used both as "no limit" for a player count and as the starting value when
// searching for the smallest one.
constexpr int32_t kNoCount = 2147483647;
constexpr int32_t kMinSpawnEF = 50;
// Second byte of the database context. It comes back with the result and lets ProcessDbRet tell a
// write from a load.
constexpr uint8_t kCtxSave = 0;
constexpr uint8_t kCtxLoad = 1;
constexpr int32_t kGlobalRecord = 1;
constexpr uint8_t kCounterVersion = 1;
// One version byte followed by the four bytes of the counter.
constexpr uint32_t kCounterBlobLen = 5;

void Log(const char* text, SSysDbgLogEvent event, SSysDbgLogLevel level, uint32_t flag) {
    SSysDbgLog(text, event, level, flag);
}

void LogMap(const char* prefix, uint32_t tmpl, const char* suffix, SSysDbgLogEvent event, uint32_t flag) {
    char text[128];
    std::snprintf(text, sizeof text, "%s%u%s", prefix, tmpl, suffix);
    Log(text, event, kSysLevelInfo, flag);
}

bool IsChannelMap(const SMapTemplateQueryer& row) {
    return row.GetInt(kMapTplIsInstance) == 0;
}

// The column is looked up on the first call and kept, so its position must not change while the
// process runs. TakeOwner and CalcMapEFVal hold their columns in the same way.
int32_t Capacity(uint32_t tmpl) {
    static const int32_t kCol = SMapTplCol("map_ef_playercount");
    return SMapTemplateQueryer(tmpl).GetInt(kCol);
}

int32_t EnterPos(uint32_t tmpl) {
    static const int32_t kCol = SMapTplCol("map_def_enterpos");
    return SMapTemplateQueryer(tmpl).GetInt(kCol);
}

// A null or empty key finds nobody, so callers may pass an owner field that was never filled.
SCPlayer* FindPlayerByUUID(const char* uuid) {
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    return players != nullptr && uuid != nullptr && uuid[0] != 0 ? players->FindPlayerByUUID(uuid) : nullptr;
}

SCPlayer* FindPlayer(uint32_t id) {
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    return players != nullptr ? players->FindPlayer(id) : nullptr;
}

}  // namespace

// Indexed by the second byte of a world's message, so the order must follow the sub numbers of the
// protocol. A handler moved or inserted out of place would receive another message's bytes.
const SCenterMapMgr::Handler SCenterMapMgr::m_ProtocolProcess[kInstW2CSubNum] = {
    &SCenterMapMgr::ProcessInstanceDestroyed,  &SCenterMapMgr::ProcessInstanceUnreged,
    &SCenterMapMgr::ProcessReqRecordInstance,  &SCenterMapMgr::ProcessReqInstanceID,
    &SCenterMapMgr::ProcessRecycleNotify,      &SCenterMapMgr::ProcessEchoCreateInstance,
    &SCenterMapMgr::ProcessReqDestroyInstance, &SCenterMapMgr::ProcessResetInstance,
};

// Orders keys by their raw bytes, which is enough to find and erase them but is not numeric order.
// It holds only while the key has no padding, since padding bytes would make equal keys differ.
bool SCenterMapMgr::SKeyLess::operator()(const SMapInstanceKey& a, const SMapInstanceKey& b) const {
    return std::memcmp(&a, &b, sizeof a) < 0;
}

SCenterMapMgr::~SCenterMapMgr() {
    Unit();
}

// Returns false when the script environment, the world count or the timer is not available.
// Success means only that the counter's load has been tried; StartupLoop tells when the manager is
// ready.
bool SCenterMapMgr::Init() {
    IScriptEnv* env = SGetScriptEnv();
    // The global's name is part of the calls between servers: RmtWatchBattles addresses
    // "CMapMgr:CrossWatchBattles" on the parent.
    if (env == nullptr || !env->PushVal(SSCRIPTOBJARG{this, "SCenterMapMgr"}) || !env->SetGlobal("CMapMgr"))
        return false;
    m_WorldNum = SGetWorldNum();
    if (m_WorldNum < 1) return false;
    // World ids start at 1, so a world's entry is found at its id minus one throughout.
    m_Worlds.assign(size_t(m_WorldNum), SWorldEntry());
    if (!SRegTimeTask(kTaskLevel1s, TimeTrigger1FPSInvoker, this)) return false;
    std::memset(m_ChnlInUse, 0, sizeof m_ChnlInUse);
    // Begins 1000 short of the 32-bit wrap: the first 999 ids run up to 4294967295 and the next
    // one, passing over 0, is 1.
    m_IdCounter = 4294966296u;
    m_StartCounter = 0;
    m_Loaded = 0;
    m_LoadInFlight = 0;
    m_SaveDue = 0;
    // Marks this second as used, so the first retry comes no sooner than the next one and does not
    // double the Load below.
    m_RetriedAt = SUnixTimeStamp();
    m_RecycleCursor = 0;
    // Publishes the recycle threshold in the shared data. TimeTrigger1FPS reads it from there on
    // each pass instead of from the configuration.
    SChgCenterComShrData(kChnlRecycleShrSlot, SPlayerCommonVar(kPlayerChnlRecycleCnt));
    char text[64];
    std::snprintf(text, sizeof text, "Center Map Ready, WorldNum:%d", m_WorldNum);
    Log(text, kSysLogServer, kSysLevelImportant, kSysLogNoDb);
    Load();
    return true;
}

// Clears the registrations without telling owners or worlds. The shared data blocks lie inside
// them, so no world may still be using their addresses. With m_WorldNum at 0, later calls with a
// world id are ignored.
void SCenterMapMgr::Unit() {
    // The map blocks belong to the worlds that host the copies; they release them.
    for (Registry& regs : m_Regs) regs.clear();
    m_Battles.clear();
    m_Worlds.clear();
    m_WorldNum = 0;
}

void SCenterMapMgr::OnWorldConnect(uint32_t worldId) {
    if (worldId >= 1 && worldId <= uint32_t(m_WorldNum)) m_Worlds[worldId - 1].connected = 1;
}

// Only keeps new copies away from this world. Its registrations and its load sum stay as they are.
void SCenterMapMgr::OnWorldDisconnect(uint32_t worldId) {
    if (worldId >= 1 && worldId <= uint32_t(m_WorldNum)) m_Worlds[worldId - 1].connected = 0;
}

int32_t SCenterMapMgr::GetWorldEF(uint32_t worldId) const {
    return worldId >= 1 && worldId <= uint32_t(m_WorldNum) ? m_Worlds[worldId - 1].efSum : 0;
}

void SCenterMapMgr::ProcessWorldMsg(uint32_t worldId, const uint8_t* msg, int32_t len) {
    // Both header bytes must be there, and the sub number must lie within the table, before it is
    // used as an index.
    if (msg == nullptr || len < 2 || msg[1] >= kInstW2CSubNum) return;
    const Handler handler = m_ProtocolProcess[msg[1]];
    if (handler != nullptr) (this->*handler)(worldId, msg, len);
}

// The load a copy adds to its world: expected players plus the spawn value, the latter counted as
// at least 50. With 200 players a spawn value of 30 gives 250 and one of 80 gives 280. An unknown
// template weighs 0.
int32_t SCenterMapMgr::CalcMapEFVal(uint32_t tmpl) {
    static const int32_t kPlayerCol = SMapTplCol("map_ef_playercount");
    static const int32_t kSpawnCol = SMapTplCol("map_spawn_ef");
    const SMapTemplateQueryer row(tmpl);
    if (!row.IsValid()) return 0;
    const int32_t spawn = row.GetInt(kSpawnCol);
    return row.GetInt(kPlayerCol) + (spawn < kMinSpawnEF ? kMinSpawnEF : spawn);
}

// Returns the connected world with the smallest load sum, or 0 when none is connected. The
// comparison is strict, so a tie goes to the lower id: sums of 500, 300 and 300 choose world 2.
uint32_t SCenterMapMgr::FindWorldForInsArrange(uint32_t tmpl) const {
    if (tmpl > kCMapTemplateMax) return 0;
    uint32_t best = 0;
    for (uint32_t w = 1; w <= uint32_t(m_WorldNum); ++w) {
        const SWorldEntry& world = m_Worlds[w - 1];
        if (world.connected == 0) continue;
        if (best == 0 || world.efSum < m_Worlds[best - 1].efSum) best = w;
    }
    return best;
}

uint32_t SCenterMapMgr::GenId() {
    // Id 0 means "no instance" everywhere, so the wrap steps over it.
    if (++m_IdCounter == 0) m_IdCounter = 1;
    return m_IdCounter;
}

// Gives the lowest unused line number, so numbers are reused: with 1, 2 and 4 taken the result is
// 3. It returns 0 when all are taken; Remove is what frees one.
uint32_t SCenterMapMgr::GenChnIdFor(uint32_t tmpl) const {
    if (tmpl > kCMapTemplateMax) return 0;
    for (uint32_t c = 1; c <= kCMapChannelMax; ++c) {
        if (m_ChnlInUse[tmpl][c] == 0) return c;
    }
    return 0;
}

// Decides who owns a new copy and writes the copy's id into that owner's tickets. The order
// matters: a type 4 template asks for a league, then a team id is considered, then a player key,
// and otherwise the copy has no owner. A named owner who cannot be found makes the creation fail.
bool SCenterMapMgr::TakeOwner(SInstOwner& reg, uint32_t tmpl, uint32_t id, const char* owner, uint32_t teamId,
                              const char* league) {
    const SMapTemplateQueryer row(tmpl);
    // Here the league is required. Without one the copy is refused, even if a team or a player was
    // named.
    if (row.GetInt(kMapTplType) == 4) {
        SCLeagueMgr* leagues = SGetCenterLeagueMgr();
        SCLeagueObj* obj = leagues != nullptr && league != nullptr ? leagues->FindLeague(league) : nullptr;
        if (obj == nullptr) return false;
        obj->GetInstTickets().SetInstanceID(tmpl, id);
        std::snprintf(reg.ownerKey, sizeof reg.ownerKey, "%s", obj->GetUUID());
        reg.ownerType = kInstOwnerLeague;
        return true;
    }
    if (teamId != 0) {
        SCenterTeamMgr* teams = SGetCenterTeamMgr();
        SCTeam* team = teams != nullptr ? teams->FindTeam(teamId) : nullptr;
        if (team == nullptr) return false;
        team->GetInstTickets().SetInstanceID(tmpl, id);
        if (IsChannelMap(row)) LogMap("TeamOwner Created:", tmpl, "", kSysLogInstance, kSysLogToDb);
        reg.teamId = teamId;
        reg.ownerType = kInstOwnerTeam;
        return true;
    }
    if (owner != nullptr) {
        SCPlayer* player = FindPlayerByUUID(owner);
        if (player == nullptr) return false;
        static const int32_t kReenterCol = SMapTplCol("map_instance_reenterable");
        // Only a re-enterable template leaves the player a ticket for coming back; the copy is
        // registered as his in either case.
        if (row.GetInt(kReenterCol) != 0) player->GetInstance().SetInstanceID(tmpl, id);
        if (IsChannelMap(row)) LogMap("SignleOwner Created:", tmpl, "", kSysLogInstance, kSysLogToDb);
        std::snprintf(reg.ownerKey, sizeof reg.ownerKey, "%s", owner);
        reg.ownerType = kInstOwnerPlayer;
        return true;
    }
    reg.ownerType = kInstOwnerNone;
    return true;
}

// Returns the new copy's id, or 0 on failure. Whatever can refuse is tried before an entry is made
// in m_Regs, except for sending the order, whose failure is undone through Remove.
uint32_t SCenterMapMgr::CreateInstance(uint32_t tmpl, int32_t level, int32_t mode, const char* owner,
                                       uint32_t teamId, const char* league, const int32_t* params,
                                       int32_t paramCount) {
    const SMapTemplateQueryer row(tmpl);
    if (tmpl > kCMapTemplateMax || !row.IsValid()) return 0;
    const bool channel = IsChannelMap(row);
    // A line takes the lowest free number of its template, while an instance takes the next value
    // of the running counter. Lines have no level, which the -1 below expresses.
    const uint32_t id = channel ? GenChnIdFor(tmpl) : GenId();
    if (channel) level = -1;
    // The counter can come round to an id that is still registered, so the new one is looked up
    // before use.
    if (id == 0 || m_Regs[tmpl].count(id) != 0) return 0;
    const uint32_t world = FindWorldForInsArrange(tmpl);
    if (world == 0) {
        LogMap("FindWorldForInsArrange Failed MapId:", tmpl, "", kSysLogInstance, kSysLogToDb);
        return 0;
    }
    SInstOwner taken;
    if (!TakeOwner(taken, tmpl, id, owner, teamId, league)) return 0;
    const int32_t mapIndex = SReserveMapBlock();
    if (mapIndex < 0) {
        LogMap("g_Maps.Require Failed MapId:", tmpl, "", kSysLogInstance, kSysLogToDb);
        return 0;
    }
    // The entry is built in place because the atomics in its shared data can be neither copied nor
    // moved. Worlds are given the address of that data, so it must stay put until the entry is
    // erased.
    auto it = m_Regs[tmpl].try_emplace(id).first;
    SInstanceReg& stored = it->second;
    stored.templateId = tmpl;
    stored.worldId = world;
    stored.mapIndex = mapIndex;
    stored.ownerType = taken.ownerType;
    stored.teamId = taken.teamId;
    std::memcpy(stored.ownerKey, taken.ownerKey, sizeof stored.ownerKey);
    // The amount is stored with the copy, so Remove takes off exactly what was added here, even if
    // the template's values have changed in between.
    stored.efAdded = CalcMapEFVal(tmpl);
    m_Worlds[world - 1].efSum += stored.efAdded;
    if (channel) m_ChnlInUse[tmpl][id] = 1;
    stored.shrData.Init();
    stored.shrData.ChgComData(kInstShrCreateTime, int32_t(SUnixTimeStamp()));
    // The new entry is already counted, so a size of 1 means that it is the template's only copy
    // at this moment.
    stored.shrData.ChgComData(kInstShrSoleReg, m_Regs[tmpl].size() == 1 ? 1 : 0);

    SInstCreateMsg order;
    order.instanceId = id;
    order.templateId = tmpl;
    order.level = level;
    order.mode = uint8_t(mode);
    order.ownerType = uint8_t(stored.ownerType);
    order.poolIndex = stored.mapIndex;
    order.teamId = stored.teamId;
    std::memcpy(order.owner, stored.ownerKey, sizeof order.owner);
    order.shrData = SInstShrDataAddr(&stored.shrData);
    // Values beyond kInstValueNum are dropped, and a null params leaves the order's values as they
    // were constructed.
    for (int32_t i = 0; params != nullptr && i < paramCount && i < kInstValueNum; ++i)
        order.values[i] = params[i];
    uint8_t msg[kInstMsgMax];
    // The host must have its order before the copy is announced. If the order cannot be sent,
    // Remove takes back the owner's ticket, the line number, the load and the map block.
    if (!SSendMsgToWorld(world, msg, uint32_t(order.Write(msg)))) {
        LogMap("Map:", tmpl, " create failed because msg to world failed", kSysLogServer, kSysLogNoDb);
        Remove(tmpl, it);
        return 0;
    }
    // Gives the worlds the address of the shared data, through which they can read the copy's
    // state without further messages. The buffer can be reused, as the order has already been
    // sent.
    const SInstRegMsg notice{id, tmpl, order.shrData};
    SSendMsgToWorld(kAllWorlds, msg, uint32_t(notice.Write(msg)));
    OnCreated(tmpl, id);
    return id;
}

// Takes a copy out of all the books at once. It runs after a failed order and after the last
// world's answer to an unregistration. The erase comes last, because reg and the iterator are dead
// after it.
void SCenterMapMgr::Remove(uint32_t tmpl, Registry::iterator it) {
    SInstanceReg& reg = it->second;
    const uint32_t id = it->first;
    OnDestroy(tmpl, id);
    if (reg.ownerType == kInstOwnerTeam) {
        SCenterTeamMgr* teams = SGetCenterTeamMgr();
        if (SCTeam* team = teams != nullptr ? teams->FindTeam(reg.teamId) : nullptr)
            team->OnInstDestroy(tmpl, id);
    } else if (reg.ownerType == kInstOwnerLeague) {
        SCLeagueMgr* leagues = SGetCenterLeagueMgr();
        if (SCLeagueObj* obj = leagues != nullptr ? leagues->FindLeague(reg.ownerKey) : nullptr)
            obj->OnInstanceDestroy(tmpl);
    } else if (reg.ownerType == kInstOwnerPlayer) {
        // A player who is not on the center is skipped, as are a team or a league that no longer
        // exist.
        if (SCPlayer* player = FindPlayerByUUID(reg.ownerKey)) player->GetInstance().SetInstanceID(tmpl, 0);
    }
    // From here on GenChnIdFor may hand the number out again. On the normal path this comes only
    // after all worlds have given up the old line.
    if (IsChannelMap(SMapTemplateQueryer(tmpl)) && id <= kCMapChannelMax) m_ChnlInUse[tmpl][id] = 0;
    if (reg.worldId >= 1 && reg.worldId <= uint32_t(m_WorldNum))
        m_Worlds[reg.worldId - 1].efSum -= reg.efAdded;
    // The world owns the block from its order on; only an order that never left is given back here.
    if (reg.closing == 0) SReleaseMapBlock(reg.mapIndex);
    m_Regs[tmpl].erase(it);
}

bool SCenterMapMgr::SendKey(uint32_t world, uint8_t sub, uint32_t tmpl, uint32_t id) const {
    uint8_t msg[kInstKeyMsgLen];
    return SSendMsgToWorld(world, msg, uint32_t(SInstKeyMsg{sub, tmpl, id}.Write(msg)));
}

// Changes nothing in the registration. The host is asked to end the copy, and the books move on
// when its report reaches ProcessInstanceDestroyed.
void SCenterMapMgr::DestroyInstance(uint32_t tmpl, uint32_t id) {
    if (tmpl > kCMapTemplateMax) return;
    auto it = m_Regs[tmpl].find(id);
    if (it == m_Regs[tmpl].end() || it->second.worldId == 0) return;
    SendKey(it->second.worldId, kInstC2WDestroy, tmpl, id);
}

void SCenterMapMgr::DestoryAllInstance(uint32_t tmpl) {
    if (tmpl > kCMapTemplateMax) return;
    // Looping over the registry works because DestroyInstance sends a message and erases nothing.
    for (const auto& [id, reg] : m_Regs[tmpl]) DestroyInstance(tmpl, id);
}

// Collects the worlds' answers as bits and removes the copy when the set is complete. With three
// worlds the full set is 7: answers from 1 and 3 give 5, and the one from 2 completes it. A
// repeated answer sets the same bit again and has no effect.
void SCenterMapMgr::UnregInstance(uint32_t worldId, uint32_t tmpl, uint32_t id) {
    if (tmpl > kCMapTemplateMax || worldId < 1 || worldId > uint32_t(m_WorldNum)) return;
    auto it = m_Regs[tmpl].find(id);
    // Only answers to an unregistration count: a late answer for a reused channel id does not.
    if (it == m_Regs[tmpl].end() || it->second.closing == 0) return;
    SInstanceReg& reg = it->second;
    reg.answered |= uint64_t{1} << (worldId - 1);
    // Shifting a 64-bit value by 64 is undefined in C++, so the full mask is given separately. The
    // one-word set has room for 64 worlds.
    const uint64_t all = m_WorldNum >= 64 ? ~uint64_t{0} : (uint64_t{1} << m_WorldNum) - 1;
    if (reg.answered == all) Remove(tmpl, it);
}

// Also finds copies that are closing. Callers who want a live one must look at closing themselves,
// as IsInstanceExist does.
const SCenterMapMgr::SInstanceReg* SCenterMapMgr::FindInstReg(uint32_t tmpl, uint32_t id) const {
    if (tmpl > kCMapTemplateMax) return nullptr;
    auto it = m_Regs[tmpl].find(id);
    return it != m_Regs[tmpl].end() ? &it->second : nullptr;
}

bool SCenterMapMgr::IsInstanceExist(uint32_t tmpl, uint32_t id) const {
    const SInstanceReg* reg = FindInstReg(tmpl, id);
    return reg != nullptr && reg->closing == 0;
}

// True for a copy that belongs to no player, team or league.
bool SCenterMapMgr::IsInstanceNeedAutoReg(uint32_t tmpl, uint32_t id) const {
    const SInstanceReg* reg = FindInstReg(tmpl, id);
    return reg != nullptr && reg->ownerType == kInstOwnerNone;
}

SCenterInstanceShrData* SCenterMapMgr::FindInstShrData(uint32_t tmpl, uint32_t id) {
    if (tmpl > kCMapTemplateMax) return nullptr;
    auto it = m_Regs[tmpl].find(id);
    return it != m_Regs[tmpl].end() && it->second.worldId != 0 ? &it->second.shrData : nullptr;
}

// Finds the line with the fewest players below both the template's capacity and the caller's
// limit. Lines asked to close come second, and only if allowRequested is set; create opens a new
// one when nothing fits. With counts of 120, 90 and 80, the last being asked to close, the one
// with 90 is chosen.
uint32_t SCenterMapMgr::FindEnterableChlWorld(uint32_t tmpl, int32_t limit, uint32_t create, uint32_t* outId,
                                              uint32_t allowRequested) {
    const SMapTemplateQueryer row(tmpl);
    if (tmpl > kCMapTemplateMax || !row.IsValid() || !IsChannelMap(row)) return 0;
    const int32_t cap = Capacity(tmpl);
    struct SPick {
        int32_t count = kNoCount;
        uint32_t world = 0, id = 0;
    } any, free;
    for (const auto& [id, reg] : m_Regs[tmpl]) {
        const int32_t n = reg.shrData.GetComData(kInstShrPlayerCnt);
        if (n >= cap || n >= limit) continue;
        // Comes before the recycle check on purpose: any also takes lines that were asked to
        // close, while free below does not.
        if (allowRequested != 0 && n < any.count) any = SPick{n, reg.worldId, id};
        if (reg.shrData.GetComData(kInstShrRecycleReq) != 0) continue;
        if (n < free.count) free = SPick{n, reg.worldId, id};
    }
    SPick chosen = free.world != 0 && free.id != 0 ? free : any;
    if (chosen.world == 0 && create != 0) {
        chosen.id = CreateInstance(tmpl, -1, 0, nullptr, 0, nullptr, nullptr, 0);
        if (chosen.id == 0) return 0;
        chosen.world = m_Regs[tmpl].at(chosen.id).worldId;
    }
    // Also written when nothing was found, in which case both the id and the returned world are 0.
    if (outId != nullptr) *outId = chosen.id;
    return chosen.world;
}

// A registered copy leads to its own world, with no look at how full it is. A missing instance
// gives 0, but a missing line is replaced by another one, opened if necessary, so outId can differ
// from the id asked for.
uint32_t SCenterMapMgr::FindEnterableInsWorld(uint32_t tmpl, uint32_t id, uint32_t* outId) {
    if (outId != nullptr) *outId = id;
    const SMapTemplateQueryer row(tmpl);
    if (tmpl > kCMapTemplateMax || !row.IsValid()) return 0;
    if (const SInstanceReg* reg = FindInstReg(tmpl, id)) return reg->worldId;
    if (!IsChannelMap(row)) return 0;
    return FindEnterableChlWorld(tmpl, kNoCount, 1, outId, 1);
}

// Looks for a clearly emptier line and returns the caller's own id if there is none. A line with
// 50 players sets the limit to 30, so another one needs 29 or fewer. Below 20 players the limit
// stays 0, which no line can meet. Nothing is opened for an exchange.
uint32_t SCenterMapMgr::FindExchangeInst(uint32_t tmpl, uint32_t id) {
    if (tmpl > kCMapTemplateMax) return 0;
    const SMapTemplateQueryer row(tmpl);
    if (!row.IsValid() || !IsChannelMap(row)) return id;
    int32_t limit = 0;
    if (const SInstanceReg* reg = FindInstReg(tmpl, id)) {
        const int32_t held = reg->shrData.GetComData(kInstShrPlayerCnt) - kExchangeMargin;
        if (held >= 0) limit = held;
    }
    uint32_t other = 0;
    FindEnterableChlWorld(tmpl, limit, 0, &other, 0);
    return other != 0 ? other : id;
}

void SCenterMapMgr::OnCreated(uint32_t tmpl, uint32_t id) {
    // Type 3 copies form the pool from which RandChooseBattle draws.
    if (SMapTemplateQueryer(tmpl).GetInt(kMapTplType) == 3) m_Battles.insert(SMapInstanceKey{tmpl, id});
}

void SCenterMapMgr::OnDestroy(uint32_t tmpl, uint32_t id) {
    // Removed whatever the template says now, so a reload never strands a battle.
    m_Battles.erase(SMapInstanceKey{tmpl, id});
}

bool SCenterMapMgr::RandChooseBattle(SMapInstanceKey& out) const {
    const int32_t n = int32_t(m_Battles.size());
    if (n < 1) return false;
    // The set has no index, so the random number is used as a number of steps from its beginning;
    // it must lie below n.
    out = *std::next(m_Battles.begin(), SLogicRand(n));
    return true;
}

// Sends the player to a random battle by running a script line for him. For template 3, entry row
// 1 and copy 12 the line reads "Me:ChangeMapToPos( 3,1,12 )". An unknown player or an empty pool
// ends it without a word.
void SCenterMapMgr::WatchBattles(uint32_t playerId) const {
    SCPlayer* player = FindPlayer(playerId);
    SMapInstanceKey battle;
    if (player == nullptr || !RandChooseBattle(battle)) return;
    char text[128];
    std::snprintf(text, sizeof text, "Me:ChangeMapToPos( %d,%d,%d )", int32_t(battle.templateId),
                  EnterPos(battle.templateId), int32_t(battle.instanceId));
    player->WorldExcScript(text);
}

// Hands the wish to the parent server, which draws the battle in CrossWatchBattles. The player is
// named by server id and role name, so that the parent can address its answer.
void SCenterMapMgr::RmtWatchBattles(uint32_t playerId) const {
    SCPlayer* player = FindPlayer(playerId);
    if (player == nullptr) return;
    uint8_t buf[kRpcBuffer];
    const int32_t header = SG2WSRPCPackHeader("CMapMgr:CrossWatchBattles", buf, kRpcBuffer);
    // A negative header means the call did not fit the buffer; otherwise it is the offset at which
    // the arguments begin. A failed PushVal likewise drops the whole call.
    if (header < 0) return;
    SScriptValPacker packer(buf + header, kRpcBuffer - header);
    if (!packer.PushVal(SGetSvrId()) || !packer.PushVal(player->GetRoleName())) return;
    SSendMsgToParentSvr(buf, uint32_t(header + packer.GetPackedSize()));
}

// The parent's half of RmtWatchBattles: it draws one of its own battles and sends back a script
// line that takes the player over to this server.
void SCenterMapMgr::CrossWatchBattles(uint32_t serverId, const char* roleName) const {
    SGCrossSvr* cross = SGetCrossSvr();
    SMapInstanceKey battle;
    if (cross == nullptr || roleName == nullptr || !RandChooseBattle(battle)) return;
    // The answer goes back over the link the call came on, and only when that child is the
    // server the call names.
    const int32_t slot = SGetCrossCallChild();
    if (slot < 0 || cross->GetChildSvrId(slot) != int32_t(serverId)) return;
    char text[256];
    std::snprintf(text, sizeof text, "Me:ChangeSvrToMapPos(%u,%u,%u)", battle.templateId,
                  uint32_t(EnterPos(battle.templateId)), battle.instanceId);
    uint8_t buf[kRpcBuffer];
    const int32_t header = SWS2GRPCPackHeader("CPlayerMgr:PlayerExc", buf, kRpcBuffer);
    if (header < 0) return;
    SScriptValPacker packer(buf + header, kRpcBuffer - header);
    if (!packer.PushVal(roleName) || !packer.PushVal(text)) return;
    SSendMsgToChildSvr(uint32_t(slot), buf, uint32_t(header + packer.GetPackedSize()));
}

// Runs a script text on one copy by calling MapSet:InstanceExc on its host. The registration
// supplies the world, so an unregistered copy or an empty text sends nothing.
void SCenterMapMgr::InstanceExc(uint32_t tmpl, uint32_t id, const char* text) const {
    if (text == nullptr || text[0] == 0) return;
    const SInstanceReg* reg = FindInstReg(tmpl, id);
    if (reg == nullptr || reg->worldId == 0) return;
    uint8_t buf[kRpcBuffer];
    const int32_t header = SC2WRPCPackHeader("MapSet:InstanceExc", buf, kRpcBuffer);
    if (header < 0) return;
    SScriptValPacker packer(buf + header, kRpcBuffer - header);
    if (!packer.PushVal(tmpl) || !packer.PushVal(id) || !packer.PushVal(text)) return;
    SSendMsgToWorld(reg->worldId, buf, uint32_t(header + packer.GetPackedSize()));
}

namespace {

// Appends a piece when it fits the dump's buffer; a piece that does not fit is dropped.
void Add(std::string& out, const char* piece) {
    const size_t n = std::strlen(piece);
    // The strict comparison keeps the text at 32767 characters at most. After a piece was dropped,
    // a shorter one may still be added.
    if (out.size() + n < size_t(kDumpBuffer)) out.append(piece, n);
}

void AddNum(std::string& out, long long value) {
    char text[24];
    std::snprintf(text, sizeof text, "%lld", value);
    Add(out, text);
}

}  // namespace

// Counts everything per world first and prints afterwards. The load is summed afresh from the
// registrations instead of being read from efSum, and template 0 is left out.
std::string SCenterMapMgr::ScheduleText() const {
    struct STally {
        long long hot = 0;
        long long players = 0;
        std::map<uint32_t, int32_t> copies;
    };
    std::vector<STally> worlds(static_cast<size_t>(m_WorldNum));
    for (uint32_t t = 1; t <= kCMapTemplateMax; ++t) {
        for (const auto& [id, reg] : m_Regs[t]) {
            if (reg.worldId < 1 || reg.worldId > uint32_t(m_WorldNum)) continue;
            worlds[reg.worldId - 1].hot += reg.efAdded;
            ++worlds[reg.worldId - 1].copies[t];
        }
    }
    if (SCenterPlayerMgr* players = SGetCenterPlayerMgr()) {
        // The position of this walk is held by the player manager, so it has to be reset first,
        // and no other walk may start before it ends.
        players->RestartIterPlayer();
        while (SCPlayer* p = players->NextIterPlayer()) {
            if (p->GetWorldID() >= 1 && p->GetWorldID() <= uint32_t(m_WorldNum))
                ++worlds[p->GetWorldID() - 1].players;
        }
    }
    std::string out;
    Add(out, "Center Map Arrangement:\n");
    for (uint32_t w = 1; w <= uint32_t(m_WorldNum); ++w) {
        const STally& tally = worlds[w - 1];
        Add(out, "WorldId:");
        AddNum(out, w);
        Add(out, "\nPlayerCnt:");
        AddNum(out, tally.players);
        Add(out, "\nHotVal:");
        AddNum(out, tally.hot);
        Add(out, "\n");
        for (const auto& [t, count] : tally.copies) {
            const SMapTemplateQueryer row(t);
            Add(out, row.GetStr(kMapTplName));
            Add(out, "(");
            AddNum(out, t);
            Add(out, "):");
            AddNum(out, count);
            Add(out, "  ");
            // Lines are listed one by one with their player counts, other templates by number of
            // copies only. Two lines of template 1 read "Greenvale(1):2  [1:35] [2:12]".
            if (IsChannelMap(row)) {
                for (const auto& [id, reg] : m_Regs[t]) {
                    if (reg.worldId != w) continue;
                    Add(out, "[");
                    AddNum(out, id);
                    Add(out, ":");
                    AddNum(out, reg.shrData.GetComData(kInstShrPlayerCnt));
                    Add(out, "] ");
                }
            }
            Add(out, " \n");
        }
        Add(out, "\n");
    }
    return out;
}

void SCenterMapMgr::DumpSchedule() const {
    Log(ScheduleText().c_str(), kSysLogServer, kSysLevelInfo, kSysLogNoDb);
}

// The flag is set only if the query was accepted. Otherwise RetryStartCounter finds no load under
// way and tries again.
void SCenterMapMgr::Load() {
    uint8_t ctx[2] = {kCMapDbId, kCtxLoad};
    m_LoadInFlight = SDBGetGlobal(kGlobalRecord, ctx, sizeof ctx, -1) != 0 ? 1 : 0;
}

// True means that the write was accepted for execution, not that it is done. A refusal by the
// database arrives later in ProcessDbRet.
bool SCenterMapMgr::Save() {
    uint8_t blob[kCounterBlobLen] = {};
    SByteWriter(blob, sizeof blob).U8(kCounterVersion).U32(m_StartCounter);
    uint8_t ctx[2] = {kCMapDbId, kCtxSave};
    return SDBSetGlobal(kGlobalRecord, SBinary{blob, kCounterBlobLen}, ctx, sizeof ctx, -1) != 0;
}

void SCenterMapMgr::ProcessDbRet(IProcResult* result) {
    if (result == nullptr) return;
    uint32_t len = 0;
    const unsigned char* ctx = result->GetParam(len);
    if (ctx == nullptr || len < 2) return;
    if (ctx[1] == kCtxLoad) return OnLoaded(result);
    // A write-back the database refused is queued again by the next second's pass.
    if (result->GetRetCode() == 0 || result->GetExeCode() != 0) m_SaveDue = 1;
}

// Takes the stored start counter, raises it by one and writes it back. Once m_Loaded is set, a
// further result is ignored, so one start cannot raise the counter twice.
void SCenterMapMgr::OnLoaded(IProcResult* result) {
    if (result == nullptr || m_Loaded != 0) return;
    m_LoadInFlight = 0;
    const int32_t ret = result->GetRetCode(), exe = result->GetExeCode();
    // m_Loaded stays 0 and the load no longer counts as under way, so a later second's retry reads
    // the record again.
    if (ret == 0 || exe != 0) {
        char text[256];
        std::snprintf(text, sizeof text,
                      "CenterMapMgr load exc failed, \t\t\t\t\t\t\t\t\t\t\t  RetCode:%d, ExcCode:%d\n", ret,
                      exe);
        Log(text, kSysLogServer, kSysLevelInfo, kSysLogNoDb);
        return;
    }
    unsigned char* blob = nullptr;
    const uint32_t size = result->GetRowCount() > 0 ? result->GetData(0, 0, blob) : 0;
    // A record shorter than its layout holds no counter.
    if (blob == nullptr || size < kCounterBlobLen) {
        m_Loaded = 1;
        Log("Svr map load ready\n", kSysLogServer, kSysLevelInfo, kSysLogNoDb);
        return;
    }
    // Offset 1 skips the version byte that Save writes. A stored 41 becomes 42 for this run.
    m_StartCounter = SByteReader(blob, size).At<uint32_t>(1) + 1;
    if (Save()) {
        m_Loaded = 1;
        return;
    }
    // The raised value is kept in memory and only the write is repeated. Readiness waits until
    // that write has been accepted.
    m_SaveDue = 1;
    Log("Global mapdata saved failed", kSysLogServer, kSysLevelInfo, kSysLogNoDb);
}

// To be called repeatedly during startup until it returns true. It drives the retries itself, so
// it does not depend on the timer.
bool SCenterMapMgr::StartupLoop() {
    RetryStartCounter();
    return m_Loaded != 0;
}

void SCenterMapMgr::RetryStartCounter() {
    const uint32_t now = SUnixTimeStamp();
    // StartupLoop and the timer both come here; the stored second limits them to one attempt per
    // second between them.
    if (now == m_RetriedAt) return;
    m_RetriedAt = now;
    // An outstanding write goes before a load. Reading the record again at this point would bring
    // back the old value or raise it a second time.
    if (m_SaveDue != 0) {
        if (!Save()) return;
        m_SaveDue = 0;
        m_Loaded = 1;
        return;
    }
    if (m_Loaded == 0 && m_LoadInFlight == 0) Load();
}

void SCenterMapMgr::TimeTrigger1FPSInvoker(void* self) {
    static_cast<SCenterMapMgr*>(self)->TimeTrigger1FPS();
}

// Continues through the templates from where the last call stopped and asks at most one line to
// close. The request is a slot in the shared data, which the hosting world reads.
void SCenterMapMgr::TimeTrigger1FPS() {
    RetryStartCounter();
    const int32_t line = SGetCenterComShrData(kChnlRecycleShrSlot);
    const uint32_t start = m_RecycleCursor;
    const uint32_t now = SUnixTimeStamp();
    for (int32_t examined = 0; examined < kRecycleTemplatesPerPass;) {
        const uint32_t t = m_RecycleCursor;
        m_RecycleCursor = (t + 1) % kCMapTemplateMax;
        const SMapTemplateQueryer row(t);
        const int32_t cap = Capacity(t);
        // Only ordinary maps with more than one line qualify, so the last line is never asked to
        // close. The capacity must be over twice the threshold, computed in 64 bits so that
        // doubling cannot overflow.
        if (row.IsValid() && IsChannelMap(row) && int64_t(cap) > 2 * int64_t(line) && m_Regs[t].size() > 1) {
            SInstanceReg* candidate = nullptr;
            int32_t best = kNoCount;
            int64_t free = 0;
            for (auto& [id, reg] : m_Regs[t]) {
                // One request at a time per template: nothing new while one is pending.
                if (reg.shrData.GetComData(kInstShrRecycleReq) != 0) return;
                const int32_t n = reg.shrData.GetComData(kInstShrPlayerCnt);
                const uint32_t age = now - uint32_t(reg.shrData.GetComData(kInstShrCreateTime));
                // A candidate is at or below the threshold, is not held open by its no-recycle
                // count and is old enough; the emptiest of these wins.
                if (n <= line && reg.shrData.GetComData(kInstShrNoRecycleCnt) <= 0 &&
                    age >= uint32_t(kRecycleMinAge) && n < best) {
                    best = n;
                    candidate = &reg;
                }
                free += cap - n;
            }
            // With capacity 200, threshold 30 and lines of 20 and 180 players, free is 180 + 20 =
            // 200. That is above 30 + 20, so the line with 20 is asked to close.
            if (candidate != nullptr && free > int64_t(line) + kRecycleFreeRoom) {
                candidate->shrData.ChgComData(kInstShrRecycleReq, 1);
                return;
            }
        }
        ++examined;
        // Ends the pass after a full circle, in case there are fewer templates than one pass may
        // examine.
        if (m_RecycleCursor == start) return;
    }
}

void SCenterMapMgr::ProcessInstanceDestroyed(uint32_t, const uint8_t* msg, int32_t len) {
    SInstKeyMsg key;
    if (!SInstKeyMsg::Read(msg, len, key) || key.templateId > kCMapTemplateMax) return;
    auto it = m_Regs[key.templateId].find(key.instanceId);
    // A second report of the same end asks nothing more of the worlds.
    if (it == m_Regs[key.templateId].end() || it->second.closing != 0) return;
    // From this point UnregInstance accepts answers for the copy, and Remove leaves its map block
    // to the world. The answer set starts empty for this round.
    it->second.closing = 1;
    it->second.answered = 0;
    SendKey(kAllWorlds, kInstC2WUnreg, key.templateId, key.instanceId);
}

void SCenterMapMgr::ProcessInstanceUnreged(uint32_t worldId, const uint8_t* msg, int32_t len) {
    SInstKeyMsg key;
    if (SInstKeyMsg::Read(msg, len, key)) UnregInstance(worldId, key.templateId, key.instanceId);
}

// Stores the copy a world reports as the player's ticket for that template. A player the center
// does not know is passed over.
void SCenterMapMgr::ProcessReqRecordInstance(uint32_t, const uint8_t* msg, int32_t len) {
    SInstTicketMsg ticket;
    if (!SInstTicketMsg::Read(msg, len, ticket) || ticket.templateId > kCMapTemplateMax) return;
    if (SCPlayer* player = FindPlayer(ticket.playerId))
        player->GetInstance().SetInstanceID(ticket.templateId, ticket.instanceId);
}

void SCenterMapMgr::ProcessResetInstance(uint32_t, const uint8_t* msg, int32_t len) {
    SInstTicketMsg ticket;
    if (!SInstTicketMsg::Read(msg, len, ticket) || ticket.templateId > kCMapTemplateMax) return;
    if (SCPlayer* player = FindPlayer(ticket.playerId))
        player->GetInstance().ResetInstance(ticket.templateId);
}

// The decision lies with the player's own instance object; this handler only unpacks the request
// and finds him.
void SCenterMapMgr::ProcessReqInstanceID(uint32_t, const uint8_t* msg, int32_t len) {
    SInstReqIDMsg req;
    if (!SInstReqIDMsg::Read(msg, len, req)) return;
    if (SCPlayer* player = FindPlayer(req.playerId))
        player->GetInstance().ReqInstanceId(req.templateId, req.level, req.mode, req.create, req.values,
                                            kInstValueNum);
}

// Tells a copy's owner what its host reported, with the map's name and the value filled into the
// text. Copies owned by a league or by nobody produce no message.
void SCenterMapMgr::ProcessRecycleNotify(uint32_t, const uint8_t* msg, int32_t len) {
    constexpr int kOwnerText = 6;
    constexpr int kTeamText = 34;
    constexpr uint32_t kTeamChannel = 5;
    constexpr size_t kNoticeLen = 256;
    SInstRecycleMsg notice;
    if (!SInstRecycleMsg::Read(msg, len, notice)) return;
    const SInstanceReg* reg = FindInstReg(notice.templateId, notice.instanceId);
    const SMapTemplateQueryer row(notice.templateId);
    const SStringRes* strings = SGetStringRes();
    if (reg == nullptr || !row.IsValid() || strings == nullptr) return;
    const std::string name = row.GetStr(kMapTplName);
    const std::string value = std::to_string(notice.value);
    if (reg->ownerType == kInstOwnerPlayer) {
        if (SCPlayer* player = FindPlayerByUUID(reg->ownerKey))
            player->GetChater().SysMsg(
                SFillResText(strings->PlayerResString(kOwnerText), {name, value}, kNoticeLen).c_str(), 0, 0,
                0, 0);
    } else if (reg->ownerType == kInstOwnerTeam) {
        SCenterTeamMgr* teams = SGetCenterTeamMgr();
        SCTeam* team = teams != nullptr ? teams->FindTeam(reg->teamId) : nullptr;
        SCenterChatMgr* chat = SGetCenterChatMgr();
        if (team != nullptr && chat != nullptr)
            chat->SysMsgToTeam(
                team, SFillResText(strings->TeamResString(kTeamText), {name, value}, kNoticeLen).c_str(),
                kTeamChannel, 0);
    }
}

void SCenterMapMgr::ProcessEchoCreateInstance(uint32_t worldId, const uint8_t* msg, int32_t len) {
    SInstEchoReqMsg req;
    if (!SInstEchoReqMsg::Read(msg, len, req)) return;
    // An empty owner text names nobody: the copy is made without an owner.
    const char* owner = req.owner[0] != 0 ? req.owner : nullptr;
    // The same text is passed as player key and as league key, and TakeOwner uses the one that
    // suits the template. The world gets an answer either way, with id 0 if no copy was made.
    const SInstEchoAnswerMsg answer{
        CreateInstance(req.templateId, req.level, req.mode, owner, req.teamId, owner, nullptr, 0)};
    uint8_t out[kInstEchoAnswerMsgLen];
    SSendMsgToWorld(worldId, out, uint32_t(answer.Write(out)));
}

// A world's wish to end a copy takes the same path as the center's own, so the entry stays until
// the host reports and all worlds have answered.
void SCenterMapMgr::ProcessReqDestroyInstance(uint32_t, const uint8_t* msg, int32_t len) {
    SInstKeyMsg key;
    if (SInstKeyMsg::Read(msg, len, key)) DestroyInstance(key.templateId, key.instanceId);
}
