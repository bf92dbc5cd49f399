// A world player's maps and transfers: placing the body on a map and taking it off, map
// changes on this world, the scheduled transfer through fallback destinations, the hand-over
// of a destination on another world to the transport, server exchanges and what the record
// does on entering and leaving a map.
#include <cstdio>

#include "actor/zor_npc.h"
#include "actor/zor_npcset.h"
#include "map/zor_map.h"
#include "map/zor_maprevivecfg.h"
#include "map/zor_mapset.h"
#include "map/zor_maptemplate.h"
#include "player/zor_player.h"
#include "player/zor_playerproto.h"
#include "player/zor_playerset.h"
#include "player/zor_worldplayertransport.h"
#include "runtime/zor_time.h"
#include "script/zor_scriptvalpacker.h"
#include "server/zor_runnerloger.h"
#include "server/zor_scriptrpc.h"
#include "server/zor_worldcomm.h"
#include "server/zor_worldcore.h"

namespace {

constexpr uint32_t kStatusChangeMap = 1217;
constexpr int32_t kMaxTransTries = 10;
constexpr int32_t kRpcBuffer = 10240;
constexpr uint32_t kTransFlagLocalRevive = 64;
// Line changes: the player strings shown for a line no world has open and for a busy one.
constexpr int32_t kChnlBusyLimit = 10;
constexpr int32_t kMapTypeGameInstance = 1;  // map_type_gameinstance

// Writes to the player log whatever the center's trace switch says, unlike Trace; it is used for
// failures that must show up in every run.
void Always(const char* text) {
    SSysDbgLog(text, kSysLogPlayer, kSysLevelImportant, kSysLogNoDb);
}

SLogicVectorBase Xyz(const SWorldPos& p) {
    return SLogicVectorBase{p.x, p.y, p.z};
}

}  // namespace

// Sets the position that AttachMap tries first, before any scheduled point.
void SPlayer::SetSavedPos(const SWorldPos& pos) {
    m_ExchgPos = pos;
}

// Places a body that stands on no map, together with its creature. The checks come before the
// first change, so a refusal by one of them leaves both where they were. Failures are reported
// through Trace and so appear only while tracing is on.
bool SPlayer::AttachNpcToMap(int32_t mapIdx, const SLogicVectorBase& pos) {
    char line[160];
    const SMap* map = g_Maps.Get(mapIdx);
    if (map == nullptr || !map->IsValid()) {
        Trace("AttachNpcToMap failed! nMapIdx is invalid");
        return false;
    }
    if (pos.x < 0 || pos.y < 0 || pos.z < 0) {
        std::snprintf(line, sizeof line, "AttachNpcToMap failed! self pos is invalid,MapTmpId:%uInstId:%u",
                      map->GetTemplateId(), map->GetInstanceId());
        Trace(line);
        return false;
    }
    SNpc* body = GetNpc();
    if (body == nullptr) {
        std::snprintf(line, sizeof line, "AttachNpcToMap failed! m_NpcIndex is invalid,MapTmpId:%uInstId:%u",
                      map->GetTemplateId(), map->GetInstanceId());
        Trace(line);
        return false;
    }
    // A body still on a map is refused, not moved: it has to be taken off first by DettachMap, or
    // LocalChangeMap has to be used.
    if (const SMap* old = body->GetMap()) {
        std::snprintf(line, sizeof line, "AttachNpcToMap failed! Dumplicate PlayerMap Old:%u New:%u",
                      old->GetTemplateId(), map->GetTemplateId());
        Trace(line);
        return false;
    }
    SNpc* pet = body->GetCreature();
    // The creature goes first, so if it cannot be placed the body has not been touched yet.
    if (pet != nullptr && !SGetNpcSet()->Add(pet->GetIndex(), mapIdx, pos)) {
        std::snprintf(line, sizeof line, "AttachNpcToMap failed! add creature failed,MapTmpId:%uInstId:%u",
                      map->GetTemplateId(), map->GetInstanceId());
        Trace(line);
        return false;
    }
    if (!SGetNpcSet()->Add(m_NpcIndex, mapIdx, pos)) {
        std::snprintf(line, sizeof line, "AttachNpcToMap failed! add npc failed,MapTmpId:%uInstId:%u",
                      map->GetTemplateId(), map->GetInstanceId());
        Trace(line);
        // The creature is already on the map when the body fails; it is taken off again so that it
        // does not stay there without its owner.
        if (pet != nullptr) SGetNpcSet()->Remove(pet->GetIndex());
        return false;
    }
    // The map's entry steps (run by the placement) end with OnEnterMap.
    body->PosReact();
    if (pet != nullptr) pet->PosReact();
    return true;
}

