#include "social/zor_worldfriendagentmgr.h"

// The one out-of-line member keeps the class's virtual table in this file.
SWorldFriendAgentMgr::~SWorldFriendAgentMgr() = default;
