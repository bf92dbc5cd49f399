/*
 * Hosts the maps of one world server and keeps a register of the instances the center has
 * announced. Center messages are dispatched by their second byte: a create order sets up a map,
 * files it under a slot and under its template, opens it and registers it. The one-second pass
 * ticks the hosted maps, removes those that are ready to close and starts heap trims in the wake
 * of that. Creation requests from scripts go through a queue and end in a script callback. The
 * template queries at the end answer entry checks, costs and id translations from the map tables.
 */
#include "map/zor_mapset.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "actor/zor_npc.h"
#include "actor/zor_npcstatuslist.h"
#include "league/zor_leaguemgr.h"
#include "map/zor_centerinstshrdata.h"
#include "map/zor_instancechoice.h"
#include "map/zor_instanceproto.h"
#include "map/zor_mapblocks.h"
#include "map/zor_maprevivecfg.h"
#include "map/zor_maptemplate.h"
#include "map/zor_maptplcols.h"
#include "map/zor_worldpos.h"
#include "map/zor_wplayerinstance.h"
#include "player/zor_player.h"
#include "player/zor_playerfatigue.h"
#include "player/zor_playerset.h"
#include "script/zor_scriptbind.h"
#include "script/zor_scriptcallhelper.h"
#include "script/zor_scriptvalpacker.h"
#include "server/zor_runnerloger.h"
#include "server/zor_scriptrpc.h"
#include "server/zor_servercore.h"
#include "server/zor_timetask.h"
#include "server/zor_worldcomm.h"
#include "server/zor_worldcore.h"
#include "social/zor_wteamregistry.h"

namespace {

constexpr uint32_t kTimeLevel10ms = 0;
constexpr uint32_t kTimeLevel1FPS = 8;
constexpr int32_t kChnlSyncBuffer = 4096;
// A template flag: the creation values go into the map's data slots 0..3.
constexpr uint32_t kMapFlagCreateValues = 8;
// Marks an order that carries no map block. It is -1 when held as an int32_t, which is why the
// index is cast before each comparison.
constexpr uint32_t kNoPoolIndex = 0xFFFFFFFFu;
constexpr size_t kReuseVecRoom = 256;
constexpr size_t kEchoOwnerMax = 49;
constexpr size_t kEchoCallbackMax = 63;
constexpr int32_t kInstanceLvNum = 3;
// The checks of BasicChkCanEnter, in the order they run.
constexpr uint32_t kEnterChkLevel = 2;
constexpr uint32_t kEnterChkSex = 4;
constexpr uint32_t kEnterChkTeam = 8;
constexpr uint32_t kEnterChkSeries = 16;
constexpr uint32_t kEnterChkStatus = 32;
constexpr uint32_t kEnterChkFatigue = 64;

// The column of a per-level family ("map_instance_lv_min_%d") for level 0..2.
int32_t LvCol(const char* family, int32_t level) {
    return SMapTplLvCol(family, level);
}

bool IsInstanceLv(int32_t level) {
    return level >= 0 && level < kInstanceLvNum;
}

void MapLog(uint32_t templateId, const char* suffix) {
    const std::string text = "Map:" + std::to_string(templateId) + suffix;
    SSysDbgLog(text.c_str(), kSysLogServer, kSysLevelInfo, kSysLogNoDb);
}

// An invalid template is neither channel nor instance here, so registering one of its copies sends
// no channel list.
bool IsChannelTemplate(const SMapTemplateQueryer& row) {
    return row.IsValid() && row.GetInt(kMapTplIsInstance) == 0;
}

// The "SChnlSync" call: the player's channel first, then every registered channel.
int32_t PackChnlSync(uint8_t* buf, uint32_t current, const SMapSet::SInstRegList& regs) {
    const int32_t header = SS2CRPCPackHeader("SChnlSync", buf, kChnlSyncBuffer);
    if (header < 0) return -1;
    SScriptValPacker packer(buf + header, kChnlSyncBuffer - header);
    // A push that does not fit gives up the whole message with -1. The callers send only positive
    // lengths, so clients do not receive a shortened channel list.
    if (!packer.PushVal(current)) return -1;
    for (const auto& [id, reg] : regs) {
        if (!packer.PushVal(id)) return -1;
    }
    return header + packer.GetPackedSize();
}

}  // namespace

