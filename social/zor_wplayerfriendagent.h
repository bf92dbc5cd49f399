// SWPlayerFriendAgent: the friends of a world player, a facet of its player record held by
// value: its owner's pool slot (SPlayerFacet) and the friend count the center keeps. Called on
// the player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class SWPlayerFriendAgent : public SPlayerFacet {
public:
    // The friend count the center keeps in the shared block.
    int32_t GetFriendCnt() const { return m_FriendCnt; }
    void OnFriendCntChg(int32_t count) { m_FriendCnt = count; }

private:
    int32_t m_FriendCnt = 0;
};