// Takes the creature off first and then the body. Without a body or a map it does nothing, so it
// can be called for a player who is already off the map.
void SPlayer::DettachMap() {
    SNpc* body = GetNpc();
    SMap* map = body != nullptr ? body->GetMap() : nullptr;
    if (map == nullptr) return;
    if (SNpc* pet = body->GetCreature()) SGetNpcSet()->Remove(pet->GetIndex());
    SGetNpcSet()->Remove(m_NpcIndex);
}

// Moves a player between two maps of this world, or within one. On another map the order is to ask
// the target, leave the old map and enter the new one.
bool SPlayer::LocalChangeMap(int32_t mapIdx, const SLogicVectorBase& pos) {
    SMap* target = g_Maps.Get(mapIdx);
    if (target == nullptr || !target->IsValid()) {
        Trace(" LocalChangeMap failed! nMapIdx is invalid");
        return false;
    }
    SNpc* body = GetNpc();
    if (body == nullptr) {
        Trace(" LocalChangeMap failed! pNpc is SNULL!");
        return false;
    }
    SNpc* pet = body->GetCreature();
    SMap* current = body->GetMap();
    // On the same map the body jumps without leaving, so the steps of leaving and entering a map
    // are not needed. A move to the exact present position succeeds without doing anything.
    if (current == target) {
        const SLogicVectorBase& at = body->GetPos();
        if (at.x == pos.x && at.y == pos.y && at.z == pos.z) return true;
        if (pet != nullptr && !pet->TransTo(pos, 0, 1)) {
            Trace(" LocalChangeMap failed! creature transto failed!");
            return false;
        }
        if (!body->TransTo(pos, 0, 1)) {
            Trace(" LocalChangeMap failed! pNpc transto failed!");
            return false;
        }
        return true;
    }
    char line[160];
    SLogicVectorBase adjusted{};
    // The target is asked for the body and the creature before the old map is left, because a
    // refusal here can still leave the player where it is. It also returns the positions to use,
    // which may differ from the one requested.
    if (!target->CanAddPlayer(m_Index, pos, adjusted)) {
        std::snprintf(line, sizeof line, "%s LocalChangeMap CanAddPlayer failed! To:%u Inst:%u", GetName(),
                      target->GetTemplateId(), target->GetInstanceId());
        Always(line);
        return false;
    }
    SLogicVectorBase petAt{};
    if (pet != nullptr && !target->CanAddNpc(pet->GetIndex(), pos, petAt)) {
        Trace(" LocalChangeMap failed! CanAddCreature failed!");
        return false;
    }
    DettachMap();
    // DettachMap returns no result, so the map is read again. If the body is still on one, it must
    // not be added to a second.
    if (const SMap* kept = GetMap()) {
        std::snprintf(line, sizeof line, "%sGotoMap failed! To:%u Keep:%u", GetName(),
                      target->GetTemplateId(), kept->GetTemplateId());
        Always(line);
        return false;
    }
    // The old map has been left by now and there is no place to fall back to, so a failure here
    // goes to OnAttachFailed and not just back to the caller.
    if ((pet != nullptr && !SGetNpcSet()->Add(pet->GetIndex(), mapIdx, petAt)) ||
        !SGetNpcSet()->Add(m_NpcIndex, mapIdx, adjusted)) {
        std::snprintf(line, sizeof line, "%sLocalChangeMap AddPlayer failed! To:%u Inst:%u", GetName(),
                      target->GetTemplateId(), target->GetInstanceId());
        Always(line);
        OnAttachFailed();
        return false;
    }
    return true;
}

