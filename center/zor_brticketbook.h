// SBRTicketBook: a war server's record of the tickets of its children's paid battle race steps,
// so that a step is either booked or given back, never both. A booking that arrives begins its
// ticket (pending until booked or refused); a child whose wait for the answer ended asks to cancel
// the ticket: a booked one stays booked, a refused one stays refused, an unknown one is cancelled
// and its booking refused should it still arrive. Ticket 0 (a child that keeps no charge) is never
// recorded. A record is forgotten kKeepSeconds after it was last touched. It owns the records
// only; the clock is the caller's (seconds). Center core thread only.
#pragma once

#include <cstdint>
#include <map>
#include <utility>

class SBRTicketBook {
public:
    static constexpr uint32_t kKeepSeconds = 86400;
    enum SState : uint8_t { kUnknown = 0, kPending = 1, kBooked = 2, kNotBooked = 3 };

    // A booking of a child's ticket arrives at now; false when the ticket is known (cancelled,
    // or booked before), whose booking is then refused without a give-back.
    bool Begin(uint32_t svrId, uint32_t ticket, uint32_t now);
    // The booking of a ticket ended: booked or refused.
    void Settle(uint32_t svrId, uint32_t ticket, bool booked, uint32_t now);
    // A child asks to cancel a ticket at now; the state it had (kUnknown when none), an unknown
    // ticket being cancelled from now on.
    SState Cancel(uint32_t svrId, uint32_t ticket, uint32_t now);
    // Forgets the records untouched for kKeepSeconds at now.
    void Forget(uint32_t now);

private:
    struct SRecord {
        SState state = kUnknown;
        uint32_t at = 0;
    };
    std::map<std::pair<uint32_t, uint32_t>, SRecord> m_Records;  // by child server id, ticket
};
