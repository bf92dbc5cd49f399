/*
 * Keeps this world's mirrors of the leagues and routes messages to them. ProcessCenterMsg picks a
 * handler by the message's second byte; the handler finds a mirror by league id or a player by
 * number and passes the message on. Registration makes a mirror in m_Pool and enters it in
 * m_Leagues, and unregistration detaches its members before it is destroyed. The timer walk, Unit
 * and the search by name share m_Cursor. The later methods act on one player or on a map's league,
 * looked up anew for the call.
 */
#include "league/zor_leaguemgr.h"

#include <cstring>
#include <new>

#include "actor/zor_npc.h"
#include "league/zor_leaguecfg.h"
#include "map/zor_map.h"
#include "map/zor_mapset.h"
#include "npc/zor_npcai.h"
#include "player/zor_player.h"
#include "player/zor_playerset.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_uuid.h"
#include "script/zor_scriptenv.h"
#include "server/zor_centercall.h"
#include "server/zor_servercore.h"
#include "server/zor_svrglobal.h"
#include "server/zor_timetask.h"
#include "server/zor_worldcore.h"
#include "social/zor_worldmailagentmgr.h"
#include "task/zor_playertask.h"

using namespace leagueproto;

namespace {

constexpr uint32_t kTimeTaskLevel = 8;  // once a second
constexpr int32_t kMoneyReasonSilver = 65;
// The money reasons of the refunds of types 0, 1 and 2.
constexpr int32_t kRevertReasons[3] = {145, 146, 147};
constexpr int32_t kRevertStoreGold = 2;  // the refund of a refused gold store
constexpr uint32_t kWarMapTemplate = 324;
// The director's script data slots of the war map's level, series and match.
constexpr int kWarMapSlots[3] = {14, 15, 12};
constexpr int kDirectorLeagueEvent = 7;
constexpr int32_t kWarLevels = 8;
constexpr int32_t kPosNameEmpty = 33;
constexpr int32_t kPosNameSame = 34;
constexpr const char* kRefundTitle = "League refund";
constexpr const char* kRefundText = "The money the league could not use comes back to you.";

// Answers null for a player who is not in this world or no longer valid. Callers look the player
// up by id for the call at hand and keep no pointer between calls.
SPlayer* Here(uint32_t playerId) {
    SPlayerSet* set = SGetPlayerSet();
    SPlayer* player = set != nullptr ? set->FindPlayer(playerId) : nullptr;
    return player != nullptr && player->IsValid() ? player : nullptr;
}

void Log(const char* text) {
    SSysDbgLog(text, kSysLogServer, kSysLevelImportant, kSysLogNoDb);
}

bool HasText(const char* text) {
    return text != nullptr && text[0] != '\0';
}

}  // namespace

// Copies at most kIdSize - 1 characters into a zeroed array, so the same text gives the same
// padding. Keys taken from messages are kIdSize raw bytes, and both kinds must agree in every byte
// to find the same mirror.
SLeagueKey SLeagueKeyOf(const char* idText) {
    SLeagueKey key{};
    if (idText != nullptr) std::memcpy(key.data(), idText, strnlen(idText, kIdSize - 1));
    return key;
}

