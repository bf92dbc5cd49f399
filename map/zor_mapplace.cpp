// The placement of actors and players on a map and their removal: the checks of a place and of
// an entry, linking into the zones with the messages of entering and leaving, and the steps
// around them that the actor and the map's scripts run. Called on the owning world core's
// thread only.
#include <cstdio>
#include <string>

#include "actor/zor_npc.h"
#include "db/zor_dbprocs.h"
#include "map/zor_centerinstshrdata.h"
#include "map/zor_centermapmgr.h"
#include "map/zor_map.h"
#include "map/zor_mapset.h"
#include "map/zor_maptemplate.h"
#include "map/zor_maptplcols.h"
#include "player/zor_player.h"
#include "script/zor_scriptcallhelper.h"
#include "server/zor_centershrdata.h"
#include "server/zor_servercore.h"

namespace {

// Placement refusals and faults: event 4, level 1, flags 1 unless a step names others.
void PlaceLog(const std::string& text, SSysDbgLogEvent event = kSysLogPlayer,
              SSysDbgLogLevel level = kSysLevelInfo) {
    SSysDbgLog(text.c_str(), event, level, kSysLogToDb);
}

// The center's war log switch: the "failed, because" lines of placements.
constexpr int32_t kShrWarLogSwitch = 6750;
// Actor template special flag: the actor stands anywhere, walls included.
constexpr int32_t kNpcSpecialStandAnywhere = 2;
// A placement tests the ground from this far above the point.
constexpr int32_t kBarrierTestRaise = 100;
// Map types whose actors are synchronised at the slower rate: the peaceful ones.
constexpr int32_t kMapTypePeace = 0;
constexpr int32_t kMapTypeLeague = 4;

bool WarLogOn() {
    return SGetCenterComShrData(kShrWarLogSwitch) != 0;
}

// The line holds 96 bytes, and snprintf cuts a longer text to fit. A format with a single %d
// leaves b unused.
std::string Printed(const char* format, int32_t a, int32_t b = 0) {
    char line[96];
    std::snprintf(line, sizeof line, format, a, b);
    return line;
}

}  // namespace

int SMap::ChkBarrier(const SLogicVectorBase& pos, SLogicVectorBase& out, SLogicBarrier* own,
                     int32_t moveFilter, SLogicBarrier** hit, int32_t checkFlags) {
    out = pos;
    out.z += kBarrierTestRaise;
    int32_t ground = -1;
    const bool blocked = m_Geometry.CheckPosBarrier(out, &ground, own, moveFilter, hit, checkFlags, nullptr);
    out.z = ground;
    return blocked ? 1 : 0;
}

// Runs the checks from the cheapest to the dearest: map closing, body, entry conditions, then the
// place itself through CanAddNpc. adjusted is written only by that last step, so an earlier
// refusal leaves it as the caller set it.
bool SMap::CanAddPlayer(int32_t playerIndex, const SLogicVectorBase& pos, SLogicVectorBase& adjusted) {
    SPlayer* player = SLivePlayer(playerIndex);
    if (player == nullptr) return false;
    if (IsClosing()) {
        if (WarLogOn())
            PlaceLog(std::string("--") + player->GetName() + " CanAddPlayer failed, because map to close");
        return false;
    }
    const SNpc* body = player->GetNpc();
    if (body == nullptr || !body->IsValid()) {
        if (WarLogOn())
            PlaceLog(std::string("--") + player->GetName() +
                     " CanAddPlayer failed, because nNpcIndex is invalid");
        return false;
    }
    if (const int code = ChkEnterCondition(player, kEnterChkPlace); code != 0) {
        PlaceLog(std::string(player->GetName()) + " ChgMap failed! To:" + std::to_string(m_TemplateId) +
                 "Result:" + std::to_string(code));
        return false;
    }
    if (CanAddNpc(body->GetIndex(), pos, adjusted)) return true;
    PlaceLog(std::string(player->GetName()) + " ChgMap failed! To:" + std::to_string(m_TemplateId) +
             "Barried");
    return false;
}