// Tells whether a copy should take no more players. A copy without shared data or a valid template
// counts as busy, so missing information keeps players out.
bool SGloablInstanceReg::IsBusy(int32_t extraPlayers) const {
    static const int32_t kCapacityCol = SMapTplCol("map_ef_playercount");
    const SMapTemplateQueryer row(templateId);
    if (shrData == nullptr || !row.IsValid()) return true;
    // Reaching the capacity already counts as full: with room for 50 and 48 inside, 2 more make it
    // busy while 1 more does not.
    if (shrData->GetComData(kInstShrPlayerCnt) + extraPlayers >= row.GetInt(kCapacityCol)) return true;
    return shrData->GetComData(kInstShrRecycleReq) != 0;
}

// The position in this table is the message number, so a create order is number 0 and an echo
// answer number 5. Entries must not be reordered or removed without changing the center's side as
// well.
const SMapSet::Handler SMapSet::m_CenterProtocolProcess[] = {
    &SMapSet::ProcessCenterCreateInstance,
    &SMapSet::ProcessCenterDestroyInstance,
    &SMapSet::ProcessCenterRegInstance,
    &SMapSet::ProcessCenterUnregInstance,
    &SMapSet::ProcessCenterPlayerInstanceIDResponse,
    &SMapSet::ProcessCenterEchoCreateInstance,
};

SMapSet::~SMapSet() = default;

bool SMapSet::Init() {
    IScriptEnv* env = SGetScriptEnv();
    if (env == nullptr) return false;
    // The global "MapSet" is set before the scripts are loaded, so they can refer to it while
    // loading.
    SScriptSetGlobalObj(env->GetState(), "MapSet", this, "SMapSet");
    if (!ReloadScripts() || !SRegTimeTask(kTimeLevel1FPS, TimeTrigger1FPSInvoker, this)) return false;
    m_ReuseVec.reserve(kReuseVecRoom);
    return true;
}

// The preload script must run, otherwise the reload fails. The scripts of single maps may be
// absent or broken, since their results are ignored.
bool SMapSet::ReloadScripts() {
    IScriptEnv* env = SGetScriptEnv();
    if (env == nullptr || !env->DoFile("./scripts/map/preload.lua")) return false;
    const SMapTemplateSet* templates = SGetMapTemplateSet();
    const int rows = templates != nullptr ? templates->GetRowNum() : 0;
    // Files are numbered by the count of template rows, not by template id: three rows load map1
    // to map3.
    for (int n = 1; n <= rows; ++n) {
        char path[128];
        std::snprintf(path, sizeof path, "./scripts/map/mapenvs/map%d.lua", n);
        env->DoFile(path);
    }
    return true;
}

// Takes the first entry anew each time and erases it before destroying the map, because closing a
// map runs scripts and no iterator should be held across that.
void SMapSet::Unit() {
    for (uint32_t tmpl = 0; tmpl <= kMapSetTemplateMax; ++tmpl) {
        while (!m_MapIdx[tmpl].empty()) {
            const int32_t index = m_MapIdx[tmpl].begin()->second;
            m_MapIdx[tmpl].erase(m_MapIdx[tmpl].begin());
            DestroyMapIdx(index);
        }
    }
}

// The length test guards the read of the second byte, and the table size guards the index taken
// from it; anything else is dropped without an answer.
void SMapSet::ProcessCenterMsg(const uint8_t* data, int32_t length) {
    if (data == nullptr || length < 2) return;
    if (data[1] >= std::size(m_CenterProtocolProcess)) return;
    (this->*m_CenterProtocolProcess[data[1]])(data, length);
}

// A map that cannot be created is reported as destroyed, so the center does not go on counting on
// a copy that does not exist here.
void SMapSet::ProcessCenterCreateInstance(const uint8_t* msg, int32_t len) {
    SInstCreateMsg order;
    if (!SInstCreateMsg::Read(msg, len, order)) return;
    if (!ApplyCreate(order)) SendKey(kInstW2CDestroyed, order.templateId, order.instanceId);
}

