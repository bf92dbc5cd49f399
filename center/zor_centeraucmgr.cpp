#include "center/zor_centeraucmgr.h"

// The one out-of-line member keeps the class's virtual table in this file.
SCenterAucMgr::~SCenterAucMgr() = default;
