#include "center/zor_centerconstellmgr.h"

// The one out-of-line member keeps the class's virtual table in this file.
SCenterConstellMgr::~SCenterConstellMgr() = default;
