#include "itemlist/zor_welfarehouse.h"

#include "player/zor_player.h"
#include "player/zor_wplayerdbmgr.h"

void SWelfareHouse::ClearDoubleDecRand() {
    // A record with its header was loaded (only a load fills the kept bytes).
    if (m_Data.size() < size_t(kHeadSize)) return;
    uint8_t* const adjust = m_Data.data() + kTypeTwoAdjustAt;
    if (adjust[0] == 0 && adjust[1] == 0) return;
    adjust[0] = 0;
    adjust[1] = 0;
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player != nullptr && player->IsValid()) player->GetDBMgr().SetDirtyFlag(kDBWelfare, 1);
}
