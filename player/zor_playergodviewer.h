// SPlayerGodViewer: the spectator view of a dead player, allowed from the end of the death to the
// revive: the hidden body rides along with a watched actor of the same map. A facet of the player
// record held by value. Called on the player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class SNpc;

class SPlayerGodViewer : public SPlayerFacet {
public:
    void Init(int32_t playerIndex) {
        SPlayerFacet::Init(playerIndex);
        m_Allowed = m_Viewing = m_WatchedId = 0;
        m_WatchedIndex = 0;
    }
    void Unit();
    void Enable(uint32_t allowed) { m_Allowed = allowed; }
    uint32_t IsEnabled() const { return m_Allowed; }
    bool IsViewing() const { return m_Viewing != 0; }
    uint32_t GetWatchedId() const { return m_WatchedId; }
    // Watches another actor of the body's map, when allowed.
    void Focus(SNpc* actor);
    void StopView();
    // The player leaves its map.
    void OnChgMap() {
        if (m_Viewing != 0) StopView();
    }
    // Once a second: the body follows the watched actor while it lives.
    void Active();

private:
    uint32_t m_Allowed = 0;
    uint32_t m_Viewing = 0;
    uint32_t m_WatchedId = 0;
    uint32_t m_WatchedIndex = 0;
};