// Returns 0 when the player may enter, otherwise the code of the first test that fails: 1 without
// a template row, the map set's own code, 128 for a full map, 256 for the wrong owner, 512 for the
// script's refusal. mask chooses which of the last three tests run.
int SMap::ChkEnterCondition(SPlayer* player, uint32_t mask) {
    const SMapTemplateQueryer row(m_TemplateId);
    if (!row.IsValid()) return 1;
    // A map that is not an instance admits everyone here: neither its player limit nor the script
    // is asked.
    if (row.GetInt(kMapTplIsInstance) == 0) return 0;
    const SMapSet* maps = SGetMapSet();
    const int basic =
        maps != nullptr ? maps->BasicChkCanEnter(m_TemplateId, player->GetIndex(), m_InstanceLv, 1023) : 0;
    if (basic != 0) return basic;
    const int32_t limit = row.GetInt(kMapTplMaxPlayerCount);
    // The newcomer is not yet in m_PlayerCount, so with a limit of 40 the player who finds 40 on
    // the map is refused. A limit of 0 or less means no limit.
    if ((mask & kEnterChkPlayerLimit) != 0 && limit >= 1 && m_PlayerCount >= uint32_t(limit)) return 128;
    // Owner type 1 is matched by the player's UUID string and type 2 by the team id. A map with
    // another owner type passes this test for everyone.
    if ((mask & kEnterChkOwner) != 0 && ((m_OwnerType == 1 && m_Owner != player->GetUUIDStr()) ||
                                         (m_OwnerType == 2 && uint32_t(player->GetTeamId()) != m_OwnTeam)))
        return 256;
    if ((mask & kEnterChkScript) != 0) {
        IScriptEnv* env = SGetScriptEnv();
        if (env == nullptr) return 512;
        SScriptCallHelper call(env, SSDataPath("MapEnv", "ChkEnterCond"), 0);
        int32_t admitted = 0;
        // The chain stops at the first step that fails. A failed push or call, a missing result
        // and an answer of 0 all refuse the entry, so a broken script keeps players out. The
        // pushes set the script's argument order: template id, map, player.
        if (!call.IsValid() || !env->PushVal(int(m_TemplateId)) ||
            !env->PushVal(SSCRIPTOBJARG{this, "SMap"}) || !env->PushVal(SSCRIPTOBJARG{player, "SPlayer"}) ||
            !call.DoCall() || call.GetResultNum() < 1 || !env->ToVal(call.ResultIdx2StackIdx(0), admitted) ||
            admitted == 0)
            return 512;
    }
    return 0;
}

// Decides whether an actor can stand at pos and puts the point to use in adjusted. That is pos
// itself when no ground test is made, or pos with its height set to the ground when the test
// passes.
bool SMap::CanAddNpc(int32_t npcIndex, const SLogicVectorBase& pos, SLogicVectorBase& adjusted) {
    adjusted = pos;
    const SNpc* npc = SLiveNpc(npcIndex);
    if (npc == nullptr) return false;
    if (pos.x < 0 || pos.y < 0 || pos.z < 0) {
        if (WarLogOn())
            PlaceLog(std::string("--") + npc->GetName() + " CanAddNpc failed, because Pos is invalid, X:" +
                     std::to_string(pos.x) + "Y:" + std::to_string(pos.y) + "Z:" + std::to_string(pos.z));
        return false;
    }
    int32_t zone = -1;
    if (!MapCoordToZoneIdx(pos, zone)) {
        if (WarLogOn())
            PlaceLog(std::string("--") + npc->GetName() + " CanAddNpc failed, because nZoneIndex is invalid");
        return false;
    }
    // These actors and maps skip the ground test, so the height asked for is kept as it is.
    if ((npc->GetSpecialFlags() & kNpcSpecialStandAnywhere) != 0 || !m_Geometry.HasNavigation()) return true;
    SLogicVectorBase ground;
    if (ChkBarrier(pos, ground, nullptr, 0, nullptr, GetBarrierChkFlag()) == 0) {
        adjusted = ground;
        return true;
    }
    // A player who is already in the world is refused without a log line. Other blocked placements
    // are logged with the map and the coordinates.
    const SPlayer* player = npc->IsPlayerBody() ? npc->GetPlayer() : nullptr;
    if (player != nullptr && player->IsInWorld()) return false;
    const std::string who = player != nullptr
                                ? std::string(npc->GetName()) + "Player Attach failed! To:"
                                : std::string(npc->GetName()) + "Npc " +
                                      std::to_string(npc->GetTemplateId()) + " Attach failed! To:";
    PlaceLog(who + std::to_string(m_TemplateId) + "X:" + std::to_string(pos.x) +
             " Y:" + std::to_string(pos.y) + " Z:" + std::to_string(pos.z));
    return false;
}

