/*
 * Hides the player's body and drags it along with a watched actor, and restores visibility and the
 * show action when the view ends. The watched actor is held as id plus index and checked again at
 * each step, so no pointer outlives a call.
 */
#include "player/zor_playergodviewer.h"

#include "actor/zor_npc.h"
#include "actor/zor_npcstore.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"

void SPlayerGodViewer::Unit() {
    // Must come before the facet loses its slot, through which StopView finds the player.
    StopView();
    m_Allowed = 0;
    SPlayerFacet::Unit();
}

void SPlayerGodViewer::Focus(SNpc* actor) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    if (m_Allowed == 0 || body == nullptr || actor == nullptr || !actor->IsValid() || actor == body ||
        actor->GetMapIdx() != body->GetMapIdx())
        return;
    // Switching targets ends the old view first, so each hide is paired with a show.
    StopView();
    m_Viewing = 1;
    m_WatchedId = actor->GetId();
    m_WatchedIndex = uint32_t(actor->GetIndex());
    body->ChgVisible(0);
    player->EnableAction(kActionShow, 0);
    SSendClientCall(m_PlayerIndex, "Godfocus", m_WatchedId);
}

void SPlayerGodViewer::StopView() {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    if (m_Viewing == 0 || body == nullptr) return;
    body->ChgVisible(1);
    player->EnableAction(kActionShow, 1);
    SSendClientCall(m_PlayerIndex, "StopView", SClientNil{});
    m_Viewing = 0;
    m_WatchedId = 0;
}

void SPlayerGodViewer::Active() {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    if (m_Viewing == 0 || body == nullptr) return;
    const SNpcValidater watched(m_WatchedId, int32_t(m_WatchedIndex));
    // An actor that is gone leaves the view on and the body where it is.
    if (!watched.IsValid()) return;
    if (const SNpc* actor = g_NpcStore.GetNpc(int32_t(m_WatchedIndex))) body->MoveTo(actor->GetPos(), 0, 1);
}
