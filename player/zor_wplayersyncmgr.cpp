/*
 * Holds what a player's client still has to be told about other actors, with at most one waiting
 * entry per actor id. Sight changes fill the set through AddNpcInClient and RmvNpcInClient, and
 * Active drains it in id order, going on from m_Cursor where the last pass stopped. The cursor
 * must never rest on an erased entry: single entries go through Erase, and clearing the whole set
 * is followed by resetting the cursor to the end.
 */
#include "player/zor_wplayersyncmgr.h"

#include "actor/zor_npc.h"
#include "actor/zor_npcset.h"
#include "actor/zor_npcstore.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "runtime/zor_time.h"

namespace {

// The live actor of a pool slot that is not the player's own body, or null.
SNpc* OtherNpc(const SPlayer* player, int32_t npcIndex) {
    SNpc* npc = g_NpcStore.GetNpc(npcIndex);
    if (npc == nullptr || !npc->IsValid()) return nullptr;
    // The player's own body counts as no actor, which keeps it out of the set.
    return player != nullptr && player->GetNpc() == npc ? nullptr : npc;
}

}  // namespace

void SWPlayerSyncMgr::Init(int32_t playerIndex) {
    SPlayerFacet::Init(playerIndex);
    m_LastPosReq = 0;
    // Lets the first position request through whatever the clock shows.
    m_Answered = false;
    m_Cursor = m_Pending.end();
}

void SWPlayerSyncMgr::Unit() {
    SPlayerFacet::Unit();
    m_Pending.clear();
    m_Cursor = m_Pending.end();
}

void SWPlayerSyncMgr::Erase(SPending::iterator it) {
    // Erasing from a std::map invalidates iterators to that element alone, so stepping past it is
    // enough.
    if (it == m_Cursor) ++m_Cursor;
    m_Pending.erase(it);
}

bool SWPlayerSyncMgr::SendRemove(uint32_t actorId, uint8_t flag) const {
    SNpcSet* set = SGetNpcSet();
    return set != nullptr && set->SendRemoveNpc(actorId, m_PlayerIndex, flag);
}

void SWPlayerSyncMgr::AddNpcInClient(int32_t npcIndex, int32_t immediate) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr || player->GetNpc() == nullptr) return;
    SNpc* npc = OtherNpc(player, npcIndex);
    if (npc == nullptr || !npc->IsVisibleTo(player)) return;
    // A removal still waiting goes out first, so the client drops the old actor before it gets the
    // new state; the assignment below would otherwise overwrite it.
    RemoveDlySync(npc->GetId());
    if (immediate == 0)
        m_Pending[npc->GetId()] = SNpcSyncRegistry{npcIndex, kPendingAppear, 0, 0};
    else
        npc->SyncTotal(player);
    // Reported for queued actors too, before the client has been sent their state.
    player->OnNpcInSight(npcIndex);
}

void SWPlayerSyncMgr::RmvNpcInClient(int32_t npcIndex, int32_t flag) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    const SNpc* npc = OtherNpc(player, npcIndex);
    if (npc == nullptr || !player->IsValid()) return;
    player->OnNpcOutSight(npcIndex);
    const auto it = m_Pending.find(npc->GetId());
    if (it != m_Pending.end()) {
        if (it->second.kind == kPendingAppear) Erase(it);  // the client never saw it
        // A removal already waits; it keeps its flag and countdown.
        return;
    }
    const uint8_t removeFlag = flag != 0 ? 1 : 0;
    if (!SendRemove(npc->GetId(), removeFlag))
        m_Pending[npc->GetId()] = SNpcSyncRegistry{npcIndex, kPendingRemove, removeFlag, kRemoveRetryTicks};
}

void SWPlayerSyncMgr::OnNpcLeaveMap(int32_t npcIndex) {
    if (OtherNpc(g_Players.Get(m_PlayerIndex), npcIndex) != nullptr) RmvNpcInClient(npcIndex, 1);
}

