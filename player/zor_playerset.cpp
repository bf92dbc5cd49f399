/*
 * Keeps the players of one world findable by id and drives their periodic work. The id map is the
 * registry; a dense slot list beside it changes in the same calls, so the two hold the same
 * players. Messages from the center and the database carry a player id at byte 2, which is looked
 * up here before the matching player object gets the rest. Two timer ticks run the player ticks,
 * shutdown kicks, write retries and automatic saves. The saves walk the registry with cursors that
 * outlive a tick, so an entry may be erased only after those cursors have left it.
 */
#include "player/zor_playerset.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "db/zor_dbservice.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playerbattlepredefscore.h"
#include "player/zor_playercfg.h"
#include "runtime/zor_bytecodec.h"
#include "script/zor_scriptenv.h"
#include "script/zor_scriptvalpacker.h"
#include "server/zor_centershrdata.h"
#include "server/zor_moduleids.h"
#include "server/zor_runnerloger.h"
#include "server/zor_scriptrpc.h"
#include "server/zor_servercore.h"
#include "server/zor_stringres.h"
#include "server/zor_svrglobal.h"
#include "server/zor_timetask.h"
#include "server/zor_worldcomm.h"
#include "server/zor_worldcore.h"
#include "social/zor_worldchatmgr.h"

namespace {

constexpr uint32_t kTimeLevel1FPS = 8;
constexpr uint32_t kTimeLevel10FPS = 4;
constexpr int32_t kShutdownKicksPerTick = 5;
constexpr uint32_t kRelayToCenterMax = 6144;
constexpr int32_t kSaveCycleCap = 3600;
constexpr int32_t kSaveCycleScale = 2000;
constexpr int32_t kSaveCycleSpare = 4;
constexpr int32_t kSampleRows = 10;
constexpr int32_t kSamplePeriod = 5000;
constexpr int32_t kShrMsgSamples = 6752;
constexpr int32_t kShrMsgSampleThreshold = 6753;
constexpr uint32_t kProfessionCount = 5;
constexpr uint32_t kBattleTypeNum = 4;
constexpr int32_t kBattleRateScale = 1000;
constexpr int32_t kPlayerMsgChannel = 3;
constexpr const char* kPreloadScript = "./scripts/player/preload.lua";
constexpr int32_t kReqInfoBuffer = 10240;
// Center messages: [3][handler][u32 player id]...
constexpr int32_t kCenterHead = 6;
// The 6-byte head plus a u32 payload length, for the equipment view message.
constexpr int32_t kCenterViewHead = 10;

void Tick1FPS(void* set) {
    static_cast<SPlayerSet*>(set)->TimeTrigger1FPS();
}

void Tick10FPS(void* set) {
    static_cast<SPlayerSet*>(set)->TimeTrigger10FPS();
}

// Indexed by SPlayerSaveRate in ScheduleAutoSave, so the order must follow that enum.
constexpr int32_t kSaveKey[kSaveRateNum] = {kPlayerSaveMaxInterval, kPlayerSaveMaxIntervalNormal,
                                            kPlayerSaveMaxIntervalLow};

}  // namespace

// m_Players is declared before m_Cursor in the class and so is built first; swapping the two
// members would take end() of a map not yet constructed.
SPlayerSet::SPlayerSet() : m_Cursor(m_Players.end()) {
    InitAutoSave();
}

SPlayerSet::~SPlayerSet() = default;

// The global is published before the preload script runs, so that script can already use
// PlayerSet. The ticks are registered only once the script has run; any failure ends the start
// with false.
bool SPlayerSet::Init() {
    IScriptEnv* env = SGetScriptEnv();
    if (env == nullptr || !env->PushVal(SSCRIPTOBJARG{this, "SPlayerSet"}) || !env->SetGlobal("PlayerSet")) {
        SSysDbgLog("SPlayerSet Init failed", kSysLogServer, kSysLevelImportant, kSysLogNoDb);
        return false;
    }
    if (!ReloadScripts()) return false;
    if (!SRegTimeTask(kTimeLevel1FPS, Tick1FPS, this) || !SRegTimeTask(kTimeLevel10FPS, Tick10FPS, this))
        return false;
    InitAutoSave();
    m_Samples.Init(kSampleRows, kSamplePeriod);
    return true;
}

