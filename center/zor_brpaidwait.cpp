/*
 * Keep and Restore put a charge in the map with a deadline, Due lists those whose deadline is
 * reached, Asked moves a deadline on, and only Take removes a charge.
 */
#include "center/zor_brpaidwait.h"

uint32_t SBRPaidWait::Keep(SCharge charge, uint32_t now) {
    do {
        // After the counter wraps, 0 and tickets still kept are passed over.
        ++m_LastTicket;
    } while (m_LastTicket == 0 || m_Kept.count(m_LastTicket) != 0);
    charge.deadline = now + m_Wait;
    m_Kept[m_LastTicket] = std::move(charge);
    return m_LastTicket;
}

bool SBRPaidWait::Restore(uint32_t ticket, SCharge charge, uint32_t now) {
    if (ticket == 0 || m_Kept.count(ticket) != 0) return false;
    charge.deadline = now;
    m_Kept[ticket] = std::move(charge);
    m_LastTicket = std::max(m_LastTicket, ticket);
    return true;
}

bool SBRPaidWait::Take(uint32_t ticket, const char* roleId, SCharge& out) {
    const auto it = m_Kept.find(ticket);
    if (it == m_Kept.end() || roleId == nullptr || it->second.roleId != roleId) return false;
    out = std::move(it->second);
    m_Kept.erase(it);
    return true;
}

std::vector<std::pair<uint32_t, std::string>> SBRPaidWait::Due(uint32_t now) const {
    std::vector<std::pair<uint32_t, std::string>> out;
    // The signed difference survives a wrap of the clock: deadline 4294967290 and now 4 give 10,
    // so the charge is due.
    for (const auto& [ticket, charge] : m_Kept)
        if (int32_t(now - charge.deadline) >= 0) out.emplace_back(ticket, charge.roleId);
    return out;
}

void SBRPaidWait::Asked(uint32_t ticket, uint32_t now) {
    const auto it = m_Kept.find(ticket);
    if (it != m_Kept.end()) it->second.deadline = now + m_Wait;
}
