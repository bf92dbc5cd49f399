// SCTeam's instances: entering a map with the team through its ticket or a new copy, the
// captain's reset, the team's random instance request, the captain's transfer offer and the
// task offer to every member.
#include <cstdio>

#include "login/zor_cplayer.h"
#include "map/zor_centermapmgr.h"
#include "map/zor_maptemplate.h"
#include "player/zor_cwplayershrdata.h"
#include "runtime/zor_uuid.h"
#include "script/zor_scripteventcall.h"
#include "server/zor_efstat.h"
#include "server/zor_servercore.h"
#include "social/zor_centerchatmgr.h"
#include "social/zor_centerteammgr.h"
#include "social/zor_cteam.h"
#include "social/zor_teamproto.h"
#include "task/zor_taskcfgset.h"

namespace {

// Map types whose new copy belongs to the team.
constexpr int32_t kMapTypeTeamOwned1 = 1;
constexpr int32_t kMapTypeTeamOwned2 = 2;
// The task column whose bit kTaskWarnBusy asks to warn the captain about busy members.
constexpr int kTaskColFlags = 2;
constexpr int32_t kTaskWarnBusy = 16;
using teamproto::kBusyStringId;
constexpr uint32_t kBusyShowMs = 2000;
constexpr int32_t kBusyDisplay = 2;
// The frame statistics slot that times the task hook.
constexpr int32_t kTaskHookStatSlot = 3;

SCRandomTeamArranger* Arranger() {
    SCenterTeamMgr* mgr = SGetCenterTeamMgr();
    return mgr != nullptr ? &mgr->GetArranger() : nullptr;
}

}  // namespace

// A usable copy is looked for first; a new one is made only when none is found and create is
// nonzero. Otherwise nobody moves.
void SCTeam::EnterInstance(uint32_t map, int32_t level, int32_t mode, uint32_t position, uint32_t create,
                           const int32_t* data, int32_t count, uint32_t sourceMap, uint32_t sourceInstance) {
    if (!SMapTemplateQueryer(map).IsValid()) return;
    uint32_t instance = FindEnterableInstance(map);
    if (instance == 0) {
        if (create == 0) return;
        instance = CreateInstance(map, level, mode, data, count);
        if (instance == 0) return;
    }
    DoEnterMap(map, instance, position, sourceMap, sourceInstance);
}

// The team's ticket for the map is tried first, then the map manager's own search; 0 means neither
// gave a copy. A ticket whose copy exists but yields 0 stays in place, and the search still runs.
uint32_t SCTeam::FindEnterableInstance(uint32_t map) {
    const SMapTemplateQueryer row(map);
    SCenterMapMgr* maps = SGetCenterMapMgr();
    if (!row.IsValid() || maps == nullptr) return 0;
    if (const uint32_t ticket = m_Tickets.GetInstanceID(map)) {
        if (maps->IsInstanceExist(map, ticket)) {
            // Where the template's instance column is 0, the ticket is only the start of a lookup,
            // and the id returned may differ from it. Otherwise the ticket is itself the instance
            // id.
            const uint32_t found =
                row.GetInt(kMapTplIsInstance) == 0 ? maps->FindExchangeInst(map, ticket) : ticket;
            if (found != 0) return found;
        } else {
            ResetInstance(map);
        }
    }
    uint32_t instance = 0;
    return maps->FindEnterableInsWorld(map, 0, &instance) != 0 ? instance : 0;
}

uint32_t SCTeam::CreateInstance(uint32_t map, int32_t level, int32_t mode, const int32_t* data,
                                int32_t count) {
    const SMapTemplateQueryer row(map);
    SCenterMapMgr* maps = SGetCenterMapMgr();
    if (!row.IsValid() || maps == nullptr) return 0;
    const int32_t type = row.GetInt(kMapTplType);
    // For team 41, a map of type 2 is created with owner 41 and a map of type 3 with owner 0.
    const uint32_t owner = type == kMapTypeTeamOwned1 || type == kMapTypeTeamOwned2 ? m_Id : 0;
    m_Passive = 0;
    return maps->CreateInstance(map, level, mode, nullptr, owner, nullptr, data, count);
}

void SCTeam::DoEnterMap(uint32_t map, uint32_t instance, uint32_t position, uint32_t sourceMap,
                        uint32_t sourceInstance) {
    char command[96];
    // The script takes map, position, instance, while this method takes map, instance, position;
    // swapping the last two would still compile. Three ten-digit numbers make 53 characters, so
    // the buffer holds the longest command.
    std::snprintf(command, sizeof command, "Me:ChangeMapToPos( %u,%u,%u )", map, position, instance);
    ForEach([&](SCPlayer& member) {
        const SWorldPos& pos = member.GetWorldPos();
        // A sourceMap of 0 takes the whole team along. Otherwise both the map and the copy must
        // match, so members elsewhere, or in another copy of the same map, stay where they are.
        if (sourceMap == 0 || (pos.mapTemplateId == sourceMap && pos.instanceId == sourceInstance))
            member.WorldExcScript(command);
    });
}

