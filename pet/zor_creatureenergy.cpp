// The pets' change energy of a world player, kept in the player's task values.
#include "pet/zor_creaturelist.h"
#include "player/zor_player.h"

void SCreatureList::ClearWeekEnergy() {
    if (SPlayer* player = g_Players.Get(m_PlayerIndex)) player->GetTask().ChgTaskVal(kTaskValWeekEnergy, 0);
}
