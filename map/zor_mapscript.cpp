// The map's scripted side: the player-side steps of entering and leaving, the leave request
// and kicks, the director actor, the opening and closing events with the actor arrangement,
// traps, local team counting and the map's consistency check. Script calls go to the tables
// "MapEvent" and "MapEnv" with the map's template id first, so that scripts dispatch per
// template; any call may move players, so the entry and exit steps re-check the player's map.
#include <string>

#include "actor/zor_npc.h"
#include "actor/zor_npcset.h"
#include "actor/zor_npcstore.h"
#include "db/log/zor_logicloghelper.h"
#include "db/log/zor_worldstatisticmgr.h"
#include "db/zor_dbprocs.h"
#include "league/zor_leaguemgr.h"
#include "map/zor_centerinstshrdata.h"
#include "map/zor_map.h"
#include "map/zor_maprevivecfg.h"
#include "map/zor_maptemplate.h"
#include "map/zor_maptplcols.h"
#include "map/zor_maptrapcfg.h"
#include "map/zor_playerinstancechoicer.h"
#include "player/zor_cwplayershrdata.h"
#include "player/zor_player.h"
#include "player/zor_playerbattleman.h"
#include "script/zor_scripteventcall.h"
#include "server/zor_servercore.h"

namespace {

// Entry and exit both accept activity ids from 1 to this bound; 0 or a larger value leaves the
// player's activity alone.
constexpr int32_t kActivityIdMax = 4096;
constexpr int32_t kSyncAttrActivity = 4;
constexpr int32_t kTaskEventActivity = 139;
// Fight state rules of map_flags: keep it, set it, clear it.
constexpr int32_t kFlagKeepFight = 0x20;
constexpr int32_t kFlagSetFight = 0x40;
constexpr int32_t kFlagClearFight = 0x80;
// Tested against the map's m_SpecialFlags, while the fight bits above are tested against the
// template's flags column.
constexpr uint32_t kFlagNoLeave = 0x10;
constexpr int32_t kBattleQuitLog = 161;
constexpr int32_t kGameEnded = 2;
constexpr int32_t kMapTypeLeague = 4;
constexpr int32_t kMapTypeSaved = 5;
constexpr int32_t kInstWrongLv = 3;

// Looks the column up by name at each call. Callers in this file read 0 as "nothing configured"
// and skip the step that belongs to it.
int32_t Cell(uint32_t templateId, const char* column) {
    return SMapTemplateQueryer(templateId).GetInt(SMapTplCol(column));
}

// Event 15, level 3, flags 1: an entry or exit step found the player moved away.
void StepLog(const char* step) {
    SSysDbgLog(step, kSysLogScript, kSysLevelImportant, kSysLogToDb);
}

void MapLog(const std::string& text, SSysDbgLogEvent event, SSysDbgLogLevel level) {
    SSysDbgLog(text.c_str(), event, level, kSysLogToDb);
}

// A call of "MapEvent".fn with the template id and the map; the player and values follow.
class SMapEventCall : public SScriptEventCall {
public:
    SMapEventCall(SMap* map, const char* fn)
        : SScriptEventCall(SGetScriptEnv(), SSDataPath("MapEvent", fn), 0) {
        // The template id is pushed before the map, so whatever a caller chains on with Obj or Val
        // arrives as the third argument and later. Changing this order changes the signature of
        // the "MapEvent" handlers.
        Val(int(map->GetTemplateId())).Obj(map, "SMap");
    }
};

}  // namespace

// Compares map pointers and logs the name of the step after which the player was found elsewhere.
// Callers return at once on false, so that no further step of this map is applied to a player who
// now stands on another one.
bool SMap::StillHere(const SPlayer* player, const char* step) const {
    if (player->GetMap() == this) return true;
    StepLog(step);
    return false;
}