// Returns 0 when the body is placed or moved, 1 when that failed and 2 when the destination was
// handed to the exchange between worlds. After a 2 the player has not arrived yet and the caller
// must wait.
int32_t SPlayer::GoToMap(uint32_t mapTpl, const SLogicVectorBase& pos, uint32_t instId) {
    char line[192];
    std::snprintf(line, sizeof line, " GoToMap, TmpId:%u InstId:%u Pos:%d,%d,%d WorldId:%u", mapTpl, instId,
                  pos.x, pos.y, pos.z, SGetCurWorldId());
    Trace(line);
    // Template 0 and negative coordinates are refused here, so the empty position that
    // GetRevivePos returns when it finds nothing cannot start a transfer.
    if (mapTpl < 1 || pos.x < 0 || pos.y < 0 || pos.z < 0) return 1;
    SMapSet* maps = SGetMapSet();
    const int32_t mapIdx = maps != nullptr ? maps->FindMapIdx(mapTpl, instId) : -1;
    // A map found on this world is always used directly; only a map that is not here leads to an
    // exchange.
    if (mapIdx >= 0) {
        if (m_IsInWorld != 0) return LocalChangeMap(mapIdx, pos) ? 0 : 1;
        return AttachNpcToMap(mapIdx, pos) ? 0 : 1;
    }
    if (ToExchangeWorld(SWorldPos{mapTpl, instId, pos.x, pos.y, pos.z})) return 2;
    std::snprintf(line, sizeof line, "%s GoToMap FindMapIdx failed! To:%u Inst:%u", GetName(), mapTpl,
                  instId);
    Always(line);
    return 1;
}

// Asks the transport to bring the player to a map of another world. m_ExchgPos is both the
// destination that AttachMap reads later and the mark of a request under way.
bool SPlayer::ToExchangeWorld(const SWorldPos& target) {
    if (!target.IsUsable()) return false;
    // The same destination asked for twice counts as accepted, without a second request to the
    // transport. The comparison covers the whole position, so another coordinate on the same map
    // is a new request.
    if (target.SameBytes(m_ExchgPos)) return true;
    // A player who is logging out starts no new transfer, which would compete with the logout
    // already asked of the transport.
    if (m_State == kPlayerStateLogout) return false;
    SWorldPlayerTransport* trans = SGetWorldPlayerTransport();
    if (trans != nullptr && trans->ReqTransToMap(m_Index, target.mapTemplateId, target.instanceId))
        m_ExchgPos = target;
    return true;
}

// Tries the pending position first and then the points of the running schedule. With neither left
// to try, the attempt ends in OnAttachFailed.
void SPlayer::AttachMap() {
    Trace("AttachMap!");
    if (m_ExchgPos.IsUsable()) {
        const SWorldPos target = m_ExchgPos;
        // Emptied before the attempt and kept in a copy: if the placement fails, the same position
        // is not tried directly again, and ToExchangeWorld does not mistake it for a request still
        // under way.
        m_ExchgPos.Unset();
        SMapSet* maps = SGetMapSet();
        const int32_t mapIdx =
            maps != nullptr ? maps->FindMapIdx(target.mapTemplateId, target.instanceId) : -1;
        if (mapIdx >= 0 && AttachNpcToMap(mapIdx, Xyz(target))) {
            if (m_TransSchedule != kTransNone) EndScheduleTrans();
            return;
        }
    }
    // Resumes the schedule after the point that brought the player here. If the queue was
    // destination, revive, give up and the destination failed on arrival, the revive position is
    // next.
    if (m_TransSchedule != kTransNone) {
        ExcScheduleTrans();
        return;
    }
    char line[128];
    std::snprintf(line, sizeof line, "%sAttachPlayer failed! To:%u Inst:%u", GetName(),
                  m_ExchgPos.mapTemplateId, m_ExchgPos.instanceId);
    Always(line);
    OnAttachFailed();
}

// Drops the points of an earlier schedule, so it must be called before the new points are pushed,
// and ExcScheduleTrans after them.
void SPlayer::BeginScheduleTrans(uint32_t kind) {
    m_TransSchedule = kind;
    m_TransPoints.clear();
}

// Resetting the kind is what lets ChangeOutMap, ChangeMap and ChangeToRevivePos start a schedule
// of their own again.
void SPlayer::EndScheduleTrans() {
    m_TransPoints.clear();
    m_TransSchedule = kTransNone;
}

