// SWorldModuleMgr: the registered world modules and the tables that route client packets,
// center messages and database results to them by their first byte. So far it holds only
// modules registered from outside. World core thread only.
#pragma once

#include <vector>

#include "server/zor_logicmodule.h"

class SWorldModuleMgr {
public:
    // Ids of 256 or more mean none; a later registration of an id replaces the earlier one.
    void RegModule(IWorldLogicModule* module, uint32_t firstFamily, uint32_t lastFamily, uint32_t centerId,
                   uint32_t dbId);
    void ProcessClientMsg(int32_t playerIndex, const uint8_t* data, int32_t length);
    void ProcessCenterMsg(const uint8_t* data, int32_t length);
    // Results without a context or without a module for its first byte are dropped.
    void ProcessDbRet(IProcResult* result);

private:
    std::vector<IWorldLogicModule*> m_Modules;
    IWorldLogicModule* m_Family[kModuleTableSize] = {};
    IWorldLogicModule* m_Center[kModuleTableSize] = {};
    IWorldLogicModule* m_Db[kModuleTableSize] = {};
};
