#include "runtime/zor_ipcbuffer.h"

#include <cstddef>
#include <new>
#include <type_traits>

static_assert(sizeof(SIPCBuffer) == SIPCBuffer::kHeaderSize && std::is_standard_layout_v<SIPCBuffer>,
              "the shared header is eight 32-bit words");

void SIPCBuffer::Clear() {
    m_baseOff = m_readOff = m_writeOff = m_tailOff = m_aheadOff = 0;
    m_size = m_max = m_pending = 0;
}

bool SIPCBuffer::Init(uint32_t total, uint32_t maxPacket) {
    if (uint64_t{total} <= 2 * uint64_t{maxPacket} + kHeaderSize + 4) return false;
    m_size = total - maxPacket - kHeaderSize - 4;
    m_max = maxPacket;
    m_baseOff = kHeaderSize;
    m_tailOff = kHeaderSize + m_size + 4;
    return Reinit();
}

bool SIPCBuffer::Reinit() {
    if (m_size == 0) return false;
    m_readOff = m_writeOff = m_aheadOff = m_baseOff;
    m_pending = 0;
    return true;
}

SIPCBuffer* SInitIPCBuffer(void* block, uint32_t total, uint32_t maxPacket) {
    if (block == nullptr || total < SIPCBuffer::kHeaderSize) return nullptr;
    auto* ring = new (block) SIPCBuffer();  // value-initialised: all eight words zero
    return ring->Init(total, maxPacket) ? ring : nullptr;
}

SIPCBuffer* SGetIPCBuffer(void* block) {
    return static_cast<SIPCBuffer*>(block);
}