// Sets a map up in the block the center reserved for it. The failures on the template and on Init
// give that block back, and the caller then reports to the center. A map is filed only once it is
// fully set up.
bool SMapSet::ApplyCreate(const SInstCreateMsg& order) {
    const uint32_t tmpl = order.templateId;
    const int32_t index = order.poolIndex;
    // Checked first because the id later indexes m_MapIdx and m_Regs, whose last valid index is
    // kMapSetTemplateMax.
    if (tmpl > kMapSetTemplateMax) {
        ReleaseIndex(index);
        return false;
    }
    if (!SMapTemplateQueryer(tmpl).IsValid()) {
        MapLog(tmpl, " Template init failed");
        ReleaseIndex(index);
        return false;
    }
    SMap* map = uint32_t(index) == kNoPoolIndex ? nullptr : SGetMapBlock(index);
    if (map == nullptr || size_t(index) >= g_Maps.slots.size()) {
        MapLog(tmpl, " nMapIndex init failed");
        return false;
    }
    if (map->Init(index, tmpl, order.level, order.mode) == 0) {
        MapLog(tmpl, " Map Init failed");
        ReleaseIndex(index);
        return false;
    }
    if ((map->GetSpecialFlags() & kMapFlagCreateValues) != 0) {
        for (int32_t i = 0; i < kInstValueNum; ++i) map->SetData(i, order.values[i]);
    }
    // The id and the shared block must be in place before OnMapOpen: arranging the saved actors
    // reads the block to find out whether this is the first channel, and passes the instance id
    // on.
    SCenterInstanceShrData* block = SInstShrDataFromAddr(order.shrData);
    map->SetInstanceId(order.instanceId);
    map->SetShrData(block);
    map->SetOwnerType(order.ownerType);
    // The owner type decides which field of the order counts: type 2 uses the team id, types 1 and
    // 3 use the owner text.
    if (order.ownerType == 2) map->SetOwnTeam(order.teamId);
    if (order.ownerType == 1 || order.ownerType == 3) map->SetOwner(order.owner);
    // A league-owned instance reaches the league through this world's mirror of it.
    SLeagueMgr* leagues = SGetLeagueMgr();
    if (order.ownerType == 3 && leagues != nullptr) map->SetOwnLeague(leagues->FindLeague(order.owner));
    // Filed before the opening, so that scripts run by OnMapOpen can already find the map by
    // template and instance id.
    g_Maps.slots[size_t(index)] = map;
    m_MapIdx[tmpl][order.instanceId] = index;
    map->OnMapOpen();
    // The copy registers itself here without waiting for the center's notice. If that notice
    // arrives later for the same copy, RegInstance finds the entry and does nothing.
    RegInstance(tmpl, order.instanceId, block);
    return true;
}

void SMapSet::ProcessCenterDestroyInstance(const uint8_t* msg, int32_t len) {
    SInstKeyMsg key;
    if (!SInstKeyMsg::Read(msg, len, key)) return;
    // The map is only asked to close. It is removed by a TimeTrigger1FPS pass in which its
    // ChkClose returns 1.
    if (SMap* map = FindMap(key.templateId, key.instanceId)) map->ToClose();
}

void SMapSet::ProcessCenterRegInstance(const uint8_t* msg, int32_t len) {
    SInstRegMsg notice;
    if (!SInstRegMsg::Read(msg, len, notice)) return;
    RegInstance(notice.templateId, notice.instanceId, SInstShrDataFromAddr(notice.shrData));
}

void SMapSet::RegInstance(uint32_t templateId, uint32_t instanceId, SCenterInstanceShrData* block) {
    if (templateId > kMapSetTemplateMax) return;
    // A copy registered already keeps its first block and sends no list.
    if (!m_Regs[templateId].try_emplace(instanceId, SGloablInstanceReg{templateId, block}).second) return;
    if (IsChannelTemplate(SMapTemplateQueryer(templateId))) SyncChnl(templateId, -1);
}

void SMapSet::ProcessCenterUnregInstance(const uint8_t* msg, int32_t len) {
    SInstKeyMsg key;
    if (!SInstKeyMsg::Read(msg, len, key)) return;
    UnregInstance(key.templateId, key.instanceId);
}

void SMapSet::UnregInstance(uint32_t templateId, uint32_t instanceId) {
    if (templateId > kMapSetTemplateMax) return;
    // Erased before the channel list is sent below, so that players no longer see the closed
    // channel in it.
    m_Regs[templateId].erase(instanceId);
    // Answered always: the center frees the copy's block once every world has answered.
    SendKey(kInstW2CUnreged, templateId, instanceId);
    if (IsChannelTemplate(SMapTemplateQueryer(templateId))) SyncChnl(templateId, -1);
}

