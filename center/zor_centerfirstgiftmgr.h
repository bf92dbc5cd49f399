// SCenterFirstGiftMGr: the center's first-gift module. It answers whether a server-opening period
// is open and otherwise keeps every default of its interface: ready at once, nothing handled.
// Center core thread only.
#pragma once

#include <cstdint>

#include "server/zor_logicmodule.h"

class SCenterFirstGiftMGr : public ICenterLogicModule {
public:
    ~SCenterFirstGiftMGr() override;
    // Whether server-opening row sotId is valid and now lies in its window (both ends included).
    bool IsInSOTTime(uint32_t sotId) const;
};

// The center core's module; null without a center core. Center thread.
SCenterFirstGiftMGr* SGetCFirstGiftMgr();