int32_t SPlayerSet::ReloadScripts() {
    IScriptEnv* env = SGetScriptEnv();
    return env != nullptr && env->DoFile(kPreloadScript) ? 1 : 0;
}

void SPlayerSet::Rp(uint32_t toPlayerId, const char* text1, const char* text2, int32_t int1, int32_t int2,
                    uint32_t value) {
    const int32_t index = FindPlayerIdx(toPlayerId);
    if (index >= 0) SendPlayerInfoTo(value, text1, text2, int1, int2, index);
}

void SPlayerSet::SendPlayerInfoTo(uint32_t value, const char* text1, const char* text2, int32_t int1,
                                  int32_t int2, int32_t playerIndex) {
    SSendClientCall(playerIndex, "Rp", text1, text2, int1, int2, value);
}

// The packed call header comes first and the arguments follow it in the same buffer, so the packer
// gets only the space left. If the header or either value cannot be packed, nothing is sent.
void SPlayerSet::ReqInfo(SPlayer* player, const char* text) {
    if (player == nullptr || text == nullptr || text[0] == '\0') return;
    uint8_t buf[kReqInfoBuffer];
    const int32_t header = SW2CRPCPackHeader("CPlayerMgr:Rp", buf, kReqInfoBuffer);
    if (header < 0) return;
    SScriptValPacker packer(buf + header, kReqInfoBuffer - header);
    if (!packer.PushVal(player->GetID()) || !packer.PushVal(text)) return;
    SSendMsgToCenter(buf, uint32_t(header + packer.GetPackedSize()));
}

// A cursor at end() means that the next pass of that rate starts with the lowest player id.
void SPlayerSet::InitAutoSave() {
    for (SRegistry::iterator& cursor : m_AutoSave) cursor = m_Players.end();
}

// A pool record counts only once it has a non-zero player id. FindPlayer passes on the -1 of a
// failed lookup, so the pool has to answer that index with null.
SPlayer* SPlayerSet::Valid(int32_t slotIndex) const {
    SPlayer* player = g_Players.Get(slotIndex);
    return player != nullptr && player->GetID() != 0 ? player : nullptr;
}

void SPlayerSet::ProcessClientMsg(int32_t playerIndex, const uint8_t* data, int32_t length) {
    SPlayer* player = Valid(playerIndex);
    if (player != nullptr && data != nullptr && length >= 1 && data[0] == kIds.firstFamily)
        player->ProcessSysReport();
}

void SPlayerSet::ProcessCenterMsg(const uint8_t* data, int32_t length) {
    // Every handler reads the player id at byte 2; shorter messages are dropped.
    if (data == nullptr || length < kCenterHead || data[1] > 2) return;
    SPlayer* player = FindPlayer(SByteReader(data, size_t(length)).At<uint32_t>(2));
    if (player == nullptr) return;
    if (data[1] == 0) ProcessCenterTransMsg(*player, data, length);
    if (data[1] == 1) ProcessCenterActivityMsg(*player, data, length);
    if (data[1] == 2) ProcessCenterViewEquipToMsg(*player, data, length);
}

// A message of exactly 6 bytes has no content and is dropped; one of 10 bytes passes on its last
// 4.
void SPlayerSet::ProcessCenterTransMsg(SPlayer& player, const uint8_t* data, int32_t length) {
    if (length > kCenterHead) player.SendMsgToClient(data + kCenterHead, uint32_t(length - kCenterHead), 0);
}

void SPlayerSet::ProcessCenterActivityMsg(SPlayer& player, const uint8_t* data, int32_t length) {
    player.GetGifter().ProcessActivity(data, length);
}