void SMapSet::ProcessCenterPlayerInstanceIDResponse(const uint8_t* msg, int32_t len) {
    SInstIDResponseMsg answer;
    if (!SInstIDResponseMsg::Read(msg, len, answer)) return;
    SPlayerSet* players = SGetPlayerSet();
    // The player may have left this world before the answer came; it is then dropped.
    SPlayer* player = players != nullptr ? players->FindPlayer(answer.playerId) : nullptr;
    if (player != nullptr)
        player->GetInstanceAgent().ProcessCenterInstanceID(answer.templateId, answer.instanceId);
}

// The answer is taken to belong to the request at the front of the queue, so requests must stay in
// the order in which they were sent.
void SMapSet::ProcessCenterEchoCreateInstance(const uint8_t* msg, int32_t len) {
    SInstEchoAnswerMsg answer;
    if (!SInstEchoAnswerMsg::Read(msg, len, answer) || m_EchoQueue.empty()) return;
    FinishEchoOp(answer.instanceId);
}

void SMapSet::QueueCreateInstanceOp(uint32_t templateId, int32_t level, int32_t mode, uint32_t teamId,
                                    const char* owner, uint32_t cbParam, const char* cbName) {
    SGlobalInstanceOpDesc desc;
    SGlobalInstanceCreateParam& op = desc.create;
    op.templateId = templateId;
    op.level = level;
    op.mode = mode;
    // Null becomes an empty owner and longer text is cut to 49 characters, the same limit
    // StartEchoOp uses when it copies the owner into the message.
    op.owner = std::string(owner != nullptr ? owner : "").substr(0, kEchoOwnerMax);
    op.teamId = teamId;
    op.cbParam = cbParam;
    op.cbName = std::string(cbName != nullptr ? cbName : "").substr(0, kEchoCallbackMax);
    m_EchoQueue.push_back(std::move(desc));
    if (m_EchoQueue.size() == 1) StartEchoOp();
}

void SMapSet::StartEchoOp() {
    if (m_EchoQueue.front().kind != 0) return;
    const SGlobalInstanceCreateParam& op = m_EchoQueue.front().create;
    SInstEchoReqMsg req;
    req.templateId = op.templateId;
    req.level = op.level;
    req.mode = uint8_t(op.mode);
    op.owner.copy(req.owner, kEchoOwnerMax);
    req.teamId = op.teamId;
    uint8_t msg[kInstEchoReqMsgLen];
    // A request that cannot be sent is finished at once with instance id 0, so its callback still
    // runs and the queue does not stall.
    if (!SSendMsgToCenter(msg, uint32_t(req.Write(msg)))) FinishEchoOp(0);
}

void SMapSet::FinishEchoOp(uint32_t instanceId) {
    // The request leaves the queue before its callback runs: the callback may queue another.
    const SGlobalInstanceCreateParam op = m_EchoQueue.front().create;
    m_EchoQueue.pop_front();
    IScriptEnv* env = SGetScriptEnv();
    if (!op.cbName.empty() && env != nullptr) {
        SScriptCallHelper call(env, op.cbName.c_str(), 0);
        // The callback receives the instance id first and the caller's own parameter second.
        if (call.IsValid() && env->PushVal(instanceId)) {
            env->PushVal(op.cbParam);
            call.DoCall();
        }
    }
    if (!m_EchoQueue.empty()) StartEchoOp();
}

void SMapSet::OnLeagueRmv(const SLUUID& league) {
    for (const std::map<uint32_t, int32_t>& hosted : m_MapIdx) {
        for (const auto& [id, index] : hosted) {
            if (SMap* map = g_Maps.Get(index)) map->OnLeagueRmv(league);
        }
    }
}

void SMapSet::InstanceExc(uint32_t templateId, uint32_t instanceId, const char* text) {
    if (SMap* map = FindMap(templateId, instanceId)) map->ExcScript(text);
}