// The position in this table is the message's second byte, so the order is the protocol: entry 0
// registers, 1 unregisters, 2 to 17 go to mirrors, 18 to 21 to a player's client, 22 and 23 to
// mirrors again, and 24 onward to a player's facet. A handler inserted in the middle would shift
// the ones after it.
const SLeagueMgr::SHandler SLeagueMgr::m_CenterProtocolProcess[kC2WSubNum] = {
    &SLeagueMgr::ProcessC2WLgReg,
    &SLeagueMgr::ProcessC2WLgUnReg,
    // ProcessC2WLgSyncInfoAll: the mirror takes the full information.
    &SLeagueMgr::ToMirror<&SLeagueObj::ProcessC2WLgSyncAllInfo>,
    &SLeagueMgr::ToMirror<&SLeagueObj::ProcessC2WLgSyncInfoBulletin>,
    &SLeagueMgr::ToMirror<&SLeagueObj::ProcessC2WLgSyncInfoDeclaration>,
    &SLeagueMgr::ToMirror<&SLeagueObj::ProcessC2WLgSyncInfoBase>,
    &SLeagueMgr::ToMirror<&SLeagueObj::ProcessC2WLgSyncInfoUnary>,
    &SLeagueMgr::ToMirror<&SLeagueObj::ProcessC2WLgSyncInfoCompound>,
    &SLeagueMgr::ToMirror<&SLeagueObj::ProcessC2WLgSyncInfoShrData>,
    &SLeagueMgr::ToMirror<&SLeagueObj::ProcessC2WLgSyncInfoLgName>,
    &SLeagueMgr::ToMirror<&SLeagueObj::ProcessC2WLgSyncInfoPosName>,
    &SLeagueMgr::ToMirror<&SLeagueObj::ProcessC2WLgSyncInfoPosPower>,
    &SLeagueMgr::ToMirror<&SLeagueObj::ProcessC2WLgSyncInfoSkill>,
    &SLeagueMgr::ToMirror<&SLeagueObj::ProcessC2WLgSyncInfoPray>,
    &SLeagueMgr::ToMirror<&SLeagueObj::ProcessC2WLgSyncInfoAddApplyInOflOp>,
    &SLeagueMgr::ToMirror<&SLeagueObj::ProcessC2WLgSyncInfoAddApplyLandOflOp>,
    &SLeagueMgr::ToMirror<&SLeagueObj::ProcessC2WLgSyncInfoOflOpRes>,
    &SLeagueMgr::ToMirror<&SLeagueObj::ProcessC2WLgSyncInfoBaseEvent>,
    &SLeagueMgr::ProcessC2WLgSyncInfoTaskBase,
    &SLeagueMgr::ProcessC2WLgSyncInfoTaskPosSwitch,
    &SLeagueMgr::ProcessC2WLgSyncInfoTaskProc,
    &SLeagueMgr::ProcessC2WLgSyncInfoTaskState,
    &SLeagueMgr::ToMirror<&SLeagueObj::ProcessC2WLgSyncInfoWarLimit>,
    &SLeagueMgr::ToMirror<&SLeagueObj::ProcessC2WLgSyncInfoApplyLeaderState>,
    &SLeagueMgr::ToFacet<&SPlayerLeague::ProcessC2WSyncPlayerInfo>,
    &SLeagueMgr::ToFacet<&SPlayerLeague::ProcessC2WSyncPlayerLeave>,
    &SLeagueMgr::ToFacet<&SPlayerLeague::ProcessC2WSyncPlayerApplyInOflOp>,
    &SLeagueMgr::ToFacet<&SPlayerLeague::ProcessC2WSyncPlayerApplyLandOflOp>,
    &SLeagueMgr::ToFacet<&SPlayerLeague::ProcessC2WSyncPlayerSrhMem>,
    &SLeagueMgr::ToFacet<&SPlayerLeague::ProcessC2WSyncPlayerSrhCoreMem>,
    &SLeagueMgr::ToFacet<&SPlayerLeague::ProcessC2WSyncPlayerSrhQuitMem>,
    &SLeagueMgr::ToFacet<&SPlayerLeague::ProcessC2WSyncPlayerSrhStatistic>,
    &SLeagueMgr::ToFacet<&SPlayerLeague::ProcessC2WSyncPlayerSrhCourse>,
    &SLeagueMgr::ToFacet<&SPlayerLeague::ProcessC2WSyncPlayerSrhApplyIn>,
    &SLeagueMgr::ToFacet<&SPlayerLeague::ProcessC2WSyncPlayerSrhApplyLand>,
    &SLeagueMgr::ToFacet<&SPlayerLeague::ProcessC2WSyncPlayerSrhApplyLeader>,
    &SLeagueMgr::ToFacet<&SPlayerLeague::ProcessC2WSyncPlayerSrhLandAppPly>,
    &SLeagueMgr::ToFacet<&SPlayerLeague::ProcessC2WSyncPlayerSrhWarSign>,
    &SLeagueMgr::ToFacet<&SPlayerLeague::ProcessC2WSyncPlayerSrhWarRank>,
    &SLeagueMgr::ToFacet<&SPlayerLeague::ProcessC2WSyncPlayerSrhWarAgainst>,
};

