// SCPlayerInstance: a center player's instance tickets and the center's answer when his world
// asks which copy he should enter: his league's ticket, his team's, his own (exchanged for an
// emptier channel), the channel choice, or a copy made on demand. Tickets are not saved: they
// start empty at every login. Held by value in SCPlayer; center core thread only.
#pragma once

#include <cstdint>

#include "map/zor_instanceticketset.h"

class SCPlayer;
class IProcResult;

class SCPlayerInstance : public SInstanceTicketSet {
public:
    void Init(SCPlayer* owner);
    // Answers the player's world with PlayerInstanceIDResponse, id 0 when nothing is found.
    void ReqInstanceId(uint32_t tmpl, int32_t level, int32_t mode, uint32_t create, const int32_t* values,
                       int32_t count);
    // The copy the player should enter; 0 for none.
    uint32_t FindEnterableInstance(uint32_t tmpl);
    uint32_t CreateInstance(uint32_t tmpl, int32_t level, int32_t mode, const int32_t* values, int32_t count);
    void ResetInstance(uint32_t tmpl) { SetInstanceID(tmpl, 0); }
    void ResponseInstanceIdReq(uint32_t tmpl, uint32_t id);
    int32_t Save(uint8_t*, uint32_t) { return 1; }
    int32_t Load(uint8_t*, uint32_t) { return 1; }
    int32_t OnLoad(IProcResult*) { return 1; }

private:
    SCPlayer* m_Owner = nullptr;
    uint32_t m_Ready = 0;
};
