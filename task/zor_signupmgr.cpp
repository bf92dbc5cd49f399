#include "task/zor_signupmgr.h"

// The one out-of-line member keeps the class's virtual table in this file.
SSignupMgr::~SSignupMgr() = default;