void SPlayerSet::ProcessCenterViewEquipToMsg(SPlayer& player, const uint8_t* data, int32_t length) {
    if (length < kCenterViewHead) return;
    // The payload's length is checked against what arrived.
    const uint32_t payload = SByteReader(data, size_t(length)).At<uint32_t>(kCenterHead);
    // A 30-byte message may declare up to 20 payload bytes; a larger claim is dropped. The
    // subtraction cannot wrap, because lengths below 10 returned above.
    if (payload <= uint32_t(length - kCenterViewHead))
        SendPackToPlayer(player.GetID(), data + kCenterViewHead, payload, 0);
}

void SWorldSendPlayerMsg(int32_t playerIndex, int32_t playerStringIndex) {
    const SStringRes* res = SGetStringRes();
    SWorldChatMgr* chat = SGetWorldChatMgr();
    if (res == nullptr || chat == nullptr) return;
    chat->SysMsgIdTo(playerIndex, res->PlayerResStringID(playerStringIndex), playerStringIndex,
                     kPlayerMsgChannel, 0);
}

// The context is the parameter block that comes back with the result, laid out like a center
// message up to the player id. A result for a player who has left this world meanwhile finds
// nobody and is dropped.
void SPlayerSet::ProcessDbRet(IProcResult* result) {
    if (result == nullptr) return;
    uint32_t length = 0;
    const unsigned char* context = result->GetParam(length);
    if (context == nullptr || length < kCenterHead) return;
    if (SPlayer* player = FindPlayer(SByteReader(context, length).At<uint32_t>(2)))
        player->ProcessDBRet(result);
}

// The duplicate test comes before the pool is asked, so a refused id takes no slot. Init gives the
// record its id before it is registered. Unlike Add, this does not attach the player to the world.
int32_t SPlayerSet::Create(uint32_t playerId, const char* roleName, IConnection* connection,
                           const char* roleUUID, SCWPlayerShrData* shrData) {
    if (playerId == 0 || roleName == nullptr || roleName[0] == '\0' || connection == nullptr) return 0;
    if (m_Players.count(playerId) != 0) return 0;
    SPlayer* player = g_Players.New(connection, roleName, 1);
    if (player == nullptr) return 0;
    player->Init(playerId, roleUUID, shrData);
    m_Players.emplace(playerId, player->GetIndex());
    List(player->GetIndex());
    return 1;
}

void SPlayerSet::Add(int32_t slotIndex) {
    SPlayer* player = Valid(slotIndex);
    // emplace refuses an id that is already registered, which keeps a slot from being listed twice
    // and the player from being attached again.
    if (player == nullptr || !m_Players.emplace(player->GetID(), slotIndex).second) return;
    List(slotIndex);
    player->AttachWorld();
}

// Needs a slot of 0 or more that is not listed yet. With m_Slots {4, 7}, listing 9 grows m_SlotAt
// to 10 entries, stores place 2 for slot 9 and leaves {4, 7, 9}.
void SPlayerSet::List(int32_t slotIndex) {
    if (size_t(slotIndex) >= m_SlotAt.size()) m_SlotAt.resize(size_t(slotIndex) + 1, -1);
    m_SlotAt[size_t(slotIndex)] = int32_t(m_Slots.size());
    m_Slots.push_back(slotIndex);
}

// Constant-time removal that gives the last slot the freed place: taking 4 out of {4, 7, 9} leaves
// {9, 7}, with place 0 stored for 9. The slot must be listed, since a stored -1 would index
// outside m_Slots.
void SPlayerSet::Unlist(int32_t slotIndex) {
    const int32_t at = m_SlotAt[size_t(slotIndex)];
    m_Slots[size_t(at)] = m_Slots.back();
    m_SlotAt[size_t(m_Slots.back())] = at;
    m_Slots.pop_back();
    // Has to come last: when the slot is itself the last one, the move above writes its old place
    // back first.
    m_SlotAt[size_t(slotIndex)] = -1;
}

