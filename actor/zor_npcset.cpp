/*
 * Keeps the registry of placed actors, from id to store slot, and drives their creation, removal,
 * stepping, saving, loading, relations and client movement commands. An actor takes a slot in
 * g_NpcStore, is placed on a map and is then registered; removal runs the other way and ends with
 * the slot given back. The registry is mirrored in two id-sorted step lists, one for even and one
 * for odd ids, which the fast tick steps in turn. Saves, loads and deletes are queued to the
 * database and answered through ProcessDbRet, where a small context block tells which request a
 * result belongs to. Init must run before the ticks.
 */
#include "actor/zor_npcset.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "actor/zor_actorproto.h"
#include "actor/zor_npc.h"
#include "actor/zor_npcpkrelation.h"
#include "actor/zor_npcstore.h"
#include "actor/zor_npctemplateset.h"
#include "db/zor_dbprocs.h"
#include "map/zor_map.h"
#include "map/zor_maprevivecfg.h"
#include "map/zor_mapset.h"
#include "map/zor_maptemplate.h"
#include "map/zor_worldpos.h"
#include "pet/zor_creature.h"
#include "player/zor_player.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_logicmath.h"
#include "runtime/zor_time.h"
#include "script/zor_scriptenv.h"
#include "server/zor_centershrdata.h"
#include "server/zor_efstat.h"
#include "server/zor_logicrand.h"
#include "server/zor_runnerloger.h"
#include "server/zor_servercore.h"
#include "server/zor_timetask.h"
#include "server/zor_worldcore.h"

namespace {

constexpr uint32_t kTimeLevel40FPS = 1;
constexpr uint32_t kTimeLevel5FPS = 5;
constexpr uint32_t kTimeLevel1FPS = 8;
constexpr int32_t kStatSlot = 5;  // frame statistics of the actor passes
constexpr const char* kPreloadScript = "./scripts/npc/preload.lua";
constexpr int kMapTemplateNoSavedCol = 10;
constexpr int32_t kShrAddLogSwitch = 6750;
// Result id and request kind take one byte each and the sequence number four, so 1 + 1 + 4 = 6.
// OnSaved and OnDeled check for exactly this length.
constexpr uint32_t kSaveCtxLength = 6;
// 1 + 1 bytes of header, then four for the map template id and four for the instance id. OnLoaded
// reads them back at offsets 2 and 6.
constexpr uint32_t kLoadCtxLength = 10;
constexpr int kStatusBlobMax = 8192;
// A 16-bit version followed by the 16-bit user id.
constexpr uint32_t kExtraLength = 4;
// A 16-bit version, six buff values and two further values of four bytes: 2 + 24 + 8 = 34.
// Changing the loops in SaveNpc or OnLoadedSingle means changing this too.
constexpr uint32_t kValueLength = 34;
constexpr uint16_t kBlobVersion = 1;
constexpr int32_t kStepDirNum = 4;
// Message code, 32-bit actor id and reason: 1 + 4 + 1 bytes, as PackRemove writes them.
constexpr uint32_t kRemoveMsgLength = 6;
// Tries of CreateNpcAtRevivePos at a free spot within its radius, and the angle step between them.
constexpr int32_t kRevivePosTries = 10;
// On the last try, k = 9, the angle starts at 58977 and 6558 units are left for the random part,
// so the range handed to SLogicRand stays positive for all ten tries.
constexpr int32_t kRevivePosAngleStep = 6553;
constexpr int32_t kRevivePosAngleRange = 65535;
// Tries of Remove to take an actor off the maps its exit scripts may move it to.
constexpr int kRemoveAttempts = 3;
// Saved-actor row columns of "QueryNpcMapRelation".
enum : uint32_t {
    kRowUUID = 0,
    kRowMasterUUID = 1,
    kRowMasterName = 2,
    kRowTemplate = 3,
    kRowLife = 4,
    kRowMana = 5,
    kRowLevel = 6,
    kRowStatus = 7,
    kRowExtra = 8,
    kRowBirth = 9,
    kRowName = 10,
    kRowDesc = 11,
    kRowValue = 12,
    kRowX = 13,
    kRowY = 14,
    kRowZ = 15
};

void Log(const std::string& text) {
    SSysDbgLog(text.c_str(), kSysLogServer, kSysLevelImportant, kSysLogNoDb);
}

// Plain functions, because the timer takes a callback with a void pointer. Init registers them
// with the set itself as that pointer, so the set has to outlive the tasks.
void Tick40(void* set) {
    static_cast<SNpcSet*>(set)->TimeTrigger40FPS();
}
void Tick5(void* set) {
    static_cast<SNpcSet*>(set)->TimeTrigger5FPS();
}
void Tick1(void* set) {
    static_cast<SNpcSet*>(set)->TimeTrigger1FPS();
}

// Scans the map slots for the first valid map that matches both ids, so several instances of one
// template stay apart. Gives -1 when there is none.
int32_t FindMapIdx(uint32_t templateId, uint32_t instanceId) {
    for (const SMap* map : g_Maps.slots) {
        if (map != nullptr && map->IsValid() && map->GetTemplateId() == templateId &&
            map->GetInstanceId() == instanceId)
            return map->GetIndex();
    }
    return -1;
}

bool AddLogOn() {
    return g_CShrData.GetComData(kShrAddLogSwitch) != 0;
}

// A pet stands for its owner in the relation rules.
const SNpc* Master(const SNpc* npc) {
    // A pet whose owner can't be found stands for itself, so the result is not null as long as npc
    // isn't.
    if (!npc->IsCreature()) return npc;
    const SNpc* owner = npc->GetOwner();
    return owner != nullptr ? owner : npc;
}

}  // namespace

// The cursor is initialised from the registry, so m_Registry has to be declared ahead of
// m_SaveCursor in the class.
SNpcSet::SNpcSet() : m_SaveCursor(m_Registry.end()) {}

SNpcSet::~SNpcSet() = default;

bool SNpcSet::Init() {
    // The global is set before the scripts run, so that the preload script can already reach the
    // set by the name NpcSet.
    IScriptEnv* env = SGetScriptEnv();
    if (env == nullptr || !env->PushVal(SSCRIPTOBJARG{this, "SNpcSet"}) || !env->SetGlobal("NpcSet"))
        return false;
    if (!ReloadScripts()) return false;
    if (!SRegTimeTask(kTimeLevel40FPS, Tick40, this) || !SRegTimeTask(kTimeLevel1FPS, Tick1, this) ||
        !SRegTimeTask(kTimeLevel5FPS, Tick5, this))
        return false;
    // With the count at 0 the first fast tick raises it to 1 and so steps the odd ids first.
    m_StepCount = m_SaveSeq = m_DelSeq = m_SaveAllState = m_ShutdownStart = 0;
    m_SaveCursor = m_Registry.begin();
    return true;
}