// Tries the queued points in order until one takes the player, one needs another world or the
// give-up point is reached. Positions are read when their point has its turn, not when it is
// queued.
void SPlayer::ExcScheduleTrans() {
    char line[256];
    while (!m_TransPoints.empty()) {
        const int32_t point = m_TransPoints.front();
        // Taken off the queue before it is tried, so a point that fails is not repeated when
        // AttachMap comes back to the schedule.
        m_TransPoints.pop_front();
        SWorldPos dest;
        switch (point) {
            case kTransPointChgTo:
                dest = m_ChgToPos;
                break;
            case kTransPointLeave:
                dest = m_LeavePos;
                break;
            case kTransPointInstRem:
                dest = m_InstanceRemPos;
                break;
            case kTransPointRevive:
                dest = GetRevivePos();
                break;
            // The last resort: it logs the positions that were considered and hands the player to
            // OnAttachFailed. Points queued after it would not be reached.
            case kTransPointGiveUp: {
                const SWorldPos revive = GetRevivePos();
                std::snprintf(line, sizeof line,
                              "%s Trans attach failed! To:%uInst:%u RevP:%uLeavePos:%uRem:%uTryTimes:%d",
                              GetName(), m_ChgToPos.mapTemplateId, m_ChgToPos.instanceId,
                              revive.mapTemplateId, m_LeavePos.mapTemplateId, m_InstanceRemPos.mapTemplateId,
                              m_TransTryTimes);
                Always(line);
                OnAttachFailed();
                return;
            }
            default:
                break;
        }
        // A destination that is not set is passed over without a log line, so a schedule may list
        // points that do not apply to this player.
        if (!dest.IsUsable()) continue;
        const int32_t result = GoToMap(dest.mapTemplateId, Xyz(dest), dest.instanceId);
        if (result == 0) {
            EndScheduleTrans();
            return;
        }
        // The transfer goes on in another world. The kind and the remaining points are kept on
        // purpose, for AttachMap to continue with if the arrival fails.
        if (result == 2) return;
        std::snprintf(line, sizeof line, "%s ChgMap failed! To:%u", GetName(), dest.mapTemplateId);
        Always(line);
    }
}

// Moves the player to a map by template and instance. On the map it already stands on this is a
// plain jump; otherwise a schedule with fallbacks is started. A player without a map is ignored.
void SPlayer::ChangeMap(uint32_t mapTpl, const SLogicVectorBase& pos, uint32_t instId, int32_t param) {
    SNpc* body = GetNpc();
    SMap* map = body != nullptr ? body->GetMap() : nullptr;
    if (map == nullptr) return;
    if (map->GetTemplateId() == mapTpl && map->GetInstanceId() == instId) {
        body->TransTo(pos, uint32_t(param), 1);
        return;
    }
    body->GetStatusList().AddStatus(body->GetIndex(), kStatusChangeMap, uint32_t(param), 0, mapTpl, 0,
                                    nullptr, 0, 0, kStatusPersistKeep);
    // While such a change is already running, a second call adds the status but keeps the first
    // destination and its queue.
    if (m_TransSchedule == kTransChangeMap) return;
    m_ChgToPos = SWorldPos{mapTpl, instId, pos.x, pos.y, pos.z};
    BeginScheduleTrans(kTransChangeMap);
    // The order is the order of preference: the destination, the place just left, the revive
    // position, then giving up. m_LeavePos is filled by OnLeaveMap, so it is current by the time
    // its point comes up.
    for (int32_t point : {kTransPointChgTo, kTransPointLeave, kTransPointRevive, kTransPointGiveUp})
        PushScheduleTransTask(point);
    ExcScheduleTrans();
}

void SPlayer::ChangeMapToPos(uint32_t mapTpl, int32_t point, uint32_t instId, int32_t param) {
    const SMapTemplateQueryer tpl(mapTpl);
    SLogicVectorBase pos;
    // Point 0 stands for the template's default entry point: with 3 in that column, 0 leads to
    // point 3, while point 4 is used as given. An unknown template or point leaves the player
    // where it is.
    if (!tpl.IsValid() ||
        !SGetMapRevivePos(mapTpl, uint32_t(point == 0 ? tpl.GetInt(kMapTplDefEnterPos) : point), pos))
        return;
    ChangeMap(mapTpl, pos, instId, param);
}

void SPlayer::ChangeOutMap() {
    // A schedule already running will move the player itself, and starting another would throw its
    // remaining points away.
    if (m_TransSchedule != kTransNone) return;
    ++m_TransTryTimes;
    SMap* map = GetMap();
    if (map == nullptr) return;
    BeginScheduleTrans(kTransChangeOutMap);
    // A player in an instance goes back to the position remembered from outside, if there is one;
    // this comes ahead of the revive position.
    if (map->IsInstance() && m_InstanceRemPos.IsUsable()) {
        m_ChgToPos = m_InstanceRemPos;
        PushScheduleTransTask(kTransPointChgTo);
    }
    // The revive position may lie on this very map, for instance when a local one is set, and
    // would then not lead out, so it is queued only if its template differs.
    if (GetRevivePos().mapTemplateId != map->GetTemplateId()) PushScheduleTransTask(kTransPointRevive);
    if (!m_TransPoints.empty() || IsWorldShutdownPreparing() || m_TransTryTimes > kMaxTransTries)
        PushScheduleTransTask(kTransPointGiveUp);
    ExcScheduleTrans();
}

