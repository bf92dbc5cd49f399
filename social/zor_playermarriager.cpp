#include "social/zor_playermarriager.h"

#include "player/zor_player.h"
#include "social/zor_worldfriendagentmgr.h"

void SPlayerMarriager::Divorce() {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    SWorldFriendAgentMgr* friends = SGetWorldFriendAgentMgr();
    if (player == nullptr || friends == nullptr) return;
    const char* partner = player->GetFriendAgent().GetCoupleName();
    if (partner[0] != '\0') friends->ChgAppellation(partner, player->GetRoleName(), frdproto::kAppRelated);
}
