// SIPCBuffer: the packet ring of SRingOps laid out inside a shared-memory block, so that
// two processes mapping the block at different addresses can share it. The object is the
// block's 32-byte header; every position is a 32-bit offset from the start of the block.
// One producer and one consumer, possibly in different processes.
//
// Header (unsigned 32-bit, host order): 0 base offset, 4 read offset, 8 write offset,
// 12 tail offset, 16 read-ahead offset, 20 ring size, 24 largest packet, 28 pending length.
// A block of total bytes holds the header, the ring, 4 unused bytes and the tail area.
#pragma once

#include <cstdint>

#include "runtime/zor_ringops.h"

class SIPCBuffer : public SRingOps<SIPCBuffer> {
public:
    static constexpr uint32_t kHeaderSize = 32;

    // Zeroes the header.
    void Clear();
    // Lays out the ring in this block of total bytes; fails unless total > 2 * maxPacket + 36.
    // The ring bytes are not touched.
    bool Init(uint32_t total, uint32_t maxPacket);
    bool Reinit();

    uint32_t GetSize() const { return m_size; }
    uint32_t GetMaxPacket() const { return m_max; }

private:
    friend class SRingOps<SIPCBuffer>;
    static constexpr bool kHeaderAlone = true;

    uint8_t* Block() const { return const_cast<uint8_t*>(reinterpret_cast<const uint8_t*>(this)); }
    uint8_t* RingBase() const { return m_size == 0 ? nullptr : Block() + m_baseOff; }
    uint8_t* RingTail() const { return Block() + m_tailOff; }
    uint32_t RingSize() const { return m_size; }
    uint32_t RingMax() const { return m_max; }
    uint32_t LoadRead() const { return __atomic_load_n(&m_readOff, __ATOMIC_ACQUIRE) - m_baseOff; }
    void StoreRead(uint32_t pos) { __atomic_store_n(&m_readOff, m_baseOff + pos, __ATOMIC_RELEASE); }
    uint32_t LoadWrite() const { return __atomic_load_n(&m_writeOff, __ATOMIC_ACQUIRE) - m_baseOff; }
    void StoreWrite(uint32_t pos) { __atomic_store_n(&m_writeOff, m_baseOff + pos, __ATOMIC_RELEASE); }
    uint32_t Ahead() const { return m_aheadOff - m_baseOff; }
    void SetAhead(uint32_t pos) { m_aheadOff = m_baseOff + pos; }
    // Every position lives in the shared block, none in the process: the other side's is loaded each time.
    uint32_t SeenRead() const { return LoadRead(); }
    void SeeRead(uint32_t) {}
    uint32_t SeenWrite() const { return LoadWrite(); }
    void SeeWrite(uint32_t) {}
    uint32_t Pending() const { return m_pending; }
    void SetPending(uint32_t n) { m_pending = n; }

    uint32_t m_baseOff;
    uint32_t m_readOff;   // written by the consumer
    uint32_t m_writeOff;  // written by the producer
    uint32_t m_tailOff;
    uint32_t m_aheadOff;  // consumer: end of the block handed out last
    uint32_t m_size;
    uint32_t m_max;
    uint32_t m_pending;  // consumer: body length of a header already taken
};

// Zeroes the header at the start of block and initialises it; returns the block as a ring, or null.
SIPCBuffer* SInitIPCBuffer(void* block, uint32_t total, uint32_t maxPacket);
// The block viewed as a ring, for the process that attaches to an initialised block.
SIPCBuffer* SGetIPCBuffer(void* block);
