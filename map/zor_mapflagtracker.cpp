/*
 * Holds the latest position and image of one flag and turns them into messages for the players of
 * its map. Updates only set a change mark; Active broadcasts the state and clears it, so several
 * moves between two calls cost one message. Flag id 0 means not in use, and such a tracker
 * broadcasts neither a change nor a removal.
 */
#include "map/zor_mapflagtracker.h"

#include <cstring>
#include <new>

#include "map/zor_map.h"
#include "player/zor_player.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_worldcore.h"

void SMapFlagTracker::Clear() {
    m_MapIndex = -1;
    m_Pos = SLogicVectorBase{-1, -1, -1};
    m_Image = 0;
    m_FlagId = 0;
    m_Changed = 0;
}

void SMapFlagTracker::Reinit(int32_t mapIndex, uint32_t flagId) {
    // Must come before the new values are set, because the removal is sent to the old map with the
    // old id.
    Unit();
    m_MapIndex = mapIndex;
    m_FlagId = flagId;
}

void SMapFlagTracker::UpdatePos(const SLogicVectorBase& pos) {
    if (pos.x == m_Pos.x && pos.y == m_Pos.y && pos.z == m_Pos.z) return;
    m_Pos = pos;
    m_Changed = 1;
}

void SMapFlagTracker::UpdateImage(uint32_t image) {
    if (image == m_Image) return;
    m_Image = image;
    m_Changed = 1;
}

uint32_t SMapFlagTracker::PackShow(uint8_t* buf) const {
    SByteWriter(buf, kShowLen).U8(kMsgId).U8(kOpShow).U32(m_FlagId).U32(m_Image).I32(m_Pos.x).I32(m_Pos.y);
    return kShowLen;
}

uint32_t SMapFlagTracker::PackRemove(uint8_t* buf) const {
    SByteWriter(buf, kRemoveLen).U8(kMsgId).U8(kOpRemove).U32(m_FlagId);
    return kRemoveLen;
}

// Sends the state whether or not a change is pending and leaves the mark alone, so the next
// broadcast still happens.
void SMapFlagTracker::Sync(int32_t playerIndex) const {
    const SPlayer* player = g_Players.Get(playerIndex);
    if (player == nullptr || !player->IsValid()) return;
    uint8_t buf[kShowLen];
    SSendMsgToPlayer(playerIndex, buf, PackShow(buf), 0);
}

void SMapFlagTracker::Active() {
    if (m_FlagId == 0 || m_Changed == 0) return;
    SMap* map = g_Maps.Get(m_MapIndex);
    if (map == nullptr || !map->IsValid()) return;
    uint8_t buf[kShowLen];
    map->MsgBroadCastMap(buf, PackShow(buf));
    m_Changed = 0;
}

void SMapFlagTracker::Unit() {
    if (m_FlagId == 0) return;
    if (SMap* map = g_Maps.Get(m_MapIndex); map != nullptr && map->IsValid()) {
        uint8_t buf[kRemoveLen];
        map->MsgBroadCastMap(buf, PackRemove(buf));
    }
    Clear();
}

SMapFlagTracker* SMapFlagTrackerPool::Take() {
    void* block = m_Blocks.Alloc();
    return block != nullptr ? new (block) SMapFlagTracker() : nullptr;
}

void SMapFlagTrackerPool::Give(SMapFlagTracker* tracker) {
    if (tracker == nullptr) return;
    // The destructor sends nothing; clients learn of the removal only if Unit ran first.
    tracker->~SMapFlagTracker();
    m_Blocks.Free(tracker);
}
