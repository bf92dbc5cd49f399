#include "player/zor_wplayersyncmgr.h"

#include "actor/zor_npc.h"
#include "actor/zor_npcset.h"
#include "player/zor_player.h"
#include "runtime/zor_time.h"

bool SWPlayerSyncMgr::ReqSyncNpcPos(uint32_t actorId) {
    return ReqSyncNpcPos(actorId, SGetMilliSecondes());
}

bool SWPlayerSyncMgr::ReqSyncNpcPos(uint32_t actorId, uint32_t nowMs) {
    if (m_Answered && nowMs - m_LastPosReq < kPosReqInterval) return false;
    SNpcSet* set = SGetNpcSet();
    SNpc* npc = set != nullptr ? set->FindNpcByID(actorId) : nullptr;
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (npc == nullptr || player == nullptr) return false;
    m_Answered = true;
    m_LastPosReq = nowMs;
    npc->SyncRPosTo(player);
    return true;
}