// Callers take the map out of m_MapIdx before calling this. The map's closing events run while it
// is still in its slot, then the center and the register are told, and only then is it cleared and
// its slot freed.
void SMapSet::DestroyMapIdx(int32_t index) {
    SMap* map = g_Maps.Get(index);
    if (map == nullptr) return;
    // Both ids are read up front because the scripts and Unit run before the last use of the map.
    const uint32_t tmpl = map->GetTemplateId();
    const uint32_t id = map->GetInstanceId();
    map->OnMapClose();
    SendKey(kInstW2CDestroyed, tmpl, id);
    UnregInstance(tmpl, id);
    map->Unit();
    g_Maps.slots[size_t(index)] = nullptr;
    // Maps made by OpenMap belong to m_OwnMaps, and erasing the entry deletes them. Their index is
    // merely a slot, so the early return keeps it from being released as a pool block; maps
    // created by the center's order take the release below.
    auto own = std::find_if(m_OwnMaps.begin(), m_OwnMaps.end(),
                            [map](const std::unique_ptr<SMap>& held) { return held.get() == map; });
    if (own != m_OwnMaps.end()) {
        m_OwnMaps.erase(own);
        return;
    }
    ReleaseIndex(index);
}

void SMapSet::ReleaseIndex(int32_t index) {
    if (uint32_t(index) != kNoPoolIndex) SReleaseMapBlock(index);
}

void SMapSet::SendKey(uint8_t sub, uint32_t templateId, uint32_t instanceId) const {
    uint8_t msg[kInstKeyMsgLen];
    SSendMsgToCenter(msg, uint32_t(SInstKeyMsg{sub, templateId, instanceId}.Write(msg)));
}

void SMapSet::ReqDestroyInstance(uint32_t templateId, uint32_t instanceId) const {
    SendKey(kInstW2CReqDestroy, templateId, instanceId);
}

void SMapSet::TimeTrigger1FPSInvoker(void* self) {
    static_cast<SMapSet*>(self)->TimeTrigger1FPS();
}

void SMapSet::TimeTrigger1FPS() {
    bool destroyed = false;
    for (std::map<uint32_t, int32_t>& hosted : m_MapIdx) {
        for (auto it = hosted.begin(); it != hosted.end();) {
            SMap* map = g_Maps.Get(it->second);
            if (map != nullptr) map->TimeTrigger1FPS();
            // The map is ticked before this question, so one that becomes ready to close during
            // its tick goes in the same pass.
            if (map == nullptr || map->ChkClose() != 1) {
                ++it;
                continue;
            }
            const int32_t index = it->second;
            // Erasing first yields the next position and removes the entry before DestroyMapIdx
            // runs the closing scripts, which then cannot find the map by its ids.
            it = hosted.erase(it);
            DestroyMapIdx(index);
            destroyed = true;
        }
    }
    // A destroyed map frees its records to the pools and this core's heap arena, after the
    // center's last trim of a logout, and leaves script garbage: collect it and give the pages
    // back, starting at most once in kMapTrimGapPasses passes (the later maps' wait for the
    // next, as does a trim due while one still runs).
    m_TrimDue = m_TrimDue || destroyed;
    // The wait counts down in each pass, whether or not a trim is due. A map destroyed one pass
    // after a trim began leaves m_TrimDue set until the wait is 0 and the running trim has ended.
    if (m_TrimWait > 0) --m_TrimWait;
    if (m_TrimDue && m_TrimWait == 0 && !m_HeapTrim.Trimming()) StartHeapTrim();
}

void SMapSet::StartHeapTrim() {
    // Registered at the first trim and kept for later ones. If registration fails, m_TrimDue stays
    // set and the next pass tries again.
    if (!m_TrimTask) m_TrimTask = SRegTimeTask(kTimeLevel10ms, HeapTrimStepInvoker, this);
    if (!m_TrimTask) return;
    m_HeapTrim.Start();
    m_TrimDue = false;
    m_TrimWait = kMapTrimGapPasses;
    m_TrimSteps = m_TrimPages = 0;
    char text[64];
    std::snprintf(text, sizeof text, "World%u heap trim started", SGetCurWorldId());
    SSysDbgLog(text, kSysLogServer, kSysLevelInfo, kSysLogNoDb);
}

void SMapSet::HeapTrimStepInvoker(void* self) {
    static_cast<SMapSet*>(self)->HeapTrimStep();
}