int32_t SCTeam::ReqResetInstance(SCPlayer* player, uint32_t map) {
    if (player == nullptr) return kTeamOpFailed;
    if (!IsCaptain(player)) return kTeamOpPrivilege;
    ResetInstance(map);
    SUUID uuid;
    SUUID::Generate(uuid);
    char text[teamproto::kUUIDField] = {};
    uuid.ToString(text, sizeof text);
    SetUUID(text);
    // The members copy m_UUID, so the team's new id must be set before this loop.
    ForEach([&](SCPlayer& member) { member.GetPlayerTeam().SetSavedUUID(m_UUID); });
    return kTeamOpSuccess;
}

int32_t SCTeam::RandomInst(SCPlayer* player, const int32_t (&values)[SRandomInstReq::kValueNum]) {
    if (player == nullptr || !IsCaptain(player)) return kTeamOpNotOnline;
    if (GetTeamMemNum() >= int32_t(kTeamNormalMax)) return kTeamOpFull;
    // An earlier request is withdrawn before the new one is offered. CleanRandomInst also clears
    // m_RandomReq, so running it later would wipe the request stored below.
    CleanRandomInst();
    const SRandomInstReq req = SRandomInstReq::FromValues(values);
    SCRandomTeamArranger* arranger = Arranger();
    // On an answer of 0 nothing is stored. With another answer, or without an arranger, the
    // request is kept for RefreshRandomInst; the captain gets success either way.
    if (arranger != nullptr && arranger->Wait(this, req) == 0) return kTeamOpSuccess;
    m_RandomReq = req;
    return kTeamOpSuccess;
}

void SCTeam::RefreshRandomInst() {
    if (m_RandomReq.idCount == 0) return;
    SCRandomTeamArranger* arranger = Arranger();
    if (arranger == nullptr) return;
    // The record is copied: the re-try may re-enter this team and change it.
    const SRandomInstReq req = m_RandomReq;
    arranger->Runaway(this, req);
    arranger->Wait(this, req);
}

void SCTeam::CleanRandomInst() {
    // Runaway is given the stored request, so it has to run before Clear.
    if (SCRandomTeamArranger* arranger = Arranger()) arranger->Runaway(this, m_RandomReq);
    m_RandomReq.Clear();
}

int32_t SCTeam::ReqTeamTrans(SCPlayer* player, uint32_t map, int32_t x, int32_t y, int32_t z,
                             uint32_t instance) {
    if (player == nullptr) return kTeamOpFailed;
    if ((m_Settings & kTeamSetTrans) == 0) return kTeamOpSetting;
    if (player->GetTeam() == nullptr || !IsCaptain(player)) return kTeamOpPrivilege;
    BroadcastCall("TeamMgr:InvTTrans", nullptr, m_Id, map, x, y, z, instance);
    return kTeamOpSuccess;
}

void SCTeam::ReqTaskRcv(SCPlayer* player, uint32_t task, uint32_t param1, uint32_t param2) {
    if (player == nullptr) return;
    {
        // Lives until the block closes, so the slot times the hook and not the broadcast.
        SEfStatContributer timed(kTaskHookStatSlot);
        SScriptEventCall hook(SGetScriptEnv(), SSDataPath("TaskEnv", "OnTeamReqRecv"), 0);
        hook.Obj(this, "SCTeam").Val(task).Val(param1).Val(param2);
        // Starts at 1 so that a hook which gives no answer lets the offer through; only an
        // explicit 0 stops it.
        uint32_t answer = 1;
        if (hook.First(answer) && answer == 0) return;
    }
    OnTeamReqRecv(task);
    BroadcastCall("TeamMgr:ReqTaskRcv", nullptr, task, param1, param2);
}

// Looks for the first member other than the captain whose current task is neither 0 nor the
// offered one, and stops there, so an offer brings at most one message. With task 500 and members
// on 0, 500 and 320, the third triggers it.
void SCTeam::OnTeamReqRecv(uint32_t taskId) {
    if ((STaskInt(taskId, kTaskColFlags) & kTaskWarnBusy) == 0 || m_Captain == nullptr) return;
    SCPlayer* captain = m_Captain->player;
    for (const auto& [id, entry] : m_Members) {
        if (entry.player == captain) continue;
        const int32_t activity = entry.player->GetShrData()->GetWorldShrIData(player_shrw_activity_task);
        if (activity == 0 || uint32_t(activity) == taskId) continue;
        if (SCenterChatMgr* chat = SGetCenterChatMgr())
            chat->PlayerMsg(captain->GetID(), kBusyStringId, kBusyShowMs, kBusyDisplay, "", "");
        return;
    }
}
