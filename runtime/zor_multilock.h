// SMultiLock: an array of try-locks, each a flag that one thread at a time may take.
// Lock never waits: it takes the first free flag from a hint onwards (wrapping round) and
// says which, or -1 when all are taken. Lock and Unlock are safe from any number of threads;
// Open and Close run while no other thread uses the array. The object owns its flags.
#pragma once

#include <cstdint>

class SMultiLock {
public:
    SMultiLock() = default;
    ~SMultiLock() { Close(); }
    SMultiLock(const SMultiLock&) = delete;
    SMultiLock& operator=(const SMultiLock&) = delete;

    // count free flags; false for 0 or when they cannot be allocated. Closes an earlier set first.
    bool Open(uint32_t count);
    // Takes the first free flag of hint, hint + 1, ..., count - 1, then 0, ..., hint - 1;
    // its index, or -1 when every flag is taken.
    int32_t Lock(uint32_t hint);
    // Frees flag index; an index outside the array or a free flag is ignored.
    void Unlock(uint32_t index);
    void Close();

    uint32_t GetCount() const { return m_count; }

private:
    // Up to this many flags live in the object itself.
    static constexpr uint32_t kInlineFlags = 200;
    bool Take(uint32_t index);

    int32_t m_inline[kInlineFlags] = {};  // 0 free, 1 taken
    int32_t* m_flags = nullptr;           // m_inline or an allocated array
    uint32_t m_count = 0;
};