// Runs the preload script and then one AI script for each distinct positive AI type in the
// template table. A failing preload gives false, while the result of a single AI script is
// ignored, so one bad script doesn't stop the rest.
bool SNpcSet::ReloadScripts() {
    IScriptEnv* env = SGetScriptEnv();
    if (env == nullptr || !env->DoFile(kPreloadScript)) return false;
    const SNpcTemplateSet* set = SGetNpcTemplateSet();
    const int rows = set != nullptr ? set->GetRowNum() : 0;
    std::map<int32_t, bool> loaded;
    char path[64];
    // Template ids are 1-based, so the row count itself is the last id.
    for (int id = 1; id <= rows; ++id) {
        const int32_t ai = SNpcTemplateQueryer(uint32_t(id)).GetInt(kNpcTaAIType);
        // Templates share AI types. With types 3, 3 and 0, the script 3.lua runs once for the
        // first template, the second finds it marked and the third has no script.
        if (ai <= 0 || loaded[ai]) continue;
        loaded[ai] = true;
        snprintf(path, sizeof(path), "./scripts/npc/ai/%d.lua", ai);
        env->DoFile(path);
    }
    return true;
}

void SNpcSet::Unit() {
    // Destroy returns without erasing the entry when its slot holds no live actor, and the first
    // entry would then come up forever. Counting down from the starting size bounds the loop, and
    // the clear below drops what is left.
    for (size_t left = m_Registry.size(); !m_Registry.empty() && left != 0; --left)
        Destroy(m_Registry.begin()->second);
    m_Registry.clear();
    m_Steppers[0].clear();
    m_Steppers[1].clear();
    // Clearing the registry has invalidated the cursor, so it is set anew.
    m_SaveCursor = m_Registry.end();
}

// The clock starts before the save pass, because ShutdownLoop measures its time limit from here.
void SNpcSet::NotifyShutdown() {
    m_ShutdownStart = SGetMilliSecondes();
    SaveAllNpc();
}

// Polled until true. That is when the save pass has finished and no delete is waiting for its
// answer, or when the time limit has run out, whichever comes first.
bool SNpcSet::ShutdownLoop() {
    if (m_SaveAllState == 2 && m_DelSeq == 0) return true;
    return SGetMilliSecondes() - m_ShutdownStart > kShutdownLimitMs;
}

void SNpcSet::ProcessDbRet(IProcResult* result) {
    uint32_t length = 0;
    const unsigned char* ctx = result != nullptr ? result->GetParam(length) : nullptr;
    // Byte 1 holds the request kind, so a context of fewer than two bytes can't be sorted to a
    // handler and is dropped.
    if (ctx == nullptr || length < 2) return;
    if (ctx[1] == kDbSave) OnSaved(result);
    if (ctx[1] == kDbLoad) OnLoaded(result);
    if (ctx[1] == kDbDelete) OnDeled(result);
}

// ---- actors

SNpc* SNpcSet::Live(int32_t index) const {
    // A slot can exist without holding an initialised actor, so indexes from the registry go
    // through this check before use.
    SNpc* npc = g_NpcStore.GetNpc(index);
    return npc != nullptr && npc->IsValid() ? npc : nullptr;
}

// Builds an actor in a store slot without putting it on a map or in the registry. A negative
// result means that nothing is left allocated.
int32_t SNpcSet::Create(uint32_t templateId, int32_t level, int32_t difficulty, int32_t isPlayer,
                        uint32_t idOverride, int32_t spare) {
    const SNpcTemplateSet* set = SGetNpcTemplateSet();
    if (set == nullptr || templateId < 1 || templateId > uint32_t(set->GetRowNum())) return -1;
    // The store keeps bodies and other actors apart by this flag, so Abandon has to get the same
    // value that Require got.
    const bool body = isPlayer != 0;
    uint32_t id = 0;
    const int32_t index = g_NpcStore.Require(body, id);
    if (index < 0) return -1;
    SNpc* npc = g_NpcStore.GetNpc(index);
    // An id of 0 counts as failure, since lookups treat 0 as no id. A nonzero idOverride takes the
    // place of the id that the store handed out, yet the store's own id must still be valid.
    if (id == 0 ||
        !npc->Init(index, idOverride != 0 ? idOverride : id, templateId, level, difficulty, spare, 1)) {
        npc->Unit();
        g_NpcStore.Abandon(body, index);
        return -1;
    }
    // The caller's wish wins in one direction: a body made from a template of another type is
    // turned into a player. The opposite mismatch is just logged, and the actor keeps its type.
    if (body != npc->IsPlayerBody()) {
        if (body) npc->SetType(npc_type_player);
        Log("Invalid Template Npc " + std::to_string(templateId));
    }
    return index;
}

// Creates an actor and places it on a map in one go. The unnamed parameter is accepted but has no
// effect. The map's instance level is passed on as the difficulty.
int32_t SNpcSet::Create(uint32_t templateId, int32_t level, int32_t mapIndex, const SLogicVectorBase& pos,
                        int32_t isPlayer, uint32_t idOverride, int32_t revive, int32_t spare, SNpc* dirTarget,
                        int32_t, uint32_t userId, SNpc* owner, const char* spawnGroup, int32_t camp,
                        int32_t flags, int32_t dir, int32_t recalcCount) {
    SMap* map = g_Maps.Get(mapIndex);
    if (map == nullptr || !map->IsValid()) return -1;
    const int32_t index = Create(templateId, level, map->GetInstanceLv(), isPlayer, idOverride, spare);
    if (index < 0) return -1;
    SNpc* npc = g_NpcStore.GetNpc(index);
    // A refused actor is in no registry and on no map, so it is enough to clear it and give its
    // slot back here.
    if (!Add(index, mapIndex, pos)) {
        npc->Unit();
        g_NpcStore.Abandon(isPlayer != 0, index);
        return -1;
    }
    npc->SetSpawnPos(pos);
    npc->SetSpawnGroup(spawnGroup);
    npc->SetUserId(userId);
    if (dirTarget != nullptr) npc->TurnTo(dirTarget->GetPos(), 0, 1);
    npc->SetOwner(owner);
    // Camp 0 means that the caller sets none, and the actor keeps what Init gave it.
    if (camp != 0) npc->SetUnaryAttr(npc_unary_camp, camp);
    // Comes after TurnTo, so an explicit direction overrides facing the target. Callers pass -1
    // for none, and 0 is ignored as well.
    if (dir > 0) npc->Turn(dir, 0, 1, 1, 0);
    if (recalcCount > 0) npc->RecalcAttr(recalcCount);
    if ((flags & kNpcCreateHeadName) != 0) SetNpcHeadName(owner, npc);
    // Bit 0 of flags inverts the argument: flags 0 calls ExcRevive(1) and flags 1 calls
    // ExcRevive(0). Player bodies skip this step.
    if (!npc->IsPlayerBody() && revive != 0) npc->ExcRevive(1 - (flags & 1));
    return index;
}

// The name comes from the current guard pet of the owning player. Without a player body as owner,
// or without such a pet, the actor's name is left alone.
void SNpcSet::SetNpcHeadName(SNpc* owner, SNpc* npc) {
    SPlayer* player =
        owner != nullptr && npc != nullptr && owner->IsPlayerBody() ? owner->GetPlayer() : nullptr;
    const SCreature* pet = player != nullptr ? player->GetCreatureList().GetCurGuardCreture(0, 1) : nullptr;
    if (pet != nullptr) pet->NameActor(*npc);
}