// Steps that can move the player are followed by StillHere, and a failed check drops the rest of
// the entry. A player without a body still goes through the other steps; only those that need the
// body are skipped.
void SMap::OnPlayerEnter(SPlayer* player) {
    if (player == nullptr) return;
    SNpc* body = player->GetNpc();
    if (body != nullptr) {
        // The body's own callbacks come first. If one of them moves the player, the entry ends
        // before the team count and the owner index have been touched.
        body->OnChgMapDone();
        if (!StillHere(player, "OnChgMapDone")) return;
        body->OnPosChged(body->GetPos(), body->GetPos(), 0);
        if (!StillHere(player, "OnPosChged")) return;
        // Paired with EndCombatLvFix in OnPlayerLeave, which tests the same NeedLvFix condition.
        if (NeedLvFix()) body->BeginCombatLvFix();
    }
    if (player->GetTeamId() != 0) OnLocalTeamMembChg(uint32_t(player->GetTeamId()), 1);
    // The owner is stored as text, and only owner type 1 is compared with a player's UUID. The
    // index cached here is set back to -1 when that player leaves.
    if (m_OwnerType == 1 && m_Owner == player->GetUUIDStr()) m_OwnerPlayer = player->GetIndex();
    const SMapTemplateQueryer row(m_TemplateId);
    const bool instance = row.IsValid() && row.GetInt(kMapTplIsInstance) != 0;
    const SMapReviveCfg* revive = SGetMapReviveCfg(m_TemplateId);
    // The revive point changes only on a valid template that is no instance and whose configured
    // id has a row in the map's revive table. In the other cases, such as id 7 without a row 7,
    // both revive settings of the player stay as they were.
    const int32_t reviveId = Cell(m_TemplateId, "map_instance_revivepos_id");
    if (row.IsValid() && revive != nullptr && reviveId != 0 && !instance &&
        revive->HasRow(unsigned(reviveId))) {
        player->SetRevivePredefPos(m_TemplateId, reviveId);
        player->SetLocalRevivePos(reviveId);
    }
    const int32_t activity = Cell(m_TemplateId, "map_activity_autochg_id");
    if (activity >= 1 && activity <= kActivityIdMax) {
        if (SCWPlayerShrData* shr = player->GetShrData())
            shr->ChgWorldShrIData(player_shrw_activity_task, activity);
        // The activity is kept twice, in the player's shared data and as a synced attribute.
        // OnPlayerLeave sets both to 0, so the two places must be changed together.
        player->ChgSyncAttr(kSyncAttrActivity, activity, 1);
        SLogicLogHelper::LogPlayerTaskEvent(player->GetIndex(), kTaskEventActivity, unsigned(activity));
        if (SWorldStatisticMgr* stats = SGetWorldStatistic())
            stats->TaskRcvChg(unsigned(activity), player->GetLevel());
    }
    // Where the player goes when he leaves an instance.
    if (!instance) player->SetInstanceRemPos(0, -1, -1, -1, 0);
    // A return point fixed by the template takes precedence and replaces what the player already
    // had. It needs both ids and a revive position that can be found; otherwise the branch below
    // may fall back on the place the player came from.
    const uint32_t remMap = uint32_t(Cell(m_TemplateId, "map_instance_rempos_map_id"));
    const uint32_t remRevive = uint32_t(Cell(m_TemplateId, "map_instance_rempos_rev_id"));
    SLogicVectorBase remAt;
    if (remMap != 0 && remRevive != 0 && SGetMapRevivePos(remMap, remRevive, remAt)) {
        player->SetInstanceRemPos(remMap, remAt.x, remAt.y, remAt.z, 0);
    } else if (instance && !player->GetInstanceRemPos().IsUsable()) {
        // The fallback applies while no usable return position exists, and only if the map left
        // behind is no instance. A player who goes from the field into one instance and from there
        // into a second keeps the usable position he had in the first, so leaving does not drop
        // him into another instance.
        const SWorldPos& from = player->GetLeavePos();
        const SMapTemplateQueryer fromRow(from.mapTemplateId);
        if (fromRow.IsValid() && fromRow.GetInt(kMapTplIsInstance) == 0)
            player->SetInstanceRemPos(from.mapTemplateId, from.x, from.y, from.z, from.instanceId);
    }
    // Keep wins over set, and set wins over clear. Flags 0x60 hold keep and set, so the fight
    // state is not touched; flags 0xC0 hold set and clear, so it becomes 1.
    const int32_t flags = row.GetInt(kMapTplFlags);
    if (body != nullptr && (flags & kFlagKeepFight) == 0) {
        if ((flags & kFlagSetFight) != 0)
            body->SetFightState(1, 1);
        else if ((flags & kFlagClearFight) != 0)
            body->SetFightState(0, 1);
    }
    // The script runs after the revive point, activity, return position and fight state are in
    // place, so it can read or override them.
    SMapEventCall(this, "OnPlayerEnter").Obj(player, "SPlayer").Run();
    if (!StillHere(player, "OnPlayerEnter")) return;
    // Started after the check that follows the script, so a player whom the script sent away does
    // not get this map's movie.
    if (m_MovieId != 0) player->GetMovie().Play(m_MovieId);
    if (SNpc* director = GetDirector()) {
        director->GetAICtrl().OnPlayerEnter(player);
        if (!StillHere(player, "GetAICtrl.OnPlayerEnter")) return;
    }
    SendTimersTo(player->GetIndex());
    const int32_t status = Cell(m_TemplateId, "map_enter_status");
    if (status != 0 && body != nullptr) {
        body->AddStatusTo(body, uint32_t(status), 0, 0, -2, 0, 0);
        if (!StillHere(player, "AddStatusTo")) return;
    }
    player->OnEnterMap(this);
    if (!StillHere(player, "OnEnterMap")) return;
    // Counted last, so an entry that was broken off at one of the checks above does not appear in
    // the statistics.
    if (SWorldStatisticMgr* stats = SGetWorldStatistic())
        stats->MapEnterChg(m_TemplateId, m_InstanceLv, player->GetLevel());
    ChkValidMap();
}