// Does nothing when the id is registered under another slot, so a second record with the same id
// cannot unregister the first.
void SPlayerSet::Remove(int32_t slotIndex) {
    SPlayer* player = Valid(slotIndex);
    if (player == nullptr) return;
    auto it = m_Players.find(player->GetID());
    if (it == m_Players.end() || it->second != slotIndex) return;
    // Erasing a map entry invalidates iterators to it, so a save cursor standing there steps on
    // first. m_Cursor is not moved, hence the rule against removing players during a
    // BeginInterator walk.
    for (SRegistry::iterator& cursor : m_AutoSave) {
        if (cursor == it) ++cursor;
    }
    // Detached while still registered, so lookups by id made during the detach still find the
    // player.
    if (player->IsInWorld()) player->DettachWorld();
    m_Players.erase(it);
    Unlist(slotIndex);
}

// Remove has to run while the record still has its id, because it finds the registry entry through
// it. A valid record that was not registered is still shut down and freed.
void SPlayerSet::Destroy(int32_t slotIndex) {
    SPlayer* player = Valid(slotIndex);
    if (player == nullptr) return;
    Remove(slotIndex);
    player->Unit();
    g_Players.Delete(slotIndex);
}

int32_t SPlayerSet::FindPlayerIdx(uint32_t playerId) const {
    auto it = m_Players.find(playerId);
    return it != m_Players.end() ? it->second : -1;
}

SPlayer* SPlayerSet::FindPlayer(uint32_t playerId) const {
    return Valid(FindPlayerIdx(playerId));
}

// Walks all players and compares exactly, case included, so it costs far more than a lookup by id.
// If two names were equal, the lower id would win.
SPlayer* SPlayerSet::FindPlayerByName(const char* roleName) const {
    if (roleName == nullptr || roleName[0] == '\0') return nullptr;
    for (const auto& [id, slot] : m_Players) {
        SPlayer* player = Valid(slot);
        if (player != nullptr && std::strcmp(player->GetName(), roleName) == 0) return player;
    }
    return nullptr;
}

int32_t SPlayerSet::BeginInterator() {
    m_Cursor = m_Players.begin();
    return m_Cursor != m_Players.end() ? m_Cursor->second : -1;
}

// At the end the cursor stays put, so further calls keep giving -1 until BeginInterator; stepping
// past end() would be undefined.
int32_t SPlayerSet::NextIterator() {
    if (m_Cursor == m_Players.end()) return -1;
    ++m_Cursor;
    return m_Cursor != m_Players.end() ? m_Cursor->second : -1;
}

void SPlayerSet::PlayerExc(uint32_t playerId, const char* scriptText) {
    if (SPlayer* player = FindPlayer(playerId)) player->ExcScript(scriptText);
}

// Only the viewed player is looked up here; the viewer's id is merely handed on, so the viewer
// need not be in this world.
void SPlayerSet::ViewItem(uint32_t viewerId, uint32_t target, uint32_t itemId) {
    if (SPlayer* player = FindPlayer(target)) player->GetItemViewer().OnViewItemReq(viewerId, itemId);
}

void SPlayerSet::ViewEquip(uint32_t viewerId, int32_t serverId, uint32_t target, int32_t mask, int32_t tag,
                           int32_t value) {
    if (SPlayer* player = FindPlayer(target))
        player->GetItemViewer().OnViewEquipReq(viewerId, serverId, mask, tag, value);
}

void SPlayerSet::ViewRide(uint32_t viewerId, uint32_t target, uint32_t rideId, int32_t c, int32_t d,
                          int32_t e) {
    if (SPlayer* player = FindPlayer(target))
        player->GetRideViewer().OnViewRideReq(viewerId, rideId, c, d, e);
}

void SPlayerSet::ViewCreature(uint32_t viewerId, uint32_t target, uint32_t petId, int32_t, int32_t, int32_t) {
    if (SPlayer* player = FindPlayer(target))
        player->GetCreatureViewer().OnViewCreatureReq(viewerId, petId, 0, 0, 0);
}

void SPlayerSet::ViewCreatureUUID(uint32_t viewerId, uint32_t target, const char* uuidText, int32_t, int32_t,
                                  int32_t) {
    if (SPlayer* player = FindPlayer(target))
        player->GetCreatureViewer().OnViewCrtReqUUID(viewerId, uuidText, 0, 0, 0);
}

void SPlayerSet::ViewPower(uint32_t viewerId, uint32_t target, int32_t b) {
    if (SPlayer* player = FindPlayer(target)) player->GetPowerViewer().OnViewEquip(viewerId, b);
}

