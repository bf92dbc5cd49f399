// SInstanceTicketSet: the instance id a center player, team or league keeps per map template,
// so that coming back leads to the same copy. Templates 1..511 have a ticket (entry t - 1);
// 0 means none. Center core thread only.
#pragma once

#include <cstdint>

class SInstanceTicketSet {
public:
    static constexpr uint32_t kTicketNum = 512;

    SInstanceTicketSet() { Clear(); }
    virtual ~SInstanceTicketSet() { Clear(); }

    void Init() { Clear(); }
    void Unit() { Clear(); }
    void Clear() {
        for (uint32_t& t : m_Tickets) t = 0;
    }
    // Other templates are ignored.
    void SetInstanceID(uint32_t tmpl, uint32_t id) {
        if (Has(tmpl)) m_Tickets[tmpl - 1] = id;
    }
    uint32_t GetInstanceID(uint32_t tmpl) const { return Has(tmpl) ? m_Tickets[tmpl - 1] : 0; }

private:
    // The last entry is never used: template 512 has no ticket.
    static bool Has(uint32_t tmpl) { return tmpl >= 1 && tmpl < kTicketNum; }

    uint32_t m_Tickets[kTicketNum];
};
