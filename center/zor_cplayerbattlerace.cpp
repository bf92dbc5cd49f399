/*
 * Hands the owner's id to the battle race module at logout, skipped without either one.
 */
#include "center/zor_cplayerbattlerace.h"

#include "center/zor_centerbattleracemgr.h"
#include "login/zor_cplayer.h"

void SCPlayerBattleRace::Offline() {
    SCenterBattleRaceMgr* race = SGetCenterBattleRaceMgr();
    if (m_Owner != nullptr && race != nullptr) race->OffUpdatePlyBRInfo(m_Owner->GetID());
}
