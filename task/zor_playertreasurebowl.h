// SPlayerTreasureBowl: the treasure bowl of a world player, whose history is read with
// GetTreasureHis when the player enters a world. Called on the player's world core thread
// only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class IProcResult;

class SPlayerTreasureBowl : public SPlayerFacet {
public:
    // Rows of history read on entering.
    static constexpr int32_t kHistoryRows = 20;
    // The player's task value holding the day's own state: bit 31 the bowl was emptied today,
    // bits 0..30 the own feedings today.
    static constexpr uint32_t kTaskValDay = 34;

    // Queues GetTreasureHis with the caller's context; true when queued.
    bool Load(unsigned char* context, uint32_t contextLength);
    // The answer of Load: false for a failed procedure.
    bool OnLoadRet(IProcResult* result);
    // The daily reset: the bowl may be emptied and fed again today; the client is told
    // ("TBClear").
    void CleanTBowlInfoByDay();
};
