// SCTeam: one team on the center: its id, its captain (the member it keeps) and the instance
// tickets it keeps per map template. Owned by the center team module. Center core thread only.
#pragma once

#include <cstdint>

#include "map/zor_instanceticketset.h"

class SCPlayer;

class SCTeam {
public:
    void Init(uint32_t id) { m_Id = id; }
    uint32_t GetId() const { return m_Id; }
    SCPlayer* GetCaptain() const { return m_Captain; }
    void SetCaptain(SCPlayer* player) { m_Captain = player; }
    // Calls fn with each member the team keeps: its captain.
    template <class Fn>
    void ForEach(Fn fn) const {
        if (m_Captain != nullptr) fn(*m_Captain);
    }
    SInstanceTicketSet& GetInstTickets() { return m_Tickets; }
    // Forgets the template's ticket when it names that copy.
    void OnInstDestroy(uint32_t tmpl, uint32_t id) {
        if (m_Tickets.GetInstanceID(tmpl) == id) m_Tickets.SetInstanceID(tmpl, 0);
    }

private:
    uint32_t m_Id = 0;
    SCPlayer* m_Captain = nullptr;
    SInstanceTicketSet m_Tickets;
};
