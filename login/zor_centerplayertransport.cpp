/*
 * Carries a player record through its login and its moves between worlds. A move takes three calls
 * in order: BeginTrans marks the record as in transfer and answers the world given, ExcTrans
 * chooses the target world and sends it the pool index, and EndTrans stores the new world and
 * lifts the mark. A login sets the same mark but sends one binary message in place of the script
 * calls. The state between the steps lives in the SCPlayer record, which each step finds again by
 * id, so a player who has gone in the meantime ends the sequence quietly.
 */
#include "login/zor_centerplayertransport.h"

#include <cstdio>
#include <cstring>

#include "login/zor_centerplayermgr.h"
#include "login/zor_cplayer.h"
#include "map/zor_centermapmgr.h"
#include "script/zor_scriptenv.h"
#include "script/zor_scriptvalpacker.h"
#include "server/zor_centercomm.h"
#include "server/zor_runnerloger.h"
#include "server/zor_scriptrpc.h"
#include "server/zor_servercore.h"

namespace {

constexpr int32_t kRpcBuffer = 8192;

void Log(const char* text) {
    SSysDbgLog(text, kSysLogServer, kSysLevelImportant, kSysLogNoDb);
}

// snprintf cuts the line at 95 characters. The fixed text takes 35, so a name of up to 60 bytes
// leaves it whole; a longer name costs the end of the text, not memory past the buffer.
void LogTransOverflow(const SCPlayer* player) {
    char line[96];
    std::snprintf(line, sizeof line, "%s Trans failed ,transbuffer overflow", player->GetRoleName());
    Log(line);
}

// Null stands for a missing module as well as for a player who is not online, so callers need one
// check.
SCPlayer* Find(uint32_t playerId) {
    SCenterPlayerMgr* mgr = SGetCenterPlayerMgr();
    return mgr != nullptr ? mgr->FindPlayer(playerId) : nullptr;
}

// A center-to-world script call of 32-bit arguments to one world.
template <class... Args>
bool SendCall(uint32_t world, const char* name, Args... args) {
    uint8_t buf[kRpcBuffer];
    const int32_t header = SC2WRPCPackHeader(name, buf, kRpcBuffer);
    if (header < 0) return false;
    // Header and arguments share the one buffer: after a header of 30 bytes the packer has 8162
    // left. The sent length is the sum of both parts, not the buffer's size.
    SScriptValPacker packer(buf + header, kRpcBuffer - header);
    // The fold stops at the first value that cannot be packed, and then nothing is sent, so a
    // world does not get a call with arguments missing.
    if (!(packer.PushVal(args) && ...)) return false;
    return SSendMsgToWorld(world, buf, static_cast<uint32_t>(header + packer.GetPackedSize()));
}

}  // namespace

SCenterPlayerTransport::~SCenterPlayerTransport() = default;

bool SCenterPlayerTransport::Init() {
    IScriptEnv* env = SGetScriptEnv();
    // The object is pushed first and SetGlobal then names the pushed value; if the push fails,
    // SetGlobal is not tried.
    if (env == nullptr || !env->PushVal(SSCRIPTOBJARG{this, "SCenterPlayerTransport"}) ||
        !env->SetGlobal("Trans")) {
        Log("SCPlayerTransport Init failed");
        return false;
    }
    return true;
}

// The caller must give out room for kLoginToWorldLen bytes, as no length is passed to check
// against. Names that are too long for their fields are cut and stay terminated.
void SCenterPlayerTransport::BuildLoginMsg(SCPlayer* player, const SWorldPos& pos, uint8_t* out) {
    SLoginTransMsg msg;
    msg.playerId = player->GetID();
    std::snprintf(msg.uuid, sizeof msg.uuid, "%s", player->GetUUID());
    msg.connection = player->GetConnection();
    msg.shr = player->GetShrData();
    std::snprintf(msg.name, sizeof msg.name, "%s", player->GetRoleName());
    std::snprintf(msg.account, sizeof msg.account, "%s", player->GetAccount().account);
    msg.pos = pos;
    msg.Write(out);
}

