#include "social/zor_wplayerteamagent.h"

#include "player/zor_player.h"
#include "script/zor_scriptvalpacker.h"
#include "server/zor_scriptrpc.h"
#include "server/zor_worldcomm.h"

bool SWPlayerTeamAgent::SharePickupMoney(int32_t amount, int32_t bound) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr) return false;
    return bound != 0 ? player->DropBindEarn(amount) : player->DropEarn(amount);
}

bool SWPlayerTeamAgent::ShareItem(int32_t itemIndex, int32_t owner) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    return player != nullptr && player->DoPickupItem(itemIndex, nullptr, owner);
}

void SWPlayerTeamAgent::ReqRstInst(uint32_t mapId) {
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr) return;
    if (player->IsInTeam() == 0) return SendOPResult(kOpNotInTeam);
    if (!IsCaptain()) return SendOPResult(kOpNotCaptain);
    uint8_t buf[256];
    const int32_t head = SW2CRPCPackHeader("CTeamMgr:ReqRstInst", buf, int32_t(sizeof buf));
    if (head < 0) return;
    SScriptValPacker packer(buf + head, int32_t(sizeof buf) - head);
    if (packer.PushVal(player->GetID()) && packer.PushVal(mapId))
        SSendMsgToCenter(buf, uint32_t(head + packer.GetPackedSize()));
}
