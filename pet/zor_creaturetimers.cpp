/*
 * Keeps a queue of woken pets and one heap per clock, and gathers from them the pets a step must
 * run. Adopt wakes a pet, TakeDue moves woken and due pets into the pass, and Arm then pushes
 * their next deadlines. Heap entries are never searched out and erased; they are checked against
 * the pet's own state when they surface.
 */
#include "pet/zor_creaturetimers.h"

#include <algorithm>

#include "pet/zor_creature.h"

// The pets' own states are not reset, so a pet that stays in use must be adopted again: a leftover
// woken mark would make Wake ignore it.
void SCreatureTimers::Clear() {
    m_Woken.clear();
    for (std::vector<SEntry>& heap : m_Heap) heap.clear();
}

void SCreatureTimers::Adopt(SCreature* pet) {
    if (pet == nullptr) return;
    pet->m_Timer = SCreatureTimerState{};
    pet->m_Timer.timers = this;
    Wake(pet);
}

void SCreatureTimers::Release(SCreature* pet) {
    if (pet != nullptr) pet->m_Timer = SCreatureTimerState{};
}

void SCreatureTimers::Wake(SCreature* pet) {
    if (pet == nullptr || pet->m_Timer.woken != 0) return;
    pet->m_Timer.woken = 1;
    m_Woken.push_back(pet);
}

void SCreatureTimers::Arm(SCreature* pet) {
    if (pet == nullptr) return;
    SCreatureTimerState& state = pet->m_Timer;
    for (int32_t kind = 0; kind < kKinds; ++kind) {
        const uint8_t bit = uint8_t(1u << kind);
        uint32_t due = 0;
        if (!pet->GetTimerDue(kind, due)) {
            state.armed &= uint8_t(~bit);
            continue;
        }
        // A deadline moved from 100 to 200 pushes a second entry; the one for 100 no longer
        // matches the key and is dropped in TakeDue.
        if ((state.armed & bit) != 0 && state.key[kind] == due) continue;
        state.armed |= bit;
        state.key[kind] = due;
        std::vector<SEntry>& heap = m_Heap[kind];
        heap.push_back({due, pet->GetId(), pet});
        std::push_heap(heap.begin(), heap.end(),
                       [kind](const SEntry& a, const SEntry& b) { return Later(kind, a, b); });
    }
}

void SCreatureTimers::TakeDue(uint32_t unixNow, uint32_t svrNow, uint32_t msNow,
                              const std::vector<SCreature*>& pets, std::vector<SCreature*>& pass) {
    if (pass.size() < pets.size()) pass.resize(pets.size(), nullptr);
    for (SCreature* pet : m_Woken) {
        // The pointer is looked up in the list before it is followed, because a queued pet may
        // have left the list since.
        const int32_t at = Find(pets, pet);
        if (at < 0) continue;
        pet->m_Timer.woken = 0;
        pass[size_t(at)] = pet;
    }
    m_Woken.clear();
    const uint32_t now[kKinds] = {unixNow, svrNow, msNow};
    for (int32_t kind = 0; kind < kKinds; ++kind) {
        std::vector<SEntry>& heap = m_Heap[kind];
        const auto later = [kind](const SEntry& a, const SEntry& b) { return Later(kind, a, b); };
        while (!heap.empty() && IsDue(kind, heap.front().due, now[kind])) {
            std::pop_heap(heap.begin(), heap.end(), later);
            const SEntry entry = heap.back();
            heap.pop_back();
            const int32_t at = Find(pets, entry.pet);
            // The id is compared too, since the same object may by now be in the list as another
            // pet.
            if (at < 0 || entry.pet->GetId() != entry.id) continue;
            SCreatureTimerState& state = entry.pet->m_Timer;
            const uint8_t bit = uint8_t(1u << kind);
            if ((state.armed & bit) == 0 || state.key[kind] != entry.due) continue;
            // Disarming lets Arm push the next deadline, and makes a duplicate entry with the same
            // key fail the test above.
            state.armed &= uint8_t(~bit);
            pass[size_t(at)] = entry.pet;
        }
    }
}

void SCreatureTimers::TakeWokenAfter(size_t done, const std::vector<SCreature*>& pets,
                                     std::vector<SCreature*>& pass) {
    if (m_Woken.empty()) return;
    size_t kept = 0;
    for (SCreature* pet : m_Woken) {
        const int32_t at = Find(pets, pet);
        if (at < 0) continue;
        // With done at 3, pets at positions 2 and 3 stay queued with their mark set, while one at
        // 5 still runs in this step.
        if (size_t(at) <= done) {
            m_Woken[kept++] = pet;
            continue;
        }
        if (pass.size() <= size_t(at)) pass.resize(size_t(at) + 1, nullptr);
        pet->m_Timer.woken = 0;
        pass[size_t(at)] = pet;
    }
    m_Woken.resize(kept);
}

bool SCreatureTimers::Later(int32_t kind, const SEntry& a, const SEntry& b) {
    // The standard heap keeps its greatest element in front, so ordering by "later" puts the
    // soonest there. Across the wrap, 5 counts as later than 0xFFFFFFF0, being 21 ahead.
    return kind == kScore ? int32_t(a.due - b.due) > 0 : a.due > b.due;
}

bool SCreatureTimers::IsDue(int32_t kind, uint32_t due, uint32_t now) {
    return kind == kScore ? int32_t(now - due) >= 0 : due <= now;
}

int32_t SCreatureTimers::Find(const std::vector<SCreature*>& pets, const SCreature* pet) {
    const auto it = std::find(pets.begin(), pets.end(), pet);
    return it != pets.end() ? int32_t(it - pets.begin()) : -1;
}