void SWPlayerSyncMgr::RemoveAllClientNpc() {
    m_Pending.clear();
    m_Cursor = m_Pending.end();
    if (SPlayer* player = g_Players.Get(m_PlayerIndex)) player->OnNpcOutSight(-1);
}

void SWPlayerSyncMgr::RemoveDlySync(uint32_t actorId) {
    const auto it = m_Pending.find(actorId);
    if (it == m_Pending.end()) return;
    if (it->second.kind == kPendingRemove) SendRemove(actorId, it->second.flag);
    Erase(it);
}

const SNpcSyncRegistry* SWPlayerSyncMgr::FindNpcInDlySyncSet(uint32_t actorId) const {
    const auto it = m_Pending.find(actorId);
    return it != m_Pending.end() ? &it->second : nullptr;
}

bool SWPlayerSyncMgr::ReqSyncNpcPos(uint32_t actorId) {
    return ReqSyncNpcPos(actorId, SGetMilliSecondes());
}

bool SWPlayerSyncMgr::ReqSyncNpcPos(uint32_t actorId, uint32_t nowMs) {
    // Unsigned subtraction survives the clock's wrap: from 4,294,967,200 to 100 is 196 ms, still
    // too soon. Exactly 300 ms passes.
    if (m_Answered && nowMs - m_LastPosReq < kPosReqInterval) return false;
    SNpcSet* set = SGetNpcSet();
    SNpc* npc = set != nullptr ? set->FindNpcByID(actorId) : nullptr;
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (npc == nullptr || player == nullptr) return false;
    // Set after the lookups, so a request for an unknown actor doesn't use up the interval.
    m_Answered = true;
    m_LastPosReq = nowMs;
    npc->SyncRPosTo(player);
    return true;
}

bool SWPlayerSyncMgr::SendNpcPackToClient(int32_t npcIndex, const void* data, uint32_t length, int32_t,
                                          int32_t, uint32_t compressHint) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    // Looked up without OtherNpc, so messages of the player's own body pass as well.
    const SNpc* npc = g_NpcStore.GetNpc(npcIndex);
    if (player == nullptr || !player->IsValid() || npc == nullptr || !npc->IsValid()) return false;
    return player->SendMsgToClient(data, length, compressHint);
}

bool SWPlayerSyncMgr::HideNpcInClient(const char* text) {
    if (text == nullptr || text[0] == '\0') return false;
    return SSendClientCall(m_PlayerIndex, "RG", text);
}

void SWPlayerSyncMgr::Active() {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr || player->GetNpc() == nullptr) return;
    // Starts over only between passes, so one pass visits an entry at most once.
    if (m_Cursor == m_Pending.end()) m_Cursor = m_Pending.begin();
    int cost = 0;
    int steps = 0;
    bool failed = false;
    while (m_Cursor != m_Pending.end()) {
        // Advanced before the entry is handled, so erasing it leaves the cursor valid.
        const auto it = m_Cursor++;
        if (failed) break;
        SNpcSyncRegistry& entry = it->second;
        if (entry.kind == kPendingAppear) {
            SNpc* npc = g_NpcStore.GetNpc(entry.npcIndex);
            // The slot may hold another actor by now, so the id has to match too.
            if (npc == nullptr || !npc->IsValid() || npc->GetId() != it->first) {
                Erase(it);  // the actor is gone: nothing to show
            } else if (cost <= kTickCost) {
                if (npc->SyncTotal(player)) {
                    Erase(it);
                    cost += kTotalCost;
                } else {
                    failed = true;
                }
            }
        } else if (entry.kind == kPendingRemove) {
            // A countdown of 10 gives the next attempt on the tenth visit. After another failure
            // it stays 0, so each later visit tries again.
            if (entry.countdown > 0) --entry.countdown;
            if (entry.countdown > 0) continue;
            if (SendRemove(it->first, entry.flag)) {
                Erase(it);
                cost += kRemoveCost;
                continue;
            }
            failed = true;
        }
        // Removals that were sent or are still counting down skip this. With 12 appearances
        // waiting and all sends succeeding, one pass sends 9 at a cost of 36 and the next sends 3.
        if (++steps > kTickSteps) break;
    }
}
