// SCreatureTimers: the next-timer index of one pet list, so that the once-a-second step touches
// only the pets that have work in it. A pet is woken when it marks a change to send or moves one
// of its deadlines; besides, each pet's three deadlines (its expiry, its next score save and the
// end of its change of form) wait in one min-heap per clock, the soonest on top. An entry names
// its pet by pointer and id and carries the key it was pushed with; the pet keeps the keys it
// has armed, so an entry it has moved on from is dropped when it comes up, and an entry whose
// pet left the list is dropped without touching the pet. Held by value in the list (which owns
// the pets); called on the owning world core's thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class SCreature;

// What a pet keeps of its place in the index (written by SCreatureTimers only).
struct SCreatureTimerState {
    class SCreatureTimers* timers = nullptr;  // the index of the list holding the pet, or null
    uint8_t woken = 0;                        // the pet waits in the index's woken queue
    uint8_t armed = 0;                        // one bit per timer kind with an outstanding entry
    uint32_t key[3] = {};                     // the key of each armed kind's outstanding entry
};

class SCreatureTimers {
public:
    enum SKind : int32_t {
        kExpiry = 0,  // Unix seconds: the first second the pet counts as expired, or now while
                      // its expiry still has work (taking it in, telling the client)
        kChange = 1,  // server Unix seconds: the end of the change of form
        kScore = 2,   // millisecond clock: the next score save
        kKinds = 3
    };

    SCreatureTimers() = default;
    SCreatureTimers(const SCreatureTimers&) = delete;
    SCreatureTimers& operator=(const SCreatureTimers&) = delete;

    // Forgets every entry (the list is emptied).
    void Clear();
    // The list took the pet: it points at this index, with nothing armed, and is woken so its
    // first step runs and arms it.
    void Adopt(SCreature* pet);
    // The list gave the pet up: its entries here become stale.
    static void Release(SCreature* pet);
    // The pet has work in the next step (a change to send, a moved deadline).
    void Wake(SCreature* pet);
    // After a step of the pet: pushes each deadline the pet now has and has not armed.
    void Arm(SCreature* pet);
    // The step's work at these clocks: every woken or due pet of pets is put at its position in
    // pass (grown to the list's size, null elsewhere). Entries of pets no longer in the list and
    // entries their pet has moved on from are dropped.
    void TakeDue(uint32_t unixNow, uint32_t svrNow, uint32_t msNow, const std::vector<SCreature*>& pets,
                 std::vector<SCreature*>& pass);
    // Pets woken by the step at position done that come after it run in the same step (pass);
    // the others stay queued for the next one.
    void TakeWokenAfter(size_t done, const std::vector<SCreature*>& pets, std::vector<SCreature*>& pass);

    size_t GetEntryCount(int32_t kind) const { return kind >= 0 && kind < kKinds ? m_Heap[kind].size() : 0; }
    size_t GetWokenCount() const { return m_Woken.size(); }

private:
    struct SEntry {
        uint32_t due = 0;
        uint32_t id = 0;
        SCreature* pet = nullptr;
    };
    // Heap order of a kind: earlier keys first; the millisecond clock wraps, so its keys are
    // compared as signed distances (every key lies within minutes of the clock).
    static bool Later(int32_t kind, const SEntry& a, const SEntry& b);
    static bool IsDue(int32_t kind, uint32_t due, uint32_t now);
    static int32_t Find(const std::vector<SCreature*>& pets, const SCreature* pet);

    std::vector<SCreature*> m_Woken;
    std::vector<SEntry> m_Heap[kKinds];
};
