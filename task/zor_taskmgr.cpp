#include "task/zor_taskmgr.h"

// The one out-of-line member keeps the class's virtual table in this file.
STaskMgr::~STaskMgr() = default;
