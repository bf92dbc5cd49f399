// SRingOps: the packet ring shared by SRingBuffer (positions as pointers) and SIPCBuffer
// (positions as offsets inside a shared block). One producer thread and one consumer
// thread, no lock and no blocking; each operation is marked with the side that may call it.
//
// The ring holds at most size - 1 bytes (one byte always stays empty, so read == write
// means empty). A packet is a 32-bit length in host order and that many body bytes; either
// part may be split by the end of the ring. A block handed out by Recv/RecvPak that wraps
// is joined in the tail area behind the ring, and stays valid until the consumer's next
// Recv/RecvPak. The producer publishes its write position with a release store after
// copying; the consumer publishes its read position the same way, and each side reads the
// other's position with an acquire load.
//
// The derived ring R gives, with positions as offsets in [0, size) from the first ring byte:
// RingBase() (null without an area), RingTail(), RingSize(), RingMax(), LoadRead()/StoreRead(),
// LoadWrite()/StoreWrite(), Ahead()/SetAhead() and Pending()/SetPending() (consumer only),
// SeenRead()/SeeRead() (producer only) and SeenWrite()/SeeWrite() (consumer only): the other
// side's position as last loaded, which may lag behind the true one but never passes it, and
// kHeaderAlone: when true, RecvPak returns null on the call that takes a header.
//
// Sending and receiving look at the other side's position again only when the one seen last
// leaves too little room or data, so the two sides rarely touch each other's cache lines.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "runtime/zor_bytecodec.h"

template <class R>
class SRingOps {
public:
    // Consumer: bytes not yet handed out.
    uint32_t GetDataSize() const {
        const R& r = Self();
        if (r.RingBase() == nullptr) return 0;
        uint32_t ahead = r.Ahead();
        uint32_t write = r.LoadWrite();
        return Valid(r, ahead, write) ? Between(ahead, write, r.RingSize()) : 0;
    }

    // Producer: bytes that may still be written.
    uint32_t GetEmptySize() const {
        const R& r = Self();
        if (r.RingBase() == nullptr) return 0;
        uint32_t read = r.LoadRead();
        uint32_t write = r.LoadWrite();
        return Valid(r, read, write) ? r.RingSize() - 1 - Between(read, write, r.RingSize()) : 0;
    }

    // Producer: n bytes fit and n is no larger than the largest packet.
    bool CanFill(uint64_t n) const { return n <= Self().RingMax() && n <= GetEmptySize(); }

    // Consumer: at least n bytes lie between read and write.
    bool CanSuck(uint32_t n) const {
        const R& r = Self();
        if (r.RingBase() == nullptr) return false;
        uint32_t read = r.LoadRead();
        uint32_t write = r.LoadWrite();
        return Valid(r, read, write) && Between(read, write, r.RingSize()) >= n;
    }

    // Producer: n raw bytes, all or nothing.
    bool Send(const void* data, uint32_t n) {
        R& r = Self();
        uint32_t write;
        if (data == nullptr || n == 0 || !Fits(r, n, &write)) return false;
        r.StoreWrite(CopyIn(r, write, data, n));
        return true;
    }

    // Producer: one packet (length header, then n body bytes), all or nothing. The largest
    // body is the largest packet less 4 bytes; n == 0 writes a bare header.
    bool SendPak(const void* data, uint32_t n) {
        R& r = Self();
        uint32_t write;
        if ((data == nullptr && n != 0) || !Fits(r, uint64_t{n} + 4, &write)) return false;
        uint8_t header[4];
        SByteWriter(header, sizeof header).U32(n);
        write = CopyIn(r, write, header, sizeof header);
        if (n != 0) write = CopyIn(r, write, data, n);
        r.StoreWrite(write);
        return true;
    }

    // Consumer: the next n bytes as one block, or null. Releases the block handed out before.
    uint8_t* Recv(uint32_t n) {
        R& r = Self();
        uint8_t* base = r.RingBase();
        if (n == 0 || base == nullptr || n > r.RingMax()) return nullptr;
        uint32_t read = r.Ahead();
        r.StoreRead(read);
        uint32_t size = r.RingSize();
        uint32_t write = r.SeenWrite();
        if (!Valid(r, read, write) || Between(read, write, size) < n) {
            write = r.LoadWrite();
            r.SeeWrite(write);
            if (!Valid(r, read, write) || Between(read, write, size) < n) return nullptr;
        }
        uint32_t room = size - read;
        if (read > write && n >= room) {
            uint8_t* tail = r.RingTail();
            std::memcpy(tail, base + read, room);
            std::memcpy(tail + room, base, n - room);
            r.SetAhead(n - room);
            return tail;
        }
        r.SetAhead(read + n);
        return base + read;
    }