// Places an actor on a map and registers it. It refuses an actor that is still on a map, so a move
// needs a Remove first, and it refuses an id that is already registered. Refusals are logged for
// player bodies while the shared log switch is on.
bool SNpcSet::Add(int32_t index, int32_t mapIndex, const SLogicVectorBase& pos) {
    SNpc* npc = Live(index);
    SMap* map = g_Maps.Get(mapIndex);
    if (npc == nullptr) return false;
    const bool log = npc->IsPlayerBody() && AddLogOn();
    if (map == nullptr || !map->IsValid()) {
        if (log) Log(std::string("Add npc failed, nMapIdx is invalid!RoleName:") + npc->GetName());
        return false;
    }
    if (SMap* old = npc->GetMap()) {
        if (log)
            Log(std::string("Add npc failed, Name:") + npc->GetName() + " Old:" +
                std::to_string(old->GetTemplateId()) + " New:" + std::to_string(map->GetTemplateId()));
        return false;
    }
    if (m_Registry.count(npc->GetId()) != 0) {
        if (log)
            Log(std::string("Add npc failed! ") + npc->GetName() +
                " already exist, MapTmpId:" + std::to_string(map->GetTemplateId()));
        return false;
    }
    // A body enters with its player; the map checks the place and puts the actor on its ground.
    const int placed =
        npc->IsPlayerBody() ? map->AddPlayer(npc->GetOwnPlayerIdx(), pos) : map->AddNpc(index, pos);
    if (placed == 0) {
        if (log)
            Log(std::string("Add npc failed, ") + npc->GetName() + " DoAdd failed!MapTmpId" +
                std::to_string(map->GetTemplateId()));
        return false;
    }
    // Registered last, so a refused placement leaves no entry behind to undo.
    Register(npc->GetId(), index);
    return true;
}

void SNpcSet::StepOff(SRegistry::iterator& cursor, uint32_t id) {
    // Has to run before the erase: afterwards the cursor would point to an entry that no longer
    // exists and could not be moved on.
    if (cursor != m_Registry.end() && cursor->first == id) ++cursor;
}

// Order for the binary searches. Both step lists must stay sorted by ascending id for them to
// work.
bool SNpcSet::IdBelow(const SStepper& s, uint32_t id) {
    return s.id < id;
}

void SNpcSet::Register(uint32_t id, int32_t index) {
    m_Registry[id] = index;
    // The lowest bit of the id picks the list: id 7 goes to list 1 and id 8 to list 0.
    std::vector<SStepper>& list = m_Steppers[id & 1];
    const auto at = std::lower_bound(list.begin(), list.end(), id, IdBelow);
    // An id that is already listed just gets its new slot index, so the list holds no duplicates
    // and no positions move.
    if (at != list.end() && at->id == id) {
        at->index = index;
        return;
    }
    // Taken before the insert, which may move the vector's storage and invalidate the iterator.
    // Example: while place 3 is being stepped, an insert at place 2 pushes that actor to 4, so
    // m_StepAt has to become 4 too, or it would be stepped twice.
    const size_t place = size_t(at - list.begin());
    list.insert(at, SStepper{id, index});
    // An actor made during the pass before the one stepping waits for the next pass.
    if (m_StepParity == int32_t(id & 1) && place <= m_StepAt) ++m_StepAt;
}

// Drops an entry from the registry and its step list while keeping the save cursor and a running
// pass valid. The id is copied first, since the erase ends the life of the iterator.
void SNpcSet::Unregister(SRegistry::iterator it) {
    const uint32_t id = it->first;
    StepOff(m_SaveCursor, id);
    m_Registry.erase(it);
    std::vector<SStepper>& list = m_Steppers[id & 1];
    const auto at = std::lower_bound(list.begin(), list.end(), id, IdBelow);
    if (at == list.end() || at->id != id) return;
    const size_t place = size_t(at - list.begin());
    list.erase(at);
    // Positions need correcting only when the list being stepped has changed. Between passes the
    // parity is -1 and matches neither list.
    if (m_StepParity != int32_t(id & 1)) return;
    // Removing place 1 while place 4 is being stepped moves the current actor to 3. Without the
    // decrement the pass would skip the actor after it.
    if (place < m_StepAt)
        --m_StepAt;
    else if (place == m_StepAt)
        m_StepGone = true;  // the next actor has moved into its place
}

// Takes the actor off its map and out of the registry but keeps its slot, so the actor can be
// added again. Destroy is the call that also releases it.
void SNpcSet::Remove(int32_t index) {
    SNpc* npc = Live(index);
    if (npc == nullptr) return;
    // The map's exit scripts may move a player to another map, which the next attempt leaves.
    for (int attempt = 0; attempt < kRemoveAttempts && npc->IsValid() && npc->GetMap() != nullptr;
         ++attempt) {
        SMap* map = npc->GetMap();
        // A body leaves through its player while that player is live. A body without one is taken
        // off like an ordinary actor.
        const SPlayer* player = npc->IsPlayerBody() ? SLivePlayer(npc->GetOwnPlayerIdx()) : nullptr;
        if (player != nullptr)
            map->RemovePlayer(player->GetIndex());
        else
            map->RemoveNpc(index);
    }
    // The map's exit handling may have ended the actor itself, so its validity is checked again
    // before it is used.
    if (!npc->IsValid()) return;
    if (npc->IsPlayerBody() && npc->GetMap() != nullptr) {
        char line[160];
        std::snprintf(line, sizeof line, "%s RemoveFailed from %d Map.\n", npc->GetName(),
                      int32_t(npc->GetMap()->GetTemplateId()));
        Log(line);
    }
    const uint32_t id = npc->GetId();
    auto it = m_Registry.find(id);
    // The entry goes only if it belongs to this slot. An actor that Add refused for a duplicate id
    // would otherwise unregister the actor that holds the id.
    if (it == m_Registry.end() || it->second != index) return;
    Unregister(it);
}

void SNpcSet::Destroy(int32_t index) {
    SNpc* npc = Live(index);
    if (npc == nullptr) return;
    // Read before Unit clears the actor, because the store needs to know the kind of slot
    // afterwards.
    const bool body = npc->IsPlayerBody();
    Remove(index);
    npc->Unit();
    g_NpcStore.Abandon(body, index);
}

// Finds the map by template and instance and creates the actor there with revive on. Null means
// that there is no such map or that the creation failed.
SNpc* SNpcSet::CreateMapNpc(uint32_t mapTemplateId, uint32_t templateId, int32_t level, int32_t x, int32_t y,
                            int32_t z, uint32_t instanceId, SNpc* owner, const char* spawnGroup,
                            SNpc* dirTarget, int32_t dirRevivePoint, int32_t camp, int32_t flags,
                            int32_t recalcCount) {
    const int32_t mapIndex = FindMapIdx(mapTemplateId, instanceId);
    if (mapIndex < 0) return nullptr;
    return Live(Create(templateId, level, mapIndex, {x, y, z}, 0, 0, 1, 1, dirTarget, dirRevivePoint, 0,
                       owner, spawnGroup, camp, flags, -1, recalcCount));
}

