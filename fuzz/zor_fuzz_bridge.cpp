// The supervisor bridge stream as the server sees it: a shared block whose header and ring
// the peer wrote. The ring is attached to the bytes, every packet is taken out, and one is
// sent back, as the bridge does.
#include <cstring>
#include <vector>

#include "fuzz/zor_fuzzsupport.h"
#include "runtime/zor_ipcbuffer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint64_t> store(size / 8 + 1);
    std::memcpy(store.data(), data, size);
    SIPCBuffer ring;
    if (!SGetIPCBuffer(ring, store.data(), size)) return 0;
    uint32_t len = 0;
    for (int i = 0; i < 256; ++i) {
        uint8_t* packet = ring.RecvPak(&len);
        if (packet == nullptr) packet = ring.RecvPak(&len);
        if (packet == nullptr) break;
        volatile uint8_t sink = len > 0 ? packet[len - 1] : 0;
        (void)sink;
    }
    ring.SendPak("<ack/>", 6);
    return 0;
}