SLeagueMgr::~SLeagueMgr() = default;

// The steps stop at the first failure, and the timer is registered last, so it does not start
// without a pool. A pool that already has a block size is kept rather than created again; a new
// one is sized by the player limit, with 1 as the floor.
bool SLeagueMgr::Init() {
    IScriptEnv* env = SGetScriptEnv();
    m_Cursor = m_Leagues.end();
    const int32_t players = SGetMaxPlayerNum();
    if (env == nullptr || !env->PushVal(SSCRIPTOBJARG{this, "SLeagueMgr"}) || !env->SetGlobal("LeagueMgr") ||
        !(m_Pool.GetBlockSize() != 0 ||
          m_Pool.Create(int32_t(sizeof(SLeagueObj)), players > 0 ? players : 1)) ||
        !SRegTimeTask(kTimeTaskLevel, &SLeagueMgr::TimeTrigger1FPSInvoker, this)) {
        Log("SLeagueMgr Init failed");
        return false;
    }
    return true;
}

// The mirrors are released before the map is cleared, and the pool goes last, since AbandonLeague
// still returns blocks to it. Passing 0 leaves the registration count unchanged.
void SLeagueMgr::Unit() {
    for (m_Cursor = m_Leagues.begin(); m_Cursor != m_Leagues.end(); ++m_Cursor)
        AbandonLeague(m_Cursor->second, 0);
    m_Leagues.clear();
    m_Cursor = m_Leagues.end();
    m_Pool.Clear();
}

void SLeagueMgr::TimeTrigger1FPSInvoker(void* module) {
    static_cast<SLeagueMgr*>(module)->TimeTrigger1FPS();
}

void SLeagueMgr::TimeTrigger1FPS() {
    for (m_Cursor = m_Leagues.begin(); m_Cursor != m_Leagues.end(); ++m_Cursor) {
        if (m_Cursor->second != nullptr) m_Cursor->second->TimeTrigger1FPS();
    }
}

// The context of the query comes back with its result: its second byte is the kind, and the id
// behind it says whom the rows are for. Rows for a player or league that has gone are dropped.
void SLeagueMgr::ProcessDbRet(IProcResult* result) {
    uint32_t length = 0;
    const uint8_t* ctx = result != nullptr ? result->GetParam(length) : nullptr;
    if (ctx == nullptr || length < 2) return;
    // Context kinds 0 and 1 carry a league id; 2 and 3 a player's, for the player's facet.
    if (ctx[1] >= kDbSrhLgLs && ctx[1] <= kDbPlayerLast) {
        if (length < kPlayerAt + 4) return;
        if (SPlayer* player = Here(SByteReader(ctx, length).At<uint32_t>(kPlayerAt)))
            player->GetLeague().ProcessDbRet(result);
        return;
    }
    if (ctx[1] > 1 || length < kLeagueAt + kIdSize) return;
    SLeagueKey key;
    std::memcpy(key.data(), ctx + kLeagueAt, kIdSize);
    if (SLeagueObj* mirror = FindLeague(key)) mirror->ProcessDBRet(result);
}

// Handlers are reached with data not null and a valid table index, so they test just the length
// their own layout needs.
void SLeagueMgr::ProcessCenterMsg(const uint8_t* data, int32_t length) {
    if (data == nullptr || length < 2 || data[1] >= kC2WSubNum) return;
    (this->*m_CenterProtocolProcess[data[1]])(data, length);
}

// Builds the mirror in a pool block with placement new and answers null when the pool gives none.
// The caller enters it in m_Leagues; AbandonLeague is the counterpart.
SLeagueObj* SLeagueMgr::RequireLeague(const SLeagueKey& id) {
    void* block = m_Pool.Alloc();
    if (block == nullptr) return nullptr;
    SLeagueObj* mirror = new (block) SLeagueObj;
    mirror->Init(id.data());
    return mirror;
}

