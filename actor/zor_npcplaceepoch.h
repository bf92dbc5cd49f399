// g_NpcPlaceEpoch: a count, kept per thread, of the changes to what places an actor for a
// collision test (its position, figure, kind and template). Every writer of those fields
// raises it; a copy of such fields taken while it stood at a value (the zones' member lists
// keep one for the missile check) is current while it still stands there. Each world core's
// actors change on that core's thread only, so the count of that thread sees all of them.
#pragma once

#include <cstdint>

extern constinit thread_local uint64_t g_NpcPlaceEpoch;
