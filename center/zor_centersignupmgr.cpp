#include "center/zor_centersignupmgr.h"

// The one out-of-line member keeps the class's virtual table in this file.
SCenterSignupMgr::~SCenterSignupMgr() = default;
