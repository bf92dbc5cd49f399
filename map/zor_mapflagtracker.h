// SMapFlagTracker: one flag marker shown on the map of every client on a map (a league flag
// standing at a position with an image, or carried by an actor). Its owner moves it and
// changes its image; once a second the map lets it publish its last state (message 139,
// operation 1), and it tells the clients when it goes (operation 0). Trackers are taken from
// the tracker pool of the world's map module and kept by their map under their flag id.
// World core thread only.
#pragma once

#include <cstdint>

#include "runtime/zor_blockalloc.h"
#include "runtime/zor_logicvector.h"

class SMapFlagTracker {
public:
    static constexpr uint8_t kMsgId = 139;
    static constexpr uint8_t kOpRemove = 0;
    static constexpr uint8_t kOpShow = 1;
    static constexpr uint32_t kShowLen = 18;
    static constexpr uint32_t kRemoveLen = 6;

    SMapFlagTracker() { Clear(); }

    void Clear();
    // Takes a new map and id, removing the flag it showed before from its old map's clients.
    void Reinit(int32_t mapIndex, uint32_t flagId);
    void UpdatePos(const SLogicVectorBase& pos);
    void UpdateImage(uint32_t image);
    // The show message to one live player.
    void Sync(int32_t playerIndex) const;
    // Publishes a change to the players of the map; a change stays pending while the map is gone.
    void Active();
    // A tracker in use tells its map's clients that the flag is gone, then clears itself.
    void Unit();

    // The show message (18 bytes) and the remove message (6 bytes); the height is not sent.
    uint32_t PackShow(uint8_t* buf) const;
    uint32_t PackRemove(uint8_t* buf) const;

    int32_t GetMapIndex() const { return m_MapIndex; }
    const SLogicVectorBase& GetPos() const { return m_Pos; }
    uint32_t GetImage() const { return m_Image; }
    uint32_t GetFlagId() const { return m_FlagId; }
    bool IsChanged() const { return m_Changed != 0; }

private:
    int32_t m_MapIndex;
    SLogicVectorBase m_Pos;
    uint32_t m_Image;
    uint32_t m_FlagId;  // 0: cleared
    int32_t m_Changed;
};

// The 28-byte tracker the pool's blocks hold.
static_assert(sizeof(SMapFlagTracker) == 28);

// The trackers of one world's map module: blocks of one tracker each, without a count limit.
class SMapFlagTrackerPool {
public:
    SMapFlagTrackerPool() : m_Blocks(int32_t(sizeof(SMapFlagTracker)), -1) {}
    // A cleared tracker, or null when no memory is left.
    SMapFlagTracker* Take();
    void Give(SMapFlagTracker* tracker);

private:
    SMiniBlockAlloc m_Blocks;
};
