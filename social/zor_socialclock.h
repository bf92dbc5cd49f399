// SSocialClock: the clocks that the social facets of a world player read for their rate limits and
// cool-downs: the 32-bit millisecond interval clock and the Unix time. Tests put clocks of their own
// in place (and null back). Set on the test's thread before the world runs; read on world threads.
#pragma once

#include <cstdint>

class SSocialClock {
public:
    using Clock = uint32_t (*)();
    static uint32_t Ms();
    static uint32_t Unix();
    static void Set(Clock ms, Clock unix) {
        s_Ms = ms;
        s_Unix = unix;
    }

private:
    static Clock s_Ms;
    static Clock s_Unix;
};