// The count is changed while the mirror is still whole. The destructor is called by hand because
// the object was built in a pool block, which goes back to the pool and not to delete. Taking the
// mirror out of m_Leagues is up to the caller.
void SLeagueMgr::AbandonLeague(SLeagueObj* mirror, int32_t unregister) {
    if (mirror == nullptr) return;
    if (unregister != 0) mirror->ModWorldRegCnt(-1);
    mirror->Unit();
    mirror->~SLeagueObj();
    m_Pool.Free(mirror);
}

SLeagueObj* SLeagueMgr::FindLeague(const SLeagueKey& id) const {
    const auto found = m_Leagues.find(id);
    return found != m_Leagues.end() ? found->second : nullptr;
}

// A linear search, unlike FindLeague. It moves m_Cursor, the cursor of the timer walk, and leaves
// it at the match or at the end.
SLeagueObj* SLeagueMgr::FindLeagueByName(const char* name) {
    if (name == nullptr) return nullptr;
    for (m_Cursor = m_Leagues.begin(); m_Cursor != m_Leagues.end(); ++m_Cursor) {
        if (m_Cursor->second != nullptr && std::strcmp(m_Cursor->second->GetName(), name) == 0)
            return m_Cursor->second;
    }
    return nullptr;
}

// A second registration of the same league is ignored, so the count goes up once per mirror. The
// shared block is set before the count is changed.
void SLeagueMgr::ProcessC2WLgReg(const uint8_t* data, int32_t length) {
    if (length < int32_t(kRegLen)) return;
    SLeagueKey key;
    std::memcpy(key.data(), data + kLeagueAt, kIdSize);
    if (HaveLeague(key)) return;
    SLeagueObj* mirror = RequireLeague(key);
    if (mirror == nullptr) return;
    m_Leagues[key] = mirror;
    // The block is an object of this process: its address travels as a 64-bit number.
    const uint64_t address = SByteReader(data, size_t(length)).At<uint64_t>(kRegShrAt);
    mirror->SetShrData(reinterpret_cast<SCWLeagueShrData*>(uintptr_t(address)));
    mirror->ModWorldRegCnt(1);
}

// The mirror outlives the steps that may still lead to it: members are detached and the maps told
// first, then the entry is erased, and AbandonLeague destroys the mirror last, lowering the count
// that ProcessC2WLgReg raised.
void SLeagueMgr::ProcessC2WLgUnReg(const uint8_t* data, int32_t length) {
    if (length < int32_t(kUnRegLen)) return;
    SLeagueKey key;
    std::memcpy(key.data(), data + kLeagueAt, kIdSize);
    const auto found = m_Leagues.find(key);
    if (found == m_Leagues.end()) return;
    SLeagueObj* mirror = found->second;
    if (mirror != nullptr) mirror->DettachAllMember();
    if (SMapSet* maps = SGetMapSet()) {
        char text[kIdSize + 1] = {};
        std::memcpy(text, key.data(), kIdSize);
        maps->OnLeagueRmv(SLUUID(text));
    }
    // Erasing invalidates iterators to the erased element, so the shared cursor is moved off it
    // first.
    if (m_Cursor == found) ++m_Cursor;
    m_Leagues.erase(found);
    AbandonLeague(mirror, 1);
}

// Makes a table entry out of a mirror's handler: the league id is read from the message head and
// the whole message is passed on. A message for a league without a mirror here is dropped.
// Checking the body's length is left to the handler.
template <SLeagueMgr::SMirrorHandler kHandler>
void SLeagueMgr::ToMirror(const uint8_t* data, int32_t length) {
    if (length < int32_t(kBodyAt)) return;
    SLeagueKey key;
    std::memcpy(key.data(), data + kLeagueAt, kIdSize);
    if (SLeagueObj* mirror = FindLeague(key)) (mirror->*kHandler)(data, length);
}

