// SBRPaidWait: a child server's battle race charges that wait for the war server's answer. A
// player's world took the money of a paid step (flowers, eggs, a wager, a watch seat) and the
// child forwarded the booking to the war server with a ticket; the charge is kept under that
// ticket until the war server answers it: booked, or not booked (refused, or cancelled at the
// child's asking) with a give-back. Once its wait ends the child asks the war server to cancel the
// ticket and keeps the charge until the answer, asking again after each further wait. A ticket
// is taken out once, so the first answer settles the charge and a later one finds nothing. It
// owns the kept charges only (their rows in the database are the caller's); the clock is the
// caller's (seconds). Center core thread only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class SBRPaidWait {
public:
    // The seconds a charge waits when the start-up file says nothing (Cross.AnswerWait).
    static constexpr uint32_t kDefaultWaitSeconds = 60;

    struct SCharge {
        std::string roleId, name;
        int32_t kind = 0, amount = 0, bound = 0;  // money kind (brproto::SBRPayKind), taken, bound part
        uint32_t deadline = 0;
    };

    void SetWait(uint32_t seconds) { m_Wait = seconds > 0 ? seconds : kDefaultWaitSeconds; }
    // Tickets handed out from now on follow first, and every first given before: the child
    // gives the unix time at start-up and the highest ticket its runs before handed out (its
    // database's mark), so a restarted child hands out none the war server still remembers, also
    // after a run that handed out more tickets than seconds passed.
    void StartTickets(uint32_t first) { m_LastTicket = std::max(m_LastTicket, first); }
    // Keeps a charge taken at now; its ticket (never 0).
    uint32_t Keep(SCharge charge, uint32_t now);
    // Keeps a charge read back at start-up under its ticket, due at once; false when that
    // ticket is kept already.
    bool Restore(uint32_t ticket, SCharge charge, uint32_t now);
    // Takes out the charge of a ticket kept for roleId; false when none is kept (settled
    // already, or another role's).
    bool Take(uint32_t ticket, const char* roleId, SCharge& out);
    // The charge kept under a ticket; null when none.
    const SCharge* Find(uint32_t ticket) const {
        const auto it = m_Kept.find(ticket);
        return it != m_Kept.end() ? &it->second : nullptr;
    }
    // The tickets, with their roles, whose wait has ended at now; they stay kept.
    std::vector<std::pair<uint32_t, std::string>> Due(uint32_t now) const;
    // The war server was asked about a ticket at now: it is due again when another wait ends.
    void Asked(uint32_t ticket, uint32_t now);
    size_t Size() const { return m_Kept.size(); }

private:
    std::map<uint32_t, SCharge> m_Kept;  // by ticket
    uint32_t m_LastTicket = 0;
    uint32_t m_Wait = kDefaultWaitSeconds;
};
