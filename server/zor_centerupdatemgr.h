// SCenterUpdateMgr: the center's half of the live update of tables and scripts. One update
// at a time: the reload updater builds the named tables on its own thread, then the center
// takes them and runs its script command, every world is told ("SWorldDoUpdate") and
// answers ("SNotiWorldUpDone"), and the result is logged. The center script's root functions
// of the update (SUpdateCfg, SUpdateWorldScript, SCancelUpdateCfg, SNotiWorldUpDone, SUpdate)
// are the free functions below. Center core thread only.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "config/zor_logiccfg.h"
#include "server/zor_logicmodule.h"

class SCenterUpdateMgr : public ICenterLogicModule {
public:
    enum SState : int32_t { kIdle = 0, kQueued = 1, kBuilding = 2, kWorlds = 3, kFinishing = 4 };
    enum SWorldState : uint32_t { kWorldNone = 0, kWorldToTell = 1, kWorldTold = 2, kWorldDone = 3 };

    ~SCenterUpdateMgr() override;

    bool Init() override;
    void Unit() override;
    bool ShutdownLoop() override;

    // Starts an update: 0 without an updater or while another one is not finished.
    int32_t QueueUpdateTask(const std::list<std::string>& names, const char* centerCmd, const char* worldCmd);
    // Asks the updater to cancel; the next routine pass finishes the update.
    void Cancel();
    // A world's answer; ignored unless that world was told.
    void NotiWorldUpDone(uint32_t worldId);
    // One pass of the update (once a second from the scheduler).
    void UpdateRoutine();

    int32_t GetState() const { return m_State; }

private:
    void Clear();
    // Switches the center's tables to the rebuilt ones, then runs the update's center command
    // with global data writable.
    void CenterReaderUpdate();
    // Tells every world still to be told; true when every world has answered.
    bool TellWorlds();
    void Finish();

    ILogicCfgUpdater* m_Updater = nullptr;
    std::list<std::string> m_Names;
    std::string m_CenterCmd;
    std::string m_WorldCmd;
    int32_t m_State = kIdle;
    std::vector<uint32_t> m_WorldStates;  // entry w - 1 for world w
    int32_t m_WorldNum = 0;
};

// The center core's module; null without a center core. Center thread.
SCenterUpdateMgr* SGetCenterUpdateMgr();

// The center script's update functions. Queue a reload of one table (0 for an empty name),
// a script text for every world (0 for an empty text), cancel the pending update (1).
int32_t SUpdateCfg(const char* name);
int32_t SUpdateWorldScript(const char* command);
int32_t SCancelUpdateCfg();
// World worldId reports its live update done.
void SNotiWorldUpDone(uint32_t worldId);
// The operator's update: up to three table names and the center's and the worlds' texts,
// between "Update Cmd Begin" and "Update Processing" or "Update Failed".
void SUpdate(const char* name1, const char* name2, const char* name3, const char* centerCmd,
             const char* worldCmd);