// The movie request and the activity are cleared first, then the leave status and the script run.
// Both of those are followed by a StillHere check, and the owner index, level fix, team count and
// OnLeaveMap are handled only if the player is still on this map.
void SMap::OnPlayerLeave(SPlayer* player) {
    if (player == nullptr) return;
    SNpc* body = player->GetNpc();
    // A leaving player takes his request to skip the scene movie with him.
    if (m_MovieId != 0) {
        SPlayerMovie& movie = player->GetMovie();
        // The request must be read before Stop, and RefreshMovieState must come after the
        // decrement so that it works on the reduced number. The test against 0 keeps the counter
        // from going negative.
        if (movie.IsStopRequested() && m_MovieStopReqs > 0) --m_MovieStopReqs;
        movie.Stop();
        RefreshMovieState();
    }
    const int32_t activity = Cell(m_TemplateId, "map_activity_autochg_id");
    if (activity >= 1 && activity <= kActivityIdMax) {
        if (SCWPlayerShrData* shr = player->GetShrData()) shr->ChgWorldShrIData(player_shrw_activity_task, 0);
        player->ChgSyncAttr(kSyncAttrActivity, 0, 1);
    }
    const int32_t status = Cell(m_TemplateId, "map_leave_status");
    if (status != 0 && body != nullptr) body->AddStatusTo(body, uint32_t(status), 0, 0, -2, 0, 0);
    if (!StillHere(player, "AddStatusTomap_leave_status")) return;
    SMapEventCall(this, "OnPlayerLeave").Obj(player, "SPlayer").Val(1).Run();
    if (!StillHere(player, "OnPlayerLeave")) return;
    if (m_OwnerPlayer == player->GetIndex()) m_OwnerPlayer = -1;
    if (NeedLvFix() && body != nullptr) body->EndCombatLvFix();
    if (player->GetTeamId() != 0) OnLocalTeamMembChg(uint32_t(player->GetTeamId()), -1);
    // A player logging out has left the map once already, when it left the game.
    if (player->GetState() != kPlayerStateLogout) player->OnLeaveMap(this);
}

// Returns 0 to refuse and another value to allow. The map's flag is asked first, then the script,
// and a refusal by either ends the request before any points are lost. The director's verdict is
// taken next and becomes the result, with 1 as the default when there is no director.
int SMap::OnPlayerReqLeave(SPlayer* player) {
    if (player == nullptr) return 1;
    if ((m_SpecialFlags & kFlagNoLeave) != 0) return 0;
    const SNpc* body = player->GetNpc();
    // Read before the script call, so the battle cost below goes by the camp the player had when
    // he asked. A player without a body counts as camp 0.
    const int32_t camp = body != nullptr ? body->GetUnaryAttr(npc_unary_camp) : 0;
    int32_t answer = 1;
    // A refusal needs an explicit 0: when First reports no value, the request goes on to the
    // director.
    if (SMapEventCall(this, "OnPlayerReqLeave").Obj(player, "SPlayer").First(answer) && answer == 0) return 0;
    int32_t verdict = 1;
    if (SNpc* director = GetDirector()) verdict = director->GetAICtrl().OnPlayerReqLeaveMap(player);
    // A leave from a running battle costs the player its points, whatever the map decides.
    if ((m_BattleType == 0 || m_BattleType == 1) && m_GameState != kGameEnded) {
        // Data slot 1 holds the cost for camp 1 and slot 0 the cost for the other camps. With camp
        // 1 and 30 in slot 1, the player's battle points change by -30.
        const int32_t points = camp == 1 ? GetData(1) : GetData(0);
        player->GetBattleMan().BattleChg(-points, m_BattleScoreKind, kBattleQuitLog, m_BattleType,
                                         GetData(2));
        const SCWPlayerShrData* shr = player->GetShrData();
        // The last value is the player's server number from the shared data, or -1 when the player
        // has none.
        SDBLogPlayerBattleQuit(m_MapUUID.c_str(), player->GetUUIDStr(), nullptr, 0,
                               shr != nullptr ? shr->GetCenterShrIData(player_shrc_data_svr) : -1);
    }
    // Counts the requests that passed all three questions; refused ones leave the counter
    // unchanged.
    if (verdict != 0) ++m_LeaveReqCnt;
    return verdict;
}

