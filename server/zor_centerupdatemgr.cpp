#include "server/zor_centerupdatemgr.h"

// The one out-of-line member keeps the class's virtual table in this file.
SCenterUpdateMgr::~SCenterUpdateMgr() = default;
