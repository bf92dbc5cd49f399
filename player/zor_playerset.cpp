#include "player/zor_playerset.h"

#include <algorithm>

#include "player/zor_player.h"

SPlayerSet::~SPlayerSet() = default;

void SPlayerSet::AddPlayer(SPlayer* player) {
    if (player != nullptr && std::find(m_Players.begin(), m_Players.end(), player) == m_Players.end()) {
        m_Players.push_back(player);
        player->AttachWorld();
    }
}

void SPlayerSet::RemovePlayer(SPlayer* player) {
    m_Players.erase(std::remove(m_Players.begin(), m_Players.end(), player), m_Players.end());
}

void SPlayerSet::MsgRoutine() {
    // A kicked player stays in the list; its loop sees it logging out.
    for (size_t i = 0; i < m_Players.size(); ++i) m_Players[i]->MsgRoutine();
}