// One bounded slice a run of the fastest level, so that a pass of the world waits for one
// slice at most; the pools' part walks every pool of the process, where this world's maps
// and actors left their elements.
void SMapSet::HeapTrimStep() {
    // The task stays registered between trims, so a run in which Step does nothing ends here
    // without being counted.
    if (!m_HeapTrim.Step()) return;
    ++m_TrimSteps;
    m_TrimPages += m_HeapTrim.LastReleased();
    // The summary is logged by the step that finishes the trim, with the pages and steps added up
    // since StartHeapTrim.
    if (m_HeapTrim.Trimming()) return;
    char text[128];
    std::snprintf(text, sizeof text, "World%u heap trim done: %u pool pages back in %u steps",
                  SGetCurWorldId(), m_TrimPages, m_TrimSteps);
    SSysDbgLog(text, kSysLogServer, kSysLevelInfo, kSysLogNoDb);
}

// Finds the first free slot and puts a new, still empty map at the end of m_OwnMaps. It refuses
// template 0, an id out of range, a copy that is already hosted and a full table. A successful
// call must be followed by Opened, which either files that map or removes it again.
int32_t SMapSet::TakeSlot(uint32_t templateId, uint32_t instanceId) {
    if (templateId == 0 || templateId > kMapSetTemplateMax || FindMapIdx(templateId, instanceId) >= 0)
        return -1;
    size_t slot = 0;
    while (slot < g_Maps.slots.size() && g_Maps.slots[slot] != nullptr) ++slot;
    if (slot == g_Maps.slots.size()) return -1;
    m_OwnMaps.push_back(std::make_unique<SMap>());
    return int32_t(slot);
}

// Relies on the map from TakeSlot still being the last of m_OwnMaps. With ok 0 it is deleted and
// the slot stays free. Unlike ApplyCreate, this path neither runs OnMapOpen nor registers the
// copy.
int32_t SMapSet::Opened(int32_t slot, int ok, uint32_t instanceId) {
    if (ok == 0) {
        m_OwnMaps.pop_back();
        return -1;
    }
    SMap* map = m_OwnMaps.back().get();
    map->SetInstanceId(instanceId);
    g_Maps.slots[size_t(slot)] = map;
    m_MapIdx[map->GetTemplateId()][instanceId] = slot;
    return slot;
}

int32_t SMapSet::OpenMap(uint32_t templateId, uint32_t instanceId) {
    const int32_t slot = TakeSlot(templateId, instanceId);
    if (slot < 0) return -1;
    return Opened(slot, m_OwnMaps.back()->Init(slot, templateId, -1, 0), instanceId);
}

// Width and height are given in zones and multiplied by the zone edge for InitArea.
int32_t SMapSet::OpenMap(uint32_t templateId, uint32_t instanceId, int32_t width, int32_t height,
                         int32_t instanceLv) {
    const int32_t slot = TakeSlot(templateId, instanceId);
    if (slot < 0) return -1;
    return Opened(
        slot,
        m_OwnMaps.back()->InitArea(slot, templateId, width * kZoneEdge, height * kZoneEdge, instanceLv, 0),
        instanceId);
}

int32_t SMapSet::FindMapIdx(uint32_t templateId, uint32_t instanceId) const {
    if (templateId > kMapSetTemplateMax) return -1;
    auto it = m_MapIdx[templateId].find(instanceId);
    return it != m_MapIdx[templateId].end() ? it->second : -1;
}

SMap* SMapSet::FindMap(uint32_t templateId, uint32_t instanceId) const {
    return g_Maps.Get(FindMapIdx(templateId, instanceId));
}

const SMapSet::SInstRegList* SMapSet::FindInstReg(uint32_t templateId) const {
    return templateId >= 1 && templateId <= kMapSetTemplateMax ? &m_Regs[templateId] : nullptr;
}

// The pointer leads into a std::map, so it survives the registration of other copies but not the
// removal of this one.
SGloablInstanceReg* SMapSet::FindGlobalInstanceReg(uint32_t templateId, uint32_t instanceId) {
    if (templateId < 1 || templateId > kMapSetTemplateMax) return nullptr;
    auto it = m_Regs[templateId].find(instanceId);
    return it != m_Regs[templateId].end() ? &it->second : nullptr;
}

