// The battle race module's calls into the gift and wager ranking and into the cross-server
// synchronisation that the state machine and the game-master operations make: the ranking is
// rebuilt in the database; the ranking award, the children's change push and the full data push
// are kept by the relay's owner and do nothing on this center.
#include "center/zor_centerbattleracemgr.h"
#include "db/zor_dbprocs.h"

void SCenterBattleRaceMgr::RefreshBattleRaceOpRank() {
    SDBRefreshBattleRaceOpRank(nullptr, 0, -1);
}

void SCenterBattleRaceMgr::StartOpRankAward() {}

void SCenterBattleRaceMgr::SyncBRData() {
    m_SyncDirty = 0;
}

void SCenterBattleRaceMgr::ForceSyncAllData() {}