SNpc* SNpcSet::CreateNpcAtPos(SNpc* npc, uint32_t templateId, int32_t level, int32_t x, int32_t y, int32_t z,
                              int32_t spare, SNpc* owner, const char* spawnGroup) {
    // The new actor goes to the map the given one stands on, so an actor that is off the maps
    // can't serve as reference.
    const SMap* map = npc != nullptr ? npc->GetMap() : nullptr;
    if (map == nullptr) return nullptr;
    return Live(Create(templateId, level, map->GetIndex(), {x, y, z}, 0, 0, 1, spare, nullptr, 0, 0, owner,
                       spawnGroup, 0, 0, -1, 0));
}

SNpc* SNpcSet::CreateNpcAtRevivePos(uint32_t mapTemplateId, uint32_t templateId, int32_t level,
                                    uint32_t revivePoint, uint32_t instanceId, int32_t radius, SNpc* owner,
                                    const char* spawnGroup) {
    return CreateAtRevivePoint(FindMapIdx(mapTemplateId, instanceId), templateId, level, revivePoint, radius,
                               owner, spawnGroup, nullptr, 0, 0, 0, 0);
}

SNpc* SNpcSet::CreateNpcInNpcMapUseRevive(SNpc* npc, uint32_t templateId, int32_t level, uint32_t revivePoint,
                                          int32_t radius, SNpc* owner, const char* spawnGroup,
                                          SNpc* dirTarget, int32_t dirRevivePoint, int32_t camp,
                                          int32_t flags, int32_t recalcCount) {
    if (npc == nullptr || npc->GetMap() == nullptr) return nullptr;
    return CreateAtRevivePoint(npc->GetMapIdx(), templateId, level, revivePoint, radius, owner, spawnGroup,
                               dirTarget, dirRevivePoint, camp, flags, recalcCount);
}

// Shared by both revive-point creators. With a positive radius it looks for an unblocked spot
// around the point, and if every try fails it uses the point itself, so crowding alone doesn't
// stop the creation.
SNpc* SNpcSet::CreateAtRevivePoint(int32_t mapIndex, uint32_t templateId, int32_t level, uint32_t revivePoint,
                                   int32_t radius, SNpc* owner, const char* spawnGroup, SNpc* dirTarget,
                                   int32_t dirRevivePoint, int32_t camp, int32_t flags, int32_t recalcCount) {
    SLogicVectorBase at;
    SMap* map = g_Maps.Get(mapIndex);
    if (map == nullptr || !map->IsValid() || !SGetMapRevivePos(map->GetTemplateId(), revivePoint, at))
        return nullptr;
    if (radius > 0) {
        for (int32_t k = 0; k < kRevivePosTries; ++k) {
            // The lower bound of the angle grows with each try: from 0 at k = 0, from 6553 at k =
            // 1, from 13106 at k = 2. Later tries are thereby pushed away from the first
            // directions.
            const int32_t angle =
                k * kRevivePosAngleStep + SLogicRand(kRevivePosAngleRange - k * kRevivePosAngleStep);
            // Starts as a copy for the sake of z. The transform fills x and y with an offset, to
            // which the point's own x and y are then added.
            SLogicVectorBase spot = at, ground;
            g_MathUtility.TransDeltaLocalToWorld(SLogicRand(radius), 0, angle, spot.x, spot.y);
            spot.x += at.x;
            spot.y += at.y;
            // Zero means the spot is free. The position taken over is the one the check gives back
            // in ground, not the raw spot.
            if (map->ChkBarrier(spot, ground, nullptr, 0, nullptr, map->GetBarrierChkFlag()) == 0) {
                at = ground;
                break;
            }
        }
    }
    return Live(Create(templateId, level, mapIndex, at, 0, 0, 1, 1, dirTarget, dirRevivePoint, 0, owner,
                       spawnGroup != nullptr ? spawnGroup : "", camp, flags, -1, recalcCount));
}

SNpc* SNpcSet::CreateNpcAroundNpc(SNpc* npc, uint32_t templateId, int32_t level, int32_t range, SNpc* owner,
                                  const char* spawnGroup, SNpc* dirTarget, int32_t dirRevivePoint,
                                  uint32_t userId) {
    SLogicVectorBase at;
    // Without a place found in range nothing is created. There is no fallback to the reference
    // actor's own position.
    if (npc == nullptr || !npc->FindAroundBstPlace(range, at)) return nullptr;
    return Live(Create(templateId, level, npc->GetMapIdx(), at, 0, 0, 1, 1, dirTarget, dirRevivePoint, userId,
                       owner, spawnGroup != nullptr ? spawnGroup : "", 0, 0, -1, 0));
}

// Fills buf, which needs room for kRemoveMsgLength bytes, and returns the number written.
uint32_t SNpcSet::PackRemove(uint8_t* buf, uint32_t actorId, uint8_t reason) {
    SByteWriter p(buf, kRemoveMsgLength);
    p.U8(kNpcMsgRemove).U32(actorId).U8(reason);
    return uint32_t(p.Pos());
}

bool SNpcSet::SendRemoveNpc(uint32_t actorId, int32_t playerIndex, uint8_t reason) {
    SPlayer* player = g_Players.Get(playerIndex);
    if (player == nullptr || !player->IsValid()) return false;
    uint8_t buf[kRemoveMsgLength];
    // PackRemove runs as an argument of the call, so the buffer is filled before the send begins.
    return player->SendMsgToClient(buf, PackRemove(buf, actorId, reason), 0);
}

// Copies the text with its terminator and moves the cursor behind it, so calls can be chained.
// "ab" takes 3 bytes, and null is written as an empty text of 1 byte. There is no bound here: the
// caller must provide the room.
uint32_t SNpcSet::FormatStr2Buff(const char* text, char*& cursor) {
    const size_t n = strlen(text != nullptr ? text : "") + 1;
    memcpy(cursor, text != nullptr ? text : "", n);
    cursor += n;
    return uint32_t(n);
}

// The direction is taken from the vector npc to target, so swapping the two reverses it. On false,
// dir is left as it was.
bool SNpcSet::GetDestDir(int32_t& dir, const SNpc* npc, const SNpc* target) {
    if (npc == nullptr || target == nullptr) return false;
    dir = g_MathUtility.RotByZAxis(target->GetPosX() - npc->GetPosX(), target->GetPosY() - npc->GetPosY());
    return true;
}

