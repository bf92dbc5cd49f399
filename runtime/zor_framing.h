// Packet framing of the TCP connections: reads length-prefixed packets (32-bit
// little-endian body length, then the body) out of a connection's receive ring. Unlike a
// plain ring read it notices a peer that announces a body longer than the ring's largest
// packet, which could never be delivered, so that the connection can report it.
// Called on the consumer side of the ring only (the connection's owner thread).
#pragma once

#include <cstdint>

#include "runtime/zor_ringbuffer.h"

// What one connection's reader remembers between reads.
struct SFrameState {
    uint32_t pending = 0;  // body length of a header taken while the body was incomplete
    bool tooLong = false;  // the peer announced a body above the largest packet
};

// The next whole body (valid until the next read of the ring) with its length, or null
// with len = 0. An empty packet is consumed and yields null; the next call goes on. Once
// tooLong is set nothing more is delivered.
const uint8_t* SRecvFrame(SRingBuffer& ring, SFrameState& state, uint32_t& len);
