// The members of the running center's cross-server handler that reach the battle race module:
// the war server's battle race messages on a child, and a child's connection on the war server.
#include "center/zor_centerbattleracemgr.h"
#include "server/zor_crosssvrhandler.h"

void SCenterCrossSvrHandler::OnBattleRaceMsg(const uint8_t* msg, uint32_t len) {
    if (SCenterBattleRaceMgr* race = SGetCenterBattleRaceMgr()) race->ProcessWarSvrMsg(msg, len);
}

void SCenterCrossSvrHandler::OnChildConnected(int32_t child) {
    if (SCenterBattleRaceMgr* race = SGetCenterBattleRaceMgr()) race->OnChildSvrConnect(child);
}