// A player who is null or already on another map is ignored, so a late call cannot throw him out
// of a map he has since entered.
void SMap::KickPlayer(SPlayer* player) {
    if (player == nullptr || player->GetMap() != this) return;
    // A dead player is revived first, so that ChangeOutMap works on a living one.
    if (player->IsDead()) player->ExcRevive(0, 0);
    player->ChangeOutMap();
}

// The point is looked up in this map's own template before a zone is visited, so id 0 or an
// unknown id moves nobody.
void SMap::TransAllPlayerTo(uint32_t reviveId) {
    SLogicVectorBase pos;
    if (reviveId == 0 || !SGetMapRevivePos(m_TemplateId, reviveId, pos)) return;
    for (int32_t z = 0; z < m_CurTotalZone; ++z) m_Zones[z]->TransAllPlayerToPos(pos);
}

// Callers pass 1 on entry and -1 on exit. Two members entering and leaving take the count through
// 1, 2, 1 and 0, and the last step erases the entry. A team present in the table with a positive
// count therefore has members on this map.
void SMap::OnLocalTeamMembChg(uint32_t team, int32_t delta) {
    auto [it, added] = m_LocalTeams.try_emplace(team);
    it->second.members += delta;
    // A team first counted by a leave keeps its entry (count -1); only a count that drops
    // from 1 or more removes it.
    if (!added && it->second.members < 1) m_LocalTeams.erase(it);
}

// The director is held as an actor index and looked up at each call, so one that has died or
// become invalid yields null instead of a stale pointer. Callers must handle null and should fetch
// it again after code that can remove actors.
SNpc* SMap::GetDirector() const {
    SNpc* npc = SLiveNpc(m_Director);
    return npc != nullptr && npc->IsValid() ? npc : nullptr;
}

// May be called repeatedly: a living director is kept, and a template without a director id
// creates nothing. A dead one is replaced by a new actor.
void SMap::InitDirector() {
    if (GetDirector() != nullptr) return;
    const int32_t tpl = Cell(m_TemplateId, "map_instance_director_npc_id");
    if (tpl == 0) return;
    SNpcSet* npcs = SGetNpcSet();
    const int32_t index = npcs != nullptr
                              ? npcs->Create(uint32_t(tpl), 1, m_Index, SLogicVectorBase{1, 1, 1}, 0, 0, 0, 0,
                                             nullptr, 0, 0, nullptr, nullptr, 0, 0, 0, 0)
                              : -1;
    // A missing actor set (-1) and a failed creation both end in the null test below, which resets
    // m_Director and logs the template and director ids.
    SNpc* director = SLiveNpc(index);
    if (director == nullptr) {
        m_Director = -1;
        MapLog("Instance Director Init failed MapId:" + std::to_string(m_TemplateId) +
                   " , Director:" + std::to_string(tpl) + " \n",
               kSysLogInstance, kSysLevelInfo);
        return;
    }
    m_Director = index;
    // The director exists for its AI controller, which receives the map's events, so it is hidden
    // from the players.
    director->ChgVisible(0);
}

// Forgets the index without destroying the actor here.
void SMap::UnitDirector() {
    if (GetDirector() != nullptr) m_Director = -1;
}

void SMap::ChgDirectorAI(int32_t type) {
    if (SNpc* director = GetDirector()) director->GetAICtrl().ResetAIType(uint32_t(type));
}

void SMap::OnMapTimerTrigger(const char* name) {
    if (SNpc* director = GetDirector()) director->GetAICtrl().OnMapTimerTrigger(name);
}