// The count is one byte, so the buffer for 255 records fits whatever it says. The claimed records
// must lie inside the message; bytes after them are not sent, and a count of 0 sends the 3-byte
// head.
void SLeagueMgr::ProcessC2WLgSyncInfoTaskBase(const uint8_t* data, int32_t length) {
    if (length < int32_t(kTaskBaseHead)) return;
    const size_t n = data[6];
    if (kTaskBaseHead + n * kTaskRecordLen > size_t(length)) return;
    SPlayer* player = Here(SByteReader(data, size_t(length)).At<uint32_t>(kPlayerAt));
    if (player == nullptr) return;
    uint8_t msg[3 + 255 * kTaskRecordLen] = {kClientFamily, kS2CTaskBase, uint8_t(n)};
    std::memcpy(msg + 3, data + kTaskBaseHead, n * kTaskRecordLen);
    player->SendMsgToClient(msg, uint32_t(3 + n * kTaskRecordLen), 0);
}

// kLen is the full length of the message and sets the packet's size at compile time: the bytes
// from kTaskBodyAt to kLen follow the two head bytes, and surplus bytes in a longer message are
// left out.
template <uint8_t kSub, size_t kLen>
void SLeagueMgr::ForwardToPlayer(const uint8_t* data, int32_t length) {
    if (length < int32_t(kLen)) return;
    SPlayer* player = Here(SByteReader(data, size_t(length)).At<uint32_t>(kPlayerAt));
    if (player == nullptr) return;
    uint8_t msg[2 + kLen - kTaskBodyAt] = {kClientFamily, kSub};
    std::memcpy(msg + 2, data + kTaskBodyAt, kLen - kTaskBodyAt);
    player->SendMsgToClient(msg, sizeof msg, 0);
}

void SLeagueMgr::ProcessC2WLgSyncInfoTaskPosSwitch(const uint8_t* data, int32_t length) {
    ForwardToPlayer<kS2CTaskPosSwitch, kTaskPosSwitchLen>(data, length);
}

void SLeagueMgr::ProcessC2WLgSyncInfoTaskProc(const uint8_t* data, int32_t length) {
    ForwardToPlayer<kS2CTaskProc, kTaskProcLen>(data, length);
}

void SLeagueMgr::ProcessC2WLgSyncInfoTaskState(const uint8_t* data, int32_t length) {
    ForwardToPlayer<kS2CTaskState, kTaskStateLen>(data, length);
}

template <SLeagueMgr::SFacetHandler kHandler>
void SLeagueMgr::ToFacet(const uint8_t* data, int32_t length) {
    if (length < int32_t(kPlayerAt + 4)) return;
    if (SPlayer* player = Here(SByteReader(data, size_t(length)).At<uint32_t>(kPlayerAt)))
        (player->GetLeague().*kHandler)(data, length);
}

// Looks the league up by its text id and, when found, registers the player through OnlyRegMemb,
// where GetLeagueQueryer uses RegMemb. A league without a mirror is logged and gives null.
SLeagueObj* SLeagueMgr::AttachWorld(SPlayer* player, const char* idText) {
    if (player == nullptr || !HasText(idText)) return nullptr;
    const auto found = m_Leagues.find(SLeagueKeyOf(idText));
    if (found == m_Leagues.end()) {
        char text[256];
        std::snprintf(text, sizeof text, "This world no this league, LgUUID=%s,WorldID=%d,PlyName=%s\n",
                      idText, int(SGetCurWorldId()), player->GetName());
        Log(text);
        return nullptr;
    }
    if (found->second != nullptr) found->second->OnlyRegMemb(player->GetIndex());
    return found->second;
}

SLeagueObj* SLeagueMgr::GetLeagueQueryer(SPlayer* player, const char* idText) {
    if (player == nullptr || idText == nullptr) return nullptr;
    SLeagueObj* mirror = FindLeague(idText);
    if (mirror != nullptr) mirror->RegMemb(player->GetIndex());
    return mirror;
}

void SLeagueMgr::NotifyPlyLeave(SPlayer* player, SLeagueObj* mirror) {
    if (player != nullptr && mirror != nullptr) mirror->UnregMemb(player->GetIndex());
}

void SLeagueMgr::DettachWorld(SPlayer* player, SLeagueObj* mirror) {
    if (player != nullptr && mirror != nullptr) mirror->OnUnregMemb(player->GetIndex());
}

void SLeagueMgr::AddTaskToPly(uint32_t playerId, uint32_t task) {
    if (SPlayer* player = Here(playerId)) player->GetTask().AcptRcvTask(task);
}

