/*
 * Binds the ring to its area, gives idle pages back and moves raw bytes; the packet operations
 * come from SRingOps. InitZeroed fixes the layout and Reinit puts both positions at the first
 * byte. Producer commits pass through StoreWrite, which on a releasing ring runs ReleaseFree
 * before publishing the new position.
 */
#include "runtime/zor_ringbuffer.h"

#include <algorithm>
#include <cstring>

#include "runtime/zor_vmem.h"

void SRingBuffer::Clear() {
    m_base = m_tail = m_ahead = nullptr;
    m_read.store(nullptr);
    m_write.store(nullptr);
    m_size = m_max = m_pending = m_readSeen = m_writeSeen = m_releaseStep = m_releasedAt = m_releasedRead = 0;
}

bool SRingBuffer::Init(void* area, uint32_t length, uint32_t maxPacket) {
    if (area == nullptr || uint64_t{length} <= 2 * uint64_t{maxPacket} + 4) return false;
    std::memset(area, 0, length);
    const bool ok = InitZeroed(area, length, maxPacket);
    m_releaseStep = 0;  // the caller's area, not a reservation of its own
    return ok;
}

bool SRingBuffer::InitZeroed(void* area, uint32_t length, uint32_t maxPacket) {
    // This makes the ring larger than maxPacket, so a largest packet fits despite the byte kept
    // empty: with maxPacket 100, length 205 gives a 101-byte ring.
    if (area == nullptr || uint64_t{length} <= 2 * uint64_t{maxPacket} + 4) return false;
    m_base = static_cast<uint8_t*>(area);
    m_size = length - maxPacket - 4;
    m_max = maxPacket;
    m_tail = m_base + m_size + 4;
    m_releaseStep = m_size >= kReleaseMinSize ? ReleaseStepOf(m_size) : 0;
    return Reinit();
}

bool SRingBuffer::Reinit() {
    if (m_base == nullptr) return false;
    m_read.store(m_base);
    m_write.store(m_base);
    m_ahead = m_base;
    m_pending = m_readSeen = m_writeSeen = m_releasedAt = m_releasedRead = 0;
    return true;
}

void SRingBuffer::ReleaseFree(uint32_t pos) {
    auto since = [this](uint32_t from, uint32_t to) { return to >= from ? to - from : m_size - from + to; };
    const uint32_t read = LoadRead();
    const uint32_t step = m_releaseStep;
    if (since(m_releasedAt, pos) < step && since(m_releasedRead, read) < step) return;
    m_releasedAt = pos;
    m_releasedRead = read;
    // From a step ahead of the new write position up to the consumer's position; the
    // space between the two belongs to the producer alone.
    const uint32_t free = read > pos ? read - pos : m_size - pos + read;
    // Without this, a step past pos could overshoot read, and unread bytes would be released.
    if (free <= step + 1) return;
    // In a 65536-byte ring with step 8192, pos 60000 and read 50000 give the single range 2656 to
    // 50000; pos 10000 and read 9000 give 18192 to the end and 0 to 9000.
    const uint32_t from = (pos + step) % m_size;
    if (from < read) {
        SDecommitMemory(m_base + from, read - from);
    } else {
        SDecommitMemory(m_base + from, m_size - from);
        SDecommitMemory(m_base, read);
    }
}

uint32_t SRingBuffer::SendBuffer(const void* data, uint32_t n) {
    if (data == nullptr) return 0;
    const auto* from = static_cast<const uint8_t*>(data);
    uint32_t done = 0;
    // At most two blocks: up to the end of the ring, then from its start.
    while (done < n) {
        uint32_t room = 0;
        uint8_t* at = PreFillEmpty(&room);
        if (at == nullptr) break;
        uint32_t step = std::min(room, n - done);
        std::memcpy(at, from + done, step);
        EndFillEmpty(step);
        done += step;
    }
    return done;
}

uint8_t* SRingBuffer::RecvBuffer(uint32_t* n) {
    uint32_t want = std::min({*n == 0 ? UINT32_MAX : *n, GetDataSize(), m_max});
    *n = 0;
    if (want == 0) {
        // Recv refuses a length of 0 before it publishes the read position, so without this the
        // last block would hold its room while the ring is idle.
        if (m_base != nullptr) StoreRead(Ahead());  // the release Recv would have done
        return nullptr;
    }
    uint8_t* block = Recv(want);
    if (block != nullptr) *n = want;
    return block;
}
