#include "runtime/zor_framing.h"

#include "runtime/zor_bytecodec.h"

const uint8_t* SRecvFrame(SRingBuffer& ring, SFrameState& state, uint32_t& len) {
    len = 0;
    if (state.tooLong) return nullptr;
    if (state.pending == 0) {
        const uint8_t* header = ring.Recv(4);
        if (header == nullptr) return nullptr;
        state.pending = SByteReader(header, 4).U32();
        if (state.pending > ring.GetMaxPacket()) {
            state.tooLong = true;
            return nullptr;
        }
        if (state.pending == 0) return nullptr;
    }
    const uint8_t* body = ring.Recv(state.pending);
    if (body == nullptr) return nullptr;
    len = state.pending;
    state.pending = 0;
    return body;
}
