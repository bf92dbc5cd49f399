// SCLeagueObj: one league on the center: its UUID text, its unary attributes (attribute 8 equal
// to 1 marks the valid state) and the instance tickets it keeps per map template. Owned by the
// center league module. Center core thread only.
#pragma once

#include <cstdint>
#include <cstdio>

#include "map/zor_instanceticketset.h"

class SCLeagueObj {
public:
    static constexpr int32_t kUnaryAttrNum = 22;
    static constexpr int32_t kAttrState = 8;

    void SetUUID(const char* uuid) {
        std::snprintf(m_UUID, sizeof m_UUID, "%s", uuid != nullptr ? uuid : "");
    }
    const char* GetUUID() const { return m_UUID; }
    // 0 for other indexes.
    int32_t GetUnaryAttr(int32_t index) const {
        return index >= 0 && index < kUnaryAttrNum ? m_Unary[index] : 0;
    }
    void SetUnaryAttr(int32_t index, int32_t value) {
        if (index >= 0 && index < kUnaryAttrNum) m_Unary[index] = value;
    }
    SInstanceTicketSet& GetInstTickets() { return m_Tickets; }
    void OnInstanceDestroy(uint32_t tmpl) { m_Tickets.SetInstanceID(tmpl, 0); }

private:
    char m_UUID[50] = {};
    int32_t m_Unary[kUnaryAttrNum] = {};
    SInstanceTicketSet m_Tickets;
};
