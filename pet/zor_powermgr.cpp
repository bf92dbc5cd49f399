#include "pet/zor_powermgr.h"

// The one out-of-line member keeps the class's virtual table in this file.
SPowerMgr::~SPowerMgr() = default;