void SLeagueMgr::DelTaskToPly(uint32_t playerId, uint32_t task) {
    if (SPlayer* player = Here(playerId)) player->GetTask().AbandonTask(task);
}

// The walk's state lives in the mirror, so it must be restarted before the first IterPlayer, and
// one mirror cannot serve two walks at once.
void SLeagueMgr::AddTaskToAll(const char* idText, uint32_t task) {
    SLeagueObj* mirror = FindLeague(idText);
    if (mirror == nullptr) return;
    mirror->RestartIterPlayer();
    while (SPlayer* player = mirror->IterPlayer()) player->GetTask().AcptRcvTask(task);
}

void SLeagueMgr::DelTaskToAll(const char* idText, uint32_t task) {
    SLeagueObj* mirror = FindLeague(idText);
    if (mirror == nullptr) return;
    mirror->RestartIterPlayer();
    while (SPlayer* player = mirror->IterPlayer()) player->GetTask().AbandonTask(task);
}

void SLeagueMgr::GivePlySilver(uint32_t playerId, int32_t amount) {
    if (SPlayer* player = Here(playerId))
        player->BindEarn(player->GetAntienthral().FilterMoneyGain(amount), kMoneyReasonSilver, 0, 1);
}

// Types 0, 1 and 2 give the reasons 145, 146 and 147; another type gives -1 and still pays. For a
// player not in this world the loss is just logged. If Earn refuses, the unfiltered sum is mailed.
// Type 2 also takes back contribution, by whole units of kStoreGoldUnit with the remainder
// ignored.
void SLeagueMgr::RevertPlyGold(uint32_t playerId, int32_t money, int32_t type) {
    const int32_t reason = type >= 0 && type < 3 ? kRevertReasons[type] : -1;
    char text[256];
    SPlayer* player = Here(playerId);
    if (player == nullptr) {
        std::snprintf(text, sizeof text,
                      "Player gold lost by league, failed type is [%d]Player is offline, Money lost:[%d]",
                      int(reason), int(money));
        Log(text);
        return;
    }
    if (!player->Earn(player->GetAntienthral().FilterMoneyGain(money), reason, 0, 1)) {
        std::snprintf(text, sizeof text, "Player gold lost by league, failed type is [%d]Money lost:%s[%d]",
                      int(reason), player->GetName(), int(money));
        Log(text);
        // The refund is not lost: it goes to the player by system mail.
        if (SWorldMailAgentMgr* mail = SGetWorldMailAgentMgr())
            mail->SysSendMail(player->GetName(), kRefundTitle, kRefundText, 0, money, 0, 0, nullptr, nullptr,
                              0, "", -1);
    }
    // The contribution the store gave before the center refused it goes with the money.
    if (type == kRevertStoreGold)
        player->GetLeague().GainedContribute(-(money / SPlayerLeague::kStoreGoldUnit));
}

// The amount sizes the contribution taken back, at the configured rate: a rate of 3 and an amount
// of 20 take 60. Without a configuration UpdIB is still called.
void SLeagueMgr::RevertPlyIB(uint32_t playerId, int32_t amount) {
    SPlayer* player = Here(playerId);
    const SLeagueCfg* cfg = SGetLeagueCfg();
    if (player == nullptr || amount <= 0) return;
    player->UpdIB();
    if (cfg != nullptr) player->GetLeague().GainedContribute(-(cfg->Get(kLgIbConvertConbNum) * amount));
}

void SLeagueMgr::RevertPlyContrib(uint32_t playerId, int32_t amount, int32_t kind) {
    SPlayer* player = Here(playerId);
    if (player == nullptr || kind != 0) return;
    player->GetLeague().SetContribute(player->GetLeague().GetCurContribute() + amount);
}

void SLeagueMgr::NtyBaseEvent(uint32_t playerId, int32_t event, int32_t value) {
    if (SPlayer* player = Here(playerId)) player->GetLeague().NtyBaseEvent(event, value);
}

void SLeagueMgr::SyncAttr(uint32_t playerId, int32_t index, int32_t value) {
    if (SPlayer* player = Here(playerId)) player->GetLeague().SyncAttr(index, value);
}

