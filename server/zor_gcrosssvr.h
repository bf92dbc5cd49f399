// SGCrossSvr: the center's cross-server link module. So far no link is configured: its pass
// does nothing and nothing can be sent to a child or the parent server. Center core thread
// only.
#pragma once

#include <cstdint>

#include "server/zor_logicmodule.h"

class SGCrossSvr : public ICenterLogicModule {
public:
    ~SGCrossSvr() override;

    void Breathe() {}
    bool SendMsgToChildSvr(uint32_t, const void*, uint32_t) { return false; }
    bool SendMsgToParentSvr(const void*, uint32_t) { return false; }
};