void SPlayerSet::ProcessCenterDrawActivityRes(uint32_t playerId, int32_t result) {
    if (SPlayer* player = FindPlayer(playerId)) player->GetGifter().ProcessActivityResult(result);
}

// With a rate of 400 and k = 30 the score is (1000 - 400) * 30 / 1000 = 18. A rate above 1000
// makes the product negative, and the result is then raised to 0.
int32_t SPlayerSet::CalcBattleScore(int32_t type, int32_t scoreA, int32_t scoreB, int32_t won) {
    if (uint32_t(type) >= kBattleTypeNum) return 0;
    const SPlayerBattlePredefScore* table = SGetBattlePredefScore();
    // Taken in 64 bits, because two scores of opposite sign can differ by more than an int32_t
    // holds; the lookup below caps the difference at INT32_MAX.
    const int64_t diff = std::abs(int64_t{scoreA} - scoreB);
    int high = 0;
    int low = 0;
    if (table == nullptr || !table->GetPredefRate(int(std::min<int64_t>(diff, INT32_MAX)), high, low))
        return 0;
    const int32_t k = std::max(SPlayerCommonVar(kPlayerBattleScoreCalcK + type), 0);
    const int32_t rate = won != 0 ? high : low;
    // Signed 32-bit arithmetic: the product wraps as the score has always been computed.
    const int32_t product = int32_t(uint32_t(kBattleRateScale - int64_t{rate}) * uint32_t(k));
    return std::max(product / kBattleRateScale, 0);
}

void SPlayerSet::BroadCastAllPlayer(const void* data, uint32_t length) {
    for (const auto& [id, slot] : m_Players) {
        if (SPlayer* player = Valid(slot)) player->SendMsgToClient(data, length, 0);
    }
}

// The flag travels only with a relayed packet; a player found here gets the data with 0 instead.
// The size limit likewise applies only to the relay, where a longer packet is dropped without
// notice to the caller.
void SPlayerSet::SendPackToPlayer(uint32_t playerId, const void* data, uint32_t length, int32_t flag) {
    if (SPlayer* player = FindPlayer(playerId)) {
        player->SendMsgToClient(data, length, 0);
        return;
    }
    if (length > kRelayToCenterMax) return;
    // The 7 extra bytes are the head written below: handler, sub-id, u32 player id and flag. The
    // length test above keeps the data within this stack buffer.
    uint8_t msg[kRelayToCenterMax + 7];
    SByteWriter out(msg, sizeof msg);
    out.U8(uint8_t(zormodule::kCenterPlayerMgr.worldId))
        .U8(2)
        .U32(playerId)
        .U8(uint8_t(flag))
        .Bytes(data, length);
    SSendMsgToCenter(msg, uint32_t(out.Pos()));
}

// The pass is read once and shared, so every player works from the same time. A player's routine
// must not remove that player from the registry, as this would invalidate the walk; the other
// loops over m_Players need the same.
void SPlayerSet::MsgRoutine() {
    const SReceivePass pass = SWPlayerMessager::ReadReceivePass(SGetMilliSecondes());
    for (const auto& [id, slot] : m_Players) {
        if (SPlayer* player = Valid(slot)) player->MsgRoutine(pass);
    }
}

void SPlayerSet::TimeTrigger10FPS() {
    if (IsWorldShutdownPreparing()) {
        int32_t kicked = 0;
        // At most 5 kicks a tick, about 50 a second, spread the logouts of a shutdown. Each tick
        // starts again at the lowest id, and players already logging out are skipped without using
        // up the allowance.
        for (auto it = m_Players.begin(); it != m_Players.end() && kicked < kShutdownKicksPerTick; ++it) {
            SPlayer* player = Valid(it->second);
            if (player == nullptr || !player->IsInWorld() || player->GetState() == kPlayerStateLogout)
                continue;
            player->Kick(kKickShutdown);
            ++kicked;
        }
    }
    for (const auto& [id, slot] : m_Players) {
        SPlayer* player = Valid(slot);
        if (player != nullptr && player->IsInWorld() && player->GetState() != kPlayerStateLogout)
            player->TimeTrigger10FPS();
    }
}

