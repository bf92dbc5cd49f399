#include "center/zor_centerverifymgr.h"

// The one out-of-line member keeps the class's virtual table in this file.
SCenterVerifyMgr::~SCenterVerifyMgr() = default;
