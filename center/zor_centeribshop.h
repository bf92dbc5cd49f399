// SCenterIBShop: the cash shop's script object on the center ("CIBMgr", no methods); it keeps
// every other default of its interface. Center core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SCenterIBShop : public ICenterLogicModule {
public:
    ~SCenterIBShop() override;
    // Publishes "CIBMgr"; false without a script state.
    bool Init() override;
};
