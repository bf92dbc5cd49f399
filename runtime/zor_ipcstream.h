// SIPCStream: a two-way packet stream between two processes of one user over a pair of
// named shared-memory segments, each holding one SIPCBuffer ring. The creator sends into
// name + "_WR" and receives from name + "_RD"; the opener sees the two crosswise. The
// stream owns its mappings and, on the creating side, the segments. Each ring's layout is
// read once, when the stream is created or opened, and kept in the process. Each direction has one
// producer and one consumer; one thread per side calls SendPak, another (or the same) RecvPak.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

#include "runtime/zor_ipcbuffer.h"

class SIPCStream {
public:
    static constexpr uint32_t kMaxName = 255;

    SIPCStream() = default;
    ~SIPCStream() { Close(); }
    SIPCStream(const SIPCStream&) = delete;
    SIPCStream& operator=(const SIPCStream&) = delete;

    // Creates (or takes our own existing) segments of size bytes and lays out in each a ring
    // whose largest packet is maxPacket. False at the first failure; Close undoes the rest.
    bool Create(const char* name, uint32_t size, uint32_t maxPacket);
    // Attaches to the rings a creator laid out; false when either segment is missing, not
    // our own, already held by another opener (HeldBy) or holds no ring that fits it.
    bool Open(const char* name);
    // The process that has name's stream open on the opening side: the last process other than
    // the creator to attach to a segment that two attachments share (SShmHolder); 0 when none.
    static pid_t HeldBy(const char* name);
    // One packet into the send ring; false when it does not fit now.
    bool SendPak(const void* data, uint32_t len);
    // The next packet of the receive ring with its length, or null (a packet can take two
    // calls). The bytes stay valid until the next RecvPak.
    uint8_t* RecvPak(uint32_t& len);
    // Detaches both rings, removes the segments this side created and forgets both ids.
    void Close();

    bool IsOpen() const { return m_send.IsAttached() && m_recv.IsAttached(); }

private:
    struct Segment {
        int id = -1;
        bool created = false;
        void* address = nullptr;
    };
    // A segment name: name cut to 255 characters, the suffix to what still fits.
    static std::string MakeName(const char* name, const char* suffix);
    static void Release(Segment& s);

    SIPCBuffer m_send;  // views taken once at Create or Open
    SIPCBuffer m_recv;
    Segment m_wr;  // name + "_WR"
    Segment m_rd;  // name + "_RD"
};
