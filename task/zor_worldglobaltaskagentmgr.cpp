#include "task/zor_worldglobaltaskagentmgr.h"

// The one out-of-line member keeps the class's virtual table in this file.
SWorldGlobalTaskAgentMgr::~SWorldGlobalTaskAgentMgr() = default;
