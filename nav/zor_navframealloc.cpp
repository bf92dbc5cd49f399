/*
 * Carves blocks from the tail of the newest frame, opening another when the rest is too small.
 */
#include "nav/zor_navframealloc.h"

#include <cstring>
#include <new>

uint8_t* SNavFrameAlloc::Alloc(uint32_t size) {
    if (size == 0 || size > kFrameSize) return nullptr;
    const uint32_t rounded = (size + 7u) & ~7u;
    if (rounded > kFrameSize - m_Used) {
        uint8_t* frame = new (std::nothrow) uint8_t[kFrameSize];
        if (!frame) return nullptr;
        m_Frames.push_back(frame);
        m_Used = 0;
    }
    uint8_t* p = m_Frames.back() + m_Used;
    m_Used += rounded;
    std::memset(p, 0, size);
    return p;
}

void SNavFrameAlloc::FreeAll() {
    for (uint8_t* f : m_Frames) delete[] f;
    m_Frames.clear();
    // A full count makes the next Alloc open a frame before it reads m_Frames.back().
    m_Used = kFrameSize;
}
