#include "social/zor_centerteammgr.h"

// The one out-of-line member keeps the class's virtual table in this file.
SCenterTeamMgr::~SCenterTeamMgr() = default;
