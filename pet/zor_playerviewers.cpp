// The three view facets of a world player (pets, mounts, powers): a request is answered on this
// world when the target is here, else it goes to the center's player manager as a script call.
#include "pet/zor_creature.h"
#include "pet/zor_creaturelist.h"
#include "pet/zor_creaturemgr.h"
#include "pet/zor_playercreatureviewer.h"
#include "pet/zor_playerpowerlist.h"
#include "pet/zor_playerpowerviewer.h"
#include "pet/zor_playerrideviewer.h"
#include "pet/zor_powermgr.h"
#include "pet/zor_ridelist.h"
#include "player/zor_player.h"
#include "player/zor_playerset.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_uuid.h"
#include "server/zor_centercall.h"

namespace {

// An empty slot and a record that is no longer valid both come back as null, so callers test one
// pointer only.
SPlayer* Live(int32_t index) {
    SPlayer* player = g_Players.Get(index);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

// Null covers both a target that is not on this world and a missing player set; the requests by id
// then go to the center.
SPlayer* OnThisWorld(uint32_t playerId) {
    const SPlayerSet* players = SGetPlayerSet();
    return players != nullptr ? players->FindPlayer(playerId) : nullptr;
}

}  // namespace

// ---- pets

bool SPlayerCreatureViewer::ChkOpTime() {
    // A successful check spends the interval, so it must run once per request. With one accepted
    // at 10000 ms, a try at 12000 is refused and leaves the stamp alone, and one at 12001 passes.
    if (m_Stamp.Chk(SGetMilliSecondes())) return true;
    SWorldSendCreatureMsg(m_PlayerIndex, creature_str_optime);
    return false;
}

void SPlayerCreatureViewer::ReqViewCreatureById(uint32_t targetId, uint32_t petId) {
    const SPlayer* viewer = Live(m_PlayerIndex);
    // The rate check stands last, so a request from a dead record does not use up the interval; a
    // target not found here still does.
    if (viewer == nullptr || !ChkOpTime()) return;
    if (SPlayer* target = OnThisWorld(targetId))
        return target->GetCreatureList().SendCreatureViewTo(viewer->GetID(), petId);
    SCallCenterRpc("CPlayerMgr:ViewCreature", viewer->GetID(), targetId, petId, 0, 0, 0);
}

void SPlayerCreatureViewer::ReqViewCreatureByName(const char* targetName, uint32_t petId) {
    const SPlayer* viewer = Live(m_PlayerIndex);
    if (viewer == nullptr || targetName == nullptr || !ChkOpTime()) return;
    // A name always goes to the center, even when the target is on this world, because the local
    // lookup works by id only.
    SCallCenterRpc("CPlayerMgr:ViewCreatureName", viewer->GetID(), targetName, petId, 0, 0, 0);
}

void SPlayerCreatureViewer::ReqViewCreatureByUUID(const char* targetName, const char* uuid) {
    const SPlayer* viewer = Live(m_PlayerIndex);
    // Null texts are turned away before the rate check, so they cost the player no waiting time
    // and send no refusal message.
    if (viewer == nullptr || targetName == nullptr || uuid == nullptr || !ChkOpTime()) return;
    SCallCenterRpc("CPlayerMgr:ViewCreatureUUID", viewer->GetID(), targetName, uuid, 0, 0, 0);
}

void SPlayerCreatureViewer::OnViewCreatureReq(uint32_t viewerId, uint32_t petId, int32_t, int32_t, int32_t) {
    if (SPlayer* player = Live(m_PlayerIndex)) player->GetCreatureList().SendCreatureViewTo(viewerId, petId);
}

void SPlayerCreatureViewer::OnViewCrtReqUUID(uint32_t viewerId, const char* uuid, int32_t, int32_t, int32_t) {
    SPlayer* player = Live(m_PlayerIndex);
    if (player == nullptr || uuid == nullptr) return;
    // The search uses the text as held by SLUUID, not the raw argument. The view is then sent by
    // the pet's id, and a uuid that matches no pet sends the viewer nothing.
    const SLUUID id(uuid);
    if (const SCreature* pet = player->GetCreatureList().FindCrtByUUID(id.c_str()))
        player->GetCreatureList().SendCreatureViewTo(viewerId, pet->GetId());
}

// ---- mounts

void SPlayerRideViewer::ReqViewRideById(uint32_t targetId, uint32_t rideId) {
    const SPlayer* viewer = Live(m_PlayerIndex);
    // A mount request that comes too soon is dropped silently, whereas pets and powers send a
    // message.
    if (viewer == nullptr || !m_Stamp.Chk(SGetMilliSecondes())) return;
    if (SPlayer* target = OnThisWorld(targetId)) return target->GetRideList().SendRideViewTo(viewer->GetID(), rideId);
    SCallCenterRpc("CPlayerMgr:ViewRide", viewer->GetID(), targetId, rideId, 0, 0, 0);
}

void SPlayerRideViewer::ReqViewRideByName(const char* targetName, uint32_t rideId) {
    const SPlayer* viewer = Live(m_PlayerIndex);
    if (viewer == nullptr || targetName == nullptr || !m_Stamp.Chk(SGetMilliSecondes())) return;
    SCallCenterRpc("CPlayerMgr:ViewRideName", viewer->GetID(), targetName, rideId, 0, 0, 0);
}

void SPlayerRideViewer::OnViewRideReq(uint32_t viewerId, uint32_t rideId, int32_t, int32_t, int32_t) {
    if (SPlayer* player = Live(m_PlayerIndex)) player->GetRideList().SendRideViewTo(viewerId, rideId);
}

// ---- powers

void SPlayerPowerViewer::ProcessEquipViewReq(const uint8_t* data, int32_t length) {
    // Six bytes are the two head bytes and the four of the target id, which is read at offset 2;
    // longer messages pass and their tail is ignored.
    if (data == nullptr || length < 6) return;
    ReqViewEquip(SByteReader(data, size_t(length)).At<uint32_t>(2));
}

void SPlayerPowerViewer::ReqViewEquip(uint32_t targetId) {
    const SPlayer* viewer = Live(m_PlayerIndex);
    if (viewer == nullptr) return;
    // The refusal goes to the asking player, and as it does not move the stamp, repeated tries do
    // not lengthen the wait.
    if (!m_Stamp.Chk(SGetMilliSecondes())) return SPowerMgr::SendWorldMsg(m_PlayerIndex, kTooSoonMsg);
    if (SPlayer* target = OnThisWorld(targetId)) return target->GetPowerList().SendEquipViewTo(viewer->GetID());
    SCallCenterRpc("CPlayerMgr:ViewEquipPower", viewer->GetID(), targetId);
}

void SPlayerPowerViewer::OnViewEquip(uint32_t viewerId, int32_t) {
    if (SPlayer* player = Live(m_PlayerIndex)) player->GetPowerList().SendEquipViewTo(viewerId);
}
