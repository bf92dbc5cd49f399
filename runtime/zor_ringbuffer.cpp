#include "runtime/zor_ringbuffer.h"

#include <cstring>

void SRingBuffer::Clear() {
    m_base = m_tail = m_ahead = nullptr;
    m_read.store(nullptr);
    m_write.store(nullptr);
    m_size = m_max = m_pending = m_readSeen = m_writeSeen = 0;
}

bool SRingBuffer::Init(void* area, uint32_t length, uint32_t maxPacket) {
    if (area == nullptr || uint64_t{length} <= 2 * uint64_t{maxPacket} + 4) return false;
    std::memset(area, 0, length);
    return InitZeroed(area, length, maxPacket);
}

bool SRingBuffer::InitZeroed(void* area, uint32_t length, uint32_t maxPacket) {
    if (area == nullptr || uint64_t{length} <= 2 * uint64_t{maxPacket} + 4) return false;
    m_base = static_cast<uint8_t*>(area);
    m_size = length - maxPacket - 4;
    m_max = maxPacket;
    m_tail = m_base + m_size + 4;
    return Reinit();
}

bool SRingBuffer::Reinit() {
    if (m_base == nullptr) return false;
    m_read.store(m_base);
    m_write.store(m_base);
    m_ahead = m_base;
    m_pending = m_readSeen = m_writeSeen = 0;
    return true;
}