void SLeagueMgr::RecvInvite(uint32_t playerId, const char* inviter, const char* league) {
    if (SPlayer* player = Here(playerId)) player->GetLeague().RecvInvite(inviter, league);
}

void SLeagueMgr::RecvInviteRsp(uint32_t playerId, const char* inviter, const char* league) {
    if (SPlayer* player = Here(playerId)) player->GetLeague().RecvInviteRsp(inviter, league);
}

void SLeagueMgr::RecvToLgHouse(uint32_t playerId, uint32_t mapTemplate, uint32_t point, uint32_t instance) {
    if (SPlayer* player = Here(playerId)) player->ChangeMapToPos(mapTemplate, int32_t(point), instance, 0);
}

// The instance and the point come in the opposite order from RecvToLgHouse; both methods hand
// ChangeMapToPos the point first.
void SLeagueMgr::RecvToLgMap(uint32_t playerId, uint32_t mapTemplate, uint32_t instance, uint32_t point) {
    if (SPlayer* player = Here(playerId)) player->ChangeMapToPos(mapTemplate, int32_t(point), instance, 0);
}

// The values pair up with kWarMapSlots by position: level goes to slot 14, series to 15 and match
// to 12. The map must be found and have a director, or nothing is set.
void SLeagueMgr::RecvOpenWarMap(uint32_t instance, int32_t level, int32_t series, int32_t match) {
    SMapSet* maps = SGetMapSet();
    SMap* map = maps != nullptr ? maps->FindMap(kWarMapTemplate, instance) : nullptr;
    SNpc* director = map != nullptr ? map->GetDirector() : nullptr;
    if (director == nullptr) return;
    const int32_t values[3] = {level, series, match};
    for (int i = 0; i < 3; ++i) director->GetAICtrl().SetAIIntData(kWarMapSlots[i], values[i]);
}

void SLeagueMgr::RecvLgAct(uint32_t playerId, uint32_t /*ignored*/) {
    SPlayer* player = Here(playerId);
    SMap* map = player != nullptr ? player->GetMap() : nullptr;
    SNpc* director = map != nullptr ? map->GetDirector() : nullptr;
    if (director != nullptr)
        director->GetAICtrl().RecvInterActEvent(director, 0, 0, 0, kDirectorLeagueEvent, 0);
}

SLeagueObj* SLeagueMgr::MapLeague(SMap* map) const {
    return map != nullptr ? map->GetOwnLeague() : nullptr;
}

// Raises the run flag, then takes one off the remaining count: 3 becomes 2. The change bit is set
// after the count is updated, so that it does not announce the old value.
void SLeagueMgr::NotifyStartActive(SMap* map) {
    SLeagueObj* league = MapLeague(map);
    SCWLeagueShrData* block = league != nullptr ? league->GetShrData() : nullptr;
    if (block == nullptr) return;
    block->ChgWorldShrIData(league_shrw_activity_run, 1);
    block->UpdateCWShrIData(league_shrcw_active_lmt, [](int32_t left) { return left - 1; });
    block->SetCWChgBits(SLeagueShrChgBit(league_shrcw_active_lmt));
}

void SLeagueMgr::NotifyEndActive(SMap* map) {
    SLeagueObj* league = MapLeague(map);
    if (league != nullptr && league->GetShrData() != nullptr)
        league->GetShrData()->ChgWorldShrIData(league_shrw_activity_run, 0);
}

// Sends the center a share of the mirrored funds, not a new total: 2000 at -10 percent gives -200.
// The division truncates toward zero, so 150 at 1 percent gives 1. The mirror is not changed here.
void SLeagueMgr::ModLeagueMoney(SMap* map, int32_t percent) {
    if (const SLeagueObj* league = MapLeague(map))
        SCallCenterRpc("CLeagueMgr:ModLgUnaryAttr", league->GetUUIDString(), int32_t(league_unary_gold),
                       int32_t(league->GetUnaryAttr(league_unary_gold) * percent / 100));
}

