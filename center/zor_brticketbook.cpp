/*
 * Each ticket has one record that moves from pending to booked or not booked, and Begin and Cancel
 * decide by whether it exists already. Load fills the book and releases the held calls; AwaitWrite
 * and Written do the same for answers that wait on a database write.
 */
#include "center/zor_brticketbook.h"

#include <iterator>

bool SBRTicketBook::Begin(uint32_t svrId, uint32_t ticket, uint32_t now) {
    if (ticket == 0) return true;
    // An existing record is left as it is, and its presence alone makes the result false.
    return m_Loaded && m_Records.try_emplace({svrId, ticket}, SRecord{kPending, now}).second;
}

void SBRTicketBook::Settle(uint32_t svrId, uint32_t ticket, bool booked, uint32_t now) {
    if (ticket != 0) m_Records[{svrId, ticket}] = {booked ? kBooked : kNotBooked, now};
}

SBRTicketBook::SState SBRTicketBook::Cancel(uint32_t svrId, uint32_t ticket, uint32_t now) {
    if (ticket == 0) return kUnknown;
    // A missing ticket gets a fresh kUnknown record here, which the lines below turn into
    // kNotBooked, so a later Begin finds it and fails.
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

void SBRTicketBook::Load(const std::vector<SRow>& rows, uint32_t now) {
    for (const SRow& row : rows) {
        if (row.ticket == 0 || row.state < kPending || row.state > kNotBooked || now - row.at >= kKeepSeconds)
            continue;
        m_Records.try_emplace({row.svrId, row.ticket},
                              SRecord{row.state == kPending ? kBooked : row.state, row.at});
    }
    m_Loaded = true;
    std::vector<SAnswer> held;
    // The list is emptied and m_Loaded set before the calls run, so a call that uses AfterLoad
    // again runs at once instead of growing the list being walked.
    held.swap(m_Held);
    for (SAnswer& call : held) call();
}

void SBRTicketBook::AfterLoad(SAnswer call) {
    if (m_Loaded)
        call();
    else
        m_Held.push_back(std::move(call));
}

SBRTicketBook::SRow SBRTicketBook::Row(uint32_t svrId, uint32_t ticket) const {
    const auto it = m_Records.find({svrId, ticket});
    if (it == m_Records.end()) return {svrId, ticket, kUnknown, 0};
    return {svrId, ticket, it->second.state, it->second.at};
}

uint32_t SBRTicketBook::AwaitWrite(SAnswer answer) {
    const uint32_t write = m_NextWrite++;
    if (answer) m_Writing.emplace(write, std::move(answer));
    return write;
}

void SBRTicketBook::Written(uint32_t write, bool ok) {
    const auto it = m_Writing.find(write);
    if (it == m_Writing.end()) return;
    SAnswer answer = std::move(it->second);
    // The entry goes before the answer runs, so a write reported twice answers once.
    m_Writing.erase(it);
    if (ok) answer();
}
