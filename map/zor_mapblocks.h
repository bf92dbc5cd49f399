// g_MapBlocks: the process-wide pool of map blocks. The center reserves the block of a new copy
// with an empty map constructed in it and sends its index to the hosting world, which
// initialises, runs and finally releases it. Safe from any thread; one block belongs to one
// core at a time.
#pragma once

#include <cstdint>

#include "runtime/zor_blocksafealloc.h"

class SMap;

extern SMiniBlockSafeAlloc g_MapBlocks;

// Room for count maps; false when the pool cannot be reserved.
bool SCreateMapBlocks(int32_t count);
void SReleaseMapBlocks();
// The index of a reserved block holding an empty map; -1 when none is free.
int32_t SReserveMapBlock();
// Destroys the map in a reserved block and frees it.
void SReleaseMapBlock(int32_t index);
// The map in a block; null for an index whose block was never handed out.
SMap* SGetMapBlock(int32_t index);
