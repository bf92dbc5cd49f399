/*
 * Reserving constructs a map in place in a raw pool slot sized for SMap, and releasing runs its
 * destructor before the slot goes back.
 */
#include "map/zor_mapblocks.h"

#include <new>

#include "map/zor_map.h"

SMiniBlockSafeAlloc g_MapBlocks;

bool SCreateMapBlocks(int32_t count) {
    return g_MapBlocks.Create(int32_t(sizeof(SMap)), count);
}

void SReleaseMapBlocks() {
    g_MapBlocks.Clear();
}

int32_t SReserveMapBlock() {
    const int32_t index = g_MapBlocks.AllocIdx();
    if (index < 0) return -1;
    new (g_MapBlocks.GetBlock(index)) SMap();
    return index;
}

void SReleaseMapBlock(int32_t index) {
    SMap* map = SGetMapBlock(index);
    if (map == nullptr) return;
    map->~SMap();
    // Freed last, since a free index may be handed out and constructed over at once.
    g_MapBlocks.FreeIdx(index);
}

SMap* SGetMapBlock(int32_t index) {
    return index >= 0 ? static_cast<SMap*>(g_MapBlocks.GetBlock(index)) : nullptr;
}
