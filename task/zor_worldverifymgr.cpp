#include "task/zor_worldverifymgr.h"

// The one out-of-line member keeps the class's virtual table in this file.
SWorldVerifyMgr::~SWorldVerifyMgr() = default;
