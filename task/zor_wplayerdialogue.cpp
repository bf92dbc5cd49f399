#include "task/zor_wplayerdialogue.h"

#include "player/zor_player.h"

void SWPlayerDialogue::Close(uint32_t next) {
    static constexpr uint8_t kCloseDialogue[2] = {127, 4};
    if (m_Open == 0) return;
    m_Open = 0;
    if (next == player_svr_ui_dialogue || next == player_svr_ui_taskrecv || next == player_svr_ui_taskdone)
        return;
    if (SPlayer* player = g_Players.Get(m_PlayerIndex))
        player->SendMsgToClient(kCloseDialogue, sizeof kCloseDialogue, 0);
}