// With the index of a valid player, the list goes to him alone, with 0 as the current channel if
// he is on no map. With any other index, such as the -1 passed on registration changes, it goes to
// the maps of the template.
void SMapSet::SyncChnl(uint32_t templateId, int32_t playerIndex) const {
    const SInstRegList* regs = FindInstReg(templateId);
    if (regs == nullptr) return;
    uint8_t buf[kChnlSyncBuffer];
    const SPlayer* player = g_Players.Get(playerIndex);
    if (player != nullptr && player->IsValid()) {
        const SMap* on = player->GetMap();
        const int32_t len = PackChnlSync(buf, on != nullptr ? on->GetInstanceId() : 0, *regs);
        if (len > 0) SSendMsgToPlayer(playerIndex, buf, uint32_t(len), 0);
        return;
    }
    for (const auto& [id, reg] : *regs) {
        // The register may also name copies hosted by other worlds. FindMap gives null for those
        // and they are skipped, so the broadcast reaches this world's maps only.
        SMap* map = FindMap(templateId, id);
        if (map == nullptr || !map->IsValid()) continue;
        const int32_t len = PackChnlSync(buf, map->GetInstanceId(), *regs);
        if (len > 0) map->MsgBroadCastMap(buf, unsigned(len));
    }
}

// The mask selects the checks, and the result is 0 for admission, 1 for unusable input, or the bit
// of the first check that failed. With mask 6 and a level 20 player facing a minimum of 30, the
// answer is 2 and the sex is not looked at.
int32_t SMapSet::BasicChkCanEnter(uint32_t templateId, int32_t playerIndex, int32_t level,
                                  uint32_t mask) const {
    static const int32_t kSexCol = SMapTplCol("map_instance_sex");
    static const int32_t kTeamNeedCol = SMapTplCol("map_instance_team_need");
    static const int32_t kBigTeamCol = SMapTplCol("map_instance_team_bigteam");
    static const int32_t kSeriesCol = SMapTplCol("map_instance_series_mask");
    static const int32_t kStatusCol = SMapTplCol("map_instance_status_need");
    SPlayer* player = g_Players.Get(playerIndex);
    const SMapTemplateQueryer row(templateId);
    if (player == nullptr || !player->IsValid() || !row.IsValid()) return 1;
    // Maps that are no instance admit any valid player, whatever the mask and level say.
    if (row.GetInt(kMapTplIsInstance) == 0) return 0;
    // An instance has levels 0..2 only: any other level is refused, never read past its columns.
    if (!IsInstanceLv(level)) return 1;
    SNpc* body = player->GetNpc();
    if (body == nullptr) return 1;
    const int32_t lvMin = row.GetInt(LvCol("map_instance_lv_min_%d", level));
    if ((mask & kEnterChkLevel) != 0 && lvMin > 0 && lvMin > player->GetLevel()) return kEnterChkLevel;
    // Read as signed because a negative value means that the map does not care, while 0 is a real
    // value to compare with.
    const int32_t sex = row.GetSignedInt(kSexCol);
    if ((mask & kEnterChkSex) != 0 && sex >= 0 && sex != body->GetUnaryAttr(npc_unary_sex))
        return kEnterChkSex;
    // A big-team map asks for the large team mode, as the team's registry here last heard it.
    if ((mask & kEnterChkTeam) != 0 && row.GetInt(kTeamNeedCol) != 0) {
        const SWorldTeamRegestry* reg = player->GetTeamAgent().GetRegistry();
        if (player->GetTeamId() == 0 ||
            (row.GetInt(kBigTeamCol) != 0 && (reg == nullptr || reg->GetTeamMode() == 0)))
            return kEnterChkTeam;
    }
    // Profession and series add up to one bit of the mask: 3 and 1 give bit 4, which a mask of 16
    // admits. A mask of 0 admits nobody. The remainder by 32 keeps the shift within the width of
    // the mask.
    const uint32_t seriesBit = uint32_t(player->GetProf() + player->GetSeries()) % 32;
    if ((mask & kEnterChkSeries) != 0 && (uint32_t(row.GetSignedInt(kSeriesCol)) >> seriesBit & 1) == 0)
        return kEnterChkSeries;
    const int32_t status = row.GetInt(kStatusCol);
    if ((mask & kEnterChkStatus) != 0 && status > 0 &&
        !body->GetStatusList().IsHaveStatusByTemplateID(unsigned(status)))
        return kEnterChkStatus;
    // Having exactly the cost is enough: a cost of 10 passes with a total of 10 and fails with 9.
    if ((mask & kEnterChkFatigue) != 0 &&
        row.GetInt(LvCol("map_instance_fatigue_%d", level)) > player->GetFatigue().GetTotal())
        return kEnterChkFatigue;
    return 0;
}

