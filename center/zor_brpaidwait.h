// SBRPaidWait: a child server's battle race charges that wait for the war server's answer. A
// player's world took the money of a paid step (flowers, eggs, a wager, a watch seat) and the
// child forwarded the booking to the war server with a ticket; the charge is kept under that
// ticket until the war server answers it (booked, or refused with a give-back) or until the wait
// ends, when the child gives it back itself. A ticket is taken out once, so whichever comes first
// settles the charge and the other finds nothing. It owns the kept charges only; the clock is the
// caller's (seconds). Center core thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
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
    // Keeps a charge taken at now; its ticket (never 0).
    uint32_t Keep(SCharge charge, uint32_t now);
    // Takes out the charge of a ticket kept for roleId; false when none is kept (answered or
    // given back already, or another role's).
    bool Take(uint32_t ticket, const char* roleId, SCharge& out);
    // Takes out every charge whose wait has ended at now.
    std::vector<SCharge> TakeExpired(uint32_t now);

private:
    std::map<uint32_t, SCharge> m_Kept;  // by ticket
    uint32_t m_LastTicket = 0;
    uint32_t m_Wait = kDefaultWaitSeconds;
};
