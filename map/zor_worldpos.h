// SWorldPos: a position in the world: map template id, instance id (the channel on ordinary
// maps) and x, y, z. A position is usable when the template id is above 0 and x, y and z are
// all 0 or more; x, y, z at -1 mark it unset. A plain value, copied freely.
#pragma once

#include <cstdint>
#include <cstring>

struct SWorldPos {
    uint32_t mapTemplateId = 0;
    uint32_t instanceId = 0;
    int32_t x = -1;
    int32_t y = -1;
    int32_t z = -1;

    bool IsUsable() const { return mapTemplateId > 0 && x >= 0 && y >= 0 && z >= 0; }
    // Map 0 and x, y, z -1; the instance id is kept unless clearInstance is set.
    void Unset(bool clearInstance = false) {
        mapTemplateId = 0;
        if (clearInstance) instanceId = 0;
        x = y = z = -1;
    }
    bool SameBytes(const SWorldPos& other) const { return std::memcmp(this, &other, sizeof other) == 0; }
};
static_assert(sizeof(SWorldPos) == 20, "a world position is 20 bytes");
