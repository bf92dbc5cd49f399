/*
 * Reads each clock through its replaceable function pointer, falling back to the server's own
 * clock while that pointer is null.
 */
#include "social/zor_socialclock.h"

#include "runtime/zor_time.h"
#include "server/zor_servercore.h"

SSocialClock::Clock SSocialClock::s_Ms = nullptr;
SSocialClock::Clock SSocialClock::s_Unix = nullptr;

uint32_t SSocialClock::Ms() {
    return s_Ms != nullptr ? s_Ms() : SGetMilliSecondes();
}

uint32_t SSocialClock::Unix() {
    return s_Unix != nullptr ? s_Unix() : SUnixTimeStamp();
}
