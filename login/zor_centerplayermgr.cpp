#include "login/zor_centerplayermgr.h"

// The one out-of-line member keeps the class's virtual table in this file.
SCenterPlayerMgr::~SCenterPlayerMgr() = default;