// Replaces a schedule of another kind but leaves one of its own kind running, so repeated calls do
// not start over.
void SPlayer::ChangeToRevivePos() {
    if (m_TransSchedule == kTransToRevivePos) return;
    BeginScheduleTrans(kTransToRevivePos);
    PushScheduleTransTask(kTransPointRevive);
    PushScheduleTransTask(kTransPointGiveUp);
    ExcScheduleTrans();
}

// Changes to another line of the same map, a line being the instance id of a map that is not an
// instance. The coordinates are kept and no fallback points are queued, so the player stays here
// until the transport moves it.
void SPlayer::ChgMapChnl(uint32_t chnl) {
    SNpc* body = GetNpc();
    SMap* map = body != nullptr ? body->GetMap() : nullptr;
    SMapSet* maps = SGetMapSet();
    if (map == nullptr || maps == nullptr || map->IsInstance() || chnl == map->GetInstanceId()) return;
    SGloablInstanceReg* reg = maps->FindGlobalInstanceReg(map->GetTemplateId(), chnl);
    // Both refusals are told to the player, each with its own message; the cases tested before
    // them end silently.
    if (reg == nullptr || reg->IsBusy(kChnlBusyLimit)) {
        SWorldSendPlayerMsg(m_Index, reg == nullptr ? kMsgNoSuchChnl : kMsgChnlBusy);
        return;
    }
    const SLogicVectorBase& at = body->GetPos();
    ToExchangeWorld(SWorldPos{map->GetTemplateId(), chnl, at.x, at.y, at.z});
}

// Jumps to a numbered point of the current map only. False without a map, for an unknown point or
// when the body cannot be moved.
bool SPlayer::TransTo(int32_t point, int32_t param) {
    SNpc* body = GetNpc();
    SMap* map = body != nullptr ? body->GetMap() : nullptr;
    SLogicVectorBase pos;
    return map != nullptr && map->GetRevivePos(point, pos) && body->TransTo(pos, uint32_t(param), 1);
}

void SPlayer::ChangeToLocalSavablePos() {
    if (SNpc* body = GetNpc()) body->TransTo(body->GetSavablePos(), 0, 1);
}

// Resolves the point to coordinates here and asks the center to move the player to the other
// server. Nothing about the player changes in this call. Point 0 again means the template's
// default.
void SPlayer::ChangeSvrToMapPos(uint32_t mapTpl, int32_t point, uint32_t svrId, int32_t) {
    const SMapTemplateQueryer tpl(mapTpl);
    SLogicVectorBase pos;
    if (!tpl.IsValid() ||
        !SGetMapRevivePos(mapTpl, uint32_t(point == 0 ? tpl.GetInt(kMapTplDefEnterPos) : point), pos))
        return;
    uint8_t buf[kRpcBuffer];
    const int32_t header = SW2CRPCPackHeader("CPlayerMgr:ReqExchgSvr", buf, kRpcBuffer);
    if (header < 0) return;
    SScriptValPacker packer(buf + header, kRpcBuffer - header);
    // The order of the values is part of the call: id, template, x, y, z, server. The message is
    // sent only if all of them fitted; a shortened one never leaves.
    if (packer.PushVal(m_ID) && packer.PushVal(mapTpl) && packer.PushVal(pos.x) && packer.PushVal(pos.y) &&
        packer.PushVal(pos.z) && packer.PushVal(svrId))
        SSendMsgToCenter(buf, uint32_t(header + packer.GetPackedSize()));
}

void SPlayer::ReqExchgBackSvr(uint32_t arg) {
    uint8_t buf[kRpcBuffer];
    const int32_t header = SW2CRPCPackHeader("CPlayerMgr:ReqExchgBackSvr", buf, kRpcBuffer);
    if (header < 0) return;
    SScriptValPacker packer(buf + header, kRpcBuffer - header);
    if (packer.PushVal(m_ID) && packer.PushVal(arg))
        SSendMsgToCenter(buf, uint32_t(header + packer.GetPackedSize()));
}