bool SCenterPlayerTransport::LoginToWorld(uint32_t playerId, const SWorldPos& pos) {
    SCPlayer* player = Find(playerId);
    const SCenterPlayerMgr* mgr = SGetCenterPlayerMgr();
    if (player == nullptr || mgr == nullptr) return false;
    const uint32_t world = mgr->FindFreeworld();
    if (world < 1) return false;
    // The mark is set only once a world has been found, and before the message leaves, so the
    // record already counts as in transfer when the world acts on it. The world id is not stored
    // here; EndTrans does that.
    player->SetInTrans(1);
    return SendPlayerLoginWorld(player, world, pos);
}

bool SCenterPlayerTransport::SendPlayerLoginWorld(SCPlayer* player, uint32_t world, const SWorldPos& pos) {
    uint8_t msg[kLoginToWorldLen];
    BuildLoginMsg(player, pos, msg);
    return SSendMsgToWorld(world, msg, sizeof msg);
}

// Map and instance play no part yet: the target is chosen in ExcTrans. The answer goes to the
// world given and carries ok as 1.
void SCenterPlayerTransport::BeginTrans(uint32_t playerId, uint32_t world, uint32_t map, uint32_t instance) {
    (void)map, (void)instance;
    SCPlayer* player = Find(playerId);
    if (player == nullptr) return;
    player->SetInTrans(1);
    if (!SendTransReqRet(playerId, world, 1)) LogTransOverflow(player);
}

bool SCenterPlayerTransport::SendTransReqRet(uint32_t playerId, uint32_t world, uint32_t ok) {
    return SendCall(world, "Trans:BeginRet", playerId, ok);
}

void SCenterPlayerTransport::ExcTrans(uint32_t playerId, int32_t poolIndex, uint32_t map, uint32_t instance) {
    SCPlayer* player = Find(playerId);
    if (player == nullptr) return;
    // The world hosting the map; else the player stays where it is unless it has no world,
    // then goes to the least loaded one.
    SCenterMapMgr* maps = SGetCenterMapMgr();
    // The instance goes in as the wanted one and may be overwritten through the pointer; the send
    // below uses the value left there.
    uint32_t world = maps != nullptr ? maps->FindEnterableInsWorld(map, instance, &instance) : 0;
    if (world < 1) world = player->GetWorldID();
    if (world < 1) {
        const SCenterPlayerMgr* mgr = SGetCenterPlayerMgr();
        world = mgr != nullptr ? mgr->FindFreeworld() : 0;
    }
    // Worlds count from 1, so 0 must not reach the send. With no host for the map, a player on
    // world 3 gets 3; one without a world gets the least loaded, and world 1 if that search also
    // yields 0.
    if (world < 1) world = 1;
    if (!SendPlayerTransWorld(poolIndex, world, instance)) {
        LogTransOverflow(player);
        Log("PlayerTrans failed , transbuffer overflow!");
    }
}

bool SCenterPlayerTransport::SendPlayerTransWorld(int32_t poolIndex, uint32_t world, uint32_t instance) {
    return SendCall(world, "Trans:Trans", poolIndex, instance);
}

void SCenterPlayerTransport::EndTrans(uint32_t playerId, uint32_t world) {
    SCPlayer* player = Find(playerId);
    if (player == nullptr) return;
    // The order matters: the flush must already find the new world id, and the mark falls last so
    // that the record still counts as in transfer while its cache is emptied.
    player->SetWorldID(world);
    player->FlushTransCache();
    player->SetInTrans(0);
}

void SCenterPlayerTransport::ReqLogout(uint32_t playerId, int32_t reason) {
    SCPlayer* player = Find(playerId);
    if (player == nullptr) return;
    // The auction part is told first, while the record itself has not yet been taken offline.
    player->GetAuction().Offline();
    player->Offline(reason);
}
