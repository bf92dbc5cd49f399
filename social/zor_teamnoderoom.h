// STeamNodeRoom: room for the first Slots tree nodes of one container, held inside the
// container's owner, so that a walk over the container reads the owner's own memory in order
// instead of nodes strewn over the heap. A node that finds the room full, or that is larger
// than a slot, comes from the heap. STeamNodeAlloc hands one container's nodes out of its room.
// Slots are aligned as pointers (the owner's own alignment at least: the team pool gives blocks
// aligned so). The room does not move and is not copied; one thread uses it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

template <uint32_t Slots, size_t Slot>
class STeamNodeRoom {
public:
    STeamNodeRoom() {
        for (uint32_t i = 0; i < Slots; ++i)
            *reinterpret_cast<void**>(m_Slots[i]) = i + 1 < Slots ? m_Slots[i + 1] : nullptr;
        m_Free = m_Slots[0];
    }
    STeamNodeRoom(const STeamNodeRoom&) = delete;
    STeamNodeRoom& operator=(const STeamNodeRoom&) = delete;

    void* Take(size_t size) {
        if (size > Slot || m_Free == nullptr) return ::operator new(size);
        void* slot = m_Free;
        m_Free = *static_cast<void**>(slot);
        return slot;
    }
    void Give(void* p) {
        const uintptr_t at = reinterpret_cast<uintptr_t>(p), first = reinterpret_cast<uintptr_t>(m_Slots);
        if (at < first || at >= first + sizeof m_Slots) return ::operator delete(p);
        *static_cast<void**>(p) = m_Free;
        m_Free = p;
    }

private:
    static_assert(Slot >= sizeof(void*) && Slot % alignof(void*) == 0);
    alignas(void*) unsigned char m_Slots[Slots][Slot];
    void* m_Free = nullptr;
};

template <class T, class Room>
struct STeamNodeAlloc {
    using value_type = T;
    template <class U>
    struct rebind {
        using other = STeamNodeAlloc<U, Room>;
    };

    explicit STeamNodeAlloc(Room* room) : room(room) {}
    template <class U>
    STeamNodeAlloc(const STeamNodeAlloc<U, Room>& other) : room(other.room) {}

    T* allocate(size_t n) {
        static_assert(alignof(T) <= alignof(void*));
        return static_cast<T*>(n == 1 ? room->Take(sizeof(T)) : ::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n) {
        if (n == 1)
            room->Give(p);
        else
            ::operator delete(p);
    }
    template <class U>
    bool operator==(const STeamNodeAlloc<U, Room>& other) const {
        return room == other.room;
    }

    Room* room;
};
