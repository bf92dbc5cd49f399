#include "social/zor_centerchatmgr.h"

// The one out-of-line member keeps the class's virtual table in this file.
SCenterChatMgr::~SCenterChatMgr() = default;
