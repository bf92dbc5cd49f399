#include "runtime/zor_framealloc.h"

#include <cstdlib>
#include <cstring>

bool SMiniFrameAlloc::Create(int32_t frameSize) {
    if (frameSize < 1 || m_frameSize != 0) return false;
    m_frameSize = frameSize;
    return true;
}

void* SMiniFrameAlloc::Alloc(size_t n) {
    if (m_frameSize == 0 || n > static_cast<size_t>(m_frameSize)) return nullptr;
    // With no frame yet even an empty request starts one, so a valid pointer comes back.
    if (m_pos == nullptr || n > static_cast<size_t>(m_left)) {
        auto* frame =
            static_cast<unsigned char*>(std::malloc(kFrameHeader + static_cast<size_t>(m_frameSize)));
        if (frame == nullptr) return nullptr;
        std::memcpy(frame, &m_frameList, sizeof m_frameList);
        m_frameList = frame;
        ++m_frames;
        m_pos = frame + kFrameHeader;
        m_left = m_frameSize;
    }
    void* p = m_pos;
    m_pos += n;
    m_left -= static_cast<int32_t>(n);
    return p;
}

void SMiniFrameAlloc::FreeAll() {
    while (m_frameList != nullptr) {
        void* next;
        std::memcpy(&next, m_frameList, sizeof next);
        std::free(m_frameList);
        m_frameList = next;
    }
    m_frames = 0;
    m_pos = nullptr;
    m_left = 0;
}
