// SWorldGlobalTaskAgentMgr: the world's view of the world-wide task state that the center keeps
// in the shared block: the global task values (ids 1..500, slots 11..510, changed flag 511), the
// temporary global values (ids 1..256, slots 512..767) and the enabled flags of the activity
// tasks (task ids 1..4096, slots 1028..5123). It publishes itself to the world's scripts as
// "GTask" and carries out the world side of enabling or disabling an activity: its own set of
// the activities enabled here since start-up, the task scripts and the players' views. World
// core thread only; the shared slots are read and written by plain 32-bit accesses.
#pragma once

#include <cstdint>
#include <set>

#include "server/zor_centershrdata.h"
#include "server/zor_logicmodule.h"

class SWorldGlobalTaskAgentMgr : public IWorldLogicModule, public SGlobalTaskValues {
public:
    static constexpr uint32_t kTmpSlotBase = 511;  // temporary value id + 511
    static constexpr uint32_t kTmpValNum = 256;
    static constexpr uint32_t kEnabledSlotBase = 1027;  // task id + 1027
    static constexpr uint32_t kTaskNum = 4096;

    ~SWorldGlobalTaskAgentMgr() override;

    // Publishes the module as the script global "GTask"; false without a script state.
    bool Init() override;
    void Unit() override { m_Enabled.clear(); }

    // Temporary global values; 0 outside 1..256 and never written there.
    int32_t GetTmpTaskVal(uint32_t id) const;
    uint32_t GetTmpTaskUVal(uint32_t id) const { return uint32_t(GetTmpTaskVal(id)); }
    void ChgTmpTaskVal(uint32_t id, int32_t value);
    void ChgTmpTaskUVal(uint32_t id, uint32_t value) { ChgTmpTaskVal(id, int32_t(value)); }
    // The shared enabled flag of an activity task; 0 outside 1..4096.
    uint32_t GetTaskEnbaled(uint32_t task) const;
    // For an activity task (category 3): records it as enabled or not here, tells the task
    // scripts (TaskEnv.SetTaskEnabled) and every player of this world (kind 12). The shared
    // flag is the center's to set.
    void ChgTaskEnbaled(uint32_t task, uint32_t enable);
    // The activities enabled on this world, ascending.
    const std::set<uint32_t>& GetEnabledTasks() const { return m_Enabled; }

private:
    std::set<uint32_t> m_Enabled;
};

// The calling world core's module; null off the world threads.
SWorldGlobalTaskAgentMgr* SGetWorldGlobalTaskMgr();
