/*
 * Runs one movie at a time on a player's client, with the action blocks set by Play and lifted by
 * Stop. A stop request goes to the map while a scene movie plays there, and straight to Stop
 * otherwise. Stop clears both flags, which is what lets the next Play start.
 */
#include "player/zor_playermovie.h"

#include "actor/zor_npc.h"
#include "map/zor_map.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"

bool SPlayerMovie::Play(uint32_t movieId) {
    if (m_Playing != 0) return false;
    if (movieId == 0) {
        ReqStopMovie();
        return false;
    }
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr) return false;
    player->GetSvrUIState().Close(0);
    player->EnableAction(kActionShow, 0);
    player->EnableAction(kActionMove, 0);
    SSendClientCall(m_PlayerIndex, "PlayMovie", movieId);
    m_Playing = 1;
    m_StopRequested = 0;
    return true;
}

void SPlayerMovie::ReqStopMovie() {
    if (m_Playing == 0 || m_StopRequested != 0) return;
    // Set before the map is told, so repeated requests return early and the map counts this player
    // once per movie.
    m_StopRequested = 1;
    // A map's scene movie stops once every player there has asked.
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (SMap* map = player != nullptr ? player->GetMap() : nullptr;
        map != nullptr && map->IsPlayingMovie() != 0) {
        map->OnPlayerReqStopMovie();
        return;
    }
    Stop();
}

void SPlayerMovie::Stop() {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (m_Playing == 0 || player == nullptr) return;
    player->EnableAction(kActionShow, 1);
    player->EnableAction(kActionMove, 1);
    SSendClientCall(m_PlayerIndex, "StopMovie");
    if (SNpc* body = player->GetNpc()) body->GetStatusList().OnCommonEvent(1, 0, 0);
    m_Playing = 0;
    m_StopRequested = 0;
}
