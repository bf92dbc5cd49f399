// SCenterModuleMgr: the registered center modules, the tables that route world messages
// and database results to them by their first byte, and the world events told to every
// module. So far it holds only modules registered from outside. Center thread only.
#pragma once

#include <vector>

#include "server/zor_logicmodule.h"

class SCenterModuleMgr {
public:
    void RegModule(ICenterLogicModule* module, uint32_t worldMsgId, uint32_t dbId);
    void ProcessWorldMsg(uint32_t worldId, const uint8_t* data, int32_t length);
    void ProcessDbRet(IProcResult* result);
    void OnWorldConnect(uint32_t worldId);
    void OnWorldDisconnect(uint32_t worldId);

private:
    std::vector<ICenterLogicModule*> m_Modules;
    ICenterLogicModule* m_World[kModuleTableSize] = {};
    ICenterLogicModule* m_Db[kModuleTableSize] = {};
};