// Raises the count and copies it to the instance's shared data when the map has any. AddPlayer
// calls it only once the player is linked and still on this map.
void SMap::OnPlayerPlaced() {
    ++m_PlayerCount;
    if (m_ShrData == nullptr) return;
    m_ShrData->ChgComData(kInstShrPlayerCnt, int32_t(m_PlayerCount));
    // A channel filled past the center's recycle count is no longer emptied.
    if (m_ShrData->GetComData(kInstShrRecycleReq) != 0 &&
        int64_t(m_PlayerCount) > SGetCenterComShrData(kChnlRecycleShrSlot))
        m_ShrData->ChgComData(kInstShrRecycleReq, 0);
}

// The count is unsigned, so the test for zero keeps it from wrapping round to a huge number that
// would make the map look full.
void SMap::OnPlayerRemoved() {
    if (m_PlayerCount > 0) --m_PlayerCount;
    if (m_ShrData != nullptr) m_ShrData->ChgComData(kInstShrPlayerCnt, int32_t(m_PlayerCount));
}

// Places an actor by position: checks the point, links the actor into the zone through the
// overload that takes a zone index, then sets its map, position, barrier and sync rate. Returns 1
// on success and 0 otherwise.
int SMap::AddNpc(int32_t npc, const SLogicVectorBase& pos) {
    SLogicVectorBase out{-1, -1, -1};
    int32_t zone = -1;
    SNpc* actor = SLiveNpc(npc);
    // The zone is worked out from out, the adjusted point, because that is where the actor will
    // stand.
    if (actor == nullptr || !CanAddNpc(npc, pos, out) || !MapCoordToZoneIdx(out, zone)) return 0;
    if (AddNpc(npc, zone) == 0) {
        PlaceLog("AddNpc failed to map", kSysLogGeneral);
        return 0;
    }
    actor->SetMapZone(m_Index, zone);
    // A body's position hook runs with the map's entry steps.
    actor->SetPos(out, 1, 0, actor->IsPlayerBody() ? 0 : 1);
    actor->AddBarrier();
    actor->SwitchSyncMode(m_MapType != kMapTypePeace && m_MapType != kMapTypeLeague ? npc_sync_fast
                                                                                    : npc_sync_normal);
    // The zone is read again from the actor, not taken from the local variable, since the steps
    // above may have changed it.
    if (GetZone(actor->GetZoneIdx()) == nullptr) return 0;
    DistranparentNpcInMap(npc);
    if (!actor->IsPlayerBody()) actor->OnChgMapDone();
    // A persistent actor's place is kept with it, so that its map's load finds it there.
    if (actor->IsSavable()) {
        SDBAddNpcMapRelation(actor->GetUUIDStr(), int(m_TemplateId), int(m_InstanceId), out.x, out.y, out.z,
                             nullptr, 0, -1);
        actor->SetForceSave(true);
    }
    return 1;
}

// The leave hook runs first, while the actor is still linked to the map. DoRemoveNpc then looks
// the index up afresh and checks the map again, in case the hook removed or moved the actor.
void SMap::RemoveNpc(int32_t npc) {
    OnNpcLeave(SLiveNpc(npc));
    DoRemoveNpc(npc);
}

