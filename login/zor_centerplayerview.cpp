// The center's part of viewing another player's items and equipment (SCenterPlayerMgr,
// zor_centerplayermgr.h): a view request of a world is handed to the world that holds the
// viewed player, whose player set answers the viewer. Center core thread only.
#include <cstdint>

#include "login/zor_centerplayermgr.h"
#include "script/zor_scriptvalpacker.h"
#include "server/zor_centercomm.h"
#include "server/zor_crosscall.h"
#include "server/zor_crosssvrhandler.h"
#include "server/zor_scriptrpc.h"
#include "server/zor_svrglobal.h"

namespace {

constexpr int32_t kToWorldBuffer = 8192;

// A script call of the world's player set on the world holding the player.
template <class... Values>
bool CallPlayerWorld(const SCPlayer* player, const char* name, Values... values) {
    // Null is accepted so that callers can pass a lookup's result straight in. World id 0 means
    // the player has not been placed on a world, since worlds count from 1; the request is then
    // dropped, not kept for later.
    if (player == nullptr || player->GetWorldID() == 0) return false;
    uint8_t buf[kToWorldBuffer];
    const int32_t header = SC2WRPCPackHeader(name, buf, kToWorldBuffer);
    if (header < 0) return false;
    SScriptValPacker packer(buf + header, kToWorldBuffer - header);
    // Values are packed in argument order, and the first one that does not fit ends the call
    // unsent. The order and number of values must therefore match the script function named on the
    // world's side.
    if (!(packer.PushVal(values) && ...)) return false;
    return SSendMsgToWorld(player->GetWorldID(), buf, uint32_t(header + packer.GetPackedSize()));
}

}  // namespace

// The request follows the owner, not the viewer: the owner's world is the one that has the item.
// The viewer is not looked up, its id just travels along.
void SCenterPlayerMgr::ViewItem(uint32_t viewerId, uint32_t ownerId, uint32_t itemId) {
    CallPlayerWorld(FindPlayer(ownerId), "PlayerSet:ViewItem", viewerId, ownerId, itemId);
}

void SCenterPlayerMgr::ViewEquip(uint32_t viewerId, uint32_t ownerId, int32_t mask, int32_t tag,
                                 int32_t value) {
    // The viewer belongs to this server, so this server's id goes with it. ProcWarViewEquipName
    // calls the same script function with a viewer who may be from elsewhere, so the two argument
    // lists must stay alike.
    CallPlayerWorld(FindPlayer(ownerId), "PlayerSet:ViewEquip", viewerId, SGetSvrId(), ownerId, int(mask),
                    int(tag), int(value));
}

void SCenterPlayerMgr::ViewEquipName(uint32_t viewerId, const char* roleName, uint32_t serverId, int32_t mask,
                                     int32_t tag, int32_t value) {
    if (roleName == nullptr) return;
    // Server id 0 means the own server. On server 12, requests for 0 or 12 are answered here, and
    // one for 15 goes up to the war server if the cross-server link is enabled; if it is not, the
    // request is dropped.
    if (serverId == 0 || serverId == SGetSvrId()) {
        // The local case takes the same last step as a request from another server, with the own
        // id as the viewer's server.
        ProcWarViewEquipName(viewerId, SGetSvrId(), roleName, mask, tag, value);
        return;
    }
    // A player of another server: the war server hands the request to that server.
    if (SIsCrossSvrEnabled())
        SCrossCallParent<kToWorldBuffer>("CPlayerMgr:RmtViewEquipName", viewerId, SGetSvrId(), roleName,
                                         serverId, int(mask), int(tag), int(value));
}