void SPlayerSet::TimeTrigger1FPS() {
    ScheduleAutoSaveHighrate();
    ScheduleAutoSaveNormalrate();
    ScheduleAutoSaveLoawrate();
    // Writes that failed go again, also those of players logging out, and so do the questions
    // that settle a pet mix.
    bool failing = false;
    for (const auto& [id, index] : m_Players) {
        // Unlike the 10 Hz tick, this does not ask whether the player is in the world, so pending
        // writes are retried for the others too.
        if (SPlayer* player = g_Players.Get(index); player != nullptr && player->IsValid()) {
            player->GetDBMgr().RetryWrites();
            player->GetCreatureMix().RetryFinds();
            // Only the query is short-circuited: once one player has failing writes the rest are
            // no longer asked, but their retries above still run.
            failing = failing || player->GetDBMgr().HasFailingWrites();
        }
    }
    // The database came back and took the whole backlog: say so once, with its size.
    if (!failing && m_RetriedLanded != 0) {
        char text[128];
        std::snprintf(text, sizeof text, "Data Save retried writes landed: %u\n", m_RetriedLanded);
        SSysDbgLog(text, kSysLogPlayer, kSysLevelImportant, kSysLogNoDb);
        m_RetriedLanded = 0;
    }
    if (g_CShrData.GetComData(kShrMsgSamples) != 0)
        m_Samples.OutputData("ProcessClientMsg", g_CShrData.GetComData(kShrMsgSampleThreshold));
}

// The unsigned cast turns a negative profession into a large number, so one comparison covers both
// ends.
int32_t SPlayerSet::GetCommonCDTime(int32_t profession, int32_t) {
    return uint32_t(profession) < kProfessionCount ? SPlayerCommonVar(kPlayerComCdSeries + profession) : 0;
}

// With key 300, 4000 player places and 1000 players the cycle is 300 * 4000 / 2000 = 600 and the
// quota 1000 / 596 + 1 = 2, so all are visited in about 500 passes. The + 1 makes up for the
// rounding down and keeps the quota at 1 or more for a handful of players.
int32_t SPlayerSet::AutoSaveQuota(int32_t players, int32_t key, int32_t maxPlayers) {
    int32_t cycle = int32_t(int64_t{key} * maxPlayers / kSaveCycleScale);
    // The cap limits only the scaled cycle: a key of 5000 stays 5000 although the cap is 3600.
    cycle = std::max(key, std::min(cycle, kSaveCycleCap));
    return players / std::max(cycle - kSaveCycleSpare, 1) + 1;
}

// Each rate resumes where its last pass stopped. A pass ends at the quota or at the end of the map
// and does not wrap; the next one then starts from the first player. New players may join between
// passes, since inserting into a map leaves its iterators valid.
void SPlayerSet::ScheduleAutoSave(SPlayerSaveRate rate) {
    if (m_Players.empty()) return;
    const int32_t quota =
        AutoSaveQuota(int32_t(m_Players.size()), SPlayerCommonVar(kSaveKey[rate]), SGetMaxPlayerNum());
    SRegistry::iterator& cursor = m_AutoSave[rate];
    if (cursor == m_Players.end()) cursor = m_Players.begin();
    const SRegistry::iterator start = cursor;
    int32_t saved = 0;
    while (cursor != m_Players.end()) {
        SPlayer* player = Valid(cursor->second);
        // The cursor moves on before the save, so it no longer points at the player being worked
        // on.
        ++cursor;
        // Players not in the world are passed over without counting towards the quota, so one pass
        // may visit more entries than it saves.
        if (player != nullptr && player->IsInWorld()) {
            SWPlayerDBMgr& db = player->GetDBMgr();
            if (rate == kSaveHighRate) db.SaveHirate();
            if (rate == kSaveNormalRate) db.SaveNormalrate();
            if (rate == kSaveLowRate) db.SaveLowrate();
            ++saved;
        }
        if (saved >= quota || cursor == start) break;
    }
}
