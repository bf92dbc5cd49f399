#include "runtime/zor_textarena.h"

#include <new>

void* STextArena::Alloc(int n) {
    if (n < 0 || n > m_FrameSize) return nullptr;
    if (n > m_Left) {
        char* frame = new (std::nothrow) char[m_FrameSize];
        if (frame == nullptr) return nullptr;
        m_Frames.push_back(frame);
        m_Pos = frame;
        m_Left = m_FrameSize;
    }
    char* p = m_Pos;
    m_Pos += n;
    m_Left -= n;
    return p;
}

void STextArena::FreeAll() {
    for (char* f : m_Frames) delete[] f;
    m_Frames.clear();
    m_Pos = nullptr;
    m_Left = 0;
}
