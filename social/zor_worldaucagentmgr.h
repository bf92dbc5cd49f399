// SWorldAucAgentMgr: the world's auction agent (client family 21, center message 9), published to the
// world's scripts as "AucMgr". It routes each client request to the player's auction facet by its
// second byte (0..10) and each center answer (0..4) to the facet of the player it names. World core
// thread only.
#pragma once

#include <cstdint>

#include "server/zor_logicmodule.h"
#include "server/zor_moduleids.h"

class SWPlayerAucAgent;

class SWorldAucAgentMgr : public IWorldLogicModule {
public:
    // Its routing ids, defined by the module list.
    static constexpr SWorldModuleIds kIds = zormodule::kWorldAucAgentMgr;

    ~SWorldAucAgentMgr() override;

    // The global "AucMgr"; false without a script environment to take it.
    bool Init() override;
    void ProcessClientMsg(int32_t playerIndex, const uint8_t* data, int32_t length) override;
    void ProcessCenterMsg(const uint8_t* data, int32_t length) override;

private:
    using Handler = void (SWPlayerAucAgent::*)(const uint8_t*, int32_t);
    static const Handler m_ClientProtocolProcess[];
    static const Handler m_CenterProtocolProcess[];
};

// The calling world core's module; null off the world threads.
SWorldAucAgentMgr* SGetWorldAucAgentMgr();
