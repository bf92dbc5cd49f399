#include "social/zor_worldaucagentmgr.h"

// The one out-of-line member keeps the class's virtual table in this file.
SWorldAucAgentMgr::~SWorldAucAgentMgr() = default;
