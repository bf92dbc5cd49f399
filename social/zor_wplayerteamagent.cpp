#include "social/zor_wplayerteamagent.h"

#include "player/zor_player.h"

bool SWPlayerTeamAgent::SharePickupMoney(int32_t amount, int32_t bound) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr) return false;
    return bound != 0 ? player->DropBindEarn(amount) : player->DropEarn(amount);
}

bool SWPlayerTeamAgent::ShareItem(int32_t itemIndex, int32_t owner) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    return player != nullptr && player->DoPickupItem(itemIndex, nullptr, owner);
}