void SMap::OnNpcLeave(SNpc* npc) {
    if (npc != nullptr) npc->OnChgMap();
}

// Unlinks an actor without running its leave hook. The order matters: OnNpcRmved and the zone's
// removal need the actor's zone index, so SetMapZone clears it only after them, and the barrier
// goes before the position is wiped.
void SMap::DoRemoveNpc(int32_t npc) {
    SNpc* actor = SLiveNpc(npc);
    if (actor == nullptr || actor->GetMap() != this) return;
    OnNpcRmved(npc);
    if (GetZone(actor->GetZoneIdx()) == nullptr) return;
    RemoveNpc(npc, actor->GetZoneIdx());
    actor->RmvBarrier();
    actor->SetMapZone(-1, -1);
    actor->SetPos(SLogicVectorBase{-1, -1, -1}, 0, 0, 0);
}

// Places the player's body first and then the player in the same zone. The count, the sync and the
// entry step follow only when both are linked.
int SMap::AddPlayer(int32_t playerIndex, const SLogicVectorBase& pos) {
    SPlayer* player = SLivePlayer(playerIndex);
    if (player == nullptr) {
        PlaceLog(Printed("%d Map Invalid AddPlayer nPlayerIndex is invalid\n", int32_t(m_TemplateId)));
        return 0;
    }
    // A player must have left the old map before being added to another. Being on this same map is
    // refused too.
    if (const SMap* old = player->GetMap()) {
        PlaceLog(Printed("%d Map Invalid AddPlayer OldMap:%d\n", int32_t(m_TemplateId),
                         int32_t(old->GetTemplateId())));
        return 0;
    }
    SLogicVectorBase out{-1, -1, -1};
    int32_t zone = -1;
    if (!CanAddPlayer(playerIndex, pos, out) || !MapCoordToZoneIdx(out, zone)) return 0;
    SNpc* body = player->GetNpc();
    // AddNpc checks the point a second time, now starting from the ground height that CanAddPlayer
    // found.
    if (body == nullptr || AddNpc(body->GetIndex(), out) == 0) return 0;
    // The body is already linked at this point, so it is taken out again; otherwise it would stay
    // on the map without its player.
    if (AddPlayer(playerIndex, body->GetZoneIdx()) == 0) {
        RemoveNpc(body->GetIndex());
        return 0;
    }
    if (player->GetMap() != this) return 0;
    // The count goes up before OnPlayerEnter, so what that step reads from it includes the
    // newcomer.
    OnPlayerPlaced();
    PlayerEnterSync(playerIndex);
    OnPlayerEnter(player);
    return 1;
}

// Undoes AddPlayer. The leave steps run first, with everything still linked, and since they can
// move the player, the map is compared again after each of them.
void SMap::RemovePlayer(int32_t playerIndex) {
    SPlayer* player = SLivePlayer(playerIndex);
    SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    if (body == nullptr) return;
    const int32_t zone = body->GetZoneIdx();
    OnNpcLeave(body);
    if (player->GetMap() != this) {
        PlaceLog("OnNpcLeave", kSysLogScript, kSysLevelImportant);
        return;
    }
    OnPlayerLeave(player);
    // A change of map or zone during the leave steps is logged. A changed zone alone does not stop
    // the removal, which reads the current zone below; a changed map ends it at the next test.
    if (player->GetMap() != this || body->GetZoneIdx() != zone) {
        const SMap* now = player->GetMap();
        PlaceLog(Printed("%d Map RmvTrans CurMap:%d\n", int32_t(m_TemplateId),
                         now != nullptr ? int32_t(now->GetTemplateId()) : 0));
    }
    if (player->GetMap() != this) return;
    OnPlayerRemoved();
    if (GetZone(body->GetZoneIdx()) == nullptr) return;
    RemovePlayer(playerIndex, body->GetZoneIdx());
    // DoRemoveNpc is used in place of RemoveNpc because OnNpcLeave has already run above, and the
    // body's leave hook would otherwise run twice.
    DoRemoveNpc(body->GetIndex());
    PlayerLeaveSync(playerIndex);
}