void SMap::OnPlayerMonitorDataChged(SPlayer* player, int32_t value) {
    if (SNpc* director = GetDirector()) director->GetAICtrl().OnPlayerMonitorDataChged(player, value);
}

// The script hears of the opening before InitDirector has run and before the spawner is active.
// The director then gets one tick ahead of the spawner, and its OnMapOpen and OnSpawnComplete come
// before Arrange loads league or saved actors, so those actors are not covered by OnSpawnComplete.
void SMap::OnMapOpen() {
    SMapEventCall(this, "OnMapOpen").Run();
    InitDirector();
    if (SNpc* director = GetDirector()) director->TimeTrigger20FPS();
    m_Spawner.Active();
    // Fetched again because the director's own tick and the spawner have run since the last
    // look-up.
    if (SNpc* director = GetDirector()) {
        director->GetAICtrl().OnMapOpen();
        director->GetAICtrl().OnSpawnComplete();
    }
    Arrange();
}

// League maps take their actors from the league arranger, map types 0 and 5 load saved ones, and
// other types get nothing here. Among these, each instance copy loads its own actors, while
// channels go through the test below.
void SMap::Arrange() {
    const int32_t type = GetType();
    if (type == kMapTypeLeague) {
        if (SLeagueMgr* leagues = SGetLeagueMgr()) leagues->GetMapArranger().LoadNpcs(m_Index, nullptr);
        return;
    }
    if (type != 0 && type != kMapTypeSaved) return;
    const SMapTemplateQueryer row(m_TemplateId);
    const bool channel = row.IsValid() && row.GetInt(kMapTplIsInstance) == 0;
    // Of the channels of a template only the first loads the saved actors.
    if (channel && (m_ShrData == nullptr || m_ShrData->GetComData(kInstShrSoleReg) == 0)) return;
    if (SNpcSet* npcs = SGetNpcSet()) npcs->LoadNpcByMap(m_TemplateId, -1, m_InstanceId);
}

// The reverse of the opening: the director's AI is told first and the script last.
// SMapSet::DestroyMapIdx calls this before Unit, so the map's contents can still be used.
void SMap::OnMapClose() {
    if (SNpc* director = GetDirector()) director->GetAICtrl().OnMapClose();
    SMapEventCall(this, "OnMapClose").Run();
}

// Runs a piece of script text with this map as the global "Me". Null or empty text and a missing
// script environment are ignored before any global is changed.
void SMap::ExcScript(const char* text) {
    IScriptEnv* env = SGetScriptEnv();
    if (text == nullptr || text[0] == '\0' || env == nullptr) return;
    env->EnableGlobalDataModify(1);
    if (env->PushVal(SSCRIPTOBJARG{this, "SMap"})) env->SetGlobal("Me");
    env->DoString(text);
    // "Me" is overwritten by a push without a value, so that later scripts do not find this map
    // under that name. This has to happen while changes to globals are still enabled.
    if (env->PushVal()) env->SetGlobal("Me");
    env->EnableGlobalDataModify(0);
}

void SMap::Trigger(const char* text) {
    SMapEventCall(this, "OnTimerCallback").Val(text != nullptr ? text : "").Run();
}

// A trap acts in two stages. Its name, if it has one, raises events for the script and the
// director; then at most one effect follows, with the enter status ahead of the target map and the
// target map ahead of the instance choice.
void SMap::DoTrap(int32_t npc, uint32_t trapId) {
    SNpc* actor = SLiveNpc(npc);
    const SMapTrapCfg* traps = SGetMapTrapCfg(m_TemplateId);
    if (actor == nullptr || actor->GetMap() == nullptr || traps == nullptr || !traps->HasRow(trapId)) return;
    ChkValidMap();
    const char* name = traps->GetStrAttr(trapId, map_trap_name);
    const int32_t target = traps->GetIntAttr(trapId, map_trap_map_id);
    const int32_t revive = traps->GetIntAttr(trapId, map_trap_torevive_id);
    const int32_t status = traps->GetIntAttr(trapId, map_trap_enter_status_id);
    // Null for actors that are not a player's body. Those raise only the director's event and can
    // receive the status, but they do not travel or open a choice.
    SPlayer* player = actor->IsPlayerBody() ? actor->GetPlayer() : nullptr;
    if (name != nullptr && name[0] != '\0') {
        if (player != nullptr)
            SMapEventCall(this, "OnPlayerTrap").Obj(player, "SPlayer").Val(name).Val(trapId).Run();
        if (SNpc* director = GetDirector()) {
            if (player != nullptr)
                director->GetAICtrl().OnPlayerEnterTrap(player, name, trapId);
            else
                director->GetAICtrl().OnNpcEnterTrap(actor, name, trapId);
        }
    }
    // A trap with status 12 and target map 5 applies the status and sends nobody to map 5.
    if (status >= 1) {
        actor->AddStatusTo(actor, uint32_t(status), 0, 0, -2, 0, 0);
        return;
    }
    if (player == nullptr) return;
    const int32_t choice = traps->GetIntAttr(trapId, map_trap_inschoice_id);
    if (target >= 1)
        player->TrapTo(uint32_t(target), revive, traps->GetIntAttr(trapId, map_trap_movie_id),
                       traps->GetIntAttr(trapId, map_trap_teamwait), 0);
    else if (choice != 0)
        player->GetInstanceChoicer().ReqOpen(uint32_t(choice));
}