// Builds a report with one line for each live registered actor that has at least the given number
// of statuses of the template. The limit is inclusive.
std::string SNpcSet::FormatNpcStatusNum(uint32_t statusTemplateId, int32_t minimum) {
    std::string text = "------Find Npc Status Num, TmpID:" + std::to_string(statusTemplateId) +
                       ", CurWorldId:" + std::to_string(SGetCurWorldId()) + "------\n";
    for (const auto& [id, index] : m_Registry) {
        SNpc* npc = Live(index);
        if (npc == nullptr) continue;
        const int n = npc->GetStatusList().CalcStatusNumByTpltID(statusTemplateId);
        if (n >= minimum)
            text += std::string("NpcName:") + npc->GetName() + " StatusNum:" + std::to_string(n) + "\n";
    }
    return text;
}

void SNpcSet::OutputNpcStatusNumByTmpID(uint32_t statusTemplateId, int32_t minimum) {
    Log(FormatNpcStatusNum(statusTemplateId, minimum));
}

// ---- saving and loading

void SNpcSet::LoadNpcByMap(uint32_t mapTemplateId, int32_t queryArg, uint32_t instanceId) {
    // A map template whose column 10 is set keeps no saved actors; a template the table does
    // not describe (or a column it does not declare, read as -1) does not block the load.
    const STabConfigHelper* maps = SGetMapTemplateSet();
    // Map template ids are 1-based and table rows 0-based. Id 0 would give row -1, hence the
    // return below.
    const int row = int(mapTemplateId) - 1;
    if (mapTemplateId == 0) return;
    if (maps != nullptr && row < maps->GetRowNum() && maps->GetInt(row, kMapTemplateNoSavedCol) > 0) return;
    // The context carries the ids of the map rather than its index, so OnLoaded can look the map
    // up again once the answer arrives.
    uint8_t ctx[kLoadCtxLength];
    SByteWriter(ctx, sizeof ctx).U8(kDbResultId).U8(kDbLoad).U32(mapTemplateId).U32(instanceId);
    SDBQueryNpcMapRelation(nullptr, int(mapTemplateId), queryArg, ctx, kLoadCtxLength, -1);
}

void SNpcSet::OnLoaded(IProcResult* result) {
    uint32_t length = 0;
    const unsigned char* ctx = result->GetParam(length);
    SByteReader in(ctx, length);
    const uint32_t mapTemplateId = in.At<uint32_t>(2), instanceId = in.At<uint32_t>(6);
    // A context that is too short gives -1 whatever was read from it. The same value comes up when
    // the map has gone while the query was running, and both end in the failure branch.
    const int32_t mapIndex = length >= kLoadCtxLength ? FindMapIdx(mapTemplateId, instanceId) : -1;
    if (result->GetExeCode() != 0 || result->GetRetCode() == -1 || mapIndex < 0) {
        Log("Npc load failed");
        return;
    }
    for (uint32_t row = 0; row < result->GetRowCount(); ++row) {
        // Position from the row, savable templates only, revived and with statuses. A row that
        // yields no actor is passed over and the rest still load.
        if (SNpc* npc = OnLoadedSingle(result, row, mapIndex, nullptr, 1, 1, 1))
            npc->SetMinistunLinePercent(100);
    }
}

// Turns one saved row into an actor on the map. It returns null for an unknown template, for one
// that may not be saved when mustBeSavable is set, or when Create fails. A given pos replaces the
// saved position.
SNpc* SNpcSet::OnLoadedSingle(IProcResult* result, uint32_t row, int32_t mapIndex,
                              const SLogicVectorBase* pos, int32_t mustBeSavable, int32_t revive,
                              int32_t withStatus) {
    char uuid[64] = {}, masterUUID[64] = {}, masterName[64] = {}, name[64] = {};
    uint32_t templateId = 0, life = 0, mana = 0, level = 0, birth = 0;
    result->GetData(row, kRowUUID, uuid, sizeof(uuid));
    result->GetData(row, kRowMasterUUID, masterUUID, sizeof(masterUUID));
    result->GetData(row, kRowMasterName, masterName, sizeof(masterName));
    result->GetData(row, kRowTemplate, templateId);
    result->GetData(row, kRowLife, life);
    result->GetData(row, kRowMana, mana);
    result->GetData(row, kRowLevel, level);
    result->GetData(row, kRowBirth, birth);
    result->GetData(row, kRowName, name, sizeof(name));
    SNpcTemplateQueryer t(templateId);
    if (!t.IsValid() || (mustBeSavable != 0 && t.GetInt(kNpcTaCanSave) <= 0)) return nullptr;
    SLogicVectorBase at{};
    if (pos != nullptr) {
        at = *pos;
    } else {
        result->GetData(row, kRowX, at.x);
        result->GetData(row, kRowY, at.y);
        result->GetData(row, kRowZ, at.z);
    }
    // The id override is 0, so the actor gets a fresh runtime id. What ties it to its row is the
    // UUID set below.
    const int32_t index = Create(templateId, int32_t(level), mapIndex, at, 0, 0, revive, 1, nullptr, -1, 0,
                                 nullptr, "", 0, 0, -1, -1);
    SNpc* npc = Live(index);
    if (npc == nullptr) {
        Log(std::string("Npc load errer:") + uuid);
        return nullptr;
    }
    npc->SetMasterName(masterName);
    npc->SetName(name);
    npc->SetUUID(uuid);
    npc->SetMasterUUID(masterUUID);
    // Set after Create, which may revive the actor, so the saved life and mana are the values
    // written last.
    npc->SetLife(int32_t(life));
    npc->SetMana(int32_t(mana));
    npc->SetBirthTime(birth);
    unsigned char* blob = nullptr;
    // Offset 2 lies behind the 16-bit version. A missing or short blob leaves the user id at the 0
    // that Create was given.
    if (const uint32_t n = result->GetData(row, kRowExtra, blob); n >= kExtraLength && blob != nullptr)
        npc->SetUserId(SByteReader(blob, n).At<uint16_t>(2));
    char desc[kNpcDescSize] = {};
    result->GetData(row, kRowDesc, desc, sizeof(desc));
    npc->SetDescribe(desc);
    if (const uint32_t n = result->GetData(row, kRowValue, blob); n >= kValueLength && blob != nullptr) {
        SByteReader values(blob, n);
        values.Skip(2);  // the version
        // The order, six values and then two, must match the way SaveNpc writes them.
        for (uint32_t i = 0; i < 6; ++i) npc->SetValueBuffVal(i, values.I32(), 0);
        for (uint32_t i = 0; i < 2; ++i) npc->SetUnValueBuffVal(i, values.I32());
    }
    if (withStatus != 0) {
        const uint32_t n = result->GetData(row, kRowStatus, blob);
        // A status blob that can't be read is logged, and the actor stays in the world without
        // being rolled back.
        if (n > 0 && blob != nullptr && !npc->GetStatusList().LoadFromBuff(blob, int(n)))
            Log(std::string("Npc status load errer:") + uuid);
    }
    // Comes last, so that the revive action sees the restored names, values and statuses.
    if (revive != 0) npc->OnReviveAction();
    return npc;
}

