// SNavFrameAlloc: hands out blocks carved from 1 MiB frames and frees them all at once;
// a navigation mesh takes its tile and cube data from one so that a loaded mesh is freed
// in a few calls. Blocks are 8-byte aligned and zero-filled. One owner thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class SNavFrameAlloc {
public:
    static constexpr uint32_t kFrameSize = 0x100000;

    SNavFrameAlloc() = default;
    ~SNavFrameAlloc() { FreeAll(); }
    SNavFrameAlloc(const SNavFrameAlloc&) = delete;
    SNavFrameAlloc& operator=(const SNavFrameAlloc&) = delete;

    // A zeroed block of size bytes; null for 0, for more than a frame or when memory runs out.
    uint8_t* Alloc(uint32_t size);
    void FreeAll();
    size_t GetFrameCount() const { return m_Frames.size(); }

private:
    std::vector<uint8_t*> m_Frames;
    uint32_t m_Used = kFrameSize;  // bytes taken of the last frame
};
