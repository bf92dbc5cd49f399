// SIPCBuffer: the packet ring of SRingOps laid out inside a shared-memory block, so that
// two processes mapping the block at different addresses can share it. Every position in
// the block is a 32-bit offset from the start of the block. The object itself is this
// process's view of the block: the layout (base, size, largest packet, tail) is read from
// the block once, checked against the block's size, and kept here, so a peer that rewrites
// those words later cannot move reads or writes outside the block. Positions the other side
// publishes are checked against the kept size on every use. One producer and one consumer,
// possibly in different processes; the view does not own the block.
//
// Header (unsigned 32-bit, host order): 0 base offset, 4 read offset, 8 write offset,
// 12 tail offset, 16 read-ahead offset, 20 ring size, 24 largest packet, 28 pending length.
// A block of total bytes holds the header, the ring, 4 unused bytes and the tail area.
#pragma once

#include <cstdint>

#include "runtime/zor_ringops.h"

// The eight header words as they lie in the shared block.
struct SIPCHeader {
    uint32_t baseOff;
    uint32_t readOff;   // written by the consumer
    uint32_t writeOff;  // written by the producer
    uint32_t tailOff;
    uint32_t aheadOff;  // consumer: end of the block handed out last
    uint32_t size;
    uint32_t max;
    uint32_t pending;  // consumer: body length of a header already taken
};

class SIPCBuffer : public SRingOps<SIPCBuffer> {
public:
    static constexpr uint32_t kHeaderSize = 32;

    // Empties the ring's positions (the layout stays).
    bool Reinit();

    uint32_t GetSize() const { return m_size; }
    uint32_t GetMaxPacket() const { return m_max; }
    bool IsAttached() const { return m_block != nullptr; }

private:
    friend class SRingOps<SIPCBuffer>;
    friend bool SInitIPCBuffer(SIPCBuffer& ring, void* block, uint32_t total, uint32_t maxPacket);
    friend bool SGetIPCBuffer(SIPCBuffer& ring, void* block, uint64_t blockSize);
    static constexpr bool kHeaderAlone = true;

    SIPCHeader& Shared() const { return *reinterpret_cast<SIPCHeader*>(m_block); }
    uint8_t* RingBase() const { return m_size == 0 ? nullptr : m_block + kHeaderSize; }
    uint8_t* RingTail() const { return m_block + m_tailOff; }
    uint32_t RingSize() const { return m_size; }
    uint32_t RingMax() const { return m_max; }
    uint32_t LoadRead() const { return __atomic_load_n(&Shared().readOff, __ATOMIC_ACQUIRE) - kHeaderSize; }
    void StoreRead(uint32_t pos) { __atomic_store_n(&Shared().readOff, kHeaderSize + pos, __ATOMIC_RELEASE); }
    uint32_t LoadWrite() const { return __atomic_load_n(&Shared().writeOff, __ATOMIC_ACQUIRE) - kHeaderSize; }
    void StoreWrite(uint32_t pos) {
        __atomic_store_n(&Shared().writeOff, kHeaderSize + pos, __ATOMIC_RELEASE);
    }
    uint32_t Ahead() const { return Shared().aheadOff - kHeaderSize; }
    void SetAhead(uint32_t pos) { Shared().aheadOff = kHeaderSize + pos; }
    // Every position lives in the shared block, none in the process: the other side's is loaded each time.
    uint32_t SeenRead() const { return LoadRead(); }
    void SeeRead(uint32_t) {}
    uint32_t SeenWrite() const { return LoadWrite(); }
    void SeeWrite(uint32_t) {}
    uint32_t Pending() const { return Shared().pending; }
    void SetPending(uint32_t n) { Shared().pending = n; }

    uint8_t* m_block = nullptr;
    uint32_t m_size = 0;
    uint32_t m_max = 0;
    uint32_t m_tailOff = 0;
};

// Zeroes the header at the start of block, lays out a ring of total bytes whose largest
// packet is maxPacket and views it through ring; false unless total > 2 * maxPacket + 36.
// The ring bytes are not touched.
bool SInitIPCBuffer(SIPCBuffer& ring, void* block, uint32_t total, uint32_t maxPacket);
// Views through ring the ring another process laid out in block of blockSize bytes; false
// when the header does not describe a ring that fits the block.
bool SGetIPCBuffer(SIPCBuffer& ring, void* block, uint64_t blockSize);
