#include "social/zor_centerfriendmgr.h"

// The one out-of-line member keeps the class's virtual table in this file.
SCenterFriendMgr::~SCenterFriendMgr() = default;
