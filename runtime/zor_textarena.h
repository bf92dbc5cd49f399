// Bump store for the texts of the ini and tab models: frames of a fixed size, no
// single release, everything freed at once. Single-thread object of its owner.
#pragma once

#include <vector>

class STextArena {
public:
    explicit STextArena(int frameSize) : m_FrameSize(frameSize) {}
    ~STextArena() { FreeAll(); }
    STextArena(const STextArena&) = delete;
    STextArena& operator=(const STextArena&) = delete;

    // n bytes from the current frame; null when n exceeds the frame size.
    void* Alloc(int n);
    void Free(void*) {}
    void FreeAll();

private:
    int m_FrameSize;
    char* m_Pos = nullptr;
    int m_Left = 0;
    std::vector<char*> m_Frames;
};
