// SCenterUpdateMgr: the center's part of the live update of tables and scripts. So far it
// only queues one update task, which nothing runs yet, and keeps every other default of its
// interface. Center core thread only.
#pragma once

#include <string>
#include <vector>

#include "server/zor_logicmodule.h"

// One live update: the table names (empty ones kept) and the center's and worlds' commands.
struct SUpdateTask {
    std::vector<std::string> names;
    std::string centerCmd;
    std::string worldCmd;
};

class SCenterUpdateMgr : public ICenterLogicModule {
public:
    ~SCenterUpdateMgr() override;

    // 1 when the task was queued; 0 while an update is queued or running.
    int32_t QueueUpdateTask(const std::vector<std::string>& names, const char* centerCmd,
                            const char* worldCmd);
    bool IsUpdating() const { return m_Queued; }
    const SUpdateTask& GetTask() const { return m_Task; }

private:
    bool m_Queued = false;
    SUpdateTask m_Task;
};
