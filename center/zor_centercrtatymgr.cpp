#include "center/zor_centercrtatymgr.h"

// The one out-of-line member keeps the class's virtual table in this file.
SCenterCrtAtyMgr::~SCenterCrtAtyMgr() = default;
