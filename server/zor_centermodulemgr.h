// SCenterModuleMgr: the logic modules of the center in their fixed order, the tables that
// route world messages and database results to them by their first byte, and the world
// events told to every module. It fixes the order of initialisation, readiness, shut-down
// notice and release. The modules are held by value in SCenterModules, which the assembly
// makes and registers (RegAllModules), so the server names no game module. Built with the
// center core on the main thread; everything else runs on the center's thread.
#pragma once

#include <cstdint>
#include <vector>

#include "server/zor_logicmodule.h"

class ILoginGate;
class SCenterUpdateMgr;
class SGCrossSvr;
struct SCenterModules;

class SCenterModuleMgr {
public:
    SCenterModuleMgr();
    ~SCenterModuleMgr();
    SCenterModuleMgr(const SCenterModuleMgr&) = delete;
    SCenterModuleMgr& operator=(const SCenterModuleMgr&) = delete;

    // Appends module to the list and points the entries of the ids below 256 at it; a later
    // registration of an id replaces the earlier one. A null module is ignored.
    void RegModule(ICenterLogicModule* module, uint32_t worldMsgId, uint32_t dbId);
    void RegModule(ICenterLogicModule* module, const SCenterModuleIds& ids) {
        RegModule(module, ids.worldId, ids.dbId);
    }

    // Each calls every module in registration order and is true only when all were.
    bool Init();
    bool StartupLoop();
    bool ShutdownLoop();
    // In registration order, first registered first.
    void NotifyShutdown();
    void Unit();
    void OnWorldConnect(uint32_t worldId);
    void OnWorldDisconnect(uint32_t worldId);

    // Dispatch by the first byte; unknown ids, null data and empty messages are dropped.
    void ProcessWorldMsg(uint32_t worldId, const uint8_t* data, int32_t length);
    // The caller releases the result.
    void ProcessDbRet(IProcResult* result);

    const std::vector<ICenterLogicModule*>& GetModules() const { return m_Modules; }
    ICenterLogicModule* GetWorldMsgModule(uint8_t id) const { return m_World[id]; }
    ICenterLogicModule* GetDbModule(uint8_t id) const { return m_Db[id]; }

    // The modules the center core drives itself: the cross-server link, the live update and
    // the login gate.
    SGCrossSvr& GetGCrossSvr();
    SCenterUpdateMgr& GetCenterUpdateMgr();
    ILoginGate& GetLoginGate();
    // Every module by value; the assembly's type.
    SCenterModules& GetModuleSet() { return *m_All; }

private:
    void RegAllModules();
    void FreeAllModules();

    SCenterModules* m_All = nullptr;  // owned; made by RegAllModules
    std::vector<ICenterLogicModule*> m_Modules;
    ICenterLogicModule* m_World[kModuleTableSize] = {};
    ICenterLogicModule* m_Db[kModuleTableSize] = {};
};

// The center core's module manager; null without a center core. Center thread.
SCenterModuleMgr* SGetCenterModuleMgr();
