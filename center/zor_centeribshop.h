// SCenterIBShop: the center's cash shop. It keeps every default of its interface: ready at once, nothing
// handled. Center core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SCenterIBShop : public ICenterLogicModule {
public:
    ~SCenterIBShop() override;
};
