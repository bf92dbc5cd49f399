// The player's monitor mask: the changes of a player that the director of its map watches,
// chosen by the map's scripts, and the hand-over of such a change to the map.
#include "map/zor_map.h"
#include "player/zor_player.h"

void SPlayer::SetMonitorMaskHelper(int32_t kill, int32_t death, int32_t tmpVal, int32_t taskVal,
                                   int32_t vote) {
    const int32_t wanted[] = {kill, death, tmpVal, taskVal, vote};
    uint32_t mask = 0;
    for (uint32_t i = 0; i < 5; ++i) {
        if (wanted[i] != 0) mask |= 1u << i;
    }
    m_MonitorMask = mask;
}

void SPlayer::TriggerMonitorDataChg(int32_t bit) {
    if ((m_MonitorMask & uint32_t(bit)) == 0) return;
    if (SMap* map = GetMap()) map->OnPlayerMonitorDataChged(this, bit);
}