    // Consumer: the body of the next complete packet with its length, or null with len = 0.
    // A header announcing an empty body is consumed silently; one announcing more than the
    // largest packet is never completed.
    uint8_t* RecvPak(uint32_t* len) {
        R& r = Self();
        *len = 0;
        if (r.Pending() == 0) {
            uint8_t* header = Recv(4);
            if (header == nullptr) return nullptr;
            r.SetPending(SByteReader(header, 4).U32());
            if (R::kHeaderAlone) return nullptr;
        }
        uint32_t pending = r.Pending();
        if (pending == 0) return nullptr;
        uint8_t* body = Recv(pending);
        if (body == nullptr) return nullptr;
        *len = pending;
        r.SetPending(0);
        return body;
    }

    // Producer: where to write directly, and how many bytes fit there contiguously.
    uint8_t* PreFillEmpty(uint32_t* n) {
        R& r = Self();
        *n = 0;
        uint8_t* base = r.RingBase();
        if (base == nullptr) return nullptr;
        uint32_t read = r.LoadRead();
        uint32_t write = r.LoadWrite();
        uint32_t size = r.RingSize();
        if (!Valid(r, read, write)) return nullptr;
        *n = read > write ? read - write - 1 : std::min(size - (write - read) - 1, size - write);
        return *n == 0 ? nullptr : base + write;
    }

    // Producer: commits n bytes written at the PreFillEmpty position.
    bool EndFillEmpty(uint32_t n) {
        R& r = Self();
        uint32_t write;
        if (!Advance(r, r.LoadWrite(), n, &write)) return false;
        r.StoreWrite(write);
        return true;
    }

    // Consumer: the readable bytes that lie contiguously from the read position.
    uint8_t* PreSuckData(uint32_t* n) {
        R& r = Self();
        *n = 0;
        uint8_t* base = r.RingBase();
        if (base == nullptr) return nullptr;
        uint32_t read = r.LoadRead();
        uint32_t write = r.LoadWrite();
        if (!Valid(r, read, write)) return nullptr;
        *n = read > write ? r.RingSize() - read : write - read;
        return *n == 0 ? nullptr : base + read;
    }

    // Consumer: releases n bytes at the read position.
    bool EndSuckData(uint32_t n) {
        R& r = Self();
        uint32_t read;
        if (!Advance(r, r.LoadRead(), n, &read)) return false;
        r.SetAhead(read);  // keeps GetDataSize right on a ring emptied this way
        r.StoreRead(read);
        return true;
    }

private:
    const R& Self() const { return static_cast<const R&>(*this); }
    R& Self() { return static_cast<R&>(*this); }

    // Bytes from position `from` up to position `to`, going round the ring.
    static uint32_t Between(uint32_t from, uint32_t to, uint32_t size) {
        return to >= from ? to - from : size - (from - to);
    }

    // Positions read from the other side (or from a shared block) are checked before use.
    static bool Valid(const R& r, uint32_t a, uint32_t b) { return a < r.RingSize() && b < r.RingSize(); }

    // Producer: whether n bytes fit, with the write position to put them at.
    static bool Fits(R& r, uint64_t n, uint32_t* write) {
        if (r.RingBase() == nullptr || n > r.RingMax()) return false;
        const uint32_t size = r.RingSize();
        *write = r.LoadWrite();
        uint32_t read = r.SeenRead();
        if (Valid(r, read, *write) && n <= size - 1 - Between(read, *write, size)) return true;
        read = r.LoadRead();
        r.SeeRead(read);
        return Valid(r, read, *write) && n <= size - 1 - Between(read, *write, size);
    }

    // Copies n bytes at position write, wrapping at the end; returns the position after them.
    static uint32_t CopyIn(R& r, uint32_t write, const void* data, uint32_t n) {
        uint8_t* base = r.RingBase();
        uint32_t room = r.RingSize() - write;
        if (n < room) {
            std::memcpy(base + write, data, n);
            return write + n;
        }
        std::memcpy(base + write, data, room);
        std::memcpy(base, static_cast<const uint8_t*>(data) + room, n - room);
        return n - room;
    }

    // pos + n within the ring; reaching the end exactly wraps to the first byte.
    static bool Advance(const R& r, uint32_t pos, uint32_t n, uint32_t* out) {
        uint32_t size = r.RingSize();
        if (r.RingBase() == nullptr || pos >= size || n > size - pos) return false;
        *out = pos + n == size ? 0 : pos + n;
        return true;
    }
};
