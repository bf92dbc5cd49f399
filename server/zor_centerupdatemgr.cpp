#include "server/zor_centerupdatemgr.h"

// The one out-of-line member keeps the class's virtual table in this file.
SCenterUpdateMgr::~SCenterUpdateMgr() = default;

int32_t SCenterUpdateMgr::QueueUpdateTask(const std::vector<std::string>& names, const char* centerCmd,
                                          const char* worldCmd) {
    if (m_Queued) return 0;
    m_Task = SUpdateTask{names, centerCmd != nullptr ? centerCmd : "", worldCmd != nullptr ? worldCmd : ""};
    m_Queued = true;
    return 1;
}
