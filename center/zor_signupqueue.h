// SSignupQueue: one activity's signup queue, shared by the center's local queues (SSignupProj, of
// center players) and the war server's cross-server queues (SRemoteSignupProj, of remote player
// records): the members in joining order (not owned), the position of the scripts' walk and four
// script values. Removing the member under the walk's position moves the position on first, so a
// walk survives callbacks that take members out. Center core thread only.
#pragma once

#include <cstdint>
#include <list>

template <class Member>
class SSignupQueue {
public:
    using Pos = typename std::list<Member*>::iterator;
    static constexpr int32_t kIntVals = 4;

    SSignupQueue() : m_It(m_Members.end()) {}
    SSignupQueue(const SSignupQueue&) = delete;
    SSignupQueue& operator=(const SSignupQueue&) = delete;

    // Script value 0..3; any other index reads 0 and writes nothing.
    int32_t GetIntVal(int32_t index) const { return index >= 0 && index < kIntVals ? m_IntVals[index] : 0; }
    void SetIntVal(int32_t index, int32_t value) {
        if (index >= 0 && index < kIntVals) m_IntVals[index] = value;
    }
    void BeginIt() { m_It = m_Members.begin(); }
    // The member at the walk's position, which then moves on; null at the end.
    Member* NextIt() { return m_It != m_Members.end() ? *m_It++ : nullptr; }
    int32_t GetCnt() const { return int32_t(m_Members.size()); }
    // Appends a non-null member.
    void Add(Member* member) {
        if (member != nullptr) m_Members.push_back(member);
    }
    // The member's position, LastPos() when absent.
    Pos Find(const Member* member) {
        for (Pos p = m_Members.begin(); p != m_Members.end(); ++p)
            if (*p == member) return p;
        return m_Members.end();
    }
    Pos LastPos() { return m_Members.end(); }
    void Del(Pos pos) {
        if (pos == m_Members.end()) return;
        if (pos == m_It) ++m_It;
        m_Members.erase(pos);
    }
    void Clear() {
        m_Members.clear();
        m_It = m_Members.end();
    }
    // The first member; null when empty.
    Member* Front() const { return m_Members.empty() ? nullptr : m_Members.front(); }

    // Set while the queue is being destroyed: a destruction asked for by its own callbacks does
    // nothing, and no member joins.
    bool stopping = false;

private:
    std::list<Member*> m_Members;
    Pos m_It;
    int32_t m_IntVals[kIntVals] = {};
};
