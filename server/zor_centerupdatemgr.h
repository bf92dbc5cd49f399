// SCenterUpdateMgr: the center's part of the live update of tables and scripts. So far it keeps every default of its
// interface: ready at once, nothing handled. Center core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SCenterUpdateMgr : public ICenterLogicModule {
public:
    ~SCenterUpdateMgr() override;
};
