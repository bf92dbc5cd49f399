// SHeapTrimWorker: the process's one thread that gives the general heap's free pages back to
// the kernel (malloc_trim), so that the core whose trim asks for it goes on with its passes
// meanwhile. The C library's trim takes each arena's lock in turn while it walks that arena:
// beside it, a thread waits only when it needs the lock of the arena being walked (an
// allocation its thread cache cannot serve, or a free that does not fit in it).
// A request is served by a trim that starts after it, since a trim already under way may have
// passed the arenas where the asker's frees went; requests made while one trim runs share the
// next. The thread starts with the first request and lives as long as the process; it holds
// nothing of the askers, so an asker may go away with its request still open. Safe from any
// thread.
#pragma once

#include <cstdint>

class SHeapTrimWorker {
public:
    // Asks for a trim and returns its ticket. When the thread cannot be started the trim runs
    // on the caller, and the ticket returned is already done.
    static uint64_t Ask();
    // Whether the trim of a ticket has ended.
    static bool Done(uint64_t ticket);
};
