#include "task/zor_worldsignupmgr.h"

// The one out-of-line member keeps the class's virtual table in this file.
SWorldSignupMgr::~SWorldSignupMgr() = default;
