// Test support: the virtual slots of an interface as an outside host sees them, by the
// C++ ABI of this compiler (Itanium): the slot a virtual member occupies, and a call
// through slot k of an object's table with the arguments that slot's member takes, made
// the way a host built against the slot order makes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zortest {

// The slot of a virtual member function; the ABI stores such a member pointer as one plus
// the byte offset of its entry in the table.
template <class Member>
size_t VirtualSlot(Member member) {
    static_assert(sizeof(Member) == 2 * sizeof(uintptr_t), "a member function pointer");
    uintptr_t raw;
    std::memcpy(&raw, &member, sizeof raw);
    return (raw & 1) != 0 ? (raw - 1) / sizeof(void*) : SIZE_MAX;
}

// Calls entry slot of the table of object (whose table pointer is at its start) with this
// = object and args, the member's own arguments (a reference passed as a pointer).
template <class R, class... Args>
R CallSlot(void* object, size_t slot, Args... args) {
    using Entry = R (*)(void*, Args...);
    void* const* table = *static_cast<void* const* const*>(object);
    return reinterpret_cast<Entry>(table[slot])(object, args...);
}

}  // namespace zortest
