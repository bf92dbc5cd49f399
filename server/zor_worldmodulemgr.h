// SWorldModuleMgr: the logic modules of a world in their fixed order and the three tables
// that route what reaches the world by its first byte: client packets by family, center
// messages by module id and database results by the first context byte. It fixes the order
// of initialisation, readiness, shut-down notice and release. The modules themselves are
// held by value in SWorldModules, which the assembly makes and registers (RegAllModules), so
// the server names no game module. Built with its world core on the main thread; everything
// else runs on the world's runner thread.
#pragma once

#include <cstdint>
#include <vector>

#include "server/zor_efstat.h"
#include "server/zor_logicmodule.h"

struct SWorldModules;

class SWorldModuleMgr {
public:
    SWorldModuleMgr();
    ~SWorldModuleMgr();
    SWorldModuleMgr(const SWorldModuleMgr&) = delete;
    SWorldModuleMgr& operator=(const SWorldModuleMgr&) = delete;

    // Appends module to the list and points the table entries of the ids below 256 at it
    // (a family range only when first <= last); a later registration of an id replaces
    // the earlier one. A null module is ignored.
    void RegModule(IWorldLogicModule* module, uint32_t firstFamily, uint32_t lastFamily, uint32_t centerId,
                   uint32_t dbId);
    void RegModule(IWorldLogicModule* module, const SWorldModuleIds& ids) {
        RegModule(module, ids.firstFamily, ids.lastFamily, ids.centerId, ids.dbId);
    }

    // Each calls every module in registration order and is true only when all were.
    bool Init();
    bool StartupLoop();
    bool ShutdownLoop();
    void NotifyShutdown();
    // Last registered first.
    void Unit();

    // Dispatch by the first byte; unknown ids, null data and empty messages are dropped.
    void ProcessClientMsg(int32_t playerIndex, const uint8_t* data, int32_t length);
    void ProcessCenterMsg(const uint8_t* data, int32_t length);
    // The caller releases the result.
    void ProcessDbRet(IProcResult* result);
    // Reads every player's client packets (the player set's routine).
    void ProcessClientMsgs();
    // The players in the world's player set.
    uint32_t GetPlayerNum() const;

    const std::vector<IWorldLogicModule*>& GetModules() const { return m_Modules; }
    IWorldLogicModule* GetFamilyModule(uint8_t family) const { return m_Family[family]; }
    IWorldLogicModule* GetCenterModule(uint8_t id) const { return m_Center[id]; }
    IWorldLogicModule* GetDbModule(uint8_t id) const { return m_Db[id]; }

    // Every module by value; the assembly's type.
    SWorldModules& GetModuleSet() { return *m_All; }

private:
    void RegAllModules();
    void FreeAllModules();

    SWorldModules* m_All = nullptr;  // owned; made by RegAllModules
    std::vector<IWorldLogicModule*> m_Modules;
    IWorldLogicModule* m_Family[kModuleTableSize] = {};
    IWorldLogicModule* m_Center[kModuleTableSize] = {};
    IWorldLogicModule* m_Db[kModuleTableSize] = {};
    SEfSampleHelper m_DbSamples;  // database-result timing while shared slot 6756 is on
};

// The calling world core's module manager; null off the world threads.
SWorldModuleMgr* SGetWorldModuleMgr();