// Queues one actor's state for saving. Actors without a UUID, off the maps or about to be
// destroyed are passed over silently. Callers can tell a queued save by the change in m_SaveSeq.
void SNpcSet::SaveNpc(int32_t index) {
    SNpc* npc = Live(index);
    if (npc == nullptr || npc->IsDestroyPending() || npc->GetUUIDStr()[0] == '\0' || npc->GetMap() == nullptr)
        return;
    unsigned char status[kStatusBlobMax];  // copied into the call text before SDBSaveNpc returns
    int statusLength = kStatusBlobMax;
    // The call takes the buffer size in statusLength and leaves the used size there. If the
    // statuses can't be written, nothing is saved, so the stored row isn't replaced by a partial
    // one.
    if (!npc->GetStatusList().SaveToBuff(status, statusLength)) return;
    uint8_t extra[kExtraLength], value[kValueLength];
    // The user id has 16 bits here, so only values up to 65535 come back unchanged after a load.
    SByteWriter(extra, sizeof extra).U16(kBlobVersion).U16(uint16_t(npc->GetUserId()));
    SByteWriter values(value, sizeof value);
    values.U16(kBlobVersion);
    for (uint32_t i = 0; i < 6; ++i) values.I32(npc->GetValueBuffVal(i));
    for (uint32_t i = 0; i < 2; ++i) values.I32(npc->GetUnValueBuffVal(i));
    const char* desc = npc->GetDescribe();
    uint8_t ctx[kSaveCtxLength];
    // The context holds the number this save will have once it is queued. At m_SaveSeq 7 it
    // carries 8, and a successful call raises the counter to 8, so OnSaved finds them equal. A
    // failed call leaves the counter at 7 and the number is used again.
    SByteWriter(ctx, sizeof ctx).U8(kDbResultId).U8(kDbSave).U32(m_SaveSeq + 1);
    const int queued = SDBSaveNpc(
        npc->GetUUIDStr(), npc->GetMasterUUIDStr(), npc->GetMasterName(), npc->GetTemplateId(),
        uint32_t(npc->GetLife()), uint32_t(npc->GetMana()), uint32_t(npc->GetLevel()),
        SBinary{status, uint32_t(statusLength)}, SBinary{extra, kExtraLength}, npc->GetBirthTime(),
        npc->GetName(), SBinary{reinterpret_cast<const unsigned char*>(desc), uint32_t(strlen(desc) + 1)},
        SBinary{value, kValueLength}, ctx, kSaveCtxLength, -1);
    if (queued != 0)
        ++m_SaveSeq;
    else
        Log(std::string("Npc saved failed Name:") + npc->GetName() + " " + npc->GetUUIDStr());
}

// Queues the deletion of the actor's saved row and leaves the live actor alone. It is numbered
// like a save, but with a counter of its own, which ShutdownLoop watches.
void SNpcSet::DelSavedNpc(int32_t index) {
    SNpc* npc = Live(index);
    if (npc == nullptr || npc->GetMap() == nullptr) return;
    uint8_t ctx[kSaveCtxLength];
    SByteWriter(ctx, sizeof ctx).U8(kDbResultId).U8(kDbDelete).U32(m_DelSeq + 1);
    if (SDBDeleteNpc(npc->GetUUIDStr(), ctx, kSaveCtxLength, -1) != 0)
        ++m_DelSeq;
    else
        Log(std::string("Npc deled failed Name:") + npc->GetName() + " " + npc->GetUUIDStr());
}

void SNpcSet::OnSaved(IProcResult* result) {
    uint32_t length = 0;
    const unsigned char* ctx = result->GetParam(length);
    // During the full save, only the answer to the most recently queued save starts the next
    // batch. Answers to earlier saves of the batch carry lower numbers and are ignored.
    if (m_SaveAllState == 1 && length == kSaveCtxLength &&
        SByteReader(ctx, length).At<uint32_t>(2) == m_SaveSeq)
        StepSaveNpc();
}

void SNpcSet::OnDeled(IProcResult* result) {
    uint32_t length = 0;
    const unsigned char* ctx = result->GetParam(length);
    // Back to 0 once the latest delete is answered, which ShutdownLoop reads as nothing pending.
    // With deletes 1 to 3 queued, answer 3 resets the counter and answers 1 and 2 don't.
    if (length == kSaveCtxLength && SByteReader(ctx, length).At<uint32_t>(2) == m_DelSeq) m_DelSeq = 0;
}

void SNpcSet::SaveAllNpc() {
    // State 1 means that the pass is running; StepSaveNpc sets 2 when it is done.
    m_SaveAllState = 1;
    m_SaveCursor = m_Registry.begin();
    StepSaveNpc();
}

// Queues up to kSaveBatch saves and returns, which keeps the database queue short. OnSaved calls
// it again for the next batch.
void SNpcSet::StepSaveNpc() {
    int32_t saved = 0;
    while (m_SaveCursor != m_Registry.end() && saved < kSaveBatch) {
        SNpc* npc = Live(m_SaveCursor->second);
        // Moved on before the save, so the cursor no longer rests on the actor being handled.
        ++m_SaveCursor;
        if (npc == nullptr || !npc->IsSavable()) continue;
        const uint32_t before = m_SaveSeq;
        SaveNpc(npc->GetIndex());
        // Only saves that were really queued count towards the batch, since a skipped or failed
        // one brings no answer to continue the pass.
        if (m_SaveSeq != before) ++saved;
    }
    // The pass ends here when nothing was queued; otherwise the last save's result ends it.
    if (m_SaveCursor == m_Registry.end() && saved == 0) m_SaveAllState = 2;
}

// ---- passes

void SNpcSet::TimeTrigger40FPS() {
    const SEfStatContributer timed(kStatSlot);
    ++m_StepCount;
    // Even and odd ids take turns, so an actor is stepped on every second tick, at half the rate
    // of this trigger. Count 1 steps the odd ids and count 2 the even ones.
    m_StepParity = int32_t(m_StepCount & 1);
    const std::vector<SStepper>& list = m_Steppers[m_StepParity];
    // The size is read anew on every round and the position is a member, because a step may create
    // or remove actors. Register and Unregister then correct m_StepAt.
    for (m_StepAt = 0; m_StepAt < list.size();) {
        m_StepGone = false;
        // Copied out of the list, since the step may change the list and move its storage.
        const int32_t index = list[m_StepAt].index;
        if (SNpc* npc = Live(index)) {
            npc->TimeTrigger20FPS();
            // Destruction waits until the actor's own step has returned, so the actor isn't torn
            // down while its code is running.
            if (npc->IsDestroyPending()) Destroy(index);
        }
        if (!m_StepGone) ++m_StepAt;  // a removal in the step has moved the list on already
    }
    // Marks that no pass is running, so that later registry changes leave m_StepAt alone.
    m_StepParity = -1;
}

// Looks at one actor per tick, which spreads the periodic saves over time. With three actors a
// round takes four ticks: the fourth lands on the end, saves nothing, and the next one starts
// over.
void SNpcSet::TimeTrigger5FPS() {
    const SEfStatContributer timed(kStatSlot);
    if (m_Registry.empty()) return;
    const SRegistry::iterator start = m_SaveCursor;
    if (m_SaveCursor == m_Registry.end())
        m_SaveCursor = m_Registry.begin();
    else
        ++m_SaveCursor;
    if (m_SaveCursor == m_Registry.end() || m_SaveCursor == start) return;
    SNpc* npc = Live(m_SaveCursor->second);
    if (npc != nullptr && npc->IsSavable() && npc->IsNeedSave()) npc->Save();
}

