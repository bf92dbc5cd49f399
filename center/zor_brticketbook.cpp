#include "center/zor_brticketbook.h"

#include <iterator>

bool SBRTicketBook::Begin(uint32_t svrId, uint32_t ticket, uint32_t now) {
    if (ticket == 0) return true;
    return m_Records.try_emplace({svrId, ticket}, SRecord{kPending, now}).second;
}

void SBRTicketBook::Settle(uint32_t svrId, uint32_t ticket, bool booked, uint32_t now) {
    if (ticket != 0) m_Records[{svrId, ticket}] = {booked ? kBooked : kNotBooked, now};
}

SBRTicketBook::SState SBRTicketBook::Cancel(uint32_t svrId, uint32_t ticket, uint32_t now) {
    if (ticket == 0) return kUnknown;
    SRecord& record = m_Records[{svrId, ticket}];
    const SState was = record.state;
    if (was == kUnknown) record.state = kNotBooked;
    record.at = now;
    return was;
}

void SBRTicketBook::Forget(uint32_t now) {
    for (auto it = m_Records.begin(); it != m_Records.end();)
        it = now - it->second.at >= kKeepSeconds ? m_Records.erase(it) : std::next(it);
}