// Mirrors DoTrap when the actor steps out: the named events come first, then the effect is undone
// according to what the trap gave on entry.
void SMap::UnDoTrap(int32_t npc, uint32_t trapId) {
    SNpc* actor = SLiveNpc(npc);
    const SMapTrapCfg* traps = SGetMapTrapCfg(m_TemplateId);
    if (actor == nullptr || actor->GetMap() == nullptr || traps == nullptr || !traps->HasRow(trapId)) return;
    const char* name = traps->GetStrAttr(trapId, map_trap_name);
    const int32_t status = traps->GetIntAttr(trapId, map_trap_enter_status_id);
    const int32_t leave = traps->GetIntAttr(trapId, map_trap_leave_status_id);
    const int32_t choice = traps->GetIntAttr(trapId, map_trap_inschoice_id);
    SPlayer* player = actor->IsPlayerBody() ? actor->GetPlayer() : nullptr;
    if (name != nullptr && name[0] != '\0') {
        if (player != nullptr) {
            SMapEventCall(this, "OnPlayerUnTrap").Obj(player, "SPlayer").Val(name).Val(trapId).Run();
            player->OnLeaveTrap(this, name, trapId);
        }
        if (SNpc* director = GetDirector()) {
            if (player != nullptr)
                director->GetAICtrl().OnPlayerLeaveTrap(player, name, trapId);
            else
                director->GetAICtrl().OnNpcLeaveTrap(actor, name, trapId);
        }
    }
    // The enter status decides the branch here too. A trap without one closes the choice window
    // and ignores a leave status, so enter 0 with leave 9 adds nothing; enter 12 with leave 9 adds
    // status 9.
    if (status < 1) {
        if (choice != 0 && player != nullptr) player->GetSvrUIState().Close(0);
    } else if (leave > 0) {
        actor->AddStatusTo(actor, uint32_t(leave), 0, 0, -2, 0, 0);
    }
}

// Called at the end of an entry and on traps, so a broken map is noticed while it is in use.
// m_InstWrongReported lets through one report per map, which keeps these frequent calls from
// filling the log.
void SMap::ChkValidMap() {
    if (m_InstWrongReported != 0) return;
    const std::string name = GetName();
    const std::string lv = " Lv:" + std::to_string(m_InstanceLv);
    // Instance levels run from 0 to 2, so 3 is the first value out of range. This finding ends the
    // check before the director is looked at.
    if (IsGamingInstance() && m_InstanceLv >= kInstWrongLv) {
        MapLog(name + " Map InstWrong: PlayerCnt:" + std::to_string(m_PlayerCount) +
                   " bTeam:" + (m_OwnTeam != 0 ? "1" : "0") + lv + " \n",
               kSysLogPlayer, kSysLevelInfo);
        m_InstWrongReported = 1;
        return;
    }
    const int32_t tpl = Cell(m_TemplateId, "map_instance_director_npc_id");
    if (tpl == 0) return;
    const SNpc* director = GetDirector();
    if (director == nullptr) {
        MapLog(name + " Map InstWrong: Director Lose:" + lv + " \n", kSysLogPlayer, kSysLevelInfo);
        m_InstWrongReported = 1;
    } else if (director->GetTemplateId() != uint32_t(tpl)) {
        MapLog(name + " Map InstWrong: Director wrong: old:" + std::to_string(tpl) +
                   " new:" + std::to_string(director->GetTemplateId()) + " \n",
               kSysLogPlayer, kSysLevelInfo);
        m_InstWrongReported = 1;
    }
}
