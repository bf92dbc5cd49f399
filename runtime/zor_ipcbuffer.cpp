/*
 * Lays out a packet ring in a shared block, or takes over a layout already written there, and
 * fills this process's view of it. Creating ends by attaching through the same checks as a second
 * process, then sets the positions. Attaching alone leaves the positions as they are.
 */
#include "runtime/zor_ipcbuffer.h"

#include <type_traits>

#include "runtime/zor_bytecodec.h"

static_assert(sizeof(SIPCHeader) == SIPCBuffer::kHeaderSize && std::is_standard_layout_v<SIPCHeader>,
              "the shared header is eight 32-bit words");

bool SIPCBuffer::Reinit() {
    if (m_size == 0) return false;
    SIPCHeader& h = Shared();
    h.readOff = h.writeOff = h.aheadOff = kHeaderSize;
    h.pending = 0;
    return true;
}

bool SInitIPCBuffer(SIPCBuffer& ring, void* block, uint32_t total, uint32_t maxPacket) {
    ring = SIPCBuffer{};
    if (block == nullptr || total < SIPCBuffer::kHeaderSize) return false;
    // A block too small for its ring keeps this zeroed header, whose base offset 0 makes
    // SGetIPCBuffer refuse it.
    SIPCHeader h{};
    SByteWriter(block, SIPCBuffer::kHeaderSize).Raw(h);
    // Ensures a ring larger than one packet: 4096 bytes with packets of 1024 give size 3036 and a
    // tail at 3072, which ends exactly at 4096.
    if (uint64_t{total} <= 2 * uint64_t{maxPacket} + SIPCBuffer::kHeaderSize + 4) return false;
    h.size = total - maxPacket - SIPCBuffer::kHeaderSize - 4;
    h.max = maxPacket;
    h.baseOff = SIPCBuffer::kHeaderSize;
    h.tailOff = SIPCBuffer::kHeaderSize + h.size + 4;
    SByteWriter(block, SIPCBuffer::kHeaderSize).Raw(h);
    return SGetIPCBuffer(ring, block, total) && ring.Reinit();
}

bool SGetIPCBuffer(SIPCBuffer& ring, void* block, uint64_t blockSize) {
    ring = SIPCBuffer{};
    if (block == nullptr || blockSize < SIPCBuffer::kHeaderSize) return false;
    SIPCHeader h;
    SByteReader(block, SIPCBuffer::kHeaderSize).Raw(h);
    // Only the layout a creator writes is taken: the ring right behind the header, the tail
    // area behind the ring with room for a largest packet, all inside the block.
    const uint64_t size = h.size, max = h.max;
    if (h.baseOff != SIPCBuffer::kHeaderSize || h.tailOff != SIPCBuffer::kHeaderSize + size + 4 || max == 0 ||
        size <= max || size + max + SIPCBuffer::kHeaderSize + 4 > blockSize)
        return false;
    ring.m_block = static_cast<uint8_t*>(block);
    ring.m_size = h.size;
    ring.m_max = h.max;
    ring.m_tailOff = h.tailOff;
    return true;
}
