// SMiniFrameAlloc: a bump allocator over frames of a fixed size taken from the general
// heap; blocks are never freed one by one, only all frames together. Owned by one
// document or loader and called on one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>

class SMiniFrameAlloc {
public:
    SMiniFrameAlloc() = default;
    explicit SMiniFrameAlloc(int32_t frameSize) { Create(frameSize); }
    ~SMiniFrameAlloc() { FreeAll(); }
    SMiniFrameAlloc(const SMiniFrameAlloc&) = delete;
    SMiniFrameAlloc& operator=(const SMiniFrameAlloc&) = delete;

    // False when frameSize < 1 or already created. No frame is taken yet.
    bool Create(int32_t frameSize);
    // n bytes from the current frame, starting a new frame when the rest is too small (the
    // rest is abandoned). No alignment. Null when n exceeds the frame size, when not
    // created, or when no frame can be had.
    void* Alloc(size_t n);
    void Free(void*) {}
    // Frees every frame; the next Alloc starts a new one.
    void FreeAll();
    uint64_t GetUsedMem() const { return uint64_t{m_frames} * static_cast<uint32_t>(m_frameSize); }

private:
    // A frame starts with the link to the frame taken before it; its bytes follow, aligned as the heap
    // aligns.
    static constexpr size_t kFrameHeader = 16;

    int32_t m_frameSize = 0;  // 0: not created
    unsigned char* m_pos = nullptr;
    int32_t m_left = 0;
    void* m_frameList = nullptr;
    uint32_t m_frames = 0;
};
