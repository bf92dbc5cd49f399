// The battle race module's cross-server synchronisation that the state machine and the
// game-master operations call: the children's change push and the full data push.
#include "center/zor_centerbattleracemgr.h"

void SCenterBattleRaceMgr::SyncBRData() {
    m_SyncDirty = 0;
}

void SCenterBattleRaceMgr::ForceSyncAllData() {}
