#include "social/zor_worldmailagentmgr.h"

// The one out-of-line member keeps the class's virtual table in this file.
SWorldMailAgentMgr::~SWorldMailAgentMgr() = default;
