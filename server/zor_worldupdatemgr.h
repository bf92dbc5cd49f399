// SWorldUpdateMgr: the world's part of the live update of tables and scripts. So far it keeps every default of its
// interface: ready at once, nothing handled. World core thread only.
#pragma once

#include "server/zor_logicmodule.h"

class SWorldUpdateMgr : public IWorldLogicModule {
public:
    ~SWorldUpdateMgr() override;
};
