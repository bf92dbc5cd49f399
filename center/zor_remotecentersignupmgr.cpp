#include "center/zor_remotecentersignupmgr.h"

// The one out-of-line member keeps the class's virtual table in this file.
SRemoteCenterSignupMgr::~SRemoteCenterSignupMgr() = default;