void SCenterPlayerMgr::RmtViewEquipName(uint32_t viewerId, uint32_t viewerSvrId, const char* roleName,
                                        uint32_t serverId, int32_t mask, int32_t tag, int32_t value) {
    // War server only, for the child the call came on: the viewer's server is that child's.
    const SGCrossSvr* cross = SGetCrossSvr();
    // The index of the child whose call is being run; a negative one means there is no such child
    // to answer for. The server id in the arguments must equal that child's id, so a child can ask
    // only for its own viewers: a call from the child with id 15 that names server 12 is dropped.
    const int32_t from = SGetCrossCallChild();
    if (roleName == nullptr || SGetSvrType() == 0 || cross == nullptr || from < 0 ||
        cross->GetChildSvrId(from) != int32_t(viewerSvrId))
        return;
    // The role name is passed on unresolved, as the owner's record is on the target child, which
    // looks it up in ProcWarViewEquipName.
    SCrossCallChild<kToWorldBuffer>(cross->FindValidChildSvr(int32_t(serverId)), "CPlayerMgr:ProcWarViewEquipName",
                                    viewerId, viewerSvrId, roleName, int(mask), int(tag), int(value));
}

void SCenterPlayerMgr::ProcWarViewEquipName(uint32_t viewerId, uint32_t viewerSvrId, const char* roleName,
                                            int32_t mask, int32_t tag, int32_t value) {
    // Last step of both the local and the cross-server request. The name is turned into the
    // owner's id here, and an owner who is not online ends the request without an answer. The
    // viewer's server id must be passed on unchanged, because the resulting view needs it to find
    // its way back through TransViewEquipTo.
    const SCPlayer* owner = roleName != nullptr ? FindPlayerByName(roleName) : nullptr;
    if (owner != nullptr)
        CallPlayerWorld(owner, "PlayerSet:ViewEquip", viewerId, viewerSvrId, owner->GetID(), int(mask), int(tag),
                        int(value));
}

// No server id is sent, unlike with ViewEquip: viewer and target are both taken to be on this
// server.
void SCenterPlayerMgr::ViewCreature(uint32_t viewerId, uint32_t targetId, uint32_t petId, int32_t a, int32_t b,
                                    int32_t c) {
    CallPlayerWorld(FindPlayer(targetId), "PlayerSet:ViewCreature", viewerId, targetId, petId, int(a), int(b), int(c));
}

void SCenterPlayerMgr::ViewCreatureName(uint32_t viewerId, const char* targetName, uint32_t petId, int32_t a,
                                        int32_t b, int32_t c) {
    // The name only serves to find the id; ViewCreature then does the sending, so both requests
    // reach the world in the same form.
    if (const SCPlayer* target = targetName != nullptr ? FindPlayerByName(targetName) : nullptr)
        ViewCreature(viewerId, target->GetID(), petId, a, b, c);
}

void SCenterPlayerMgr::ViewCreatureUUID(uint32_t viewerId, const char* targetName, const char* uuid, int32_t a,
                                        int32_t b, int32_t c) {
    // The player is found by name; the uuid is not used for the lookup but handed to the world as
    // text. As it takes the place of the numeric pet id, this request needs its own script
    // function and cannot go through ViewCreature.
    const SCPlayer* target = targetName != nullptr && uuid != nullptr ? FindPlayerByName(targetName) : nullptr;
    if (target != nullptr)
        CallPlayerWorld(target, "PlayerSet:ViewCreatureUUID", viewerId, target->GetID(), uuid, int(a), int(b), int(c));
}

// Same path as ViewCreature, with the ride's id in the place of the pet's and a different script
// function.
void SCenterPlayerMgr::ViewRide(uint32_t viewerId, uint32_t targetId, uint32_t rideId, int32_t a, int32_t b,
                                int32_t c) {
    CallPlayerWorld(FindPlayer(targetId), "PlayerSet:ViewRide", viewerId, targetId, rideId, int(a), int(b), int(c));
}

void SCenterPlayerMgr::ViewRideName(uint32_t viewerId, const char* targetName, uint32_t rideId, int32_t a,
                                    int32_t b, int32_t c) {
    // A null name and a name that is not online end alike, with nothing sent.
    if (const SCPlayer* target = targetName != nullptr ? FindPlayerByName(targetName) : nullptr)
        ViewRide(viewerId, target->GetID(), rideId, a, b, c);
}

void SCenterPlayerMgr::ViewEquipPower(uint32_t viewerId, uint32_t targetId, int32_t a) {
    // The script function is called ViewPower, not ViewEquipPower; look for that name on the
    // world's side when changing the arguments.
    CallPlayerWorld(FindPlayer(targetId), "PlayerSet:ViewPower", viewerId, targetId, int(a));
}
