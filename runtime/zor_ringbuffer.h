// SRingBuffer: the single-producer, single-consumer packet ring over a byte area the
// caller owns and keeps alive (the ring never frees it). The operations are those of
// SRingOps; Init, Reinit and Clear run only while neither side is active.
//
// Area layout for length L and largest packet M: the ring [0, L - M - 4), 4 unused bytes,
// then the tail area of M bytes in which a wrapped block is joined for the consumer.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "runtime/zor_ringops.h"

class SRingBuffer : public SRingOps<SRingBuffer> {
public:
    SRingBuffer() = default;
    SRingBuffer(const SRingBuffer&) = delete;
    SRingBuffer& operator=(const SRingBuffer&) = delete;

    // Forgets the area without touching it.
    void Clear();
    // Binds the ring to area; fails unless area is set and length > 2 * maxPacket + 4.
    // Zero-fills the area; the ring gets length - maxPacket - 4 bytes.
    bool Init(void* area, uint32_t length, uint32_t maxPacket);
    // Init for an area that already reads zero (a fresh SReservedArea): nothing is written,
    // so pages the traffic never reaches are never committed. A ring of kReleaseMinSize bytes
    // or more also gives the pages of its free space back to the kernel as its producer or its
    // consumer goes round (keeping its release step ahead of the producer), so that it stays
    // resident only where its traffic is, not wherever its traffic once was: a connection's
    // rings, which every online player has two of, would otherwise each stay resident whole.
    bool InitZeroed(void* area, uint32_t length, uint32_t maxPacket);
    static constexpr uint32_t kReleaseMinSize = 32u << 10;
    // The release step: an eighth of the ring, within these bounds, so that a small ring keeps
    // little ahead and a large one calls the kernel rarely.
    static constexpr uint32_t kReleaseMinStep = 8u << 10;
    static constexpr uint32_t kReleaseStep = 64u << 10;
    static constexpr uint32_t ReleaseStepOf(uint32_t size) {
        return std::clamp(size / 8, kReleaseMinStep, kReleaseStep);
    }
    // Empties the ring in place.
    bool Reinit();

    // Producer: as many of n raw bytes as fit (possibly none); the count written.
    uint32_t SendBuffer(const void* data, uint32_t n);
    // Consumer: the next raw bytes as one block, *n of them (all there are when *n is 0) but
    // no more than are there or than the largest packet, which the tail area can join; *n
    // becomes the count. Null with *n = 0 when nothing is there. Like Recv, it releases the
    // block handed out before, and is not mixed with PreSuckData/EndSuckData on one ring.
    uint8_t* RecvBuffer(uint32_t* n);

    uint32_t GetSize() const { return m_size; }
    uint32_t GetMaxPacket() const { return m_max; }

private:
    friend class SRingOps<SRingBuffer>;
    static constexpr bool kHeaderAlone = false;

    uint8_t* RingBase() const { return m_base; }
    uint8_t* RingTail() const { return m_tail; }
    uint32_t RingSize() const { return m_size; }
    uint32_t RingMax() const { return m_max; }
    uint32_t LoadRead() const {
        return static_cast<uint32_t>(m_read.load(std::memory_order_acquire) - m_base);
    }
    void StoreRead(uint32_t pos) { m_read.store(m_base + pos, std::memory_order_release); }
    uint32_t LoadWrite() const {
        return static_cast<uint32_t>(m_write.load(std::memory_order_acquire) - m_base);
    }
    void StoreWrite(uint32_t pos) {
        if (m_releaseStep != 0) ReleaseFree(pos);
        m_write.store(m_base + pos, std::memory_order_release);
    }
    // Producer: once it has gone a release step past the last release, or the consumer has
    // (a burst it has since drained), the free space beyond a step ahead of pos (up to
    // the consumer's published position, which only the producer may write below) leaves the
    // resident set.
    void ReleaseFree(uint32_t pos);
    uint32_t Ahead() const { return static_cast<uint32_t>(m_ahead - m_base); }
    void SetAhead(uint32_t pos) { m_ahead = m_base + pos; }
    uint32_t SeenRead() const { return m_readSeen; }
    void SeeRead(uint32_t pos) { m_readSeen = pos; }
    uint32_t SeenWrite() const { return m_writeSeen; }
    void SeeWrite(uint32_t pos) { m_writeSeen = pos; }
    uint32_t Pending() const { return m_pending; }
    void SetPending(uint32_t n) { m_pending = n; }

    // Fixed after Init, read by both sides. The padding keeps each side's state 64 bytes
    // away from the other's (no alignment is demanded of the object), so that one side's
    // stores do not evict the lines the other side only reads.
    uint8_t* m_base = nullptr;
    uint8_t* m_tail = nullptr;
    uint32_t m_size = 0;
    uint32_t m_max = 0;
    uint32_t m_releaseStep = 0;  // InitZeroed on kReleaseMinSize or more: the free space goes back
    char m_padShared[36];
    std::atomic<uint8_t*> m_write{nullptr};  // written by the producer
    uint32_t m_readSeen = 0;                 // producer: the consumer's position as last loaded
    uint32_t m_releasedAt = 0;               // producer: its position at the last release
    uint32_t m_releasedRead = 0;             // producer: the consumer's position then
    char m_padProducer[48];
    std::atomic<uint8_t*> m_read{nullptr};  // written by the consumer
    uint8_t* m_ahead = nullptr;             // consumer: end of the block handed out last
    uint32_t m_pending = 0;                 // consumer: body length of a header already taken
    uint32_t m_writeSeen = 0;               // consumer: the producer's position as last loaded
};
