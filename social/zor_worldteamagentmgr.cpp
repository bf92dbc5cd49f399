#include "social/zor_worldteamagentmgr.h"

// The one out-of-line member keeps the class's virtual table in this file.
SWorldTeamAgentMgr::~SWorldTeamAgentMgr() = default;