void SLeagueMgr::ModLeagueProsperity(SMap* map, int32_t percent) {
    if (const SLeagueObj* league = MapLeague(map))
        SCallCenterRpc("CLeagueMgr:ModLgUnaryAttr", league->GetUUIDString(), int32_t(league_unary_prosperity),
                       int32_t(league->GetUnaryAttr(league_unary_prosperity) * percent / 100));
}

void SLeagueMgr::SendSysMsgToLeagueMem(const char* name, uint32_t stringId, uint32_t showTime,
                                       int32_t display, const char* a, const char* b, const char* c,
                                       const char* d) {
    if (!HasText(name)) return;
    SCallCenterRpc("CChatMgr:LeagueMsgByName", name, stringId, showTime, display, a, b, c, d);
}

void SLeagueMgr::SendSysMsgToLeagueMem(SMap* map, uint32_t stringId, uint32_t showTime, int32_t display,
                                       const char* a, const char* b, const char* c, const char* d) {
    if (const SLeagueObj* league = MapLeague(map))
        SCallCenterRpc("CChatMgr:LeagueMsg", league->GetUUIDString(), stringId, showTime, display, a, b, c,
                       d);
}

void SLeagueMgr::SetLgWarWinGroup(const char* idText, int32_t winnerValue, int32_t loserValue) {
    if (HasText(idText)) SCallCenterRpc("CLeagueMgr:SetLgWarWinGroup", idText, winnerValue, loserValue);
}

int32_t SLeagueMgr::IsSignupWarTime() const {
    const SLeagueCfg* cfg = SGetLeagueCfg();
    return cfg != nullptr && cfg->IsSignupWarTime() ? 1 : 0;
}

// One slot inside its time is enough. The null test sits in the loop condition, so a missing
// configuration answers 0.
int32_t SLeagueMgr::IsEnterWarMapTime() const {
    const SLeagueCfg* cfg = SGetLeagueCfg();
    for (int32_t slot = 0; cfg != nullptr && slot < kLgWarSlotNum; ++slot) {
        if (cfg->IsEnterWarMapTime(slot)) return 1;
    }
    return 0;
}

// The level is added to kLgWarAwardItemCfg0, so the keys of levels 0 to 7 must stay consecutive:
// level 3 reads the key 3 places on. A level outside that range gives 1, and a missing
// configuration gives -1.
int32_t SLeagueMgr::GetWarLevelCfg(int32_t level) const {
    const SLeagueCfg* cfg = SGetLeagueCfg();
    if (level < 0 || level >= kWarLevels) return 1;
    return cfg != nullptr ? cfg->GetInt(kLgSecWarLevelCfg, kLgWarAwardItemCfg0 + level) : -1;
}

int32_t SLeagueMgr::GetWarMaxMember() const {
    const SLeagueCfg* cfg = SGetLeagueCfg();
    return cfg != nullptr ? cfg->Get(kLgWarMaxMember) : -1;
}

const char* SLeagueMgr::GetDefPositionName(int32_t pos) const {
    const SLeagueCfg* cfg = SGetLeagueCfg();
    if (cfg == nullptr || pos < 0 || pos >= kLeaguePositionNum) return "";
    return cfg->GetStr(kLgSecPosition, kLgPosName0 + pos);
}

// Answers 0 when the five names are present and differ, 33 at the first empty one and 34 at the
// first equal pair: A, B, A, C, D gives 34 at i = 0, j = 2. Names are written to m_PosNames as
// they are checked, so an early 33 leaves the later entries as they were.
int32_t SLeagueMgr::ChkLgPosName(const char* first, const char* second, const char* third, const char* fourth,
                                 const char* fifth) {
    const char* names[kLeaguePositionNum] = {first, second, third, fourth, fifth};
    for (int32_t i = 0; i < kLeaguePositionNum; ++i) {
        if (!HasText(names[i])) return kPosNameEmpty;
        m_PosNames[i] = names[i];
    }
    for (int32_t i = 0; i < kLeaguePositionNum; ++i) {
        for (int32_t j = i + 1; j < kLeaguePositionNum; ++j) {
            if (m_PosNames[i] == m_PosNames[j]) return kPosNameSame;
        }
    }
    return 0;
}