int32_t SMapSet::GetInstDiffFlag(uint32_t templateId) const {
    static const int32_t kCol = SMapTplCol("map_difficulty_flag");
    return SMapTemplateQueryer(templateId).GetSignedInt(kCol);
}

int32_t SMapSet::GetMapTaskRandomId(uint32_t templateId) const {
    static const int32_t kCol = SMapTplCol("map_random_task_rand_id");
    return SMapTemplateQueryer(templateId).GetInt(kCol);
}

// A template without a parent is its own parent. An invalid template gives -1 turned into
// 0xFFFFFFFF, not 0, so callers cannot detect it by testing for 0.
uint32_t SMapSet::GetInstParentTemplateId(uint32_t templateId) const {
    const SMapTemplateQueryer row(templateId);
    const int32_t parent = row.IsValid() ? row.GetInt(kMapTplParentId) : -1;
    return parent != 0 ? uint32_t(parent) : templateId;
}

// The cost comes from the parent's row, so templates with the same parent share it. A level out of
// range gives 0, and a parent without a valid row gives -1.
int32_t SMapSet::GetInstExtraGiftCost(uint32_t templateId, int32_t level) const {
    const uint32_t parent = GetInstParentTemplateId(templateId);
    if (parent == 0 || !IsInstanceLv(level)) return 0;
    const SMapTemplateQueryer row(parent);
    return row.IsValid() ? row.GetInt(LvCol("map_instance_rwd_coin_lv_%d", level)) : -1;
}

int32_t SMapSet::GetFatigueCost(uint32_t templateId, int32_t level) const {
    const SMapTemplateQueryer row(templateId);
    if (!IsInstanceLv(level) || !row.IsValid()) return 0;
    return row.GetInt(LvCol("map_instance_fatigue_%d", level));
}

// Levels above 2 use the column of level 2, so level 5 gets the same minimum as level 2.
// GetFatigueCost differs here and returns 0 for them.
int32_t SMapSet::GetInstanceMinLv(uint32_t templateId, int32_t level) const {
    const SMapTemplateQueryer row(templateId);
    if (level < 0 || !row.IsValid()) return 0;
    return row.GetInt(LvCol("map_instance_lv_min_%d", std::min(level, kInstanceLvNum - 1)));
}

// Falls back to the given id when the template or level is invalid or no translation is
// configured, so the result can be used without a further test.
uint32_t SMapSet::TransInstanceMapId(uint32_t templateId, int32_t level) const {
    const SMapTemplateQueryer row(templateId);
    if (!row.IsValid() || !IsInstanceLv(level)) return templateId;
    const int32_t target = row.GetInt(LvCol("map_instance_trans_id_%d", level));
    return target != 0 ? uint32_t(target) : templateId;
}

// Each sub-level is one bit of the slot's mask: a mask of 5 enables sub-levels 0 and 2. Because of
// the remainder by 32, sub-level 33 reads the same bit as 1.
bool SMapSet::IsInstanceGroupMapSubLvEnabled(uint32_t group, int32_t slot, int32_t sublv) const {
    const SInstanceChoiceQueryer row(group);
    if (sublv < 0 || !row.IsValid()) return false;
    return (uint32_t(row.GetInt(SInstChoiceCol(slot, kInstChoiceLvMask))) >> (sublv % 32) & 1) != 0;
}

// Returns 0 for a null name or a template without revive points; callers elsewhere treat 0 as no
// point.
uint32_t SMapSet::FindRevivePos(uint32_t templateId, const char* name) const {
    const SMapReviveCfg* revive = SGetMapReviveCfg(templateId);
    return revive != nullptr && name != nullptr ? revive->FindRevivePos(name) : 0;
}

// Expects four comma-separated numbers, the template first: "12,100,200,5" gives template 12 at
// 100, 200, 5. The target is written only after all four were read, so a failed call leaves it
// unchanged, and its instance id is not set in either case.
bool SMapPosStr2WorldPos(const char* text, SWorldPos& pos) {
    int32_t tmpl = 0, x = 0, y = 0, z = 0;
    if (text == nullptr || std::sscanf(text, "%d,%d,%d,%d", &tmpl, &x, &y, &z) != 4) return false;
    pos.mapTemplateId = uint32_t(tmpl);
    pos.x = x;
    pos.y = y;
    pos.z = z;
    return true;
}
