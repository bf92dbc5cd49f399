// SServerCore: what the center and world cores share; so far their database channels, the
// routing of database results to the core's modules by the context's byte 0, and the
// core's table readers.
// A core is used on its own thread only. The per-core accessors find the calling thread's
// core through the thread slot set with SSetCurServerCore (the runner does so for its thread).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "config/zor_worldcfglist.h"
#include "db/zor_dbservice.h"

constexpr uint32_t kDbResultIds = 256;

// A logic module as far as database results go.
class ILogicModule {
public:
    virtual void ProcessDbRet(IProcResult* result) = 0;

protected:
    ~ILogicModule() = default;
};

class SServerCore {
public:
    // The core's main data and log channels, and those of each child server in order.
    // The channels belong to the database service.
    void SetDBProcs(IProcedure* data, IProcedure* log);
    void AddChildDBProcs(IProcedure* data, IProcedure* log);
    // db -1: the main channel; 0..children-1: that child's; otherwise null.
    IProcedure* GetProcedure(int db) const;
    IProcedure* GetLogProcedure(int db) const;

    // Results whose context byte 0 is id go to module; false for an id of 256 or more.
    bool RegDbResultModule(uint32_t id, ILogicModule* module);
    // Takes every waiting result of the main data channel, then of each child data channel,
    // hands each to its module and releases it. Log channels are never drained.
    void ProcessDBRet();

    // The core's table readers, owned by the derived core; the table accessors read them.
    void SetCfgList(SWorldCfgList* list) { m_cfgList = list; }
    SWorldCfgList* GetCfgList() const { return m_cfgList; }

private:
    struct SChannels {
        IProcedure* data = nullptr;
        IProcedure* log = nullptr;
    };

    void Drain(IProcedure* proc);

    SChannels m_main;
    std::vector<SChannels> m_children;
    ILogicModule* m_dbResultModules[kDbResultIds] = {};
    SWorldCfgList* m_cfgList = nullptr;
};

void SSetCurServerCore(SServerCore* core);
// The calling thread's core; null on a thread without one.
SServerCore* SGetCurServerCore();
// The calling core's data or log channel of database db; null without a core or channel.
IProcedure* SGetProcedure(int db);
IProcedure* GetProcInterface(int db);
IProcedure* SGetLogProcedure(int db);
// The calling core's current table of a slot of its list; null without a core or list.
ILogicCfg* SGetCurCoreCfg(SWorldCfgList::SSlot slot);
// Section 0, key 0 of the calling core's "PlayerCfg2" table; -1 without one.
int GetGameBranch();