// ---- lookups

int32_t SNpcSet::FindNpcIdxByID(uint32_t id) const {
    if (id == 0) return -1;
    auto it = m_Registry.find(id);
    return it != m_Registry.end() ? it->second : -1;
}

SNpc* SNpcSet::FindNpcByID(uint32_t id) const {
    return Live(FindNpcIdxByID(id));
}

// A linear search for an exact, case-sensitive match. When names repeat, the first one in registry
// order is returned, and a null name gives -1.
int32_t SNpcSet::FindNpcIdxByName(const char* name) const {
    for (const auto& [id, index] : m_Registry) {
        const SNpc* npc = Live(index);
        if (npc != nullptr && name != nullptr && strcmp(npc->GetName(), name) == 0) return index;
    }
    return -1;
}

SNpc* SNpcSet::FindNpcByName(const char* name) const {
    return Live(FindNpcIdxByName(name));
}

SNpc* SNpcSet::FindNpcBySpawnID(int32_t spawnId) const {
    for (const auto& [id, index] : m_Registry) {
        SNpc* npc = Live(index);
        // Player bodies are left out, so one whose attribute happens to hold the same number isn't
        // taken for a spawned actor.
        if (npc != nullptr && !npc->IsPlayerBody() && npc->GetUnaryAttr(npc_unary_spawnid) == spawnId)
            return npc;
    }
    return nullptr;
}

SNpc* SNpcSet::FindNpcByTemplateID(uint32_t templateId) const {
    for (const auto& [id, index] : m_Registry) {
        SNpc* npc = Live(index);
        if (npc != nullptr && npc->GetTemplateId() == templateId) return npc;
    }
    return nullptr;
}

void SNpcSet::DialogToNpc(SPlayer* player, uint32_t templateId) {
    SNpc* npc = FindNpcByTemplateID(templateId);
    if (player != nullptr && npc != nullptr) npc->Dialog(player->GetIndex());
}

const char* SNpcSet::GetNpcName(uint32_t templateId) const {
    SNpcTemplateQueryer t(templateId);
    return t.IsValid() ? t.GetStr(kNpcTaName) : "";
}

int32_t SNpcSet::GetNpcDlgId(uint32_t templateId) const {
    SNpcTemplateQueryer t(templateId);
    const int32_t id = t.IsValid() ? t.GetInt(kNpcTaDlgId) : 0;
    // Negative ids from the table become 0, the same answer as for an unknown template, so callers
    // have one value for no dialog.
    return id < 0 ? 0 : id;
}

int32_t SNpcSet::GetNpcReviveFrame(uint32_t templateId) const {
    SNpcTemplateQueryer t(templateId);
    return t.IsValid() ? t.GetInt(kNpcTaReviveFrame) : 0;
}

bool SNpcSet::GetNpcAutoPathPos(uint32_t templateId, SWorldPos& pos) const {
    SNpcTemplateQueryer t(templateId);
    // The fix column is tried first, and the ordinary one is read only when the first gives no
    // position.
    return t.IsValid() && (SMapPosStr2WorldPos(t.GetStr(kNpcTaAutoPathFix), pos) ||
                           SMapPosStr2WorldPos(t.GetStr(kNpcTaAutoPath), pos));
}

// Builds the bit mask used to look up the PK relation. Bit 1 is always set, 2 means the same
// actor, 4 two player bodies in the same team, and 16 that b is of normal type. Two team mates
// give 1 + 4 = 5, and a player against a normal actor gives 1 + 16 = 17.
uint32_t SNpcSet::GetPKCond(const SNpc* a, const SNpc* b) {
    if (a == nullptr || b == nullptr || !a->IsValid() || !b->IsValid()) return 1;
    uint32_t cond = 1;
    if (a == b) cond |= 2;
    const int32_t team = a->GetUnaryAttr(npc_unary_teamid);
    // Team 0 means no team, so two players without one don't count as team mates.
    if (a->IsPlayerBody() && b->IsPlayerBody() && team != 0 && team == b->GetUnaryAttr(npc_unary_teamid))
        cond |= 4;
    if (b->GetType() == npc_type_normal) cond |= 16;
    return cond;
}

// The first matching rule decides, so the order of the checks is part of the behaviour. The result
// is what b is to a and needn't be the same the other way round: a scene object is an enemy to a
// gamer, but that rule doesn't apply with the two swapped.
int32_t SNpcSet::GetRelation(const SNpc* a, const SNpc* b) {
    if (a == nullptr || b == nullptr || !a->IsValid() || !b->IsValid()) return npc_relation_none;
    if (a == b) return npc_relation_self;
    if (a->IsDialoger() || b->IsDialoger()) return npc_relation_dialog;
    if (a->IsGamerType() && b->GetType() == npc_type_sceneobj) return npc_relation_enemy;
    const bool gamers = a->IsGamerType() && b->IsGamerType();
    // It is enough for one of the two to stand in a safe area. As this precedes the camp check,
    // different camps don't make them enemies there.
    if (gamers && (a->IsInSafeArea() || b->IsInSafeArea())) return npc_relation_friend;
    const int32_t campA = a->GetUnaryAttr(npc_unary_camp);
    const int32_t campB = b->GetUnaryAttr(npc_unary_camp);
    // Camps decide as soon as one side has one: 2 against 2 are friends, while 2 against 0 are
    // enemies. The rules below are reached only when both are 0.
    if (campA != 0 || campB != 0) return campA != campB ? npc_relation_enemy : npc_relation_friend;
    if (gamers) {
        const SMap* ma = a->GetMap();
        const SMap* mb = b->GetMap();
        if ((ma != nullptr && ma->GetMapType() == 2) || (mb != nullptr && mb->GetMapType() == 2))
            return npc_relation_friend;
    }
    // From here on owners answer for their pets, in the checks for death and in the PK mode. The
    // condition mask further down is still built from a and b themselves.
    const SNpc* ra = Master(a);
    const SNpc* rb = Master(b);
    const SPlayer* playerB = rb->GetPlayer();
    // An actor with no player behind it treats a player as a friend while that player's
    // kActionFeelNpcAi action is disabled.
    if (ra->GetPlayer() == nullptr && playerB != nullptr && !playerB->IsActionEnabled(kActionFeelNpcAi))
        return npc_relation_friend;
    if (ra->IsDead() || rb->IsDead() || ra->IsDestroyPending() || rb->IsDestroyPending())
        return npc_relation_none;
    const SNpcPKRelationSet* table = SGetPKRelationSet();
    return table != nullptr ? table->GetRelation(ra->GetPKMode(), GetPKCond(a, b)) : npc_relation_none;
}

