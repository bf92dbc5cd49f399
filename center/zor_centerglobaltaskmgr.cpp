#include "center/zor_centerglobaltaskmgr.h"

// The one out-of-line member keeps the class's virtual table in this file.
SCenterGlobalTaskMgr::~SCenterGlobalTaskMgr() = default;
