// The members of the running center's cross-server handler that reach the login, player,
// league, battle race and cross-server signup modules: the account exchange between the
// centers, the events of the link to the war server, the players' view relays, the war
// server's league war and battle race messages and a child server's connection and drop.
#include "center/zor_centerbattleracemgr.h"
#include "center/zor_remotecentersignupmgr.h"
#include "league/zor_cleaguemgr.h"
#include "login/zor_centerloginmgr.h"
#include "login/zor_centerplayermgr.h"
#include "server/zor_crosssvrhandler.h"

// Packs the request's separate map and coordinate fields into one SWorldPos for the login module.
// The map template id is narrowed to 16 bits on the way, so it must stay within 0 to 65535.
// Without a login module the request is dropped and nothing is answered from here.
void SCenterCrossSvrHandler::OnExchgeSvrReq(uint32_t fromSvrId, const SCrossExchgReq& req) {
    SCenterLoginMgr* login = SGetCenterLoginMgr();
    if (login == nullptr) return;
    const SWorldPos position{static_cast<uint16_t>(req.mapTemplateId), req.instanceId, req.x, req.y, req.z};
    login->OnExchgeSvrReq(fromSvrId, req.account, req.roleName, req.gameId, req.word55, position, req.word77,
                          req.antiAddictionTime);
}

void SCenterCrossSvrHandler::OnExchgRsp(uint32_t fromSvrId, const SCrossExchgAnswer& rsp) {
    if (SCenterLoginMgr* login = SGetCenterLoginMgr())
        login->OnExchgRsp(fromSvrId, rsp.account, rsp.gameId, rsp.text);
}

// Takes the same struct as OnExchgRsp, but only its account and game id are read; the text and a
// sender id play no part in this event.
void SCenterCrossSvrHandler::OnParentExchgerOffline(const SCrossExchgAnswer& offline) {
    if (SCenterLoginMgr* login = SGetCenterLoginMgr())
        login->OnParentExchgerOffline(offline.account, offline.gameId);
}

// False means either that no registration was found or that there is no login module; a caller
// cannot tell the two apart.
bool SCenterCrossSvrHandler::IsAccountReged(uint32_t gameId, const char* account) {
    const SCenterLoginMgr* login = SGetCenterLoginMgr();
    return login != nullptr && login->FindReged(static_cast<int32_t>(gameId), account) != nullptr;
}

void SCenterCrossSvrHandler::SendExchgeOffline(const char* account, uint32_t gameId, int32_t child) {
    if (SCenterLoginMgr* login = SGetCenterLoginMgr()) login->SendExchgeOffline(account, gameId, child);
}

void SCenterCrossSvrHandler::OnParentConnected() {
    if (SCenterLoginMgr* login = SGetCenterLoginMgr()) login->OnParentConnected();
}

// The two modules are looked up separately, so a missing login module does not keep the player
// manager from hearing of the drop. Login is told first; keep that order, as the player manager
// then runs with the login module already informed.
void SCenterCrossSvrHandler::OnParentDisconnected() {
    if (SCenterLoginMgr* login = SGetCenterLoginMgr()) login->OnParentDisconnected();
    if (SCenterPlayerMgr* players = SGetCenterPlayerMgr()) players->OnParentDisconnect();
}

// The child's number travels with the bytes so that the player manager knows which server sent
// them; OnWarSvrPlayerMsg has no such number because it serves the single parent link.
void SCenterCrossSvrHandler::OnGameSvrPlayerMsg(int32_t child, const uint8_t* msg, uint32_t len) {
    if (SCenterPlayerMgr* players = SGetCenterPlayerMgr()) players->ProcessGameSvrMsg(child, msg, len);
}

void SCenterCrossSvrHandler::OnWarSvrPlayerMsg(const uint8_t* msg, uint32_t len) {
    if (SCenterPlayerMgr* players = SGetCenterPlayerMgr()) players->ProcessWarSvrMsg(msg, len);
}

// The bytes go on unparsed, so reading them and checking their length is the league manager's
// part.
void SCenterCrossSvrHandler::OnLgWarInfo(const uint8_t* msg, uint32_t len) {
    if (SCLeagueMgr* leagues = SGetCenterLeagueMgr()) leagues->ProcessLgWarInfo(msg, len);
}

void SCenterCrossSvrHandler::OnBattleRaceMsg(const uint8_t* msg, uint32_t len) {
    if (SCenterBattleRaceMgr* race = SGetCenterBattleRaceMgr()) race->ProcessWarSvrMsg(msg, len);
}

// Leagues hear of the new child before the battle race does, and either may be absent without
// affecting the other.
void SCenterCrossSvrHandler::OnChildConnected(int32_t child) {
    if (SCLeagueMgr* leagues = SGetCenterLeagueMgr()) leagues->OnChildSvrConnect(child);
    if (SCenterBattleRaceMgr* race = SGetCenterBattleRaceMgr()) race->OnChildSvrConnect(child);
}

// A drop reaches other modules than a connection does: players and cross-server signup here,
// leagues and battle race in OnChildConnected. A module that keeps state per child and needs both
// events has to be added to both methods.
void SCenterCrossSvrHandler::OnChildDisconnected(int32_t child) {
    if (SCenterPlayerMgr* players = SGetCenterPlayerMgr()) players->OnChildSvrDisconnect(child);
    if (SRemoteCenterSignupMgr* signup = SRemoteGetCenterSignupMgr()) signup->OnChildDisconnect(child);
}
