#include "runtime/zor_uuid.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "runtime/zor_atomic.h"
#include "runtime/zor_process.h"
#include "runtime/zor_sysinfo.h"
#include "runtime/zor_thread.h"

namespace {

// The six node bytes in the low 48 bits; 0 until a hardware address was found.
std::atomic<uint64_t> g_Node{0};
int32_t g_ClockSeq = 0;

// Wall-clock time in 100 ns units: ids made after a restart never meet earlier ones.
uint64_t WallClock100ns() {
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 10000000u + static_cast<uint64_t>(ts.tv_nsec) / 100u;
}

}  // namespace

int SUUID::Generate(SUUID& id) {
    uint64_t node = g_Node.load(std::memory_order_acquire);
    if (node == 0) {
        _ZOR_NetInfo net{};
        if (!SGetNETInfo(net)) return 0;
        for (int i = 0; i < 6; ++i) node = node << 8 | net.cards[0].hwAddr[i];
        g_Node.store(node, std::memory_order_release);
    }
    // The value after this call's own increment, taken in the same atomic step, so that no two
    // calls of the process share a clock sequence.
    uint32_t seq = static_cast<uint32_t>(SAtomExchangeAdd(&g_ClockSeq, 1)) + 1;
    uint64_t t = WallClock100ns();

    id.timeLow = static_cast<uint32_t>(t);
    id.timeMid = static_cast<uint16_t>(t >> 32);
    id.timeHigh = static_cast<uint16_t>(t >> 48) | 0x1000;
    id.clockSeq = seq;
    id.thread = SThreadGetCurID() & 0xFFFF;
    id.process = static_cast<uint32_t>(SProcessGetCurID()) & 0xFFFF;
    for (int i = 0; i < 6; ++i) id.node[i] = static_cast<uint8_t>(node >> (8 * (5 - i)));
    return 1;
}

void SUUID::ToString(char* out, unsigned int size) const {
    if (out == nullptr || size == 0) return;
    snprintf(out, size, "%8.8x-%4.4x-%4.4x-%8.8x-%2.2x%2.2x%2.2x%2.2x%2.2x%2.2x-%4.4x%4.4x", timeLow, timeMid,
             timeHigh, clockSeq, node[0], node[1], node[2], node[3], node[4], node[5], thread, process);
}
