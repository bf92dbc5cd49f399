// SNavFileBytes: the bytes of one navigation file gathered in memory (little-endian fields)
// and written through the pak layer in one checked write. Plain data of the saving thread.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "nav/zor_navmeshtypes.h"

class SNavFileBytes {
public:
    void U32(uint32_t v) { Bytes(&v, sizeof(v)); }
    void Bytes(const void* p, size_t n) {
        if (n == 0) return;
        const uint8_t* b = static_cast<const uint8_t*>(p);
        m_Bytes.insert(m_Bytes.end(), b, b + n);
    }
    // The 84-byte header of every navigation file: magic, version, tile count, parameters.
    void Header(uint32_t tileCount, const SDTNavMeshParams& params) {
        SNavFileHeader h{};
        h.magic = kNavFileMagic;
        h.version = kNavFileVersion;
        h.tileCount = static_cast<int32_t>(tileCount);
        h.params = params;
        Bytes(&h, sizeof(h));
    }
    size_t Size() const { return m_Bytes.size(); }
    // Creates (or overwrites) path, making a missing parent folder, and writes the bytes:
    // false when the file cannot be made or not every byte is written.
    bool WriteTo(const char* path) const;

private:
    std::vector<uint8_t> m_Bytes;
};
