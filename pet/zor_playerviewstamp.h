// SPlayerViewStamp: the rate limit of one kind of view request a player makes: a request is
// accepted when at least 2001 ms have passed since the last accepted one (or since Init), on the
// millisecond clock its caller passes in (SGetMilliSecondes). Called on the owning world core's
// thread only.
#pragma once

#include <cstdint>

class SPlayerViewStamp {
public:
    static constexpr uint32_t kIntervalMs = 2001;

    void Init(uint32_t now) { m_Last = now; }
    bool Chk(uint32_t now) {
        if (now - m_Last < kIntervalMs) return false;
        m_Last = now;
        return true;
    }

private:
    uint32_t m_Last = 0;
};