// Prefers the local revive position while the player is on a map, then the predefined point in
// instance 0. With neither, the result has template 0 and coordinates of -1, which GoToMap
// refuses.
SWorldPos SPlayer::GetRevivePos() const {
    const SMap* map = GetMap();
    if (map != nullptr && m_LocalRevivePos.x >= 0 && m_LocalRevivePos.y >= 0 && m_LocalRevivePos.z >= 0)
        return SWorldPos{map->GetTemplateId(), map->GetInstanceId(), m_LocalRevivePos.x, m_LocalRevivePos.y,
                         m_LocalRevivePos.z};
    SLogicVectorBase pos;
    if (SGetMapRevivePos(m_RevivePredefMap, uint32_t(m_RevivePredefPoint), pos))
        return SWorldPos{m_RevivePredefMap, 0, pos.x, pos.y, pos.z};
    return SWorldPos{0, 0, -1, -1, -1};
}

// The position belongs to the current map, so it can only be set after entering one, and
// OnLeaveMap takes it and its flag back. An unknown point keeps the previous setting.
void SPlayer::SetLocalRevivePos(int32_t point) {
    const SMap* map = GetMap();
    SLogicVectorBase pos;
    if (map == nullptr || !map->GetRevivePos(point, pos)) return;
    m_LocalRevivePos = pos;
    ChgFlags(int32_t(kTransFlagLocalRevive), 1);
}

void SPlayer::OnEnterMap(SMap* map) {
    if (map == nullptr) return;
    RecordAction(kSpyEnterMap, kStrEnterMap, map->GetTemplateId());
    m_PosDirty = 1;
    m_EnterMapTime = SGetMilliSecondes();
    // The arrival succeeded, so the place to fall back to and the count of attempts to get out
    // start afresh.
    m_LeavePos.Unset(true);
    m_TransTryTimes = 0;
    // Outside instances the center keeps the line as the player's ticket of the template.
    if (SMapSet* maps = SGetMapSet(); maps != nullptr && !map->IsInstance()) {
        maps->SyncChnl(map->GetTemplateId(), m_Index);
        m_Instance.ReqRecordInstance(map->GetTemplateId(), map->GetInstanceId());
    }
    m_TalentList.OnEnterMap(map);
    m_CreatureList.EnterMap();
    if (m_RideList.CanSummon() == 0) m_RideList.OnRideStateChg();
    // On a map without riding the ride is put away after its state has been brought up to date,
    // not before.
    if (map->CanRide() == 0) m_RideList.SummonRide(0);
    m_Task.OnPlayerEnter(map);
    m_League.OnEnterMap(map);
    m_BattleRace.OnEnterMap(map);
    if (map->GetMapType() == kMapTypeGameInstance) m_Signuper.PassiveQuit();
}

// Runs the player's side of leaving a map. Several steps need the map or the body's position on
// it, so it must be called before either is gone.
void SPlayer::OnLeaveMap(SMap* map) {
    if (map == nullptr) return;
    if (SNpc* director = map->GetDirector()) director->GetAICtrl().OnPlayerLeave(this);
    // GetRevivePos combines these coordinates with whatever map the player is on; kept any longer,
    // they would be applied to the next map.
    m_LocalRevivePos = SLogicVectorBase{-1, -1, -1};
    ChgFlags(int32_t(kTransFlagLocalRevive), 0);
    // Kept as the fallback for kTransPointLeave until OnEnterMap clears it on the next arrival.
    if (const SNpc* body = GetNpc()) m_LeavePos = body->GetWorldPos();
    m_AutoAction.StopCurAction();
    m_Dialogue.UnregDialogueNpc();
    m_SvrUIState.OnChgMap();
    m_Prayer.OnInterrupt();
    m_GodViewer.OnChgMap();
    m_PosDirty = 1;
    m_Trade.Cancel(1);
    m_ItemList.ChkMapDrop();
    m_CreatureList.LeaveMap();
    m_Task.OnPlayerLeave(map);
    m_League.OnLeaveMap(map);
    m_BattleRace.OnLeaveMap(map);
    RecordAction(kSpyLeaveMap, kStrLeaveMap, map->GetTemplateId());
}

// Leaves an instance at the player's wish. The map is asked and may refuse; a dead player is
// revived first, so that it does not start the transfer dead.
void SPlayer::ReqLeave() {
    SMap* map = GetMap();
    if (map == nullptr || !map->IsInstance() || !map->OnPlayerReqLeave(this)) return;
    if (IsDead()) ExcRevive(kReviveLocal, 0);
    ChangeOutMap();
}

// A player without a map gets false, the same answer as on a map whose flags forbid leaving.
bool SPlayer::IsCurCanLeaveMap() const {
    const SMap* map = GetMap();
    return map != nullptr && (map->GetSpecialFlags() & SMap::kMapFlagNoLeave) == 0;
}
