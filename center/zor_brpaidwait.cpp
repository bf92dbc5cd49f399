#include "center/zor_brpaidwait.h"

#include <utility>

uint32_t SBRPaidWait::Keep(SCharge charge, uint32_t now) {
    do {
        ++m_LastTicket;
    } while (m_LastTicket == 0 || m_Kept.count(m_LastTicket) != 0);
    charge.deadline = now + m_Wait;
    m_Kept[m_LastTicket] = std::move(charge);
    return m_LastTicket;
}

bool SBRPaidWait::Take(uint32_t ticket, const char* roleId, SCharge& out) {
    const auto it = m_Kept.find(ticket);
    if (it == m_Kept.end() || roleId == nullptr || it->second.roleId != roleId) return false;
    out = std::move(it->second);
    m_Kept.erase(it);
    return true;
}

std::vector<SBRPaidWait::SCharge> SBRPaidWait::TakeExpired(uint32_t now) {
    std::vector<SCharge> out;
    for (auto it = m_Kept.begin(); it != m_Kept.end();) {
        if (int32_t(now - it->second.deadline) >= 0) {
            out.push_back(std::move(it->second));
            it = m_Kept.erase(it);
        } else {
            ++it;
        }
    }
    return out;
}
