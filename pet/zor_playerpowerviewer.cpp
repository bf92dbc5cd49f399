/*
 * Answers a view request from this player's own power list, and sends nothing if the player is
 * gone.
 */
#include "pet/zor_playerpowerviewer.h"

#include "pet/zor_playerpowerlist.h"
#include "player/zor_player.h"

void SPlayerPowerViewer::OnViewEquip(uint32_t viewerId, int32_t) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player != nullptr && player->IsValid()) player->GetPowerList().SendEquipViewTo(viewerId);
}
