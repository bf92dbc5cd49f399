#include "social/zor_worldchatmgr.h"

// The one out-of-line member keeps the class's virtual table in this file.
SWorldChatMgr::~SWorldChatMgr() = default;