bool SNpcSet::RandomDropRule(uint32_t templateId, int32_t kind, uint32_t& moneyRule, uint32_t& itemRule,
                             uint32_t& money2Rule, int32_t& moneyCount, int32_t& itemCount,
                             int32_t& money2Count) {
    SNpcTemplateQueryer t(templateId);
    // One roll picks the drop strategy. Without a strategy the result is false and the output
    // arguments keep their old values.
    const int strategy = t.IsValid() ? t.ChooseDropStrategy(kind, SLogicRand(10000)) : -1;
    if (strategy < 0) return false;
    auto attr = [&](SNpcTemplateDropAttr a) { return t.GetDropAttr(kind, strategy, a); };
    moneyRule = uint32_t(attr(kDropMoneyRule));
    itemRule = uint32_t(attr(kDropItemRule));
    money2Rule = uint32_t(attr(kDropMoney2Rule));
    moneyCount = SNpcRollDropCount(attr(kDropMoneyMin), attr(kDropMoneyMax));
    itemCount = SNpcRollDropCount(attr(kDropItemMin), attr(kDropItemMax));
    money2Count = SNpcRollDropCount(attr(kDropMoneyMin), attr(kDropMoneyMax));
    return true;
}

// ---- client messages

SNpc* SNpcSet::Body(int32_t playerIndex) const {
    const SPlayer* player = g_Players.Get(playerIndex);
    return player != nullptr ? player->GetNpc() : nullptr;
}

// Entry point for movement commands. The first byte names the command, and the handlers rely on
// the checks made here: they use the player and its body without testing them for null.
void SNpcSet::ProcessClientMsg(int32_t playerIndex, const uint8_t* data, int32_t length) {
    if (data == nullptr || length < 1 || data[0] < kNpcCmdFirst || data[0] > kNpcCmdLast) return;
    const uint8_t family = data[0];
    // The length must match exactly, so the handlers can read their fixed fields without checking
    // what is left.
    if (length != SNpcCmdLength(family)) return;
    SByteReader in(data, size_t(length));
    in.Skip(1);
    SNpc* body = Body(playerIndex);
    if (body == nullptr) return;
    // Commands numbered above 5 are dropped while the server controls the body; the lower ones
    // still get through.
    if (family > 5 && body->IsSvrCtrling()) return;
    switch (family) {
        case kNpcCmdPosSync:
            return ProcessNpcPosSync(playerIndex, in);
        case kNpcCmdDirSync:
            return ProcessNpcDirSync(playerIndex, in);
        case kNpcCmdPosReq:
            return ProcessPosReq(playerIndex, in);
        case kNpcCmdJump:
            return ProcessCmdJump(playerIndex, in);
        case kNpcCmdJumpDir:
            return ProcessCmdJumpDir(playerIndex, in);
        case kNpcCmdCancelCatched:
            return ProcessCmdReqCancelCatched(playerIndex, in);
        case kNpcCmdDodge:
            return ProcessCmdDodge(playerIndex, in);
        case kNpcCmdRun:
            return ProcessCmdRun(playerIndex, in);
        case kNpcCmdStep:
            return ProcessCmdStep(playerIndex, in);
        default:
            break;
    }
}

// The command is accepted and ignored, so its data doesn't change the actor's position.
void SNpcSet::ProcessNpcPosSync(int32_t, SByteReader&) {}

void SNpcSet::ProcessNpcDirSync(int32_t playerIndex, SByteReader& in) {
    SPlayer* player = g_Players.Get(playerIndex);
    SNpc* body = Body(playerIndex);
    const uint16_t dir = in.U16(), viewDir = in.U16();
    // The view direction is stored in any case, while the body turns only when it is alive and not
    // casting.
    player->SetClientDir(viewDir);
    if (body->IsAlive() && body->GetAction().GetDoing() != npc_doing_cast) body->Turn(dir, 0, 1, 1, 0);
}

void SNpcSet::ProcessPosReq(int32_t playerIndex, SByteReader& in) {
    g_Players.Get(playerIndex)->GetSyncMgr().ReqSyncNpcPos(in.U32());
}

void SNpcSet::ProcessCmdJumpDir(int32_t playerIndex, SByteReader& in) {
    SNpc* body = Body(playerIndex);
    const uint16_t x = in.U16(), y = in.U16();
    if (body->CanMove()) body->ForceChgJumpDir(x, y);
}

void SNpcSet::ProcessCmdReqCancelCatched(int32_t playerIndex, SByteReader&) {
    Body(playerIndex)->ReqCancelCatched();
}

void SNpcSet::ProcessCmdDodge(int32_t playerIndex, SByteReader& in) {
    const uint16_t dir = in.U16();
    // The fields are read into locals first because the order in which function arguments are
    // evaluated isn't fixed, and the reads must follow the message layout.
    const uint8_t actDir = in.U8(), distType = in.U8();
    Body(playerIndex)->ForceDodge(dir, actDir, distType);
}

void SNpcSet::ProcessCmdJump(int32_t playerIndex, SByteReader& in) {
    SNpc* body = Body(playerIndex);
    const uint16_t dir = in.U16(), speed = in.U16();
    SLogicVectorBase pos;
    pos.x = in.I32();
    pos.y = in.I32();
    pos.z = in.I32();
    const uint8_t level = in.U8(), flags = in.U8();
    // Negative coordinates can't be a position on the map, so the whole command is dropped before
    // the position is looked at.
    if (!body->CanMove() || pos.x < 0 || pos.y < 0 || pos.z < 0) return;
    // Done before the jumping test, so the client's position is considered even when the jump
    // itself is then ignored.
    body->ChkAgreeClientPos(pos);
    SNpcAction& action = body->GetAction();
    if (action.IsActJumping()) return;
    body->ForceJump(dir, speed, level, 1, 0, flags);
}

void SNpcSet::ProcessCmdRun(int32_t playerIndex, SByteReader& in) {
    SNpc* body = Body(playerIndex);
    const uint16_t dir = in.U16();
    const int32_t x = in.I32(), y = in.I32();
    const uint8_t flag = in.U8();
    if (x < 0 || y < 0) return;
    body->Turn(dir, 0, 0, 1, 0);
    // The goal is bound to the map: the run's distances are taken from it, and overflowed for
    // goals far off it.
    const SMap* map = body->GetMap();
    // Without a map there is nothing to bind to, and the goal is used as sent. Its z is 0 on input
    // because the command carries only x and y.
    const SLogicVectorBase goal = map != nullptr ? map->BoundToMap({x, y, 0}) : SLogicVectorBase{x, y, 0};
    body->GetAction().ForceRun(goal.x, goal.y, npc_run_run, flag);
}

void SNpcSet::ProcessCmdStep(int32_t playerIndex, SByteReader& in) {
    SNpc* body = Body(playerIndex);
    const uint16_t dir = in.U16();
    const uint8_t step = in.U8();
    // Step directions run from 0 to 3; a value of 4 or more is dropped before the body turns.
    if (!body->CanMove() || step >= kStepDirNum) return;
    body->Turn(dir, 0, 0, 1, 0);
    body->Step(step);
}
