#include "task/zor_playersigngup.h"

#include "itemlist/zor_playeritemlist.h"
#include "player/zor_player.h"

namespace {

// The member card of level 0 is of item category 12, level 1 of 13, level 2 of 14.
constexpr int32_t kMemberCardCate = 12;
constexpr int32_t kMemberLevelTop = 2;

}  // namespace

int32_t SPlayerSigngup::GetMemberLevel() const {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr || !player->IsValid()) return -1;
    for (int32_t level = kMemberLevelTop; level >= 0; --level) {
        if (player->GetItemList().FindInAllStorageByCate(kMemberCardCate + level, 1) != nullptr) return level;
    }
    return -1;
}
